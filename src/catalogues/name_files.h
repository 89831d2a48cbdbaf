// Finding the program's read-only data and reading its plain-text name files
// (one name per line).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace melkora {

// The folder "resources" beside the running executable; when that does not
// exist, the source tree's resources folder.
std::filesystem::path DefaultResourceFolder();

// Every line of a text file, without line ends (LF or CR LF). A final empty
// line left by a trailing line end is not a line. Only a regular file is read,
// and only its first TextFileLimit bytes; std::nullopt when the file cannot be
// read (missing, a folder, a device or a pipe).
std::optional<std::vector<std::string>> ReadNameFile(const std::filesystem::path& path);

}  // namespace melkora
