// One data request answered by the virtual instrument, without the wire model:
// the instrument alone, and the whole path from the link through the ports
// and the UI-thread queue back to the receive hook.
#include <benchmark/benchmark.h>

#include "device_link/sysex.h"
#include "device_link/virtual_instrument.h"
#include "shell/editor.h"

using namespace melkora;

static void BM_VirtualInstrumentRoundTrip(benchmark::State& state) {
    const BlockRef refs[] = {{Area::UserPatch, 5, block::Common, 0},
                             {Area::PatchSlot, 3, block::Tone, 2},
                             {Area::RhythmSlot, ModeSlot, block::Key, 60}};
    const BlockRef ref = refs[state.range(0)];
    PostQueue queue;
    VirtualInstrument xv;
    xv.setPost(queue.poster());
    std::size_t answered = 0;
    xv.addListener([&](const Bytes& m) { answered += m.size(); });
    const Bytes request = BuildRQ1(0x10, BlockAddress(ref), SizeBytes(RequestSize(ref)));
    for (auto _ : state) {
        xv.receive(request);
        queue.runPending();
    }
    benchmark::DoNotOptimize(answered);
    state.SetLabel(std::to_string(RequestSize(ref)) + " bytes");
}
BENCHMARK(BM_VirtualInstrumentRoundTrip)->DenseRange(0, 2);

static void BM_LinkRoundTripThroughPorts(benchmark::State& state) {
    Editor editor;
    std::size_t received = 0;
    editor.onIncomingSysex = [&](const Bytes& m) { received += m.size(); };
    editor.midi.Load();
    editor.uiQueue.runPending();
    for (auto _ : state) {
        editor.link.RequestBlock(0x11, 0x00, 0x22, 0x00, 0x00, 0x00, 0x01, 0x09);  // a patch tone, 137 bytes
        editor.uiQueue.runPending();
    }
    if (received == 0) state.SkipWithError("no answer");
}
BENCHMARK(BM_LinkRoundTripThroughPorts);

BENCHMARK_MAIN();
