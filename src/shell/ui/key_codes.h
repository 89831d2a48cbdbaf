// Key events as the player and the windows' key handling see them: the
// desktop's virtual-key numbers (65..90 letters, 48..57 digits, 107 keypad +).
#pragma once

#include <QKeyEvent>

namespace melkora {

// 0 for keys without a number here.
int virtualKeyCode(int qtKey, Qt::KeyboardModifiers modifiers);
inline int virtualKeyCode(const QKeyEvent* e) { return virtualKeyCode(e->key(), e->modifiers()); }

}  // namespace melkora
