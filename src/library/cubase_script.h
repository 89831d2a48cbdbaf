// The patch-name script for the Cubase sequencer: every patch of the
// instrument with the bank select and program numbers that call it up, in
// the sequencer's script format, so that it can offer the patches by name.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace melkora {

class PresetCatalogues;

// The name the script's maker line and the About window give for the
// project. It has no web address of its own yet; its name stands there.
inline constexpr std::string_view ProjectName = "Melkora";

// The text shown when the script cannot be written.
inline constexpr const char* ScriptPathFailureText = "Invalid Path - Use VedavAdiz to set new path to Cubase script";

enum class ScriptArrangement { ByNumber, ByCategory };

constexpr int ScriptPresets = 512;

// The names of preset lines P001..P512: banks 1 and 2 from the program's
// script name files, banks 3 and 4 the 256 GM2 sounds of the catalogues.
using ScriptPresetNames = std::array<std::string, ScriptPresets>;

// nullopt (the missing file named in `error`) when a name file cannot be read.
std::optional<ScriptPresetNames> LoadScriptPresetNames(const std::filesystem::path& resources,
                                                       const PresetCatalogues& catalogues, std::string* error = nullptr);

// The whole script, every line ending in CR LF. `model` is "XV-88" or "XV-3080".
std::string BuildCubaseScript(ScriptArrangement arrangement, std::string_view model, const ScriptPresetNames& names);

// Builds the script and writes it as the whole content of `path` through a
// temporary file, so that a failure leaves any old script as it was. False
// (reason in `error`) when it cannot be written.
bool WriteCubaseScript(const std::string& path, ScriptArrangement arrangement, std::string_view model,
                       const ScriptPresetNames& names, std::string* error = nullptr);

}  // namespace melkora
