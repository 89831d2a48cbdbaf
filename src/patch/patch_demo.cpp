#include "patch/patch_demo.h"

#include <algorithm>

#include "patch/patch_params.h"

namespace melkora {

namespace {

// A middle-of-the-road value: centred rules at their centre, numbers between
// 40 and 100 % of their range (varied, so envelopes have a shape), lists at
// their second entry.
int DemoValue(const Row& row) {
    const int hi = row.hi < 0 ? row.lo + 1 : row.hi;
    switch (row.rule) {
        case Rule::Centred:
        case Rule::Keyfollow:
        case Rule::Pan: return std::clamp(64, row.lo, hi);
        case Rule::Note: return std::clamp(60, row.lo, hi);
        case Rule::WaveName: return 28;  // "SA Rhodes 1A"
        case Rule::Number: return row.lo + (hi - row.lo) * (40 + row.offset * 37 % 60) / 100;  // varied, for shapes
        case Rule::Switch: return 1;
        default: return std::min(row.lo + 1, hi);
    }
}

void StoreRows(MemoryImages& memory, Area area, int selector, const BlockKind& kind, int blockNumber, int index) {
    for (const Row& row : kind.rows) {
        if (row.width == Width::Name) continue;
        const Encoded e = Encode(row.width, DemoValue(row));
        memory.StoreBlock(area, selector, blockNumber, index, row.offset, e.span());
    }
}

}  // namespace

void StoreDemoPatch(MemoryImages& memory, Area area, int selector) {
    // The name and the type stay as they are.
    const std::uint8_t type = memory.FetchByte(area, selector, block::Common, 0, patch_common::Type);
    StoreRows(memory, area, selector, PatchCommonKind, block::Common, 0);
    memory.StoreBlock(area, selector, block::Common, 0, patch_common::Type, {&type, 1});
    const std::uint8_t internalWaves = 0;
    StoreRows(memory, area, selector, PatchTmtKind, block::Tmt, 0);
    for (int t = 0; t < PatchTones; ++t) {
        // Full key and velocity ranges.
        const std::uint8_t ranges[] = {0, 127};
        memory.StoreBlock(area, selector, block::Tmt, 0, patch_tmt::KeyLower(t), ranges);
        memory.StoreBlock(area, selector, block::Tmt, 0, patch_tmt::VelocityLower(t), ranges);
        StoreRows(memory, area, selector, PatchToneKind, block::Tone, t);
        memory.StoreBlock(area, selector, block::Tone, t, patch_tone::WaveGroupType, {&internalWaves, 1});
    }
    for (int k = 0; k < SplitKeys; ++k) StoreRows(memory, area, selector, PatchSplitKeyKind, block::SKey, k);
}

void StoreDemoPatches(MemoryImages& memory) {
    for (int slot = 0; slot < PatchSlots; ++slot) StoreDemoPatch(memory, Area::PatchSlot, slot);
    for (int n = 0; n < UserPatches; ++n) StoreDemoPatch(memory, Area::UserPatch, n);
}

}  // namespace melkora
