// Showing a received performance buffer: the sixteen part rows and the
// sixteen MIDI receive channels, from the image, with a listener that keeps
// every text as a window would.
#include <benchmark/benchmark.h>

#include "shell/editor.h"

using namespace melkora;

namespace {

struct Cells : ViewListener {
    std::size_t cells = 0;
    std::string last;
    void parameterShown(const ParamShown& s) override {
        last.assign(s.text);
        ++cells;
    }
    void partPatchShown(const PartPatchShown& s) override {
        last = s.name;
        cells += 5;
    }
};

void Fill(benchmark::State& state, bool parts) {
    Editor ed;
    Cells cells;
    ed.events.add(&cells);
    for (int p = 0; p < PerfShownParts; ++p) ed.perf.ApplyPartPatch(p, 87, 64 + p % 7, p);
    cells.cells = 0;
    for (auto _ : state) {
        for (int i = 0; i < PerfShownParts; ++i) parts ? ed.perf.ShowPerfPart(i) : ed.perf.LoadMidiChannel(i);
        benchmark::DoNotOptimize(cells.last.data());
    }
    state.counters["cells"] = benchmark::Counter(static_cast<double>(cells.cells), benchmark::Counter::kAvgIterations);
    ed.events.remove(&cells);
}

void ShowSixteenParts(benchmark::State& state) { Fill(state, true); }
void LoadSixteenMidiChannels(benchmark::State& state) { Fill(state, false); }
BENCHMARK(ShowSixteenParts)->Unit(benchmark::kMicrosecond);
BENCHMARK(LoadSixteenMidiChannels)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
