// Loading and saving data files (raw image slices or .syx files) for the
// editor as a whole.
#pragma once

#include <string>

#include "memory/data_files.h"
#include "memory/file_io.h"
#include "memory/syx_exchange.h"

namespace melkora {

class Editor;

// True when `path` names a .syx file (any case).
bool IsSyxPath(const std::string& path);

// Reads a file and stores it in the images: a raw data file by its length, a
// System Exclusive file (one that starts with F0) message by message through
// the receive path. Sends nothing. Returns false when nothing was loaded;
// `detail` then says why. A .syx file is checked whole before any of it is
// applied: when some of its messages are damaged, the editor's question
// decides whether the good ones are applied (without an answer, nothing is).
// A .syx file that loaded only in part returns true with the skipped
// messages in `detail`; otherwise it is empty.
bool LoadDataFile(Editor& editor, const std::string& path, std::string* detail = nullptr);

// The question asked before the good messages of a damaged .syx file are applied.
std::string PartialSyxQuestion(const std::string& path, const SyxLoadResult& check);

// Hands every well-formed DT1 of a .syx file to the receive path.
SyxLoadResult LoadSyxIntoEditor(Editor& editor, std::span<const std::uint8_t> file);

enum class SaveOutcome { Written, NothingToSave, Failed };

// Writes the content of `kind` for the current model and mode to `path`: as
// DT1 messages when the path ends in ".syx", as the raw slice otherwise. A
// kind with no content in the current mode writes nothing. The old file is
// replaced only once the new one is complete.
SaveOutcome WriteDataFile(Editor& editor, FileKind kind, const std::string& path, std::string* error = nullptr,
                          const WriteOptions& options = {});

}  // namespace melkora
