// Undo and redo of the user's edits: the journal's bytes go back through the
// images to the instrument (paced as any message) and to every window (each
// block is looped back through the receive dispatcher, as a paste is).
#pragma once

#include <cstddef>
#include <string>

namespace melkora {

class Editor;

// "Undo Cutoff Frequency (Tone 1)" / "Redo ..."; "Undo" / "Redo" alone when
// there is nothing to take back or do again.
std::string UndoText(const Editor& editor);
std::string RedoText(const Editor& editor);
// One step back or forward; false when there is none.
bool UndoEdit(Editor& editor);
bool RedoEdit(Editor& editor);
// Undoes or redoes until `current` steps lie before the current point, as
// one transfer (the history window's jump).
void MoveToStep(Editor& editor, std::size_t current);

}  // namespace melkora
