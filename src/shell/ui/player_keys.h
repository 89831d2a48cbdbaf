// Feeds the keyboard player with the key presses a window leaves unused.
// The main window does this for itself and its child windows; a top-level
// window of its own (a dialog) installs a PlayerKeys on itself.
#pragma once

#include <QObject>

class QKeyEvent;

namespace melkora {

class Player;

// True when the player swallowed the key. Control and Alt combinations stay
// with the windows; so does everything while a rename box has key preview off.
bool playerKeyPress(Player& player, QKeyEvent* e);
void playerKeyRelease(Player& player, QKeyEvent* e);

class PlayerKeys : public QObject {
    Q_OBJECT
public:
    PlayerKeys(Player& player, QObject* window);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    Player& player_;
    QObject* window_;
};

}  // namespace melkora
