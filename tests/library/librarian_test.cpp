/*
 * Tests for Librarian, which keeps a list of library rows, each with a key and an optional file
 * path, plus the entries of the chosen row. The helpers build rhythm tone entries tagged by a
 * single byte, so a whole list reads as a short string. Each test drives pasting, copying,
 * deleting, choosing, renaming or removing rows through the public calls, then checks the entries,
 * the rows and their keys.
 */
#include <gtest/gtest.h>

#include "library/librarian.h"
#include "../memory/temp_folder.h"

using namespace melkora;
using melkora::testing::TempFolder;

namespace {

// A rhythm tone entry whose every byte is `tag`.
Bytes Tone(char tag) { return Bytes(RhythmToneEntrySize, static_cast<std::uint8_t>(tag)); }

// Reads only the first byte of each entry. That byte stands for the whole entry because Tone fills
// every byte with the same tag.
std::string Tags(const EntryList& list) {
    std::string s;
    for (const Bytes& e : list) s += static_cast<char>(e[0]);
    return s;
}

// A new library holding one entry per character of `tags`.
Librarian Holding(const std::string& tags) {
    // Pasting at row -1 appends, so the entries keep the order of `tags`. An empty `tags` pastes
    // nothing.
    Librarian lib(LibKind::RhythmTone);
    lib.New();
    EntryList all;
    for (char c : tags) all.push_back(Tone(c));
    lib.PasteSelection(-1, all);
    return lib;
}

TEST(Librarian, PasteInsertsInFrontOfTheCurrentRowOrAppendsAtTheLast) {
    const struct {
        std::string before;
        int current;  // 0-based
        std::string after;
        // The 0-based indices of the first and last pasted rows, as returned by PasteSelection.
        int first, last;
    } cases[] = {
        {"abcde", 2, "abxycde", 2, 3},  // row 3 of five: rows 3, 4; old row 3 is row 5
        {"abcde", 4, "abcdexy", 5, 6},  // row 5: appended as rows 6, 7
        {"abcde", 0, "xyabcde", 0, 1},
        {"abcde", -1, "abcdexy", 5, 6},  // no row chosen
        {"", 0, "xy", 0, 1},
    };
    for (const auto& c : cases) {
        Librarian lib = Holding(c.before);
        const auto [first, last] = lib.PasteSelection(c.current, EntryList{Tone('x'), Tone('y')});
        EXPECT_EQ(Tags(lib.entries()), c.after) << c.before << " at " << c.current;
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(last, c.last);
    }
    Librarian lib = Holding("ab");
    // Pasting an empty list leaves the entries alone and returns (-1, -1).
    EXPECT_EQ(lib.PasteSelection(0, {}), std::make_pair(-1, -1));
    EXPECT_EQ(Tags(lib.entries()), "ab");
}

TEST(Librarian, CopyAndDeleteTakeTheRowsBetweenCurrentAndSelectionEnd) {
    // The two row indices may come in either order. An end past the last row stops at the last
    // row, so current 4 with end 9 takes only "e".
    const struct {
        int current, end;
        std::string copied, left;
    } cases[] = {
        {1, 3, "bcd", "ae"}, {3, 1, "bcd", "ae"}, {0, 0, "a", "bcde"}, {4, 9, "e", "abcd"},
    };
    for (const auto& c : cases) {
        Librarian lib = Holding("abcde");
        // The slot starts non-empty so the check shows that Copy replaces what it held instead of
        // appending to it.
        EntryList slot{Tone('z')};
        lib.Copy(c.current, c.end, slot);
        EXPECT_EQ(Tags(slot), c.copied);
        lib.Delete(c.current, c.end);
        EXPECT_EQ(Tags(lib.entries()), c.left);
    }
}

TEST(Librarian, ChoosingARowReadsItsFileOnceAndAgainWhenEmptied) {
    TempFolder dir;
    dir.write("kit.xrl", Bytes(Tone('k').size() * 2, 'k'));
    Librarian lib(LibKind::RhythmTone);
    lib.New();
    // Adding the file puts its row in front of the new library and chooses it. The row is named by
    // the file without its extension.
    ASSERT_EQ(lib.AddAndLoad(dir.file("kit.xrl")), LibRead::Loaded);
    ASSERT_EQ(lib.files().size(), 2u);
    EXPECT_EQ(lib.files()[0].name, "kit");
    EXPECT_EQ(lib.chosenRow(), 0);
    EXPECT_EQ(Tags(lib.entries()), "kk");
    // The rename changes only the in-memory entries. The file on disk keeps the name made of "k"
    // bytes.
    lib.Rename(0, "renamed");
    lib.ChooseRow(1);  // the new library: empty
    EXPECT_TRUE(lib.entries().empty());
    lib.ChooseRow(0);  // kept in memory with its change
    EXPECT_EQ(EntryName(LibKind::RhythmTone, lib.entries()[0]), "renamed     ");
    lib.Delete(0, 1);
    lib.ChooseRow(0);  // emptied: read from disk again
    EXPECT_EQ(EntryName(LibKind::RhythmTone, lib.entries()[0]), "kkkkkkkkkkkk");
}

TEST(Librarian, ARefusedFileAddsNoRow) {
    TempFolder dir;
    dir.write("short.xrl", Bytes(RhythmToneEntrySize - 1, 'k'));
    dir.write("empty.xrl", Bytes{});
    Librarian lib(LibKind::RhythmTone);
    lib.New();
    EXPECT_EQ(lib.AddAndLoad(dir.file("short.xrl")), LibRead::WrongLength);
    EXPECT_EQ(lib.AddAndLoad(dir.file("empty.xrl")), LibRead::WrongLength);
    EXPECT_EQ(lib.AddAndLoad(dir.file("missing.xrl")), LibRead::CannotRead);
    EXPECT_EQ(lib.files().size(), 1u);
    // AddLibraryFile also refuses the empty file, returning false.
    EXPECT_FALSE(lib.AddLibraryFile(dir.file("empty.xrl")));
}

TEST(Librarian, RemovingARowForgetsItsEntriesAndKeysAreNotReused) {
    Librarian lib = Holding("ab");
    // Holding's library has key 1. New adds key 2 as row 0 and makes it current.
    lib.New();
    // Removing row 0 drops key 2, so key 1's row becomes current with its two entries.
    lib.RemoveRow(0);
    EXPECT_EQ(lib.files().size(), 1u);
    EXPECT_EQ(lib.currentKey(), 1);
    EXPECT_EQ(Tags(lib.entries()), "ab");
    lib.RemoveRow(0);
    EXPECT_TRUE(lib.entries().empty());
    // Keys 1 and 2 are gone, yet the next library takes 3: a removed key is never handed out
    // again.
    lib.New();
    EXPECT_EQ(lib.files()[0].key, 3);
}

}  // namespace
