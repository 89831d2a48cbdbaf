// The on-screen keyboard panel: 128 keys, the play velocity slider `VolS`
// with its label `VolP` and the play channel slider `MidS` with `MidP`.
#pragma once

#include <QLabel>
#include <QWidget>
#include <bitset>

#include "shell/ui/controls.h"

namespace melkora {

class Editor;

// The 128 key pictures. Pressing the mouse on a key and moving across the
// keys with the button held plays each key entered; moving over the keys with
// no button held releases them all.
class PianoKeys : public QWidget {
    Q_OBJECT
public:
    PianoKeys(Editor& editor, QWidget* parent = nullptr);
    // The key under a point, -1 for none.
    int keyAt(QPointF point) const;
    QRectF keyRect(int note) const;
    bool sounding(int note) const { return sounding_.test(note); }
    static bool isBlack(int note);
    QSize sizeHint() const override { return {900, 64}; }
    QSize minimumSizeHint() const override { return {600, 48}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    void enter(int key);
    Editor& editor_;
    std::bitset<128> sounding_;
};

class VirtualPiano : public QWidget {
    Q_OBJECT
public:
    VirtualPiano(Editor& editor, QWidget* parent = nullptr);
    PianoKeys* keys() const { return keys_; }
    ParamSlider* velocitySlider() const { return volS_; }
    ParamSlider* channelSlider() const { return midS_; }
    QString velocityText() const { return volP_->text(); }
    QString channelText() const { return midP_->text(); }
    // Puts the stored play velocity and channel into the sliders.
    void showPlayValues();

private:
    Editor& editor_;
    PianoKeys* keys_;
    ParamSlider* volS_;
    ParamSlider* midS_;
    QLabel* volP_;
    QLabel* midP_;
};

}  // namespace melkora
