/*
 * Tests MemoryImages, which holds a buffer image, a user image and a keyboard image. It maps an
 * area, selector, block number and index to byte offsets inside them. ImageOffset computes those
 * offsets and gives -1 for unknown blocks or out-of-range selectors and indices. StoreBlock and
 * StoreRecord write, and FetchBlock and FetchRecord read. Both writing and reading clip at the
 * image's current end, never grow it, and address nothing for out-of-range references.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "ground/images.h"

using namespace melkora;

namespace {

// The image must be zero outside [first, last] before the write being checked. A fresh buffer
// image is treated as all zeros, but the keyboard image is zeroed first because it starts with a
// default block.
int ChangedFrom(const Bytes& img, int first, int last) {
    // Returns -1 when only [first, last] differ from zero, else the first stray offset.
    for (int i = 0; i < static_cast<int>(img.size()); ++i)
        if (img[i] != 0 && (i < first || i > last)) return i;
    return -1;
}

}  // namespace

// Each record's blocks must tile it without gaps: each starts at the previous block's offset plus
// size times count, and the last ends at RecordSize.
TEST(Images, SizesAndRecordTablesAddUp) {
    MemoryImages m;
    EXPECT_EQ(m.BufferImage.size(), 638467u);
    EXPECT_EQ(m.UserImage.size(), 426825u);
    EXPECT_EQ(m.KeyboardImage.size(), 15470u);
    for (RecordKind k : {RecordKind::System, RecordKind::Performance, RecordKind::Patch, RecordKind::Rhythm,
                         RecordKind::KeyboardSet}) {
        int end = 0;
        for (const BlockLayout& b : RecordLayout(k)) {
            EXPECT_EQ(b.offset, end) << b.name;
            end = b.offset + b.size * b.count;
        }
        EXPECT_EQ(end, RecordSize(k));
    }
}

struct OffsetCase {
    Area area;
    int selector, block, index, expected;
};

TEST(Images, BlockPositions) {
    // Positions add record base, record size times selector, block offset, and block size times
    // index. For example, UserPatch 127 SKey 87 is 101184 + 2004 * 127 + 948 + 12 * 87.
    const OffsetCase cases[] = {
        {Area::PatchSlot, 2, block::Tone, 2, 6715 - 5},
        {Area::RhythmSlot, ModeSlot, block::Key, 39, 629009},
        {Area::KeyboardSet, 9, block::Zone, 3, 2198},
        {Area::PatchSlot, ModeSlot, block::Common, 0, 66156},
        {Area::RhythmSlot, ModeSlot, block::Common, 0, 621184},
        {Area::TempPerformance, 0, block::Part, 31, 447 + 525 + 33 * 31},
        {Area::System, 0, block::ScaleTune, 31, 63 + 12 * 31},
        {Area::UserPatch, 127, block::SKey, 87, 101184 + 2004 * 127 + 948 + 12 * 87},
        {Area::UserRhythm, 3, block::Key, 87, 357696 + 17282 * 3 + 298 + 193 * 87},
        {Area::KeyboardSet, 64, block::Keyboard, 0, 15232},
        // out of range: unknown block, bad selector, bad index
        {Area::PatchSlot, 0, 0x08, 0, -1},
        {Area::PatchSlot, 33, block::Common, 0, -1},
        {Area::PatchSlot, 0, block::Tone, 4, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MemoryImages::ImageOffset(c.area, c.selector, c.block, c.index), c.expected)
            << static_cast<int>(c.area) << " " << c.selector << " " << c.block << " " << c.index;
}

TEST(Images, ToneStoreIntoModeSlotWritesOnlyItsBytes) {
    MemoryImages m;
    Bytes tone(137, 0x55);
    // StoreBlock returns the number of bytes written. Tone 3 of the mode slot covers 66967 through
    // 67103, which is 137 bytes.
    EXPECT_EQ(m.StoreBlock(Area::PatchSlot, ModeSlot, block::Tone, 3, 0, tone), 137u);
    EXPECT_EQ(m.BufferImage[66967], 0x55);
    EXPECT_EQ(m.BufferImage[67103], 0x55);
    EXPECT_EQ(ChangedFrom(m.BufferImage, 66967, 67103), -1);
}

TEST(Images, SlotBoundariesAndSpareByte) {
    MemoryImages m;
    Bytes patch(PatchRecordSize, 1), rhythm(RhythmRecordSize, 2);
    // Patch slot 31 must end at 66155, one byte before the mode slot's patch record at 66156.
    m.StoreRecord(Area::PatchSlot, 31, patch);
    EXPECT_EQ(ChangedFrom(m.BufferImage, 66156 - 2004, 66155), -1);
    m.StoreRecord(Area::RhythmSlot, ModeSlot, rhythm);
    // The rhythm record ends one byte before the buffer image's last byte. The user image likewise
    // keeps its last byte, 426824, unwritten.
    EXPECT_EQ(m.BufferImage[638465], 2);
    EXPECT_EQ(m.BufferImage[638466], 0);  // spare byte untouched
    m.StoreRecord(Area::UserRhythm, 3, rhythm);
    EXPECT_EQ(m.UserImage[426823], 2);
    EXPECT_EQ(m.UserImage[426824], 0);
}

TEST(Images, KeyboardSetsAndDefaultBlock) {
    MemoryImages m;
    // Set 64 starts with the default keyboard block.
    EXPECT_EQ(m.KeyboardImage[15232 + 6], 0x32);
    EXPECT_EQ(m.KeyboardImage[15232 + 8], 0x40);
    m.KeyboardImage.assign(KeyboardImageSize, 0);
    Bytes set(KeyboardSetSize, 7);
    m.StoreRecord(Area::KeyboardSet, 63, set);
    // Set 63 spans 238 * 63 = 14994 through 15231, directly before set 64 at 15232.
    EXPECT_EQ(ChangedFrom(m.KeyboardImage, 238 * 63, 15231), -1);
    m.StoreRecord(Area::KeyboardSet, 64, set);
    EXPECT_EQ(m.KeyboardImage[15469], 7);
    // Zone 15 of set 64 starts at 15456, as the write to that byte shows.
    Bytes last = m.FetchBlock(Area::KeyboardSet, 64, block::Zone, 15, 0, 14);
    ASSERT_EQ(last.size(), 14u);
    m.KeyboardImage[15456] = 9;
    EXPECT_EQ(m.FetchBlock(Area::KeyboardSet, 64, block::Zone, 15, 0, 14).front(), 9);
}

TEST(Images, ClippingOnShortImages) {
    MemoryImages m;
    m.BufferImage.resize(100);  // as read from a short file
    Bytes data(30, 3);
    // Writing 30 bytes at offset 80 of a 100-byte image writes only the 20 that fit, and the image
    // keeps its size.
    EXPECT_EQ(m.StoreBlock(Area::System, 0, block::Common, 0, 80, data), 20u);
    EXPECT_EQ(m.BufferImage.size(), 100u);
    EXPECT_EQ(m.FetchBlock(Area::System, 0, block::Common, 0, 90, 30).size(), 10u);
    // Blocks that start past the short image's end fetch nothing and store 0 bytes.
    EXPECT_TRUE(m.FetchBlock(Area::TempPerformance, 0, block::Common, 0, 0, 53).empty());
    EXPECT_EQ(m.StoreBlock(Area::PatchSlot, 5, block::Common, 0, 0, data), 0u);
    // Fetch past the end of a full image.
    MemoryImages full;
    // Clipping is to the image's end, not the block's, so 400 bytes from the last key return its
    // 193 bytes plus the spare byte.
    EXPECT_EQ(full.FetchBlock(Area::RhythmSlot, ModeSlot, block::Key, 87, 0, 400).size(), 193u + 1u);
}

// Block number 0 with the record size is the whole record in all eight
// areas, the keyboard set (whose first block is 0x40) too.
TEST(Images, BlockZeroAddressesTheWholeRecord) {
    // With block number 0, StoreBlock, FetchBlock and FetchRecord address the area's whole record
    // from its start, as the loop checks.
    const struct Case {
        Area area;
        int selector;
        ImageId image;
        int first;  // image offset of the record
    } cases[] = {
        {Area::System, 0, ImageId::Buffer, 0},
        {Area::TempPerformance, 0, ImageId::Buffer, 447},
        {Area::PatchSlot, ModeSlot, ImageId::Buffer, 66156},
        {Area::RhythmSlot, 5, ImageId::Buffer, 68160 + 17282 * 5},
        {Area::UserPerformance, 63, ImageId::User, 1581 * 63},
        {Area::UserPatch, 1, ImageId::User, 101184 + 2004},
        {Area::UserRhythm, 3, ImageId::User, 357696 + 17282 * 3},
        {Area::KeyboardSet, 3, ImageId::Keyboard, 238 * 3},
        {Area::KeyboardSet, TempKeyboardSet, ImageId::Keyboard, 15232},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.area));
        const int size = RecordSize(LayoutOf(c.area).record);
        Bytes record(static_cast<std::size_t>(size));
        std::iota(record.begin(), record.end(), std::uint8_t{1});
        // std::iota wraps past 255, and the mask keeps every byte below 0x80.
        for (auto& b : record) b &= 0x7F;
        MemoryImages m;
        // All three images are zeroed, so ChangedFrom sees only the stored record.
        for (Bytes* img : {&m.BufferImage, &m.UserImage, &m.KeyboardImage}) std::fill(img->begin(), img->end(), 0);
        EXPECT_EQ(m.StoreBlock(c.area, c.selector, 0, 0, 0, record), static_cast<std::size_t>(size));
        EXPECT_EQ(ChangedFrom(m.image(c.image), c.first, c.first + size - 1), -1);
        EXPECT_EQ(m.image(c.image)[static_cast<std::size_t>(c.first)], record.front());
        EXPECT_EQ(m.image(c.image)[static_cast<std::size_t>(c.first + size - 1)], record.back());
        EXPECT_EQ(m.FetchBlock(c.area, c.selector, 0, 0, 0, size), record);
        EXPECT_EQ(m.FetchRecord(c.area, c.selector), record);
        // An offset inside the record works from its start as well.
        EXPECT_EQ(m.FetchBlock(c.area, c.selector, 0, 0, 14, 3), Bytes(record.begin() + 14, record.begin() + 17));
    }
    // A selector outside the area still addresses nothing.
    MemoryImages m;
    // Selector 65 and selector -1 lie outside the keyboard sets, so nothing is stored or fetched.
    EXPECT_EQ(m.StoreBlock(Area::KeyboardSet, 65, 0, 0, 0, Bytes(238, 1)), 0u);
    EXPECT_TRUE(m.FetchBlock(Area::KeyboardSet, -1, 0, 0, 0, 238).empty());
}
