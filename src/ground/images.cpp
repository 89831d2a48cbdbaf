/*
 * Lays out each record kind as a table of blocks and each area as a run of records in one of three
 * byte images, then turns an (area, selector, block number, block index) address into an image
 * offset. ImageOffset adds four terms: the area's base, the selector times the record size, the
 * block's offset, and the index times the block's stride. AccessStart adds one rule: block 0 at
 * index 0 is the start of the record. StoreBlock, FetchBlock and the record helpers all go through
 * that start and then clip at the end of the image. A bad address gives -1 and does nothing, while
 * an address near the end stores or reads only what fits.
 */
#include "ground/images.h"

#include <algorithm>
#include <array>

namespace melkora {

namespace {

// In every table a block's offset is the previous block's offset plus its size times its count,
// and the last block ends at the record size: here 63 + 12 x 32 = 447.
constexpr std::array<BlockLayout, 3> SystemBlocks{{
    {"SysCommon", 0x00, 0, 30, 1, 0},
    {"SysBlock2", 0x02, 30, 33, 1, 0},
    {"SysScaleTune", 0x10, 63, 12, 32, 12},
}};

// The parts end the record: 525 + 33 x 32 = 1581, the performance record size.
constexpr std::array<BlockLayout, 6> PerformanceBlocks{{
    {"PerfCommon", 0x00, 0, 53, 1, 0},
    {"PerfMfx", 0x02, 53, 145, 1, 0},
    {"PerfChorus", 0x04, 198, 52, 1, 0},
    {"PerfReverb", 0x06, 250, 83, 1, 0},
    {"PerfMidi", 0x10, 333, 12, 16, 12},
    {"PerfPart", 0x20, 525, 33, 32, 33},
}};

// The tones end at 400 + 137 x 4 = 948, where the keys start, and 948 + 12 x 88 = 2004 closes the
// record.
constexpr std::array<BlockLayout, 7> PatchBlocks{{
    {"PatchCommon", 0x00, 0, 79, 1, 0},
    {"PatchMfx", 0x02, 79, 145, 1, 0},
    {"PatchChorus", 0x04, 224, 52, 1, 0},
    {"PatchReverb", 0x06, 276, 83, 1, 0},
    {"PatchTmt", 0x10, 359, 41, 1, 0},
    {"PatchTone", 0x20, 400, 137, 4, 137},
    {"PatchSKey", 0x30, 948, 12, 88, 12},
}};

constexpr std::array<BlockLayout, 5> RhythmBlocks{{
    {"RhythmCommon", 0x00, 0, 18, 1, 0},
    {"RhythmMfx", 0x02, 18, 145, 1, 0},
    {"RhythmChorus", 0x04, 163, 52, 1, 0},
    {"RhythmReverb", 0x06, 215, 83, 1, 0},
    {"RhythmKey", 0x10, 298, 193, 88, 193},
}};

// These blocks start at record offset 0 although their numbers are 0x40 and 0x50, so FindBlock has
// no block 0 here and AccessStart must supply the record start itself.
constexpr std::array<BlockLayout, 2> KeyboardBlocks{{
    {"PerfKeyboard", 0x40, 0, 14, 1, 0},
    {"PerfZone", 0x50, 14, 14, 16, 14},
}};

// Rows must stay in the order of the Area enum, because LayoutOf indexes this array by the enum's
// value. Bases follow from the record sizes: the temporary performance starts after the 447-byte
// system record, patch slots at 447 + 1581 = 2028, and rhythm slots after 33 patch records at 2028
// + 33 x 2004 = 68160.
constexpr std::array<AreaLayout, AllAreas.size()> Areas{{
    {Area::System, ImageId::Buffer, RecordKind::System, 0, 0, 1},
    {Area::TempPerformance, ImageId::Buffer, RecordKind::Performance, 447, 0, 1},
    {Area::PatchSlot, ImageId::Buffer, RecordKind::Patch, 2028, PatchRecordSize, PatchSlots},
    {Area::RhythmSlot, ImageId::Buffer, RecordKind::Rhythm, 68160, RhythmRecordSize, PatchSlots},
    {Area::UserPerformance, ImageId::User, RecordKind::Performance, 0, PerformanceRecordSize, UserPerformances},
    {Area::UserPatch, ImageId::User, RecordKind::Patch, 101184, PatchRecordSize, UserPatches},
    {Area::UserRhythm, ImageId::User, RecordKind::Rhythm, 357696, RhythmRecordSize, UserRhythmSets},
    {Area::KeyboardSet, ImageId::Keyboard, RecordKind::KeyboardSet, 0, KeyboardSetSize, 65},
}};

}  // namespace

const std::uint8_t DefaultKeyboardBlock[14] = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x32,
                                               0x00, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00};

std::span<const BlockLayout> RecordLayout(RecordKind kind) {
    switch (kind) {
        case RecordKind::System: return SystemBlocks;
        case RecordKind::Performance: return PerformanceBlocks;
        case RecordKind::Patch: return PatchBlocks;
        case RecordKind::Rhythm: return RhythmBlocks;
        case RecordKind::KeyboardSet: return KeyboardBlocks;
    }
    // Reached only for a value outside the enum; the empty span makes FindBlock return nullptr and
    // ImageOffset return -1.
    return {};
}

int RecordSize(RecordKind kind) {
    switch (kind) {
        case RecordKind::System: return SystemRecordSize;
        case RecordKind::Performance: return PerformanceRecordSize;
        case RecordKind::Patch: return PatchRecordSize;
        case RecordKind::Rhythm: return RhythmRecordSize;
        case RecordKind::KeyboardSet: return KeyboardSetSize;
    }
    return 0;
}

const BlockLayout* FindBlock(RecordKind kind, int number) {
    for (const BlockLayout& b : RecordLayout(kind))
        if (b.number == number) return &b;
    return nullptr;
}

const AreaLayout& LayoutOf(Area area) { return Areas[static_cast<std::size_t>(area)]; }

MemoryImages::MemoryImages() { Reset(); }

// The images are sized before the default is written, so the store lands inside them; set 64
// starts at 64 x 238 = 15232 in the keyboard image.
void MemoryImages::Reset() {
    BufferImage.assign(BufferImageSize, 0);
    UserImage.assign(UserImageSize, 0);
    KeyboardImage.assign(KeyboardImageSize, 0);
    StoreBlock(Area::KeyboardSet, TempKeyboardSet, block::Keyboard, 0, 0, DefaultKeyboardBlock);
}

Bytes& MemoryImages::image(ImageId id) {
    switch (id) {
        case ImageId::Buffer: return BufferImage;
        case ImageId::User: return UserImage;
        case ImageId::Keyboard: return KeyboardImage;
    }
    return BufferImage;
}

const Bytes& MemoryImages::image(ImageId id) const {
    return const_cast<MemoryImages*>(this)->image(id);
}

// Example: patch slot 32, tone block 0x20, index 2 gives 2028 + 2004 x 32 + 400 + 137 x 2 = 66830.
// Single blocks have a count of 1, so only index 0 passes the check.
int MemoryImages::ImageOffset(Area area, int selector, int blockNumber, int blockIndex) {
    const AreaLayout& a = LayoutOf(area);
    if (selector < 0 || selector >= a.selectors) return -1;
    const BlockLayout* b = FindBlock(a.record, blockNumber);
    if (!b || blockIndex < 0 || blockIndex >= b->count) return -1;
    return a.base + a.stride * selector + b->offset + b->stride * blockIndex;
}

// An offset equal to the size writes nothing, and the count returned is below src.size() whenever
// the end cuts the copy short.
std::size_t ClippedWrite(Bytes& dst, long offset, std::span<const std::uint8_t> src) {
    if (offset < 0 || offset >= static_cast<long>(dst.size())) return 0;
    std::size_t n = std::min(src.size(), dst.size() - static_cast<std::size_t>(offset));
    std::copy_n(src.begin(), n, dst.begin() + offset);
    return n;
}

// A length of zero or less, or a start at or past the end, gives an empty result rather than an
// error.
Bytes ClippedRead(const Bytes& src, long offset, long length) {
    if (offset < 0 || length <= 0 || offset >= static_cast<long>(src.size())) return {};
    std::size_t n = std::min(static_cast<std::size_t>(length), src.size() - static_cast<std::size_t>(offset));
    return Bytes(src.begin() + offset, src.begin() + offset + static_cast<long>(n));
}

namespace {

// Where a store or fetch starts. Block number 0 (index 0) names the start of
// the record in every area, so that block number 0 with the record size
// addresses the whole record; the keyboard set, whose first block is 0x40,
// has no block 0 of its own.
int AccessStart(Area area, int selector, int blockNumber, int blockIndex) {
    // With any other index, block 0 falls through to ImageOffset, which rejects it: the block has
    // count 1, and the keyboard set has no block 0.
    if (blockNumber == 0 && blockIndex == 0) {
        const AreaLayout& a = LayoutOf(area);
        return selector >= 0 && selector < a.selectors ? a.base + a.stride * selector : -1;
    }
    return MemoryImages::ImageOffset(area, selector, blockNumber, blockIndex);
}

}  // namespace

std::size_t MemoryImages::StoreBlock(Area area, int selector, int blockNumber, int blockIndex, int offset,
                                     std::span<const std::uint8_t> bytes) {
    // The offset is not checked against the block's size, so bytes run on into the following
    // blocks and records and are cut only at the image's end.
    int pos = AccessStart(area, selector, blockNumber, blockIndex);
    if (pos < 0 || offset < 0) return 0;
    return ClippedWrite(image(area), static_cast<long>(pos) + offset, bytes);
}

Bytes MemoryImages::FetchBlock(Area area, int selector, int blockNumber, int blockIndex, int offset,
                               int length) const {
    int pos = AccessStart(area, selector, blockNumber, blockIndex);
    if (pos < 0 || offset < 0) return {};
    return ClippedRead(image(area), static_cast<long>(pos) + offset, length);
}

std::uint8_t MemoryImages::FetchByte(Area area, int selector, int blockNumber, int blockIndex, int offset) const {
    // An empty fetch means the address was invalid or past the image, and both cases read as 0.
    const Bytes b = FetchBlock(area, selector, blockNumber, blockIndex, offset, 1);
    return b.empty() ? 0 : b[0];
}

Bytes MemoryImages::FetchRecord(Area area, int selector) const {
    return FetchBlock(area, selector, 0, 0, 0, RecordSize(LayoutOf(area).record));
}

void MemoryImages::StoreRecord(Area area, int selector, std::span<const std::uint8_t> bytes) {
    // Cutting to the record size keeps a longer input out of the next record; a shorter input
    // writes only its own bytes and leaves the rest of the record unchanged.
    StoreBlock(area, selector, 0, 0, 0, bytes.first(std::min<std::size_t>(bytes.size(), RecordSize(LayoutOf(area).record))));
}

std::uint8_t MemoryImages::byteAt(ImageId id, int offset) const {
    const Bytes& img = image(id);
    return offset >= 0 && offset < static_cast<int>(img.size()) ? img[offset] : 0;
}

void MemoryImages::setByte(ImageId id, int offset, std::uint8_t value) {
    Bytes& img = image(id);
    if (offset >= 0 && offset < static_cast<int>(img.size())) img[offset] = value;
}

}  // namespace melkora
