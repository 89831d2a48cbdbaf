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
// line left by a trailing line end is not a line. std::nullopt when the file
// cannot be opened.
std::optional<std::vector<std::string>> ReadNameFile(const std::filesystem::path& path);

}  // namespace melkora
