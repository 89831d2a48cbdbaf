/*
 * Loads data files into the editor's memory images and writes them back out, either as raw image
 * slices or as System Exclusive files. LoadData reads the file up to LoadLimit. A file that
 * LooksLikeSyx accepts goes through LoadSyx twice: first as a dry check, then through
 * LoadSyxIntoEditor, which dispatches each message as if it came from the instrument. A raw file's
 * length picks its layout through data_files, and StoreDataFile writes it. A single-record load is
 * journaled as one undoable step. SendRouteOf, TransmitChoiceOf and SendLoadedRecord turn a
 * LoadedData into its way to the instrument, and WriteDataFile builds the content and writes it
 * with WriteFileAtomic.
 */
#include "memory/data_file_ops.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "device_link/sysex.h"
#include "shell/editor.h"
#include "shell/panel_edits.h"

namespace melkora {

namespace {
// Larger than any data file or a .syx file of all user data with keyboard sets.
constexpr std::size_t LoadLimit = 16u * 1024u * 1024u;
}  // namespace

bool IsSyxPath(const std::string& path) {
    // The substr below needs at least four characters, and a shorter path cannot end in ".syx"
    // anyway.
    if (path.size() < 4) return false;
    std::string ext = path.substr(path.size() - 4);
    // Lower-cased so that ".SYX" or ".Syx" match too.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".syx";
}

SyxLoadResult LoadSyxIntoEditor(Editor& editor, std::span<const std::uint8_t> file) {
    // Each message goes the way of a message from the instrument: whole
    // blocks are stored (and shown) at once, single parameters are applied
    // as the instrument's panel edits are, in file order. The file may have
    // been saved from an instrument with another device ID.
    std::vector<SyxProblem> skipped;
    // Called once per message. The dispatcher leaves single parameters in parameterQueue, and they
    // are drained here before the next message, so they apply in file order.
    SyxLoadResult r = LoadSyx(file, [&](std::span<const std::uint8_t> m) {
        editor.dispatcher.DispatchFromFile(Bytes(m.begin(), m.end()));
        auto& queue = editor.dispatcher.parameterQueue;
        while (!queue.empty()) {
            const Bytes q = std::move(queue.front());
            queue.pop_front();
            const auto outcomes = ApplyParameter(editor, q);
            // A parameter counts as skipped only when it had at least one outcome and every
            // outcome was Ignored; an empty outcome list counts as applied.
            const bool nowhere = !outcomes.empty() && std::all_of(outcomes.begin(), outcomes.end(), [](const PanelOutcome& o) {
                return o.kind == PanelOutcome::Ignored;
            });
            if (!nowhere) continue;
            // Messages are numbered from 1 as each starts with F0.
            const auto at = static_cast<std::size_t>(m.data() - file.data());
            // The number is one plus the F0 bytes before the message's offset. A message at offset
            // 30, with F0 at offsets 0 and 15, is number 3.
            const int number = 1 + static_cast<int>(std::count(file.begin(), file.begin() + static_cast<long>(at), 0xF0));
            skipped.push_back({number, at, "parameter applies nowhere, skipped"});
        }
    });
    // Each skipped parameter takes one off the count of loaded messages.
    r.loaded -= static_cast<int>(skipped.size());
    r.problems.insert(r.problems.end(), skipped.begin(), skipped.end());
    // The skipped entries were appended after LoadSyx's own problems; the stable sort by offset
    // puts all of them in file order and keeps entries with equal offsets in their order.
    std::stable_sort(r.problems.begin(), r.problems.end(),
                     [](const SyxProblem& a, const SyxProblem& b) { return a.offset < b.offset; });
    return r;
}

namespace {

// Every block of every record a layout stored, shown where it shows.
void ShowStoredRecords(Editor& editor, const FileLayout& layout) {
    for (const FileRecord& rec : RecordsOfLayout(layout))
        for (const BlockLayout& row : RecordLayout(LayoutOf(rec.area).record))
            for (int i = 0; i < row.count; ++i) editor.dispatcher.ShowStoredBlock({rec.area, rec.selector, row.number, i});
}

// The record a single-record kind is loaded into in the current mode.
std::optional<std::pair<Area, int>> SingleRecord(const EditContext& ctx, FileKind kind) {
    switch (kind) {
        case FileKind::SinglePatch:
            if (ctx.mode == RhythmMode) return std::nullopt;
            return std::pair{Area::PatchSlot, ctx.editSlot()};
        case FileKind::SingleRhythm:
            if (ctx.mode == PatchMode) return std::nullopt;
            return std::pair{Area::RhythmSlot, ctx.editSlot()};
        case FileKind::SinglePerformance: return std::pair{Area::TempPerformance, 0};
        case FileKind::System: return std::pair{Area::System, 0};
        default: return std::nullopt;
    }
}

}  // namespace

LoadedData LoadData(Editor& editor, const std::string& path) {
    LoadedData out;
    std::string error;
    const auto bytes = ReadFileBytes(path, &error, LoadLimit);
    if (!bytes) {
        out.detail = error;
        return out;
    }
    if (LooksLikeSyx(*bytes)) {
        // Nothing is applied before the whole file is known to be sound, or
        // the user chose to apply its good messages.
        const SyxLoadResult check = LoadSyx(*bytes, {});
        const bool partial = !check.problems.empty();
        // The dry run has no callback. The load stops when no message is good, or when some are
        // damaged and either there is no ask or its answer is no.
        if (check.loaded == 0 || (partial && !(editor.ask && editor.ask(PartialSyxQuestion(path, check))))) {
            out.detail = check.summary() + "\nNothing was loaded.";
            return out;
        }
        const SyxLoadResult r = LoadSyxIntoEditor(editor, *bytes);
        out.loaded = r.loaded > 0;
        // Detail stays empty only when nothing was skipped and at least one message loaded.
        out.detail = r.problems.empty() && out.loaded ? std::string() : r.summary();
        out.what = std::to_string(r.loaded) + (r.loaded == 1 ? " message" : " messages");
        return out;
    }
    const auto layout = LayoutForLength(bytes->size(), editor.ctx);
    // A single record loaded into the buffer is an edit the user can undo.
    const auto kind = KindForLength(bytes->size());
    const auto single = kind ? SingleRecord(editor.ctx, *kind) : std::nullopt;
    // The record is fetched before StoreDataFile overwrites it, so the journal gets the old bytes.
    const Bytes before = single ? editor.images.FetchRecord(single->first, single->second) : Bytes{};
    if (!layout || !StoreDataFile(editor.images, editor.ctx, *bytes)) {
        // The reasons are tried in order: an empty file, a length no kind has, and otherwise
        // StoreDataFile's rejection of bytes above 7F.
        out.detail = bytes->empty() ? "empty file"
                     : !layout      ? "no data file has " + std::to_string(bytes->size()) + " bytes"
                                    : "holds bytes above 7F, which no data file holds";
        return out;
    }
    out.loaded = true;
    out.kind = kind;
    // An empty layout comes from a single patch in rhythm mode or a single rhythm set in patch
    // mode.
    out.storedNowhere = layout->empty();
    if (single && !out.storedNowhere) {
        // The Step groups the block records below into one undo step named after the file, such as
        // "Load piano.xvt".
        EditJournal::Step step(editor.edits.journal, "Load " + std::filesystem::path(path).filename().string());
        const Bytes after = editor.images.FetchRecord(single->first, single->second);
        for (const BlockLayout& row : RecordLayout(LayoutOf(single->first).record))
            for (int i = 0; i < row.count; ++i) {
                // Block i of a row starts at row.offset + i * row.stride within the record. For
                // offset 0x20, stride 0x10 and i 2, that is 0x40.
                const auto at = before.begin() + row.offset + i * row.stride;
                const auto now = after.begin() + row.offset + i * row.stride;
                editor.journal.record({single->first, single->second, row.number, i}, 0, Bytes(at, at + row.size),
                                      Bytes(now, now + row.size), "");
            }
    }
    // A layout was found from the same length match that KindForLength uses, so kind is set here.
    out.what = std::string(KindDescription(*out.kind));
    if (out.storedNowhere) {
        out.what += editor.ctx.mode == RhythmMode ? ", not stored: rhythm mode edits no patch"
                                                  : ", not stored: patch mode edits no rhythm set";
        return out;
    }
    ShowStoredRecords(editor, *layout);
    if (const auto record = SingleRecord(editor.ctx, *out.kind)) {
        if (record->first != Area::System) {
            std::string name =
                NameText(editor.images.FetchBlock(record->first, record->second, block::Common, 0, 0, NameLength));
            // Trailing spaces are trimmed. A name of all spaces gives npos, and npos + 1 wraps to
            // 0, which erases the whole name.
            name.erase(name.find_last_not_of(' ') + 1);
            out.what += " \"" + name + "\"";
        }
    }
    return out;
}

bool LoadDataFile(Editor& editor, const std::string& path, std::string* detail) {
    LoadedData r = LoadData(editor, path);
    if (detail) *detail = std::move(r.detail);
    return r.loaded;
}

LoadedSend SendRouteOf(const Editor& editor, const LoadedData& loaded) {
    // A .syx load has no kind, so it never gets a send route.
    if (!loaded.loaded || !loaded.kind || loaded.storedNowhere) return LoadedSend::None;
    if (SingleRecord(editor.ctx, *loaded.kind)) return LoadedSend::Direct;
    // The buffer goes out as the temporary performance, which only performance mode transmits.
    if (*loaded.kind == FileKind::Buffer && editor.ctx.mode != PerformanceMode) return LoadedSend::None;
    return LoadedSend::TransmitChoice;
}

// Kinds that do not go through the transmit window map to ReceiveNone.
int TransmitChoiceOf(FileKind kind) {
    switch (kind) {
        case FileKind::AllUserData: return ReceiveAllUser;
        case FileKind::Buffer: return ReceivePerformanceBuffer;
        case FileKind::PerformanceBank: return ReceivePerformanceBank;
        case FileKind::PatchBank: return ReceivePatchBank;
        case FileKind::RhythmBank: return ReceiveRhythmBank;
        default: return ReceiveNone;
    }
}

void SendLoadedRecord(Editor& editor, FileKind kind) {
    const auto record = SingleRecord(editor.ctx, kind);
    if (!record) return;
    // Nothing sent is asked back.
    editor.sequenceState = SeqIdle;
    editor.transmit.TransmitStored(record->first, record->second);
    // On an XV-88 context, a single performance also goes out with the temporary keyboard set
    // stored with it.
    if (kind == FileKind::SinglePerformance && editor.ctx.isXV88())
        editor.transmit.TransmitStored(Area::KeyboardSet, TempKeyboardSet);
}

std::string PartialSyxQuestion(const std::string& path, const SyxLoadResult& check) {
    const int damaged = static_cast<int>(check.problems.size());
    // With 2 problems and 10 good messages, the question ends "2 parts of the file cannot be
    // loaded. Load the 10 good messages anyway?".
    return path + "\n" + check.summary() + "\n\n" + std::to_string(damaged) + (damaged == 1 ? " part" : " parts") +
           " of the file cannot be loaded. Load the " + std::to_string(check.loaded) + " good " +
           (check.loaded == 1 ? "message" : "messages") + " anyway?";
}

SaveOutcome WriteDataFile(Editor& editor, FileKind kind, const std::string& path, std::string* error,
                          const WriteOptions& options) {
    const Bytes content = BuildDataFile(editor.images, editor.ctx, kind);
    // BuildDataFile uses LayoutForKind, so a kind whose layout is empty in the current mode gives
    // empty content.
    if (content.empty()) return SaveOutcome::NothingToSave;
    // The .syx form wraps the raw content in messages addressed with DefaultDeviceId.
    const bool ok = IsSyxPath(path)
                        ? WriteFileAtomic(path, DataFileToSyx(content, LayoutForKind(kind, editor.ctx), DefaultDeviceId),
                                          error, options)
                        : WriteFileAtomic(path, std::span<const std::uint8_t>(content), error, options);
    return ok ? SaveOutcome::Written : SaveOutcome::Failed;
}

}  // namespace melkora
