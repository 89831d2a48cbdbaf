// The edit journal saved with the images: any text either is refused (the
// journal then empty) or reads as steps whose edits name real blocks with as
// many bytes before as after; saved again it reads back to the same text, and
// undoing everything then redoing everything moves the current point over
// every step that can be undone and back.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_check.h"
#include "ground/edit_journal.h"

using namespace melkora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    EditJournal journal;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!journal.Load(text)) {
        FUZZ_CHECK(journal.steps().empty() && journal.current() == 0);
        return 0;
    }
    FUZZ_CHECK(journal.current() <= journal.steps().size());
    for (const EditStep& s : journal.steps())
        for (const JournalEdit& e : s.edits) FUZZ_CHECK(IsValidBlock(e.ref) && e.before.size() == e.after.size());
    const std::string saved = journal.Save();
    EditJournal again;
    FUZZ_CHECK(again.Load(saved) && again.Save() == saved);

    while (!journal.undo().empty()) {
    }
    FUZZ_CHECK(journal.undoStep() == nullptr);
    while (!journal.redo().empty()) {
    }
    FUZZ_CHECK(journal.redoStep() == nullptr);
    return 0;
}
