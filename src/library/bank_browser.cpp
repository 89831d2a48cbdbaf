/*
 * Lays out the rows the patch, performance and rhythm bank windows show. BankButtons gives the
 * tool strip and BankListItems the list a button opens. BankRows builds a BankEntry for each row,
 * and BankByLabel maps a label back to its button and item. Names and categories are read from the
 * catalogues by an entry's group and index. SelectBankRow and RenameUserEntry act on one row
 * through the Editor.
 */
#include "library/bank_browser.h"

#include <cstdio>

#include "catalogues/value_lists.h"
#include "ground/typed_name.h"
#include "library/preset_catalogues.h"
#include "shell/editor.h"

namespace melkora {

namespace {

constexpr int PerfMsb = 85, PresetLsb = 64, SecondPresetLsb = 65, CardLsb = 32;
constexpr int PerfPresetBankSize = 32, PerfCardGroup = 2, Cards = 8;

// Two digits: the short rhythm banks number their sets "01".."09".
std::string TwoDigits(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

// Builds the row for performance n (0..63), starting from the user-bank values and then overriding
// them per bank. Preset numbers span two bank selects of 32 each: n = 40 gives lsb 65, program 8
// and the second preset label. Card item k gives lsb 32 + k and group 2 + k. Any other bank, or a
// card item outside 0..7, gives no row.
std::optional<BankEntry> PerfBankEntry(PatchBank bank, int item, int n, const ValueLists& lists) {
    if (n < 0 || n >= PerfBankSize) return std::nullopt;
    BankEntry e{PerfMsb, 0, n, bank::User, n, "", ListText(lists.ProgramNumberList, n)};
    switch (bank) {
        case PatchBank::User: break;
        case PatchBank::Preset:
            e.lsb = n < PerfPresetBankSize ? PresetLsb : SecondPresetLsb;
            e.program = n % PerfPresetBankSize;
            e.group = bank::PresetA;
            break;
        case PatchBank::Card:
            if (item < 0 || item >= Cards) return std::nullopt;
            e.lsb = CardLsb + item;
            e.group = PerfCardGroup + item;
            break;
        default: return std::nullopt;
    }
    // The bank the number lies in: "USER", "PR-A" or "PR-B", "CD-A"..
    const int label = bank == PatchBank::Card ? bank::CardA + item
                      : bank == PatchBank::Preset ? bank::PresetA + e.lsb - PresetLsb
                                                  : bank::User;
    e.label = ListText(lists.BankNameList, label);
    return e;
}

// Any kind other than performance or rhythm reads the patch names.
const NameGrid& NamesOf(const PresetCatalogues& catalogues, BankKind kind) {
    switch (kind) {
        case BankKind::Performance: return catalogues.performanceNames;
        case BankKind::Rhythm: return catalogues.rhythmNames;
        default: return catalogues.patchNames;
    }
}

}  // namespace

const std::vector<BankButton>& BankButtons(BankKind kind) {
    using B = PatchBank;
    static const std::vector<BankButton> patch{
        {B::User, "USER", "Patch  User Bank"},     {B::Preset, "PSET", "Patch Preset Bank"},
        {B::Gm, "GM", "Pats GM Bank"},             {B::Card, "CARD", "Patch Card Banks"},
        {B::Exp, "EXP", "Patch Exp Card Banks"},   {B::File, "FILE", ""},
    };
    static const std::vector<BankButton> performance{
        {B::User, "USER", "Performance  User Bank"}, {B::Preset, "PSET", "Performance Preset Banks"},
        {B::Card, "CARD", "Performance Card Banks"}, {B::File, "FILE", ""},
    };
    static const std::vector<BankButton> rhythm{
        {B::User, "USER", "Rythm  User Bank"},     {B::Preset, "PSET", "Rhythm Preset Banks"},
        {B::Gm, "GM", "Rythm GM Bank"},            {B::Card, "CARD", "Rythm Card Banks"},
        {B::Exp, "EXP", "Rythm Exp Cards Banks"},  {B::File, "FILE", ""},
    };
    // The index in these lists is the button number. Any kind other than patch or performance gets
    // the rhythm buttons.
    return kind == BankKind::Patch ? patch : kind == BankKind::Performance ? performance : rhythm;
}

std::vector<std::string> BankListItems(BankKind kind, PatchBank bank, const ValueLists& lists) {
    // Performances open a list only for the card bank, and it is the patch card list. Their other
    // banks show their rows at once.
    if (kind != BankKind::Performance) return PatchBankItems(kind == BankKind::Rhythm, bank, lists);
    return bank == PatchBank::Card ? PatchBankItems(false, bank, lists) : std::vector<std::string>{};
}

std::vector<BankEntry> BankRows(BankKind kind, PatchBank bank, int item, const ExpansionBoards& boards,
                                const ValueLists& lists) {
    std::vector<BankEntry> rows;
    const bool listed = !BankListItems(kind, bank, lists).empty();
    // A listed bank shows nothing until an item is chosen. An unlisted bank may pass a negative
    // item, which max(0, item) below turns into 0.
    if (listed && item < 0) return rows;
    if (kind == BankKind::Performance) {
        // Refused entries are skipped rather than ending the loop, so a bank with no performances
        // gives an empty table.
        for (int n = 0; n < PerfBankSize; ++n)
            if (auto e = PerfBankEntry(bank, item, n, lists)) rows.push_back(*e);
        return rows;
    }
    const bool rhythm = kind == BankKind::Rhythm;
    // The rhythm window numbers its short banks with two digits and calls the GM drum sets "GM".
    const bool shortBank = rhythm && (bank == PatchBank::User || bank == PatchBank::Preset || bank == PatchBank::Gm);
    for (int r = 0; r < PatchBankRows(rhythm, bank); ++r) {
        auto e = PatchBankEntry(rhythm, bank, std::max(0, item), r, boards, lists);
        // Patch and rhythm rows stop at the first position without an entry.
        if (!e) break;
        if (shortBank) {
            // Index 0 becomes "01".
            e->number = TwoDigits(e->index + 1);
            if (bank == PatchBank::Gm) e->label = "GM";
        }
        rows.push_back(*e);
    }
    return rows;
}

std::optional<BankChoice> BankByLabel(BankKind kind, std::string_view label, const ValueLists& lists) {
    for (const BankButton& b : BankButtons(kind)) {
        if (b.bank == PatchBank::File) continue;
        const std::vector<std::string> items = BankListItems(kind, b.bank, lists);
        // Buttons without a list match by caption, and listed ones match by item text only. The
        // first match in button order wins. FILE never matches.
        if (items.empty() && label == b.caption) return BankChoice{b.bank, 0};
        for (std::size_t i = 0; i < items.size(); ++i)
            if (label == items[i]) return BankChoice{b.bank, static_cast<int>(i)};
    }
    return std::nullopt;
}

std::string BankRowName(const PresetCatalogues& catalogues, BankKind kind, const BankEntry& entry) {
    std::string name = NamesOf(catalogues, kind).at(entry.group, entry.index % CataloguePositions);
    // Dropping bytes below 32 removes the zero padding, so a user name that was never received
    // reads empty.
    std::erase_if(name, [](char c) { return static_cast<unsigned char>(c) < 32; });
    return name;
}

std::string BankRowCategory(const PresetCatalogues& catalogues, const ValueLists& lists, const BankEntry& entry) {
    // A group outside the catalogue columns has no category and gives empty text.
    if (entry.group < 0 || entry.group >= CatalogueColumns) return {};
    return ListText(lists.PatchCategoryList, catalogues.patchCategories[entry.group][entry.index % CataloguePositions]);
}

namespace {
constexpr BankKindInfo BankKinds[] = {
    // A patch or rhythm set is received whole (GM sounds too): no value of
    // the previous one may show under the chosen one's name.
    {BankKind::Patch, RecordKind::Patch, 3, "RAPTCMB", "RAPTCM"},
    {BankKind::Performance, RecordKind::Performance, 1, "RWPFCF", nullptr},
    {BankKind::Rhythm, RecordKind::Rhythm, 5, "RARMB", "RARM"},
};
}  // namespace

const BankKindInfo& InfoOf(BankKind kind) {
    for (const BankKindInfo& k : BankKinds)
        if (k.kind == kind) return k;
    // A kind that is not in the table falls back to the first entry, the patch entry.
    return BankKinds[0];
}

const BankKindInfo& InfoOf(RecordKind record) {
    for (const BankKindInfo& k : BankKinds)
        if (k.record == record) return k;
    return BankKinds[0];
}

bool SelectBankRow(Editor& editor, BankKind kind, const BankEntry& entry) {
    // msb 0 marks a row with no bank select, so nothing is sent.
    if (entry.msb == 0) return false;
    if (kind == BankKind::Performance) editor.perf.ShowPerfNumber(PerfMsb, entry.lsb, entry.program);
    else editor.selector.SelectPatch(entry.msb, entry.lsb, entry.program);
    return true;
}

std::optional<std::string> RenameUserEntry(Editor& editor, BankKind kind, int n, std::string_view text) {
    const Area area = UserAreaOf(InfoOf(kind).record);
    // The index is checked against the selector count of the user area for this record kind.
    if (n < 0 || n >= LayoutOf(area).selectors) return std::nullopt;
    const std::optional<std::string> name = TypedName(text);
    // The rename is refused before anything is sent when a character has no plain form.
    if (!name) return std::nullopt;
    const Bytes bytes(name->begin(), name->end());
    switch (kind) {
        case BankKind::Patch: editor.patch.SendUserPatchParam(n, block::Common, 0, 0, bytes, true); break;
        case BankKind::Performance: editor.transmit.SendUserPerformanceBlock(n, block::Common, 0, 0, bytes, true); break;
        case BankKind::Rhythm: editor.transmit.SendUserRhythmBlock(n, block::Common, 0, 0, bytes, true); break;
    }
    return name;
}

}  // namespace melkora
