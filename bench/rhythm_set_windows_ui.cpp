// The rhythm set windows: opening and filling each one from the image
// (RR_Rhythm with its 88 key names, RR_ComOut, N_Rhythm, R_pMix with its 16
// rows; the second argument 1 also paints the window offscreen), and one step of a parameter-mix slider drag (text, every window,
// image, one message). Target for opening and filling: 16 ms.
#include <benchmark/benchmark.h>

#include "offscreen_main.h"

#include <QApplication>
#include <QMdiSubWindow>

#include "device_link/midi_output.h"
#include "rhythm/ui/rhythm_mix.h"
#include "rhythm/ui/rhythm_window.h"
#include "shell/editor.h"
#include "shell/ui/main_window.h"

using namespace melkora;

namespace {

// Messages go nowhere, so that only the editor's own work is timed.
class Silent : public MidiOutput {
public:
    bool sendShort(std::uint8_t, std::uint8_t, std::uint8_t) override { return true; }
    bool sendSysex(const std::vector<std::uint8_t>&) override { return true; }
};

struct Frame {
    Editor editor;
    MainWindow frame{editor};
    Silent out;
    explicit Frame(int mode) {
        InstallRhythmSetWindows(editor, frame);
        frame.resize(1400, 1000);
        frame.show();
        editor.link.setOutput(&out);
        // The built-in instrument's rhythm keys: names and waves in every row.
        for (int slot : {ModeSlot, 9})
            editor.images.StoreRecord(Area::RhythmSlot, slot, editor.virtualXV.memory.FetchRecord(Area::RhythmSlot, slot));
        editor.ctx.currentPart = 9;
        frame.SelectMode(mode);
        QApplication::processEvents();
    }
};

constexpr const char* Windows[] = {"RR_Rhythm", "RR_ComOut", "N_Rhythm", "R_pMix"};

void OpenAndFill(benchmark::State& state) {
    const QString name = Windows[state.range(0)];
    Frame f(name == "N_Rhythm" ? PerformanceMode : RhythmMode);
    for (auto _ : state) {
        state.PauseTiming();
        f.frame.hideChild(name);
        state.ResumeTiming();
        f.frame.showChild(name);
        if (state.range(1)) benchmark::DoNotOptimize(f.frame.child(name)->grab());
    }
    state.SetLabel(name.toStdString());
}
BENCHMARK(OpenAndFill)->ArgsProduct({{0, 1, 2, 3}, {0, 1}})->Unit(benchmark::kMillisecond);

void MixSliderStep(benchmark::State& state) {
    Frame f(RhythmMode);
    f.frame.showChild("R_pMix");
    auto* mix = qobject_cast<RhythmMixWindow*>(f.frame.child("R_pMix")->widget());
    ParamSlider* slider = mix->slider(0);
    int step = 0;
    for (auto _ : state) slider->setValue(20 + (++step % 80));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(MixSliderStep)->Unit(benchmark::kMicrosecond);

}  // namespace

MELKORA_OFFSCREEN_BENCHMARK_MAIN()
