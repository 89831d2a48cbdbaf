/*
 * Finds a block kind's rows, converts values to and from their stored bytes by width, and resolves
 * a row's range and text against the lists. Encode and Decode are the two directions of one
 * format. RowOffers combines RowMax with the row's rule to decide which values a control may
 * present.
 */
#include "ground/param_table.h"

#include <algorithm>

#include "ground/display_rules.h"

namespace melkora {

const Row* BlockKind::row(int offset) const {
    // This is a binary search, so rows must be sorted by offset. Only an exact match counts, so an
    // offset inside a multi-byte row gives nullptr.
    const auto it = std::lower_bound(rows.begin(), rows.end(), offset,
                                     [](const Row& r, int o) { return r.offset < o; });
    return it != rows.end() && it->offset == offset ? &*it : nullptr;
}

Encoded Encode(Width width, int value) {
    // A name's 12 bytes would not fit the four-byte buffer, so a name is encoded as one byte, like
    // Byte.
    Encoded e{{0, 0, 0, 0}, WidthBytes(width) > 4 ? 1 : WidthBytes(width)};
    if (width == Width::Byte || width == Width::Name) {
        e.bytes[0] = static_cast<std::uint8_t>(value & 0x7F);
        return e;
    }
    if (width == Width::FxQuad) {
        // Example: 300 gives 8, 1, 2, 12, which Decode reads back as 256 + 32 + 12 = 300; 4096 and
        // above only change the first byte, which Decode ignores.
        e.bytes[0] = static_cast<std::uint8_t>(8 + value / 4096);
        e.bytes[1] = static_cast<std::uint8_t>(value / 256 % 16);
        e.bytes[2] = static_cast<std::uint8_t>(value / 16 % 16);
        e.bytes[3] = static_cast<std::uint8_t>(value % 16);
        return e;
    }
    // Nibble2 with 200 gives 12, 8; bits above what the count of nibbles covers are dropped.
    for (int i = 0; i < e.count; ++i) e.bytes[i] = static_cast<std::uint8_t>((value >> (4 * (e.count - 1 - i))) & 0x0F);
    return e;
}

int Decode(Width width, std::span<const std::uint8_t> bytes) {
    auto at = [&](std::size_t i) -> int { return i < bytes.size() ? bytes[i] : 0; };
    if (width == Width::Byte || width == Width::Name) return at(0);
    if (width == Width::FxQuad) return 256 * (at(1) & 0x0F) + 16 * (at(2) & 0x0F) + (at(3) & 0x0F);
    int value = 0;
    for (int i = 0; i < WidthBytes(width); ++i) value = value * 16 + (at(i) & 0x0F);
    return value;
}

int RowMax(const Row& row, const ListSource& lists) {
    // For ListLast on a ten-entry list the top is 10 - 1 = 9; taking the max with lo keeps an
    // empty list from putting the top below the bottom.
    if (row.hi >= 0) return row.hi;
    const int size = static_cast<int>(lists.list(row.list).size());
    return std::max(row.lo, size + row.hi);
}

bool RowOffers(const Row& row, int value, const ListSource& lists) {
    if (value < row.lo || value > RowMax(row, lists)) return false;
    switch (row.rule) {
        case Rule::SystemControlSource: return value != 32;
        case Rule::List:
        case Rule::ListPlusOne: return !RowText(row, value, lists).empty();
        default: return true;
    }
}

std::string RowText(const Row& row, int value, const ListSource& lists, int groupType) {
    if (row.rule == Rule::WaveName) return lists.waveName(groupType, value);
    return RuleText(row.rule, value, lists.list(row.list));
}

}  // namespace melkora
