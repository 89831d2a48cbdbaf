/*
 * Stores the write journal as text lines with six tab-separated fields each: number, time, kind
 * name, slot from 1, and the before and after records in upper-case hex. read parses the whole
 * file on every call and drops each line that EntryOf rejects. find and append both go through
 * read. append numbers the new entry after the last readable one, keeps only the newest keep_
 * entries and rewrites the file through WriteFileAtomic.
 */
#include "memory/write_journal.h"

#include <algorithm>
#include <ctime>
#include <limits>
#include <sstream>

#include "memory/file_io.h"

namespace melkora {

namespace {

constexpr char Digits[] = "0123456789ABCDEF";

std::string HexOf(const Bytes& bytes) {
    std::string text;
    text.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        // High nibble first: byte 0x3C becomes the characters '3' then 'C'.
        text += Digits[b >> 4];
        text += Digits[b & 15];
    }
    return text;
}

std::optional<Bytes> BytesOf(const std::string& text) {
    // An odd length, or any character outside 0-9 and A-F (lower case included), makes the whole
    // field unreadable.
    if (text.size() % 2) return std::nullopt;
    auto nibble = [](char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1; };
    Bytes bytes;
    bytes.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int hi = nibble(text[i]), lo = nibble(text[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
    }
    return bytes;
}

// A record of the kind, with or without the keyboard set a performance carries on the XV-88.
bool RecordLength(RecordKind kind, std::size_t size) {
    const auto whole = static_cast<std::size_t>(RecordSize(kind));
    return size == whole || (kind == RecordKind::Performance && size == whole + KeyboardSetSize);
}

std::string Now() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's own struct instead of a shared one.
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

std::string LineOf(const JournalEntry& e) {
    // The slot is written from 1, so slot 0 appears as 1; EntryOf subtracts the 1 again.
    return std::to_string(e.number) + '\t' + e.time + '\t' + JournalKindName(e.kind) + '\t' + std::to_string(e.slot + 1) +
           '\t' + HexOf(e.before) + '\t' + HexOf(e.after) + '\n';
}

std::optional<JournalEntry> EntryOf(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    // Splits on every tab. A line needs exactly six fields, so an extra tab or a missing field
    // drops it.
    for (std::string f; std::getline(in, f, '\t');) fields.push_back(f);
    if (fields.size() != 6) return std::nullopt;
    JournalEntry e;
    const auto kind = JournalKind(fields[2]);
    const auto before = BytesOf(fields[4]), after = BytesOf(fields[5]);
    // std::stoi throws when a field has no leading number or the number is out of range; the throw
    // drops only this line.
    try {
        e.number = std::stoi(fields[0]);
        e.slot = std::stoi(fields[3]) - 1;
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (!kind || !before || !after || e.number < 1 || e.slot < 0) return std::nullopt;
    // Both records must be the kind's full size, or for a performance the full size plus the
    // keyboard set, so a cut-off line is dropped rather than returned short.
    if (!RecordLength(*kind, before->size()) || !RecordLength(*kind, after->size())) return std::nullopt;
    e.time = fields[1];
    e.kind = *kind;
    e.before = *before;
    e.after = *after;
    return e;
}

}  // namespace

std::string JournalKindName(RecordKind kind) {
    switch (kind) {
        case RecordKind::Patch: return "patch";
        case RecordKind::Rhythm: return "rhythm";
        case RecordKind::Performance: return "performance";
        default: return "";
    }
}

std::optional<RecordKind> JournalKind(const std::string& name) {
    for (RecordKind k : {RecordKind::Patch, RecordKind::Rhythm, RecordKind::Performance})
        if (name == JournalKindName(k)) return k;
    return std::nullopt;
}

std::string JournalName(const Bytes& record) {
    // Takes at most the first 12 bytes; a shorter record gives a shorter name and is not padded.
    std::string name(record.begin(), record.begin() + static_cast<long>(std::min<std::size_t>(record.size(), 12)));
    // Where char is signed, bytes 128 and above are negative and caught by c < 32; where it is
    // unsigned, they are caught by c > 126.
    for (char& c : name)
        if (c < 32 || c > 126) c = ' ';
    return name;
}

std::string WriteJournal::path() const { return JoinPath(folder_, WriteJournalFileName); }

std::vector<JournalEntry> WriteJournal::read() const {
    std::vector<JournalEntry> entries;
    const auto bytes = ReadFileBytes(path());
    if (!bytes) return entries;
    std::istringstream in(std::string(bytes->begin(), bytes->end()));
    // Lines come in file order, so entries are returned in the order append wrote them.
    for (std::string line; std::getline(in, line);)
        if (auto e = EntryOf(line)) entries.push_back(std::move(*e));
    return entries;
}

std::optional<JournalEntry> WriteJournal::find(int number) const {
    // Each call reads and parses the whole file again; the first entry with the number is
    // returned.
    for (JournalEntry& e : read())
        if (e.number == number) return std::move(e);
    return std::nullopt;
}

bool WriteJournal::append(JournalEntry entry, std::string* error) const {
    std::vector<JournalEntry> entries = read();
    // A journal edited by hand may end at the highest number: no number is left.
    if (!entries.empty() && entries.back().number == std::numeric_limits<int>::max()) {
        if (error) *error = "its last entry has the highest number, " + std::to_string(entries.back().number);
        return false;
    }
    // The number follows the last readable entry, not the count: after trimming, a last number of
    // 1500 still gives 1501.
    entry.number = entries.empty() ? 1 : entries.back().number + 1;
    if (entry.time.empty()) entry.time = Now();
    entries.push_back(std::move(entry));
    // With keep_ 1000 and 1001 entries now held, first is 1, so the oldest entry is left out of
    // the rewritten file.
    const std::size_t first = entries.size() > keep_ ? entries.size() - keep_ : 0;
    std::string text;
    for (std::size_t i = first; i < entries.size(); ++i) text += LineOf(entries[i]);
    return WriteFileAtomic(path(), std::string_view(text), error);
}

}  // namespace melkora
