// Filling the MIDI receive window from the image (sixteen channels loaded,
// then the 192 switches applied, every lamp and curve label following), and
// the same with the window opened and painted offscreen.
#include <benchmark/benchmark.h>

#include "offscreen_main.h"

#include <QApplication>
#include <QMdiSubWindow>

#include "shell/editor.h"
#include "shell/ui/main_window.h"
#include "system_performance/ui/midi_window.h"
#include "system_performance/ui/perf_subwindows.h"

using namespace melkora;

namespace {

struct Frame {
    Editor editor;
    MainWindow frame{editor};
    Frame() {
        InstallPerformanceSubWindows(editor, frame);
        frame.resize(1400, 1000);
        frame.show();
        // Every other switch on, so each fill changes half the lamps.
        for (int i = 0; i < PerfMidiSwitches; ++i) {
            const std::uint8_t v = static_cast<std::uint8_t>(i % 12 == 11 ? i % 5 : i % 2);
            editor.images.StoreBlock(Area::TempPerformance, 0, block::Midi, i / 12, i % 12, {&v, 1});
        }
        QApplication::processEvents();
    }
};

void FillMidiWindow(benchmark::State& state) {
    Frame f;
    f.frame.showChild("D_Midi");
    auto* window = f.frame.findChild<MidiFilterWindow*>("D_Midi");
    for (auto _ : state) window->Set_Form();
}
BENCHMARK(FillMidiWindow)->Unit(benchmark::kMillisecond);

void OpenAndPaintMidiWindow(benchmark::State& state) {
    Frame f;
    QMdiSubWindow* sub = f.frame.child("D_Midi");
    for (auto _ : state) {
        f.frame.showChild("D_Midi");  // shown: fills itself from the image
        benchmark::DoNotOptimize(sub->grab());
        state.PauseTiming();
        f.frame.hideChild("D_Midi");
        state.ResumeTiming();
    }
}
BENCHMARK(OpenAndPaintMidiWindow)->Unit(benchmark::kMillisecond);

}  // namespace

MELKORA_OFFSCREEN_BENCHMARK_MAIN()
