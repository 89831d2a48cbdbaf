// Incoming System Exclusive through the receive dispatcher, in every state
// of the request sequence. The input's first byte picks the state (and, with
// its top bit, has the harness correct each message's checksum so that the
// fuzzer reaches the block receivers); the rest is a stream of messages,
// each ending at an F7 byte. No message may change an image byte outside the
// block its address names, and no image may change its length.
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "shell/editor.h"
#include "tests/memory/named_block.h"

using namespace melkora;

namespace {

constexpr int States[] = {SeqIdle, SeqSingle, SeqScaleTunes, SeqBulk, SeqModePatch, SeqModePatchHead,
                          SeqPerformanceHead, SeqChorusLoad, SeqReverbLoad, SeqMfxLoad, SeqCopyBlock,
                          SeqCopyWhole, SeqAddToLibrary, SeqNames, SeqModeRhythm, SeqModeRhythmHead,
                          SeqReadBack, SeqWriteWhole};

Editor& TheEditor() {
    static Editor* editor = [] {
        auto* ed = new Editor;
        std::uint8_t v = 0;
        for (Bytes* image : {&ed->images.BufferImage, &ed->images.UserImage, &ed->images.KeyboardImage})
            for (auto& b : *image) b = (v += 37) & 0x7F;
        ed->sequencer.ReceiveLoad();  // the transfer window's rules run too
        return ed;
    }();
    return *editor;
}

// Puts the right checksum before the F7 of a message that has a DT1 header
// and at least one data byte.
void CorrectChecksum(Bytes& m) {
    if (m.size() < 12 || m[0] != 0xF0 || m.back() != 0xF7) return;
    m[m.size() - 2] = Checksum(std::span(m).subspan(6, m.size() - 8));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    Editor& ed = TheEditor();
    ed.sequenceState = States[(data[0] & 0x7F) % std::size(States)];
    const bool correctChecksums = data[0] & 0x80;

    // The images before the input, in buffers kept from one input to the next.
    static Bytes before[3];
    before[0] = ed.images.BufferImage;
    before[1] = ed.images.UserImage;
    before[2] = ed.images.KeyboardImage;
    std::vector<ImageRange> allowed;
    std::size_t start = 1;
    while (start < size) {
        std::size_t end = start;
        while (end < size && data[end] != 0xF7) ++end;
        Bytes m(data + start, data + std::min(end + 1, size));
        start = end + 1;
        if (correctChecksums) CorrectChecksum(m);
        if (const auto r = NamedBlock(m)) allowed.push_back(*r);
        ed.onIncomingSysex(m);
    }
    ed.manualScheduler.advance(1);  // the queued single parameters are applied
    ed.dispatcher.parameterQueue.clear();

    const Bytes* now[] = {&ed.images.BufferImage, &ed.images.UserImage, &ed.images.KeyboardImage};
    const ImageId ids[] = {ImageId::Buffer, ImageId::User, ImageId::Keyboard};
    for (int i = 0; i < 3; ++i) {
        FUZZ_CHECK(now[i]->size() == before[i].size());
        Bytes& expected = before[i];
        for (const ImageRange& r : allowed)
            if (r.image == ids[i] && r.first < static_cast<long>(expected.size())) {
                const long end = std::min<long>(r.end, static_cast<long>(expected.size()));
                std::memcpy(expected.data() + r.first, now[i]->data() + r.first, static_cast<std::size_t>(end - r.first));
            }
        FUZZ_CHECK(expected == *now[i]);  // no byte outside the named blocks changed
    }
    return 0;
}
