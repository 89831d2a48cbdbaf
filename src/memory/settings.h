// The editor settings file "melkora.ini": 51 text lines ending in CR LF.
// Line 0 "[Editor]", lines 1-2 kept as read, 3-7 the MIDI port choices, 8 the
// patch-name script path, 9-48 the expansion-board numbers (five per slot,
// eight slots), 49 the name list path, 50 the instrument model.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "device_link/port_settings.h"

namespace melkora {

constexpr const char* SettingsFileName = "melkora.ini";
constexpr int SettingsLineCount = 51;
constexpr int ExpansionBoardNumbers = 40;
constexpr int ExpansionFirstLine = 9;
constexpr int ScriptPathLine = 8, NameListPathLine = 49, ModelLine = 50;

// Everything the settings file holds besides the port choices.
struct EditorSettings {
    // The lines as read (without line ends); lines the editor does not own
    // are written back from here.
    std::vector<std::string> lines;
    // Board number and bank select values of the expansion slots, 5 per slot.
    std::array<int, ExpansionBoardNumbers> expansionBoards{};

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

// The whole file text (CR LF line ends) from the current values.
std::string SettingsText(const EditorSettings& settings, const PortSettings& ports, const std::string& model);
// Fills the line table from a file's text and takes the port choices and
// expansion-board numbers from it. Any bytes are accepted; lines beyond the
// 51 the editor knows are ignored.
void ParseSettings(std::string_view text, EditorSettings& settings, PortSettings& ports);

// Writes "melkora.ini" in `folder`. False with the reason in `error` when it
// could not be written (the old file is then untouched).
bool WriteSettings(const std::string& folder, const EditorSettings& settings, const PortSettings& ports,
                   const std::string& model, std::string* error = nullptr);
// Reads "melkora.ini" from `folder`; when it cannot be read, writes it from the
// start values first and reads it again. Returns false when the file could
// neither be read nor recreated (the start values are then in use).
bool ReadSettings(const std::string& folder, EditorSettings& settings, PortSettings& ports,
                  std::string* error = nullptr);

}  // namespace melkora
