// The image bytes that the address of a DT1 message names: the only bytes a
// received message may change. Shared by the dispatcher's bad-input test and
// its fuzz harness.
#pragma once

#include <optional>

#include "device_link/sysex.h"
#include "ground/address_map.h"
#include "ground/images.h"

namespace melkora {

struct ImageRange {
    ImageId image;
    long first, end;
};

// The block the address of a message names, as image range; nothing for a
// message that is not a DT1 or whose address names no block.
inline std::optional<ImageRange> NamedBlock(const Bytes& m) {
    if (m.size() < 6 || m[5] != CmdDT1) return std::nullopt;
    auto at = [&](std::size_t n) -> std::uint8_t { return n <= m.size() ? m[n - 1] : 0; };
    const auto where = DecodeAddress({at(7), at(8), at(9), at(10)});
    if (!where) return std::nullopt;
    const BlockRef& r = where->ref;
    const long start = MemoryImages::ImageOffset(r.area, r.selector, r.block, r.index);
    return ImageRange{LayoutOf(r.area).image, start, start + where->size};
}

}  // namespace melkora
