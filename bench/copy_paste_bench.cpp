// A whole rhythm set pasted into the rhythm-mode set: 92 messages, each
// framed, sent to an output that takes it and does nothing, and looped back
// through the receive dispatcher into the images. Reported per message.
#include <benchmark/benchmark.h>

#include "device_link/midi_output.h"
#include "library/copy_paste.h"
#include "shell/editor.h"

using namespace melkora;

namespace {

struct Sink : MidiOutput {
    bool sendShort(std::uint8_t, std::uint8_t, std::uint8_t) override { return true; }
    bool sendSysex(const Bytes&) override { return true; }
};

void WholeRhythmSetPaste(benchmark::State& state) {
    Editor ed;
    Sink sink;
    ed.link.setOutput(&sink);
    ed.ctx.mode = RhythmMode;
    Bytes entry(RhythmRecordSize);
    for (std::size_t i = 0; i < entry.size(); ++i) entry[i] = static_cast<std::uint8_t>((i * 7) % 128);
    ed.clipboard.whole(RecordKind::Rhythm).assign(1, entry);
    long messages = 0;
    ed.link.onSent = [&messages](const Bytes&) { ++messages; };
    for (auto _ : state) {
        if (!PasteBlock(ed, RecordKind::Rhythm, WholeRecord, 0)) state.SkipWithError("the paste was refused");
    }
    state.counters["messages"] = static_cast<double>(messages) / static_cast<double>(state.iterations());
    state.counters["per_message"] =
        benchmark::Counter(static_cast<double>(messages), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(WholeRhythmSetPaste)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
