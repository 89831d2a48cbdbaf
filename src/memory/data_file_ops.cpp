#include "memory/data_file_ops.h"

#include <algorithm>
#include <cctype>

#include "device_link/sysex.h"
#include "shell/editor.h"

namespace melkora {

namespace {
// Larger than any data file or a .syx file of all user data with keyboard sets.
constexpr std::size_t LoadLimit = 16u * 1024u * 1024u;
}  // namespace

bool IsSyxPath(const std::string& path) {
    if (path.size() < 4) return false;
    std::string ext = path.substr(path.size() - 4);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".syx";
}

SyxLoadResult LoadSyxIntoEditor(Editor& editor, std::span<const std::uint8_t> file) {
    // Each message goes the way of a message from the instrument: whole
    // blocks are stored (and shown) at once, single parameters are queued.
    // The file may have been saved from an instrument with another device ID.
    return LoadSyx(file, [&editor](std::span<const std::uint8_t> m) {
        editor.dispatcher.DispatchFromFile(Bytes(m.begin(), m.end()));
    });
}

bool LoadDataFile(Editor& editor, const std::string& path, std::string* detail) {
    std::string error;
    const auto bytes = ReadFileBytes(path, &error, LoadLimit);
    if (!bytes) {
        if (detail) *detail = error;
        return false;
    }
    if (LooksLikeSyx(*bytes)) {
        const SyxLoadResult r = LoadSyxIntoEditor(editor, *bytes);
        if (detail) *detail = r.problems.empty() && r.loaded > 0 ? std::string() : r.summary();
        return r.loaded > 0;
    }
    if (!StoreDataFile(editor.images, editor.ctx, *bytes)) {
        if (detail) *detail = bytes->empty() ? "empty file" : "no data file has " + std::to_string(bytes->size()) + " bytes";
        return false;
    }
    if (detail) detail->clear();
    return true;
}

SaveOutcome WriteDataFile(Editor& editor, FileKind kind, const std::string& path, std::string* error,
                          const WriteOptions& options) {
    const Bytes content = BuildDataFile(editor.images, editor.ctx, kind);
    if (content.empty()) return SaveOutcome::NothingToSave;
    const bool ok = IsSyxPath(path)
                        ? WriteFileAtomic(path, DataFileToSyx(content, LayoutForKind(kind, editor.ctx), DefaultDeviceId),
                                          error, options)
                        : WriteFileAtomic(path, std::span<const std::uint8_t>(content), error, options);
    return ok ? SaveOutcome::Written : SaveOutcome::Failed;
}

}  // namespace melkora
