/*
 * Drives the editor's system-common and per-part scale-tune parameters through SystemOps and
 * checks three effects of each change: the text a ViewListener is shown, the bytes written into
 * the buffer image, and the DT1 message sent to the instrument. Seen records every shown
 * parameter, and the SystemEdit fixture collects outgoing messages through the link's onSent hook.
 * Values arriving from the instrument, either under a DisplayGuard or through the dispatcher, are
 * expected to be shown without being sent back.
 */
#include <gtest/gtest.h>

#include <optional>

#include "device_link/sysex.h"
#include "ground/display_rules.h"
#include "shell/editor.h"
#include "system_performance/system_ops.h"

using namespace melkora;

namespace {

// The system common block starts the buffer image; the part scale tunes follow at 63.
constexpr int ScaleTuneAt(int part, int note) { return 63 + 12 * part + note; }

// Keeps every shown parameter in arrival order; texts holds each one's text at the same index as
// in shown.
struct Seen : ViewListener {
    std::vector<ParamShown> shown;
    std::vector<std::string> texts;
    void parameterShown(const ParamShown& s) override {
        shown.push_back(s);
        texts.emplace_back(s.text);
    }
    std::optional<std::string> text(const BlockRef& ref, int offset) const {
        // Searches from the newest entry back, so an offset shown twice reports its latest text;
        // nullopt means that offset was never shown.
        for (std::size_t i = shown.size(); i-- > 0;)
            if (shown[i].ref == ref && shown[i].offset == offset) return texts[i];
        return std::nullopt;
    }
};

struct SystemEdit : ::testing::Test {
    Editor ed;
    Seen seen;
    std::vector<Bytes> sent;
    void SetUp() override {
        ed.events.add(&seen);
        ed.link.onSent = [this](const Bytes& m) { sent.push_back(m); };
    }
    // seen is declared after ed and is destroyed first, so it is taken off the editor's listeners
    // here while it still exists.
    void TearDown() override { ed.events.remove(&seen); }
    // A sent message carries its four address bytes at positions 6 to 9.
    std::string sentAddress(std::size_t i) const { return AddressText({sent[i][6], sent[i][7], sent[i][8], sent[i][9]}); }
    // The data runs from byte 10 up to, but not including, the last two bytes of the message.
    Bytes sentData(std::size_t i) const { return Bytes(sent[i].begin() + 10, sent[i].end() - 2); }
    int bufferByte(int at) const { return ed.images.byteAt(ImageId::Buffer, at); }
};

}  // namespace

TEST(MasterTuneText, FollowsTheInstrumentsStretchesOfTuning) {
    const std::pair<int, const char*> cases[] = {
        {24, "415.3 Hz"}, {1024, "440.0 Hz"}, {1109, "442.1 Hz"}, {1110, "442.3 Hz"},
        {1386, "449.3 Hz"}, {1387, "449.4 Hz"}, {1526, "453 Hz"}, {2024, "466.2 Hz"}, {3000, ""},
    };
    // The value is printed on a failure so the failing row can be found; 3000 is expected to give
    // empty text.
    for (const auto& [value, text] : cases) EXPECT_EQ(MasterTuneText(value), text) << value;
}

TEST_F(SystemEdit, CommonValuesShowStoreAndSendWithTheirWidth) {
    // Wide values are split into four-bit pieces, high first: 1024 is 0x400 and is sent as 0 4 0
    // 0, and tempo 120 is 0x78 and is sent as 7 8; each piece is also stored in the buffer from
    // offset onward.
    struct Case {
        int offset, value;
        const char* text;
        Bytes data;
    } cases[] = {
        {1, 1024, "440.0 Hz", {0, 4, 0, 0}},
        {22, 120, "120", {7, 8}},
        {5, 40, "-24", {40}},
        {9, 1, "PARALLEL", {1}},
        {13, 16, "OFF", {16}},
        {13, 0, "1", {0}},
        {17, 15, "16", {15}},
        {21, 0, "INTERNAL", {0}},
        {24, 33, "CC 33", {33}},
        {25, 96, "BEND", {96}},
        {27, 97, "AFT", {97}},
        {26, 0, "OFF", {0}},
    };
    for (const Case& c : cases) {
        // Cleared for each case so the size check below counts only this call's message.
        sent.clear();
        ASSERT_TRUE(ed.system.ApplySystemValue(c.offset, c.value)) << c.offset;
        EXPECT_EQ(seen.text(SystemOps::commonBlock(), c.offset), c.text) << c.offset;
        ASSERT_EQ(sent.size(), 1u) << c.offset;
        // The offset itself forms the last address byte, so offset 22 goes to 00 00 00 16.
        EXPECT_EQ(sentAddress(0), AddressText({0, 0, 0, static_cast<std::uint8_t>(c.offset)}));
        EXPECT_EQ(sentData(0), c.data) << c.offset;
        for (std::size_t i = 0; i < c.data.size(); ++i) EXPECT_EQ(bufferByte(c.offset + static_cast<int>(i)), c.data[i]);
    }
    // Offset 30 is one past the 30-byte common block that ReceivedBlocksAreShownNotSentBack
    // dispatches.
    EXPECT_FALSE(ed.system.ApplySystemValue(23, 0)) << "the tempo's second byte has no row";
    EXPECT_FALSE(ed.system.ApplySystemValue(30, 0));
}

TEST_F(SystemEdit, ScaleTuneOfAPartNoteGoesToItsOwnBlock) {
    // Part 2, note 4 lands at 63 + 12 * 2 + 4 = 91 in the buffer, is sent to block 00 00 12 04,
    // and is shown as 70 - 64 = 6.
    ASSERT_TRUE(ed.system.ApplyScaleTune(2, 4, 70));
    EXPECT_EQ(bufferByte(ScaleTuneAt(2, 4)), 70);
    EXPECT_EQ(ScaleTuneAt(2, 4), 91);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sentAddress(0), "00 00 12 04");
    EXPECT_EQ(seen.text(SystemOps::scaleTuneBlock(2), 4), "6");
    // Part 32 and note 12 are both refused.
    EXPECT_FALSE(ed.system.ApplyScaleTune(32, 0, 64));
    EXPECT_FALSE(ed.system.ApplyScaleTune(0, 12, 64));
}

// A switch value arriving from the instrument inverts the stored switch
// whatever it carries; a window's picture sets the value it names.
TEST_F(SystemEdit, EffectMasterSwitches) {
    ed.images.setByte(ImageId::Buffer, 10, 1);
    {
        // While this guard lives, the call counts as a value being displayed, so nothing goes to
        // the instrument.
        DisplayGuard shown(ed.ctx);
        ASSERT_TRUE(ed.system.ApplySystemValue(10, 1));
    }
    EXPECT_EQ(bufferByte(10), 0);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(seen.text(SystemOps::commonBlock(), 10), "[off]");

    // Outside the guard a toggle flips 0 to 1 and sends it to 00 00 00 0B, which is offset 11 in
    // hex; ApplyEffectSwitch then sets the value it is given, so 1 stays 1.
    ASSERT_TRUE(ed.system.ToggleEffectSwitch(11));
    EXPECT_EQ(bufferByte(11), 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sentAddress(0), "00 00 00 0B");
    ASSERT_TRUE(ed.system.ApplyEffectSwitch(11, 1));
    EXPECT_EQ(bufferByte(11), 1);
    // Offset 9 holds the PARALLEL choice rather than a switch, and it is refused.
    EXPECT_FALSE(ed.system.ApplyEffectSwitch(9, 1));
}

TEST_F(SystemEdit, ReceivedBlocksAreShownNotSentBack) {
    Bytes common(30, 0);
    // The pieces 0 4 0 0 decode back to 1024, which is shown as 440.0 Hz, and 7 8 decode back to a
    // tempo of 120.
    common[1] = 0, common[2] = 4, common[3] = 0, common[4] = 0;
    common[22] = 7, common[23] = 8;
    common[24] = 96;
    ed.dispatcher.DispatchIncoming(BuildDT1(DefaultDeviceId, {0, 0, 0, 0}, common));
    EXPECT_EQ(seen.text(SystemOps::commonBlock(), 1), "440.0 Hz");
    EXPECT_EQ(seen.text(SystemOps::commonBlock(), 22), "120");
    EXPECT_EQ(seen.text(SystemOps::commonBlock(), 24), "BEND");

    Bytes tune(12, 64);
    tune[11] = 0;
    // Address 00 00 13 00 is part 3's scale-tune block; a stored 64 is shown as 0 and a stored 0
    // as -64.
    ed.dispatcher.DispatchIncoming(BuildDT1(DefaultDeviceId, {0, 0, 0x13, 0}, tune));
    EXPECT_EQ(seen.text(SystemOps::scaleTuneBlock(3), 11), "-64");
    EXPECT_EQ(seen.text(SystemOps::scaleTuneBlock(3), 0), "0");
    EXPECT_TRUE(sent.empty());
    // Every notification caused by the dispatcher must be flagged as displaying, and none of them
    // may have produced a message.
    for (const ParamShown& s : seen.shown) EXPECT_TRUE(s.displaying);
}
