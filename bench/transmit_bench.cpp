// "All User Data" transmitted to an XV-88: (a) the model's time per block
// sent (store, framing, the common blocks looped back through the
// dispatcher) into an output that takes the messages and does nothing, with
// no wire to wait for;
// (b) the same transmit to the virtual instrument with its wire model on,
// in real time, reported as the whole transmit time over the pure wire time
// of the messages sent (320 microseconds a byte). The transmit waits for the
// wire between records, so (b) takes as long as the wire does: one iteration.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <random>

#include "device_link/midi_output.h"
#include "memory/bulk_receive.h"
#include "shell/editor.h"

using namespace melkora;

namespace {

// User memory with valid patch structures (every third patch MULTI-PARTIAL).
void Fill(MemoryImages& m) {
    std::mt19937 rng(5);
    for (Bytes* img : {&m.UserImage, &m.KeyboardImage})
        for (auto& b : *img) b = static_cast<std::uint8_t>(rng() % 128);
    for (int n = 0; n < UserPatches; ++n) {
        const std::uint8_t s = n % 3 == 0;
        m.StoreBlock(Area::UserPatch, n, block::Common, 0, 13, std::span(&s, 1));
    }
}

std::unique_ptr<Editor> Prepared(Scheduler* clock, bool wire) {
    auto ed = std::make_unique<Editor>();
    Fill(ed->images);
    if (clock) ed->scheduler = clock;
    ed->midi.Load();  // the virtual instrument is the only port
    while (ed->uiQueue.runPending() > 0) {
    }
    ed->virtualXV.wire.enabled = wire;
    ed->transmit.Load();
    ed->transmit.Check(ReceiveAllUser);
    return ed;
}

struct Sink : MidiOutput {
    bool sendShort(std::uint8_t, std::uint8_t, std::uint8_t) override { return true; }
    bool sendSysex(const Bytes&) override { return true; }
};

void ModelTimePerSentBlock(benchmark::State& state) {
    long blocks = 0;
    Sink sink;
    for (auto _ : state) {
        state.PauseTiming();
        auto ed = Prepared(nullptr, false);
        ed->link.setOutput(&sink);
        state.ResumeTiming();
        ed->transmit.Start();
        ed->manualScheduler.runAll();
        state.PauseTiming();
        if (ed->transmit.sending || ed->transmit.window.progress != 195) state.SkipWithError("the transmit did not end");
        blocks += ed->transmit.blocksSent;
        ed.reset();
        state.ResumeTiming();
    }
    state.counters["blocks"] = static_cast<double>(blocks) / static_cast<double>(state.iterations());
    state.counters["per_block"] =
        benchmark::Counter(static_cast<double>(blocks), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// Processor time: the machine the benchmarks run on may be busy with other work.
BENCHMARK(ModelTimePerSentBlock)->Unit(benchmark::kMillisecond);

void AllUserDataOverTheWire(benchmark::State& state) {
    double ratio = 0, wire = 0;
    for (auto _ : state) {
        SteadyScheduler clock;
        auto ed = Prepared(&clock, true);
        const auto start = std::chrono::steady_clock::now();
        ed->transmit.Start();
        RunUntilQuiet(*ed, false, std::chrono::seconds(30), &clock, [&] { return !ed->transmit.sending; });
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (ed->transmit.microsPerByte != VirtualInstrument::MicrosPerByte || ed->transmit.window.progress != 195)
            state.SkipWithError("the transmit did not run on the wire to its end");
        wire = static_cast<double>(ed->transmit.bytesSent) * VirtualInstrument::MicrosPerByte * 1e-6;
        ratio = elapsed / wire;
    }
    state.counters["wire_s"] = wire;
    state.counters["total_to_wire"] = ratio;
}
BENCHMARK(AllUserDataOverTheWire)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
