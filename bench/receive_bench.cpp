// "All User Data" received from an XV-88: (a) the model's time per received
// block (dispatcher, receivers, sequencer, requesters, framing) with the
// instrument's answers ready at once; (b) the same transfer from the virtual
// instrument over its modelled MIDI wire (31,250 baud: 320 microseconds a
// byte both ways, plus the instrument's answer latency), reported as the
// ratio of the whole transfer time to the pure wire time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <deque>
#include <memory>
#include <random>

#include "device_link/midi_output.h"
#include "device_link/sysex.h"
#include "shell/editor.h"

using namespace melkora;

namespace {

// The instrument: answers each RQ1 with one DT1 from its memory.
struct Instrument : MidiOutput {
    MemoryImages memory;
    std::deque<Bytes> answers;
    bool sendShort(std::uint8_t, std::uint8_t, std::uint8_t) override { return true; }
    bool sendSysex(const Bytes& m) override {
        const Address a{m[6], m[7], m[8], m[9]};
        const auto where = DecodeAddress(a);
        if (!where) return true;
        const BlockRef& r = where->ref;
        answers.push_back(BuildDT1(0x10, a, memory.FetchBlock(r.area, r.selector, r.block, r.index, where->offset,
                                                             m[12] * 128 + m[13])));
        return true;
    }
};

// Instrument memory with valid patch structures (every fifth patch MULTI-PARTIAL).
void Fill(MemoryImages& m) {
    std::mt19937 rng(5);
    for (Bytes* img : {&m.BufferImage, &m.UserImage, &m.KeyboardImage})
        for (auto& b : *img) b = static_cast<std::uint8_t>(rng() % 128);
    for (int n = 0; n < UserPatches; ++n) {
        const std::uint8_t s = n % 5 == 0;
        m.StoreBlock(Area::UserPatch, n, block::Common, 0, 13, std::span<const std::uint8_t>(&s, 1));
    }
}

void StartAllUserData(Editor& ed) {
    ed.ctx.model = "XV-88";
    ed.sequencer.ReceiveLoad();
    ed.sequencer.ReceiveCheck(ReceiveAllUser);
    ed.sequencer.ReceiveStart();
}

// The answers of one whole transfer, in the order the chain asks for them.
const std::vector<Bytes>& RecordedAnswers() {
    static const std::vector<Bytes> answers = [] {
        auto ed = std::make_unique<Editor>();
        Instrument inst;
        Fill(inst.memory);
        ed->link.setOutput(&inst);
        StartAllUserData(*ed);
        std::vector<Bytes> out;
        while (!inst.answers.empty()) {
            out.push_back(std::move(inst.answers.front()));
            inst.answers.pop_front();
            ed->onIncomingSysex(out.back());
        }
        if (ed->sequencer.receive.statusLine != "Received!") out.clear();
        return out;
    }();
    return answers;
}

struct Discard : MidiOutput {
    bool sendShort(std::uint8_t, std::uint8_t, std::uint8_t) override { return true; }
    bool sendSysex(const Bytes&) override { return true; }
};

void ModelTimePerReceivedBlock(benchmark::State& state) {
    const auto& answers = RecordedAnswers();
    if (answers.empty()) {
        state.SkipWithError("the transfer did not complete");
        return;
    }
    Discard out;
    for (auto _ : state) {
        state.PauseTiming();
        auto ed = std::make_unique<Editor>();
        ed->link.setOutput(&out);
        StartAllUserData(*ed);
        state.ResumeTiming();
        for (const Bytes& m : answers) ed->onIncomingSysex(m);
        state.PauseTiming();
        if (ed->sequencer.receive.statusLine != "Received!") state.SkipWithError("the transfer did not complete");
        ed.reset();
        state.ResumeTiming();
    }
    state.counters["blocks"] = static_cast<double>(answers.size());
    state.counters["per_block"] = benchmark::Counter(static_cast<double>(answers.size()),
                                                     benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(ModelTimePerReceivedBlock)->Unit(benchmark::kMillisecond)->UseRealTime();

// With the wire: the virtual instrument models the MIDI wire (320 us a byte
// both ways and its answer latency; answers leave on its wire timer). The
// wire time is kept by a manual clock instead of being slept; the pure wire
// time is what the instrument modelled for every exchange, latency
// included; the measured time is all the program and instrument work of the
// transfer, the watchdog that waits for every answer included. Total = wire
// + measured, as the chain is serial: total_to_wire at most 1.01 means the
// program, its watchdog with it, adds at most 1 % to the wire time.
// clock_to_wire is the manual clock's time over the pure wire time: 1 when
// the wire timer keeps the modelled time exactly.
void TransferOverTheWire(benchmark::State& state) {
    double wireSeconds = 0, measuredSeconds = 0, clockSeconds = 0;
    std::size_t blocks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto ed = std::make_unique<Editor>();
        Fill(ed->virtualXV.memory);
        ed->midi.Load();  // the virtual instrument is the only port
        while (ed->uiQueue.runPending() > 0) {
        }
        ed->virtualXV.wire.enabled = true;  // with the instrument's own answer latency
        const long wireBefore = ed->virtualXV.wireMicros();
        const long clockBefore = ed->manualScheduler.nowMicros();
        const int listener = ed->virtualXV.addListener([&](const Bytes&) { ++blocks; });
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        StartAllUserData(*ed);
        // The wire carries each request and its answer (and the watchdog
        // of every request is started and stopped) until nothing is pending.
        for (;;) {
            if (ed->uiQueue.runPending() > 0) continue;
            if (ed->sequencer.receive.statusLine == "Received!" || !ed->manualScheduler.runNext()) break;
        }
        measuredSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        wireSeconds += static_cast<double>(ed->virtualXV.wireMicros() - wireBefore) * 1e-6;
        clockSeconds += static_cast<double>(ed->manualScheduler.nowMicros() - clockBefore) * 1e-6;
        ed->virtualXV.removeListener(listener);
        if (ed->sequencer.receive.statusLine != "Received!") state.SkipWithError("the transfer did not complete");
        ed.reset();
        state.ResumeTiming();
    }
    state.counters["wire_s"] = wireSeconds / static_cast<double>(state.iterations());
    state.counters["work_s"] = measuredSeconds / static_cast<double>(state.iterations());
    state.counters["total_to_wire"] = (wireSeconds + measuredSeconds) / wireSeconds;
    state.counters["clock_to_wire"] = clockSeconds / wireSeconds;
    state.counters["blocks"] = static_cast<double>(blocks) / static_cast<double>(state.iterations());
}
BENCHMARK(TransferOverTheWire)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
