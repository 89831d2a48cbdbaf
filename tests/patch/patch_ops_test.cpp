/*
 * Exercises the patch editing operations of an Editor: each setter writes the edit buffer, tells
 * view listeners what to show and, unless a DisplayGuard is active, sends one DT1 message whose
 * address and bytes the tests compare as hex text. The PatchEdit fixture registers a Shown
 * listener and captures outgoing messages through link.onSent, so every test can check image,
 * display and wire together. Further tests cover window switching on the patch type, showing a
 * whole tone from the image, wave-name lookup by group, user-patch writes over loop-back, and that
 * every parameter table fits its image block.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "catalogues/wave_select.h"
#include "device_link/sysex.h"
#include "patch/patch_params.h"
#include "rhythm/rhythm_params.h"
#include "shell/editor.h"
#include "../hex_text.h"

using namespace melkora;
using melkora::testing::Hex;

namespace {

// Records every parameter notification and every window open and close, so tests can count
// notifications and check their text and displaying flag.
struct Shown : ViewListener {
    struct Entry {
        BlockRef ref;
        int offset, value;
        std::string text;
        bool displaying;
    };
    std::vector<Entry> entries;
    std::vector<std::string> opened, closed;
    void parameterShown(const ParamShown& s) override {
        // The text is kept as a std::string so entries can be compared directly with string
        // literals.
        entries.push_back({s.ref, s.offset, s.value, std::string(s.text), s.displaying});
    }
    void openWindow(const std::string& n) override { opened.push_back(n); }
    void closeWindow(const std::string& n) override { closed.push_back(n); }
};


struct PatchEdit : ::testing::Test {
    Editor ed;
    Shown shown;
    std::vector<Bytes> sent;
    // The listener is added here and removed again in TearDown, so it is attached only for the
    // length of one test.
    void SetUp() override {
        ed.events.add(&shown);
        ed.link.onSent = [this](const Bytes& m) { sent.push_back(m); };
    }
    void TearDown() override { ed.events.remove(&shown); }
    // Reads one byte of the edit buffer image, addressed as a flat offset.
    std::uint8_t bufferByte(int offset) const { return ed.images.byteAt(ImageId::Buffer, offset); }
    // Flat buffer offset of a tone byte: patch slots are 2004 bytes apart from offset 2028, tones
    // start 400 bytes into a slot and are 137 bytes apart. Example: ToneOffset(32, 1, 136) = 2028
    // + 64128 + 400 + 137 + 136 = 66829. Slot 32 is where the patch-mode edits land in these
    // tests, and 2028 + 2004 * 32 = 66156 is its common block.
    static int ToneOffset(int slot, int tone, int offset) { return 2028 + 2004 * slot + 400 + 137 * tone + offset; }
};

}  // namespace

// Each edit sends exactly one DT1 at the carried address, with the stored bytes.
TEST_F(PatchEdit, AddressesAndEncodings) {
    // Addresses are in 7-bit bytes. Tone 1 offset 136 is 128 + 8, so it reads 1F 00 23 08 instead
    // of 22 88. In performance mode parts are 0x20 apart with carry: part 5 is 160 = 128 + 32,
    // giving 12 20, and part 31 is 992 = 7 * 128 + 96, giving 18 60. The byte before F7 is the
    // Roland checksum, e.g. 128 - (0x1F + 0x1F + 7 + 8) = 0x33 for the tempo.
    struct Case {
        int mode, part;
        std::function<bool(PatchOps&)> edit;
        const char* message;
        const char* text;
    } cases[] = {
        {PatchMode, 0, [](PatchOps& p) { return p.SetToneParam(1, 136, 70); }, "F0 41 10 00 10 12 1F 00 23 08 46 70 F7", "6"},
        {PatchMode, 0, [](PatchOps& p) { return p.SetCommonParam(31, 120); }, "F0 41 10 00 10 12 1F 00 00 1F 07 08 33 F7", "120"},
        {PatchMode, 0, [](PatchOps& p) { return p.SetSplitKeyParam(87, 11, 2); }, "F0 41 10 00 10 12 1F 00 45 6B 02 2F F7", "B"},
        {PatchMode, 0, [](PatchOps& p) { return p.SetToneParam(3, 110, 149); }, "F0 41 10 00 10 12 1F 00 26 6E 09 05 3F F7", "Dbl N"},
        {PerformanceMode, 0, [](PatchOps& p) { return p.SetCommonParam(14, 100); }, "F0 41 10 00 10 12 11 00 00 0E 64 7D F7", "100"},
        {PerformanceMode, 5, [](PatchOps& p) { return p.SetCommonParam(14, 100); }, "F0 41 10 00 10 12 12 20 00 0E 64 5C F7", "100"},
        {PerformanceMode, 31, [](PatchOps& p) { return p.SetCommonParam(14, 100); }, "F0 41 10 00 10 12 18 60 00 0E 64 16 F7", "100"},
        {PerformanceMode, 2, [](PatchOps& p) { return p.SetKeyRange(5, 127); }, "F0 41 10 00 10 12 11 40 10 19 7F 07 F7", "G9"},
    };
    for (const Case& c : cases) {
        sent.clear();
        shown.entries.clear();
        // Mode and part choose the address base, so both are set again before each edit.
        ed.ctx.mode = c.mode;
        ed.ctx.currentPart = c.part;
        // The hex message doubles as the failure label for every assertion of the case.
        ASSERT_TRUE(c.edit(ed.patch)) << c.message;
        ASSERT_EQ(sent.size(), 1u) << c.message;
        EXPECT_EQ(Hex(sent[0]), c.message);
        ASSERT_EQ(shown.entries.size(), 1u);
        EXPECT_EQ(shown.entries[0].text, c.text) << c.message;
        // An edit made outside a DisplayGuard is reported with displaying false.
        EXPECT_FALSE(shown.entries[0].displaying);
    }
    // The tempo is stored as two nibbles, the delay-time rate likewise.
    EXPECT_EQ(bufferByte(66156 + 31), 7);
    // 120 is 0x78: high nibble 7 at common offset 31, low nibble 8 at offset 32.
    EXPECT_EQ(bufferByte(66156 + 32), 8);
    EXPECT_EQ(bufferByte(ToneOffset(32, 1, 136)), 70);
    // 149 is 0x95, split as 9 and 5 across offsets 110 and 111 of tone 3.
    EXPECT_EQ(bufferByte(ToneOffset(32, 3, 110)), 9);
    EXPECT_EQ(bufferByte(ToneOffset(32, 3, 111)), 5);
    // Split-key rows are 12 bytes each, starting 948 bytes into the patch slot; this is field 11
    // of key 87.
    EXPECT_EQ(bufferByte(2028 + 2004 * 32 + 948 + 12 * 87 + 11), 2);
    // A key range edit is also kept in patch.keyLimits.
    EXPECT_EQ(ed.patch.keyLimits[5], 127);
}

// A value past the end of a parameter's text list is still accepted: the byte is stored and sent,
// and only the shown text is empty.
TEST_F(PatchEdit, ValueWithoutListEntryIsStoredAndSentWithEmptyText) {
    ed.ctx.mode = PatchMode;
    ASSERT_TRUE(ed.patch.SetToneParam(0, 72, 9));  // filter type: seven entries
    ASSERT_EQ(shown.entries.size(), 1u);
    EXPECT_EQ(shown.entries[0].text, "");
    EXPECT_EQ(bufferByte(ToneOffset(32, 0, 72)), 9);
    EXPECT_EQ(sent.size(), 1u);
}

// Inside a DisplayGuard edits fill the view and the buffer but put nothing on the link; the guard
// clears displayInProgress when it leaves scope.
TEST_F(PatchEdit, DisplayFlagShowsAndStoresButSendsNothing) {
    ed.ctx.mode = PatchMode;
    {
        DisplayGuard guard(ed.ctx);
        ASSERT_TRUE(ed.patch.SetToneParam(2, 5, 54));
        ASSERT_TRUE(ed.patch.SetCommonParam(41, 12));
    }
    EXPECT_FALSE(ed.ctx.displayInProgress);
    EXPECT_TRUE(sent.empty());
    ASSERT_EQ(shown.entries.size(), 2u);
    EXPECT_EQ(shown.entries[0].text, "-100");
    EXPECT_TRUE(shown.entries[0].displaying);
    EXPECT_EQ(shown.entries[1].text, "-12");
    EXPECT_EQ(bufferByte(ToneOffset(32, 2, 5)), 54);
}

// Each refused call returns false with no side effect, so the buffer still equals the copy taken
// first and nothing was sent or shown.
TEST_F(PatchEdit, RefusedEditsChangeNothing) {
    ed.ctx.mode = PatchMode;
    const Bytes before = ed.images.BufferImage;
    EXPECT_FALSE(ed.patch.SetToneParam(0, 11, 1));     // second byte of a nibble pair
    EXPECT_FALSE(ed.patch.SetToneParam(4, 0, 1));      // no tone 5
    EXPECT_FALSE(ed.patch.SetCommonParam(14, 128));    // does not fit a byte
    EXPECT_FALSE(ed.patch.SetCommonParam(31, 256));    // does not fit a nibble pair
    EXPECT_FALSE(ed.patch.SetSplitKeyParam(88, 4, 1)); // no such key
    // A key range index of 8 is refused like the other out-of-range cases.
    EXPECT_FALSE(ed.patch.SetKeyRange(8, 60));
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(shown.entries.empty());
    EXPECT_EQ(ed.images.BufferImage, before);
}

// Common offset 13 switches editors. In patch mode, setting it to 1 closes the loaded E_Tone
// window and opens G_Partial; setting it back under a DisplayGuard closes G_Partial, opens nothing
// and resets currentTone from 2 to 0. In performance mode the same edit opens no window.
TEST_F(PatchEdit, TypeSwitchesEditorsInPatchModeOnly) {
    ed.ctx.mode = PatchMode;
    ed.ctx.currentTone = 2;
    // Marks E_Tone as loaded so the switch has a window to close.
    ed.windows.set("E_Tone", WindowLoaded);
    ed.patch.SetCommonParam(13, 1);
    EXPECT_EQ(shown.closed, std::vector<std::string>{"E_Tone"});
    EXPECT_EQ(shown.opened, std::vector<std::string>{"G_Partial"});
    ed.windows.set("G_Partial", WindowLoaded);
    {
        DisplayGuard guard(ed.ctx);
        ed.patch.SetCommonParam(13, 0);  // filling a window opens nothing
    }
    EXPECT_EQ(shown.closed.back(), "G_Partial");
    EXPECT_EQ(shown.opened.size(), 1u);
    EXPECT_EQ(ed.ctx.currentTone, 0);
    ed.ctx.mode = PerformanceMode;
    ed.patch.SetCommonParam(13, 1);
    EXPECT_EQ(shown.opened.size(), 1u);
}

// ShowTone reads a tone block straight from the image and reports one notification per row of
// PatchToneKind, each with displaying set, while sending nothing.
TEST_F(PatchEdit, ShowToneNotifiesEveryParameterFromTheImageWithoutSending) {
    const int slot = 4;
    ed.images.setByte(ImageId::Buffer, ToneOffset(slot, 1, 10), 9);  // delay time 149
    ed.images.setByte(ImageId::Buffer, ToneOffset(slot, 1, 11), 5);
    // Offset 67 stored as 1 must be shown as -63.
    ed.images.setByte(ImageId::Buffer, ToneOffset(slot, 1, 67), 1);
    ed.patch.ShowTone(slot, 1);
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(ed.ctx.displayInProgress);
    ASSERT_EQ(shown.entries.size(), PatchToneKind.rows.size());
    std::map<int, std::string> texts;
    for (const auto& e : shown.entries) {
        EXPECT_EQ(e.ref, (BlockRef{Area::PatchSlot, slot, block::Tone, 1}));
        EXPECT_TRUE(e.displaying);
        texts[e.offset] = e.text;
    }
    EXPECT_EQ(texts[10], "Dbl N");
    EXPECT_EQ(texts[67], "-63");
    // Offset 11 is the low nibble of the delay-time pair, so it has no row of its own and gets no
    // notification.
    EXPECT_EQ(texts.count(11), 0u);
}

// A DT1 for the mode slot's tone 0 arriving from outside passes through the dispatcher into the
// view row by row and causes no outgoing message.
TEST_F(PatchEdit, ReceivedToneBlockIsShownThroughTheDispatcher) {
    ed.ctx.mode = PatchMode;
    const Bytes tone(137, 0x40);
    ed.dispatcher.DispatchIncoming(BuildDT1(DefaultDeviceId, BlockAddress({Area::PatchSlot, ModeSlot, block::Tone, 0}), tone));
    EXPECT_EQ(shown.entries.size(), PatchToneKind.rows.size());
    EXPECT_TRUE(sent.empty());
}

// SetToneWave sends the 13 wave bytes from tone offset 39 (0x27) as one DT1 of 12 framing bytes
// plus the data, and the last byte lands at offset 51. A 10-byte wave is refused.
TEST_F(PatchEdit, ToneWaveIsOneMessage) {
    ed.ctx.mode = PatchMode;
    const Bytes wave{0, 0, 0, 0, 0, 0, 0, 1, 2, 0, 0, 1, 3};
    ASSERT_TRUE(ed.patch.SetToneWave(ModeSlot, 0, wave));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(Hex(sent[0]).substr(0, 29), "F0 41 10 00 10 12 1F 00 20 27");
    EXPECT_EQ(sent[0].size(), 12u + 13u);
    EXPECT_EQ(bufferByte(ToneOffset(32, 0, 51)), 3);
    EXPECT_FALSE(ed.patch.SetToneWave(ModeSlot, 0, Bytes(10, 0)));
}

// A name written to a user patch with loop-back reaches the user image, the
// instrument and the user name list.
TEST_F(PatchEdit, UserPatchWriteWithLoopBackKeepsNamesInStep) {
    // Points both editor ports at the virtual instrument's port, so output loops back to it.
    const auto names = ed.midiSystem.outputNames();
    const auto port = std::find(names.begin(), names.end(), VirtualInstrument::PortName);
    ASSERT_NE(port, names.end());
    const int out = static_cast<int>(port - names.begin());
    ed.ports.outputPort = out;
    ed.ports.inputPort = out;
    ed.ports.keyboardActivate = false;
    // Loading the ports starts the identity exchange; running the queue, delivering the
    // instrument's held answers and running the queue again completes it before any edit.
    ed.midi.Load();
    ed.uiQueue.runPending();
    ed.virtualXV.deliverHeld();
    ed.uiQueue.runPending();
    const std::string name = "Strings     ";
    // Writes the 12-character name to user patch 5's common block with the last argument true; the
    // checks below show it reaches the image, the instrument and the name list.
    ed.patch.SendUserPatchParam(5, block::Common, 0, 0, Bytes(name.begin(), name.end()), true);
    ed.uiQueue.runPending();
    const Bytes user = ed.images.FetchBlock(Area::UserPatch, 5, block::Common, 0, 0, 12);
    const Bytes instrument = ed.virtualXV.memory.FetchBlock(Area::UserPatch, 5, block::Common, 0, 0, 12);
    EXPECT_EQ(std::string(user.begin(), user.end()), name);
    EXPECT_EQ(std::string(instrument.begin(), instrument.end()), name);
    EXPECT_EQ(ed.catalogues.patchNames.at(0, 5), name);
    // A tone offset past 127 of a user patch carries into the next block byte.
    sent.clear();
    ed.patch.SendUserPatchParam(7, block::Tone, 3, 130, Bytes{5}, false);
    ASSERT_EQ(sent.size(), 1u);
    // Offset 130 is 128 + 2, so tone 3's base byte 0x26 carries to 0x27 with 02 as the low byte.
    // Characters 18 to 28 of the hex text are address bytes 6 to 9.
    EXPECT_EQ(Hex(sent[0]).substr(18, 11), "30 07 27 02");
}

// Wave numbers show the wave's name from the list of the tone's group type;
// a group ID of 0 shows "OFF".
TEST_F(PatchEdit, WaveNumbersShowTheNamesOfTheirGroup) {
    // The group type picks the list: 0 the built-in internal names with four-digit numbers, 1
    // SrjvWaveList, 2 SrxWaveList, 3 SampleWaveList. Internal wave 0 shows a dash line, wave 1084
    // and wave 0 of a board list show empty text, and group ID 0 shows OFF.
    ed.ctx.mode = PatchMode;
    ed.catalogues.SrjvWaveList = WaveList{{"", "Jv One"}, 1};
    ed.catalogues.SrxWaveList = WaveList{{"", "Srx One", "Srx Two"}, 2};
    ed.catalogues.SampleWaveList = WaveList{{"", "Smp One"}, 1};
    const struct {
        int groupType, groupId, left, right;
        const char *id, *leftName, *rightName;
    } cases[] = {
        {0, 1, 28, 1083, "1", "0028 SA Rhodes 1A", "1083 REV Metro"},
        {0, 0, 0, 1084, "OFF", "--------------", ""},
        {1, 3, 1, 2, "3", "Jv One", ""},
        {2, 16384, 2, 1, "16384", "Srx Two", "Srx One"},
        {3, 0, 1, 1, "OFF", "Smp One", "Smp One"},
    };
    for (const auto& c : cases) {
        WaveChoice choice;
        choice.groupType = c.groupType;
        choice.groupId = c.groupId;
        choice.wave[0] = c.left;
        choice.wave[1] = c.right;
        shown.entries.clear();
        // WaveChoiceBytes packs the choice into the tone's wave bytes. Notifications are keyed by
        // offset: 40 is the group ID, 44 the left wave and 48 the right wave.
        ASSERT_TRUE(ed.patch.SetToneWave(ModeSlot, 1, WaveChoiceBytes(choice, true)));
        std::map<int, std::string> texts;
        for (const auto& e : shown.entries) texts[e.offset] = e.text;
        EXPECT_EQ(texts[40], c.id) << c.groupType;
        EXPECT_EQ(texts[44], c.leftName) << c.groupType;
        EXPECT_EQ(texts[48], c.rightName) << c.groupType;
    }
    // A new group type alone renames both waves (shown, not sent again).
    shown.entries.clear();
    sent.clear();
    // Setting only group type 2 on tone 1 sends that one byte, then re-shows both waves from the
    // SRX list with displaying set. Waves 1 and 1, left from the last case, both read Srx One.
    ASSERT_TRUE(ed.patch.SetToneParam(1, 39, 2));
    ASSERT_EQ(sent.size(), 1u);
    std::map<int, std::string> texts;
    for (const auto& e : shown.entries) {
        texts[e.offset] = e.text;
        if (e.offset != 39) {
            EXPECT_TRUE(e.displaying) << e.offset;
        }
    }
    EXPECT_EQ(texts[44], "Srx One");
    EXPECT_EQ(texts[48], "Srx One");
}

// Every parameter table fits its block as the images lay it out, rows in
// offset order without overlap.
TEST(ParamTables, RowsFitTheirBlocks) {
    // For every patch and rhythm table, the table size must equal the image layout's block size.
    // Walking the rows with next = offset + WidthBytes(width) must never go backwards or run past
    // that size.
    struct Case {
        const BlockKind* kind;
        RecordKind record;
        int block;
    } cases[] = {
        {&PatchCommonKind, RecordKind::Patch, block::Common}, {&PatchTmtKind, RecordKind::Patch, block::Tmt},
        {&PatchToneKind, RecordKind::Patch, block::Tone},     {&PatchSplitKeyKind, RecordKind::Patch, block::SKey},
        {&RhythmCommonKind, RecordKind::Rhythm, block::Common}, {&RhythmKeyKind, RecordKind::Rhythm, block::Key},
    };
    for (const Case& c : cases) {
        const BlockLayout* layout = FindBlock(c.record, c.block);
        ASSERT_NE(layout, nullptr);
        EXPECT_EQ(c.kind->size, layout->size) << c.kind->cli;
        int next = 0;
        for (const Row& row : c.kind->rows) {
            EXPECT_GE(row.offset, next) << c.kind->cli << " offset " << row.offset;
            next = row.offset + WidthBytes(row.width);
        }
        EXPECT_LE(next, c.kind->size) << c.kind->cli;
    }
}
