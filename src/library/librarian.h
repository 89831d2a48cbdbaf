// One librarian's model: its file list (rows of display name, path and key),
// one entry list per key, the current key, and the list operations that the
// librarian windows, the command line and the tests share. Entry lists are
// read from disk the first time their row is chosen and then kept, with their
// unsaved changes, for the life of the program.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "library/library_files.h"

namespace melkora {

struct LibFileRow {
    std::string name;  // display name
    std::string path;  // empty for a new library never saved
    int key = 0;
};

class Librarian {
public:
    explicit Librarian(LibKind kind) : kind_(kind) {}

    LibKind kind() const { return kind_; }
    const LibFormat& format() const { return FormatOf(kind_); }

    // ---- the file list
    const std::vector<LibFileRow>& files() const { return files_; }
    int chosenRow() const { return chosen_; }
    int currentKey() const { return key_; }
    // Whether the list file has been read (the window was opened once).
    bool listRead() const { return listRead_; }

    // Appends a row for every path of the list file, keys counting on.
    void ReadList(const std::string& listPath);
    // Writes the paths of the rows that have one. With none, the list file is
    // left alone unless a row with a path was removed: it is then written
    // empty, so the removed file does not come back. Nothing is written
    // before the list was read.
    bool WriteList(const std::string& listPath) const;

    // A new, empty library at the top of the file list, made current.
    void New();
    // A row at the top for an existing, non-empty file, with a new key; false
    // for a missing or empty file.
    bool AddLibraryFile(const std::string& path);
    // The acceptance test of the open dialog and of a drop: a file of whole
    // 7-bit entries is added at the top, made current and loaded; any other
    // file adds nothing. A file already listed is chosen, not added again.
    LibRead AddAndLoad(const std::string& path, std::string* error = nullptr);
    // Makes the row's key current; its list is read from the row's file when
    // it is empty. Loaded also when there was nothing to read.
    LibRead ChooseRow(int row, std::string* error = nullptr);
    // Removes the row and the entries held for its key; the file stays.
    void RemoveRow(int row);
    // Writes the current list to `path`; the chosen row takes the file's
    // display name and path, and its list is no longer marked changed.
    bool Save(const std::string& path, std::string* error = nullptr);

    // ---- the current entry list
    // The entry grid's current row (-1: none): where an add-current answer is pasted.
    int entryRow = -1;
    // Told after an add-current answer was pasted: the first and last row.
    std::function<void(int first, int last)> onAdded;
    const EntryList& entries() const;
    // Whether the list of a key holds changes not saved.
    bool changed(int key) const { return changed_.count(key) > 0; }
    bool anyChanged() const { return !changed_.empty(); }

    // The entries of rows first..last (either order) replace `slot`'s content.
    void Copy(int first, int last, EntryList& slot) const;
    // Pastes `clip` in front of row `current`, or appends it when the list is
    // empty or `current` is the last row (or none). Returns the rows of the
    // pasted entries, first and last; (-1, -1) for an empty clip.
    std::pair<int, int> PasteSelection(int current, const EntryList& clip);
    // Removes rows first..last (either order).
    void Delete(int first, int last);
    // The entry's name becomes `text`, cut or padded to the name length.
    void Rename(int row, const std::string& text);

private:
    EntryList& list() { return lists_[key_]; }
    void markChanged() { changed_.insert(key_); }

    LibKind kind_;
    std::vector<LibFileRow> files_;
    std::map<int, EntryList> lists_;
    std::set<int> changed_;
    int chosen_ = -1;
    int key_ = 0;
    int keyCounter_ = 0;
    bool listRead_ = false;
    bool removedPath_ = false;
};

// The three librarians the editor keeps.
struct Librarians {
    Librarian patch{LibKind::Patch};
    Librarian mfx{LibKind::Mfx};
    Librarian rhythmTone{LibKind::RhythmTone};
    Librarian& of(LibKind kind) { return kind == LibKind::Patch ? patch : kind == LibKind::Mfx ? mfx : rhythmTone; }
};

}  // namespace melkora
