#include "shell/ui/player_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "shell/player.h"
#include "shell/ui/key_codes.h"

namespace melkora {

namespace {
// Key preview is off while a rename box of the window is in use.
bool keyPreviewOff(QWidget* w) {
    for (; w; w = w->parentWidget()) {
        const QVariant v = w->property("keyPreview");
        if (v.isValid() && !v.toBool()) return true;
    }
    return false;
}

bool forPlayer(const QKeyEvent* e, int code) {
    return code != 0 && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
           !keyPreviewOff(QApplication::focusWidget());
}
}  // namespace

bool playerKeyPress(Player& player, QKeyEvent* e) {
    const int code = virtualKeyCode(e);
    return forPlayer(e, code) && player.PlayerKeyDown(code, e->modifiers() & Qt::ShiftModifier) == 0;
}

void playerKeyRelease(Player& player, QKeyEvent* e) {
    const int code = virtualKeyCode(e);
    if (forPlayer(e, code) && !e->isAutoRepeat()) player.PlayerKeyUp(code);
}

PlayerKeys::PlayerKeys(Player& player, QObject* window) : QObject(window), player_(player), window_(window) {
    window->installEventFilter(this);
}

bool PlayerKeys::eventFilter(QObject* watched, QEvent* e) {
    if (watched != window_) return false;
    if (e->type() == QEvent::KeyPress) return playerKeyPress(player_, static_cast<QKeyEvent*>(e));
    if (e->type() == QEvent::KeyRelease) playerKeyRelease(player_, static_cast<QKeyEvent*>(e));
    return false;
}

}  // namespace melkora
