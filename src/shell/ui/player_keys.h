// Feeds the computer-keyboard player from every window of the program.
//
// One PlayerKeys watches the key events of all top-level windows as they
// arrive, before Qt hands them to the widget with focus. The player gets a
// key press first (Space and the note keys are then swallowed) unless the
// widget with focus keeps its keys: a text box, an open pop-up or menu, a
// window whose rename box has key preview off, or a desktop dialog. Control
// and Alt combinations stay with the windows and their shortcuts. The key-up
// of a note the player holds always reaches it, whatever the modifiers and
// the focus. A hidden widget never gets a key: should focus be left inside a
// hidden window, the player still plays and the hidden widget sees nothing.
#pragma once

#include <QObject>

class QKeyEvent;
class QWidget;
class QWindow;

namespace melkora {

class Player;

class PlayerKeys : public QObject {
    Q_OBJECT
public:
    // Installs itself on the application; removed again with `owner`.
    PlayerKeys(Player& player, QObject* owner);

    // The widget a key arriving at `window` goes to, as Qt routes it.
    static QWidget* keyTarget(QWindow* window);
    // True when `w` keeps key presses for itself (it is visible).
    static bool keepsKeys(const QWidget* w);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool keyPress(QWidget* target, QKeyEvent* e);
    bool keyRelease(QWidget* target, QKeyEvent* e);

    Player& player_;
};

}  // namespace melkora
