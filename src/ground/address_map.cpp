/*
 * Converts between block references and four-byte addresses whose bytes each carry 7 bits.
 * BlockAddress starts from the area's base address and adds a linear a4 count: the block number
 * times 128, plus the index times the wire stride, plus the offset. That count is then split into
 * an a2 carry, a3 and a4. DecodeAddress works the other way: DecodeArea matches the area base,
 * then FindInRecord searches the record's block layouts. If that search fails in a performance
 * area, the keyboard set blocks are tried next. SizeBytes and AddressText format sizes and
 * addresses for messages.
 */
#include "ground/address_map.h"

#include <cstdio>

namespace melkora {

namespace {

// Distance on the wire between two indexed blocks, in units of one a4 step:
// a whole a3 (128) for most blocks, two a3 values for tones and rhythm keys,
// a quarter of an a3 for split keys.
int WireStride(RecordKind kind, int number) {
    if (kind == RecordKind::Patch && number == block::Tone) return 256;
    if (kind == RecordKind::Patch && number == block::SKey) return 32;
    if (kind == RecordKind::Rhythm && number == block::Key) return 256;
    return 128;
}

constexpr int A3Span = 128;          // a4 values per a3
constexpr int A2Span = 128 * 128;    // a4 values per a2

// The records that can sit behind an area address: a performance area also
// holds the keyboard set blocks.
struct AreaHit {
    Area area;
    int selector;
    long linear;  // (a2 carry) * 16384 + a3 * 128 + a4
};

std::optional<AreaHit> DecodeArea(const Address& a) {
    const int a1 = a[0], a2 = a[1];
    const long low = static_cast<long>(a[2]) * A3Span + a[3];
    if (a1 == 0x00 && a2 == 0x00) return AreaHit{Area::System, 0, low};
    if (a1 == 0x10 && a2 == 0x00) return AreaHit{Area::TempPerformance, 0, low};
    if (a1 >= 0x11 && a1 <= 0x18) {
        // Each a1 from 0x11 to 0x18 holds four slots of 32 a2 values each. For example, a1 0x12
        // with a2 0x31 (49) gives slot 1*4+1 = 5 and sub 17, a rhythm slot whose linear value
        // starts at 16384.
        const int s = (a1 - 0x11) * 4 + a2 / 32;
        const int sub = a2 % 32;
        if (sub == 0 || sub == 1) return AreaHit{Area::PatchSlot, s, sub * A2Span + low};
        if (sub == 16 || sub == 17) return AreaHit{Area::RhythmSlot, s, (sub - 16) * A2Span + low};
        return std::nullopt;
    }
    if (a1 == 0x1F) {
        if (a2 == 0x00 || a2 == 0x01) return AreaHit{Area::PatchSlot, ModeSlot, a2 * A2Span + low};
        if (a2 == 0x10 || a2 == 0x11) return AreaHit{Area::RhythmSlot, ModeSlot, (a2 - 0x10) * A2Span + low};
        return std::nullopt;
    }
    if (a1 == 0x20 && a2 < UserPerformances) return AreaHit{Area::UserPerformance, a2, low};
    if (a1 == 0x30 && a2 < UserPatches) return AreaHit{Area::UserPatch, a2, low};
    // Each user rhythm set takes 16 a2 values, and only the first two are accepted.
    if (a1 == 0x40 && a2 / 16 < UserRhythmSets && a2 % 16 < 2)
        return AreaHit{Area::UserRhythm, a2 / 16, (a2 % 16) * A2Span + low};
    return std::nullopt;
}

std::optional<BlockLocation> FindInRecord(Area area, int selector, long linear) {
    for (const BlockLayout& b : RecordLayout(LayoutOf(area).record)) {
        const long start = static_cast<long>(b.number) * A3Span;
        // The first block whose index is within its count and whose offset is within its size
        // wins. Addresses falling in gaps between blocks, or past every block, give nullopt.
        if (linear < start) continue;
        // Single blocks may span several a3 values; indexed blocks repeat at their wire stride.
        const int stride = b.count == 1 ? b.size : WireStride(LayoutOf(area).record, b.number);
        // Example: with stride 256 and 600 a4 steps past the block start, index is 2 and offset is
        // 88.
        const long index = (linear - start) / stride;
        const long offset = (linear - start) % stride;
        if (index < b.count && offset < b.size)
            return BlockLocation{{area, selector, b.number, static_cast<int>(index)}, static_cast<int>(offset), b.size};
    }
    return std::nullopt;
}

}  // namespace

Address AreaAddress(Area area, int selector) {
    switch (area) {
        case Area::System: return {0x00, 0x00, 0, 0};
        case Area::TempPerformance: return {0x10, 0x00, 0, 0};
        case Area::PatchSlot:
            if (selector == ModeSlot) return {0x1F, 0x00, 0, 0};
            return {static_cast<std::uint8_t>(0x11 + selector / 4), static_cast<std::uint8_t>(32 * (selector % 4)), 0, 0};
        case Area::RhythmSlot:
            if (selector == ModeSlot) return {0x1F, 0x10, 0, 0};
            return {static_cast<std::uint8_t>(0x11 + selector / 4), static_cast<std::uint8_t>(32 * (selector % 4) + 16), 0, 0};
        case Area::UserPerformance: return {0x20, static_cast<std::uint8_t>(selector), 0, 0};
        case Area::UserPatch: return {0x30, static_cast<std::uint8_t>(selector), 0, 0};
        case Area::UserRhythm: return {0x40, static_cast<std::uint8_t>(16 * selector), 0, 0};
        // Keyboard sets reuse the performance bases, which is why DecodeAddress falls back to them
        // from the performance areas.
        case Area::KeyboardSet:
            if (selector == TempKeyboardSet) return {0x10, 0x00, 0, 0};
            return {0x20, static_cast<std::uint8_t>(selector), 0, 0};
    }
    return {0, 0, 0, 0};
}

Address BlockAddress(const BlockRef& ref, int offset) {
    Address a = AreaAddress(ref.area, ref.selector);
    // Example: block 3, index 1, stride 256, offset 5 gives linear 384+256+5 = 645, so a2 is
    // unchanged, a3 is 5 and a4 is 5.
    const long linear = static_cast<long>(ref.block) * A3Span +
                        static_cast<long>(ref.index) * WireStride(LayoutOf(ref.area).record, ref.block) + offset;
    // A linear value of 16384 or more carries into a2, which reaches the second half of patch and
    // rhythm records. The mask keeps a2 within 7 bits.
    a[1] = static_cast<std::uint8_t>((a[1] + linear / A2Span) & 0x7F);
    a[2] = static_cast<std::uint8_t>((linear / A3Span) % 128);
    a[3] = static_cast<std::uint8_t>(linear % A3Span);
    return a;
}

std::optional<BlockLocation> DecodeAddress(const Address& a) {
    // A byte above 0x7F cannot be part of a 7-bit address, so the address is rejected before any
    // area matching.
    for (std::uint8_t byte : a)
        if (byte > 0x7F) return std::nullopt;
    const auto hit = DecodeArea(a);
    if (!hit) return std::nullopt;
    if (auto loc = FindInRecord(hit->area, hit->selector, hit->linear)) return loc;
    // Keyboard and zone blocks live in the performance areas' address space.
    if (hit->area == Area::TempPerformance) return FindInRecord(Area::KeyboardSet, TempKeyboardSet, hit->linear);
    if (hit->area == Area::UserPerformance) return FindInRecord(Area::KeyboardSet, hit->selector, hit->linear);
    return std::nullopt;
}

bool IsValidBlock(const BlockRef& ref) {
    return MemoryImages::ImageOffset(ref.area, ref.selector, ref.block, ref.index) >= 0;
}

int RequestSize(const BlockRef& ref) {
    const BlockLayout* b = FindBlock(LayoutOf(ref.area).record, ref.block);
    // Gives 0 when the record has no block of that number.
    return b ? b->size : 0;
}

Address SizeBytes(int size) {
    // The size is split into four 7-bit groups, most significant first; for example, 300 becomes
    // 00 00 02 2C.
    return {static_cast<std::uint8_t>((size >> 21) & 0x7F), static_cast<std::uint8_t>((size >> 14) & 0x7F),
            static_cast<std::uint8_t>((size >> 7) & 0x7F), static_cast<std::uint8_t>(size & 0x7F)};
}

std::string AddressText(const Address& a) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02X %02X %02X %02X", a[0], a[1], a[2], a[3]);
    return buf;
}

}  // namespace melkora
