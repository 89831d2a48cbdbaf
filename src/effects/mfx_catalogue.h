// The MFX type catalogue: for each of the 91 types the parameters it lists
// (slot, label, heading, column, position, range, text rule) and the names
// of its control destinations. Fixed data of the editor; nothing of it is
// read from the instrument.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "effects/effect_text.h"

namespace melkora {

class ValueLists;

constexpr int MfxTypes = 91;  // 0 "THROUGH" .. 90
constexpr int MfxSlots = 32;
// Each window column holds at most this many parameters and headings.
constexpr int MfxLeftParams = 16, MfxRightParams = 15, MfxLeftHeadings = 6, MfxRightHeadings = 5;

enum class MfxColumn : std::uint8_t { Left, Right };

// One parameter of one type, as its table lists it.
struct MfxParam {
    int type;
    MfxColumn column;
    // Rows from the top of the column, headings included; row 0 holds the
    // column's first heading, or stays empty when the column starts without one.
    int position;
    std::string_view heading;  // the group heading in the row above; empty: none
    int slot;                  // 0..31, at MFX offset 17 + 4 x slot
    std::string_view label;
    FxRule rule;
    int hi = -1;                  // the range 0..hi; -1: the rule's usual range
    std::string_view words = {};  // Words: "A|B|C"

    int max() const { return hi >= 0 ? hi : FxRuleUsualMax(rule, words); }
};

// Every parameter of every type, type by type in window order (left column
// from the top, then the right column).
std::span<const MfxParam> MfxParams();

// The parameters of `type` in window order; empty for type 0 and unknown types.
std::span<const MfxParam> MfxTypeLayout(int type);
// The parameter of `type` at `slot`; nullptr when the type does not list it.
const MfxParam* FindMfxParam(int type, int slot);

// What a slot shows for a value: the text, and the value to keep (1 in
// place of 0 under the two rules that start from 1).
struct MfxText {
    std::string text;
    int value;
};
// nullopt when `type` does not list `slot`.
std::optional<MfxText> MfxParamText(int type, int slot, int value, const ValueLists& lists);

// The control destinations of `type`, entry 0 "OFF" first.
std::vector<std::string> MfxDestinations(int type);
// Entries 1 onward of the destination list of `type`, written "A|B|C".
std::string_view MfxDestinationWords(int type);

}  // namespace melkora
