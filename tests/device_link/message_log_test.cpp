/*
 * Checks how sent System Exclusive messages become text: each byte in hex without leading zeros,
 * joined by commas with no comma after the last, and a history as one line per message.
 */
#include <gtest/gtest.h>

#include "device_link/message_log.h"
#include "device_link/sysex.h"

namespace melkora {
namespace {

TEST(MessageLog, LinesWithoutTheLastComma) {
    EXPECT_EQ(LastCommandText(IdentityRequest), "F0,7E,7F,6,1,F7");
    EXPECT_EQ(LastCommandText({}), "");
    EXPECT_EQ(MidiLogText({}), "") << "an empty history gives an empty log";
    const std::deque<Bytes> history{BuildRQ1(0x10, {0, 0, 0, 0}, SizeBytes(30)),
                                    BuildDT1(0x10, {0x10, 0x00, 0x00, 0x0C}, Bytes{5})};
    // Every line ends in CRLF, the last one too.
    EXPECT_EQ(MidiLogText(history), "F0,41,10,0,10,11,0,0,0,0,0,0,0,1E,62,F7\r\nF0,41,10,0,10,12,10,0,0,C,5,5F,F7\r\n");
}

}  // namespace
}  // namespace melkora
