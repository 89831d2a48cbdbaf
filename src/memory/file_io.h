// Whole-file reads and safe whole-file writes. A write goes to a temporary
// file in the same folder that is then renamed over the old file, so a
// failure at any point leaves the previous file as it was.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "ground/images.h"

namespace melkora {

// Reads a regular file whole. nullopt (and the reason in `error`) for a
// missing file, a folder, an unreadable file or one larger than `maxBytes`
// (or, with `firstPartOnly`, its first `maxBytes` bytes).
std::optional<Bytes> ReadFileBytes(const std::string& path, std::string* error = nullptr,
                                   std::size_t maxBytes = 64u * 1024u * 1024u, bool firstPartOnly = false);

// Every text file the program reads (name lists, the sample list, help,
// settings) is read through ReadTextFile, never by opening the path directly:
// a device, a pipe or a huge file named in the settings must neither block
// the program nor fill its memory.
constexpr std::size_t TextFileLimit = 1024u * 1024u;

// The text of a regular file, at most its first `maxBytes` bytes: a longer
// file is cut after the last line end within them. nullopt (and the reason in
// `error`) for a missing file, a folder, a device, a pipe or an unreadable file.
std::optional<std::string> ReadTextFile(const std::string& path, std::string* error = nullptr,
                                        std::size_t maxBytes = TextFileLimit);

// Size of a regular file, nullopt when `path` is not one.
std::optional<std::uintmax_t> RegularFileSize(const std::string& path);

struct WriteOptions {
    // Runs after the temporary file is complete and before the rename;
    // returning false abandons the write (tests use it to simulate a crash or
    // a full disk at the last moment).
    std::function<bool(const std::string& tempPath)> beforeRename;
};

// Writes `bytes` as the whole content of `path` through a temporary file and
// a rename. Returns false (reason in `error`) when anything fails; the old
// file is then untouched and no temporary file is left behind.
bool WriteFileAtomic(const std::string& path, std::span<const std::uint8_t> bytes, std::string* error = nullptr,
                     const WriteOptions& options = {});
bool WriteFileAtomic(const std::string& path, std::string_view text, std::string* error = nullptr,
                     const WriteOptions& options = {});

// `folder` joined with `name`.
std::string JoinPath(const std::string& folder, const std::string& name);

}  // namespace melkora
