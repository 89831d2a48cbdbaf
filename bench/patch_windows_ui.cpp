// Opening a patch editor window and filling it from the image, to a painted
// window offscreen; and a slider drag of 128 steps through the edit path with
// the windows listening.
#include <benchmark/benchmark.h>

#include "offscreen_main.h"

#include <QApplication>
#include <QMdiSubWindow>

#include "patch/ui/patch_window.h"
#include "patch/ui/patch_windows.h"
#include "patch/ui/tone_windows.h"
#include "shell/editor.h"
#include "shell/ui/main_window.h"
#include "shell/ui/param_panel.h"

using namespace melkora;

namespace {

struct Frame {
    Editor editor;
    MainWindow frame{editor};
    Frame() {
        InstallPatchWindows(editor, frame);
        InstallToneWindows(editor, frame);
        InstallPatchWindow(editor, frame);
        frame.resize(1400, 1000);
        frame.show();
        editor.ctx.mode = PatchMode;
        QApplication::processEvents();
    }
};

const char* const Windows[] = {"F_Patch", "F_ComOut", "F_PchMatrix", "E_Tone",  "E_TonePar",
                               "E_Send",  "E_CntSw",  "E_LFO",       "G_Split", "G_Partial"};

void OpenAndFill(benchmark::State& state) {
    Frame f;
    const QString name = Windows[state.range(0)];
    state.SetLabel(name.toStdString());
    QMdiSubWindow* sub = f.frame.child(name);
    for (auto _ : state) {
        f.frame.showChild(name);  // shown: fills itself from the image
        benchmark::DoNotOptimize(sub->grab());
        state.PauseTiming();
        f.frame.hideChild(name);
        state.ResumeTiming();
    }
}
BENCHMARK(OpenAndFill)->DenseRange(0, std::size(Windows) - 1)->Unit(benchmark::kMillisecond);

// The cutoff-like level slider of the tone parameters dragged over its whole range.
void SliderDrag128Steps(benchmark::State& state) {
    Frame f;
    f.frame.showChild("E_Tone");
    f.frame.ShowPatchEditor(12);
    auto* window = f.frame.findChild<PatchEditorWindow*>("E_TonePar");
    ParamSlider* slider = window->panelOf(0)->slider(0);
    for (auto _ : state) {
        for (int v = 0; v < 128; ++v) slider->setValue(v);
        slider->setValue(0);
    }
    state.counters["us_per_step"] =
        benchmark::Counter(129.0 * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert) ;
}
BENCHMARK(SliderDrag128Steps)->Unit(benchmark::kMillisecond);

}  // namespace

MELKORA_OFFSCREEN_BENCHMARK_MAIN()
