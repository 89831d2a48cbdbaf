// Panel edits: one queued parameter from the dispatcher to stored and
// shown, with a listener that keeps every text as a window would. A
// current tone's cutoff (applied through its operation) and a part's tone
// that is not current (stored in place).
#include <benchmark/benchmark.h>

#include "device_link/sysex.h"
#include "shell/editor.h"
#include "shell/panel_edits.h"

using namespace melkora;

namespace {

struct Texts : ViewListener {
    std::string last;
    void parameterShown(const ParamShown& s) override { last.assign(s.text); }
};

void Apply(benchmark::State& state, Address address) {
    Editor ed;
    Texts texts;
    ed.events.add(&texts);
    ed.ctx.mode = PatchMode;
    ed.ctx.currentTone = 1;
    std::vector<Bytes> queued;
    for (int v = 0; v < 128; ++v) {
        const Bytes m = BuildDT1(DefaultDeviceId, address, Bytes{static_cast<std::uint8_t>(v)});
        queued.emplace_back(m.begin() + 6, m.end());
    }
    std::size_t i = 0;
    for (auto _ : state) {
        ApplyParameter(ed, queued[i++ % queued.size()]);
        benchmark::DoNotOptimize(texts.last.data());
    }
    ed.events.remove(&texts);
}

void AppliedToTheToneShown(benchmark::State& state) { Apply(state, {0x1F, 0x00, 0x22, 0x49}); }
void StoredForAPartsTone(benchmark::State& state) { Apply(state, {0x12, 0x00, 0x22, 0x49}); }
BENCHMARK(AppliedToTheToneShown)->Unit(benchmark::kMicrosecond);
BENCHMARK(StoredForAPartsTone)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
