/*
 * Brings the editor up from its data folder and saves it again on exit. StartUp reads the settings
 * first, because the model they name (unless one is passed) picks the image file names and
 * layouts. It then resets and reads the memory images and the edit journal, and only after that
 * builds the name catalogues from those images. ShutDown writes the same files back under the
 * model in use. A separate pair loads and saves the virtual instrument's memory as data files in
 * the XV-88 layout, and the command-line helpers load a data file named at start.
 */
#include "memory/startup.h"

#include <filesystem>

#include "memory/data_file_ops.h"
#include "memory/data_files.h"
#include "memory/settings.h"
#include "shell/editor.h"
#include "shell/modes.h"

#ifndef MELKORA_VERSION_MAJOR
// These defaults apply when the build does not define the version; VersionText then gives " Ver.
// 1.0.1".
#define MELKORA_VERSION_MAJOR 1
#define MELKORA_VERSION_MINOR 0
#define MELKORA_VERSION_PATCH 1
#endif

namespace melkora {

namespace {

// Image files are well below this; anything larger is not one of ours.
constexpr std::size_t ImageReadLimit = 64u * 1024u * 1024u;

// Replaces `image` with the file's bytes when it can be read; otherwise
// leaves it and, when the file exists, notes why it was not used.
void ReadImage(const std::string& path, Bytes& image, std::vector<std::string>& problems) {
    std::string error;
    // A failed read leaves `image` as it was, which in StartUp is the zero image from
    // images.Reset(). A missing file is the normal first-run case and is not reported.
    auto bytes = ReadFileBytes(path, &error, ImageReadLimit);
    if (bytes) image = std::move(*bytes);
    else if (error != "file not found") problems.push_back("Could not read " + path + ": " + error);
}

}  // namespace

std::filesystem::path SampleListPath(const Editor& editor) {
    const std::filesystem::path line(editor.settings.line(NameListPathLine));
    // An empty or absolute name list path is used as written, and so is a relative one when there
    // is no data folder; otherwise it is taken relative to the data folder.
    if (line.empty() || line.is_absolute() || editor.dataFolder.empty()) return line;
    return std::filesystem::path(editor.dataFolder) / line;
}

std::string VersionText() {
    return " Ver. " + std::to_string(MELKORA_VERSION_MAJOR) + "." + std::to_string(MELKORA_VERSION_MINOR) + "." +
           std::to_string(MELKORA_VERSION_PATCH);
}

std::string ImageSuffix(const std::string& model) {
    return std::string(KindExtension(FileKind::AllUserData, model));
}
// The three per-model names put the model's all-user-data extension between the stem and the
// ending; the keyboard image file name does not depend on the model.
std::string BufferImageFileName(const std::string& model) { return "buff" + ImageSuffix(model) + ".dat"; }
std::string UserImageFileName(const std::string& model) { return "user" + ImageSuffix(model) + ".dat"; }
std::string EditJournalFileName(const std::string& model) { return "edits" + ImageSuffix(model) + ".txt"; }

std::vector<std::string> StartUp(Editor& editor, const std::string& model) {
    std::vector<std::string> problems;
    std::string error;
    // Without a data folder the settings table is emptied, so the model falls back to XV-88 unless
    // `model` names one.
    if (editor.dataFolder.empty()) {
        // Without a data folder nothing is read or written: start values and zero images.
        editor.settings = EditorSettings{};
        problems.push_back("No data folder: settings and memory images are not kept");
    } else if (!ReadSettings(editor.dataFolder, {editor.settings, editor.ports, editor.boards}, &error))
        problems.push_back("Could not create " + JoinPath(editor.dataFolder, SettingsFileName) + ": " + error);
    editor.ctx.model = model.empty() ? ModelFromSettings(editor.settings) : model;
    editor.fileParts = FilePartsFor(editor.ctx.model);
    editor.images.Reset();  // zero images, default keyboard block in set 64
    // Resetting before reading means a missing or unreadable file leaves a zero image rather than
    // whatever the editor held before this call.
    editor.lastDataPath = {};
    const std::string& folder = editor.dataFolder;
    if (!folder.empty()) {
        ReadImage(JoinPath(folder, BufferImageFileName(editor.ctx.model)), editor.images.BufferImage, problems);
        ReadImage(JoinPath(folder, UserImageFileName(editor.ctx.model)), editor.images.UserImage, problems);
        ReadImage(JoinPath(folder, KeyboardImageFileName), editor.images.KeyboardImage, problems);
        // The edits of earlier runs, so that undo goes on; none the first time.
        const std::string journal = JoinPath(folder, EditJournalFileName(editor.ctx.model));
        // The journal is cleared first, so edits held before this call are never mixed with the
        // loaded history. A file that exists but cannot be read or loaded is reported, and undo
        // starts from here.
        editor.journal.clear();
        if (std::filesystem::exists(journal)) {
            std::string why;
            const auto text = ReadFileBytes(journal, &why);
            if (!text || !editor.journal.Load(std::string(text->begin(), text->end())))
                problems.push_back("The edit history in " + journal + " could not be read (" +
                                   (text ? "not an edit history" : why) + "); undo starts from here.");
        }
    }
    // Value texts for the model, then the name catalogues from the images.
    editor.lists.rebuildOutputAssignList(editor.ctx.model);
    // The catalogues come after the images are read, because they take their names from the images
    // and from the boards read with the settings.
    editor.catalogues.LoadCatalogues(editor.images, editor.boards, SampleListPath(editor));
    // The writer captures the editor by reference, so it may only be called while the editor
    // lives. It uses the folder and model current at call time and reports a failure as a message
    // instead of returning it.
    editor.writeSettings = [&editor] {
        if (editor.dataFolder.empty()) return;
        std::string why;
        if (!WriteSettings(editor.dataFolder, editor.settings, editor.ports, editor.boards, editor.ctx.model, &why))
            editor.events.message("Settings not Saved: " + why);
    };
    return problems;
}

std::string CommandLinePath(std::string_view commandLine) {
    // A command line under five characters gives no path. One leading quote is removed, and a
    // trailing quote only together with it: "D:/songs/a b.dat" in quotes gives D:/songs/a b.dat,
    // while an unquoted line is returned unchanged, spaces included.
    if (commandLine.size() < 5) return {};
    std::string path(commandLine);
    if (path.front() == '"') {
        path.erase(0, 1);
        if (!path.empty() && path.back() == '"') path.pop_back();
    }
    return path;
}

bool LoadCommandLineFile(Editor& editor, std::string_view commandLine) {
    const std::string path = CommandLinePath(commandLine);
    if (path.empty()) return false;
    const bool ok = LoadDataFile(editor, path);
    // Status field 4 shows the path on success, or the path followed by " Not Loaded." on failure.
    editor.events.statusField(4, ok ? path : path + " Not Loaded.");
    return ok;
}

namespace {

// The instrument's files, the kind each holds, in the XV-88's layout (the
// one with the keyboard sets).
constexpr std::pair<const char*, FileKind> InstrumentFiles[] = {
    {InstrumentUserFileName, FileKind::AllUserData},
    {InstrumentBufferFileName, FileKind::Buffer},
};
// Both instrument files are always read and written in the XV-88 layout, whatever model the editor
// edits, so that saving and loading agree on lengths.
EditContext InstrumentFileContext() {
    EditContext ctx;
    ctx.model = "XV-88";
    return ctx;
}

}  // namespace

std::vector<std::string> LoadInstrumentMemory(MemoryImages& memory, const std::string& folder) {
    std::vector<std::string> problems;
    if (folder.empty()) return problems;
    const EditContext ctx = InstrumentFileContext();
    for (const auto& [name, kind] : InstrumentFiles) {
        const std::string path = JoinPath(folder, name);
        std::string error;
        const auto bytes = ReadFileBytes(path, &error, ImageReadLimit);
        // A missing file is skipped silently; any other read failure keeps its reason in `error`
        // and is reported below.
        if (!bytes && error == "file not found") continue;
        // The length is checked against the layout of the file's kind before StoreDataFile is
        // tried, so a file of the wrong size is never stored.
        if (bytes && bytes->size() != LayoutLength(LayoutForKind(kind, ctx))) error = "it has the wrong length";
        else if (bytes && !StoreDataFile(memory, ctx, *bytes)) error = "it holds bytes no data file has";
        if (!error.empty())
            problems.push_back("The virtual instrument's memory in " + path + " was not used (" + error +
                               "); it starts from its factory content.");
    }
    return problems;
}

std::vector<std::string> SaveInstrumentMemory(const MemoryImages& memory, const std::string& folder) {
    std::vector<std::string> problems;
    if (folder.empty()) return problems;
    const EditContext ctx = InstrumentFileContext();
    for (const auto& [name, kind] : InstrumentFiles) {
        const std::string path = JoinPath(folder, name);
        std::string error;
        // Each file is built from the whole memory for its kind and written atomically; when one
        // write fails, it is reported and the next file is still written.
        const Bytes content = BuildDataFile(memory, ctx, kind);
        if (!WriteFileAtomic(path, std::span<const std::uint8_t>(content), &error))
            problems.push_back("Could not save " + path + ": " + error);
    }
    return problems;
}

std::vector<std::string> ShutDown(Editor& editor, const WriteOptions& options) {
    std::vector<std::string> problems;
    std::string error;
    const std::string& folder = editor.dataFolder;
    if (folder.empty()) return problems;  // an empty path is not saved
    if (!WriteSettings(folder, editor.settings, editor.ports, editor.boards, editor.ctx.model, &error, options))
        problems.push_back("Could not save " + JoinPath(folder, SettingsFileName) + ": " + error);
    const std::string& model = editor.ctx.model;
    const std::pair<std::string, const Bytes*> images[] = {
        {UserImageFileName(model), &editor.images.UserImage},
        {BufferImageFileName(model), &editor.images.BufferImage},
        {KeyboardImageFileName, &editor.images.KeyboardImage},
    };
    for (const auto& [name, image] : images) {
        // An empty image is not written, so a file left from an earlier run stays as it was.
        if (image->empty()) continue;
        const std::string path = JoinPath(folder, name);
        if (!WriteFileAtomic(path, std::span<const std::uint8_t>(*image), &error, options))
            problems.push_back("Could not save " + path + ": " + error);
    }
    // The edits, for undo after a restart; no file while there are none.
    const std::string path = JoinPath(folder, EditJournalFileName(model));
    std::error_code gone;
    // The error_code overload of remove means a missing file, or one that cannot be removed,
    // throws nothing and adds no problem.
    if (editor.journal.steps().empty()) std::filesystem::remove(path, gone);
    else if (!WriteFileAtomic(path, std::string_view(editor.journal.Save()), &error, options))
        problems.push_back("Could not save " + path + ": " + error);
    return problems;
}

}  // namespace melkora
