#include "library/preset_catalogues.h"

#include <numeric>
#include <string_view>

#include "memory/patch_structures.h"

namespace melkora {

namespace {

const std::string Empty;

// Sounds per GM2 program 0..127 (variations 0, 1, ...).
constexpr int GM2Variations[128] = {
    3, 2, 2, 2, 4, 5, 4, 2, 1, 1, 1, 2, 2, 1, 3, 1, 4, 3, 1, 3, 2, 2, 1, 1, 4, 4, 2, 3, 4, 2, 3, 2,
    1, 2, 1, 1, 1, 1, 5, 4, 2, 1, 1, 1, 1, 1, 2, 1, 3, 1, 2, 1, 2, 2, 2, 4, 2, 3, 1, 2, 2, 2, 4, 3,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 3, 5, 1, 1, 2, 1, 1, 2, 1, 2, 1, 2, 1, 1, 1, 1,
    1, 1, 2, 1, 1, 1, 3, 1, 2, 1, 1, 2, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 3, 1, 3, 2, 6, 4, 6, 10, 6, 4,
};
constexpr int GM2Sounds = 256;

// Rhythm sets of the preset banks: positions 0 and 1 of PR-A..PR-G.
constexpr const char* PresetRhythmSets[7][2] = {
    {"PopDrumSet 1", "PopDrumSet 2"}, {"PowerDrumSet", "RaveDrumSet"}, {"JazzDrumSet2", "OrchDrumSet"},
    {"PowerDrmSet2", "PowerRaveSet"}, {"XV Pop Kit", "XV Rock Kit"},   {"XV Jazz Kit", "XV Rust Kit"},
    {"XV WayHipKit", "XV Bully Kit"},
};
constexpr const char* GM2RhythmSets[] = {"GM2 STANDARD", "GM2 ROOM",  "GM2 POWER",    "GM2 ELECTRIC", "GM2 ANALOG",
                                         "GM2 JAZZ",     "GM2 BRUSH", "GM2 ORCHSTRA", "GM2 SFX"};

// The preset categories file names each preset patch's category in a broader
// set of short codes; this is how each code maps to our category numbers
// (PatchCategoryList). Where a code has no entry of the same meaning the
// closer one is taken: bell pads are bright pads, synth pads soft pads, synth
// leads hard leads, poly synths other synths, sequence synths techno synths,
// scat voices the choir, harpsichord, clavinet and celesta keyboards.
struct CategoryCode {
    std::string_view code;
    int category;
};
constexpr CategoryCode PresetCategoryCodes[] = {
    {"Ac.PNO", 1},   {"PopPNO", 1},  {"EP1", 2},       {"EP2", 2},      {"CLAV", 3},    {"HPCD", 3},
    {"CELE", 3},     {"BELL", 4},    {"MLT", 5},       {"E.ORG", 6},    {"P.ORG", 6},   {"HRM", 8},
    {"AGT", 9},      {"EGT", 10},    {"DGT", 11},      {"Ac.BS", 12},   {"E.BS", 12},   {"Syn.BS", 13},
    {"Ens.STR", 14}, {"Solo.STR", 14}, {"ORC", 15},    {"HIT", 16},     {"WND", 17},    {"FLT", 18},
    {"Ens.BRS", 19}, {"Solo.BRS", 19}, {"Syn.BRS", 20}, {"SAX", 21},    {"Syn.LD", 22}, {"Syn.SEQ", 24},
    {"PLS", 25},     {"Syn.FX", 26}, {"POLYKEY", 27},  {"BELLPAD", 28}, {"Syn.PAD", 29}, {"VOX", 30},
    {"SCAT", 30},    {"PLK/STK", 31}, {"PRC", 34},     {"SFX", 35},     {"BTS", 36},    {"DRM", 37},
};

int PresetCategory(std::string_view line) {
    const std::string_view code = line.substr(0, line.find('\t'));
    for (const CategoryCode& c : PresetCategoryCodes)
        if (c.code == code) return c.category;
    return 0;
}

// Categories of the GM2 sounds by the General MIDI program: each family of
// eight programs has one category, with the exceptions listed after it.
constexpr int GMFamilyCategory[16] = {
    1,   // pianos
    5,   // chromatic percussion
    6,   // organs
    9,   // guitars
    12,  // basses
    14,  // strings
    14,  // ensembles
    19,  // brass
    21,  // reeds
    18,  // pipes
    22,  // synth leads
    29,  // synth pads
    26,  // synth effects
    32,  // ethnic
    34,  // percussive
    35,  // sound effects
};
constexpr std::pair<int, int> GMProgramCategory[] = {
    {4, 2},   {5, 2},   {6, 3},   {7, 3},                      // electric pianos, harpsichord, clavinet
    {8, 3},   {10, 4},  {14, 4},  {15, 32},                    // celesta, music box, tubular bells, dulcimer
    {21, 7},  {22, 8},  {23, 7},                               // accordions, harmonica
    {26, 10}, {27, 10}, {28, 10}, {29, 11}, {30, 11}, {31, 10},  // electric and distorted guitars
    {38, 13}, {39, 13},                                        // synth basses
    {46, 31}, {47, 34},                                        // harp, timpani
    {52, 30}, {53, 30}, {54, 30}, {55, 16},                    // voices, orchestra hit
    {62, 20}, {63, 20},                                        // synth brass
    {68, 17}, {69, 17}, {70, 17}, {71, 17},                    // oboe, English horn, bassoon, clarinet
};

int GMCategory(int program) {
    for (const auto& [p, category] : GMProgramCategory)
        if (p == program) return category;
    return GMFamilyCategory[program / 8];
}

std::string Placeholder(const char* prefix, int n, int position) {
    return prefix + std::to_string(n) + " " + std::to_string(position);
}

std::string InstrumentName(std::string_view name) { return std::string(name.substr(0, NameLength)); }

std::string UserName(const MemoryImages& images, Area area, int n) {
    const Bytes name = images.FetchBlock(area, n, block::Common, 0, 0, NameLength);
    return std::string(name.begin(), name.end());
}

}  // namespace

const std::string& NameGrid::at(int column, int position) const {
    if (column < 0 || column >= CatalogueColumns || position < 0 || position >= CataloguePositions) return Empty;
    return names_[column][position];
}

void NameGrid::set(int column, int position, std::string name) {
    if (column < 0 || column >= CatalogueColumns || position < 0 || position >= CataloguePositions) return;
    names_[column][position] = std::move(name);
}

GM2Sound GM2SoundToBank(int sound) {
    if (sound < 0 || sound >= GM2Sounds) return {-1, -1};
    int program = 0;
    while (sound >= GM2Variations[program]) sound -= GM2Variations[program++];
    return {sound, program};
}

int BankToGM2Sound(int variation, int program) {
    if (program < 0 || program > 127 || variation < 0 || variation >= GM2Variations[program]) return -1;
    return std::accumulate(GM2Variations, GM2Variations + program, 0) + variation;
}

PresetCatalogues::PresetCatalogues(std::filesystem::path resources) : resources_(std::move(resources)) {}

std::optional<std::vector<std::string>> PresetCatalogues::readProgramFile(const char* name) {
    auto lines = ReadNameFile(resources_ / name);
    if (!lines) missingFiles.push_back(resources_ / name);
    return lines;
}

void PresetCatalogues::LoadCatalogues(const MemoryImages& images, const ExpansionBoards& boards,
                                      const std::filesystem::path& sampleList) {
    if (loaded_) return;
    loaded_ = true;
    for (int n = 0; n < UserPatches; ++n) refreshUserName(images, Area::UserPatch, n);
    for (int n = 0; n < UserRhythmSets; ++n) refreshUserName(images, Area::UserRhythm, n);
    for (int n = 0; n < UserPerformances; ++n) refreshUserName(images, Area::UserPerformance, n);
    loadFactoryTables();
    fillCardPlaceholders();
    RefreshBoardNames(boards, sampleList);
}

void PresetCatalogues::loadFactoryTables() {
    if (auto names = readProgramFile("presets_patch.txt"))
        for (int i = 0; i < static_cast<int>(names->size()) && i < 7 * CataloguePositions; ++i)
            patchNames.set(bank::PresetA + i / CataloguePositions, i % CataloguePositions, InstrumentName((*names)[i]));
    if (auto codes = readProgramFile("presets_patch_categories.txt"))
        for (int i = 0; i < static_cast<int>(codes->size()) && i < 7 * CataloguePositions; ++i)
            patchCategories[bank::PresetA + i / CataloguePositions][i % CataloguePositions] = PresetCategory((*codes)[i]);
    // GM2 sounds: "program<TAB>variation<TAB>name", sound n on line n + 1.
    if (auto sounds = readProgramFile("gm2_sounds.txt"))
        for (int n = 0; n < static_cast<int>(sounds->size()) && n < GM2Sounds; ++n) {
            const std::string& line = (*sounds)[n];
            const auto tab = line.rfind('\t');
            const int column = bank::Gm1 + n / CataloguePositions, position = n % CataloguePositions;
            patchNames.set(column, position, InstrumentName(tab == std::string::npos ? line : line.substr(tab + 1)));
            patchCategories[column][position] = GMCategory(GM2SoundToBank(n).program);
        }
    for (int b = 0; b < 7; ++b)
        for (int p = 0; p < 2; ++p) rhythmNames.set(bank::PresetA + b, p, PresetRhythmSets[b][p]);
    for (int p = 0; p < static_cast<int>(std::size(GM2RhythmSets)); ++p) rhythmNames.set(bank::Gm1, p, GM2RhythmSets[p]);
    if (auto names = readProgramFile("presets_performance.txt"))
        for (int p = 0; p < static_cast<int>(names->size()) && p < UserPerformances; ++p)
            performanceNames.set(1, p, InstrumentName((*names)[p]));
}

void PresetCatalogues::fillCardPlaceholders() {
    for (int k = 0; k < 8; ++k)
        for (int i = 0; i < CataloguePositions; ++i) {
            patchNames.set(bank::CardA + k, i, Placeholder("cd ", k, i));
            rhythmNames.set(bank::CardA + k, i, Placeholder("cdR ", k, i));
        }
}

void PresetCatalogues::readBoardNames(const ExpansionBoards& boards, char suffix, NameGrid& grid) {
    for (BoardKind kind : {BoardKind::Srx, BoardKind::Srjv}) {
        const int firstColumn = kind == BoardKind::Srx ? bank::SrxA : bank::SrjvA;
        const char* patchPrefix = kind == BoardKind::Srx ? "sr " : "sj ";
        for (int slot = 0; slot < 4; ++slot) {
            const int board = boards.boardSlots(kind)[slot].board;
            // Positions the board's file does not name keep a placeholder, so a
            // name of a board that was there before never lingers.
            for (int c = firstColumn + 2 * slot; c < firstColumn + 2 * slot + 2; ++c) {
                for (int i = 0; i < CataloguePositions; ++i) {
                    grid.set(c, i, Placeholder(suffix == 'p' ? patchPrefix : "srxR ", c - bank::SrxA, i));
                    if (suffix == 'p') patchCategories[c][i] = 0;
                }
            }
            if (board <= 0) continue;
            const auto names = ReadNameFile(resources_ / "ExtCards" / BoardFileName(kind, board, suffix));
            if (!names) continue;
            for (int i = 0; i < static_cast<int>(names->size()) && i < 2 * CataloguePositions; ++i)
                grid.set(firstColumn + 2 * slot + i / CataloguePositions, i % CataloguePositions,
                         InstrumentName((*names)[i]));
        }
    }
}

void PresetCatalogues::RefreshBoardNames(const ExpansionBoards& boards, const std::filesystem::path& sampleList) {
    readBoardNames(boards, 'p', patchNames);
    readBoardNames(boards, 'r', rhythmNames);
    const auto extCards = resources_ / "ExtCards";
    SrxWaveList = ReadBoardWaveList(extCards, boards, BoardKind::Srx);
    SrjvWaveList = ReadBoardWaveList(extCards, boards, BoardKind::Srjv);
    SampleWaveList = ReadSampleWaveList(sampleList);
}

void PresetCatalogues::refreshUserName(const MemoryImages& images, Area area, int n) {
    if (n < 0 || n >= LayoutOf(area).selectors) return;
    switch (area) {
        case Area::UserPatch: {
            patchNames.set(bank::User, n, UserName(images, area, n));
            // A short user image (read from a short file) has no category byte there: 0.
            patchCategories[bank::User][n] = images.FetchByte(area, n, block::Common, 0, NameLength);
            break;
        }
        case Area::UserRhythm: rhythmNames.set(bank::User, n, UserName(images, area, n)); break;
        case Area::UserPerformance: performanceNames.set(bank::User, n, UserName(images, area, n)); break;
        default: break;
    }
}

}  // namespace melkora
