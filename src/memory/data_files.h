// Data files: raw slices of the memory images without header, recognised by
// their exact length. The nine file kinds, their texts and extensions, and the
// pure operations that store a file's bytes into the images and build the
// content of a kind.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ground/edit_context.h"
#include "ground/images.h"

namespace melkora {

// The kinds in the order of the load and save windows' boxes (0..7); the
// system kind has no box.
enum class FileKind {
    AllUserData = 0,
    Buffer = 1,
    PerformanceBank = 2,
    PatchBank = 3,
    RhythmBank = 4,
    SinglePerformance = 5,
    SinglePatch = 6,
    SingleRhythm = 7,
    System = 8,
};
constexpr int FileKindCount = 9;
constexpr std::array<FileKind, FileKindCount> AllFileKinds{
    FileKind::AllUserData, FileKind::Buffer,     FileKind::PerformanceBank,
    FileKind::PatchBank,   FileKind::RhythmBank, FileKind::SinglePerformance,
    FileKind::SinglePatch, FileKind::SingleRhythm, FileKind::System};

// "XV User Data", "XV Buffer", ...
std::string_view KindDescription(FileKind kind);
// Extension without the dot for the model ("XV-3080" or anything else = XV-88).
std::string_view KindExtension(FileKind kind, std::string_view model);
// The kind whose extension (either model's, any case, with or without the
// leading dot) is `ext`; nullopt when none.
std::optional<FileKind> KindForExtension(std::string_view ext);
// The kind whose content has `length` bytes for some model.
std::optional<FileKind> KindForLength(std::size_t length);

// Dialog title, e.g. "Load XV-88 Buffer Data File"; verb "Load" or "Save".
std::string DialogTitle(std::string_view verb, FileKind kind, std::string_view model);
// Dialog filter, e.g. "XV Buffer (*.xb8)|*.xb8|".
std::string DialogFilter(FileKind kind, std::string_view model);

// One piece of a data file: `length` bytes of an image starting at `offset`.
struct FileSlice {
    ImageId image;
    long offset;
    long length;
};
// The pieces of a data file, in file order. An empty layout is a recognised
// file that is stored nowhere (a single patch in rhythm mode, a single rhythm
// set in patch mode).
using FileLayout = std::vector<FileSlice>;

// The layout of a file of `length` bytes, whatever the model; nullopt for a
// length that no kind has.
std::optional<FileLayout> LayoutForLength(std::size_t length, const EditContext& ctx);
// The layout of a kind's content for the context's model and mode; the
// keyboard sets are part of it only for the XV-88.
FileLayout LayoutForKind(FileKind kind, const EditContext& ctx);
// Number of bytes of a layout.
std::size_t LayoutLength(const FileLayout& layout);

// Stores a data file's bytes by their length. Every slice is written in
// place (no image changes its length; bytes past a short image's end are
// dropped). Returns false and changes nothing for a length not in the table
// and for bytes that are not all 7-bit values (no data file holds others).
bool StoreDataFile(MemoryImages& images, const EditContext& ctx, std::span<const std::uint8_t> bytes);

// The content of a kind for the context's model and mode; empty for a single
// patch in rhythm mode and a single rhythm set in patch mode. Always the full
// length of the kind: parts of a short image are filled with zero bytes so
// the file can be loaded again.
Bytes BuildDataFile(const MemoryImages& images, const EditContext& ctx, FileKind kind);

// A record that a data file holds, and where it starts in the file.
struct FileRecord {
    Area area;
    int selector;
    long fileOffset;
};
// Every whole record inside a layout, in file order (spare bytes belong to none).
std::vector<FileRecord> RecordsOfLayout(const FileLayout& layout);

}  // namespace melkora
