/*
 * Builds the rhythm tone key menu for the key block of the rhythm record and hands it to
 * ShowBlockMenu.
 */
#include "rhythm/ui/tone_key_menu.h"

#include "library/ui/edit_menu.h"
#include "shell/editor.h"

namespace melkora {

void ShowToneKeyMenu(Editor& editor, QWidget* parent, const QPoint& globalPos, int key) {
    const BlockMenu menu{"mnuEditR", RecordKind::Rhythm, block::Key, "&Copy Tone Key", "&Paste Tone Key", true};
    // Any negative key means the current key.
    ShowBlockMenu(editor, parent, globalPos, menu, key >= 0 ? key : editor.ctx.currentKey);
}

}  // namespace melkora
