/*
 * Reads whole files with size limits and writes files by filling a uniquely named temporary file
 * beside the target, forcing it to disk, then renaming it over the target. ReadFileBytes checks
 * existence, kind and size through std::filesystem before it opens anything, then refuses a file
 * that grew past the size it measured. ReadTextFile uses ReadFileBytes in first-part mode to cut
 * long text at a line end. Once WriteFileAtomic has created the temporary file, each of its
 * failure paths removes that file. The text overload of WriteFileAtomic only reinterprets the
 * string's bytes for the byte version.
 */
#include "memory/file_io.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace melkora {

namespace fs = std::filesystem;

namespace {

std::string Reason(const std::error_code& ec) { return ec.message(); }

// Callers may pass a null `error`; the text is then dropped.
void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

// A name for the temporary file beside `target` that no other writer of this
// process uses at the same time.
fs::path TempPathFor(const fs::path& target) {
    // The counter is static and atomic, so calls on any thread draw distinct numbers: two writes
    // of "a.syx" get "a.syx.tmp0" and "a.syx.tmp1" and never share a temporary file.
    static std::atomic<unsigned> counter{0};
    fs::path tmp = target;
    tmp += ".tmp" + std::to_string(counter++);
    return tmp;
}

// Works on the descriptor under the C stream, so it sees only bytes the stream has already handed
// down; the caller runs fflush first for that reason. True only when the platform call reports
// success.
bool SyncToDisk(std::FILE* f) {
#ifdef _WIN32
    return _commit(_fileno(f)) == 0;
#else
    return ::fsync(fileno(f)) == 0;
#endif
}

}  // namespace

// The error_code overloads keep this from throwing. An empty path, a folder, a device, a pipe, a
// missing path or a failed size query all give nullopt.
std::optional<std::uintmax_t> RegularFileSize(const std::string& path) {
    std::error_code ec;
    if (path.empty() || !fs::is_regular_file(path, ec)) return std::nullopt;
    const auto size = fs::file_size(path, ec);
    if (ec) return std::nullopt;
    return size;
}

std::optional<Bytes> ReadFileBytes(const std::string& path, std::string* error, std::size_t maxBytes,
                                   bool firstPartOnly) {
    std::error_code ec;
    if (path.empty()) {
        SetError(error, "no file name");
        return std::nullopt;
    }
    // A status error and a path that does not exist are both reported as "file not found".
    const auto status = fs::status(path, ec);
    if (ec || !fs::exists(status)) {
        SetError(error, "file not found");
        return std::nullopt;
    }
    // Folders, devices and pipes are refused here, before the open, so a read can never wait on a
    // pipe.
    if (!fs::is_regular_file(status)) {
        SetError(error, "not a file");
        return std::nullopt;
    }
    const auto size = fs::file_size(path, ec);
    if (ec) {
        SetError(error, Reason(ec));
        return std::nullopt;
    }
    // In whole-file mode an oversized file is an error. With firstPartOnly the read goes on and
    // takes only the first maxBytes bytes.
    if (size > maxBytes && !firstPartOnly) {
        SetError(error, "file too large");
        return std::nullopt;
    }
    // Example: a 5 MB file read in first-part mode with maxBytes 1,048,577 fills a buffer of
    // 1,048,577 bytes.
    const std::size_t wanted = static_cast<std::size_t>(std::min<std::uintmax_t>(size, maxBytes));
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        SetError(error, std::string("cannot open: ") + std::strerror(errno));
        return std::nullopt;
    }
    Bytes bytes(wanted);
    // An empty file skips the read and returns an empty buffer. A file that shrank below its
    // measured size makes the read fail and gives "read error".
    if (wanted > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(wanted))) {
        SetError(error, "read error");
        return std::nullopt;
    }
    // A file that grew while it was read is refused rather than cut.
    char extra;
    // In first-part mode more bytes are expected, so only whole-file mode probes for a byte past
    // the end.
    if (!firstPartOnly && in.read(&extra, 1)) {
        SetError(error, "file changed while it was read");
        return std::nullopt;
    }
    return bytes;
}

// Example with maxBytes 10 and the text "abc\ndefg\nhijkl": 11 bytes "abc\ndefg\nhi" are read, cut
// to 10, then cut after the last '\n' to "abc\ndefg\n". A text with no line end in its first 10
// bytes keeps all 10. A file of exactly maxBytes comes back whole.
std::optional<std::string> ReadTextFile(const std::string& path, std::string* error, std::size_t maxBytes) {
    // One byte more than the limit tells a file that is longer.
    const auto bytes = ReadFileBytes(path, error, maxBytes + 1, true);
    if (!bytes) return std::nullopt;
    std::string text(bytes->begin(), bytes->end());
    if (text.size() > maxBytes) {
        text.resize(maxBytes);
        const std::size_t lastEnd = text.rfind('\n');
        if (lastEnd != std::string::npos) text.resize(lastEnd + 1);
    }
    return text;
}

bool WriteFileAtomic(const std::string& path, std::span<const std::uint8_t> bytes, std::string* error,
                     const WriteOptions& options) {
    if (path.empty()) {
        SetError(error, "no file name");
        return false;
    }
    const fs::path target(path);
    std::error_code ec;
    // With the error_code overload a failed check reads as "not a folder", and the write then goes
    // ahead.
    if (fs::is_directory(target, ec)) {
        SetError(error, "a folder has that name");
        return false;
    }
    // The temporary name is the target's name with a suffix, so it lies in the same folder and the
    // rename stays on one filesystem.
    const fs::path tmp = TempPathFor(target);
    {
        std::FILE* f = std::fopen(tmp.c_str(), "wb");
        if (!f) {
            SetError(error, std::string("cannot create: ") + std::strerror(errno));
            return false;
        }
        // Empty content skips fwrite and leaves an empty file.
        const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
        // On the disk before the rename, so a power cut never leaves an empty file in place of the old one.
        const bool flushed = std::fflush(f) == 0 && SyncToDisk(f);
        const bool closed = std::fclose(f) == 0;
        // The message uses errno as the last failing C call left it. The target has not been
        // touched at this point.
        if (!written || !flushed || !closed) {
            SetError(error, std::string("write error: ") + std::strerror(errno));
            fs::remove(tmp, ec);
            return false;
        }
    }
    // The hook gets the finished temporary path. Returning false removes that file and leaves the
    // target as it was.
    if (options.beforeRename && !options.beforeRename(tmp.string())) {
        SetError(error, "write interrupted");
        fs::remove(tmp, ec);
        return false;
    }
    // The rename replaces an existing target. If it fails, the temporary file is removed and the
    // old file stays.
    fs::rename(tmp, target, ec);
    if (ec) {
        SetError(error, Reason(ec));
        std::error_code ignored;
        fs::remove(tmp, ignored);
        return false;
    }
    return true;
}

// The characters are passed on as raw bytes, with no line-end or encoding change.
bool WriteFileAtomic(const std::string& path, std::string_view text, std::string* error, const WriteOptions& options) {
    return WriteFileAtomic(path,
                           std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                           error, options);
}

// An empty folder returns the name unchanged. Otherwise std::filesystem inserts the platform
// separator, and an absolute `name` replaces `folder` altogether.
std::string JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return (fs::path(folder) / name).string();
}

}  // namespace melkora
