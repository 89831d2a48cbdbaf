// Pieces the rhythm set windows share: how a name and a key read, and the
// one-shot picture of the rhythm common block, which the windows keep hidden.
#pragma once

#include <QLabel>
#include <QString>
#include <functional>
#include <string_view>

#include "ground/view_events.h"
#include "shell/ui/controls.h"

namespace melkora {

class Editor;

// A name as the labels show it: bytes outside printable ASCII read as blanks.
QString PrintableName(std::string_view bytes);
// The name of key `key` (0..87) of the rhythm set in slot `slot`, from the image.
QString RhythmKeyName(const Editor& editor, int slot, int key);
// A rhythm key as the key labels read: the note number, ":  " and the note name ("81:  A5").
QString RhythmKeyText(int key);

// The one-shot mode picture (rhythm common offset 16) of the rhythm set
// `slot()` names, with its caption. Both are hidden, as the instrument's
// rhythm sets take no one-shot edit from these windows; the picture still
// follows the stored value, and a click flips it.
class OneShotPicture : public PushPanel, public ViewListener {
    Q_OBJECT
public:
    OneShotPicture(Editor& editor, std::function<int()> slot, const QString& caption, QWidget* parent);
    ~OneShotPicture() override;

    QLabel* caption() const { return caption_; }
    int value() const { return value_; }
    // Shows the stored value.
    void refresh();
    void parameterShown(const ParamShown& shown) override;

private:
    void show(int value);

    Editor& editor_;
    std::function<int()> slot_;
    QLabel* caption_;
    int value_ = 0;
};

// A panel that plays while the left button is held on it: `play(true)` on
// the press, `play(false)` on the release, wherever the pointer is then, so
// that no note is left sounding.
class PlayPicture : public PushPanel {
    Q_OBJECT
public:
    PlayPicture(const QString& caption, std::function<void(bool down)> play, QWidget* parent);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    std::function<void(bool)> play_;
    bool down_ = false;
};

}  // namespace melkora
