// The mixer panel: choosing a performance row (16 parts read and shown, the
// panel painted offscreen), and one master step on the tone strip (four tone
// edits through the edit path, the sliders following).
#include <benchmark/benchmark.h>

#include "offscreen_main.h"

#include <QApplication>
#include <QDockWidget>

#include "shell/editor.h"
#include "shell/ui/controls.h"
#include "shell/ui/main_window.h"
#include "shell/ui/mixer_panel.h"

using namespace melkora;

namespace {

struct Frame {
    Editor editor;
    MainWindow frame{editor};
    MixerPanel* panel;
    Frame() {
        QDockWidget* dock = InstallMixer(editor, frame);
        panel = static_cast<MixerPanel*>(dock->widget());
        frame.resize(1180, 800);
        frame.show();
        frame.entry("mnuMixer")->trigger();
        QApplication::processEvents();
    }
};

void ChoosePerformanceRow(benchmark::State& state) {
    Frame f;
    Grid* list = f.panel->list(MixerStrip::Performance);
    int row = 0;
    for (auto _ : state) {
        row = (row + 1) % list->rowCount();
        list->setCurrentCell(row, 0);  // enters the cell: the row is chosen
        benchmark::DoNotOptimize(f.panel->grab());
    }
}
BENCHMARK(ChoosePerformanceRow)->Unit(benchmark::kMillisecond);

void MasterStep(benchmark::State& state) {
    Frame f;
    f.frame.SelectMode(PatchMode);
    f.panel->list(MixerStrip::Tone)->setCurrentCell(0, 0);
    Mixer& mixer = f.panel->model();
    mixer.pressMaster(MixerStrip::Tone);
    int step = 0;
    for (auto _ : state) {
        step = (step + 1) % 20;
        mixer.moveMaster(MixerStrip::Tone, 54 + step);  // each step moves all four
    }
}
BENCHMARK(MasterStep)->Unit(benchmark::kMicrosecond);

}  // namespace

MELKORA_OFFSCREEN_BENCHMARK_MAIN();
