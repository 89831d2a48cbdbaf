// Opening and filling the patch navigator and the performance keyboard window
// offscreen (goal: 16 ms or less each), and refilling the arpeggio lists for
// a style (goal: microseconds per call).
#include <benchmark/benchmark.h>

#include "offscreen_main.h"

#include <QApplication>
#include <QMdiSubWindow>

#include "patch/ui/patch_navigator.h"
#include "shell/editor.h"
#include "shell/ui/main_window.h"
#include "system_performance/ui/arp_window.h"

using namespace melkora;

namespace {

struct Frame {
    Editor editor;
    MainWindow frame{editor};
    Frame() {
        InstallPatchNavigator(editor, frame);
        InstallArpWindow(editor, frame);
        frame.resize(1400, 1000);
        frame.show();
        QApplication::processEvents();
    }
};

// Shown (it fills itself from the image and asks for its block), painted, hidden.
void OpenAndPaint(benchmark::State& state, const char* name) {
    Frame f;
    QMdiSubWindow* sub = f.frame.child(name);
    for (auto _ : state) {
        f.frame.showChild(name);
        benchmark::DoNotOptimize(sub->grab());
        state.PauseTiming();
        f.frame.hideChild(name);
        state.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(OpenAndPaint, Navigator, "N_Patch")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenAndPaint, Keyboard, "D_ArpSel")->Unit(benchmark::kMillisecond);

void FillKeyboardWindow(benchmark::State& state) {
    Frame f;
    f.frame.showChild("D_ArpSel");
    auto* window = f.frame.findChild<ArpWindow*>("D_ArpSel");
    KeyboardBlock bytes{1, 3, 14, 21, 48, 20, 50, 1, 61, 32, 2, 1, 60, 100};
    for (auto _ : state) {
        bytes[2] = bytes[2] == 14 ? 44 : 14;  // alternately a short and the longest beat pattern list
        window->Set_Form(bytes);
    }
}
BENCHMARK(FillKeyboardWindow)->Unit(benchmark::kMillisecond);

void SelectArpStyle(benchmark::State& state) {
    Frame f;
    auto* window = f.frame.findChild<ArpWindow*>("D_ArpSel");
    int style = 0;
    for (auto _ : state) {
        window->SelectArpStyle(style);
        style = (style + 1) % perf_keyboard::Styles;
    }
}
BENCHMARK(SelectArpStyle)->Unit(benchmark::kMicrosecond);

}  // namespace

MELKORA_OFFSCREEN_BENCHMARK_MAIN()
