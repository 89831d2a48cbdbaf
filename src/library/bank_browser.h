// The bank browsers' tables: what the patch, performance and rhythm set bank
// windows offer for each bank button and list item, row by row (bank label,
// number, the bank select that chooses it and where its name stands in the
// name catalogues), and the operations on a row: selecting it on the
// instrument and renaming a user entry. The windows and the command line
// read the same rows.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ground/address_map.h"
#include "system_performance/patch_banks.h"

namespace melkora {

class Editor;
class PresetCatalogues;
class ValueLists;

enum class BankKind { Patch, Performance, Rhythm };

// One bank button: which bank it stands for, its caption and tool tip (a
// button without a tip has none).
struct BankButton {
    PatchBank bank;
    const char* caption;
    const char* tip;
};
// The buttons of a kind in the order of the tool strip; the index is the
// button number.
const std::vector<BankButton>& BankButtons(BankKind kind);

// The list a bank button opens ("PR-A".., "GM-1", "CD-A", "XP-A".."SR-H");
// empty for a bank whose rows are offered at once.
std::vector<std::string> BankListItems(BankKind kind, PatchBank bank, const ValueLists& lists);

// The rows of a bank, or of item `item` of its list. Performances: the 64
// performances by index. A bank whose list item names no bank select (an
// expansion slot without a board) offers no rows.
std::vector<BankEntry> BankRows(BankKind kind, PatchBank bank, int item, const ExpansionBoards& boards,
                                const ValueLists& lists);

// A bank chosen by its column-0 label ("USER", "PR-A", "GM-2", "XP-B"; rhythm
// sets "PSET" and "GM"): the bank button and list item.
struct BankChoice {
    PatchBank bank;
    int item;
};
std::optional<BankChoice> BankByLabel(BankKind kind, std::string_view label, const ValueLists& lists);

// The performance grid: 16 rows of four number and name column pairs.
constexpr int PerfGridRows = 16, PerfGridColumns = 8;
constexpr int PerfBankSize = 64;
inline int PerfIndexOfCell(int row, int column) { return row + PerfGridRows * (column / 2); }

// A row's name as the catalogue holds it (a user name never received, all
// zero bytes, reads empty) and, for a patch, its category text.
std::string BankRowName(const PresetCatalogues& catalogues, BankKind kind, const BankEntry& entry);
std::string BankRowCategory(const PresetCatalogues& catalogues, const ValueLists& lists, const BankEntry& entry);

// What a kind of bank lists: the record kind, the copy kind its window sets
// (1, 3, 5) and the progress job that receives the head of a selected sound.
struct BankKindInfo {
    BankKind kind;
    RecordKind record;
    int copyKind;
    // With "Auto Dp" ticked: the job that receives a chosen sound's head.
    const char* autoDisplayJob;
    // The job that receives a chosen sound whole, "Auto Dp" or not (none: only the head, as above).
    const char* selectJob;
};
const BankKindInfo& InfoOf(BankKind kind);
const BankKindInfo& InfoOf(RecordKind record);

// Selects the row's sound on the instrument: a patch or rhythm set through
// the patch selection, a performance through ShowPerfNumber. False, doing
// nothing, for a row without bank select numbers.
bool SelectBankRow(Editor& editor, BankKind kind, const BankEntry& entry);

// Renames user entry `n`: the text left-justified into 12 characters is
// stored and sent at the start of the entry's common block and handed to the
// receive path, which updates the catalogue and the lists of names. Nothing,
// and false, for a text with a character outside printable ASCII or an entry
// that does not exist. Returns the 12 bytes sent.
std::optional<std::string> RenameUserEntry(Editor& editor, BankKind kind, int n, std::string_view text);

}  // namespace melkora
