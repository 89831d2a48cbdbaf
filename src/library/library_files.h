// Library files: plain concatenations of fixed-size entries (no header, no
// count), one format per librarian; the small list files in which each
// librarian remembers its library files; display names. Pure file logic,
// no windows.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ground/images.h"
#include "ground/param_table.h"
#include "memory/file_io.h"

namespace melkora {

enum class LibKind { Patch = 0, Mfx = 1, RhythmTone = 2 };
constexpr int LibKindCount = 3;

// Entry sizes and the places inside the entries.
constexpr int PatchEntrySize = 2004;
constexpr int MfxEntrySize = 209;
constexpr int RhythmToneEntrySize = 193;
constexpr int MfxEntryNameLength = 80;
constexpr int MfxEntryType = 80;     // the multi-effect type byte
constexpr int MfxEntryParams = 81;   // 128 bytes: MFX block offsets 17..144
constexpr int MfxEntryParamBytes = 128;
constexpr int PatchEntryStructure = 13;  // the patch common Type byte
// A library file above this size is not read (as with the data files).
constexpr std::size_t LibraryFileLimit = 16u * 1024u * 1024u;

// One entry list: byte strings of the library's entry size, in file order.
using EntryList = std::vector<Bytes>;

struct LibFormat {
    LibKind kind;
    const char* extension;    // "xpl"
    int entrySize;
    int nameLength;           // 12, 80 for MFX
    const char* listFile;     // "pch_lib.ini"
    const char* caption;      // window caption, "Patch Library"
    const char* newName;      // "New Patch Library"
    const char* word;         // in menu captions: "Patch", "MFX", "Rhythm Tone"
    const char* openTitle;    // with %1 for the model
    const char* saveTitle;
    const char* filter;       // "Patch Library (*.xpl)|*.xpl|"
};
const LibFormat& FormatOf(LibKind kind);
// The kind whose extension ends `path` (any case); nullopt when none.
std::optional<LibKind> KindOfPath(std::string_view path);
// A dialog title with the model put in: "Load XV-88 Patch  Librarian File".
std::string LibDialogTitle(const char* title, std::string_view model);

// The name field of an entry: its first 12 (80) bytes as text.
std::string EntryName(LibKind kind, std::span<const std::uint8_t> entry);
// `text` cut or padded with blanks to the name length, as the entry's name;
// the entry's other bytes stay. Characters outside printable ASCII become
// blanks: every byte of an entry goes out inside a data-set message.
Bytes RenamedEntry(LibKind kind, std::span<const std::uint8_t> entry, std::string_view text);

// A 145-byte MFX block as an MFX entry: the type's name from `typeNames`
// padded to 80 characters, the type byte, the 128 bytes from block offset 17.
Bytes MfxEntryOf(std::span<const std::uint8_t> mfxBlock, const TextList& typeNames);

// Why a file's bytes were not taken as entries.
enum class LibRead {
    Loaded,
    CannotRead,   // missing, unreadable, or not a regular file
    TooLarge,     // above LibraryFileLimit
    WrongLength,  // empty, or not a whole number of entries
    HighByte,     // a byte above 127: it would break a data-set message
};
// The entries of `bytes` when they are a positive whole number of entries of
// 7-bit bytes; otherwise nothing and the reason.
LibRead SplitEntries(LibKind kind, std::span<const std::uint8_t> bytes, EntryList& out);
// Reads a library file and appends its entries to `out` (unchanged on failure).
LibRead ReadLibraryFile(LibKind kind, const std::string& path, EntryList& out, std::string* error = nullptr);
// Writes the entries, in order, as the whole content of `path` through a
// temporary file and a rename. False (reason in `error`) leaves the old file.
bool WriteLibraryFile(const std::string& path, const EntryList& entries, std::string* error = nullptr,
                      const WriteOptions& options = {});

// The file name after the last "/" or "\" less its extension (the last dot
// and what follows, when the dot is in the file name).
std::string LibDisplayName(std::string_view path);

// The paths of a list file, in order, empty lines left out; a missing or
// unreadable file gives none.
std::vector<std::string> ReadLibraryList(const std::string& listPath);
// Writes the paths one per line, each ended by CR LF (an empty list writes an
// empty file). False when the write failed; the old file is then kept.
bool WriteLibraryList(const std::string& listPath, const std::vector<std::string>& paths);

}  // namespace melkora
