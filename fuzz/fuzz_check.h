// What every fuzz harness shares: a check that aborts (so libFuzzer keeps
// the input) when an invariant breaks, and a private scratch folder for the
// readers that read files.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "invariant broken: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

namespace melkora {

// A folder of this process's own under the temporary folder, made once and
// emptied at exit (a harness writes the files it then reads there).
inline const std::filesystem::path& FuzzFolder() {
    static const std::filesystem::path folder = [] {
        const auto dir = std::filesystem::temp_directory_path() / ("melkora-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(FuzzFolder(), ec);
        });
        return dir;
    }();
    return folder;
}

}  // namespace melkora
