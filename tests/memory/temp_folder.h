// A fresh folder under the system temporary folder, removed at the end of the test.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "ground/images.h"

namespace melkora::testing {

// Gives a test a newly created folder under the system temporary folder, with helpers that write,
// read and inspect files in it by name relative to that folder. Copying is deleted so that exactly
// one object owns the folder and removes it along with its contents.
class TempFolder {
public:
    TempFolder() {
        std::random_device rd;
        // Two random numbers in the name make clashes between concurrent tests unlikely; an
        // existing folder of that name is reused without error.
        path_ = std::filesystem::temp_directory_path() / ("melkora-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string path() const { return path_.string(); }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

    void write(const std::string& name, const std::string& text) const {
        std::ofstream(path_ / name, std::ios::binary) << text;
    }
    void write(const std::string& name, const Bytes& bytes) const {
        std::ofstream(path_ / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::string read(const std::string& name) const {
        std::ifstream in(path_ / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::uintmax_t size(const std::string& name) const {
        std::error_code ec;
        const auto s = std::filesystem::file_size(path_ / name, ec);
        // A missing file yields the largest uintmax_t instead of throwing.
        return ec ? static_cast<std::uintmax_t>(-1) : s;
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(path_ / name); }
    std::size_t entries() const {
        std::size_t n = 0;
        // Counts only direct entries, not those inside subfolders.
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(path_)) ++n;
        return n;
    }

private:
    std::filesystem::path path_;
};

}  // namespace melkora::testing
