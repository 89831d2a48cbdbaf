// Finding the program's read-only data and reading its plain-text name files
// (one name per line).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace melkora {

// The program's read-only data: the folder "resources" beside the running
// executable (a build folder), else the installed data folder relative to
// it (normally ../share/melkora), else, when neither exists, the first.
std::filesystem::path DefaultResourceFolder();

// Every line of a text file, without line ends (LF or CR LF). A final empty
// line left by a trailing line end is not a line. Only a regular file is read,
// and only its first TextFileLimit bytes; std::nullopt when the file cannot be
// read (missing, a folder, a device or a pipe).
std::optional<std::vector<std::string>> ReadNameFile(const std::filesystem::path& path);

}  // namespace melkora
