// Bad input: random and mutated DT1 messages of every shape. None may crash,
// and none may change an image byte outside the block its address names.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "device_link/sysex.h"
#include "shell/editor.h"

#include "named_block.h"

using namespace melkora;

namespace {

BlockRef RandomBlock(std::mt19937& rng) {
    const Area areas[] = {Area::System, Area::TempPerformance, Area::PatchSlot, Area::RhythmSlot,
                          Area::UserPerformance, Area::UserPatch, Area::UserRhythm, Area::KeyboardSet};
    const Area area = areas[rng() % std::size(areas)];
    const AreaLayout& a = LayoutOf(area);
    const auto blocks = RecordLayout(a.record);
    const BlockLayout& b = blocks[rng() % blocks.size()];
    return {area, static_cast<int>(rng() % a.selectors), b.number, static_cast<int>(rng() % b.count)};
}

Bytes RandomData(std::mt19937& rng, std::size_t n) {
    Bytes d(n);
    for (auto& b : d) b = static_cast<std::uint8_t>(rng() & (rng() % 8 == 0 ? 0xFF : 0x7F));
    return d;
}

// A well-formed DT1 for a random block, at a random offset, with a length
// around the block's size.
Bytes ValidDt1(std::mt19937& rng) {
    const BlockRef r = RandomBlock(rng);
    const int size = RequestSize(r);
    const int offset = rng() % 4 == 0 ? static_cast<int>(rng() % size) : 0;
    const int lengths[] = {size, size - offset, size + 1, size * 2 + 7, 1, 8, 9, 13, 52, 83, 145, 400};
    return BuildDT1(0x10, BlockAddress(r, offset), RandomData(rng, lengths[rng() % std::size(lengths)]));
}

Bytes Mutate(std::mt19937& rng, Bytes m) {
    const int edits = 1 + rng() % 4;
    for (int e = 0; e < edits; ++e) {
        switch (rng() % 6) {
            case 0:  // any byte, address bytes most often
                if (!m.empty()) m[rng() % 2 ? 6 + rng() % 4 : rng() % m.size()] = static_cast<std::uint8_t>(rng());
                break;
            case 1: m.resize(rng() % (m.size() + 1)); break;                                   // cut short
            case 2: { const Bytes tail = RandomData(rng, rng() % 300); m.insert(m.end(), tail.begin(), tail.end()); break; }
            case 3: if (m.size() > 5) m[5] = static_cast<std::uint8_t>(rng() % 4 == 0 ? CmdRQ1 : rng()); break;
            case 4: if (m.size() > 12) m.erase(m.begin() + 10 + rng() % (m.size() - 11)); break;  // drop a data byte
            default: if (m.size() > 8) m[8] = static_cast<std::uint8_t>(rng() % 2 ? 0x40 + rng() % 0x40 : rng()); break;
        }
    }
    return m;
}

class Checker {
public:
    explicit Checker(Editor& e) : ed_(e) { snapshot(); }
    void allow(const std::optional<ImageRange>& r) {
        if (r) allowed_.push_back(*r);
    }
    // Every image byte that changed since the last check lies in an allowed
    // range; the snapshot then takes the new bytes.
    void check() {
        for (ImageId id : {ImageId::Buffer, ImageId::User, ImageId::Keyboard}) {
            Bytes& now = ed_.images.image(id);
            Bytes& was = copy(id);
            ASSERT_EQ(now.size(), was.size());
            for (const ImageRange& r : allowed_)
                if (r.image == id)
                    std::memcpy(was.data() + r.first, now.data() + r.first, static_cast<std::size_t>(r.end - r.first));
            if (std::memcmp(now.data(), was.data(), now.size()) != 0) {
                std::size_t i = 0;
                while (now[i] == was[i]) ++i;
                FAIL() << "image " << static_cast<int>(id) << " changed at " << i << " outside every named block";
            }
        }
        allowed_.clear();
    }

private:
    void snapshot() {
        buffer_ = ed_.images.BufferImage;
        user_ = ed_.images.UserImage;
        keyboard_ = ed_.images.KeyboardImage;
    }
    Bytes& copy(ImageId id) { return id == ImageId::Buffer ? buffer_ : id == ImageId::User ? user_ : keyboard_; }
    Editor& ed_;
    Bytes buffer_, user_, keyboard_;
    std::vector<ImageRange> allowed_;
};

constexpr int States[] = {SeqIdle, SeqSingle, SeqScaleTunes, SeqBulk, SeqModePatch, SeqModePatchHead,
                          SeqPerformanceHead, SeqChorusLoad, SeqReverbLoad, SeqMfxLoad, SeqCopyBlock,
                          SeqCopyWhole, SeqAddToLibrary, SeqNames, SeqModeRhythm, SeqModeRhythmHead, SeqWriteWhole};

}  // namespace

TEST(DispatchBadInput, NoMessageWritesOutsideTheBlockItNames) {
    Editor ed;
    std::mt19937 rng(20261212);
    for (Bytes* img : {&ed.images.BufferImage, &ed.images.UserImage, &ed.images.KeyboardImage})
        for (auto& b : *img) b = static_cast<std::uint8_t>(rng() & 0x7F);
    ed.sequencer.ReceiveLoad();  // transfer window open: the bank-end rules run too
    Checker checker(ed);
    long messages = 0;
    auto feed = [&](const Bytes& m) {
        checker.allow(NamedBlock(m));
        ed.onIncomingSysex(m);
        ++messages;
    };

    // Every value of every address byte, around addresses of real blocks, at
    // the lengths the length rules tell apart.
    const int lengths[] = {0, 1, 6, 7, 8, 9, 12, 13, 19, 20, 21, 24, 25, 26, 45, 63, 64, 65, 95, 157, 205, 300};
    for (int pos = 0; pos < 4; ++pos) {
        for (int v = 0; v < 256; ++v) {
            for (int len : lengths) {
                Bytes m = ValidDt1(rng);
                m.resize(std::max<std::size_t>(m.size(), 10));
                m[6 + pos] = static_cast<std::uint8_t>(v);
                m.resize(static_cast<std::size_t>(len), 0x33);
                feed(m);
            }
            ed.sequenceState = States[rng() % std::size(States)];
            ed.manualScheduler.advance(1);  // the queued parameters are applied
            checker.check();
            if (::testing::Test::HasFatalFailure()) return;
        }
        ed.dispatcher.parameterQueue.clear();
    }

    // Random, valid and mutated messages, in batches between checks.
    for (int batch = 0; batch < 9000; ++batch) {
        ed.sequenceState = States[rng() % std::size(States)];
        for (int i = 0; i < 32; ++i) {
            switch (rng() % 4) {
                case 0: feed(ValidDt1(rng)); break;
                case 1: feed(RandomData(rng, rng() % 220)); break;
                default: feed(Mutate(rng, ValidDt1(rng))); break;
            }
        }
        ed.manualScheduler.advance(1);
        checker.check();
        if (::testing::Test::HasFatalFailure()) return;
        if (ed.dispatcher.parameterQueue.size() > 10000) ed.dispatcher.parameterQueue.clear();
    }
    EXPECT_GT(messages, 300000);
}

// Images read from short files: random well-formed and mutated DT1s in every
// sequence state never write past an image's end, never change its length,
// and never throw.
TEST(DispatchBadInput, ShortImagesTakeAnyMessage) {
    const std::size_t lengths[][3] = {{0, 0, 0}, {1, 1, 1}, {447 + 600, 1581 * 2 + 7, 238 * 3 + 1},
                                      {68160 + 100, 357696 + 50, 15232 + 13}, {BufferImageSize - 1, UserImageSize - 1, KeyboardImageSize - 1}};
    std::mt19937 rng(99);
    for (const auto& len : lengths) {
        SCOPED_TRACE(std::to_string(len[0]) + " " + std::to_string(len[1]) + " " + std::to_string(len[2]));
        Editor ed;
        ed.images.BufferImage.assign(len[0], 0x11);
        ed.images.UserImage.assign(len[1], 0x12);
        ed.images.KeyboardImage.assign(len[2], 0x13);
        ed.sequencer.ReceiveLoad();
        std::size_t queued = 0;
        for (int batch = 0; batch < 600; ++batch) {
            ed.sequenceState = States[rng() % std::size(States)];
            for (int i = 0; i < 32; ++i) {
                const Bytes m = rng() % 3 == 0 ? Mutate(rng, ValidDt1(rng)) : ValidDt1(rng);
                ASSERT_NO_THROW(ed.onIncomingSysex(m));
            }
            queued += ed.dispatcher.parameterQueue.size();
            ed.dispatcher.parameterQueue.clear();
            ASSERT_EQ(ed.images.BufferImage.size(), len[0]);
            ASSERT_EQ(ed.images.UserImage.size(), len[1]);
            ASSERT_EQ(ed.images.KeyboardImage.size(), len[2]);
        }
        EXPECT_GT(queued, 0u);
    }
}
