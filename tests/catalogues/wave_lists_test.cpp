#include <gtest/gtest.h>

#include <fstream>

#include "../memory/temp_folder.h"
#include "catalogues/value_lists.h"
#include "catalogues/wave_select.h"
#include "ground/edit_context.h"

using namespace melkora;
using melkora::testing::TempFolder;
namespace fs = std::filesystem;

namespace {

const ValueLists& Lists() {
    static const ValueLists lists;
    return lists;
}

// An ExtCards folder with the board files a test writes.
struct Boards {
    TempFolder folder;
    ExpansionBoards boards;
    fs::path extCards() const { return folder.path(); }
    void install(BoardKind kind, int slot, int board, const std::string& waveFile) {
        boards.choose(kind, slot, board);
        folder.write(BoardFileName(kind, board, 'w'), waveFile);
    }
};

std::string Lines(const std::string& stem, int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += stem + " " + std::to_string(i) + "\n";
    return text;
}

}  // namespace

// Lines of the wave list as the selection shows them, for each kind of list.
TEST(WaveLines, InternalAsTheyAreOthersNumbered) {
    const WaveList noBoards = ReadBoardWaveList("/nonexistent-melkora-extcards", ExpansionBoards{}, BoardKind::Srx);
    const struct {
        int groupType;
        const WaveList* list;
        int number;
        const char* line;
    } cases[] = {
        {0, &Lists().IntWaveList, 0, "--------------"},   {0, &Lists().IntWaveList, 1083, "1083 REV Metro"},
        {0, &Lists().IntWaveList, 28, "0028 SA Rhodes 1A"}, {2, &noBoards, 0, "0 "},
        {2, &noBoards, 127, "127 "},                       {2, &noBoards, 128, "128 "},
    };
    for (const auto& c : cases) EXPECT_EQ(WaveLineText(c.groupType, *c.list, c.number), c.line) << c.number;
    // No board in any slot: lines 0..127, all without a name.
    EXPECT_EQ(noBoards.count, 127);
    EXPECT_EQ(noBoards.entries.size(), 128u);
}

// Each board's names follow the previous board's last name, whatever blank
// lines a file ends with; slots without a readable file add nothing.
TEST(BoardWaveLists, BoardsFollowOneAnotherInSlotOrder) {
    Boards b;
    b.install(BoardKind::Srx, 0, 3, "Three 1\r\nThree 2\r\n\r\n  \r\n");
    b.boards.choose(BoardKind::Srx, 1, 4);  // no file
    b.install(BoardKind::Srx, 2, 1, Lines("One", 2));
    b.install(BoardKind::Srjv, 1, 7, Lines("Seven", 4));
    const WaveList srx = ReadBoardWaveList(b.extCards(), b.boards, BoardKind::Srx);
    const std::vector<std::string> expected{"", "Three 1", "Three 2", "One 1", "One 2"};
    EXPECT_EQ(srx.entries, expected);
    EXPECT_EQ(srx.count, 4);
    const WaveList srjv = ReadBoardWaveList(b.extCards(), b.boards, BoardKind::Srjv);
    EXPECT_EQ(srjv.count, 4);
    EXPECT_EQ(srjv.name(4), "Seven 4");
}

// A board file that cannot serve leaves the other boards' names, or the
// numbered fallback of 127 waves when no board gave a name; nothing is read
// past the largest wave number.
TEST(BoardWaveLists, BadBoardFiles) {
    std::string binary = "Wave\0\x01\x02\xFF", huge;
    binary.resize(9);
    for (int i = 0; i < 100000; ++i) huge += "W" + std::to_string(i) + "\n";
    const struct {
        const char* what;
        std::optional<std::string> file;  // nothing: missing
        bool folder;
        int count;
    } cases[] = {
        {"missing", std::nullopt, false, 127},
        {"empty", std::string(), false, 127},
        {"only blank lines", std::string("\n\n\r\n"), false, 127},
        {"binary", binary, false, 127},
        {"a folder", std::nullopt, true, 127},
        {"100,000 lines", huge, false, MaxWaveNumber},
    };
    for (const auto& c : cases) {
        Boards b;
        b.boards.choose(BoardKind::Srx, 0, 2);
        if (c.file) b.folder.write(BoardFileName(BoardKind::Srx, 2, 'w'), *c.file);
        if (c.folder) fs::create_directories(b.extCards() / BoardFileName(BoardKind::Srx, 2, 'w'));
        const WaveList list = ReadBoardWaveList(b.extCards(), b.boards, BoardKind::Srx);
        EXPECT_EQ(list.count, c.count) << c.what;
        EXPECT_EQ(list.entries.size(), static_cast<std::size_t>(c.count) + 1) << c.what;
    }
    // A full first board leaves no room for the second.
    Boards b;
    b.install(BoardKind::Srx, 0, 1, huge);
    b.install(BoardKind::Srx, 1, 2, Lines("Two", 3));
    const WaveList list = ReadBoardWaveList(b.extCards(), b.boards, BoardKind::Srx);
    EXPECT_EQ(list.count, MaxWaveNumber);
    EXPECT_EQ(list.name(MaxWaveNumber), "W" + std::to_string(MaxWaveNumber - 1));
}

TEST(SampleWaveList, FallsBackTo4096Numbers) {
    TempFolder folder;
    folder.write("samples.txt", Lines("Sample", 3));
    folder.write("empty.txt", std::string());
    folder.write("tabs.txt", std::string("Kick\tA\n"));
    fs::create_directories(fs::path(folder.path()) / "a-folder.txt");
    const struct {
        std::string path;
        int count;
        const char* first;
    } cases[] = {
        {folder.file("samples.txt"), 3, "Sample 1"}, {folder.file("tabs.txt"), 1, "Kick A"},
        {folder.file("a-folder.txt"), 4096, ""},     {folder.file("missing.txt"), 4096, ""},
        {folder.file("empty.txt"), 4096, ""},        {"", 4096, ""},
    };
    for (const auto& c : cases) {
        const WaveList list = ReadSampleWaveList(c.path);
        EXPECT_EQ(list.count, c.count) << c.path;
        EXPECT_EQ(list.entries.size(), static_cast<std::size_t>(c.count) + 1) << c.path;
        EXPECT_EQ(list.name(1), c.first) << c.path;
    }
}

// The bytes a choice sends: wave 28 on side L of an internal-group tone is
// type 0, group ID 1 and wave 28 as nibble quads; side R adds the R quad.
TEST(WaveChoiceBytes, NineOrThirteenBytes) {
    WaveChoice c;
    c.groupType = 0;
    c.groupId = 1;
    c.wave[0] = 28;
    c.wave[1] = 16384;
    EXPECT_EQ(WaveChoiceBytes(c, false), (Bytes{0, 0, 0, 0, 1, 0, 0, 1, 12}));
    EXPECT_EQ(WaveChoiceBytes(c, true), (Bytes{0, 0, 0, 0, 1, 0, 0, 1, 12, 4, 0, 0, 0}));
    const WaveChoice back = ReadWaveChoice(WaveChoiceBytes(c, true));
    EXPECT_EQ(back.groupType, 0);
    EXPECT_EQ(back.groupId, 1);
    EXPECT_EQ(back.wave[0], 28);
    EXPECT_EQ(back.wave[1], 16384);
    // A short image gives zeros for the bytes it lacks.
    EXPECT_EQ(ReadWaveChoice(Bytes{2, 0, 0, 0, 3}).wave[0], 0);
    EXPECT_EQ(ReadWaveChoice(Bytes{2, 0, 0, 0, 3}).groupId, 3);
}

TEST(WaveSelectCaption, ByTypeAndMode) {
    const struct {
        WaveSelectType type;
        int mode, part, tone, key, waveSlot, splitKey;
        const char* caption;
    } cases[] = {
        {WaveSelectType::Tone, PatchMode, 4, 0, 0, 0, 0, "Patch Tone: 1  Wave Select"},
        {WaveSelectType::Tone, PerformanceMode, 4, 3, 0, 0, 0, "Patch Tone: 4 [Part 5] Wave Select"},
        {WaveSelectType::Rhythm, RhythmMode, 0, 0, 39, 1, 0, "Rhythm Tone: C4 Wave: 2 Wave Select"},
        {WaveSelectType::Rhythm, PerformanceMode, 9, 0, 0, 3, 0, "Rhythm Tone: A0 Wave: 4 [Part 10] Wave Select"},
        {WaveSelectType::Sample, PatchMode, 0, 0, 0, 0, 87, "Partial Split Key: 88 Sample Select"},
        {WaveSelectType::Sample, PerformanceMode, 31, 0, 0, 0, 0, "Partial Split Key: 1 [Part 32] Sample Select"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WaveSelectCaption(c.type, c.mode, c.part, c.tone, c.key, c.waveSlot, c.splitKey), c.caption);
}

// The category jumps land on the internal waves their captions name.
TEST(WaveCategories, JumpsLandOnTheirWaves) {
    const auto& cats = WaveCategories;
    ASSERT_EQ(cats[4].caption, "Bass");
    EXPECT_TRUE(cats[4].jumps.empty());
    const struct {
        int category;
        std::size_t entry;
        const char* caption;
        const char* wave;
    } cases[] = {
        {0, 1, "&Rhodes", "0028 SA Rhodes 1A"}, {3, 8, "&Guitar Noise", "0606 Gt&BsNz MENU"}, {9, 1, "&Kick", "0721 Dry Kick"},
        {9, 11, "Reverse Hat", "1008 REV RkCIH1 p"}, {4, 0, "", "0232 Pick Bass A"},
    };
    for (const auto& c : cases) {
        const WaveCategory& cat = cats[c.category];
        const int wave = cat.jumps.empty() ? cat.wave : cat.jumps[c.entry].wave;
        if (!cat.jumps.empty()) {
            EXPECT_EQ(cat.jumps[c.entry].caption, c.caption);
        }
        EXPECT_EQ(Lists().IntWaveList.name(wave).substr(0, std::string(c.wave).size()), c.wave) << c.caption;
    }
    for (const WaveCategory& cat : cats)
        for (const WaveJump& j : cat.jumps) EXPECT_LE(j.wave, Lists().IntWaveList.count) << j.caption;
}

TEST(WaveListColumns, OnePer1800Twips) {
    const std::pair<int, int> cases[] = {{0, 1}, {1799, 1}, {2200, 1}, {3600, 2}, {11700, 6}};
    for (const auto& [width, columns] : cases) EXPECT_EQ(WaveListColumns(width), columns) << width;
}
