/*
 * Implements the Librarian model: a file list of rows with distinct keys, and a map from each key
 * to the entry list loaded for that row. Keys come from keyCounter_, which only rises, so a key is
 * not reused after its row is removed and key 0 never names a row. Choosing a row sets key_. Every
 * list operation then reads or changes lists_[key_], and edits mark that key changed until Save.
 */
#include "library/librarian.h"

#include <algorithm>
#include <filesystem>

#include "memory/file_io.h"

namespace melkora {

namespace {
// entries() returns this when the current key has no list, so the const path never inserts into
// lists_.
const EntryList NoEntries;
}

void Librarian::ReadList(const std::string& listPath) {
    // Marks the list as read even when the file names no paths, so a later WriteList may write.
    listRead_ = true;
    for (const std::string& path : ReadLibraryList(listPath)) files_.push_back({LibDisplayName(path), path, ++keyCounter_});
}

bool Librarian::WriteList(const std::string& listPath) const {
    if (!listRead_) return true;
    std::vector<std::string> paths;
    for (const LibFileRow& row : files_)
        if (!row.path.empty()) paths.push_back(row.path);
    // With no paths and nothing removed, the old list file is kept.
    if (paths.empty() && !removedPath_) return true;
    return WriteLibraryList(listPath, paths);
}

void Librarian::New() {
    // The new row has no path yet, so WriteList skips it until Save gives it one.
    files_.insert(files_.begin(), {format().newName, "", ++keyCounter_});
    key_ = keyCounter_;
    lists_[key_].clear();
    chosen_ = 0;
}

bool Librarian::AddLibraryFile(const std::string& path) {
    const auto size = RegularFileSize(path);
    // A missing or zero-length file is refused before any row is added.
    if (!size || *size == 0) return false;
    files_.insert(files_.begin(), {LibDisplayName(path), path, ++keyCounter_});
    // The rows shift down by one, so the chosen index moves with them and keeps pointing at the
    // same file.
    if (chosen_ >= 0) ++chosen_;
    return true;
}

LibRead Librarian::AddAndLoad(const std::string& path, std::string* error) {
    // A file already listed is not listed twice: its row is chosen.
    for (std::size_t r = 0; r < files_.size(); ++r) {
        std::error_code ec;
        // The error_code overload returns false instead of throwing when a path cannot be
        // compared.
        if (!files_[r].path.empty() && std::filesystem::equivalent(files_[r].path, path, ec))
            return ChooseRow(static_cast<int>(r), error);
    }
    EntryList read;
    // Reads into a local list first, so a file that fails to load leaves no row behind.
    const LibRead result = ReadLibraryFile(kind_, path, read, error);
    if (result != LibRead::Loaded || !AddLibraryFile(path)) return result;
    chosen_ = 0;
    key_ = keyCounter_;
    lists_[key_] = std::move(read);
    return result;
}

LibRead Librarian::ChooseRow(int row, std::string* error) {
    // An out-of-range row changes nothing and reports Loaded.
    if (row < 0 || row >= static_cast<int>(files_.size())) return LibRead::Loaded;
    chosen_ = row;
    key_ = files_[static_cast<std::size_t>(row)].key;
    EntryList& current = list();
    const std::string& path = files_[static_cast<std::size_t>(row)].path;
    // A list that already holds entries, or a row never saved, is not read from disk.
    if (!current.empty() || path.empty()) return LibRead::Loaded;
    return ReadLibraryFile(kind_, path, current, error);
}

void Librarian::RemoveRow(int row) {
    if (row < 0 || row >= static_cast<int>(files_.size())) return;
    const LibFileRow& gone = files_[static_cast<std::size_t>(row)];
    // Records that a saved file left the list, so WriteList then writes even an empty list.
    if (!gone.path.empty()) removedPath_ = true;
    lists_.erase(gone.key);
    changed_.erase(gone.key);
    files_.erase(files_.begin() + row);
    // Removing the chosen last row moves the choice to the new last row. An emptied list gives -1
    // and key 0.
    if (chosen_ >= static_cast<int>(files_.size())) chosen_ = static_cast<int>(files_.size()) - 1;
    key_ = chosen_ >= 0 ? files_[static_cast<std::size_t>(chosen_)].key : 0;
}

bool Librarian::Save(const std::string& path, std::string* error) {
    if (!WriteLibraryFile(path, entries(), error)) return false;
    changed_.erase(key_);
    // The row of the current key takes the new path, so a new library becomes a listed file.
    for (LibFileRow& row : files_)
        if (row.key == key_) row = {LibDisplayName(path), path, key_};
    return true;
}

const EntryList& Librarian::entries() const {
    const auto it = lists_.find(key_);
    return it == lists_.end() ? NoEntries : it->second;
}

void Librarian::Copy(int first, int last, EntryList& slot) const {
    const EntryList& from = entries();
    // For example, first 7 and last 3 on five entries give lo 3 and hi 4, so rows 3..4 are copied.
    // An empty list gives hi -1 and leaves `slot` as it was.
    const int lo = std::max(0, std::min(first, last));
    const int hi = std::min(static_cast<int>(from.size()) - 1, std::max(first, last));
    if (lo > hi) return;
    slot.assign(from.begin() + lo, from.begin() + hi + 1);
}

std::pair<int, int> Librarian::PasteSelection(int current, const EntryList& clip) {
    if (clip.empty()) return {-1, -1};
    EntryList& to = list();
    const int size = static_cast<int>(to.size());
    // For example, with five rows, current 2 inserts at 2 and a 3-entry clip returns (2, 4).
    // Current 4, the last row, or -1 appends at 5.
    const int at = size > 0 && current >= 0 && current < size - 1 ? current : size;
    to.insert(to.begin() + at, clip.begin(), clip.end());
    markChanged();
    return {at, at + static_cast<int>(clip.size()) - 1};
}

void Librarian::Delete(int first, int last) {
    EntryList& from = list();
    const int lo = std::max(0, std::min(first, last));
    // Clamped the same way as in Copy.
    const int hi = std::min(static_cast<int>(from.size()) - 1, std::max(first, last));
    if (lo > hi) return;
    from.erase(from.begin() + lo, from.begin() + hi + 1);
    markChanged();
}

void Librarian::Rename(int row, const std::string& text) {
    EntryList& in = list();
    if (row < 0 || row >= static_cast<int>(in.size())) return;
    in[static_cast<std::size_t>(row)] = RenamedEntry(kind_, in[static_cast<std::size_t>(row)], text);
    markChanged();
}

}  // namespace melkora
