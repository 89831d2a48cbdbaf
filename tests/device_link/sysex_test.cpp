/*
 * Tests how SysexLink frames, checksums, records and shows the System Exclusive messages it sends,
 * and how it reads identity replies. RecordingOutput keeps each message sent to it. RecordingView
 * keeps the last title, the last message line and the last text of status field 1. The fixture
 * attaches both to an Editor, so each call on ed.link can be checked by its bytes and by what the
 * view shows.
 */
#include <gtest/gtest.h>

#include "device_link/midi_output.h"
#include "device_link/sysex.h"
#include "shell/editor.h"

using namespace melkora;

namespace {

struct RecordingOutput : MidiOutput {
    std::vector<Bytes> sysex;
    bool sendShort(std::uint8_t, std::uint8_t, std::uint8_t) override { return true; }
    bool sendSysex(const Bytes& m) override {
        sysex.push_back(m);
        return true;
    }
};

struct RecordingView : ViewListener {
    std::string title, line, field1;
    void setupTitle(const std::string& t) override { title = t; }
    void messageLine(const std::string& t) override { line = t; }
    void statusField(int f, const std::string& t) override {
        if (f == 1) field1 = t;
    }
};

struct SysexFixture : ::testing::Test {
    Editor ed;
    RecordingOutput out;
    RecordingView view;
    void SetUp() override {
        ed.link.setOutput(&out);
        ed.events.add(&view);
    }
};

}  // namespace

TEST(Checksum, KnownValuesAndNeverEighty) {
    // The checksum brings address, data and checksum to a multiple of 128. Here 0x10 + 0x0C + 0x05
    // is 33, and 128 - 33 is 95, which is 0x5F. A sum of exactly 128 gives 0, not 0x80.
    EXPECT_EQ(Checksum(Bytes{0x10, 0x00, 0x00, 0x0C, 0x05}), 0x5F);
    EXPECT_EQ(Checksum(Bytes{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x1E}), 0x62);
    EXPECT_EQ(Checksum(Bytes{0x40, 0x40}), 0x00);
    EXPECT_EQ(Checksum(Bytes{0x7F, 0x7F, 0x02}), 0x00);
    EXPECT_EQ(Checksum(Bytes{}), 0x00);
    // For every pair of data bytes, the result stays below 0x80 and closes the sum modulo 128.
    for (int a = 0; a < 128; ++a)
        for (int b = 0; b < 128; ++b) {
            const std::uint8_t c = Checksum(Bytes{std::uint8_t(a), std::uint8_t(b), 0x33});
            ASSERT_LT(c, 0x80);
            ASSERT_EQ((a + b + 0x33 + c) % 128, 0);
        }
}

TEST_F(SysexFixture, FramesRq1AndDt1) {
    ed.link.RequestBlock(0, 0, 0, 0, 0, 0, 0, 0x1E);
    // An RQ1 is 16 bytes: the start byte, the maker 0x41, device ID 0x10, bytes 0x00 0x10, command
    // 0x11, four address bytes, four size bytes, the checksum and the end byte.
    EXPECT_EQ(out.sysex.back(), (Bytes{0xF0, 0x41, 0x10, 0x00, 0x10, 0x11, 0, 0, 0, 0, 0, 0, 0, 0x1E, 0x62, 0xF7}));
    EXPECT_EQ(view.line, "");  // RQ1 is not shown on the message line
    ed.link.SendDT1({0x10, 0x00, 0x00, 0x0C}, Bytes{0x05});
    // A DT1 uses command 0x12 and carries data where the RQ1 had its size, so it is 12 bytes plus
    // the data.
    EXPECT_EQ(out.sysex.back(), (Bytes{0xF0, 0x41, 0x10, 0x00, 0x10, 0x12, 0x10, 0, 0, 0x0C, 0x05, 0x5F, 0xF7}));
    // The message line shows the hex text after "Syx:", this time with a trailing comma.
    EXPECT_EQ(view.line, " Syx: F0,41,10,0,10,12,10,0,0,C,5,5F,F7,");
    EXPECT_EQ(ed.link.lastSysex(), out.sysex.back());
}

TEST_F(SysexFixture, LongMessageShowsItsLength) {
    ed.link.SendDT1({0x1F, 0x10, 0x10, 0x00}, Bytes(193, 0));
    // 193 data bytes plus 12 framing bytes make 205. A message this long is shown by its length
    // instead of its bytes.
    EXPECT_EQ(view.line, " Message: 205 Bytes");
}

TEST_F(SysexFixture, HistoryKeepsTheLast250) {
    // 251 data sets, each with address low byte i%128 and data byte i/128, so no two are alike.
    for (int i = 0; i < 251; ++i) ed.link.SendDT1({0x10, 0x00, 0x00, static_cast<std::uint8_t>(i % 128)}, Bytes{static_cast<std::uint8_t>(i / 128)});
    ed.link.SendIdentityRequest();  // not recorded
    ASSERT_EQ(ed.link.history().size(), 250u);
    // Byte 9 is the last address byte. The front now holds send 1, and the back holds send 250,
    // whose byte is 250 % 128 = 122.
    EXPECT_EQ(ed.link.history().front()[9], 1);  // the first send (address byte 0) is gone
    EXPECT_EQ(ed.link.history().back()[9], 250 % 128);
    // The identity request still becomes lastSysex, though it is kept out of the history.
    EXPECT_EQ(ed.link.lastSysex(), IdentityRequest);
}

TEST_F(SysexFixture, IdentityRequestGoesOffline) {
    ed.link.SendIdentityRequest();
    EXPECT_EQ(out.sysex.back(), IdentityRequest);
    EXPECT_EQ(view.field1, "OFF-LINE");
    // Sending it also resets the setup title.
    EXPECT_EQ(view.title, "Midi Setup");
}

TEST_F(SysexFixture, IdentityReplies) {
    struct {
        Bytes reply;
        std::string title;
        std::uint8_t deviceId;
    } cases[] = {
        {{0xF0, 0x7E, 0x10, 0x06, 0x02, 0x41, 0x10, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0xF7},
         "MIDI OK - Roland XV-5080, Soft Ver.01.00 *** Dev. ID: 17", 0x10},
        {{0xF0, 0x7E, 0x11, 0x06, 0x02, 0x41, 0x10, 0x01, 0x00, 0x00, 0x01, 0x02, 0x10, 0x03, 0xF7},
         "MIDI OK - Roland XV-5080, Soft Ver.12.163 *** Dev. ID: 18", 0x11},
        {{0xF0, 0x7E, 0x11, 0x06, 0x02, 0x43, 0x10, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0xF7}, "MIDI OK - ", 0x10},
        {{0xF0, 0x7E, 0x11, 0x06, 0x02, 0x41, 0x6A, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0xF7},
         "MIDI OK - Roland ", 0x10},
        {{0xF0, 0x7E, 0x11, 0x06, 0x02, 0x41, 0x10, 0xF7}, "MIDI OK - Roland XV-5080, Soft Ver.00.00 *** Dev. ID: 18", 0x11},
    };
    // Each reply gets a fresh Editor in bulk state. Titles longer than 20 characters are full
    // answers: they end the bulk state and request the system common block with the new ID at byte
    // 2. Maker byte 0x43 keeps the old ID 0x10, and a different byte 6 (0x6A) cuts the title after
    // the maker. Both of these send nothing. IDs show one-based, so 0x11 is 18. The version prints
    // its four bytes in decimal, in pairs, so 01 02 10 03 reads 12.163. A reply cut after byte 6
    // reads 00.00.
    for (const auto& c : cases) {
        Editor ed2;
        RecordingOutput out2;
        ed2.link.setOutput(&out2);
        ed2.sequenceState = SeqBulk;
        EXPECT_EQ(ed2.link.DeviceInq(c.reply), c.title);
        EXPECT_EQ(ed2.link.deviceId(), c.deviceId);
        if (c.title.size() > 20) {
            EXPECT_EQ(ed2.sequenceState, SeqIdle);
            // The system common block is requested with the new header.
            ASSERT_FALSE(out2.sysex.empty());
            EXPECT_EQ(out2.sysex.back()[2], c.deviceId);
            EXPECT_EQ(out2.sysex.back()[5], CmdRQ1);
        } else {
            EXPECT_TRUE(out2.sysex.empty());
        }
    }
}

TEST_F(SysexFixture, NewDeviceIdHeadsLaterMessages) {
    ed.link.DeviceInq(Bytes{0xF0, 0x7E, 0x11, 0x06, 0x02, 0x41, 0x10, 0x01, 0, 0, 0, 1, 0, 0, 0xF7});
    ed.link.SendDT1({0x10, 0, 0, 0}, Bytes{1});
    ed.link.RequestBlock(0x10, 0, 0, 0, 0, 0, 0, 0x35);
    // Both the DT1 and the RQ1 sent after the reply carry ID 0x11 at byte 2.
    for (const Bytes& m : {out.sysex[out.sysex.size() - 2], out.sysex.back()})
        EXPECT_EQ(Bytes(m.begin(), m.begin() + 5), (Bytes{0xF0, 0x41, 0x11, 0x00, 0x10}));
}
