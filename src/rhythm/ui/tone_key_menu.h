// The rhythm tone key menu `mnuEditR`: copies the current rhythm key's tone
// into the rhythm-tone clipboard slot, or pastes the slot's entry into it.
// Opened by a right-button press on R_Tone, R_Send and the rhythm navigator.
#pragma once

#include <QString>

class QPoint;
class QWidget;

namespace melkora {

class Editor;

// The paste entry's caption: "&Paste Tone Key", followed by a blank and the
// 12-character name of the slot's first entry when there is one ("&" shown
// as itself, control bytes as blanks).
QString PasteToneKeyCaption(const Editor& editor);

// Shows the menu at `globalPos` and does what the user chooses.
void ShowToneKeyMenu(Editor& editor, QWidget* parent, const QPoint& globalPos);

}  // namespace melkora
