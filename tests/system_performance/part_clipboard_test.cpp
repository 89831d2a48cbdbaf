/*
 * Checks the performance-part clipboard. A copy snapshots one temporary part block, and a later
 * block received for that same part refreshes the snapshot. A paste writes the snapshot into
 * another part and sends it as one DT1, unless the display flag is set.
 */
#include <gtest/gtest.h>

#include "device_link/sysex.h"
#include "shell/editor.h"
#include "system_performance/part_clipboard.h"

using namespace melkora;

namespace {

// sent records every message the link sends. setPart writes one byte into a temporary performance
// part, and part reads a whole part of PerfPartSize bytes.
struct PartCopy : ::testing::Test {
    Editor ed;
    std::vector<Bytes> sent;
    void SetUp() override { ed.link.onSent = [this](const Bytes& m) { sent.push_back(m); }; }
    void setPart(int part, int offset, int value) {
        const std::uint8_t b = static_cast<std::uint8_t>(value);
        ed.images.StoreBlock(Area::TempPerformance, 0, block::Part, part, offset, {&b, 1});
    }
    Bytes part(int p) const { return ed.images.FetchBlock(Area::TempPerformance, 0, block::Part, p, 0, PerfPartSize); }
};

TEST_F(PartCopy, CopyTakesThePartAndTheInstrumentsAnswerReplacesIt) {
    setPart(1, 7, 33);
    ed.partClipboard.CopyPart(ed.images, 1);
    ASSERT_TRUE(ed.partClipboard.holdsEntry());
    EXPECT_EQ(ed.partClipboard.entry(), part(1));
    // Blocks other than a temporary part leave the entry alone.
    setPart(1, 7, 90);
    // Only the temporary part block of the copied part refreshes the entry. The MIDI block of part
    // 1 and a user performance's part 1 do not.
    ed.partClipboard.TakeReceived(ed.images, {Area::TempPerformance, 0, block::Midi, 1});
    ed.partClipboard.TakeReceived(ed.images, {Area::UserPerformance, 1, block::Part, 1});
    EXPECT_EQ(ed.partClipboard.entry()[7], 33);
    ed.partClipboard.TakeReceived(ed.images, PerfOps::partBlock(1));
    EXPECT_EQ(ed.partClipboard.entry()[7], 90);
}

TEST_F(PartCopy, PasteSendsThePartAsOneMessageAndShowsIt) {
    // With nothing copied, the paste reports false and sends nothing.
    EXPECT_FALSE(ed.partClipboard.PastePart(ed.edits, ed.perf, 5));  // empty: nothing happens
    EXPECT_TRUE(sent.empty());
    setPart(1, 7, 33);
    setPart(1, 8, 20);
    ed.partClipboard.CopyPart(ed.images, 1);
    ASSERT_TRUE(ed.partClipboard.PastePart(ed.edits, ed.perf, 5));
    EXPECT_EQ(part(5), part(1));
    ASSERT_EQ(sent.size(), 1u);
    // The message holds a 10-byte head ending in the part's address, then the part's bytes, then
    // two closing bytes.
    const Bytes head{0xF0, 0x41, 0x10, 0x00, 0x10, 0x12, 0x10, 0x00, 0x25, 0x00};
    EXPECT_EQ(Bytes(sent[0].begin(), sent[0].begin() + 10), head);
    EXPECT_EQ(sent[0].size(), head.size() + PerfPartSize + 2);
    // With the display flag set the paste is stored but not sent.
    sent.clear();
    // The guard stays alive to the end of the test, so this paste runs with the display flag set.
    DisplayGuard guard(ed.ctx);
    EXPECT_TRUE(ed.partClipboard.PastePart(ed.edits, ed.perf, 6));
    EXPECT_EQ(part(6), part(1));
    EXPECT_TRUE(sent.empty());
}

}  // namespace
