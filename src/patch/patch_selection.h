// Selecting a patch or rhythm set by bank select and program number: which
// bank and name the numbers stand for, the system bytes that remember the
// selection and the one message that tells the instrument.
#pragma once

#include <string>

#include "ground/edit_path.h"

namespace melkora {

class PresetCatalogues;
class ValueLists;

enum class SelectionKind { None, Patch, Rhythm };

struct BankSelection {
    SelectionKind kind = SelectionKind::None;
    std::string bankText;  // "USER", "PR-A".., "CD-A".., "GM-1", "GM-2", "GM-R", or empty
    int group = 0;         // the name catalogue's column
    int number = 0;        // program 0..127; a GM index 0..255; a GM rhythm set 1..8 (0 none)
};

BankSelection DecodeBankSelect(int msb, int lsb, int program);
// The number label: bank text, ":" and the three-digit program number, or for
// a GM index of 128 and more the index + 1 ("PR-B:005", "GM-2:201").
std::string SelectionNumberText(const BankSelection& selection);

class PatchSelector {
public:
    PatchSelector(MemoryImages& images, EditContext& ctx, const ViewEvents& events, MessageSender& sender,
                  const PresetCatalogues& catalogues, const ValueLists& lists)
        : images_(images), ctx_(ctx), events_(events), sender_(sender), catalogues_(catalogues), lists_(lists) {}

    // Shows the selection (switching to patch or rhythm mode where needed),
    // stores it in the system common block and, unless the display flag is
    // set, sends the three bytes at the system's patch-select address.
    BankSelection SelectPatch(int msb, int lsb, int program);
    // The number label of the selection the system block holds when it is of
    // `kind`; empty otherwise.
    std::string StoredNumber(SelectionKind kind) const;

private:
    MemoryImages& images_;
    EditContext& ctx_;
    const ViewEvents& events_;
    MessageSender& sender_;
    const PresetCatalogues& catalogues_;
    const ValueLists& lists_;
};

}  // namespace melkora
