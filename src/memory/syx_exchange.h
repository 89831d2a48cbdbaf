// Data files as System Exclusive (.syx) files: one DT1 message per block of
// every record a file holds, and loading a .syx file message by message.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "memory/data_files.h"

namespace melkora {

// DT1 messages for every block of every record in a data file's bytes laid
// out as `layout`, in file order and each record's block order. User records
// go to their user addresses, buffer records to the temporary addresses,
// keyboard sets to the keyboard and zone addresses of their performance.
std::vector<Bytes> DataFileToSyxMessages(std::span<const std::uint8_t> file, const FileLayout& layout,
                                         std::uint8_t deviceId);
// The messages above, one after another: the content of a .syx file.
Bytes DataFileToSyx(std::span<const std::uint8_t> file, const FileLayout& layout, std::uint8_t deviceId);

// A message of a .syx file that was not loaded.
struct SyxProblem {
    int message;          // 1-based number of the message in the file (0 for stray bytes)
    std::size_t offset;   // byte offset in the file
    std::string reason;
    std::string text() const;
};

struct SyxLoadResult {
    int loaded = 0;  // well-formed DT1 messages handed on
    std::vector<SyxProblem> problems;
    // "12 messages loaded" plus the problems, one per line (at most a few).
    std::string summary() const;
};

// Receives one well-formed DT1 message (F0 .. F7, checksum verified).
using SysexSink = std::function<void(std::span<const std::uint8_t> message)>;

// Splits a .syx file into messages and hands every well-formed DT1 of this
// instrument family (maker 41, model 00 10, any device ID) to `sink`.
// Truncated messages, bad checksums, data bytes above 7 bits, messages of
// other makers or models, other commands and stray bytes are reported, one
// problem each, and skipped.
SyxLoadResult LoadSyx(std::span<const std::uint8_t> file, const SysexSink& sink);

// True when a file's bytes look like System Exclusive rather than a raw
// image slice (whose bytes are all 7-bit values).
bool LooksLikeSyx(std::span<const std::uint8_t> file);

}  // namespace melkora
