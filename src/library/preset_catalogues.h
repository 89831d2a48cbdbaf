// The name catalogues of patches, rhythm sets and performances: 128 positions
// in each of 34 bank columns (USER, PR-A..PR-G, GM-1, GM-2, CD-A..CD-H,
// XP-A..XP-H, SR-A..SR-H). The user column follows the user image, the
// factory columns are fixed tables read from the program's data, the card
// columns hold placeholders and the expansion-board columns the names of the
// boards installed. The board wave lists and the sample list are read here too.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "catalogues/name_files.h"
#include "catalogues/wave_lists.h"
#include "ground/images.h"

namespace melkora {

constexpr int CatalogueColumns = 34;
constexpr int CataloguePositions = 128;

namespace bank {
constexpr int User = 0, PresetA = 1, PresetG = 7, Gm1 = 8, Gm2 = 9, CardA = 10, SrxA = 18, SrjvA = 26;
}

class NameGrid {
public:
    // The name at a column and position; outside the grid the empty text.
    const std::string& at(int column, int position) const;
    void set(int column, int position, std::string name);

private:
    std::array<std::array<std::string, CataloguePositions>, CatalogueColumns> names_;
};

struct GM2Sound {
    int variation;  // the bank select LSB
    int program;    // 0..127
};

// GM2 sounds 0..255 in order of program, then variation.
GM2Sound GM2SoundToBank(int sound);
int BankToGM2Sound(int variation, int program);

class PresetCatalogues {
public:
    explicit PresetCatalogues(std::filesystem::path resources = DefaultResourceFolder());

    // Fills every catalogue and the board and sample wave lists once; a second
    // call does nothing. `sampleList` is the sample-list file of the settings.
    void LoadCatalogues(const MemoryImages& images, const ExpansionBoards& boards,
                        const std::filesystem::path& sampleList);
    // Reads the board names and wave lists and the sample list again, after
    // the installed boards changed.
    void RefreshBoardNames(const ExpansionBoards& boards, const std::filesystem::path& sampleList);
    // Takes the name (and, for a patch, the category) of user record `n` of
    // `area` (UserPatch, UserRhythm or UserPerformance) from the user image;
    // called whenever such a record arrives. Other areas are ignored.
    void refreshUserName(const MemoryImages& images, Area area, int n);

    NameGrid patchNames;
    // Category codes beside the patch names, indexes of PatchCategoryList.
    std::array<std::array<int, CataloguePositions>, CatalogueColumns> patchCategories{};
    NameGrid rhythmNames;
    NameGrid performanceNames;  // columns 0 (user) and 1 (factory)

    WaveList SrjvWaveList, SrxWaveList, SampleWaveList;

    // Program files that could not be read; their columns stay empty.
    std::vector<std::filesystem::path> missingFiles;

private:
    std::filesystem::path resources_;
    bool loaded_ = false;

    std::optional<std::vector<std::string>> readProgramFile(const char* name);
    void loadFactoryTables();
    void fillCardPlaceholders();
    void readBoardNames(const ExpansionBoards& boards, char suffix, NameGrid& grid);
};

}  // namespace melkora
