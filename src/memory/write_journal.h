// The write journal: what each write to a user slot of the instrument
// replaced, kept in the data folder so that any earlier content can be
// written back. The journal is one text file, rewritten whole through a
// temporary file and a rename, so a crash leaves the previous journal.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ground/images.h"

namespace melkora {

constexpr const char* WriteJournalFileName = "write-journal.txt";

struct JournalEntry {
    int number = 0;    // 1, 2, ... in the order written; never reused
    std::string time;  // local time, "2026-12-13 23:40:12"
    RecordKind kind = RecordKind::Patch;
    int slot = 0;           // the user slot, from 0
    Bytes before, after;    // whole records; an XV-88 performance with its keyboard set
};

// "patch", "rhythm", "performance" (empty for another kind), and back
// (nullopt for another name).
std::string JournalKindName(RecordKind kind);
std::optional<RecordKind> JournalKind(const std::string& name);

// A journaled record's 12-character name, bytes outside printable ASCII shown as blanks.
std::string JournalName(const Bytes& record);

class WriteJournal {
public:
    static constexpr std::size_t Keep = 1000;  // the newest entries kept

    explicit WriteJournal(std::string folder, std::size_t keep = Keep) : folder_(std::move(folder)), keep_(keep) {}

    // Entries oldest first. A line that does not read whole is left out; a
    // missing file is an empty journal.
    std::vector<JournalEntry> read() const;
    // The entry with this number.
    std::optional<JournalEntry> find(int number) const;
    // Adds an entry, numbered after the last and timed now when it has no
    // time; only the newest `keep` entries stay. False (reason in `error`)
    // when the journal could not be written: the old one is then untouched.
    bool append(JournalEntry entry, std::string* error = nullptr) const;

private:
    std::string path() const;
    std::string folder_;
    std::size_t keep_;
};

}  // namespace melkora
