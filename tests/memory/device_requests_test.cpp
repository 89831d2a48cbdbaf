/*
 * Checks the address and size that each DeviceRequests requester and edit sender writes into
 * outgoing messages. The link's output is replaced by a capture that keeps every SysEx in the
 * order it was sent. Body turns the last captured message into text, so each check makes one call
 * and compares one string.
 */
#include <gtest/gtest.h>

#include "device_link/midi_output.h"
#include "shell/editor.h"

using namespace melkora;

namespace {

// Short messages are accepted and thrown away, so only SysEx messages are counted and shown.
struct Capture : MidiOutput {
    std::vector<Bytes> sent;
    bool sendShort(std::uint8_t, std::uint8_t, std::uint8_t) override { return true; }
    bool sendSysex(const Bytes& m) override {
        sent.push_back(m);
        return true;
    }
};

// Address and size (or data) of the last message, as "a1 a2 a3 a4 | s1 s2 s3 s4".
std::string Body(const Bytes& m) {
    // Bytes 6 to 9 are the address and byte 5 is the command. An RQ1 shows its size bytes 10 to
    // 13; any other message shows its data length as size minus the 12 framing bytes, so a
    // one-byte edit of 13 bytes shows as "1".
    return AddressText({m[6], m[7], m[8], m[9]}) + " | " +
           (m[5] == CmdRQ1 ? AddressText({m[10], m[11], m[12], m[13]}) : std::to_string(m.size() - 12));
}

struct Requests : ::testing::Test {
    Editor ed;
    Capture out;
    // Installed before any test body runs, so every request made by the test reaches the capture.
    void SetUp() override { ed.link.setOutput(&out); }
    // Gives an empty string when nothing was sent, rather than reading past an empty vector.
    std::string last() { return out.sent.empty() ? "" : Body(out.sent.back()); }
};

}  // namespace

TEST_F(Requests, RequestersAddressAndSize) {
    auto& r = ed.requests;
    r.RequestSystemBlock(block::ScaleTune, 3);
    EXPECT_EQ(last(), "00 00 13 00 | 00 00 00 0C");
    r.RequestPerformanceBlock(block::Zone, 15);
    EXPECT_EQ(last(), "10 00 5F 00 | 00 00 00 0E");
    r.RequestPartPatchBlock(block::Tone, 5, 1);
    EXPECT_EQ(last(), "12 20 22 00 | 00 00 01 09");
    r.RequestPartRhythmBlock(block::Key, 31, 87);
    EXPECT_EQ(last(), "18 71 3E 00 | 00 00 01 41");
    r.RequestModePatchBlock(block::SKey, 87);
    EXPECT_EQ(last(), "1F 00 45 60 | 00 00 00 0C");
    r.RequestModeRhythmBlock(block::Mfx, 0);
    EXPECT_EQ(last(), "1F 10 02 00 | 00 00 01 11");
    r.RequestUserPerformanceBlock(9, block::Keyboard, 0);
    EXPECT_EQ(last(), "20 09 40 00 | 00 00 00 0E");
    r.RequestUserPatchBlock(127, block::Name, 0);
    EXPECT_EQ(last(), "30 7F 00 00 | 00 00 00 0E");
    r.RequestUserRhythmBlock(3, block::Key, 87);
    EXPECT_EQ(last(), "40 31 3E 00 | 00 00 01 41");
    r.RequestPerformanceRange(block::Part, 2, 4, 3);
    EXPECT_EQ(last(), "10 00 22 04 | 00 00 00 03");
    r.RequestModePatchRange(block::Chorus, 0, 0, 4);
    EXPECT_EQ(last(), "1F 00 04 00 | 00 00 00 04");
    // Each of the three calls below is rejected before anything is sent, so the capture count must
    // not move.
    const auto count = out.sent.size();
    r.RequestModePatchBlock(0x08, 0);            // unknown block number
    r.RequestPartPatchBlock(block::Common, 32, 0);  // not a part
    r.RequestSystemBlock(block::Name, 0);        // names exist for user entries only
    EXPECT_EQ(out.sent.size(), count);
}

// The part edit senders take their part from ctx.currentPart, and the rhythm key sender also
// follows ctx.mode. Offsets above 127 carry into the next 7-bit address byte: 130 is 1 × 128 + 2,
// so tone 1 of part 5 moves from the requester's "12 20 22 00" to "12 20 23 02".
TEST_F(Requests, EditSendersCarryAndFollowTheCurrentPart) {
    auto& r = ed.requests;
    const Bytes one{0x01};
    ed.ctx.currentPart = 5;
    r.SendPartPatchEdit(block::Tone, 1, 130, one);
    EXPECT_EQ(last(), "12 20 23 02 | 1");
    r.SendPartRhythmEdit(block::Common, 0, 3, one);
    EXPECT_EQ(last(), "12 30 00 03 | 1");
    r.SendRhythmKeyEdit(60, 0, one);
    EXPECT_EQ(last(), "12 31 08 00 | 1");
    ed.ctx.mode = RhythmMode;
    // After the switch to RhythmMode the same key 60 is addressed under 1F rather than 12. Offset
    // 129 carries one into the third byte and leaves 01 in the fourth.
    r.SendRhythmKeyEdit(60, 129, one);
    EXPECT_EQ(last(), "1F 11 09 01 | 1");
    // 140 is 128 + 12, so the fourth byte is 0C. The two data bytes show as "2".
    r.SendModePatchEdit(block::Mfx, 0, 140, Bytes{0, 1});
    EXPECT_EQ(last(), "1F 00 03 0C | 2");
    r.SendPartBankSelect(4, Bytes{87, 64, 0});
    EXPECT_EQ(last(), "10 00 24 04 | 3");
    r.SendSystemEdit(block::ScaleTune, 31, 11, one);
    EXPECT_EQ(last(), "00 00 2F 0B | 1");
    r.SendPerformanceEdit(block::Zone, 2, 13, one);
    EXPECT_EQ(last(), "10 00 52 0D | 1");
}

// Within a batch the same bytes are asked for once; another range of the
// same block, and anything after the batch, go out again.
TEST_F(Requests, ABatchAsksForTheSameBytesOnce) {
    // Only the outer Batch's lifetime decides whether a repeat is suppressed. A Request of a block
    // already asked for returns false and sends nothing. A RequestRange of the same block and a
    // different index count as new.
    const BlockRef tone{Area::PatchSlot, ModeSlot, block::Tone, 2};
    {
        DeviceRequests::Batch once(ed.requests);
        EXPECT_TRUE(ed.requests.Request(tone));
        {
            // A nested batch shares the outer batch's record, so the block asked for just above is
            // already known here.
            DeviceRequests::Batch inner(ed.requests);
            EXPECT_FALSE(ed.requests.Request(tone));
        }
        EXPECT_FALSE(ed.requests.Request(tone));  // the outer batch is still open
        EXPECT_TRUE(ed.requests.RequestRange(tone, 0, 12));
        EXPECT_TRUE(ed.requests.Request({Area::PatchSlot, ModeSlot, block::Tone, 3}));
    }
    // Three messages were sent: the first Request, the range and tone 3.
    EXPECT_EQ(out.sent.size(), 3u);
    // Once the outer batch has closed, the same block is asked for again.
    EXPECT_TRUE(ed.requests.Request(tone));
    EXPECT_EQ(out.sent.size(), 4u);
}
