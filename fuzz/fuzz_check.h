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

// A folder of this process's own under the temporary folder, made once (a
// harness writes the files it then reads there). libFuzzer ends a process
// without running exit handlers: fuzz/run.sh gives each run a temporary
// folder of its own and removes it afterwards.
inline const std::filesystem::path& FuzzFolder() {
    static const std::filesystem::path folder = [] {
        const auto dir = std::filesystem::temp_directory_path() / ("melkora-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        return dir;
    }();
    return folder;
}

}  // namespace melkora
