// The editor settings file "melkora.ini": 51 text lines ending in CR LF.
// Line 0 "[Editor]", lines 1-2 kept as read, 3-7 the MIDI port choices, 8 the
// patch-name script path, 9-48 the expansion-board numbers (five per slot,
// eight slots), 49 the name list path, 50 the instrument model.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "catalogues/wave_lists.h"
#include "device_link/port_settings.h"
#include "memory/file_io.h"

namespace melkora {

constexpr const char* SettingsFileName = "melkora.ini";
constexpr int SettingsLineCount = 51;
constexpr int ExpansionFirstLine = 9;
constexpr int ScriptPathLine = 8, NameListPathLine = 49, ModelLine = 50;

// The settings lines as read (without line ends); the lines that no other
// setting owns (1, 2, 8, 49) are written back from here. The port choices
// and the expansion boards are kept where their owners use them.
struct EditorSettings {
    std::vector<std::string> lines;

    // Line n as read, empty when the file had fewer lines.
    std::string line(int n) const;
    void setLine(int n, std::string text);
};

// A number as the settings file writes it: " 5 ", " 0 ", "-1 ".
std::string SettingsNumber(int value);
// A line read as a number: leading and trailing blanks ignored, an empty or
// non-numeric line gives 0, digits after the number are ignored.
int SettingsValue(std::string_view line);

// The model that settings line 50 selects: "XV-3080" only when it reads
// exactly so, "XV-88" otherwise.
std::string ModelFromSettings(const EditorSettings& settings);

// Everything the settings file holds, as one set of references.
struct SettingsValues {
    EditorSettings& settings;
    PortSettings& ports;
    // Slot i (SRX slots 0..3, then SR-JV80 slots) is lines 9 + 5i .. 13 + 5i:
    // board number, patch MSB, patch LSB, rhythm MSB, rhythm LSB.
    ExpansionBoards& boards;
};

// The whole file text (CR LF line ends) from the current values.
std::string SettingsText(const EditorSettings& settings, const PortSettings& ports, const ExpansionBoards& boards,
                         const std::string& model);
// Fills the line table from a file's text and takes the port choices and
// expansion-board numbers from it. Any bytes are accepted; lines beyond the
// 51 the editor knows are ignored.
void ParseSettings(std::string_view text, const SettingsValues& values);

// Writes "melkora.ini" in `folder`. False with the reason in `error` when it
// could not be written (the old file is then untouched).
bool WriteSettings(const std::string& folder, const EditorSettings& settings, const PortSettings& ports,
                   const ExpansionBoards& boards, const std::string& model, std::string* error = nullptr,
                   const WriteOptions& options = {});
// Reads "melkora.ini" from `folder`; when it cannot be read, writes it from the
// start values first and reads it again. Returns false when the file could
// neither be read nor recreated (the start values are then in use).
bool ReadSettings(const std::string& folder, const SettingsValues& values, std::string* error = nullptr);

}  // namespace melkora
