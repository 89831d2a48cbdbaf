// Copy and paste through the editor's clipboard, against the virtual
// instrument: a copy snapshots at once and the instrument's answer replaces
// the entry; a paste sends blocks in record order and loops them back.
#include <gtest/gtest.h>

#include "device_link/sysex.h"
#include "library/copy_paste.h"
#include "shell/editor.h"

using namespace melkora;

namespace {

// Fixture holding an editor wired to its virtual instrument, plus the raw messages the link sends
// once connected.
struct CopyPaste : ::testing::Test {
    Editor ed;
    std::vector<Bytes> sent;

    // Model and mode are set before MIDI loads so the connection follows them. The queue is
    // drained next so the connection's own traffic is done, and only then does recording start, so
    // tests see just their own messages.
    void connect(const std::string& model, int mode) {
        ed.ctx.model = model;
        ed.ctx.mode = mode;
        ed.midi.Load();
        ASSERT_TRUE(ed.midi.MidiOutX.isOpen());
        run();
        ed.link.onSent = [this](const Bytes& m) { sent.push_back(m); };
    }
    // Answers from the virtual instrument reach the editor through the UI queue; a pass may leave
    // new work queued, so it loops until a pass runs nothing.
    void run() {
        while (ed.uiQueue.runPending() > 0) {
        }
    }
    // Keeps messages longer than ten bytes whose byte 5 is the given command, and takes bytes 6 to
    // 9 as the address.
    std::vector<std::string> sentAddresses(std::uint8_t command) const {
        std::vector<std::string> out;
        for (const Bytes& m : sent)
            if (m.size() > 10 && m[5] == command) out.push_back(AddressText({m[6], m[7], m[8], m[9]}));
        return out;
    }
    // Writes one byte into the editor's image only, leaving the instrument's memory as it was, so
    // the two differ until an answer arrives.
    void setByte(Area area, int selector, int blockNumber, int index, int offset, int value) {
        const std::uint8_t b = static_cast<std::uint8_t>(value);
        ed.images.StoreBlock(area, selector, blockNumber, index, offset, {&b, 1});
    }
    // The first entry in the clipboard slot for a kind and block.
    const Bytes& first(RecordKind kind, int blockCode) const { return CopySlot(ed, kind, blockCode)->front(); }
};

// Each case makes the editor's byte one more than the instrument's (127 wraps to 0 to stay
// seven-bit), then copies. The snapshot must hold the edited value, one RQ1 must go out for the
// block and the copy must wait. After the queue runs, the instrument's value replaces the snapshot
// and the entry has the block's full size.
TEST_F(CopyPaste, ABlockCopyTakesTheImageAtOnceAndTheAnswerReplacesIt) {
    struct Case {
        int mode, part;
        RecordKind kind;
        int blockCode, index, offset;
        Area area;
        const char* request;
    } cases[] = {
        {PerformanceMode, 0, RecordKind::Performance, block::Part, 1, 7, Area::TempPerformance, "10 00 21 00"},
        {PatchMode, 0, RecordKind::Patch, block::Tone, 2, 20, Area::PatchSlot, "1F 00 24 00"},
        {PatchMode, 0, RecordKind::Patch, block::Tmt, 0, 3, Area::PatchSlot, "1F 00 10 00"},
        {RhythmMode, 0, RecordKind::Rhythm, block::Key, 60, 20, Area::RhythmSlot, "1F 11 08 00"},
        {PerformanceMode, 9, RecordKind::Rhythm, block::Key, 3, 20, Area::RhythmSlot, "13 30 16 00"},
    };
    connect("XV-5080", PerformanceMode);
    for (const Case& c : cases) {
        ed.ctx.mode = c.mode;
        ed.ctx.currentPart = c.part;
        // The slot depends on mode and current part, so it is read after both are set.
        const int slot = ed.ctx.editSlot();
        const int was = ed.virtualXV.memory.FetchByte(c.area, slot, c.blockCode, c.index, c.offset);
        setByte(c.area, slot, c.blockCode, c.index, c.offset, (was + 1) % 128);
        sent.clear();
        CopyBlock(ed, c.kind, c.blockCode, 0, c.index, CopySource::Buffer);
        EXPECT_EQ(first(c.kind, c.blockCode)[c.offset], (was + 1) % 128) << c.request << ": the snapshot";
        EXPECT_EQ(ed.sequenceState, SeqCopyBlock);
        EXPECT_EQ(sentAddresses(CmdRQ1), std::vector<std::string>{c.request});
        run();
        EXPECT_EQ(first(c.kind, c.blockCode)[c.offset], was) << c.request << ": the instrument's answer";
        EXPECT_EQ(static_cast<int>(first(c.kind, c.blockCode).size()), EntrySize(ed, c.kind, c.blockCode));
        EXPECT_EQ(ed.sequenceState, SeqIdle);
    }
}

TEST_F(CopyPaste, ABlockPasteGoesToTheCurrentToneKeyOrPartAndIsLoopedBack) {
    connect("XV-5080", PatchMode);
    setByte(Area::PatchSlot, ModeSlot, block::Tone, 1, 20, 99);
    CopyBlock(ed, RecordKind::Patch, block::Tone, 0, 1, CopySource::Buffer);
    ed.sequenceState = SeqIdle;  // no answer awaited
    sent.clear();
    // One DT1 goes to tone 3's address, and the image shows 99 before any answer.
    ASSERT_TRUE(PasteBlock(ed, RecordKind::Patch, block::Tone, 3));
    EXPECT_EQ(sentAddresses(CmdDT1), std::vector<std::string>{"1F 00 26 00"});
    EXPECT_EQ(ed.images.FetchByte(Area::PatchSlot, ModeSlot, block::Tone, 3, 20), 99);
    run();
    EXPECT_EQ(ed.virtualXV.memory.FetchByte(Area::PatchSlot, ModeSlot, block::Tone, 3, 20), 99);

    // A rhythm set cannot be pasted in patch mode; a wrong-sized entry never.
    ed.clipboard.put(RecordKind::Rhythm, Clipboard::RhythmToneSlot, Bytes(193, 1));
    sent.clear();
    // Refused in patch mode; the next two checks, in rhythm mode, use a 192-byte entry and then an
    // emptied slot, and none of the three sends anything.
    EXPECT_FALSE(PasteBlock(ed, RecordKind::Rhythm, block::Key, 5));
    ed.ctx.mode = RhythmMode;
    ed.clipboard.put(RecordKind::Rhythm, Clipboard::RhythmToneSlot, Bytes(192, 1));
    EXPECT_FALSE(PasteBlock(ed, RecordKind::Rhythm, block::Key, 5));
    ed.clipboard.slot(RecordKind::Rhythm, Clipboard::RhythmToneSlot).clear();
    EXPECT_FALSE(PasteBlock(ed, RecordKind::Rhythm, block::Key, 5));
    EXPECT_TRUE(sent.empty());
}

// A whole-record paste sends each block of the record as DT1 in address order. The count and the
// first and last addresses depend on model, mode and, for patches, the structure byte at offset
// 13: structure 0 sends 9 messages and structure 1 sends 92.
TEST_F(CopyPaste, AWholePasteSendsTheRecordsBlocksInOrder) {
    struct Case {
        const char* model;
        int mode;
        RecordKind kind;
        int structure;
        std::size_t messages;
        const char* firstAddress;
        const char* lastAddress;
    } cases[] = {
        {"XV-3080", PerformanceMode, RecordKind::Performance, 0, 36, "10 00 00 00", "10 00 2F 00"},
        {"XV-5080", PerformanceMode, RecordKind::Performance, 0, 36 + 17, "10 00 00 00", "10 00 5F 00"},
        {"XV-5080", RhythmMode, RecordKind::Rhythm, 0, 92, "1F 10 00 00", "1F 11 3E 00"},
        {"XV-5080", PatchMode, RecordKind::Patch, 0, 9, "1F 00 00 00", "1F 00 26 00"},
        {"XV-5080", PatchMode, RecordKind::Patch, 1, 92, "1F 00 00 00", "1F 00 45 60"},
    };
    for (const Case& c : cases) {
        ed.ctx.model = c.model;
        ed.ctx.mode = c.mode;
        // A zero-filled entry of whole-record size, so between patch cases only the structure byte
        // differs.
        Bytes entry(static_cast<std::size_t>(EntrySize(ed, c.kind, WholeRecord)), 0);
        if (c.kind == RecordKind::Patch) entry[13] = static_cast<std::uint8_t>(c.structure);
        ed.clipboard.whole(c.kind).assign(1, entry);
        sent.clear();
        // Set here because this test never calls connect.
        ed.link.onSent = [this](const Bytes& m) { sent.push_back(m); };
        ASSERT_TRUE(PasteBlock(ed, c.kind, WholeRecord, 0)) << c.model;
        const auto dt1 = sentAddresses(CmdDT1);
        ASSERT_EQ(dt1.size(), c.messages) << c.model << " " << c.firstAddress;
        EXPECT_EQ(dt1.front(), c.firstAddress);
        EXPECT_EQ(dt1.back(), c.lastAddress);
    }
}

// The C job copies user patch index 2 from the editor's image, and the instrument's answer then
// replaces it. The PW job writes it to user entry 9, and the test checks that the bank window
// hook, the image and the instrument all got it.
TEST_F(CopyPaste, PasteWriteWritesUserEntryNAndTellsTheBankWindow) {
    connect("XV-3080", PatchMode);
    std::vector<int> written;
    ed.clipboard.afterPasteWrite = [&](RecordKind kind, int n) {
        if (kind == RecordKind::Patch) written.push_back(n);
    };
    EXPECT_FALSE(PasteWrite(ed, RecordKind::Patch, 9));  // empty slot
    // Marks user patch index 2 with 'Q' so the snapshot's source can be told apart.
    setByte(Area::UserPatch, 2, block::Common, 0, 0, 'Q');
    ed.clipboard.copyKind = 3;
    ASSERT_TRUE(ed.sequencer.RunProgressJob("C", 2));
    EXPECT_EQ(first(RecordKind::Patch, WholeRecord)[0], 'Q') << "user patch 3 from the user image";
    EXPECT_EQ(ed.sequenceState, SeqCopyWhole);
    run();  // the chain over the mode patch replaces the snapshot
    EXPECT_EQ(first(RecordKind::Patch, WholeRecord), ed.virtualXV.memory.FetchRecord(Area::PatchSlot, ModeSlot));
    EXPECT_EQ(ed.sequenceState, SeqIdle);

    sent.clear();
    // The paste write's first DT1 goes to 30 09 00 00, and the hook hears kind Patch with number 9
    // only.
    ASSERT_TRUE(ed.sequencer.RunProgressJob("PW", 9));
    run();
    EXPECT_EQ(written, std::vector<int>{9});
    EXPECT_EQ(sentAddresses(CmdDT1).front(), "30 09 00 00");
    EXPECT_EQ(ed.images.FetchRecord(Area::UserPatch, 9), first(RecordKind::Patch, WholeRecord));
    EXPECT_EQ(ed.virtualXV.memory.FetchRecord(Area::UserPatch, 9), first(RecordKind::Patch, WholeRecord));
}

}  // namespace
