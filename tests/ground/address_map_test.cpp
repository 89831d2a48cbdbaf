/*
 * Tests the two-way mapping between block references plus byte offsets and four-byte addresses. A
 * block reference is an area, a selector, a block number and an index. BlockAddress maps forward.
 * DecodeAddress maps back to a location holding the ref, the offset and the block size, or to
 * nothing for addresses in gaps or out of range. The round-trip test walks every block of every
 * area through LayoutOf and RecordLayout, so any edit to those tables is checked against both
 * directions. RequestSize gives a block's size in the same address form.
 */
#include <gtest/gtest.h>

#include "ground/address_map.h"

using namespace melkora;

namespace {

// A ref and byte offset paired with the address BlockAddress must give for them.
struct ForwardCase {
    BlockRef ref;
    int offset;
    Address expected;
};

}  // namespace

// Each address byte holds 7 bits, so offsets and indices carry upward. Key 55 ends in 0x7E, 0x00,
// and offset 130 = 128 + 2 makes that 0x7F, 0x02. Key 56 then carries into the second byte, going
// from 0x10, 0x7E to 0x11, 0x00.
TEST(AddressMap, ForwardAddressesWithCarries) {
    const ForwardCase cases[] = {
        {{Area::System, 0, block::Common, 0}, 0, {0x00, 0x00, 0x00, 0x00}},
        {{Area::System, 0, block::ScaleTune, 31}, 0, {0x00, 0x00, 0x2F, 0x00}},
        {{Area::PatchSlot, 5, block::Tone, 1}, 130, {0x12, 0x20, 0x23, 0x02}},
        {{Area::PatchSlot, 3, block::Tone, 3}, 136, {0x11, 0x60, 0x27, 0x08}},
        {{Area::RhythmSlot, ModeSlot, block::Key, 60}, 0, {0x1F, 0x11, 0x08, 0x00}},
        {{Area::RhythmSlot, ModeSlot, block::Key, 55}, 0, {0x1F, 0x10, 0x7E, 0x00}},
        {{Area::RhythmSlot, ModeSlot, block::Key, 55}, 130, {0x1F, 0x10, 0x7F, 0x02}},
        {{Area::RhythmSlot, ModeSlot, block::Key, 56}, 0, {0x1F, 0x11, 0x00, 0x00}},
        {{Area::RhythmSlot, 5, block::Common, 0}, 0, {0x12, 0x30, 0x00, 0x00}},
        {{Area::UserPatch, 2, block::SKey, 45}, 0, {0x30, 0x02, 0x3B, 0x20}},
        {{Area::UserPatch, 2, block::SKey, 45}, 11, {0x30, 0x02, 0x3B, 0x2B}},
        {{Area::KeyboardSet, 9, block::Zone, 5}, 0, {0x20, 0x09, 0x55, 0x00}},
        {{Area::KeyboardSet, 64, block::Keyboard, 0}, 0, {0x10, 0x00, 0x40, 0x00}},
        {{Area::UserRhythm, 3, block::Common, 0}, 0, {0x40, 0x30, 0x00, 0x00}},
        {{Area::UserRhythm, 3, block::Key, 87}, 0, {0x40, 0x31, 0x3E, 0x00}},
        {{Area::UserPatch, 127, block::Common, 0}, 0, {0x30, 0x7F, 0x00, 0x00}},
        {{Area::TempPerformance, 0, block::Mfx, 0}, 144, {0x10, 0x00, 0x03, 0x10}},
        {{Area::PatchSlot, ModeSlot, block::Tone, 0}, 0, {0x1F, 0x00, 0x20, 0x00}},
        {{Area::UserPerformance, 63, block::Part, 31}, 0, {0x20, 0x3F, 0x3F, 0x00}},
    };
    // Both sides go through AddressText, so a failure prints readable addresses.
    for (const auto& c : cases)
        EXPECT_EQ(AddressText(BlockAddress(c.ref, c.offset)), AddressText(c.expected))
            << static_cast<int>(c.ref.area) << "/" << c.ref.selector << "/" << c.ref.block << "/" << c.ref.index;
}

TEST(AddressMap, AddressesThatNameNoBlock) {
    // Cases cover unused ranges between blocks, indices past a block count, selectors past an
    // area, and a byte with its top bit set.
    const Address none[] = {
        {0x00, 0x00, 0x35, 0x00},  // scale tune of part 37
        {0x00, 0x00, 0x01, 0x00},  // between system blocks
        {0x11, 0x00, 0x28, 0x00},  // after tone 3
        {0x11, 0x00, 0x21, 0x09},  // tone byte 137
        {0x30, 0x00, 0x30, 0x0C},  // gap after an S-Key block
        {0x20, 0x40, 0x00, 0x00},  // user performance 65
        {0x40, 0x40, 0x00, 0x00},  // user rhythm set 5
        {0x40, 0x02, 0x00, 0x00},
        {0x19, 0x00, 0x00, 0x00},
        {0x1F, 0x20, 0x00, 0x00},
        {0x11, 0x08, 0x00, 0x00},
        {0x00, 0x00, 0x00, 0x80},  // not a 7-bit byte
    };
    for (const Address& a : none) EXPECT_FALSE(DecodeAddress(a).has_value()) << AddressText(a);
}

TEST(AddressMap, BackwardDecodesKeyboardBlocksToKeyboardSets) {
    // KeyboardSet selector 64's Keyboard block is at 0x10, 0x00, 0x40, and address 0x53 in the
    // same range decodes to its Zone 3.
    auto loc = DecodeAddress({0x10, 0x00, 0x53, 0x00});
    ASSERT_TRUE(loc);
    EXPECT_EQ(loc->ref, (BlockRef{Area::KeyboardSet, 64, block::Zone, 3}));
    loc = DecodeAddress({0x40, 0x31, 0x3E, 0x00});
    ASSERT_TRUE(loc);
    EXPECT_EQ(loc->ref, (BlockRef{Area::UserRhythm, 3, block::Key, 87}));
    EXPECT_EQ(loc->size, 193);
    loc = DecodeAddress({0x1F, 0x00, 0x3B, 0x25});
    ASSERT_TRUE(loc);
    EXPECT_EQ(loc->ref, (BlockRef{Area::PatchSlot, ModeSlot, block::SKey, 45}));
    // The SKey block starts at low byte 0x20, as the UserPatch case above shows, so 0x25 is offset
    // 5.
    EXPECT_EQ(loc->offset, 5);
}

// Every byte of every block of every area maps forward and back to itself.
TEST(AddressMap, RoundTripOfEveryBlockOfEveryArea) {
    const Area areas[] = {Area::System, Area::TempPerformance, Area::PatchSlot, Area::RhythmSlot,
                          Area::UserPerformance, Area::UserPatch, Area::UserRhythm, Area::KeyboardSet};
    for (Area area : areas) {
        const AreaLayout& al = LayoutOf(area);
        // The walk covers every selector, block, index and byte offset, and ASSERT stops at the
        // first mismatch.
        for (int sel = 0; sel < al.selectors; ++sel)
            for (const BlockLayout& b : RecordLayout(al.record))
                for (int idx = 0; idx < b.count; ++idx)
                    for (int off = 0; off < b.size; ++off) {
                        const BlockRef ref{area, sel, b.number, idx};
                        const Address a = BlockAddress(ref, off);
                        // Every byte of a forward address must be below 0x80.
                        for (auto byte : a) ASSERT_LT(byte, 0x80);
                        const auto loc = DecodeAddress(a);
                        ASSERT_TRUE(loc) << AddressText(a);
                        ASSERT_EQ(loc->ref, ref) << AddressText(a);
                        ASSERT_EQ(loc->offset, off) << AddressText(a);
                    }
    }
}

TEST(AddressMap, RequestSizes) {
    // Sizes are in 7-bit address form. The Mfx size 0x01, 0x11 is 128 + 17 = 145. The Key size
    // 0x01, 0x41 is 128 + 65 = 193, matching the size decoded for a user rhythm key.
    struct {
        BlockRef ref;
        Address size;
    } cases[] = {
        {{Area::System, 0, block::Common, 0}, {0, 0, 0x00, 0x1E}},
        {{Area::System, 0, block::SysBlock2, 0}, {0, 0, 0x00, 0x21}},
        {{Area::TempPerformance, 0, block::Mfx, 0}, {0, 0, 0x01, 0x11}},
        {{Area::PatchSlot, 0, block::Tone, 0}, {0, 0, 0x01, 0x09}},
        {{Area::RhythmSlot, 0, block::Key, 0}, {0, 0, 0x01, 0x41}},
        {{Area::KeyboardSet, 0, block::Zone, 0}, {0, 0, 0x00, 0x0E}},
        {{Area::UserPatch, 0, block::Common, 0}, {0, 0, 0x00, 0x4F}},
        {{Area::UserRhythm, 0, block::Common, 0}, {0, 0, 0x00, 0x12}},
    };
    for (const auto& c : cases) EXPECT_EQ(SizeBytes(RequestSize(c.ref)), c.size);
}
