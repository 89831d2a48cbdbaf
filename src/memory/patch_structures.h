// The structure byte of every patch as last recorded by a request chain
// (which blocks the chain asks for next), and the name text of a block.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "ground/images.h"

namespace melkora {

constexpr int NameLength = 12;

// The 12-character name at the start of a common block: cut to 12 and
// padded with blanks.
std::string NameText(std::span<const std::uint8_t> common);

// Patch structure byte (PatchCommon byte 13): 0 "4-TONES", 1 "MULTI-PARTIAL".
struct PatchStructureList {
    std::array<int, PatchSlots> patchSlots{};
    std::array<int, UserPatches> user{};

    // Area PatchSlot (slot 0..32) or UserPatch (0..127); -1 for anything else.
    int get(Area area, int selector) const;
    void set(Area area, int selector, int structure);
};

}  // namespace melkora
