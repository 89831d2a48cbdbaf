/*
 * Tests the file helpers and data-folder setup. WriteFileAtomic writes the new content to a
 * temporary file beside the target and then renames it, so a write that is interrupted or cannot
 * succeed leaves the old file in place and no stray file behind. ReadFileBytes and ReadTextFile
 * accept only regular files and respect a size limit. PrepareDataFolder creates a chosen folder,
 * and DefaultDataFolder follows the environment. Each test works in its own TempFolder, and its
 * entries() count proves that nothing extra was left behind.
 */
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "memory/data_folder.h"
#include "memory/file_io.h"
#include "temp_folder.h"

namespace melkora {
namespace {

using testing::TempFolder;

TEST(FileIo, InterruptedWriteLeavesTheOldFileAndNoTemporaryFile) {
    TempFolder dir;
    dir.write("user.dat", std::string("old contents"));
    std::string seenTemp;
    WriteOptions interrupt;
    // The hook gets the temporary path after the content is written and before the rename;
    // returning false stops the write at that point, as an interruption would.
    interrupt.beforeRename = [&](const std::string& tmp) {
        seenTemp = tmp;
        // The new content is complete in the temporary file beside the target.
        EXPECT_EQ(std::filesystem::path(tmp).parent_path(), std::filesystem::path(dir.path()));
        // "fresh" is 5 bytes, so the whole new content is already in the temporary file before the
        // rename is attempted.
        EXPECT_EQ(std::filesystem::file_size(tmp), 5u);
        return false;
    };
    std::string error;
    EXPECT_FALSE(WriteFileAtomic(dir.file("user.dat"), std::string_view("fresh"), &error, interrupt));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(seenTemp.empty());
    EXPECT_EQ(dir.read("user.dat"), "old contents");
    // A single entry means the temporary file was removed when the write failed.
    EXPECT_EQ(dir.entries(), 1u);

    // Without the hook the same write succeeds; the count stays at 1, so the renamed temporary is
    // not left as a second file.
    EXPECT_TRUE(WriteFileAtomic(dir.file("user.dat"), std::string_view("fresh"), &error));
    EXPECT_EQ(dir.read("user.dat"), "fresh");
    EXPECT_EQ(dir.entries(), 1u);
}

TEST(FileIo, WritesThatCannotSucceedAreReported) {
    TempFolder dir;
    std::filesystem::create_directory(dir.file("folder"));
    // None of these can be written: an existing directory, a file under a folder that does not
    // exist, and an empty path.
    const std::vector<std::string> targets{dir.file("folder"), dir.file("missing/inner.dat"), ""};
    for (const std::string& t : targets) {
        std::string error;
        EXPECT_FALSE(WriteFileAtomic(t, std::string_view("x"), &error)) << t;
        EXPECT_FALSE(error.empty()) << t;
    }
    // The failed write into the directory leaves it a directory, and it is still the folder's only
    // entry.
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("folder")));
    EXPECT_EQ(dir.entries(), 1u);
}

TEST(FileIo, ReadsRegularFilesOnly) {
    TempFolder dir;
    dir.write("empty", std::string());
    dir.write("data", Bytes{1, 2, 3});
    std::filesystem::create_directory(dir.file("sub"));
#ifndef _WIN32
    // A pipe would block a reader for ever: it is refused like any other non-file.
    ASSERT_EQ(mkfifo(dir.file("pipe").c_str(), 0600), 0);
#endif
    std::string error;
    EXPECT_EQ(ReadFileBytes(dir.file("data"), &error), (Bytes{1, 2, 3}));
    // An empty regular file gives an engaged, empty vector, not a failure.
    EXPECT_EQ(ReadFileBytes(dir.file("empty"), &error), Bytes{});
    // Each of these is refused with a message: a directory, a missing file, a path through a
    // regular file, an empty path and, off Windows, a pipe.
    for (const std::string& bad : {dir.file("sub"), dir.file("nothing"), dir.file("data/below"), std::string(),
#ifndef _WIN32
                                   dir.file("pipe"),
#endif
         }) {
        error.clear();
        EXPECT_FALSE(ReadFileBytes(bad, &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
    // A limit of 2 against the 3-byte file fails by default; passing true as the fourth argument
    // returns the first two bytes instead.
    EXPECT_FALSE(ReadFileBytes(dir.file("data"), &error, 2));
    EXPECT_EQ(ReadFileBytes(dir.file("data"), &error, 2, true), (Bytes{1, 2}));
}

TEST(FileIo, TextFilesAreRegularFilesReadUpToTheLimit) {
    TempFolder dir;
    dir.write("names.txt", std::string("aa\nbb\r\ncc"));
    std::string error;
    EXPECT_EQ(ReadTextFile(dir.file("names.txt"), &error), "aa\nbb\r\ncc");
    // A longer file is cut after its last whole line within the limit.
    EXPECT_EQ(ReadTextFile(dir.file("names.txt"), &error, 5), "aa\n");
    // A limit of 7 ends right after "\r\n"; a limit of 8 falls inside "cc", so the read cuts back
    // to 7 bytes; a limit of 9 covers the whole file.
    EXPECT_EQ(ReadTextFile(dir.file("names.txt"), &error, 7), "aa\nbb\r\n");
    EXPECT_EQ(ReadTextFile(dir.file("names.txt"), &error, 8), "aa\nbb\r\n");
    EXPECT_EQ(ReadTextFile(dir.file("names.txt"), &error, 9), "aa\nbb\r\ncc");
    // One line longer than the limit: its start.
    dir.write("one.txt", std::string(100, 'x'));
    EXPECT_EQ(ReadTextFile(dir.file("one.txt"), &error, 10), std::string(10, 'x'));
    // An oversized file never takes more than the limit.
    std::string big;
    while (big.size() < 3 * TextFileLimit) big += "Wave name " + std::to_string(big.size()) + "\n";
    dir.write("big.txt", big);
    const auto text = ReadTextFile(dir.file("big.txt"), &error);
    ASSERT_TRUE(text);
    EXPECT_LE(text->size(), TextFileLimit);
    // Every generated line is short, so the cut after the last whole line lands less than 40 bytes
    // below the limit.
    EXPECT_GT(text->size(), TextFileLimit - 40);
    EXPECT_EQ(text->back(), '\n');
    EXPECT_EQ(*text, big.substr(0, text->size()));
#ifndef _WIN32
    // Neither a pipe (which would block for ever) nor an endless device is read.
    ASSERT_EQ(mkfifo(dir.file("pipe").c_str(), 0600), 0);
    // /dev/zero never ends, and sub and none are a missing path and a non-file here.
    for (const std::string& bad : {dir.file("pipe"), std::string("/dev/zero"), dir.file("sub"), dir.file("none")}) {
        error.clear();
        EXPECT_FALSE(ReadTextFile(bad, &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
#endif
}

TEST(DataFolder, ChosenFolderIsCreatedAndAFileInItsPlaceRefused) {
    TempFolder dir;
    std::string folder, error;
    // Both missing levels a and b are created, and folder receives the chosen path unchanged.
    EXPECT_TRUE(PrepareDataFolder(dir.file("a/b"), folder, &error));
    EXPECT_EQ(folder, dir.file("a/b"));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    dir.write("plain", std::string("x"));
    // A regular file where the folder should be fails with a message.
    EXPECT_FALSE(PrepareDataFolder(dir.file("plain"), folder, &error));
    EXPECT_FALSE(error.empty());
}

TEST(DataFolder, DefaultFollowsTheEnvironment) {
#if !defined(_WIN32) && !defined(__APPLE__)
    // The old values are kept so the process environment can be restored for the tests that
    // follow.
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    const std::string keepXdg = oldXdg ? oldXdg : "", keepHome = oldHome ? oldHome : "";
    setenv("XDG_DATA_HOME", "/tmp/xdg-data", 1);
    setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(DefaultDataFolder(), "/tmp/xdg-data/melkora");
    // A relative XDG_DATA_HOME is ignored and the folder falls back to HOME/.local/share, the same
    // as when the variable is unset.
    setenv("XDG_DATA_HOME", "relative/path", 1);
    EXPECT_EQ(DefaultDataFolder(), "/home/someone/.local/share/melkora");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(DefaultDataFolder(), "/home/someone/.local/share/melkora");
    if (oldXdg) setenv("XDG_DATA_HOME", keepXdg.c_str(), 1);
    // HOME is unset again if it was absent before, so no value invented for the test lingers.
    if (oldHome) setenv("HOME", keepHome.c_str(), 1); else unsetenv("HOME");
#else
    // On Windows and macOS the test only checks that a non-empty path is given.
    EXPECT_FALSE(DefaultDataFolder().empty());
#endif
}

}  // namespace
}  // namespace melkora
