// The banks the patch selection window and the bank windows offer: for each
// kind (patch or rhythm set), bank button, list item and row, the bank
// select MSB, LSB and program that choose it, and where its name stands in
// the name catalogues.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "catalogues/wave_lists.h"

namespace melkora {

class ValueLists;

// The bank buttons, in the order of the tool strip.
enum class PatchBank { User, Preset, Gm, Card, Exp, File };
constexpr int PatchBankCount = 6;
constexpr const char* PatchBankCaptions[PatchBankCount] = {"USER", "PSET", "GM", "CARD", "EXP", "FILE"};

struct BankEntry {
    int msb = 0, lsb = 0, program = 0;
    int group = 0;  // the name catalogue column
    int index = 0;  // the position in that column, + 128 in "GM-2"
    std::string label;   // the bank label of the row ("USER", "PR-B", "GM-R", ...)
    std::string number;  // "001" .. "128", then 129 .. 256
};

// The list a bank button opens ("PR-A".., "GM-1", "CD-A", "XP-A"..); empty
// for a bank whose rows are offered at once.
std::vector<std::string> PatchBankItems(bool rhythm, PatchBank bank, const ValueLists& lists);
// The number of rows a bank (or one item of its list) offers.
int PatchBankRows(bool rhythm, PatchBank bank);
// What row `row` of list item `item` selects. Nothing for a row or item the
// bank does not offer, and for a board slot without bank select numbers
// (no board, or a board the instrument knows no numbers for).
std::optional<BankEntry> PatchBankEntry(bool rhythm, PatchBank bank, int item, int row, const ExpansionBoards& boards,
                                        const ValueLists& lists);

}  // namespace melkora
