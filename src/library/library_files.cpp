/*
 * Maps each library kind to its fixed format and converts between library files and lists of
 * fixed-size entries. Reading checks the file size, reads the bytes and hands them to
 * SplitEntries, which checks the whole buffer before appending anything. Writing joins the entries
 * and passes them to an atomic write. Entry names are the leading bytes of each entry: EntryName
 * reads them and RenamedEntry replaces them, while MfxEntryOf builds an MFX entry from an MFX
 * block. List files hold one path per line and are read and written apart from the library files.
 */
#include "library/library_files.h"

#include <algorithm>
#include <cctype>

#include "ground/display_rules.h"
#include "memory/file_io.h"

namespace melkora {

namespace {
// Indexed by the LibKind value, so the rows must stay in enum order Patch, Mfx, RhythmTone;
// FormatOf and the extension search both rely on it.
constexpr LibFormat Formats[LibKindCount] = {
    {LibKind::Patch, "xpl", PatchEntrySize, 12, "pch_lib.ini", "Patch Library", "New Patch Library", "Patch",
     "Load %1 Patch  Librarian File", "Save %1 Patch File", "Patch Library (*.xpl)|*.xpl|"},
    {LibKind::Mfx, "mfx", MfxEntrySize, MfxEntryNameLength, "mfx_lib.ini", "MFX Library", "New MFX Library", "MFX",
     "Load %1 Multi Effect Librarian File", "Save %1 Multi Effect File", "MFX Library (*.mfx)|*.mfx|"},
    {LibKind::RhythmTone, "xrl", RhythmToneEntrySize, 12, "rhm_lib.ini", "Rhythm Tone Library",
     "New Rhythm Tone Library", "Rhythm Tone", "Load %1 Rhythm  Librarian File", "Save %1 Rhythm Tone File",
     "Rhythm Tone Library (*.xrl)|*.xrl|"},
};
}  // namespace

const LibFormat& FormatOf(LibKind kind) { return Formats[static_cast<int>(kind)]; }

std::optional<LibKind> KindOfPath(std::string_view path) {
    // The last dot anywhere in the path is taken, so "a.b/file" gives "b/file", which matches no
    // extension.
    const auto dot = path.rfind('.');
    if (dot == std::string_view::npos) return std::nullopt;
    std::string ext(path.substr(dot + 1));
    // Lowercased so that "Demo.XPL" still finds the Patch row.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const LibFormat& f : Formats)
        if (ext == f.extension) return f.kind;
    return std::nullopt;
}

std::string LibDialogTitle(const char* title, std::string_view model) {
    std::string text(title);
    const auto at = text.find("%1");
    return text.replace(at, 2, model);
}

std::string EntryName(LibKind kind, std::span<const std::uint8_t> entry) {
    // Clamped to the entry size, so a span shorter than the name length gives only the bytes it
    // has.
    const std::size_t n = std::min<std::size_t>(entry.size(), static_cast<std::size_t>(FormatOf(kind).nameLength));
    return std::string(entry.begin(), entry.begin() + static_cast<std::ptrdiff_t>(n));
}

Bytes RenamedEntry(LibKind kind, std::span<const std::uint8_t> entry, std::string_view text) {
    Bytes out(entry.begin(), entry.end());
    const std::size_t length = static_cast<std::size_t>(FormatOf(kind).nameLength);
    for (std::size_t i = 0; i < length && i < out.size(); ++i) {
        // Past the end of `text` the name is padded with blanks: "Pad" on a patch entry gives
        // "Pad" and nine blanks.
        const unsigned char c = i < text.size() ? static_cast<unsigned char>(text[i]) : ' ';
        out[i] = c >= 0x20 && c < 0x7F ? c : ' ';
    }
    return out;
}

Bytes MfxEntryOf(std::span<const std::uint8_t> mfxBlock, const TextList& typeNames) {
    // Offset of the first parameter byte in the block; the 128 bytes from 17 end at offset 144,
    // the last byte of a 145-byte block.
    constexpr std::size_t FirstSlot = 17;
    // The type byte indexes the type-name list; the name is cut to 80 characters and padded below,
    // giving 80 + 1 + 128 = 209 bytes, which is MfxEntrySize.
    std::string name = ListText(typeNames, mfxBlock[0]).substr(0, MfxEntryNameLength);
    name.resize(MfxEntryNameLength, ' ');
    Bytes entry(name.begin(), name.end());
    entry.push_back(mfxBlock[0]);
    entry.insert(entry.end(), mfxBlock.begin() + FirstSlot, mfxBlock.begin() + FirstSlot + MfxEntryParamBytes);
    return entry;
}

LibRead SplitEntries(LibKind kind, std::span<const std::uint8_t> bytes, EntryList& out) {
    const std::size_t size = static_cast<std::size_t>(FormatOf(kind).entrySize);
    if (bytes.empty() || bytes.size() % size != 0) return LibRead::WrongLength;
    // Both checks run over the whole buffer before anything is appended, so a rejected file leaves
    // `out` untouched; 4008 patch bytes give two entries, and 4009 give WrongLength.
    if (std::any_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b > 0x7F; })) return LibRead::HighByte;
    for (std::size_t at = 0; at < bytes.size(); at += size) out.emplace_back(bytes.begin() + at, bytes.begin() + at + size);
    return LibRead::Loaded;
}

LibRead ReadLibraryFile(LibKind kind, const std::string& path, EntryList& out, std::string* error) {
    const auto size = RegularFileSize(path);
    // When the size cannot be found the read still runs, bounded by the same limit.
    if (size && *size > LibraryFileLimit) return LibRead::TooLarge;
    const auto bytes = ReadFileBytes(path, error, LibraryFileLimit);
    if (!bytes) return LibRead::CannotRead;
    return SplitEntries(kind, *bytes, out);
}

bool WriteLibraryFile(const std::string& path, const EntryList& entries, std::string* error, const WriteOptions& options) {
    Bytes all;
    for (const Bytes& e : entries) all.insert(all.end(), e.begin(), e.end());
    return WriteFileAtomic(path, std::span<const std::uint8_t>(all), error, options);
}

std::string LibDisplayName(std::string_view path) {
    const auto slash = path.find_last_of("/\\");
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const auto dot = name.rfind('.');
    // The test dot > 0 keeps a name that only starts with a dot, so ".xpl" stays ".xpl".
    if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
    return std::string(name);
}

std::vector<std::string> ReadLibraryList(const std::string& listPath) {
    std::vector<std::string> paths;
    const auto text = ReadTextFile(listPath);
    if (!text) return paths;
    std::size_t at = 0;
    while (at < text->size()) {
        std::size_t end = text->find('\n', at);
        if (end == std::string::npos) end = text->size();
        std::string line = text->substr(at, end - at);
        // One trailing CR is dropped so that lists written with CR LF by WriteLibraryList read
        // back as plain paths.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) paths.push_back(std::move(line));
        at = end + 1;
    }
    return paths;
}

bool WriteLibraryList(const std::string& listPath, const std::vector<std::string>& paths) {
    std::string text;
    for (const std::string& p : paths) text += p + "\r\n";
    return WriteFileAtomic(listPath, std::string_view(text));
}

}  // namespace melkora
