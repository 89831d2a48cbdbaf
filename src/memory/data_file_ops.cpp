#include "memory/data_file_ops.h"

#include <algorithm>
#include <cctype>

#include "device_link/sysex.h"
#include "shell/editor.h"
#include "shell/panel_edits.h"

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
    // blocks are stored (and shown) at once, single parameters are applied
    // as the instrument's panel edits are, in file order. The file may have
    // been saved from an instrument with another device ID.
    std::vector<SyxProblem> skipped;
    SyxLoadResult r = LoadSyx(file, [&](std::span<const std::uint8_t> m) {
        editor.dispatcher.DispatchFromFile(Bytes(m.begin(), m.end()));
        auto& queue = editor.dispatcher.parameterQueue;
        while (!queue.empty()) {
            const Bytes q = std::move(queue.front());
            queue.pop_front();
            const auto outcomes = ApplyParameter(editor, q);
            const bool nowhere = !outcomes.empty() && std::all_of(outcomes.begin(), outcomes.end(), [](const PanelOutcome& o) {
                return o.kind == PanelOutcome::Ignored;
            });
            if (!nowhere) continue;
            // Messages are numbered from 1 as each starts with F0.
            const auto at = static_cast<std::size_t>(m.data() - file.data());
            const int number = 1 + static_cast<int>(std::count(file.begin(), file.begin() + static_cast<long>(at), 0xF0));
            skipped.push_back({number, at, "parameter applies nowhere, skipped"});
        }
    });
    r.loaded -= static_cast<int>(skipped.size());
    r.problems.insert(r.problems.end(), skipped.begin(), skipped.end());
    std::stable_sort(r.problems.begin(), r.problems.end(),
                     [](const SyxProblem& a, const SyxProblem& b) { return a.offset < b.offset; });
    return r;
}

bool LoadDataFile(Editor& editor, const std::string& path, std::string* detail) {
    std::string error;
    const auto bytes = ReadFileBytes(path, &error, LoadLimit);
    if (!bytes) {
        if (detail) *detail = error;
        return false;
    }
    if (LooksLikeSyx(*bytes)) {
        // Nothing is applied before the whole file is known to be sound, or
        // the user chose to apply its good messages.
        const SyxLoadResult check = LoadSyx(*bytes, {});
        const bool partial = !check.problems.empty();
        if (check.loaded == 0 || (partial && !(editor.ask && editor.ask(PartialSyxQuestion(path, check))))) {
            if (detail) *detail = check.summary() + "\nNothing was loaded.";
            return false;
        }
        const SyxLoadResult r = LoadSyxIntoEditor(editor, *bytes);
        if (detail) *detail = r.problems.empty() && r.loaded > 0 ? std::string() : r.summary();
        return r.loaded > 0;
    }
    if (!StoreDataFile(editor.images, editor.ctx, *bytes)) {
        if (detail)
            *detail = bytes->empty()                    ? "empty file"
                      : !KindForLength(bytes->size()) ? "no data file has " + std::to_string(bytes->size()) + " bytes"
                                                      : "holds bytes above 7F, which no data file holds";
        return false;
    }
    if (detail) detail->clear();
    return true;
}

std::string PartialSyxQuestion(const std::string& path, const SyxLoadResult& check) {
    const int damaged = static_cast<int>(check.problems.size());
    return path + "\n" + check.summary() + "\n\n" + std::to_string(damaged) + (damaged == 1 ? " part" : " parts") +
           " of the file cannot be loaded. Load the " + std::to_string(check.loaded) + " good " +
           (check.loaded == 1 ? "message" : "messages") + " anyway?";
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
