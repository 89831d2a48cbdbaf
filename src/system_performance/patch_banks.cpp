/*
 * Maps a bank button, a list item and a row to the bank select MSB, LSB and program that choose a
 * patch or rhythm set, and to its place in the name catalogues. PatchBankItems gives each bank's
 * list labels from the bank name catalogue, PatchBankRows the number of rows, and PatchBankEntry
 * checks both limits before filling the entry bank by bank. The File bank has no rows and no
 * entries.
 */
#include "system_performance/patch_banks.h"

#include <iterator>

#include "catalogues/value_lists.h"
#include "library/preset_catalogues.h"

namespace melkora {

namespace {

constexpr int PatchMsb = 87, RhythmMsb = 86, Gm2Msb = 121, GmDrumMsb = 120;
constexpr int PresetLsb = 64, CardLsb = 32;
constexpr int PatchPresetBanks = 7, Cards = 8, BoardBanks = 16, GmBanks = 2;
constexpr int UserRhythmRows = 4, PresetRhythmRows = 14;
// GM drum sets by program number, rows 0..8.
constexpr int GmDrumPrograms[] = {0, 8, 16, 24, 25, 32, 40, 48, 56};

// Returns the bank names of `count` consecutive catalogue groups, starting at firstGroup.
std::vector<std::string> Labels(const ValueLists& lists, int firstGroup, int count) {
    std::vector<std::string> out;
    for (int g = firstGroup; g < firstGroup + count; ++g) out.push_back(ListText(lists.BankNameList, g));
    return out;
}

}  // namespace

std::vector<std::string> PatchBankItems(bool rhythm, PatchBank bank, const ValueLists& lists) {
    switch (bank) {
        // Preset and GM rhythm sets have no list; their rows are offered directly.
        case PatchBank::Preset: return rhythm ? std::vector<std::string>{} : Labels(lists, bank::PresetA, PatchPresetBanks);
        case PatchBank::Gm: return rhythm ? std::vector<std::string>{} : Labels(lists, bank::Gm1, GmBanks);
        case PatchBank::Card: return Labels(lists, bank::CardA, Cards);
        case PatchBank::Exp: return Labels(lists, bank::SrxA, BoardBanks);
        default: return {};
    }
}

int PatchBankRows(bool rhythm, PatchBank bank) {
    if (bank == PatchBank::File) return 0;
    // Every patch bank except File offers a full catalogue column of rows.
    if (!rhythm) return CataloguePositions;
    switch (bank) {
        case PatchBank::User: return UserRhythmRows;
        case PatchBank::Preset: return PresetRhythmRows;
        case PatchBank::Gm: return static_cast<int>(std::size(GmDrumPrograms));
        default: return CataloguePositions;
    }
}

std::optional<BankEntry> PatchBankEntry(bool rhythm, PatchBank bank, int item, int row, const ExpansionBoards& boards,
                                        const ValueLists& lists) {
    const int items = static_cast<int>(PatchBankItems(rhythm, bank, lists).size());
    // The item is checked only for banks that have a list; banks without one ignore it.
    if (row < 0 || row >= PatchBankRows(rhythm, bank) || (items > 0 && (item < 0 || item >= items))) return std::nullopt;
    const int msb = rhythm ? RhythmMsb : PatchMsb;
    // The defaults are the User bank's values: LSB 0, group 0, and both program and index equal to
    // the row.
    BankEntry e{msb, 0, row, 0, row, "", ""};
    switch (bank) {
        case PatchBank::User: break;
        case PatchBank::Preset:
            if (rhythm) {  // two sets in each preset bank
                // Example: rhythm row 5 gets LSB 64 + 2 = 66, program and index 1, group PresetA +
                // 2.
                e.lsb = PresetLsb + row / 2;
                e.program = e.index = row % 2;
                e.group = bank::PresetA + row / 2;
            } else {
                e.lsb = PresetLsb + item;
                e.group = bank::PresetA + item;
            }
            break;
        case PatchBank::Gm:
            if (rhythm) {
                e.msb = GmDrumMsb;
                e.program = GmDrumPrograms[row];
                e.group = bank::Gm1;
            } else {
                // GM patches number both items as one run: item 1 row 3 becomes index 3 +
                // CataloguePositions, which GM2SoundToBank turns into the program and variation.
                e.index = row + CataloguePositions * item;
                const GM2Sound sound = GM2SoundToBank(e.index);
                e.msb = Gm2Msb;
                e.lsb = sound.variation;
                e.program = sound.program;
                e.group = bank::Gm1 + item;
            }
            break;
        case PatchBank::Card:
            e.lsb = CardLsb + item;
            e.group = bank::CardA + item;
            break;
        case PatchBank::Exp: {
            // Items XP-A.. are the SRX slots, SR-A.. the SR-JV80 slots, two banks per board.
            const BoardSlot& slot = boards.boardSlots(item < Cards ? BoardKind::Srx : BoardKind::Srjv).at(item % Cards / 2);
            e.msb = rhythm ? slot.rhythmMsb : slot.patchMsb;
            // An MSB of 0 means the slot has no bank select numbers, so no entry is given.
            if (e.msb == 0) return std::nullopt;
            e.lsb = (rhythm ? slot.rhythmLsb : slot.patchLsb) + item % 2;
            e.group = bank::SrxA + item;
            break;
        }
        case PatchBank::File: return std::nullopt;
    }
    e.label = rhythm && bank == PatchBank::Gm ? "GM-R" : ListText(lists.BankNameList, e.group);
    // Indexes within the catalogue take its number text; later ones, such as the second GM item's
    // rows, are shown as the plain 1-based index.
    e.number = e.index < CataloguePositions ? ListText(lists.ProgramNumberList, e.index) : std::to_string(e.index + 1);
    return e;
}

}  // namespace melkora
