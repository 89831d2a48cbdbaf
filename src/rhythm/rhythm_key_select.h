// Choosing the current rhythm key, as every key selector does (the key grid,
// the tone window's selector, the navigator's keyboard): the windows show the
// key at once from the image, then the instrument is asked for the key, whose
// answer refreshes them.
#pragma once

namespace melkora {

class Editor;

// Makes key 0..87 the current rhythm key of the rhythm set being edited;
// false, doing nothing, for a key outside that range.
bool SelectRhythmKey(Editor& editor, int key);

}  // namespace melkora
