// The write journal in the data folder: any bytes read as a journal give
// only entries whose records have a record's length; an entry appended
// after them is numbered after the last and reads back, with the entries
// kept before it unchanged.
#include <cstdint>
#include <fstream>

#include "fuzz/fuzz_check.h"
#include "memory/file_io.h"
#include "memory/write_journal.h"

using namespace melkora;

namespace {

bool Same(const JournalEntry& a, const JournalEntry& b) {
    return a.number == b.number && a.time == b.time && a.kind == b.kind && a.slot == b.slot && a.before == b.before &&
           a.after == b.after;
}

bool RecordSized(RecordKind kind, std::size_t size) {
    const auto whole = static_cast<std::size_t>(RecordSize(kind));
    return size == whole || (kind == RecordKind::Performance && size == whole + KeyboardSetSize);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t Keep = 3;
    const std::string folder = FuzzFolder().string();
    FUZZ_CHECK(WriteFileAtomic(JoinPath(folder, WriteJournalFileName), std::span(data, size)));
    const WriteJournal journal(folder, Keep);
    const std::vector<JournalEntry> entries = journal.read();
    for (const JournalEntry& e : entries) {
        FUZZ_CHECK(e.number >= 1 && e.slot >= 0);
        FUZZ_CHECK(RecordSized(e.kind, e.before.size()) && RecordSized(e.kind, e.after.size()));
    }

    JournalEntry added;
    added.time = "2026-12-14 03:00:00";
    added.kind = RecordKind::Patch;
    added.slot = 5;
    added.before.assign(PatchRecordSize, 0x11);
    added.after.assign(PatchRecordSize, 0x22);
    if (!journal.append(added)) return 0;  // a journal that cannot take another entry says so
    const std::vector<JournalEntry> after = journal.read();
    const std::size_t kept = std::min(entries.size() + 1, Keep);
    FUZZ_CHECK(after.size() == kept);
    for (std::size_t i = 0; i + 1 < kept; ++i) FUZZ_CHECK(Same(after[i], entries[entries.size() - (kept - 1) + i]));
    added.number = entries.empty() ? 1 : entries.back().number + 1;
    FUZZ_CHECK(Same(after.back(), added));
    return 0;
}
