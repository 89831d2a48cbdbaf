// The three memory images: byte-for-byte mirrors of the instrument's
// temporary memory, user memory and the XV-88 keyboard data.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace melkora {

using Bytes = std::vector<std::uint8_t>;

// The five record kinds the images are made of.
enum class RecordKind { System, Performance, Patch, Rhythm, KeyboardSet };

// One row of a record table: a block (or a run of `count` equal blocks).
struct BlockLayout {
    std::string_view name;
    int number;   // block number, the third address byte of its first block
    int offset;   // offset of the first block inside the record
    int size;     // bytes per block
    int count;    // 1 for single blocks
    int stride;   // distance between indexed blocks (0 for single blocks)
};

// Block numbers by which callers name blocks.
namespace block {
constexpr int Common = 0x00, SysBlock2 = 0x02, Mfx = 0x02, Chorus = 0x04, Reverb = 0x06;
constexpr int ScaleTune = 0x10, Midi = 0x10, Part = 0x20;       // system / performance
constexpr int Tmt = 0x10, Tone = 0x20, SKey = 0x30;             // patch
constexpr int Key = 0x10;                                       // rhythm set
constexpr int Keyboard = 0x40, Zone = 0x50;                     // keyboard set
}  // namespace block

constexpr int SystemRecordSize = 447;
constexpr int PerformanceRecordSize = 1581;
constexpr int PatchRecordSize = 2004;
constexpr int RhythmRecordSize = 17282;
constexpr int KeyboardSetSize = 238;

constexpr int BufferImageSize = 638467;
constexpr int UserImageSize = 426825;
constexpr int KeyboardImageSize = 15470;

constexpr int PatchSlots = 33;    // 0..31 performance parts, 32 the mode patch / rhythm set
constexpr int ModeSlot = 32;
constexpr int UserPerformances = 64, UserPatches = 128, UserRhythmSets = 4;
constexpr int TempKeyboardSet = 64;

// Blocks of each record kind, in record order.
std::span<const BlockLayout> RecordLayout(RecordKind kind);
int RecordSize(RecordKind kind);
// The row of `kind` whose block number is `number`; nullptr for unknown numbers.
const BlockLayout* FindBlock(RecordKind kind, int number);

// The eight addressable areas of the images.
enum class Area {
    System,           // BufferImage, no selector
    TempPerformance,  // BufferImage, no selector
    PatchSlot,        // BufferImage, slot 0..32
    RhythmSlot,       // BufferImage, slot 0..32
    UserPerformance,  // UserImage, 0..63
    UserPatch,        // UserImage, 0..127
    UserRhythm,       // UserImage, 0..3
    KeyboardSet,      // KeyboardImage, 0..64 (64 = temporary performance)
};
constexpr std::array<Area, 8> AllAreas{Area::System,          Area::TempPerformance, Area::PatchSlot,
                                       Area::RhythmSlot,      Area::UserPerformance, Area::UserPatch,
                                       Area::UserRhythm,      Area::KeyboardSet};

enum class ImageId { Buffer, User, Keyboard };

struct AreaLayout {
    Area area;
    ImageId image;
    RecordKind record;
    int base;        // offset of selector 0
    int stride;      // record size (0 for areas without selector)
    int selectors;   // number of valid selectors
};

const AreaLayout& LayoutOf(Area area);
// True for the areas of the user image: user performances, patches and rhythm sets.
inline bool IsUserArea(Area area) { return LayoutOf(area).image == ImageId::User; }
// The user area of a performance, patch or rhythm set.
inline Area UserAreaOf(RecordKind kind) {
    return kind == RecordKind::Patch ? Area::UserPatch : kind == RecordKind::Rhythm ? Area::UserRhythm : Area::UserPerformance;
}

// Default PerfKeyboard bytes of the temporary performance's keyboard set.
extern const std::uint8_t DefaultKeyboardBlock[14];

class MemoryImages {
public:
    MemoryImages();

    Bytes BufferImage;
    Bytes UserImage;
    Bytes KeyboardImage;

    Bytes& image(ImageId id);
    const Bytes& image(ImageId id) const;
    Bytes& image(Area area) { return image(LayoutOf(area).image); }
    const Bytes& image(Area area) const { return image(LayoutOf(area).image); }

    // Absolute offset of a block (block number as in the record table, index
    // selecting tone, key, part, channel or zone); -1 for an unknown block
    // number or a selector or index out of range.
    static int ImageOffset(Area area, int selector, int blockNumber, int blockIndex);

    // Writes `bytes` at the block position + offset; bytes past the end of the
    // image are dropped. Returns the number of bytes written. Block number 0
    // (index 0) is the start of the record in every area, the keyboard set
    // included: block number 0 with the whole record stores the record.
    std::size_t StoreBlock(Area area, int selector, int blockNumber, int blockIndex, int offset,
                           std::span<const std::uint8_t> bytes);
    // Reads up to `length` bytes; a read past the end returns what exists.
    // Block number 0 with the record size fetches the whole record.
    Bytes FetchBlock(Area area, int selector, int blockNumber, int blockIndex, int offset,
                     int length) const;
    // One byte of a block; 0 when the image is too short to hold it (an image
    // read from a short file) or the block is unknown.
    std::uint8_t FetchByte(Area area, int selector, int blockNumber, int blockIndex, int offset) const;

    // Whole records.
    Bytes FetchRecord(Area area, int selector) const;
    void StoreRecord(Area area, int selector, std::span<const std::uint8_t> bytes);

    // Single bytes at an absolute offset; reads past the end give 0, writes are dropped.
    std::uint8_t byteAt(ImageId id, int offset) const;
    void setByte(ImageId id, int offset, std::uint8_t value);

    // Fresh zero images with the default keyboard block in set 64.
    void Reset();
};

// Writes `src` into `dst` at `offset`, clipped to dst's size; returns bytes written.
std::size_t ClippedWrite(Bytes& dst, long offset, std::span<const std::uint8_t> src);
// Reads up to `length` bytes from `src` at `offset`, clipped to src's size.
Bytes ClippedRead(const Bytes& src, long offset, long length);

// True when no byte is above 7F: only such bytes can be held in an image,
// since every byte of it must be able to travel in a message.
inline bool SevenBit(std::span<const std::uint8_t> bytes) {
    for (const std::uint8_t b : bytes)
        if (b > 0x7F) return false;
    return true;
}

}  // namespace melkora
