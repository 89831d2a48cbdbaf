#include "catalogues/name_files.h"

#include <fstream>
#include <system_error>

namespace melkora {

namespace fs = std::filesystem;

fs::path DefaultResourceFolder() {
    std::error_code ec;
    // Linux names the running executable here; elsewhere the lookup fails and
    // the source tree is used.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const fs::path beside = exe.parent_path() / "resources";
        if (fs::is_directory(beside, ec)) return beside;
    }
    return fs::path(MELKORA_SOURCE_RESOURCES);
}

std::optional<std::vector<std::string>> ReadNameFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace melkora
