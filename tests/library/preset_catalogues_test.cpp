/*
 * Tests for PresetCatalogues, which fills name and category grids for each bank column from three
 * sources: factory tables, expansion board name files, and user records received into
 * MemoryImages. Also covered are GM2 sound numbering and the bank selects of expansion boards. The
 * factory tests share one loaded instance. The board tests write their own name files into a
 * scratch folder and load from it, sometimes refreshing the board names afterwards to check that
 * old names are replaced.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string_view>

#include "catalogues/value_lists.h"
#include "library/preset_catalogues.h"

using namespace melkora;
namespace fs = std::filesystem;

namespace {

// A scratch program folder with an ExtCards folder, removed afterwards.
class ScratchResources {
public:
    ScratchResources() {
        // The folder is named after the running test, which keeps each test's files apart. It is
        // cleared first in case an earlier run left it behind.
        path_ = fs::temp_directory_path() /
                ("melkora-catalogues-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(path_);
        fs::create_directories(path_ / "ExtCards");
    }
    ~ScratchResources() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

    // Writes `count` lines "<stem> 1" .. "<stem> count" to ExtCards/<file>.
    void board(const std::string& file, const std::string& stem, int count) const {
        std::ofstream out(path_ / "ExtCards" / file);
        // Lines are numbered from 1 and end in CRLF.
        for (int i = 1; i <= count; ++i) out << stem << " " << i << "\r\n";
    }

private:
    fs::path path_;
};

const PresetCatalogues& Factory() {
    // Built on the first call and shared by every later caller, loaded from empty images with no
    // boards and no sample list.
    static const PresetCatalogues catalogues = [] {
        PresetCatalogues c;
        MemoryImages images;
        c.LoadCatalogues(images, ExpansionBoards{}, {});
        return c;
    }();
    return catalogues;
}

}  // namespace

TEST(Gm2Sounds, NumberingByProgramAndVariation) {
    const struct {
        int sound, program, variation;
    } cases[] = {{0, 0, 0}, {2, 0, 2}, {3, 1, 0}, {40, 17, 0}, {42, 17, 2}, {127, 59, 1}, {128, 60, 0}, {255, 127, 3}};
    // Sounds run in order of program, then variation: 2 is program 0 variation 2, 3 starts program
    // 1, and 255 is program 127 variation 3. Each mapping must round-trip through BankToGM2Sound.
    for (const auto& c : cases) {
        const GM2Sound s = GM2SoundToBank(c.sound);
        EXPECT_EQ(s.program, c.program) << c.sound;
        EXPECT_EQ(s.variation, c.variation) << c.sound;
        EXPECT_EQ(BankToGM2Sound(c.variation, c.program), c.sound);
    }
    // 256 is past the last sound and gives program -1. Asking for a variation the program lacks
    // gives -1 as well.
    EXPECT_EQ(GM2SoundToBank(256).program, -1);
    EXPECT_EQ(BankToGM2Sound(1, 18), -1);  // program 18 has one sound only
}

TEST(Gm2Sounds, TableAgreesWithTheSoundFile) {
    const auto lines = ReadNameFile(DefaultResourceFolder() / "gm2_sounds.txt");
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->size(), 256u);
    for (int n = 0; n < 256; ++n) {
        const GM2Sound s = GM2SoundToBank(n);
        // rfind at position 0 is a prefix test: line n must start with its program, a tab, its
        // variation and another tab.
        EXPECT_EQ((*lines)[n].rfind(std::to_string(s.program) + "\t" + std::to_string(s.variation) + "\t", 0), 0u)
            << "sound " << n << ": " << (*lines)[n];
    }
}

TEST(PresetCatalogues, FactoryColumns) {
    const PresetCatalogues& c = Factory();
    ASSERT_TRUE(c.missingFiles.empty());
    const struct {
        // Points at one of the three grids, so a single loop can check them all.
        const NameGrid PresetCatalogues::*grid;
        int column, position;
        const char* name;
    } cases[] = {
        {&PresetCatalogues::patchNames, 1, 0, "128VoicePno"},   {&PresetCatalogues::patchNames, 1, 127, "RockYurSocks"},
        {&PresetCatalogues::patchNames, 2, 0, "Dist Gtr 1"},    {&PresetCatalogues::patchNames, 2, 127, "Mute TP mod"},
        {&PresetCatalogues::patchNames, 3, 127, "Terminate"},   {&PresetCatalogues::patchNames, 4, 0, "Echo Piano"},
        {&PresetCatalogues::patchNames, 5, 127, "Powerwiggle"}, {&PresetCatalogues::patchNames, 6, 0, "80s Retrosyn"},
        {&PresetCatalogues::patchNames, 7, 127, "St.LoFiNoise"}, {&PresetCatalogues::patchNames, 8, 0, "Piano 1"},
        {&PresetCatalogues::patchNames, 8, 127, "MuteTrumpet2"}, {&PresetCatalogues::patchNames, 9, 0, "French Horns"},
        {&PresetCatalogues::patchNames, 9, 127, "Explosion"},   {&PresetCatalogues::patchNames, 10, 5, "cd 0 5"},
        {&PresetCatalogues::patchNames, 17, 127, "cd 7 127"},   {&PresetCatalogues::rhythmNames, 1, 0, "PopDrumSet 1"},
        {&PresetCatalogues::rhythmNames, 7, 1, "XV Bully Kit"}, {&PresetCatalogues::rhythmNames, 8, 8, "GM2 SFX"},
        {&PresetCatalogues::rhythmNames, 8, 9, ""},             {&PresetCatalogues::rhythmNames, 9, 0, ""},
        {&PresetCatalogues::rhythmNames, 12, 3, "cdR 2 3"},     {&PresetCatalogues::performanceNames, 1, 0, "Seq:Template"},
        {&PresetCatalogues::performanceNames, 1, 62, "S H / Pad"}, {&PresetCatalogues::performanceNames, 1, 63, "Drone / Pipe"},
        {&PresetCatalogues::performanceNames, 2, 0, ""},
    };
    // Columns without a factory table hold placeholders such as "cd 0 5" at column 10, position 5,
    // or "cd 7 127" at column 17; an empty string marks a position with no name.
    for (const auto& k : cases) EXPECT_EQ((c.*k.grid).at(k.column, k.position), k.name) << k.column << "/" << k.position;
}

TEST(PresetCatalogues, EveryFactoryPatchHasACategory) {
    const PresetCatalogues& c = Factory();
    // Every factory column from PresetA to Gm2, at every position, must have a category from 1 to
    // 38.
    for (int column = bank::PresetA; column <= bank::Gm2; ++column)
        for (int p = 0; p < CataloguePositions; ++p) {
            const int category = c.patchCategories[column][p];
            EXPECT_TRUE(category >= 1 && category <= 38) << column << "/" << p << " " << c.patchNames.at(column, p);
        }
    const ValueLists lists;
    const struct {
        int program;
        const char* category;
    } gm[] = {{0, "Acoustic Piano"}, {4, "Electric Piano"}, {29, "Distortion Guitar"}, {66, "Sax"}, {127, "Sound FX"}};
    for (const auto& k : gm) {
        // Variation 0 gives the program's first sound, whose category sits in column Gm1 + sound /
        // 128 at position sound % 128.
        const int sound = BankToGM2Sound(0, k.program);
        EXPECT_EQ(ListText(lists.PatchCategoryList, c.patchCategories[bank::Gm1 + sound / 128][sound % 128]), k.category)
            << "program " << k.program;
    }
    EXPECT_EQ(ListText(lists.PatchCategoryList, c.patchCategories[bank::PresetA][0]), "Acoustic Piano");
}

TEST(PresetCatalogues, BoardSlotsWithoutNamesHoldPlaceholders) {
    ScratchResources dir;
    dir.board("SRX-1p.txt", "Srx", 3);
    ExpansionBoards boards;
    // Srx slot 0 gets board 1, whose name file holds three lines.
    boards.choose(BoardKind::Srx, 0, 1);  // slot 2 stays empty
    boards.choose(BoardKind::Srjv, 3, 7);  // no file for this board
    PresetCatalogues c(dir.path());
    c.LoadCatalogues(MemoryImages{}, boards, {});
    const struct {
        const NameGrid PresetCatalogues::*grid;
        int column, position;
        const char* name;
    } cases[] = {
        {&PresetCatalogues::patchNames, 18, 0, "Srx 1"},      {&PresetCatalogues::patchNames, 18, 2, "Srx 3"},
        {&PresetCatalogues::patchNames, 18, 3, "sr 0 3"},     {&PresetCatalogues::patchNames, 19, 0, "sr 1 0"},
        {&PresetCatalogues::patchNames, 20, 0, "sr 2 0"},     {&PresetCatalogues::patchNames, 20, 127, "sr 2 127"},
        {&PresetCatalogues::patchNames, 21, 0, "sr 3 0"},     {&PresetCatalogues::patchNames, 21, 127, "sr 3 127"},
        {&PresetCatalogues::patchNames, 26, 0, "sj 8 0"},     {&PresetCatalogues::patchNames, 33, 127, "sj 15 127"},
        {&PresetCatalogues::rhythmNames, 18, 0, "srxR 0 0"},  {&PresetCatalogues::rhythmNames, 20, 9, "srxR 2 9"},
        {&PresetCatalogues::rhythmNames, 33, 1, "srxR 15 1"},
    };
    // Column 18 has the three names from the file, then placeholders from position 3 on. Columns
    // with no file hold placeholders whose first number is the column minus 18, such as "sr 1 0"
    // at column 19 and "sj 8 0" at column 26.
    for (const auto& k : cases) EXPECT_EQ((c.*k.grid).at(k.column, k.position), k.name) << k.column << "/" << k.position;
}

TEST(PresetCatalogues, BoardNameFileFillsTwoBanks) {
    ScratchResources dir;
    dir.board("SRJV-5p.txt", "Old", 256);
    dir.board("SRJV-6p.txt", "A long board name", 255);
    dir.board("SRJV-6r.txt", "Kit", 300);
    ExpansionBoards boards;
    boards.choose(BoardKind::Srjv, 0, 5);
    PresetCatalogues c(dir.path());
    c.LoadCatalogues(MemoryImages{}, boards, {});
    ASSERT_EQ(c.patchNames.at(27, 127), "Old 256");

    boards.choose(BoardKind::Srjv, 0, 6);
    // RefreshBoardNames reloads the board names, now from board 6's files.
    c.RefreshBoardNames(boards, {});
    const struct {
        const NameGrid PresetCatalogues::*grid;
        int column, position;
        const char* name;
    } cases[] = {
        {&PresetCatalogues::patchNames, 26, 0, "A long board"},   // names are cut to 12 characters
        {&PresetCatalogues::patchNames, 26, 127, "A long board"},
        {&PresetCatalogues::patchNames, 27, 126, "A long board"},
        {&PresetCatalogues::patchNames, 27, 127, "sj 9 127"},     // line 256 is missing: no old name lingers
        {&PresetCatalogues::rhythmNames, 26, 0, "Kit 1"},
        {&PresetCatalogues::rhythmNames, 27, 127, "Kit 256"},     // lines past 256 are ignored
    };
    for (const auto& k : cases) EXPECT_EQ((c.*k.grid).at(k.column, k.position), k.name) << k.column << "/" << k.position;
}

TEST(PresetCatalogues, BoardAndSampleWaveLists) {
    ScratchResources dir;
    dir.board("SRX-2w.txt", "Two", 3);
    dir.board("SRX-4w.txt", "Four", 2);
    dir.board("samples.txt", "Sample", 5);
    ExpansionBoards boards;
    boards.choose(BoardKind::Srx, 0, 2);
    boards.choose(BoardKind::Srx, 1, 3);  // file missing: adds nothing
    boards.choose(BoardKind::Srx, 2, 4);
    PresetCatalogues c(dir.path());
    c.LoadCatalogues(MemoryImages{}, boards, dir.path() / "ExtCards" / "samples.txt");
    EXPECT_EQ(c.SrxWaveList.count, 5);
    EXPECT_EQ(c.SrxWaveList.name(3), "Two 3");
    // Wave names from the chosen boards are joined in slot order and numbered from 1. Three come
    // from board 2 and two from board 4, giving a count of 5.
    EXPECT_EQ(c.SrxWaveList.name(4), "Four 1");
    // With no SRJV board chosen, the list holds 127 empty names.
    EXPECT_EQ(c.SrjvWaveList.count, 127);
    EXPECT_EQ(c.SrjvWaveList.name(127), "");
    EXPECT_EQ(c.SampleWaveList.count, 5);
    EXPECT_EQ(c.SampleWaveList.name(1), "Sample 1");

    c.RefreshBoardNames(ExpansionBoards{}, dir.path() / "no-such-list.txt");
    // Refreshing with no boards and a missing sample list puts the counts back to 127 and 4096.
    EXPECT_EQ(c.SrxWaveList.count, 127);
    EXPECT_EQ(c.SampleWaveList.count, 4096);
}

TEST(PresetCatalogues, ReceivedUserRecordsReplaceColumnZero) {
    MemoryImages images;
    PresetCatalogues c;
    c.LoadCatalogues(images, ExpansionBoards{}, {});
    const std::string_view name = "Brass Sect  ";
    Bytes common(name.begin(), name.end());
    // The common block is the 12-byte name followed by the category byte.
    common.push_back(19);  // category after the name
    const struct {
        Area area;
        int n;
        const NameGrid PresetCatalogues::*grid;
    } cases[] = {{Area::UserPatch, 5, &PresetCatalogues::patchNames},
                 {Area::UserRhythm, 3, &PresetCatalogues::rhythmNames},
                 {Area::UserPerformance, 63, &PresetCatalogues::performanceNames}};
    for (const auto& k : cases) {
        images.StoreBlock(k.area, k.n, block::Common, 0, 0, common);
        // refreshUserName copies the stored block's name into the user column of the grid for that
        // area.
        c.refreshUserName(images, k.area, k.n);
        EXPECT_EQ((c.*k.grid).at(bank::User, k.n), name);
    }
    // Only patches store a category here. Patch 4 was never received, so it keeps 0.
    EXPECT_EQ(c.patchCategories[bank::User][5], 19);
    EXPECT_EQ(c.patchCategories[bank::User][4], 0);
    // A user position with no received record reads as 12 NUL bytes.
    EXPECT_EQ(c.patchNames.at(bank::User, 6), std::string(12, '\0'));
    c.refreshUserName(images, Area::UserPatch, 128);  // outside the bank: ignored
    c.refreshUserName(images, Area::PatchSlot, 5);    // not a user record: ignored
    EXPECT_EQ(c.patchNames.at(bank::User, 5), name);
}

TEST(PresetCatalogues, LoadsOnceAndReportsMissingFiles) {
    ScratchResources dir;  // no factory tables at all
    MemoryImages images;
    PresetCatalogues c(dir.path());
    c.LoadCatalogues(images, ExpansionBoards{}, {});
    // Four factory tables are missing and patch column 1 stays empty. Rhythm column 1 and the
    // placeholder columns are still filled.
    EXPECT_EQ(c.missingFiles.size(), 4u);
    EXPECT_EQ(c.patchNames.at(1, 0), "");
    EXPECT_EQ(c.rhythmNames.at(1, 0), "PopDrumSet 1");
    EXPECT_EQ(c.patchNames.at(10, 0), "cd 0 0");

    const std::string_view name = "Changed     ";
    images.StoreBlock(Area::UserPatch, 0, block::Common, 0, 0, Bytes(name.begin(), name.end()));
    // The second load changes nothing: the user name stored since the first load does not appear,
    // and the missing-file list does not grow.
    c.LoadCatalogues(images, ExpansionBoards{}, {});
    EXPECT_EQ(c.patchNames.at(bank::User, 0), std::string(12, '\0'));
    EXPECT_EQ(c.missingFiles.size(), 4u);
}

TEST(ExpansionBoards, BankSelectPerBoard) {
    const struct {
        BoardKind kind;
        int board, patchMsb, patchLsb, rhythmMsb, rhythmLsb;
    } cases[] = {{BoardKind::Srjv, 3, 89, 4, 88, 4}, {BoardKind::Srjv, 64, 89, 126, 88, 126},
                 {BoardKind::Srjv, 65, 91, 0, 90, 0}, {BoardKind::Srjv, 0, 0, 0, 0, 0}, {BoardKind::Srx, 5, 0, 0, 0, 0}};
    for (const auto& k : cases) {
        ExpansionBoards boards;
        // Each SRJV board number gives its own MSB and LSB for patches and for rhythms. Board 0
        // and any SRX board give all zeros.
        boards.choose(k.kind, 1, k.board);
        const BoardSlot& s = boards.boardSlots(k.kind)[1];
        EXPECT_EQ(s.board, k.board);
        EXPECT_EQ(s.patchMsb, k.patchMsb) << k.board;
        EXPECT_EQ(s.patchLsb, k.patchLsb) << k.board;
        EXPECT_EQ(s.rhythmMsb, k.rhythmMsb) << k.board;
        EXPECT_EQ(s.rhythmLsb, k.rhythmLsb) << k.board;
    }
    // A file name is the board kind, a dash, the board number and a letter: 'p' for patches, 'r'
    // for rhythms, 'w' for waves.
    EXPECT_EQ(BoardFileName(BoardKind::Srx, 1, 'w'), "SRX-1w.txt");
    EXPECT_EQ(BoardFileName(BoardKind::Srjv, 5, 'p'), "SRJV-5p.txt");
}
