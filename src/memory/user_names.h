// The names of the user entries as last received (bank browsers, write
// window) and the structure byte of every patch as last recorded by a
// request chain (which blocks the chain asks for next).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "memory/images.h"

namespace melkora {

constexpr int NameLength = 12;

// The 12-character name at the start of a common block: cut to 12 and
// padded with blanks.
std::string NameText(std::span<const std::uint8_t> common);

struct UserNameLists {
    std::array<std::string, UserPatches> patchNames;
    std::array<int, UserPatches> patchCategories{};
    std::array<std::string, UserPerformances> performanceNames;
    std::array<std::string, UserRhythmSets> rhythmNames;

    // Takes the name (and for patches the category, common byte 12) from the
    // start of a user common block; other areas are ignored.
    void update(Area area, int n, std::span<const std::uint8_t> common);
    // Fills every list from the user image.
    void fillFrom(const MemoryImages& images);
};

// Patch structure byte (PatchCommon byte 13): 0 "4-TONES", 1 "MULTI-PARTIAL".
struct PatchStructureList {
    std::array<int, PatchSlots> patchSlots{};
    std::array<int, UserPatches> user{};

    // Area PatchSlot (slot 0..32) or UserPatch (0..127); -1 for anything else.
    int get(Area area, int selector) const;
    void set(Area area, int selector, int structure);
};

}  // namespace melkora
