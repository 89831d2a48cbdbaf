/*
 * Exercises rhythm-set editing through ed.rhythm: the key, wave and common setters write the edit
 * buffer, report the text to show and send one DT1, whose address the tests read from bytes 6 to
 * 9. The RhythmEdit fixture starts in rhythm mode and records each notification's offset and text,
 * and KeyOffset gives the flat buffer position of a key byte. Further tests cover note playing by
 * mode, rhythm bank row texts, wave names by group, and key selection, which shows the image and
 * then requests the key.
 */
#include <gtest/gtest.h>

#include <map>

#include "device_link/sysex.h"
#include "rhythm/rhythm_key_select.h"
#include "rhythm/rhythm_params.h"
#include "shell/editor.h"

using namespace melkora;

namespace {

struct Texts : ViewListener {
    std::vector<std::pair<int, std::string>> shown;
    void parameterShown(const ParamShown& s) override { shown.emplace_back(s.offset, std::string(s.text)); }
};

struct RhythmEdit : ::testing::Test {
    Editor ed;
    Texts texts;
    std::vector<Bytes> sent;
    void SetUp() override {
        ed.events.add(&texts);
        ed.link.onSent = [this](const Bytes& m) { sent.push_back(m); };
        ed.ctx.mode = RhythmMode;
    }
    void TearDown() override { ed.events.remove(&texts); }
    Address sentAddress(std::size_t i) const { return {sent[i][6], sent[i][7], sent[i][8], sent[i][9]}; }
    // Rhythm slots are 17282 bytes apart from offset 68160; keys start 298 bytes into a slot and
    // are 193 bytes apart.
    static int KeyOffset(int slot, int key, int offset) { return 68160 + 17282 * slot + 298 + 193 * key + offset; }
};

}  // namespace

// Keys step by two in the third address byte from 0x10 and carry into the second at 128. Key 56
// gives 0x10 + 112 = 128, hence 1F 11 00; key 87 gives 190 = 128 + 62, hence 11 3E. Offset 149
// likewise carries to 11 15.
TEST_F(RhythmEdit, KeyAddressesCarryInSevenBits) {
    struct Case {
        int mode, part, key, offset, value;
        const char* address;
        const char* text;
    } cases[] = {
        {RhythmMode, 0, 0, 149, 70, "1F 10 11 15", "6"},
        {RhythmMode, 0, 56, 12, 1, "1F 11 00 0C", "MULTI"},
        {RhythmMode, 0, 87, 14, 100, "1F 11 3E 0E", "100"},
        {RhythmMode, 0, 3, 32, 2, "1F 10 16 20", "RND"},
        {RhythmMode, 0, 3, 33 + 25, 127, "1F 10 16 3A", "UPR"},
        {RhythmMode, 0, 3, 33 + 29 + 26, 1, "1F 10 16 58", "LWR"},
        {PerformanceMode, 5, 56, 0 + 190, 9, "12 31 01 3E", "9"},
    };
    for (const Case& c : cases) {
        sent.clear();
        texts.shown.clear();
        ed.ctx.mode = c.mode;
        ed.ctx.currentPart = c.part;
        // Offsets 33 to 148 are the four 29-byte wave slots and go through the wave setter; all
        // other offsets go through the tone setter.
        const bool wave = c.offset >= 33 && c.offset < 149;
        ASSERT_TRUE(wave ? ed.rhythm.SetRhythmWaveParam(c.key, c.offset, c.value)
                         : ed.rhythm.SetRhythmToneParam(c.key, c.offset, c.value)) << c.address;
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(AddressText(sentAddress(0)), c.address);
        ASSERT_EQ(texts.shown.size(), 1u);
        EXPECT_EQ(texts.shown[0].second, c.text) << c.address;
        // editSlot() gives the slot that the current mode and part edit, so the check follows
        // performance mode too.
        EXPECT_EQ(ed.images.byteAt(ImageId::Buffer, KeyOffset(ed.ctx.editSlot(), c.key, c.offset)), c.value);
    }
}

TEST_F(RhythmEdit, TempoIsOneMessageOfTwoNibbles) {
    ASSERT_TRUE(ed.rhythm.SetRhythmCommonParam(14, 120));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(AddressText(sentAddress(0)), "1F 10 00 0E");
    // The data lies between the 10-byte header and the checksum and F7: 120 = 0x78, sent as 7 and
    // 8.
    EXPECT_EQ(Bytes(sent[0].begin() + 10, sent[0].end() - 2), (Bytes{7, 8}));
}

TEST_F(RhythmEdit, WaveNumbersOnlyThroughSetRhythmWave) {
    // Both single-value setters refuse wave-number fields and send nothing; SetRhythmWave writes
    // them as a whole slot.
    EXPECT_FALSE(ed.rhythm.SetRhythmWaveParam(0, 33 + 6, 28));  // wave L
    EXPECT_FALSE(ed.rhythm.SetRhythmToneParam(0, 33 + 14, 1));  // a wave field through the tone entry
    EXPECT_TRUE(sent.empty());
    const Bytes wave{0, 0, 0, 0, 0, 0, 1, 12, 0};
    // Nine bytes give a 21-byte message, and the third address byte 0x14 is key 2.
    ASSERT_TRUE(ed.rhythm.SetRhythmWave(ModeSlot, 2, 1, wave));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(AddressText(sentAddress(0)), "1F 10 14 3F");  // key 2, offset 33 + 29 + 1
    EXPECT_EQ(sent[0].size(), 12u + 9u);
}

// In rhythm mode the note goes out on playChannel (3, so status 147). In performance mode it uses
// the current part's channel, read from the temporary performance part block (9, so 137). In patch
// mode nothing is sent. Key 15 plays note 36 at playVelocity.
TEST_F(RhythmEdit, PlayRhythmKeyChannelByMode) {
    struct Player : MidiOutput {
        std::vector<std::array<int, 3>> notes;
        bool sendShort(std::uint8_t s, std::uint8_t d1, std::uint8_t d2) override {
            notes.push_back({s, d1, d2});
            return true;
        }
        bool sendSysex(const std::vector<std::uint8_t>&) override { return true; }
    } out;
    ed.link.setOutput(&out);
    ed.ctx.currentKey = 15;
    ed.ctx.playChannel = 3;
    ed.ctx.playVelocity = 90;
    ed.ctx.currentPart = 9;
    ed.images.setByte(ImageId::Buffer, MemoryImages::ImageOffset(Area::TempPerformance, 0, block::Part, 9), 9);
    ed.ctx.mode = RhythmMode;
    ed.rhythm.PlayRhythmKey(144);
    ed.ctx.mode = PerformanceMode;
    ed.rhythm.PlayRhythmKey(128);
    ed.ctx.mode = PatchMode;
    ed.rhythm.PlayRhythmKey(144);
    ed.link.setOutput(nullptr);
    const std::vector<std::array<int, 3>> expected{{144 + 3, 36, 90}, {128 + 9, 36, 90}};
    EXPECT_EQ(out.notes, expected);
}

// Rows 0 to 3 are USER, then come PR banks with two-digit numbers and GM rows from 18. CD banks
// start at row 27, four rows to a bank, numbered with one digit.
TEST(RhythmBankList, RowTexts) {
    const std::tuple<int, const char*, const char*> rows[] = {
        {0, "USER", "01"}, {3, "USER", "04"}, {4, "PR-A", "01"}, {5, "PR-A", "02"}, {17, "PR-G", "02"},
        {18, "GM", "01"},  {26, "GM", "09"},  {27, "CD-A", "1"}, {30, "CD-A", "4"}, {31, "CD-B", "1"},
    };
    for (const auto& [row, bank, number] : rows) {
        EXPECT_EQ(RhythmBankText(row), bank) << row;
        EXPECT_EQ(RhythmNumberText(row), number) << row;
    }
}

// Each wave slot names its waves from its own group type.
TEST_F(RhythmEdit, WaveSlotsShowWaveNames) {
    ed.catalogues.SrxWaveList = WaveList{{"", "Srx One"}, 1};
    const Bytes internal{0, 0, 0, 0, 1, 0, 2, 13, 1, 0, 3, 15, 0};  // waves 721 and 1008
    const Bytes srx{2, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0};
    // Slot 2 of key 5 gets internal waves whose numbers are three nibbles each: 2, 13, 1 is 0x2D1
    // = 721.
    ASSERT_TRUE(ed.rhythm.SetRhythmWave(ModeSlot, 5, 2, internal));
    ASSERT_TRUE(ed.rhythm.SetRhythmWave(ModeSlot, 5, 3, srx));
    std::map<int, std::string> shown(texts.shown.begin(), texts.shown.end());
    EXPECT_EQ(shown[33 + 58 + 6], "0721 Dry Kick");
    EXPECT_EQ(shown[33 + 58 + 10], "1008 REV RkCIH1 p");
    // Slot 3 has group type 2 with group ID 0, which shows OFF, yet its waves are still named from
    // the SRX list.
    EXPECT_EQ(shown[33 + 87 + 2], "OFF");
    EXPECT_EQ(shown[33 + 87 + 6], "Srx One");
    EXPECT_EQ(shown[33 + 87 + 10], "");  // wave 0 of a board list has no name
}

// SelectRhythmKey sets currentKey, resets sequenceState to idle, shows the key from the image and
// sends one RQ1 for it. The last size byte 0x41 is 193 in 7-bit form (128 + 65).
TEST_F(RhythmEdit, SelectingAKeyShowsTheImageThenRequestsTheKey) {
    struct Case {
        int mode, part, key;
        const char* request;
    } cases[] = {
        {RhythmMode, 0, 5, "1F 10 1A 00"},
        {PerformanceMode, 9, 60, "13 31 08 00"},
    };
    for (const Case& c : cases) {
        sent.clear();
        texts.shown.clear();
        ed.ctx.mode = c.mode;
        ed.ctx.currentPart = c.part;
        ed.sequenceState = SeqCopyBlock;
        ASSERT_TRUE(SelectRhythmKey(ed, c.key));
        EXPECT_EQ(ed.ctx.currentKey, c.key);
        EXPECT_EQ(ed.sequenceState, SeqIdle);
        EXPECT_FALSE(texts.shown.empty()) << "the key is shown from the image before the answer";
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0][5], 0x11) << "RQ1";
        EXPECT_EQ(AddressText(sentAddress(0)), c.request);
        EXPECT_EQ(sent[0][13], 0x41) << "193 bytes asked for";
    }
    sent.clear();
    // Keys 88 and -1 are refused: currentKey stays at 60, the last accepted key, and nothing is
    // sent.
    EXPECT_FALSE(SelectRhythmKey(ed, 88));
    EXPECT_FALSE(SelectRhythmKey(ed, -1));
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(ed.ctx.currentKey, 60);
}
