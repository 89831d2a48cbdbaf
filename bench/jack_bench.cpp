// The editor and the virtual instrument over real MIDI ports of a JACK
// server (dummy driver, 64 frames at 48 kHz unless MELKORA_JACK_PERIOD says
// otherwise, synchronous mode), started by the benchmark: (a) one RQ1 -> DT1 round trip, median and 99th percentile;
// (b) an All User Data receive over the ports against the same receive from
// the in-process instrument; (c) a rhythm bank receive with the instrument's
// wire modelled, against the pure wire time it modelled.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <thread>

#include "../tests/jack_server.h"
#include "device_link/instrument_ports.h"
#include "device_link/rtmidi_backend.h"
#include "device_link/sysex.h"
#include "memory/bulk_receive.h"
#include "shell/editor.h"

using namespace melkora;
using Clock = std::chrono::steady_clock;

namespace {

// The period in frames comes from MELKORA_JACK_PERIOD (default 64).
melkora::testing::JackServer* Server() {
    // Created once on first use and shared by all three benchmarks; if the server fails to start,
    // the null result is kept and each benchmark skips with "no JACK server" instead of trying
    // again.
    static melkora::testing::JackServer* server = [] {
        const char* period = std::getenv("MELKORA_JACK_PERIOD");
        auto* s = new melkora::testing::JackServer(period ? std::atoi(period) : 64);
        std::string why;
        if (!s->start(&why)) {
            delete s;
            return static_cast<melkora::testing::JackServer*>(nullptr);
        }
        return s;
    }();
    return server;
}

// The instrument on its ports, on a thread of its own; `wireMicros` is the
// wire time it modelled, read once it stopped.
class Instrument {
public:
    // The instrument, its ports and its wire model all live on the worker thread; the constructor
    // blocks on the future until that thread reports whether the ports opened, so open() is
    // settled as soon as construction returns.
    Instrument(const std::string& name, bool wire) {
        std::promise<bool> opened;
        auto ok = opened.get_future();
        thread_ = std::thread([this, name, wire, opened = std::move(opened)]() mutable {
            VirtualInstrument xv;
            xv.wire.enabled = wire;
            InstrumentPorts ports(xv);
            opened.set_value(ports.open(name));
            while (!stop_.load()) ports.runUntil(Clock::now() + std::chrono::milliseconds(5));
            ports.close();
            // Written on the worker thread after the ports close; the join in stop() orders it
            // before the caller reads it.
            wireMicros_ = xv.wireMicros();
        });
        open_ = ok.get();
    }
    ~Instrument() { stop(); }
    bool open() const { return open_; }
    // Returns the modelled wire time; a second call, including the one from the destructor, finds
    // the thread already joined and returns the same value.
    long stop() {
        if (thread_.joinable()) {
            stop_.store(true);
            thread_.join();
        }
        return wireMicros_;
    }

private:
    bool open_ = false;
    std::atomic<bool> stop_{false};
    long wireMicros_ = 0;
    std::thread thread_;
};

// Port lookup by name gives a negative index when no port matches, and the connection fails then;
// otherwise the link is loaded and given up to 300 ms to go quiet, and it counts as connected only
// when the title starts with "MIDI OK - ".
bool Connect(Editor& ed, RtMidiBackend& hardware, const std::string& name) {
    ed.midiSystem.addBackend(&hardware, true);
    ed.ports.inputPort = FindPort(ed.midiSystem.inputNames(), name);
    ed.ports.outputPort = FindPort(ed.midiSystem.outputNames(), name);
    if (ed.ports.inputPort < 0 || ed.ports.outputPort < 0) return false;
    ed.midi.Load();
    RunUntilQuiet(ed, false, std::chrono::milliseconds(300));
    return ed.midi.title().rfind("MIDI OK - ", 0) == 0;
}

void RoundTripOverJack(benchmark::State& state) {
    if (!Server()) return state.SkipWithError("no JACK server");
    Instrument xv("Bench RoundTrip", false);
    Editor ed;
    RtMidiBackend hardware;
    if (!xv.open() || !Connect(ed, hardware, "Bench RoundTrip")) return state.SkipWithError("not connected");
    bool answered = false;
    ed.onIncomingSysex = [&](const Bytes&) { answered = true; };
    std::vector<double> micros;
    // answered is set by the receive hook, which runs from the UI queue, so the loop below must
    // keep draining that queue.
    for (auto _ : state) {
        answered = false;
        const auto start = Clock::now();
        ed.link.RequestBlock(0x11, 0x00, 0x22, 0x00, 0x00, 0x00, 0x01, 0x09);  // a patch tone, 137 bytes
        // Waits up to 2 s: pending UI tasks are run, and when none were waiting it sleeps up to 1
        // ms for new ones rather than spinning.
        while (!answered && Clock::now() - start < std::chrono::seconds(2))
            if (ed.uiQueue.runPending() == 0) ed.uiQueue.waitUntil(Clock::now() + std::chrono::milliseconds(1));
        if (!answered) return state.SkipWithError("no answer");
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    // Percentiles by index into the sorted samples: with 1,000 iterations the median is sample 500
    // and the 99th percentile sample 990; min() keeps one sample from indexing past the end.
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
}
// Real time, since the answer is waited for across threads.
BENCHMARK(RoundTripOverJack)->Iterations(1000)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Same receive from an in-process instrument, timed after the link has gone quiet; returns 0 when
// the receive does not complete.
double InProcessSeconds(int choice) {
    Editor ed;
    ed.midi.Load();
    RunUntilQuiet(ed, true, std::chrono::milliseconds(500));
    const auto start = Clock::now();
    if (!RunBulkReceive(ed, choice, true, std::chrono::milliseconds(3000)).complete) return 0;
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void AllUserReceiveOverJack(benchmark::State& state) {
    if (!Server()) return state.SkipWithError("no JACK server");
    double ports = 0, inProcess = 0;
    // Each iteration sets up a fresh instrument, editor and backend; the clock starts after
    // Connect, so port setup is left out.
    for (auto _ : state) {
        Instrument xv("Bench AllUser", false);
        Editor ed;
        RtMidiBackend hardware;
        if (!xv.open() || !Connect(ed, hardware, "Bench AllUser")) return state.SkipWithError("not connected");
        const auto start = Clock::now();
        if (!RunBulkReceive(ed, ReceiveAllUser, false, std::chrono::milliseconds(3000)).complete)
            return state.SkipWithError("the receive over the ports did not complete");
        ports += std::chrono::duration<double>(Clock::now() - start).count();
        inProcess += InProcessSeconds(ReceiveAllUser);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ports_s"] = ports / n;
    state.counters["in_process_s"] = inProcess / n;
    // Above 1 means the JACK ports are slower than the in-process path.
    state.counters["ports_to_in_process"] = ports / inProcess;
}
BENCHMARK(AllUserReceiveOverJack)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void WiredRhythmBankOverJack(benchmark::State& state) {
    if (!Server()) return state.SkipWithError("no JACK server");
    double total = 0, wire = 0;
    for (auto _ : state) {
        Instrument xv("Bench Wire", true);
        Editor ed;
        RtMidiBackend hardware;
        if (!xv.open() || !Connect(ed, hardware, "Bench Wire")) return state.SkipWithError("not connected");
        const auto start = Clock::now();
        if (!RunBulkReceive(ed, ReceiveRhythmBank, false, std::chrono::milliseconds(3000)).complete)
            return state.SkipWithError("the receive over the ports did not complete");
        total += std::chrono::duration<double>(Clock::now() - start).count();
        // Less the identity exchange and the system block, which came before the start.
        VirtualInstrument model;
        // A fresh model computes the wire time of the two exchanges that happened during Connect,
        // so they are subtracted from the worker's total.
        const long before = model.ExchangeMicros(6, 15) + model.ExchangeMicros(16, 12 + 30);
        // stop() joins the worker first, so the wire time it returns is final; microseconds are
        // converted to seconds.
        wire += static_cast<double>(xv.stop() - before) * 1e-6;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["total_s"] = total / n;
    state.counters["wire_s"] = wire / n;
    state.counters["total_to_wire"] = total / wire;
}
BENCHMARK(WiredRhythmBankOverJack)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
