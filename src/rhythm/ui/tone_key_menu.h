// The rhythm tone key menu `mnuEditR`: copies the current rhythm key's tone
// into the rhythm-tone clipboard slot, or pastes the slot's entry into it.
// Opened by a right-button press on R_Tone, R_Send and the rhythm navigator,
// and on a key of the rhythm set window's key list for that key.
#pragma once

class QPoint;
class QWidget;

namespace melkora {

class Editor;

// Shows the menu at `globalPos` and does what the user chooses. The paste
// entry reads "&Paste Tone Key", then a blank and the 12-character name of
// the slot's first entry when there is one ("&" shown as itself, control
// bytes as blanks).
// `key`: the rhythm key the menu acts on; the current key when it is -1.
void ShowToneKeyMenu(Editor& editor, QWidget* parent, const QPoint& globalPos, int key = -1);

}  // namespace melkora
