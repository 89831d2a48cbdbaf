/*
 * Exercises the dispatcher behind Editor::onIncomingSysex. It decides whether a data set is a
 * whole block stored into one of three memory images or a parameter queued for the TimerPara
 * timer. The tests also check where stored bytes land, which status text each receiver produces
 * and where it appears, and what DecodeBlock reports to view listeners in each sequence state. A
 * Recorder listener keeps every view callback in call order, Dt1 builds a message with filled
 * data, and Changed lists the image offsets that differ. Most cases build a fresh Editor, so bytes
 * stored by one message cannot hide or fake a change made by the next.
 */
#include <gtest/gtest.h>

#include "device_link/sysex.h"
#include "shell/editor.h"

using namespace melkora;

namespace {

// Each callback only appends, so a test can check both the values and the order in which the
// dispatcher reported them.
struct Recorder : ViewListener {
    std::vector<std::pair<int, std::string>> fields;
    std::vector<std::string> statusTexts;
    std::vector<BlockRef> refreshed;
    std::vector<std::pair<Area, int>> names;
    std::vector<std::pair<EffectKind, Bytes>> loads;
    std::vector<std::pair<int, std::string>> keyNames;
    struct Summary {
        SummaryWindow window;
        EffectKind kind;
        std::vector<std::string> labels;
    };
    std::vector<Summary> summaries;
    void effectSummary(SummaryWindow w, EffectKind k, const std::vector<std::string>& l) override { summaries.push_back({w, k, l}); }
    void statusField(int f, const std::string& t) override { fields.emplace_back(f, t); }
    void statusText(const std::string& t) override { statusTexts.push_back(t); }
    void blockRefreshed(const BlockRef& r) override { refreshed.push_back(r); }
    void userNameChanged(Area a, int n) override { names.emplace_back(a, n); }
    void effectWindowLoad(EffectKind k, const Bytes& d) override { loads.emplace_back(k, d); }
    void rhythmKeyName(int k, const std::string& n) override { keyNames.emplace_back(k, n); }
};

// A message from device 0x10 is taken by a fresh editor, as the device ID test shows. A data
// length n gives a message n + 12 bytes long. The fill must differ from the image's present bytes
// for Changed to see a write.
Bytes Dt1(const Address& a, int dataLength, std::uint8_t fill = 0x55) {
    return BuildDT1(0x10, a, Bytes(static_cast<std::size_t>(dataLength), fill));
}

// The listener is a pointer into this fixture, so TearDown removes it before rec is destroyed.
struct Dispatch : ::testing::Test {
    Editor ed;
    Recorder rec;
    void SetUp() override { ed.events.add(&rec); }
    void TearDown() override { ed.events.remove(&rec); }
    // Offsets of bytes that differ between two images.
    static std::vector<int> Changed(const Bytes& before, const Bytes& after) {
        std::vector<int> out;
        for (std::size_t i = 0; i < before.size(); ++i)
            if (before[i] != after[i]) out.push_back(static_cast<int>(i));
        return out;
    }
};

}  // namespace

// Whole blocks are told from single parameters by address and message length.
TEST_F(Dispatch, LengthRulesSortBlocksFromParameters) {
    // A message is either stored, leaving the queue empty, or queued, leaving the images
    // untouched; no case may do both. For example, 145 data bytes at the performance MFX address
    // make a 157-byte block that is stored, while 146 data bytes at the same address go to the
    // queue.
    struct Case {
        Address at;
        int data;       // data bytes; the message is 12 longer
        bool stored;    // else queued
    } cases[] = {
        {{0x10, 0x00, 0x02, 0x00}, 145, true},   // 157: performance MFX
        {{0x10, 0x00, 0x02, 0x00}, 2, false},    // 14: an MFX parameter at the same address
        {{0x10, 0x00, 0x02, 0x00}, 146, false},  // 158 is not an MFX block
        {{0x10, 0x00, 0x04, 0x00}, 52, true},    // 64: chorus block
        {{0x10, 0x00, 0x04, 0x00}, 51, false},
        {{0x10, 0x00, 0x06, 0x00}, 83, true},    // 95: reverb block
        {{0x10, 0x00, 0x06, 0x00}, 52, false},   // 64 or less: parameter
        {{0x10, 0x00, 0x06, 0x00}, 53, true},
        {{0x00, 0x00, 0x02, 0x00}, 33, false},   // 45: SysBlock2 goes to the queue
        {{0x1F, 0x00, 0x20, 0x27}, 9, false},    // 21: a tone's nine wave bytes
        {{0x1F, 0x00, 0x20, 0x10}, 13, false},   // 25: the other wave group
        {{0x1F, 0x00, 0x20, 0x10}, 12, true},    // 24
        {{0x1F, 0x00, 0x20, 0x00}, 7, false},    // 19
        {{0x1F, 0x00, 0x20, 0x00}, 8, true},     // 20
        {{0x00, 0x00, 0x10, 0x00}, 12, true},    // scale tune of part 1
        {{0x12, 0x30, 0x02, 0x00}, 145, true},   // a rhythm set's MFX has a2 != 0
        {{0x20, 0x05, 0x00, 0x0C}, 1, true},     // user areas are always blocks
        {{0x10, 0x00, 0x40, 0x06}, 1, true},     // so are keyboard and zone blocks
    };
    for (const Case& c : cases) {
        Editor e;
        // A copy of all three images, compared after the single message to detect any store at
        // all.
        const MemoryImages before = e.images;
        const Bytes m = Dt1(c.at, c.data);
        e.onIncomingSysex(m);
        const bool changed = before.BufferImage != e.images.BufferImage || before.UserImage != e.images.UserImage ||
                             before.KeyboardImage != e.images.KeyboardImage;
        SCOPED_TRACE(AddressText(c.at) + " length " + std::to_string(m.size()));
        EXPECT_EQ(changed, c.stored);
        if (c.stored) {
            EXPECT_TRUE(e.dispatcher.parameterQueue.empty());
        } else {
            ASSERT_EQ(e.dispatcher.parameterQueue.size(), 1u);
            // A queue entry is the message from the address byte onward, so the six header bytes
            // are dropped and the checksum and F7 stay.
            EXPECT_EQ(e.dispatcher.parameterQueue.front(), Bytes(m.begin() + 6, m.end()));
            // Queuing a parameter also arms TimerPara, which is what later hands the entries to
            // their receiver.
            EXPECT_TRUE(e.scheduler->pending("TimerPara"));
        }
    }
}

TEST_F(Dispatch, QueuedParametersWaitForTheirReceiver) {
    const Bytes a = Dt1({0x10, 0x00, 0x20, 0x04}, 1, 0x57);
    const Bytes b = Dt1({0x1F, 0x00, 0x00, 0x0C}, 1, 0x05);
    // With no handler, the timer fires and the queue keeps both entries in arrival order. Only the
    // handler empties the queue.
    ed.dispatcher.onTimerPara = nullptr;
    ed.onIncomingSysex(a);
    ed.onIncomingSysex(b);
    ed.manualScheduler.advance(5);  // TimerPara fires with nobody to take the entries
    ASSERT_EQ(ed.dispatcher.parameterQueue.size(), 2u);
    EXPECT_EQ(ed.dispatcher.parameterQueue[0], Bytes(a.begin() + 6, a.end()));
    EXPECT_EQ(ed.dispatcher.parameterQueue[1], Bytes(b.begin() + 6, b.end()));

    int fired = 0;
    ed.dispatcher.onTimerPara = [&] {
        ++fired;
        ed.dispatcher.parameterQueue.clear();
    };
    ed.onIncomingSysex(a);
    // The timer is scheduled 1 ms after arrival, so onIncomingSysex returns without running the
    // handler.
    EXPECT_EQ(fired, 0);  // 1 ms later, not at once
    ed.manualScheduler.advance(1);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(ed.dispatcher.parameterQueue.empty());
}

// The status texts are exact strings, leading spaces included, and indexes are shown one-based.
// Scale tune 31 shows as "Part 32", and an S-Key index shows with 21 added, so 87 gives 108 and 0
// gives 21. A key 87 shows as "Tone: 88" in the rhythm buffer but as "T-Key: 108" in a user
// rhythm.
TEST_F(Dispatch, StatusTextOfEveryReceiver) {
    struct Case {
        BlockRef ref;
        std::string text;
    } cases[] = {
        {{Area::System, 0, block::Common, 0}, " System Comm Received"},
        {{Area::System, 0, block::ScaleTune, 31}, " System Part 32 Received"},
        {{Area::TempPerformance, 0, block::Common, 0}, " Performance Comm Buffer Received"},
        {{Area::TempPerformance, 0, block::Mfx, 0}, " Performance MFX Buffer Received"},
        {{Area::TempPerformance, 0, block::Chorus, 0}, " Performance Chorus Buffer Received"},
        {{Area::TempPerformance, 0, block::Reverb, 0}, " Performance Reverb Buffer Received"},
        {{Area::KeyboardSet, 64, block::Keyboard, 0}, " Performance KeyB Buffer Received"},
        {{Area::KeyboardSet, 64, block::Zone, 3}, " Performance Zone 3 Buffer Received"},
        {{Area::TempPerformance, 0, block::Midi, 15}, " Performance Midi:16 Buffer Received"},
        {{Area::TempPerformance, 0, block::Part, 31}, " Performance Part: 32 Buffer Received"},
        {{Area::PatchSlot, 32, block::Common, 0}, "Buffer Patch Comm Received"},
        {{Area::PatchSlot, 32, block::Mfx, 0}, "Buffer Patch MFX 85 Received"},
        {{Area::PatchSlot, 32, block::Chorus, 0}, "Buffer Patch Chorus Received"},
        {{Area::PatchSlot, 32, block::Reverb, 0}, "Buffer Patch Reverb Received"},
        {{Area::PatchSlot, 32, block::Tmt, 0}, "Buffer Patch TMT Received"},
        {{Area::PatchSlot, 32, block::Tone, 3}, "Buffer Patch Tone: 4 Received"},
        {{Area::PatchSlot, 32, block::SKey, 87}, "Buffer Patch S-Key: 108 Received"},
        {{Area::PatchSlot, 5, block::Common, 0}, " Part: 6 Patch Comm Received"},
        {{Area::PatchSlot, 5, block::Mfx, 0}, " Part: 6 Patch MFX Received"},
        {{Area::PatchSlot, 5, block::Chorus, 0}, " Part: 6 Patch Chorus Received"},
        {{Area::PatchSlot, 5, block::Reverb, 0}, " Part: 6 Patch Reverb Received"},
        {{Area::PatchSlot, 5, block::Tmt, 0}, " Part: 6 Patch TMT Received"},
        {{Area::PatchSlot, 5, block::Tone, 1}, " Part: 6 Patch Tone: 2 Received"},
        {{Area::PatchSlot, 31, block::SKey, 0}, " Part: 32 Patch S-Key: 21 Received"},
        {{Area::RhythmSlot, 32, block::Common, 0}, " Buffer Rhythm Comm Received"},
        {{Area::RhythmSlot, 32, block::Mfx, 0}, " Buffer Rhythm MFX Received"},
        {{Area::RhythmSlot, 32, block::Chorus, 0}, " Buffer Rhythm Chorus Received"},
        {{Area::RhythmSlot, 32, block::Reverb, 0}, " Buffer Rhythm Reverb Received"},
        {{Area::RhythmSlot, 32, block::Key, 60}, " Buffer Rhythm Tone: 61 Received"},
        {{Area::RhythmSlot, 5, block::Common, 0}, " Part: 6 Rhythm Comm Received"},
        {{Area::RhythmSlot, 5, block::Mfx, 0}, " Part: 6 Rhythm MFX Received"},
        {{Area::RhythmSlot, 5, block::Chorus, 0}, " Part: 6 Rhythm Chorus Received"},
        {{Area::RhythmSlot, 5, block::Reverb, 0}, " Part: 6 Rhythm Reverb Received"},
        {{Area::RhythmSlot, 0, block::Key, 87}, " Part: 1 Rhythm Tone: 88 Received"},
        {{Area::UserPerformance, 63, block::Common, 0}, " Performance: 64 Comm Received"},
        {{Area::UserPerformance, 0, block::Mfx, 0}, " Performance: 1 MFX Received"},
        {{Area::UserPerformance, 0, block::Chorus, 0}, " Performance: 1 Chorus Received"},
        {{Area::UserPerformance, 0, block::Reverb, 0}, " Performance: 1 Reverb Received"},
        {{Area::KeyboardSet, 9, block::Keyboard, 0}, " Performance: 10 Keyboard Received"},
        {{Area::KeyboardSet, 9, block::Zone, 5}, " Performance: 10 Zone 6 Received"},
        {{Area::UserPerformance, 2, block::Midi, 0}, " Performance: 3 Midi: 1 Received"},
        {{Area::UserPerformance, 2, block::Part, 15}, " Performance: 3 Part: 16 Received"},
        {{Area::UserPatch, 127, block::Common, 0}, " Patch: 128 Comm Received"},
        {{Area::UserPatch, 0, block::Mfx, 0}, " Patch: 1 MFX Received"},
        {{Area::UserPatch, 0, block::Chorus, 0}, " Patch: 1 Chorus Received"},
        {{Area::UserPatch, 0, block::Reverb, 0}, " Patch: 1 Reverb Received"},
        {{Area::UserPatch, 0, block::Tmt, 0}, " Patch: 1 TMT Received"},
        {{Area::UserPatch, 0, block::Tone, 2}, " Patch: 1 Tone: 3 Received"},
        {{Area::UserPatch, 2, block::SKey, 45}, " Patch: 3 S-Key: 66 Received"},
        {{Area::UserRhythm, 0, block::Common, 0}, " Rhythm: 1 Comm Received"},
        {{Area::UserRhythm, 1, block::Mfx, 0}, " Rhythm: 2 MFX Received"},
        {{Area::UserRhythm, 1, block::Chorus, 0}, " Rhythm: 2 Chorus Received"},
        {{Area::UserRhythm, 1, block::Reverb, 0}, " Rhythm: 2 Reverb Received"},
        {{Area::UserRhythm, 3, block::Key, 87}, " Rhythm: 4 T-Key: 108 Received"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so back() always belongs to the message just sent.
        rec.fields.clear();
        // A block of exactly its RequestSize at its own address is stored and reported by its
        // receiver.
        ed.onIncomingSysex(Dt1(BlockAddress(c.ref), RequestSize(c.ref)));
        EXPECT_EQ(ed.dispatcher.StatusText(), c.text);
        // No transfer window is open: the text goes to the fourth status field.
        ASSERT_FALSE(rec.fields.empty());
        EXPECT_EQ(rec.fields.back(), std::make_pair(4, c.text));
    }
}

TEST_F(Dispatch, StatusTextGoesToTheReceiveWindowWhileItIsOpen) {
    // While the receive window is open, the text goes only to the window's statusLine and no
    // status field is set.
    ed.sequencer.ReceiveLoad();
    ed.onIncomingSysex(Dt1({0x12, 0x30, 0x00, 0x00}, 18));
    EXPECT_EQ(ed.sequencer.receive.statusLine, " Part: 6 Rhythm Comm Received");
    EXPECT_TRUE(rec.fields.empty());
    // After the window closes, the same message reports in field 4 again.
    ed.sequencer.ReceiveClose();
    ed.onIncomingSysex(Dt1({0x12, 0x30, 0x00, 0x00}, 18));
    ASSERT_FALSE(rec.fields.empty());
    EXPECT_EQ(rec.fields.back().first, 4);
}

// Each block lands at its own position in its image, and nowhere else.
TEST_F(Dispatch, BlocksAreStoredAtTheirPositionOnly) {
    // Each expected offset is built from the image layout: the start of the area, plus the record
    // stride times the selector, plus the block's offset, plus the block size times the index. For
    // example, 238 × 9 + 14 + 14 × 5 is zone 5 of keyboard set 9, shown as "Performance: 10 Zone
    // 6". The checks assume the image does not already hold 0x2A at any written byte.
    struct Case {
        Address at;
        int data;
        ImageId image;
        int first;  // image offset of the first byte written
        std::string text;
    } cases[] = {
        {{0x12, 0x30, 0x00, 0x00}, 18, ImageId::Buffer, 68160 + 17282 * 5, " Part: 6 Rhythm Comm Received"},
        {{0x40, 0x31, 0x3E, 0x00}, 193, ImageId::User, 357696 + 17282 * 3 + 298 + 193 * 87, " Rhythm: 4 T-Key: 108 Received"},
        {{0x1F, 0x00, 0x26, 0x00}, 137, ImageId::Buffer, 66156 + 400 + 137 * 3, "Buffer Patch Tone: 4 Received"},
        {{0x20, 0x09, 0x55, 0x00}, 14, ImageId::Keyboard, 238 * 9 + 14 + 14 * 5, " Performance: 10 Zone 6 Received"},
        {{0x10, 0x00, 0x40, 0x00}, 14, ImageId::Keyboard, 15232, " Performance KeyB Buffer Received"},
        {{0x30, 0x02, 0x3B, 0x20}, 12, ImageId::User, 101184 + 2004 * 2 + 948 + 12 * 45, " Patch: 3 S-Key: 66 Received"},
        // A single byte in a user area is stored at its own offset in the block.
        {{0x30, 0x00, 0x00, 0x0C}, 1, ImageId::User, 101184 + 12, " Patch: 1 Comm Received"},
    };
    for (const Case& c : cases) {
        Editor e;
        const Bytes before = e.images.image(c.image);
        e.onIncomingSysex(Dt1(c.at, c.data, 0x2A));
        SCOPED_TRACE(AddressText(c.at));
        const auto changed = Changed(before, e.images.image(c.image));
        // The number of changed bytes must equal the data length, and the first and last offsets
        // confirm the write is one run at the expected place.
        ASSERT_EQ(changed.size(), static_cast<std::size_t>(c.data));
        EXPECT_EQ(changed.front(), c.first);
        EXPECT_EQ(changed.back(), c.first + c.data - 1);
        EXPECT_EQ(e.dispatcher.StatusText(), c.text);
    }
}

// A message longer than its block never spills into the next block; one
// before the block names nothing.
TEST_F(Dispatch, OverlongBlocksAreCutAtTheBlockEnd) {
    // The dispatcher writes only up to the end of the named block and drops the rest of the data.
    // The common block takes 79 of 200 bytes. A start 0x1E (30) into part 1's 33-byte block leaves
    // room for 3 bytes. The image's last block at 15456 takes its 14 bytes without going past the
    // image.
    struct Case {
        Address at;
        int data;
        ImageId image;
        int first, count;
    } cases[] = {
        {{0x30, 0x00, 0x00, 0x00}, 200, ImageId::User, 101184, 79},                       // user patch common
        {{0x10, 0x00, 0x20, 0x00}, 100, ImageId::Buffer, 447 + 525, 33},                  // part 1
        {{0x10, 0x00, 0x20, 0x1E}, 40, ImageId::Buffer, 447 + 525 + 30, 3},              // last 3 bytes of part 1
        {{0x40, 0x31, 0x3E, 0x00}, 400, ImageId::User, 357696 + 17282 * 3 + 298 + 193 * 87, 193},
        {{0x20, 0x3F, 0x5F, 0x00}, 100, ImageId::Keyboard, 238 * 63 + 14 + 14 * 15, 14}, // last zone of set 63
        {{0x10, 0x00, 0x5F, 0x00}, 100, ImageId::Keyboard, 15456, 14},                   // the image's last block
    };
    for (const Case& c : cases) {
        Editor e;
        const Bytes before = e.images.image(c.image);
        e.onIncomingSysex(Dt1(c.at, c.data, 0x2A));
        SCOPED_TRACE(AddressText(c.at));
        const auto changed = Changed(before, e.images.image(c.image));
        ASSERT_EQ(changed.size(), static_cast<std::size_t>(c.count));
        EXPECT_EQ(changed.front(), c.first);
        EXPECT_EQ(changed.back(), c.first + c.count - 1);
    }
}

TEST_F(Dispatch, IgnoredMessagesChangeNothing) {
    const Bytes cases[] = {
        Dt1({0x00, 0x00, 0x35, 0x00}, 12),  // scale tune of part 37
        Dt1({0x00, 0x00, 0x02, 0x00}, 145),  // SysBlock2 at MFX length: no receiver
        Dt1({0x20, 0x40, 0x00, 0x00}, 53),  // user performance 65
        Dt1({0x30, 0x00, 0x08, 0x00}, 20),  // no patch block 08
        BuildRQ1(0x10, {0x10, 0x00, 0x00, 0x00}, {0x00, 0x00, 0x00, 0x35}),
        Bytes{0xF0, 0x41, 0x10, 0x00, 0x10, 0x12, 0x30, 0x05},  // cut short inside the address
    };
    // Every case gets a fresh editor. None may touch an image or leave anything in the parameter
    // queue.
    for (const Bytes& m : cases) {
        Editor e;
        const MemoryImages before = e.images;
        e.onIncomingSysex(m);
        EXPECT_EQ(before.BufferImage, e.images.BufferImage);
        EXPECT_EQ(before.UserImage, e.images.UserImage);
        EXPECT_EQ(before.KeyboardImage, e.images.KeyboardImage);
        EXPECT_TRUE(e.dispatcher.parameterQueue.empty());
    }
}

// Only intact data sets of this instrument at its device ID reach the
// images; another synthesizer on the same input changes nothing.
TEST_F(Dispatch, ForeignAndDamagedMessagesAreDropped) {
    // A 79-byte user patch common block, padded with spaces, whose first 12 bytes are the name
    // checked at the end of the test.
    Bytes common(79, ' ');
    const std::string name = "NOT ROLAND!!";
    std::copy(name.begin(), name.end(), common.begin());
    const Address userPatch1{0x30, 0x00, 0x00, 0x00};
    // Builds the intact message and overwrites one byte, so each case differs from an accepted
    // message in exactly one place.
    auto with = [&](std::size_t at, std::uint8_t value) {
        Bytes m = BuildDT1(0x10, userPatch1, common);
        m[at] = value;
        return m;
    };
    Bytes cutShort = BuildDT1(0x10, userPatch1, common);
    cutShort.pop_back();
    const struct Case {
        const char* what;
        Bytes message;
    } cases[] = {
        {"maker 43", with(1, 0x43)},
        {"model 00 11", with(4, 0x11)},
        {"model 01 10", with(3, 0x01)},
        {"device 11", BuildDT1(0x11, userPatch1, common)},
        {"device 7F", BuildDT1(0x7F, userPatch1, common)},
        {"checksum one off", with(10 + 79, static_cast<std::uint8_t>((with(0, 0xF0)[10 + 79] + 1) & 0x7F))},
        {"no F7", cutShort},
        {"a byte above 7F", with(20, 0xC1)},
        {"a parameter with a bad checksum", [] { Bytes m = BuildDT1(0x10, {0x10, 0x00, 0x00, 0x05}, Bytes{3}); m[11] ^= 1; return m; }()},
        {"a parameter from device 11", BuildDT1(0x11, {0x10, 0x00, 0x00, 0x05}, Bytes{3})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Editor e;
        Recorder r;
        e.events.add(&r);
        const MemoryImages before = e.images;
        e.onIncomingSysex(c.message);
        EXPECT_EQ(before.UserImage, e.images.UserImage);
        EXPECT_EQ(before.BufferImage, e.images.BufferImage);
        EXPECT_TRUE(e.dispatcher.parameterQueue.empty());
        // The editor is idle, so there is no chain whose failure would be reported.
        EXPECT_TRUE(r.fields.empty()) << "nothing is shown while no chain waits";
        e.events.remove(&r);
    }
    // The same message from the instrument itself is stored.
    ed.onIncomingSysex(BuildDT1(0x10, userPatch1, common));
    EXPECT_EQ(ed.catalogues.patchNames.at(bank::User, 0), name);
}

TEST_F(Dispatch, TheCurrentDeviceIdIsTheOneTaken) {
    // After the device ID changes, a message from 0x10 is ignored and only one from 0x11 is
    // stored. The fresh image reads back as zeros until then.
    ed.link.setDeviceId(0x11);  // an identity reply said device 18
    ed.onIncomingSysex(BuildDT1(0x10, {0x00, 0x00, 0x10, 0x00}, Bytes(12, 7)));
    EXPECT_EQ(ed.images.FetchBlock(Area::System, 0, block::ScaleTune, 0, 0, 12), Bytes(12, 0));
    ed.onIncomingSysex(BuildDT1(0x11, {0x00, 0x00, 0x10, 0x00}, Bytes(12, 7)));
    EXPECT_EQ(ed.images.FetchBlock(Area::System, 0, block::ScaleTune, 0, 0, 12), Bytes(12, 7));
}

// A damaged answer ends the chain (nothing is stored, nothing more asked) and
// says so in status field 4; outside a chain a damaged message is dropped quietly.
TEST_F(Dispatch, ABadChecksumDuringATransferShowsChecksumError) {
    // Counts only RQ1 messages, by byte 5, so the test can show that no further request follows a
    // damaged answer.
    struct Asked : MidiOutput {
        int requests = 0;
        bool sendShort(std::uint8_t, std::uint8_t, std::uint8_t) override { return true; }
        bool sendSysex(const Bytes& m) override { requests += m.size() > 5 && m[5] == CmdRQ1; return true; }
    } out;
    ed.link.setOutput(&out);
    Bytes answer = BuildDT1(0x10, {0x10, 0x00, 0x00, 0x00}, Bytes(53, 0x41));
    // The byte before F7 is the checksum. Adding one modulo 128 damages it while keeping it a
    // valid 7-bit byte.
    answer[answer.size() - 2] = static_cast<std::uint8_t>((answer[answer.size() - 2] + 1) & 0x7F);
    // The states run on one editor. In each state the block stays zero and nothing is asked for;
    // only the chain states SeqSingle and SeqBulk report "Checksum Error", once, in field 4.
    for (const int state : {SeqIdle, SeqSingle, SeqBulk}) {
        SCOPED_TRACE(state);
        rec.fields.clear();
        out.requests = 0;
        ed.sequenceState = state;
        ed.onIncomingSysex(answer);
        EXPECT_EQ(ed.images.FetchBlock(Area::TempPerformance, 0, block::Common, 0, 0, 53), Bytes(53, 0));
        EXPECT_EQ(out.requests, 0);
        if (state == SeqIdle) EXPECT_TRUE(rec.fields.empty());
        else EXPECT_EQ(rec.fields, (std::vector<std::pair<int, std::string>>{{4, "Checksum Error"}}));
    }
    ed.link.setOutput(nullptr);
}

TEST_F(Dispatch, UserCommonBlocksUpdateTheNameLists) {
    Bytes common(79, ' ');
    const std::string name = "Warm Strings";
    std::copy(name.begin(), name.end(), common.begin());
    // Byte 12 of a user common block is taken as the category and bytes 0 to 11 as the name.
    common[12] = 14;
    ed.onIncomingSysex(BuildDT1(0x10, {0x30, 0x07, 0x00, 0x00}, common));
    EXPECT_EQ(ed.catalogues.patchNames.at(bank::User, 7), name);
    EXPECT_EQ(ed.catalogues.patchCategories[bank::User][7], 14);
    // A name answer carries 14 bytes only.
    ed.onIncomingSysex(BuildDT1(0x10, {0x20, 0x3F, 0x00, 0x00}, Bytes{'S', 'h', 'o', 'r', 't', ' ', ' ', ' ', ' ', ' ', ' ', ' ', 0, 0}));
    EXPECT_EQ(ed.catalogues.performanceNames.at(bank::User, 63), "Short       ");
    ed.onIncomingSysex(BuildDT1(0x10, {0x40, 0x30, 0x00, 0x00}, Bytes(18, 'R')));
    EXPECT_EQ(ed.catalogues.rhythmNames.at(bank::User, 3), "RRRRRRRRRRRR");
    // One userNameChanged call per message, in arrival order, carrying the area and the user entry
    // number.
    const std::vector<std::pair<Area, int>> expected{{Area::UserPatch, 7}, {Area::UserPerformance, 63}, {Area::UserRhythm, 3}};
    EXPECT_EQ(rec.names, expected);
}

TEST_F(Dispatch, RefreshFollowsTheSequenceState) {
    ed.ctx.currentTone = 1;
    ed.sequenceState = SeqModePatch;
    // In SeqModePatch only the tone equal to ctx.currentTone is refreshed, so four tone blocks
    // give one refresh.
    for (int t = 0; t < 4; ++t) ed.dispatcher.DecodeBlock(BlockAddress({Area::PatchSlot, ModeSlot, block::Tone, t}), Bytes(137, 1));
    ASSERT_EQ(rec.refreshed.size(), 1u);  // only the current tone is shown in the mode-patch sequence
    EXPECT_EQ(rec.refreshed[0], (BlockRef{Area::PatchSlot, ModeSlot, block::Tone, 1}));

    rec.refreshed.clear();
    ed.sequenceState = SeqModeRhythm;
    Bytes key(193, 0);
    const std::string name = "Kick 1      ";
    std::copy(name.begin(), name.end(), key.begin());
    // In SeqModeRhythm a key block sends its first 12 bytes as the key name instead of a refresh.
    // When idle, the same block is refreshed and no name is sent.
    ed.dispatcher.DecodeBlock(BlockAddress({Area::RhythmSlot, ModeSlot, block::Key, 60}), key);
    ASSERT_EQ(rec.keyNames.size(), 1u);
    EXPECT_EQ(rec.keyNames[0], std::make_pair(60, name));
    EXPECT_TRUE(rec.refreshed.empty());
    ed.sequenceState = SeqIdle;
    ed.dispatcher.DecodeBlock(BlockAddress({Area::RhythmSlot, ModeSlot, block::Key, 60}), key);
    EXPECT_EQ(rec.keyNames.size(), 1u);
    ASSERT_EQ(rec.refreshed.size(), 1u);
}

TEST_F(Dispatch, EffectWindowsTakeTheirBlockWithOneByteAppended) {
    const Bytes mfx(145, 0x21);
    // In each of the three load states any effect block goes to its window whatever the state's
    // own kind, so MFX and reverb both arrive each time. One zero byte is added to the data, so
    // 145 bytes become 146 and 83 become 84.
    for (int state : {SeqMfxLoad, SeqChorusLoad, SeqReverbLoad}) {
        rec.loads.clear();
        ed.sequenceState = state;
        ed.dispatcher.DecodeBlock(BlockAddress({Area::PatchSlot, 3, block::Mfx, 0}), mfx);
        ed.dispatcher.DecodeBlock(BlockAddress({Area::RhythmSlot, ModeSlot, block::Reverb, 0}), Bytes(83, 0x22));
        ASSERT_EQ(rec.loads.size(), 2u);
        EXPECT_EQ(rec.loads[0].first, EffectKind::Mfx);
        Bytes expected = mfx;
        expected.push_back(0);
        EXPECT_EQ(rec.loads[0].second, expected);
        EXPECT_EQ(rec.loads[1].first, EffectKind::Reverb);
        EXPECT_EQ(rec.loads[1].second.size(), 84u);
    }
    rec.loads.clear();
    // When idle, no effect window is loaded.
    ed.sequenceState = SeqIdle;
    ed.dispatcher.DecodeBlock(BlockAddress({Area::PatchSlot, 3, block::Mfx, 0}), mfx);
    EXPECT_TRUE(rec.loads.empty());
}

// In the mode patch and mode rhythm sequences the effect blocks fill the
// effect summary of the patch or rhythm window.
TEST_F(Dispatch, EffectSummariesInTheModeSequences) {
    // Only the first few bytes of each block are set and the rest of its RequestSize stays zero.
    // Labels come from the leading bytes through the dispatcher's lists. A byte with no list entry
    // gives the empty text: a chorus first byte of 2 shows "DELAY", but 3 shows nothing.
    struct Case {
        int state;
        BlockRef ref;
        Bytes head;
        SummaryWindow window;
        std::vector<std::string> labels;
    } cases[] = {
        {SeqModePatch, {Area::PatchSlot, ModeSlot, block::Mfx, 0}, {0, 127, 0, 64, 3}, SummaryWindow::Patch,
         {"   THROUGH", "127", "0", "64", "D"}},
        {SeqModePatchHead, {Area::PatchSlot, ModeSlot, block::Mfx, 0}, {90, 1, 2, 3, 0}, SummaryWindow::Patch,
         {"90 3D MANUAL", "1", "2", "3", "A"}},
        {SeqModePatch, {Area::PatchSlot, ModeSlot, block::Chorus, 0}, {2, 100, 1, 2}, SummaryWindow::Patch,
         {"DELAY", "100", "B", "MAIN+RB"}},
        {SeqModeRhythm, {Area::RhythmSlot, ModeSlot, block::Reverb, 0}, {4, 7, 2}, SummaryWindow::Rhythm,
         {"SRV PLATE", "7", "C"}},
        // A value without a list entry shows the empty text.
        {SeqModeRhythmHead, {Area::RhythmSlot, ModeSlot, block::Chorus, 0}, {3, 5, 9, 3}, SummaryWindow::Rhythm,
         {"", "5", "", ""}},
    };
    for (const Case& c : cases) {
        rec.summaries.clear();
        ed.sequenceState = c.state;
        Bytes data(RequestSize(c.ref), 0);
        std::copy(c.head.begin(), c.head.end(), data.begin());
        ed.dispatcher.DecodeBlock(BlockAddress(c.ref), data);
        ASSERT_EQ(rec.summaries.size(), 1u);
        EXPECT_EQ(rec.summaries[0].window, c.window);
        EXPECT_EQ(rec.summaries[0].labels, c.labels);
    }
    // Outside those sequences, and for part patches, nothing is summarised.
    rec.summaries.clear();
    // A SeqBulk block and a part patch block (selector 0) in SeqModePatch must both produce no
    // summary.
    ed.sequenceState = SeqBulk;
    ed.dispatcher.DecodeBlock(BlockAddress({Area::PatchSlot, ModeSlot, block::Mfx, 0}), Bytes(145, 1));
    ed.sequenceState = SeqModePatch;
    ed.dispatcher.DecodeBlock(BlockAddress({Area::PatchSlot, 0, block::Mfx, 0}), Bytes(145, 1));
    EXPECT_TRUE(rec.summaries.empty());
}
