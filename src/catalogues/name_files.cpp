#include "catalogues/name_files.h"

#include <system_error>

#include "memory/file_io.h"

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
    const auto text = ReadTextFile(path.string());
    if (!text) return std::nullopt;
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text->size()) {
        std::size_t end = text->find('\n', start);
        if (end == std::string::npos) end = text->size();
        std::string line = text->substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

}  // namespace melkora
