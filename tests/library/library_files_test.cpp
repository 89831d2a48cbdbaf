/*
 * Tests for reading, splitting, naming, renaming and writing library files, and for the list file
 * in which a Librarian keeps its rows' paths. Most tests write bytes into a TempFolder, run one
 * call, and compare the result with slices of what was written. That checks entry boundaries and
 * untouched bytes as well as the returned outcome.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "library/librarian.h"
#include "memory/file_io.h"
#include "../memory/temp_folder.h"

using namespace melkora;
using melkora::testing::TempFolder;

namespace {

// `count` entries of `kind`, entry i filled with the byte 'A' + i.
Bytes Entries(LibKind kind, int count, int less = 0) {
    Bytes b;
    for (int i = 0; i < count; ++i) b.insert(b.end(), static_cast<std::size_t>(FormatOf(kind).entrySize), static_cast<std::uint8_t>('A' + i));
    // `less` bytes are cut from the end to give a length that is not a whole number of entries.
    b.resize(b.size() - static_cast<std::size_t>(less));
    return b;
}

TEST(LibraryFiles, FilesAreAcceptedOnlyAsWholeSevenBitEntries) {
    struct Case {
        LibKind kind;
        Bytes bytes;
        LibRead result;
        std::size_t entries;
    };
    Bytes high = Entries(LibKind::Patch, 1);
    // One byte with its top bit set is enough to refuse the whole file.
    high[500] = 0x80;
    const Case cases[] = {
        {LibKind::Patch, Entries(LibKind::Patch, 2), LibRead::Loaded, 2},
        {LibKind::Patch, Entries(LibKind::Patch, 2, 1), LibRead::WrongLength, 0},
        {LibKind::Patch, {}, LibRead::WrongLength, 0},
        {LibKind::Patch, high, LibRead::HighByte, 0},
        {LibKind::Mfx, Entries(LibKind::Mfx, 2), LibRead::Loaded, 2},
        {LibKind::RhythmTone, Entries(LibKind::RhythmTone, 3), LibRead::Loaded, 3},
        {LibKind::RhythmTone, Entries(LibKind::Patch, 1), LibRead::WrongLength, 0},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        dir.write("f", c.bytes);
        // The list starts with one entry. The checks then show that a read appends after existing
        // entries and, when it fails, leaves the list as it was.
        EntryList list(1, Bytes{1});  // what the list held before
        EXPECT_EQ(ReadLibraryFile(c.kind, dir.file("f"), list), c.result) << c.bytes.size();
        ASSERT_EQ(list.size(), 1 + c.entries);
        // Each loaded entry must equal its slice of the file: entry i, counting from 1, covers
        // bytes (i-1)*size up to i*size.
        for (std::size_t i = 1; i < list.size(); ++i)
            EXPECT_EQ(list[i], Bytes(c.bytes.begin() + static_cast<long>((i - 1) * list[i].size()),
                                     c.bytes.begin() + static_cast<long>(i * list[i].size())));
    }
    EntryList none;
    EXPECT_EQ(ReadLibraryFile(LibKind::Patch, "/no/such/file.xpl", none), LibRead::CannotRead);
}

TEST(LibraryFiles, TwoMfxEntriesAreNamedByTheirFirstEightyBytes) {
    // 418 bytes of printable text split into two Mfx entries. The second name starts at byte 209,
    // so each entry is 209 bytes long and its name is its first 80 bytes.
    Bytes bytes(418);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(32 + i % 90);
    EntryList list;
    ASSERT_EQ(SplitEntries(LibKind::Mfx, bytes, list), LibRead::Loaded);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(EntryName(LibKind::Mfx, list[0]), std::string(bytes.begin(), bytes.begin() + 80));
    EXPECT_EQ(EntryName(LibKind::Mfx, list[1]), std::string(bytes.begin() + 209, bytes.begin() + 289));
}

TEST(LibraryFiles, DisplayNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"/home/u/libs/Pads.xpl", "Pads"},  {"C:\\XV\\Drums.xrl", "Drums"}, {"a.mfx", "a"},
        {"/x/no_extension", "no_extension"}, {"/x/.xpl", ".xpl"},          {"ab", "ab"},
        {"/dir.v2/file", "file"},           {"", ""},
    };
    // The display name is the last path part after a slash or backslash, with the text from its
    // last dot dropped. A dot in a folder name is ignored, and a name that is only a dot plus an
    // extension is kept whole.
    for (const auto& [path, name] : cases) EXPECT_EQ(LibDisplayName(path), name) << path;
}

TEST(LibraryFiles, RenamingCutsOrPadsTheNameAndKeepsTheRest) {
    const struct {
        LibKind kind;
        std::string text, name;
    } cases[] = {
        {LibKind::Patch, "FIFTEEN CHARS!!", "FIFTEEN CHAR"},
        {LibKind::Patch, "abc", "abc         "},
        {LibKind::RhythmTone, "Kick\tA\xC3\xA9", "Kick A      "},
        {LibKind::Mfx, "Warm", "Warm" + std::string(76, ' ')},
    };
    // Patch and rhythm tone names are 12 characters and Mfx names 80. Longer text is cut and
    // shorter text padded with spaces. The tab shows as a space, and the two non-ASCII bytes leave
    // only padding.
    for (const auto& c : cases) {
        const Bytes entry = Entries(c.kind, 1);
        const Bytes renamed = RenamedEntry(c.kind, entry, c.text);
        EXPECT_EQ(EntryName(c.kind, renamed), c.name);
        const std::size_t n = c.name.size();
        // Only the first n bytes may change; every byte after the name must match the original
        // entry.
        EXPECT_EQ(Bytes(renamed.begin() + static_cast<long>(n), renamed.end()), Bytes(entry.begin() + static_cast<long>(n), entry.end()));
    }
}

TEST(LibraryFiles, ListFileSkipsEmptyLinesAndWritesCrLf) {
    TempFolder dir;
    dir.write("pch_lib.ini", std::string("/a/one.xpl\r\n\r\n/b/two.xpl\r\n"));
    Librarian lib(LibKind::Patch);
    // The empty line between the two paths adds no row, and the rows get keys 1 and 2 in file
    // order.
    lib.ReadList(dir.file("pch_lib.ini"));
    ASSERT_EQ(lib.files().size(), 2u);
    EXPECT_EQ(lib.files()[0].name, "one");
    EXPECT_EQ(lib.files()[1].path, "/b/two.xpl");
    EXPECT_EQ(lib.files()[0].key, 1);
    EXPECT_EQ(lib.files()[1].key, 2);
    // The new library takes key 3 and row 0. It has no path, so WriteList leaves it out and writes
    // each remaining path followed by CRLF.
    lib.New();
    EXPECT_EQ(lib.files()[0].key, 3);
    ASSERT_TRUE(lib.WriteList(dir.file("pch_lib.ini")));
    EXPECT_EQ(dir.read("pch_lib.ini"), "/a/one.xpl\r\n/b/two.xpl\r\n");
}

TEST(LibraryFiles, ListFileWithoutPathsIsKeptUnlessAFileWasRemoved) {
    TempFolder dir;
    const std::string listFile = dir.file("mfx_lib.ini");
    dir.write("mfx_lib.ini", std::string("kept\r\n"));
    {
        Librarian lib(LibKind::Mfx);
        lib.New();  // never read the list: nothing written
        // WriteList reports success but leaves the file as it was, since this librarian never read
        // the list and holds no paths.
        ASSERT_TRUE(lib.WriteList(listFile));
        EXPECT_EQ(dir.read("mfx_lib.ini"), "kept\r\n");
    }
    dir.write("gone.mfx", Entries(LibKind::Mfx, 1));
    dir.write("mfx_lib.ini", dir.file("gone.mfx") + "\r\n");
    Librarian lib(LibKind::Mfx);
    lib.ReadList(listFile);
    lib.New();  // only a new library besides the file
    // New put the unsaved library at row 0, so row 1 is the file's row. Removing it makes
    // WriteList empty the list file, while the library file itself stays on disk.
    lib.RemoveRow(1);
    ASSERT_TRUE(lib.WriteList(listFile));
    EXPECT_EQ(dir.read("mfx_lib.ini"), "");
    EXPECT_TRUE(std::filesystem::exists(dir.file("gone.mfx")));
}

TEST(LibraryFiles, SavingWritesWholeEntriesOverALongerFileAndNamesTheRow) {
    TempFolder dir;
    dir.write("three.xpl", Entries(LibKind::Patch, 5));
    Librarian lib(LibKind::Patch);
    lib.New();
    lib.PasteSelection(-1, EntryList{Entries(LibKind::Patch, 1), Entries(LibKind::Patch, 1), Entries(LibKind::Patch, 1)});
    EXPECT_TRUE(lib.changed(lib.currentKey()));
    // The file holds five entries before the save. Saving three leaves a 6012-byte file holding
    // only those three, with none of the old entries left at its end.
    ASSERT_TRUE(lib.Save(dir.file("three.xpl")));
    EXPECT_EQ(dir.read("three.xpl").size(), 6012u);
    EXPECT_EQ(lib.files()[0].name, "three");
    EXPECT_EQ(lib.files()[0].path, dir.file("three.xpl"));
    // After saving, the row takes the file's stem and path, and no row counts as changed.
    EXPECT_FALSE(lib.anyChanged());
}

TEST(LibraryFiles, AnInterruptedSaveKeepsTheOldFile) {
    TempFolder dir;
    const Bytes old = Entries(LibKind::RhythmTone, 2);
    dir.write("old.xrl", old);
    WriteOptions crash;
    // The hook runs before the write's rename step; returning false makes WriteLibraryFile fail at
    // that point.
    crash.beforeRename = [](const std::string&) { return false; };
    EXPECT_FALSE(WriteLibraryFile(dir.file("old.xrl"), EntryList{Entries(LibKind::RhythmTone, 1)}, nullptr, crash));
    EXPECT_EQ(dir.read("old.xrl"), std::string(old.begin(), old.end()));
    // The folder must hold only the old file, so the failed write leaves no extra file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

}  // namespace
