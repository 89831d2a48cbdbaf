/*
 * Finds the parameters of one MFX type in the catalogue table and turns a stored value into its
 * text. MfxTypeLayout depends on MfxParams keeping each type's entries together in rising type
 * order; FindMfxParam and MfxParamText search only that run.
 */
#include "effects/mfx_catalogue.h"

#include <algorithm>

namespace melkora {

std::span<const MfxParam> MfxTypeLayout(int type) {
    const auto params = MfxParams();
    // The first search finds the start of the type's run and the second its end; a type with no
    // entries gives an empty span.
    const auto first = std::partition_point(params.begin(), params.end(), [&](const MfxParam& p) { return p.type < type; });
    const auto last = std::partition_point(first, params.end(), [&](const MfxParam& p) { return p.type == type; });
    return {first, last};
}

const MfxParam* FindMfxParam(int type, int slot) {
    for (const MfxParam& p : MfxTypeLayout(type))
        if (p.slot == slot) return &p;
    return nullptr;
}

std::optional<MfxText> MfxParamText(int type, int slot, int value, const ValueLists& lists) {
    const MfxParam* p = FindMfxParam(type, slot);
    if (!p) return std::nullopt;
    // Swapped before the text is made, so the text and the returned value both show 1.
    if (FxRuleFromOne(p->rule) && value == 0) value = 1;
    return MfxText{FxRuleText(p->rule, value, p->words, lists), value};
}

std::vector<std::string> MfxDestinations(int type) {
    std::vector<std::string> names{"OFF"};
    const std::string_view words = MfxDestinationWords(type);
    // Destination i + 1 is word i of the list.
    for (int i = 0; i < WordCount(words); ++i) names.emplace_back(WordAt(words, i));
    return names;
}

}  // namespace melkora
