// Opening the wave selection window to a painted window, offscreen: the list
// filled for the internal waves (1084 lines) and for an SRX list as long as a
// list can be (16385 lines).
#include <benchmark/benchmark.h>

#include "offscreen_main.h"

#include <QApplication>

#include "catalogues/ui/wave_select_window.h"
#include "patch/patch_params.h"
#include "shell/editor.h"

using namespace melkora;

static void BM_OpenWaveSelectToPaint(benchmark::State& state) {
    const int groupType = static_cast<int>(state.range(0));
    Editor editor;
    editor.ctx.mode = PatchMode;
    WaveList srx;
    srx.entries.emplace_back();
    for (int n = 1; n <= MaxWaveNumber; ++n) srx.entries.push_back("SRX Wave " + std::to_string(n));
    srx.count = MaxWaveNumber;
    editor.catalogues.SrxWaveList = std::move(srx);
    // Tone 1 plays wave 500 of the group.
    editor.images.StoreBlock(Area::PatchSlot, ModeSlot, block::Tone, 0, patch_tone::WaveGroupType,
                             Bytes{static_cast<std::uint8_t>(groupType), 0, 0, 0, 1, 0, 1, 15, 4});
    WaveSelectWindow window(editor);
    window.resize(780, 560);
    for (auto _ : state) {
        window.open(WaveSelectType::Tone, 0);
        QApplication::processEvents();
        benchmark::DoNotOptimize(window.grab());  // one complete paint
        state.PauseTiming();
        window.hide();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["lines"] = window.list()->count();
}
BENCHMARK(BM_OpenWaveSelectToPaint)->ArgName("group")->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

MELKORA_OFFSCREEN_BENCHMARK_MAIN()
