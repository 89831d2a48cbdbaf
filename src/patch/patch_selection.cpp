/*
 * Turns bank-select MSB/LSB and a program number into a bank label, name-catalogue column and
 * number, then shows, stores and sends the selection. DecodeBankSelect is a pure mapping that
 * SelectionNumberText formats. PatchSelector::SelectPatch switches mode when needed, looks up the
 * name and patch category, writes the three bytes into the system common block and sends them.
 * StoredNumber decodes those same stored bytes again, so the label depends only on the image.
 */
#include "patch/patch_selection.h"

#include <cstdio>

#include "catalogues/value_lists.h"
#include "library/preset_catalogues.h"

namespace melkora {

namespace {

constexpr int SoundModeOffset = 0, PatchSelectOffset = 18;
constexpr int SoundModePatch = 1;
// GM rhythm sets by program number, numbered from 1.
constexpr int GmRhythmPrograms[] = {8, 16, 24, 25, 32, 40, 48, 56};

// LSB 32 gives "CD-A" and LSB 39 gives "CD-H".
std::string CardBank(int lsb) { return std::string("CD-") + static_cast<char>('A' + lsb - 32); }

}  // namespace

BankSelection DecodeBankSelect(int msb, int lsb, int program) {
    BankSelection s;
    s.number = program;
    // Preset LSBs 64..70 map to PR-A..PR-G and card LSBs 32..39 map to CD-A..CD-H; other LSBs
    // leave the bank text empty.
    const bool preset = lsb >= 64 && lsb <= 70, card = lsb >= 32 && lsb <= 39;
    switch (msb) {
        case 87:
        case 86:
            s.kind = msb == 87 ? SelectionKind::Patch : SelectionKind::Rhythm;
            if (lsb == 0) s.bankText = "USER";
            else if (preset) {
                s.bankText = std::string("PR-") + static_cast<char>('A' + lsb - 64);
                // PR-A (LSB 64) is column 1; a patch card with LSB 32 gets column 10, and rhythm
                // cards all use column 0.
                s.group = lsb - 63;
            } else if (card) {
                s.bankText = CardBank(lsb);
                s.group = msb == 87 ? lsb - 22 : 0;
            }
            break;
        case 89:
        // These MSBs set only the kind; with no bank text, StoredNumber yields an empty label for
        // them.
        case 91: s.kind = SelectionKind::Patch; break;
        case 88:
        case 90: s.kind = SelectionKind::Rhythm; break;
        case 121:
            s.kind = SelectionKind::Patch;
            // A negative result from the GM2 lookup becomes index 0; indexes from 128 up are GM-2
            // and take column 9.
            s.number = std::max(0, BankToGM2Sound(lsb, program));
            s.bankText = s.number < 128 ? "GM-1" : "GM-2";
            s.group = s.number < 128 ? 8 : 9;
            break;
        case 120:
            s.kind = SelectionKind::Rhythm;
            s.bankText = "GM-R";
            s.group = 8;
            s.number = 0;
            for (int i = 0; i < static_cast<int>(std::size(GmRhythmPrograms)); ++i)
                if (GmRhythmPrograms[i] == program) s.number = i + 1;
            break;
        default: break;
    }
    return s;
}

std::string SelectionNumberText(const BankSelection& s) {
    char digits[8];
    // GM rhythm sets are numbered from 1 already.
    std::snprintf(digits, sizeof digits, "%03d", s.bankText == "GM-R" ? s.number : s.number + 1);
    return s.bankText + ":" + digits;
}

BankSelection PatchSelector::SelectPatch(int msb, int lsb, int program) {
    const BankSelection s = DecodeBankSelect(msb, lsb, program);
    if (s.kind != SelectionKind::None) {
        const bool patch = s.kind == SelectionKind::Patch;
        const int mode = patch ? PatchMode : RhythmMode;
        if (ctx_.mode != mode) events_.selectMode(mode);
        // GM-2 indexes are folded back to 0..127 for the name grid, whose column (8 or 9) already
        // tells the banks apart.
        const int position = s.number >= 128 ? s.number - 128 : s.number;
        const NameGrid& names = patch ? catalogues_.patchNames : catalogues_.rhythmNames;
        SelectionShown shown{!patch, SelectionNumberText(s), names.at(s.group, position), ""};
        // The category lookup runs only for patches and only when column and position lie inside
        // the catalogue arrays; otherwise the category text stays empty.
        if (patch && s.group >= 0 && s.group < CatalogueColumns && position >= 0 && position < CataloguePositions)
            shown.category = ListText(lists_.PatchCategoryList, catalogues_.patchCategories[s.group][position]);
        events_.selectionShown(shown);
    }
    // Each byte is masked to seven bits so the stored and sent message keeps MIDI data bytes
    // valid.
    const std::uint8_t bytes[3] = {static_cast<std::uint8_t>(msb & 0x7F), static_cast<std::uint8_t>(lsb & 0x7F),
                                   static_cast<std::uint8_t>(program & 0x7F)};
    const std::uint8_t patchMode = SoundModePatch;
    // The image is updated even when the numbers decode to no kind, and even while a display is in
    // progress; only the send is skipped then.
    images_.StoreBlock(Area::System, 0, block::Common, 0, SoundModeOffset, {&patchMode, 1});
    images_.StoreBlock(Area::System, 0, block::Common, 0, PatchSelectOffset, bytes);
    if (!ctx_.displayInProgress) sender_.SendDT1(BlockAddress({Area::System, 0, block::Common, 0}, PatchSelectOffset), bytes);
    return s;
}

std::string PatchSelector::StoredNumber(SelectionKind kind) const {
    const auto bytes = images_.FetchBlock(Area::System, 0, block::Common, 0, PatchSelectOffset, 3);
    const BankSelection s = DecodeBankSelect(bytes[0], bytes[1], bytes[2]);
    // A stored selection of the other kind, or one with no bank text, gives an empty string.
    return s.kind == kind && !s.bankText.empty() ? SelectionNumberText(s) : std::string();
}

}  // namespace melkora
