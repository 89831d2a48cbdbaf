/*
 * Lets the computer-keyboard player hear keys from every window of the program. An
 * application-wide event filter looks at key events as they reach a top-level window and finds the
 * widget Qt will hand them to. It then decides, from the widget and the modifiers, whether the
 * player takes a press. Releases go to the player whenever it holds the key. Hidden targets have
 * their keys swallowed.
 */
#include "shell/ui/player_keys.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>
#include <QWindow>

#include "shell/player.h"
#include "shell/ui/key_codes.h"

namespace melkora {

namespace {

// Key preview is off while a rename box of the window is in use.
bool keyPreviewOff(const QWidget* w) {
    // Walks up through every ancestor; any one with keyPreview set to false keeps the keys.
    for (; w; w = w->parentWidget()) {
        const QVariant v = w->property("keyPreview");
        if (v.isValid() && !v.toBool()) return true;
    }
    return false;
}

bool isTextBox(const QWidget* w) {
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w)) return true;
    // Only an editable combo box takes typing; a plain one leaves keys to the player.
    if (const auto* combo = qobject_cast<const QComboBox*>(w)) return combo->isEditable();
    if (const auto* text = qobject_cast<const QTextEdit*>(w)) return !text->isReadOnly();
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(w)) return !text->isReadOnly();
    return false;
}

// The desktop's own dialogs are not the program's windows.
bool inDesktopDialog(const QWidget* w) {
    const QWidget* window = w->window();
    return qobject_cast<const QFileDialog*>(window) || qobject_cast<const QMessageBox*>(window);
}

// Shift is not counted here; it reaches the player as a flag instead.
bool withControlOrAlt(const QKeyEvent* e) { return e->modifiers() & (Qt::ControlModifier | Qt::AltModifier); }

}  // namespace

PlayerKeys::PlayerKeys(Player& player, QObject* owner) : QObject(owner), player_(player) {
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

QWidget* PlayerKeys::keyTarget(QWindow* window) {
    // Checked in Qt's own order: a keyboard grabber, then the active pop-up's focus widget (or the
    // pop-up itself), then the window's focus object.
    if (QWidget* grabber = QWidget::keyboardGrabber()) return grabber;
    if (QWidget* popup = QApplication::activePopupWidget()) return popup->focusWidget() ? popup->focusWidget() : popup;
    return qobject_cast<QWidget*>(window->focusObject());
}

bool PlayerKeys::keepsKeys(const QWidget* w) {
    // A hidden widget never keeps keys, so the player still gets them.
    if (!w->isVisible()) return false;
    return isTextBox(w) || QApplication::activePopupWidget() || QWidget::keyboardGrabber() ||
           qobject_cast<const QMenuBar*>(w) || keyPreviewOff(w) || inDesktopDialog(w);
}

bool PlayerKeys::eventFilter(QObject* watched, QEvent* e) {
    // Key events pass a top-level window once on their way to the widget
    // with focus; that is where they are looked at.
    if (!watched->isWindowType()) return false;
    const QEvent::Type type = e->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride) return false;
    QWidget* target = keyTarget(static_cast<QWindow*>(watched));
    if (!target) return false;
    auto* key = static_cast<QKeyEvent*>(e);
    // ShortcutOverride events fall through to the code below.
    if (type == QEvent::KeyRelease) return keyRelease(target, key);
    if (type == QEvent::KeyPress) return keyPress(target, key);
    // A hidden widget must not claim a key for itself: the shortcuts run.
    if (!target->isVisible()) {
        // Ignoring the override and stopping it here means no widget claims the key, so the
        // shortcut runs.
        e->ignore();
        return true;
    }
    return false;
}

bool PlayerKeys::keyPress(QWidget* target, QKeyEvent* e) {
    const bool hidden = !target->isVisible();
    const int code = virtualKeyCode(e);
    if (code != 0 && !withControlOrAlt(e) && !keepsKeys(target)) {
        // A zero result means the player used the key, and the press stops here; any other result
        // lets the press go on to the widget.
        if (player_.PlayerKeyDown(code, e->modifiers() & Qt::ShiftModifier) == 0) {
            e->accept();
            return true;
        }
    }
    // A press that reaches a hidden target is swallowed whether or not the player took it.
    if (hidden) e->accept();
    return hidden;
}

bool PlayerKeys::keyRelease(QWidget* target, QKeyEvent* e) {
    const int code = virtualKeyCode(e);
    // Auto-repeated releases are skipped, so a held note is released only once, on the real
    // key-up.
    if (!e->isAutoRepeat() && player_.holdsKey(code)) player_.PlayerKeyUp(code);
    const bool hidden = !target->isVisible();
    if (hidden) e->accept();
    return hidden;
}

}  // namespace melkora
