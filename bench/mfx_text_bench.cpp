// MfxParamText over the whole catalogue: every value of every parameter of
// every MFX type, reported per text.
#include <benchmark/benchmark.h>

#include "catalogues/value_lists.h"
#include "effects/mfx_catalogue.h"

using namespace melkora;

namespace {

void MfxParamTextWholeCatalogue(benchmark::State& state) {
    const ValueLists lists;
    std::int64_t texts = 0;
    for (auto _ : state) {
        for (const MfxParam& p : MfxParams())
            for (int v = 0; v <= p.max(); ++v) {
                auto shown = MfxParamText(p.type, p.slot, v, lists);
                benchmark::DoNotOptimize(shown);
                ++texts;
            }
    }
    state.SetItemsProcessed(texts);
    state.counters["ns_per_text"] =
        benchmark::Counter(static_cast<double>(texts), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(MfxParamTextWholeCatalogue)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
