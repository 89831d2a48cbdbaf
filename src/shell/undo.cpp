/*
 * Replays the edits kept in the editor's journal, for single undo and redo steps and for jumps to
 * any point in the history. Apply stores each edit's after-bytes in the memory images, sends them
 * to the instrument as a DT1 message, and passes that same message to the dispatcher as if it had
 * been received, with the journal's replaying flag raised for the whole replay. UndoText and
 * RedoText name the step that would be taken next.
 */
#include "shell/undo.h"

#include "shell/editor.h"

namespace melkora {

namespace {

void Apply(Editor& ed, const std::vector<JournalEdit>& edits) {
    ed.journal.replaying = true;
    for (const JournalEdit& e : edits) {
        ed.images.StoreBlock(e.ref.area, e.ref.selector, e.ref.block, e.ref.index, e.offset, e.after);
        const Bytes message = ed.link.SendDT1(BlockAddress(e.ref, e.offset), e.after);
        ed.dispatcher.DispatchIncoming(message);  // every window shows it
    }
    // Single values wait for the dispatcher's timer, as a knob turned on the
    // instrument does; they are shown at once here.
    if (ed.dispatcher.onTimerPara) ed.dispatcher.onTimerPara();
    // The flag is lowered only after every edit and the timer callback have been processed.
    ed.journal.replaying = false;
}

}  // namespace

std::string UndoText(const Editor& editor) {
    const EditStep* s = editor.journal.undoStep();
    return s ? "Undo " + s->label : "Undo";
}

std::string RedoText(const Editor& editor) {
    const EditStep* s = editor.journal.redoStep();
    return s ? "Redo " + s->label : "Redo";
}

namespace {
bool TakeStep(Editor& editor, bool undo) {
    // The text is read before the journal moves, so the status names the step just taken rather
    // than the one after it.
    const std::string told = undo ? UndoText(editor) : RedoText(editor);
    const auto edits = undo ? editor.journal.undo() : editor.journal.redo();
    if (edits.empty()) return false;
    Apply(editor, edits);
    editor.dispatcher.setStatusText(told);
    return true;
}
}  // namespace

bool UndoEdit(Editor& editor) { return TakeStep(editor, true); }
bool RedoEdit(Editor& editor) { return TakeStep(editor, false); }

void MoveToStep(Editor& editor, std::size_t current) {
    std::vector<JournalEdit> edits;
    EditJournal& j = editor.journal;
    while (j.current() > current) {
        const std::size_t before = j.current();
        auto step = j.undo();
        // An empty step that leaves the position unchanged means the journal can go no further;
        // breaking here prevents an endless loop.
        if (step.empty() && j.current() == before) break;
        edits.insert(edits.end(), step.begin(), step.end());
    }
    while (j.current() < current) {
        const std::size_t before = j.current();
        auto step = j.redo();
        if (step.empty() && j.current() == before) break;
        edits.insert(edits.end(), step.begin(), step.end());
    }
    // All collected edits go through one Apply, so the dispatcher's timer callback runs once for
    // the whole jump.
    Apply(editor, edits);
}

}  // namespace melkora
