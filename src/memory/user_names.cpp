/*
 * Keeps the user entries' names, the patch categories and each patch's structure byte. fillFrom
 * reads the start of every user common block from the memory images and passes it to update.
 * update checks the index and turns the bytes into text through NameText. PatchStructureList
 * checks the area and the index range on both get and set, so an unknown selector neither reads
 * nor writes.
 */
#include "memory/user_names.h"

namespace melkora {

std::string NameText(std::span<const std::uint8_t> common) {
    std::string name;
    // Each byte becomes one char, and missing bytes become blanks: a 5-byte span gives its 5
    // characters and 7 blanks, and an empty span gives 12 blanks.
    for (std::size_t i = 0; i < NameLength; ++i) name += i < common.size() ? static_cast<char>(common[i]) : ' ';
    return name;
}

void UserNameLists::update(Area area, int n, std::span<const std::uint8_t> common) {
    switch (area) {
        case Area::UserPatch:
            if (n < 0 || n >= UserPatches) return;
            patchNames[n] = NameText(common);
            // A block of 12 bytes or fewer has no category byte and records category 0.
            patchCategories[n] = common.size() > 12 ? common[12] : 0;
            break;
        case Area::UserPerformance:
            if (n >= 0 && n < UserPerformances) performanceNames[n] = NameText(common);
            break;
        case Area::UserRhythm:
            if (n >= 0 && n < UserRhythmSets) rhythmNames[n] = NameText(common);
            break;
        default: break;
    }
}

void UserNameLists::fillFrom(const MemoryImages& images) {
    // Patches fetch 13 bytes so that update can read the category at byte 12; performances and
    // rhythm sets need only the 12 name bytes.
    for (int n = 0; n < UserPatches; ++n)
        update(Area::UserPatch, n, images.FetchBlock(Area::UserPatch, n, block::Common, 0, 0, 13));
    for (int n = 0; n < UserPerformances; ++n)
        update(Area::UserPerformance, n, images.FetchBlock(Area::UserPerformance, n, block::Common, 0, 0, NameLength));
    for (int n = 0; n < UserRhythmSets; ++n)
        update(Area::UserRhythm, n, images.FetchBlock(Area::UserRhythm, n, block::Common, 0, 0, NameLength));
}

int PatchStructureList::get(Area area, int selector) const {
    if (area == Area::PatchSlot && selector >= 0 && selector < PatchSlots) return patchSlots[selector];
    if (area == Area::UserPatch && selector >= 0 && selector < UserPatches) return user[selector];
    return -1;
}

// A selector outside the area's range, or any other area, is ignored without notice.
void PatchStructureList::set(Area area, int selector, int structure) {
    if (area == Area::PatchSlot && selector >= 0 && selector < PatchSlots) patchSlots[selector] = structure;
    if (area == Area::UserPatch && selector >= 0 && selector < UserPatches) user[selector] = structure;
}

}  // namespace melkora
