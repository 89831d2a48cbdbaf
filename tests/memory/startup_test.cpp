/*
 * Tests what start-up and shut-down do with the data folder. StartUp reads the settings file and
 * three image files whose names follow the model, and returns a list of problems. ShutDown writes
 * the same files back and returns a list of problems. Each test points Editor.dataFolder at a
 * TempFolder and checks file sizes, contents and counts afterwards. Further tests cover the
 * built-in instrument's own memory files, text files that never end, and how a path given on the
 * command line is parsed and loaded.
 */
#include <gtest/gtest.h>

#include <filesystem>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "catalogues/wave_lists.h"
#include "device_link/virtual_instrument.h"
#include "memory/settings.h"
#include "memory/startup.h"
#include "shell/editor.h"
#include "temp_folder.h"

namespace melkora {
namespace {

using testing::TempFolder;

// Records every statusField call in order, so the command-line test can check which field showed
// what.
struct StatusRecorder : ViewListener {
    std::vector<std::pair<int, std::string>> fields;
    void statusField(int field, const std::string& text) override { fields.emplace_back(field, text); }
};

// Byte i is (i*5 + seed) % 128, so every byte stays in 0..127. Seed 1 gives 1, 6, 11 …, and
// different seeds give different contents of the same length.
Bytes Pattern(std::size_t n, int seed) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>((i * 5 + seed) % 128);
    return b;
}

// Turns bytes into a string so they can be compared with what dir.read returns.
std::string AsText(const Bytes& b) { return std::string(b.begin(), b.end()); }

// With an empty folder, StartUp reports nothing and leaves model XV-88 with zero images. The
// exception is the keyboard image, which holds DefaultKeyboardBlock at offset 15232. ShutDown then
// creates exactly the settings file and three images.
TEST(StartUp, FirstStartWithNoFilesWritesTheFourFiles) {
    TempFolder dir;
    Editor editor;
    editor.dataFolder = dir.path();
    EXPECT_TRUE(StartUp(editor).empty());
    EXPECT_EQ(editor.ctx.model, "XV-88");
    EXPECT_EQ(editor.images.BufferImage, Bytes(BufferImageSize, 0));
    EXPECT_EQ(editor.images.UserImage, Bytes(UserImageSize, 0));
    Bytes keyboard(KeyboardImageSize, 0);
    std::copy(std::begin(DefaultKeyboardBlock), std::end(DefaultKeyboardBlock), keyboard.begin() + 15232);
    EXPECT_EQ(editor.images.KeyboardImage, keyboard);
    EXPECT_TRUE(ShutDown(editor).empty());
    EXPECT_TRUE(dir.exists("melkora.ini"));
    // The sizes of the three image files that ShutDown writes from full-length images.
    EXPECT_EQ(dir.size("buffx88.dat"), 638467u);
    EXPECT_EQ(dir.size("userx88.dat"), 426825u);
    EXPECT_EQ(dir.size("XV_88set.dat"), 15470u);
    EXPECT_EQ(dir.entries(), 4u);
    const std::string ini = dir.read("melkora.ini");
    // The last seven characters are "XV-88" and CR LF, so the model is the settings file's final
    // line.
    EXPECT_EQ(ini.substr(ini.size() - 7), "XV-88\r\n");
}

// Images of any length come back exactly as read. They are saved at that length and read again the
// same way: a 100-byte buffer stays 100 bytes through StartUp, ShutDown and a second StartUp.
TEST(StartUp, ImagesComeBackWhateverTheirLength) {
    TempFolder dir;
    dir.write("buffx88.dat", Pattern(100, 1));
    const Bytes user = Pattern(UserImageSize, 2);
    dir.write("userx88.dat", user);
    dir.write("XV_88set.dat", Pattern(15000, 3));
    {
        Editor editor;
        editor.dataFolder = dir.path();
        StartUp(editor);
        EXPECT_EQ(editor.images.BufferImage, Pattern(100, 1));
        EXPECT_EQ(editor.images.UserImage, user);
        EXPECT_EQ(editor.images.KeyboardImage, Pattern(15000, 3));
        // Blocks beyond the short image are neither stored nor read.
        const Bytes block(137, 9);
        // StoreBlock returns the count of bytes stored. It is zero for a block lying past the end
        // of the short image, and the image does not grow.
        EXPECT_EQ(editor.images.StoreBlock(Area::PatchSlot, 32, block::Tone, 3, 0, block), 0u);
        EXPECT_TRUE(ShutDown(editor).empty());
    }
    // ShutDown wrote the short buffer back unpadded.
    EXPECT_EQ(dir.size("buffx88.dat"), 100u);
    EXPECT_EQ(dir.read("buffx88.dat"), AsText(Pattern(100, 1)));
    EXPECT_EQ(dir.size("XV_88set.dat"), 15000u);
    Editor again;
    again.dataFolder = dir.path();
    StartUp(again);
    EXPECT_EQ(again.images.BufferImage.size(), 100u);
}

// The settings file holds fifty empty CR LF lines and then the model name. XV-3080 selects
// buff_xv.dat, so the 447-byte pattern is loaded, not the 300-byte buffx88.dat.
TEST(StartUp, ModelFromLineFiftyChoosesTheImageFiles) {
    TempFolder dir;
    std::string ini;
    for (int i = 0; i < 50; ++i) ini += "\r\n";
    dir.write("melkora.ini", ini + "XV-3080\r\n");
    dir.write("buff_xv.dat", Pattern(447, 4));
    dir.write("buffx88.dat", Pattern(300, 5));
    Editor editor;
    editor.dataFolder = dir.path();
    StartUp(editor);
    EXPECT_EQ(editor.ctx.model, "XV-3080");
    EXPECT_EQ(editor.images.BufferImage, Pattern(447, 4));
    // Switching the model saves under the other model's names; the old files stay.
    editor.ctx.model = "XV-88";
    ShutDown(editor);
    EXPECT_EQ(dir.size("buffx88.dat"), 447u);
    EXPECT_EQ(dir.size("buff_xv.dat"), 447u);
    EXPECT_EQ(dir.size("userx88.dat"), 426825u);
    EXPECT_FALSE(dir.exists("user_xv.dat"));
}

// A directory standing where buffx88.dat should be makes that file unreadable. There is one
// problem naming the file, and the buffer falls back to a full-length zero image.
TEST(StartUp, UnreadableImageFilesAreReportedAndGiveZeroImages) {
    TempFolder dir;
    std::filesystem::create_directory(dir.file("buffx88.dat"));
    Editor editor;
    editor.dataFolder = dir.path();
    const auto problems = StartUp(editor);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("buffx88.dat"), std::string::npos);
    EXPECT_EQ(editor.images.BufferImage, Bytes(BufferImageSize, 0));
    // The save at exit fails for that file only and says so.
    const auto saveProblems = ShutDown(editor);
    ASSERT_EQ(saveProblems.size(), 1u);
    EXPECT_NE(saveProblems[0].find("buffx88.dat"), std::string::npos);
    // The other images are still written, and the directory is left in place.
    EXPECT_EQ(dir.size("userx88.dat"), 426825u);
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("buffx88.dat")));
}

// beforeRename returns false for every file, so each of the four writes fails. userx88.dat and the
// settings file keep their old contents, no buffer file appears, and the folder ends with only its
// two old files.
TEST(StartUp, InterruptedShutdownLeavesEveryOldFile) {
    TempFolder dir;
    dir.write("userx88.dat", Pattern(50, 6));
    Editor editor;
    editor.dataFolder = dir.path();
    StartUp(editor);
    const std::string iniBefore = dir.read("melkora.ini");
    // The user image and the settings are both changed, so any file that did get written would
    // differ from the old one.
    editor.images.UserImage.assign(UserImageSize, 1);
    editor.ports.inputPort = 3;
    WriteOptions crash;
    crash.beforeRename = [](const std::string&) { return false; };
    EXPECT_EQ(ShutDown(editor, crash).size(), 4u);
    EXPECT_EQ(dir.read("userx88.dat"), AsText(Pattern(50, 6)));
    EXPECT_EQ(dir.read("melkora.ini"), iniBefore);
    EXPECT_FALSE(dir.exists("buffx88.dat"));
    EXPECT_EQ(dir.entries(), 2u);
}

// With no data folder set, StartUp reports one problem and ignores the settings file in the
// working directory: the model stays XV-88 and the buffer is full length. Neither ShutDown nor
// writeSettings creates a file.
TEST(StartUp, WithoutADataFolderNothingIsReadOrWritten) {
    TempFolder dir;
    dir.write("melkora.ini", std::string(50 * 2, '\n') + "XV-3080\r\n");
    const auto keep = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    Editor editor;
    const auto problems = StartUp(editor);
    EXPECT_EQ(problems.size(), 1u);
    EXPECT_EQ(editor.ctx.model, "XV-88");
    EXPECT_EQ(editor.images.BufferImage.size(), static_cast<std::size_t>(BufferImageSize));
    EXPECT_TRUE(ShutDown(editor).empty());
    editor.writeSettings();
    // The working directory is restored before the last check, so the entry count is still read
    // from the same folder.
    std::filesystem::current_path(keep);
    EXPECT_EQ(dir.entries(), 1u);
}

#ifndef _WIN32
// The sample list and the board name files are whatever the settings name:
// a pipe, an endless device or a huge file must not hang start-up or fill
// memory. Such a list counts as unreadable; a huge one is read up to the limit.
TEST(StartUp, TextFilesThatAreNoFilesDoNotHangOrFillMemory) {
    TempFolder dir;
    // A named pipe with no writer: a read that waited for its end would never return.
    ASSERT_EQ(mkfifo(dir.file("pipe").c_str(), 0600), 0);
    std::string huge;
    int hugeLines = 0;
    while (huge.size() < 2 * TextFileLimit) huge += "Sample " + std::to_string(hugeLines++) + "\r\n";
    dir.write("huge.txt", huge);
    std::filesystem::create_directory(dir.file("ExtCards"));
    const struct Case {
        const char* what;
        std::string path;
        bool readable;
    } cases[] = {
        {"a pipe", dir.file("pipe"), false},
        {"/dev/zero", "/dev/zero", false},
        {"a huge file", dir.file("huge.txt"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Sample list named in the settings, read at start-up.
        EditorSettings settings;
        // The sample list path goes into the settings written to the data folder, so StartUp reads
        // the case's path as its sample list.
        settings.setLine(NameListPathLine, c.path);
        ASSERT_TRUE(WriteSettings(dir.path(), settings, PortSettings{}, ExpansionBoards{}, "XV-88"));
        Editor editor;
        editor.dataFolder = dir.path();
        StartUp(editor);
        const WaveList& samples = editor.catalogues.SampleWaveList;
        // A huge file is cut at the limit: more than 1000 names but fewer than its lines. Names
        // are 1-based: name(1) is "Sample 0" and name(count) is "Sample count−1", so only whole
        // lines up to the cut are kept. An unreadable list leaves count at 4096.
        if (c.readable) {
            EXPECT_GT(samples.count, 1000);
            EXPECT_LT(samples.count, hugeLines);
            EXPECT_EQ(samples.name(1), "Sample 0");
            EXPECT_EQ(samples.name(samples.count), "Sample " + std::to_string(samples.count - 1));
        } else {
            EXPECT_EQ(samples.count, 4096);
        }
        // A board's wave name file.
        const std::filesystem::path board = std::filesystem::path(dir.file("ExtCards")) / BoardFileName(BoardKind::Srx, 1, 'w');
        std::filesystem::remove(board);
        std::filesystem::create_symlink(c.path, board);
        ExpansionBoards boards;
        boards.choose(BoardKind::Srx, 0, 1);
        const WaveList waves = ReadBoardWaveList(dir.file("ExtCards"), boards, BoardKind::Srx);
        // Board names are also 1-based: name(3) is "Sample 2". An unreadable board list leaves
        // count at 127.
        if (c.readable) EXPECT_EQ(waves.name(3), "Sample 2");
        else EXPECT_EQ(waves.count, 127);
    }
}
#endif

// The built-in instrument's memory goes to the data folder and comes back
// whole. No file is the first run; a damaged or wrong-length file is
// reported once and leaves its part with the factory content.
TEST(StartUp, InstrumentMemoryComesBackFromTheDataFolder) {
    TempFolder dir;
    VirtualInstrument xv;
    // A copy of the factory images, kept as the expected contents of every part that a damaged
    // file leaves alone.
    const MemoryImages factory = xv.memory;
    // A first run with no files reports nothing and leaves the factory memory unchanged.
    EXPECT_TRUE(LoadInstrumentMemory(xv.memory, dir.path()).empty()) << "the first run";
    EXPECT_EQ(xv.memory.UserImage, factory.UserImage);
    EXPECT_EQ(xv.memory.BufferImage, factory.BufferImage);

    // Blocks are changed in the user, buffer and keyboard areas so the save and load round trip
    // has something to carry in each image.
    xv.memory.StoreBlock(Area::UserPatch, 9, block::Common, 0, 0, Bytes(12, 'U'));
    xv.memory.StoreBlock(Area::TempPerformance, 0, block::Common, 0, 0, Bytes(12, 'T'));
    xv.memory.StoreBlock(Area::KeyboardSet, 5, block::Keyboard, 0, 0, Bytes(4, 9));
    xv.memory.StoreBlock(Area::KeyboardSet, TempKeyboardSet, block::Keyboard, 0, 0, Bytes(4, 11));
    EXPECT_TRUE(SaveInstrumentMemory(xv.memory, dir.path()).empty());
    {
        VirtualInstrument next;
        EXPECT_TRUE(LoadInstrumentMemory(next.memory, dir.path()).empty());
        EXPECT_EQ(next.memory.UserImage, xv.memory.UserImage);
        EXPECT_EQ(next.memory.BufferImage, xv.memory.BufferImage);
        EXPECT_EQ(next.memory.KeyboardImage, xv.memory.KeyboardImage);
    }

    // The saved files are read back as text so the damaged cases below can be built from them.
    const std::string userFile = dir.read(InstrumentUserFileName), bufferFile = dir.read(InstrumentBufferFileName);
    std::string highByte = bufferFile;
    // Byte 100 of the buffer file gets a value above 0x7F while its length stays right.
    highByte[100] = static_cast<char>(0x80);
    const struct {
        std::string user, buffer;
        const char* damaged;  // the file reported
    } cases[] = {
        {userFile.substr(0, 1000), bufferFile, InstrumentUserFileName},
        {userFile + "x", bufferFile, InstrumentUserFileName},
        {userFile, highByte, InstrumentBufferFileName},
    };
    // The user file is cut to 1000 bytes, made one byte too long, or sound with a bad buffer. Each
    // case gives one problem naming the damaged file's full path. That file's image keeps the
    // factory content, and the other image loads as saved.
    for (const auto& c : cases) {
        dir.write(InstrumentUserFileName, c.user);
        dir.write(InstrumentBufferFileName, c.buffer);
        VirtualInstrument next;
        const auto problems = LoadInstrumentMemory(next.memory, dir.path());
        ASSERT_EQ(problems.size(), 1u) << c.damaged;
        EXPECT_NE(problems[0].find(dir.file(c.damaged)), std::string::npos) << problems[0];
        const bool userDamaged = std::string(c.damaged) == InstrumentUserFileName;
        EXPECT_EQ(next.memory.UserImage, (userDamaged ? factory : xv.memory).UserImage) << c.damaged;
        EXPECT_EQ(next.memory.BufferImage, (userDamaged ? xv.memory : factory).BufferImage) << c.damaged;
        // Keyboard set 5 follows the user file: it is factory when the user file is damaged, and
        // otherwise the saved bytes of 9.
        EXPECT_EQ(next.memory.FetchBlock(Area::KeyboardSet, 5, block::Keyboard, 0, 0, 4),
                  userDamaged ? factory.FetchBlock(Area::KeyboardSet, 5, block::Keyboard, 0, 0, 4) : Bytes(4, 9));
    }
}

// Empty input, "a.x" and "abcd" give no path, while "a.xvt" is kept. Surrounding quotes are
// stripped, and spaces inside are kept. A lone leading quote is dropped ("\"abcd" gives "abcd"),
// and an unquoted path with a space stays whole.
TEST(StartUp, CommandLinePath) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"", ""}, {"a.x", ""}, {"abcd", ""}, {"a.xvt", "a.xvt"}, {"\"C:\\my files\\a.xvt\"", "C:\\my files\\a.xvt"},
        {"\"abcd", "abcd"}, {"/tmp/with space.xvs", "/tmp/with space.xvs"},
    };
    for (const auto& [line, path] : cases) EXPECT_EQ(CommandLinePath(line), path) << line;
}

// "abc" is refused without touching the status line. A 446-byte file is refused, leaves the buffer
// at zero and shows "path Not Loaded." in field 4. A 447-byte file fills the first 447 buffer
// bytes and shows its path in the same field.
TEST(StartUp, CommandLineFileIsLoadedAndShown) {
    TempFolder dir;
    dir.write("sys.xvs", Pattern(447, 7));
    dir.write("bad.xvs", Pattern(446, 7));
    Editor editor;
    editor.dataFolder = dir.path();
    StartUp(editor);
    StatusRecorder status;
    editor.events.add(&status);
    EXPECT_FALSE(LoadCommandLineFile(editor, "abc"));
    EXPECT_TRUE(status.fields.empty());
    EXPECT_FALSE(LoadCommandLineFile(editor, "\"" + dir.file("bad.xvs") + "\""));
    EXPECT_EQ(editor.images.BufferImage, Bytes(BufferImageSize, 0));
    EXPECT_TRUE(LoadCommandLineFile(editor, "\"" + dir.file("sys.xvs") + "\""));
    const Bytes sys(editor.images.BufferImage.begin(), editor.images.BufferImage.begin() + 447);
    EXPECT_EQ(sys, Pattern(447, 7));
    ASSERT_EQ(status.fields.size(), 2u);
    EXPECT_EQ(status.fields[0], std::make_pair(4, dir.file("bad.xvs") + " Not Loaded."));
    EXPECT_EQ(status.fields[1], std::make_pair(4, dir.file("sys.xvs")));
    // status is declared after editor, so it is destroyed first. It must leave the editor's
    // listeners before then.
    editor.events.remove(&status);
}

// File names follow the model: buffx88.dat for XV-88 and buff_xv.dat and user_xv.dat for XV-3080.
TEST(StartUp, VersionAndFileNames) {
    EXPECT_EQ(VersionText(), " Ver. 1.0.1");
    EXPECT_EQ(BufferImageFileName("XV-88"), "buffx88.dat");
    EXPECT_EQ(UserImageFileName("XV-3080"), "user_xv.dat");
    EXPECT_EQ(BufferImageFileName("XV-3080"), "buff_xv.dat");
}

}  // namespace
}  // namespace melkora
