/*
 * Draws a 128-key keyboard and plays keys through the editor's player as the mouse crosses them,
 * with sliders beside it for play velocity and play channel. PianoKeys places every key from its
 * white-key index, so each rectangle follows from the widget width alone, and hit testing tries
 * black keys first because they lie over the whites. A key is marked sounding only when the player
 * accepts it, and marks are cleared from the list the player returns on release. VirtualPiano
 * feeds slider moves to the player and fills the value panels from the editor's context.
 */
#include "shell/ui/vpiano.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

#include "shell/editor.h"

namespace melkora {

namespace {
// Notes 0..119 are ten octaves of seven whites (70); notes 120..127 add C, D, E, F and G, giving
// 75.
constexpr int WhiteKeys = 75;  // white keys among MIDI notes 0..127
// Position of each pitch class among the seven white keys of an octave.
constexpr int WhiteIndex[12] = {0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6};
}  // namespace

bool PianoKeys::isBlack(int note) {
    const int pc = note % 12;
    return pc == 1 || pc == 3 || pc == 6 || pc == 8 || pc == 10;
}

PianoKeys::PianoKeys(Editor& editor, QWidget* parent) : QWidget(parent), editor_(editor) {
    setObjectName("PianoG");
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(64);
}

// Example: note 60 has white index 5*7+0 = 35, so it spans x = 35w..36w; note 61 also has index 35
// but is black, so it is centred on 36w, 0.62w wide and 60% of the height.
QRectF PianoKeys::keyRect(int note) const {
    const double w = double(width()) / WhiteKeys;
    const double white = (note / 12) * 7 + WhiteIndex[note % 12];
    if (!isBlack(note)) return {white * w, 0, w, double(height())};
    const double bw = w * 0.62;
    return {(white + 1) * w - bw / 2, 0, bw, height() * 0.6};
}

int PianoKeys::keyAt(QPointF p) const {
    // Points outside the widget are rejected before any key rectangle is tested.
    if (!rect().contains(p.toPoint())) return -1;
    // Black keys are tried first because their rectangles overlap the upper part of the white
    // ones; the first match wins.
    for (int n = 0; n < 128; ++n)
        if (isBlack(n) && keyRect(n).contains(p)) return n;
    for (int n = 0; n < 128; ++n)
        if (!isBlack(n) && keyRect(n).contains(p)) return n;
    return -1;
}

void PianoKeys::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(rect(), QColor(40, 40, 40));
    const QColor sound(0, 200, 200);
    // Pass 0 paints the white keys and pass 1 the black ones, so the black keys end up on top.
    for (int pass = 0; pass < 2; ++pass)
        for (int n = 0; n < 128; ++n) {
            if (isBlack(n) != (pass == 1)) continue;
            // The rectangle is shrunk by one pixel on the right and bottom so its outline stays
            // inside the key.
            const QRectF r = keyRect(n).adjusted(0, 0, -1, -1);
            if (pass == 0) {
                QLinearGradient g(r.topLeft(), r.bottomLeft());
                g.setColorAt(0, QColor(235, 235, 228));
                g.setColorAt(1, QColor(255, 255, 250));
                p.fillRect(r, g);
                p.setPen(QColor(90, 90, 90));
                p.drawRect(r);
                // Each C is labelled with its octave as n / 12 - 1: note 60 shows "4", note 0
                // shows "-1".
                if (n % 12 == 0) {
                    QFont f = font();
                    f.setPixelSize(8);
                    p.setFont(f);
                    p.setPen(QColor(120, 120, 120));
                    p.drawText(r.adjusted(0, 0, 0, -2), Qt::AlignHCenter | Qt::AlignBottom, QString::number(n / 12 - 1));
                }
            } else {
                QLinearGradient g(r.topLeft(), r.bottomLeft());
                g.setColorAt(0, QColor(20, 20, 20));
                g.setColorAt(1, QColor(60, 60, 60));
                p.fillRect(r, g);
                p.setPen(Qt::black);
                p.drawRect(r);
            }
            if (sounding_.test(n)) {  // a sounding key shows a single border
                // The two-pixel pen on a rectangle inset by one keeps the highlight inside the
                // key's outline.
                p.setPen(QPen(sound, 2));
                p.drawRect(r.adjusted(1, 1, -1, -1));
            }
        }
}

void PianoKeys::enter(int key) {
    // keyAt returns -1 for a miss, so moves over the background do nothing.
    if (key < 0) return;
    // The key is marked and repainted only when the player reports true; otherwise the picture is
    // left unchanged.
    if (editor_.player.PianoKeyEntered(key)) {
        sounding_.set(key);
        update();
    }
}

void PianoKeys::mousePressEvent(QMouseEvent* e) { enter(keyAt(e->position())); }

void PianoKeys::mouseMoveEvent(QMouseEvent* e) {
    // With any button held, each move plays the key under the pointer, which is how dragging
    // across the keys plays them one after another.
    if (e->buttons() != Qt::NoButton) {
        enter(keyAt(e->position()));
        return;
    }
    // With no button held, release happens only while the player holds played keys and the pointer
    // is over a key; only the keys the player returns are cleared.
    if (editor_.player.playedKeys().empty() || keyAt(e->position()) < 0) return;
    for (int key : editor_.player.PianoRelease()) sounding_.reset(key);
    update();
}

VirtualPiano::VirtualPiano(Editor& editor, QWidget* parent) : QWidget(parent), editor_(editor) {
    setObjectName("VPiano");
    auto* controls = new QGridLayout;
    controls->setContentsMargins(0, 0, 0, 0);
    controls->setHorizontalSpacing(6);
    controls->setVerticalSpacing(2);
    // A slider and the panel beside it that shows its value.
    auto makePair = [this](ParamSlider*& slider, const char* sliderName, int top, const char* tip, QLabel*& panel,
                           const char* panelName) {
        slider = new ParamSlider(Qt::Horizontal, nullptr, this);
        slider->setObjectName(sliderName);
        slider->setRange(0, top);
        slider->setFixedWidth(110);
        slider->setToolTip(tip);
        panel = new QLabel(this);
        panel->setObjectName(panelName);
        // Wide enough for "Ch. 16", the longest channel text, plus a margin, so the panel keeps
        // its size as the value changes.
        panel->setMinimumWidth(QFontMetrics(panel->font()).horizontalAdvance("Ch. 16") + 8);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setAlignment(Qt::AlignCenter);
    };
    makePair(volS_, "VolS", 127, "Play velocity", volP_, "VolP");
    makePair(midS_, "MidS", 15, "Play channel", midP_, "MidP");
    controls->addWidget(volS_, 0, 0);
    controls->addWidget(volP_, 0, 1);
    controls->addWidget(midS_, 1, 0);
    controls->addWidget(midP_, 1, 1);

    keys_ = new PianoKeys(editor, this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    row->addLayout(controls);
    row->addWidget(keys_, 1);

    // The panel shows the velocity read back from the context after the player has stored it,
    // rather than the slider value itself.
    connect(volS_, &QSlider::valueChanged, this, [this](int v) {
        editor_.player.setPlayVelocity(v);
        volP_->setText(QString::number(editor_.ctx.playVelocity));
    });
    connect(midS_, &QSlider::valueChanged, this, [this](int v) {
        editor_.player.setPlayChannel(v);
        // Channels are stored as 0..15 and shown as 1..16: slider value 0 shows "Ch. 1".
        midP_->setText(QString("Ch. %1").arg(editor_.ctx.playChannel + 1));
    });
    // setValue emits no valueChanged when the slider already holds the stored value, so the two
    // panels are also filled directly below.
    showPlayValues();
    volP_->setText(QString::number(editor_.ctx.playVelocity));
    midP_->setText(QString("Ch. %1").arg(editor_.ctx.playChannel + 1));
}

// When a value differs from a slider's current one, the slot above runs and passes the same value
// back to the player.
void VirtualPiano::showPlayValues() {
    volS_->setValue(editor_.ctx.playVelocity);
    midS_->setValue(editor_.ctx.playChannel);
}

}  // namespace melkora
