// The data folder: where the settings file and the memory images live. The
// per-user application data folder by default, or a folder the user names.
#pragma once

#include <string>

namespace melkora {

// $XDG_DATA_HOME/melkora (~/.local/share/melkora) on Linux,
// %APPDATA%\Melkora on Windows, ~/Library/Application Support/Melkora on macOS.
// Empty when no home folder is known.
std::string DefaultDataFolder();

// The folder to use: `chosen` when not empty, the default otherwise; created
// (with its parents) when missing. Returns false with the reason in `error`
// when it does not exist and cannot be created, or is not a folder.
bool PrepareDataFolder(const std::string& chosen, std::string& folder, std::string* error = nullptr);

}  // namespace melkora
