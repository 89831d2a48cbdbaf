/*
 * Sets the current rhythm key, shows it from the image, tells listeners, idles the sequence and
 * requests the key's block.
 */
#include "rhythm/rhythm_key_select.h"

#include "shell/editor.h"

namespace melkora {

bool SelectRhythmKey(Editor& editor, int key) {
    if (key < 0 || key >= RhythmKeys) return false;
    editor.ctx.currentKey = key;
    editor.rhythm.ShowRhythmKey(editor.ctx.editSlot(), key);
    editor.events.editPositionChanged();
    editor.sequenceState = SeqIdle;
    editor.requests.Request(editor.rhythm.rhythmBlock(block::Key, key));
    return true;
}

}  // namespace melkora
