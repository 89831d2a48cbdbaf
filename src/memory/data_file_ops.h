// Loading and saving data files (raw image slices or .syx files) for the
// editor as a whole.
#pragma once

#include <optional>
#include <string>

#include "memory/data_files.h"
#include "memory/file_io.h"
#include "memory/syx_exchange.h"

namespace melkora {

class Editor;

// True when `path` names a .syx file (any case).
bool IsSyxPath(const std::string& path);

// What a load did: for the status line and the offer to send it.
struct LoadedData {
    bool loaded = false;
    // Why nothing loaded, or the messages a .syx file skipped; else empty.
    std::string detail;
    // The kind a raw file's length names (none for a .syx file).
    std::optional<FileKind> kind;
    // A single patch in rhythm mode, a single rhythm set in patch mode:
    // recognised, but the mode edits no record of that kind.
    bool storedNowhere = false;
    // In words: "Single Patch \"LoadTest\"", "Patch Bank", "12 messages".
    std::string what;
};

// Reads a file and stores it in the images: a raw data file by its length, a
// System Exclusive file (one that starts with F0) message by message through
// the receive path. Every open window that shows a stored block shows it
// anew. Sends nothing. A .syx file is checked whole before any of it is
// applied: when some of its messages are damaged, the editor's question
// decides whether the good ones are applied (without an answer, nothing is).
LoadedData LoadData(Editor& editor, const std::string& path);

// LoadData's result alone: false when nothing could be loaded; `detail` then
// says why. A .syx file that loaded only in part returns true with the
// skipped messages in `detail`; otherwise it is empty.
bool LoadDataFile(Editor& editor, const std::string& path, std::string* detail = nullptr);

// The question asked before the good messages of a damaged .syx file are applied.
std::string PartialSyxQuestion(const std::string& path, const SyxLoadResult& check);

// How a loaded file can go to the instrument: a single record at once, a
// bank, all user data or the buffer through the transmit window's choice,
// or not at all (nothing stored, or a .syx file).
enum class LoadedSend { Direct, TransmitChoice, None };
LoadedSend SendRouteOf(const Editor& editor, const LoadedData& loaded);
// The transmit window's choice for a kind sent through it.
int TransmitChoiceOf(FileKind kind);
// Sends the record a single-record file was loaded into, as the images now
// hold it.
void SendLoadedRecord(Editor& editor, FileKind kind);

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
