/*
 * Finds the per-user data folder from environment variables, with the platform chosen at compile
 * time, and makes sure that folder, or one the caller names, exists as a directory.
 */
#include "memory/data_folder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace melkora {

namespace fs = std::filesystem;

namespace {
// An unset variable reads as an empty string, which the callers take as "no home folder known".
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}
}  // namespace

std::string DefaultDataFolder() {
#if defined(_WIN32)
    const std::string appData = Env("APPDATA");
    return appData.empty() ? std::string() : (fs::path(appData) / "Melkora").string();
#elif defined(__APPLE__)
    const std::string home = Env("HOME");
    return home.empty() ? std::string() : (fs::path(home) / "Library" / "Application Support" / "Melkora").string();
#else
    const std::string xdg = Env("XDG_DATA_HOME");
    // The XDG rules ignore a relative XDG_DATA_HOME.
    if (!xdg.empty() && fs::path(xdg).is_absolute()) return (fs::path(xdg) / "melkora").string();
    const std::string home = Env("HOME");
    return home.empty() ? std::string() : (fs::path(home) / ".local" / "share" / "melkora").string();
#endif
}

// The checks run in order: an existing directory succeeds at once, an existing non-directory
// fails, and only a missing path is created. The error_code overloads report filesystem failures
// through `ec` instead of throwing.
bool PrepareDataFolder(const std::string& chosen, std::string& folder, std::string* error) {
    folder = chosen.empty() ? DefaultDataFolder() : chosen;
    if (folder.empty()) {
        if (error) *error = "no home folder to keep the data in (use --data-dir DIR)";
        return false;
    }
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return true;
    if (fs::exists(folder, ec)) {
        if (error) *error = folder + " is not a folder";
        return false;
    }
    fs::create_directories(folder, ec);
    // Success needs a folder to be there after the call, not just the absence of an error code.
    if (ec || !fs::is_directory(folder)) {
        if (error) *error = "cannot create " + folder + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace melkora
