#include "memory/write_journal.h"

#include <gtest/gtest.h>

#include "temp_folder.h"

namespace melkora {
namespace {

Bytes Record(RecordKind kind, std::uint8_t fill, std::size_t extra = 0) {
    return Bytes(static_cast<std::size_t>(RecordSize(kind)) + extra, fill);
}

// Entries come back as written, numbered in order, the oldest dropped beyond
// what the journal keeps; a damaged line is left out, the rest stays readable.
TEST(WriteJournal, KeepsTheNewestWritesInOrderAndSkipsDamagedLines) {
    melkora::testing::TempFolder data;
    const WriteJournal journal(data.path(), 3);
    EXPECT_TRUE(journal.read().empty());
    const struct {
        RecordKind kind;
        int slot;
        std::size_t extra;
    } writes[] = {{RecordKind::Patch, 8, 0},
                  {RecordKind::Rhythm, 3, 0},
                  {RecordKind::Performance, 63, KeyboardSetSize},  // an XV-88 performance with its keyboard set
                  {RecordKind::Patch, 0, 0}};
    std::uint8_t fill = 1;
    for (const auto& w : writes) {
        ASSERT_TRUE(journal.append({0, "", w.kind, w.slot, Record(w.kind, fill, w.extra), Record(w.kind, fill + 1, w.extra)}));
        fill += 2;
    }
    const std::vector<JournalEntry> kept = journal.read();
    ASSERT_EQ(kept.size(), 3u);
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const auto& w = writes[i + 1];
        EXPECT_EQ(kept[i].number, static_cast<int>(i) + 2);
        EXPECT_EQ(kept[i].kind, w.kind);
        EXPECT_EQ(kept[i].slot, w.slot);
        EXPECT_EQ(kept[i].before, Record(w.kind, static_cast<std::uint8_t>(3 + 2 * i), w.extra));
        EXPECT_EQ(kept[i].after, Record(w.kind, static_cast<std::uint8_t>(4 + 2 * i), w.extra));
        EXPECT_EQ(kept[i].time.size(), std::string("2026-12-13 23:40:12").size());
    }
    EXPECT_EQ(journal.find(3)->slot, 63);
    EXPECT_FALSE(journal.find(1));

    // A line cut short (a disk that filled up, a hand edit) costs that line only.
    std::string text = data.read(WriteJournalFileName);
    text.insert(text.find('\n') + 1, "5\t2026-12-13 00:00:00\tpatch\t9\t0A0B\n");
    data.write(WriteJournalFileName, text);
    EXPECT_EQ(journal.read().size(), 3u);
    ASSERT_TRUE(journal.append({0, "", RecordKind::Rhythm, 1, Record(RecordKind::Rhythm, 9), Record(RecordKind::Rhythm, 10)}));
    EXPECT_EQ(journal.read().back().number, 5);
}

// A journal whose last entry has the highest number takes no entry after it:
// the append says so and the journal stays as it was (found by the fuzz
// harness: the next number overflowed, and the entry written was unreadable).
TEST(WriteJournal, NoEntryAfterTheHighestNumber) {
    melkora::testing::TempFolder data;
    const WriteJournal journal(data.path());
    ASSERT_TRUE(journal.append({0, "", RecordKind::Patch, 2, Record(RecordKind::Patch, 1), Record(RecordKind::Patch, 2)}));
    std::string text = data.read(WriteJournalFileName);
    text.replace(0, 1, "2147483647");
    data.write(WriteJournalFileName, text);
    ASSERT_EQ(journal.read().back().number, 2147483647);
    std::string error;
    EXPECT_FALSE(journal.append({0, "", RecordKind::Patch, 3, Record(RecordKind::Patch, 3), Record(RecordKind::Patch, 4)}, &error));
    EXPECT_NE(error.find("highest number"), std::string::npos);
    EXPECT_EQ(data.read(WriteJournalFileName), text);
}

}  // namespace
}  // namespace melkora
