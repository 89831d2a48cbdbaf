// A sweep of 128 panel edits of the cutoff arriving together while the
// filter envelope window shows it: the queue applied in one pass, with the
// window and its panels following every value.
#include <benchmark/benchmark.h>

#include "offscreen_main.h"

#include <QApplication>

#include "device_link/sysex.h"
#include "patch/ui/envelope_windows.h"
#include "shell/editor.h"
#include "shell/panel_edits.h"
#include "shell/ui/main_window.h"

using namespace melkora;

static void BM_SweepWithTheFilterWindowOpen(benchmark::State& state) {
    Editor editor;
    MainWindow frame{editor};
    InstallPatchWindows(editor, frame);
    frame.resize(1180, 800);
    frame.show();
    editor.ctx.mode = PatchMode;
    frame.ShowPatchEditor(41);
    QApplication::processEvents();
    std::vector<Bytes> sweep;
    for (int v = 0; v < 128; ++v) {
        const Bytes m = BuildDT1(DefaultDeviceId, {0x1F, 0x00, 0x20, 0x49}, Bytes{static_cast<std::uint8_t>(v)});
        sweep.emplace_back(m.begin() + 6, m.end());
    }
    for (auto _ : state) {
        editor.dispatcher.parameterQueue.assign(sweep.begin(), sweep.end());
        ApplyQueuedParameters(editor);
    }
    state.SetItemsProcessed(state.iterations() * 128);
}
BENCHMARK(BM_SweepWithTheFilterWindowOpen)->Unit(benchmark::kMillisecond);

MELKORA_OFFSCREEN_BENCHMARK_MAIN()
