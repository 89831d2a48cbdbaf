// The instrument's four-byte addresses for every block of the images, the
// 7-bit carry rules, and the mapping from an address back to a block.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "ground/images.h"

namespace melkora {

using Address = std::array<std::uint8_t, 4>;

// A block of the images, named as the transfer code names it: the record's
// area and selector, the block number of the record table and the index of an
// indexed block (tone, key, part, channel, zone; 0 for single blocks).
struct BlockRef {
    Area area = Area::System;
    int selector = 0;
    int block = 0;
    int index = 0;
    bool operator==(const BlockRef&) const = default;
};

// An address decoded back to its block and the byte offset inside it.
struct BlockLocation {
    BlockRef ref;
    int offset = 0;
    int size = 0;  // size of the block
};

// The first two address bytes of a record.
Address AreaAddress(Area area, int selector);

// Address of byte `offset` of a block, with every carry applied.
Address BlockAddress(const BlockRef& ref, int offset = 0);

// Address to block: nullopt when the address names no byte of any block.
std::optional<BlockLocation> DecodeAddress(const Address& a);

// Size of a block as requested by a RQ1 (the block size); 0 for unknown blocks.
int RequestSize(const BlockRef& ref);

// The four size bytes of a RQ1 asking for `size` bytes.
Address SizeBytes(int size);

// Size of the name request (first bytes of a user common block).
constexpr int NameRequestSize = 14;

// True when the block exists (area, selector, block number and index in range).
bool IsValidBlock(const BlockRef& ref);

// Human-readable address "12 20 23 02", for messages and tests.
std::string AddressText(const Address& a);

}  // namespace melkora
