/*
 * Builds fixed-width record names and stores the structure byte for each patch slot and user
 * patch, keyed by area and selector. An out-of-range get reads -1; an out-of-range set is ignored.
 */
#include "memory/patch_structures.h"

namespace melkora {

// A 5-byte span gives its 5 characters followed by 7 blanks. Bytes past the 12th are ignored.
std::string NameText(std::span<const std::uint8_t> common) {
    std::string name;
    for (std::size_t i = 0; i < NameLength; ++i) name += i < common.size() ? static_cast<char>(common[i]) : ' ';
    return name;
}

int PatchStructureList::get(Area area, int selector) const {
    if (area == Area::PatchSlot && selector >= 0 && selector < PatchSlots) return patchSlots[selector];
    if (area == Area::UserPatch && selector >= 0 && selector < UserPatches) return user[selector];
    return -1;
}

void PatchStructureList::set(Area area, int selector, int structure) {
    if (area == Area::PatchSlot && selector >= 0 && selector < PatchSlots) patchSlots[selector] = structure;
    if (area == Area::UserPatch && selector >= 0 && selector < UserPatches) user[selector] = structure;
}

}  // namespace melkora
