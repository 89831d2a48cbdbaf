#include "catalogues/name_files.h"

#include <system_error>

#include "memory/file_io.h"

namespace melkora {

namespace fs = std::filesystem;

fs::path DefaultResourceFolder() {
    std::error_code ec;
    // Linux names the running executable here (links resolved, so a program
    // started through a link finds the files of the one it links to).
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    const fs::path programFolder = ec ? fs::current_path(ec) : exe.parent_path();
    // A build folder holds the files beside the executables, an installation
    // in the data folder that the install puts relative to the programs.
    const fs::path beside = programFolder / "resources";
    const fs::path installed = (programFolder / MELKORA_INSTALLED_RESOURCES).lexically_normal();
    for (const fs::path& folder : {beside, installed})
        if (fs::is_directory(folder, ec)) return folder;
    return beside;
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
