/*
 * Builds the tone mix table window and its three kinds of pictures. Parameter panels write through
 * TmtWindow::apply, which sends switch offsets to SetTmtSwitch and the rest to SetTmtValue. The
 * range strips write key and velocity limits straight to the patch operations, once tmt::Accepts
 * allows the value. Values come back through parameterShown, which takes each shown TMT byte.
 * Offsets 0 and 2 set the structure diagrams, and each tone's limit offsets set its strips and
 * value panels. On show, the velocity scale is worked out before fill; the constructor registers
 * for editor events and the destructor removes the registration.
 */
#include "patch/ui/tmt_window.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "ground/display_rules.h"
#include "library/ui/edit_menu.h"
#include "patch/patch_params.h"
#include "shell/editor.h"
#include "shell/ui/main_window.h"
#include "shell/ui/param_panel.h"

namespace melkora {

namespace {

// Name under which the main window holds this window and under which its active or loaded state is
// recorded.
constexpr const char* WindowName = "F_TMT";
// Shared by the keyboard and the key strips: both are as wide as the white-key count times this
// plus one pixel, so a handle lines up with its key.
constexpr double WhiteWidth = 9.0;             // pixels per white key
constexpr int KeyboardHeight = 40;
constexpr int KeyStripHeight = 16;
constexpr int VelocityStripWidth = 30;
constexpr int VelocityStripHeight = 132;       // 128 velocity steps and the 4-pixel margin
// Length of a handle along its strip; a press within this many pixels after a handle's start takes
// that handle (see tmt::HandleAt).
constexpr double KeyHandleExtent = 6.0;
constexpr double VelocityHandleExtent = 5.0;
constexpr double BarInset = 2.0;               // the bar starts this far right of the lower key

// One colour per tone, indexed by the strip's tone 0..3; the lower handle uses a lighter shade and
// the bar a darker one.
const QColor ToneColours[4] = {{230, 90, 70}, {90, 190, 90}, {80, 140, 230}, {220, 190, 60}};
const QColor StripBack{24, 32, 40};
const QColor GuideColour{255, 255, 255};

using C = Ctl;

// Offsets 0 to 3 of the TMT block as sliders and offset 4 as a switch, one per row. Offsets 0 and
// 2 also pick the two structure diagrams in parameterShown, and offsets 1 and 3 step their slider
// on a label click.
constexpr Binding StructureBindings[] = {
    {0, C::HSlider, 0, 0}, {1, C::HSlider, 1, 0}, {2, C::HSlider, 2, 0}, {3, C::HSlider, 3, 0}, {4, C::Switch, 4, 0},
};
// Offset 40 of the common block, not the TMT block; its panel writes through SetCommonParam.
constexpr Binding ControlSwitch[] = {{40, C::Switch, 0, 0}};

// Each tone's bytes start at 5 + 9 * tone; these are its fourth, fifth, eighth and ninth bytes, so
// tone 1 gets 17, 18, 21 and 22.
template <int Tone>
constexpr Binding FadeWidths[] = {
    {8 + 9 * Tone, C::HSlider, 0, 0}, {9 + 9 * Tone, C::HSlider, 1, 0},
    {12 + 9 * Tone, C::HSlider, 2, 0}, {13 + 9 * Tone, C::HSlider, 3, 0},
};
// Spans over each tone's bindings, so the constructor's loop can pick tone t's fade bindings by
// index.
const std::span<const Binding> FadeWidthBindings[4] = {FadeWidths<0>, FadeWidths<1>, FadeWidths<2>, FadeWidths<3>};

// The first byte of each tone's group: 5, 14, 23 and 32.
template <int Tone>
constexpr Binding ToneSwitch[] = {{5 + 9 * Tone, C::Switch, 0, 0}};
const std::span<const Binding> ToneSwitchBindings[4] = {ToneSwitch<0>, ToneSwitch<1>, ToneSwitch<2>, ToneSwitch<3>};

// Chooses the write path in TmtWindow::apply: the velocity control offset and every offset 5 + 9k
// (5, 14, 23, 32, ...) go to SetTmtSwitch.
bool IsSwitch(int offset) { return offset == patch_tmt::VelocityControl || (offset >= 5 && (offset - 5) % 9 == 0); }

// Centred value panel, fixed at 48 by 20, for one range limit; the velocity panels are then
// narrowed to 34.
ValuePanel* RangePanel(const QString& name, QWidget* parent) {
    auto* p = new ValuePanel(parent);
    p->setObjectName(name);
    p->setFixedSize(48, 20);
    p->setAlignment(Qt::AlignCenter);
    return p;
}

}  // namespace

// ---- structure diagrams ------------------------------------------------------------

StructurePicture::StructurePicture(int firstTone, QWidget* parent) : QWidget(parent), firstTone_(firstTone) {
    // Fixed to the 250 by 84 of sizeHint, the space in which the fixed box and row spacing of
    // paintEvent are laid out.
    setFixedSize(sizeHint());
}

// Repaints with the diagram of `type`; parameterShown calls this with the shown value of offset 0
// or 2.
void StructurePicture::setType(int type) {
    type_ = type;
    update();
}

void StructurePicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), StripBack);
    p.setPen(QColor(200, 200, 200));
    // Types are shown counting from 1, so type 0 reads TYPE 1.
    p.drawText(QRectF(4, 2, width() - 8, 14), Qt::AlignLeft | Qt::AlignVCenter, QString("TYPE %1").arg(type_ + 1));
    const tmt::Diagram& d = tmt::StructureDiagram(type_);
    // Grid to pixels: column c starts at x 6 + 36c and row r at y 22 + 40r, so the in-between row
    // 0.5 sits at y 42 and row 1 at y 62.
    constexpr double BoxW = 24, BoxH = 16, Step = 36, Left = 6, Top = 22, RowGap = 40;
    auto boxRect = [&](const tmt::DiagramBox& b) {
        return QRectF(Left + b.column * Step, Top + b.row * RowGap, BoxW, BoxH);
    };
    const double outX = width() - 6;
    p.setPen(QPen(QColor(180, 220, 220), 1.2));
    // Links are drawn before the boxes, so the boxes cover the ends of the lines.
    for (int i = 0; i < d.linkCount; ++i) {
        const tmt::DiagramLink& l = d.links[i];
        const QRectF from = boxRect(d.boxes[l.from]);
        const QPointF a(from.right(), from.center().y());
        // A link to -1 runs level to the right edge and gets an arrowhead there. Any other link
        // runs from the middle of its source's right side to the middle of its target's left side.
        const QPointF b = l.to < 0 ? QPointF(outX, a.y()) : QPointF(boxRect(d.boxes[l.to]).left(), boxRect(d.boxes[l.to]).center().y());
        p.drawLine(a, b);
        if (l.to < 0) p.drawPolygon(QPolygonF{{outX, a.y()}, {outX - 5, a.y() - 3}, {outX - 5, a.y() + 3}});
    }
    for (int i = 0; i < d.boxCount; ++i) {
        const tmt::DiagramBox& b = d.boxes[i];
        const QRectF r = boxRect(b);
        // Boxes shared by both tones (tone -1) are drawn round and labelled by their kind letter
        // only.
        const bool mixer = b.tone < 0;
        p.setPen(QColor(180, 220, 220));
        p.setBrush(mixer ? QColor(120, 60, 20) : QColor(40, 70, 90));
        if (mixer)
            p.drawEllipse(r);
        else
            p.drawRect(r);
        p.setPen(Qt::white);
        // Tone boxes add the tone number counting from 1: in the second pair (first tone 2), a 'W'
        // box of tone 1 reads W4.
        const QString label = mixer ? QString(QChar(b.kind)) : QString("%1%2").arg(QChar(b.kind)).arg(firstTone_ + b.tone + 1);
        p.drawText(r, Qt::AlignCenter, label);
    }
}

// ---- keyboard --------------------------------------------------------------------------

KeyboardPicture::KeyboardPicture(double whiteWidth, QWidget* parent) : QWidget(parent), whiteWidth_(whiteWidth) {
    setObjectName("PianoG");
    // The extra pixel leaves room for the last key's right border; the key strips take the same
    // width.
    setFixedSize(static_cast<int>(tmt::WhiteKeyCount() * whiteWidth) + 1, KeyboardHeight);
}

void KeyboardPicture::setGuide(int key) {
    guide_ = key;
    update();
}

void KeyboardPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QFont small = font();
    small.setPixelSize(8);
    p.setFont(small);
    // White keys are painted in the first pass and black keys in the second, so the black keys
    // cover the whites they overlap.
    for (int pass = 0; pass < 2; ++pass)
        for (int key = 0; key < tmt::Keys; ++key) {
            const bool black = tmt::IsBlackKey(key);
            if (black != (pass == 1)) continue;
            // Black keys take 60 percent of the height; white keys stop one pixel short so their
            // bottom border stays visible.
            const QRectF r(tmt::KeyLeft(key, whiteWidth_), 0, tmt::KeyWidth(key, whiteWidth_), black ? height() * 0.6 : height() - 1);
            p.setPen(Qt::black);
            p.setBrush(black ? Qt::black : Qt::white);
            p.drawRect(r);
            if (key % 12 == 0) {  // octave numbers on the C keys
                p.setPen(QColor(90, 90, 90));
                // Octave number key / 12 - 1: key 0 shows -1 and key 60 shows 4.
                p.drawText(r.adjusted(0, 0, 0, -1), Qt::AlignHCenter | Qt::AlignBottom, QString::number(key / 12 - 1));
            }
        }
    if (guide_ >= 0) {
        // The guide runs through the middle of the key's picture, whether the key is black or
        // white.
        const double x = tmt::KeyLeft(guide_, whiteWidth_) + tmt::KeyWidth(guide_, whiteWidth_) / 2;
        p.setPen(QPen(QColor(255, 0, 0), 1));
        p.drawLine(QPointF(x, 0), QPointF(x, height()));
    }
}

// ---- range strips ------------------------------------------------------------------

RangeStrip::RangeStrip(Editor& editor, Kind kind, int tone, double whiteWidth, QWidget* parent)
    : QWidget(parent), editor_(editor), kind_(kind), tone_(tone), whiteWidth_(whiteWidth) {
    setObjectName(QString(kind == Kind::Keys ? "PianoScale%1" : "VeloScale%1").arg(tone));
    // Tracking lets mouseMoveEvent see moves without a pressed button, which it uses to change the
    // cursor over a handle.
    setMouseTracking(true);
    setFixedSize(sizeHint());
}

QSize RangeStrip::sizeHint() const {
    // Key strips match the keyboard's width, so each handle sits under its key; velocity strips
    // are a fixed 30 by 132.
    if (kind_ == Kind::Keys) return {static_cast<int>(tmt::WhiteKeyCount() * whiteWidth_) + 1, KeyStripHeight};
    return {VelocityStripWidth, VelocityStripHeight};
}

// Only repaints and writes nothing to the patch; the window reaches it through setLower and
// setUpper from parameterShown.
void RangeStrip::setValues(int lower, int upper) {
    lower_ = lower;
    upper_ = upper;
    update();
}

void RangeStrip::setScale(double scale) {
    scale_ = scale;
    update();
}

double RangeStrip::handleStart(int value) const {
    // Key handles start at the key's left edge. Velocity handles start at the top of the
    // velocity's row, which moves up as the velocity grows.
    return kind_ == Kind::Keys ? tmt::KeyLeft(value, whiteWidth_) : tmt::VelocityTop(value, scale_);
}

double RangeStrip::handleExtent() const { return kind_ == Kind::Keys ? KeyHandleExtent : VelocityHandleExtent; }

double RangeStrip::along(const QPointF& p) const { return kind_ == Kind::Keys ? p.x() : p.y(); }

int RangeStrip::valueAt(double position) const {
    return kind_ == Kind::Keys ? tmt::KeyAt(position, whiteWidth_) : tmt::VelocityAt(position, scale_);
}

// Emits guideMoved on every change, including -1 on release, so a connected keyboard shows or
// hides its line as well.
void RangeStrip::setGuide(int value) {
    guide_ = value;
    emit guideMoved(value);
    update();
}

void RangeStrip::take(tmt::Grab grab, int value) {
    // Index into the eight-entry limit table: tone 2's upper limit is 2 * 2 + 1 = 5.
    const int limit = 2 * tone_ + (grab == tmt::Grab::Upper ? 1 : 0);
    const bool keys = kind_ == Kind::Keys;
    const std::array<int, 8>& limits = keys ? editor_.patch.keyLimits : editor_.patch.velocityLimits;
    // Rejects a value that would cross the tone's other limit. It also skips an unchanged value,
    // so moving within one key or velocity writes nothing. lower_ and upper_ are left alone here
    // and change only through setValues.
    if (!tmt::Accepts(limits, limit, value) || value == limits[limit]) return;
    if (keys)
        editor_.patch.SetKeyRange(limit, value);
    else
        editor_.patch.SetVelocityRange(limit, value);
}

void RangeStrip::mousePressEvent(QMouseEvent* e) {
    // Presses of other buttons go to QWidget's own handling.
    if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
    const double at = along(e->position());
    // HandleAt tests the upper handle first and returns Both where the two handles overlap.
    taken_ = tmt::HandleAt(at, handleStart(lower_), handleStart(upper_), handleExtent());
    // A press off both handles starts no drag and shows no guide.
    if (taken_ == tmt::Grab::None) return;
    setGuide(valueAt(at));
    setCursor(kind_ == Kind::Keys ? Qt::SizeHorCursor : Qt::SizeVerCursor);
}

void RangeStrip::mouseMoveEvent(QMouseEvent* e) {
    const Qt::CursorShape dragCursor = kind_ == Kind::Keys ? Qt::SizeHorCursor : Qt::SizeVerCursor;
    // With no handle dragged, only the cursor changes, showing whether the pointer is over a
    // handle.
    if (!(e->buttons() & Qt::LeftButton) || taken_ == tmt::Grab::None) {
        const tmt::Grab over = tmt::HandleAt(along(e->position()), handleStart(lower_), handleStart(upper_), handleExtent());
        setCursor(over == tmt::Grab::None ? Qt::ArrowCursor : dragCursor);
        return;
    }
    if (kind_ == Kind::Velocity && e->position().x() < 0) return;
    const int value = valueAt(along(e->position()));
    setGuide(value);
    // Index of this tone's lower limit; its upper limit follows at + 1.
    const int limit = 2 * tone_;
    const std::array<int, 8>& limits = kind_ == Kind::Keys ? editor_.patch.keyLimits : editor_.patch.velocityLimits;
    // Handles on the same place: the first move away from them says which one is dragged.
    if (taken_ == tmt::Grab::Both) taken_ = tmt::ResolveBoth(value, limits[limit], limits[limit + 1]);
    // Example: both handles are on key 60 and the pointer moves to key 58. ResolveBoth(58, 60, 60)
    // gives Lower, which stays taken for the rest of the drag.
    if (taken_ == tmt::Grab::Lower || taken_ == tmt::Grab::Upper) take(taken_, value);
}

void RangeStrip::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(e);
    // Ends the drag; later moves only update the cursor again.
    taken_ = tmt::Grab::None;
    setGuide(-1);
}

void RangeStrip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), StripBack);
    const QColor colour = ToneColours[tone_];
    const double lower = handleStart(lower_), upper = handleStart(upper_), extent = handleExtent();
    if (kind_ == Kind::Keys) {
        const double barTop = height() * 0.3, barHeight = height() * 0.4;
        // The bar joins the handles only when the upper one lies right of the lower one. It is
        // drawn first, so the handles cover its ends.
        if (upper > lower) p.fillRect(QRectF(lower + BarInset, barTop, upper - lower, barHeight), colour.darker(130));
        p.fillRect(QRectF(lower, 0, extent, height()), colour.lighter(130));
        // The upper handle is painted after the lower one and outlined, so it is the one seen
        // where the two overlap.
        p.fillRect(QRectF(upper, 0, extent, height()), colour);
        p.setPen(Qt::black);
        p.drawRect(QRectF(upper, 0, extent - 1, height() - 1));
        if (guide_ >= 0) {
            const double x = tmt::KeyLeft(guide_, whiteWidth_) + tmt::KeyWidth(guide_, whiteWidth_) / 2;
            p.setPen(GuideColour);
            p.drawLine(QPointF(x, 0), QPointF(x, height()));
        }
        return;
    }
    const double barLeft = width() * 0.3, barWidth = width() * 0.4;
    // Velocity grows upward, so a higher upper limit has the smaller y; the bar runs from the
    // upper handle's y down to the lower handle's.
    if (lower > upper) p.fillRect(QRectF(barLeft, upper, barWidth, lower - upper), colour.darker(130));
    p.fillRect(QRectF(0, lower, width(), extent), colour.lighter(130));
    p.fillRect(QRectF(0, upper, width(), extent), colour);
    p.setPen(Qt::black);
    p.drawRect(QRectF(0, upper, width() - 1, extent - 1));
    if (guide_ >= 0) {
        p.setPen(GuideColour);
        const double y = tmt::VelocityTop(guide_, scale_);
        p.drawLine(QPointF(0, y), QPointF(width(), y));
    }
}

// ---- F_TMT -------------------------------------------------------------------------

TmtWindow::TmtWindow(Editor& editor, QWidget* parent) : QWidget(parent), editor_(editor) {
    // Looked up again on each call, so whatever patchBlock returns at that moment is read and
    // written.
    auto tmtBlock = [this] { return editor_.patch.patchBlock(block::Tmt); };
    // Every TMT panel writes through the member apply, which separates switches from other values.
    auto apply = [this](int offset, int value, const void* source) { return this->apply(offset, value, source); };
    auto* layout = new QGridLayout(this);
    layout->setVerticalSpacing(4);

    // Structure types with their diagrams, boosters and the switches.
    auto* structureBox = new QGroupBox("Structure", this);
    auto* sg = new QGridLayout(structureBox);
    sg->setContentsMargins(2, 2, 2, 2);
    structure_ = new ParamPanel(editor_, PatchTmtKind, tmtBlock, apply, StructureBindings, structureBox);
    // Offsets 1 and 3 step their slider on a label click. Returning true for offsets 0 to 3 claims
    // the click; the switch at offset 4 returns false.
    structure_->setLabelAction([this](int offset) {
        if (offset == 1 || offset == 3) SetValueCycle(structure_->slider(offset));  // boosters step
        return offset <= 3;  // the structure panels do not react
    });
    // The control switch belongs to the common block, so it gets its own panel, block lookup and
    // write path, and fill() fills it separately.
    control_ = new ParamPanel(
        editor_, PatchCommonKind, [this] { return editor_.patch.patchBlock(block::Common); },
        [this](int offset, int value, const void* source) { return editor_.patch.SetCommonParam(offset, value, source); },
        ControlSwitch, structureBox);
    auto* switches = new QVBoxLayout;
    switches->setSpacing(0);
    switches->addWidget(structure_);
    switches->addWidget(control_);
    switches->addStretch(1);
    // The panel column spans both rows, beside the two diagrams.
    sg->addLayout(switches, 0, 0, 2, 1);
    for (int pair = 0; pair < 2; ++pair) {
        // Pair 0 shows tones 1 and 2 (first tone 0) and pair 1 shows tones 3 and 4 (first tone 2);
        // parameterShown maps offset 0 to pair 0 and offset 2 to pair 1.
        diagrams_[pair] = new StructurePicture(2 * pair, structureBox);
        diagrams_[pair]->setObjectName(QString("STi%1").arg(2 * pair));
        auto* caption = new QLabel(QString("Tones %1 & %2").arg(2 * pair + 1).arg(2 * pair + 2), structureBox);
        auto* v = new QVBoxLayout;
        v->setSpacing(1);
        v->addWidget(caption);
        v->addWidget(diagrams_[pair]);
        sg->addLayout(v, pair, 1);
    }
    layout->addWidget(structureBox, 0, 0);

    // The velocity picture: one range per tone, upper and lower values below.
    auto* velocityBox = new QGroupBox("Velocity Range", this);
    auto* vg = new QGridLayout(velocityBox);
    vg->setContentsMargins(4, 2, 4, 2);
    vg->setHorizontalSpacing(8);
    for (int t = 0; t < 4; ++t) {
        auto* caption = new QLabel(QString::number(t + 1), velocityBox);
        caption->setAlignment(Qt::AlignCenter);
        // These strips keep the default scale 1.0 until showEvent sets the real one from their
        // laid-out height.
        velocityStrips_[t] = new RangeStrip(editor_, RangeStrip::Kind::Velocity, t, WhiteWidth, velocityBox);
        velocityUpper_[t] = RangePanel(QString("TVUv%1").arg(t), velocityBox);
        velocityLower_[t] = RangePanel(QString("TVLv%1").arg(t), velocityBox);
        velocityUpper_[t]->setFixedWidth(34);
        velocityLower_[t]->setFixedWidth(34);
        vg->addWidget(caption, 0, t + 1);
        vg->addWidget(velocityStrips_[t], 1, t + 1, Qt::AlignHCenter);
        vg->addWidget(velocityUpper_[t], 2, t + 1, Qt::AlignHCenter);
        vg->addWidget(velocityLower_[t], 3, t + 1, Qt::AlignHCenter);
    }
    vg->addWidget(new QLabel("Upper", velocityBox), 2, 0);
    vg->addWidget(new QLabel("Lower", velocityBox), 3, 0);
    layout->addWidget(velocityBox, 0, 1, Qt::AlignTop);

    // The keyboard with each tone's key range, switch and range panels.
    auto* keyBox = new QGroupBox("Key Range", this);
    auto* kg = new QGridLayout(keyBox);
    kg->setContentsMargins(4, 2, 4, 2);
    kg->setVerticalSpacing(3);
    keyboard_ = new KeyboardPicture(WhiteWidth, keyBox);
    kg->addWidget(new QLabel("Lower", keyBox), 0, 1, Qt::AlignBottom | Qt::AlignHCenter);
    kg->addWidget(new QLabel("Upper", keyBox), 0, 2, Qt::AlignBottom | Qt::AlignHCenter);
    kg->addWidget(keyboard_, 0, 3);
    for (int t = 0; t < 4; ++t) {
        switchPanels_[t] = new ParamPanel(editor_, PatchTmtKind, tmtBlock, apply, ToneSwitchBindings[t], keyBox);
        switchPanels_[t]->layout()->setContentsMargins(0, 0, 0, 0);
        keyLower_[t] = RangePanel(QString("TKLv%1").arg(t), keyBox);
        keyUpper_[t] = RangePanel(QString("TKUv%1").arg(t), keyBox);
        keyStrips_[t] = new RangeStrip(editor_, RangeStrip::Kind::Keys, t, WhiteWidth, keyBox);
        // Every tone's key strip drives the one keyboard's guide, so dragging on any strip marks
        // the key above it.
        connect(keyStrips_[t], &RangeStrip::guideMoved, keyboard_, &KeyboardPicture::setGuide);
        // Clicking a limit's value panel opens the range fully: the lower limit goes to key 0 and
        // the upper to key 127. Clicks while a display is in progress are ignored.
        connect(keyLower_[t], &ValuePanel::clicked, this, [this, t] {
            if (!editor_.ctx.displayInProgress) editor_.patch.SetKeyRange(2 * t, 0);
        });
        connect(keyUpper_[t], &ValuePanel::clicked, this, [this, t] {
            if (!editor_.ctx.displayInProgress) editor_.patch.SetKeyRange(2 * t + 1, tmt::Keys - 1);
        });
        kg->addWidget(switchPanels_[t], t + 1, 0);
        kg->addWidget(keyLower_[t], t + 1, 1);
        kg->addWidget(keyUpper_[t], t + 1, 2);
        kg->addWidget(keyStrips_[t], t + 1, 3);
    }
    layout->addWidget(keyBox, 1, 0, 1, 2);

    // Fade widths, one group per tone.
    auto* fades = new QGridLayout;
    for (int t = 0; t < 4; ++t) {
        auto* box = new QGroupBox(QString("Tone %1 Fade Widths").arg(t + 1), this);
        auto* v = new QVBoxLayout(box);
        v->setContentsMargins(2, 2, 2, 2);
        tonePanels_[t] = new ParamPanel(editor_, PatchTmtKind, tmtBlock, apply, FadeWidthBindings[t], box);
        v->addWidget(tonePanels_[t]);
        // Two groups per row: tones 1 and 2 above, tones 3 and 4 below.
        fades->addWidget(box, t / 2, t % 2);
    }
    layout->addLayout(fades, 2, 0, 1, 2);
    // The empty stretching row keeps the groups at the top when the window is taller than needed.
    layout->setRowStretch(3, 1);

    setWindowTitle(caption());
    // Registers for editor events; the destructor undoes this.
    editor_.events.add(this);
}

TmtWindow::~TmtWindow() { editor_.events.remove(this); }

bool TmtWindow::apply(int offset, int value, const void* source) {
    if (IsSwitch(offset)) return editor_.patch.SetTmtSwitch(offset, value, source);
    return editor_.patch.SetTmtValue(offset, value, source);
}

QString TmtWindow::caption() const {
    const QString title = "Tone Mix Table";
    // In performance mode the part number is prefixed, counting from 1: part 0 gives "[Part 1]
    // Tone Mix Table".
    if (editor_.ctx.mode != PerformanceMode) return title;
    return QString("[Part %1] ").arg(editor_.ctx.currentPart + 1) + title;
}

void TmtWindow::fill() {
    setWindowTitle(caption());
    // Shows every byte of the table (and loads the limit tables) with the display flag set.
    editor_.patch.ShowTmt(editor_.ctx.editSlot());
    // The control switch reads the common block, so it is filled on its own here.
    control_->fill();
}

void TmtWindow::parameterShown(const ParamShown& s) {
    // Only bytes of the TMT block that patchBlock gives now are taken; any other block is ignored.
    if (!(s.ref == editor_.patch.patchBlock(block::Tmt))) return;
    const QString text = QString::fromUtf8(s.text.data(), static_cast<int>(s.text.size()));
    // Offsets 0 and 2 are the two structure types, and offset / 2 picks diagram 0 or 1.
    if (s.offset == 0 || s.offset == 2) {
        diagrams_[s.offset / 2]->setType(s.value);
        return;
    }
    if (s.offset < 6) return;
    // Tones are counted in groups of nine from offset 6: offset 25 gives tone (25 - 6) / 9 = 2 and
    // field 1, the upper key of the third tone. Fields 0 and 1 are the key limits and 4 and 5 the
    // velocity limits.
    const int t = (s.offset - 6) / 9, field = (s.offset - 6) % 9;
    // Offsets from 42 on fall past the fourth tone and are ignored.
    if (t >= 4) return;
    switch (field) {
        case 0: keyStrips_[t]->setLower(s.value); keyLower_[t]->setText(text); break;
        case 1: keyStrips_[t]->setUpper(s.value); keyUpper_[t]->setText(text); break;
        case 4: velocityStrips_[t]->setLower(s.value); velocityLower_[t]->setText(text); break;
        case 5: velocityStrips_[t]->setUpper(s.value); velocityUpper_[t]->setText(text); break;
        default: break;
    }
}

void TmtWindow::editPositionChanged() {
    // A hidden window skips the refill; showEvent fills it when it appears again.
    if (isVisible()) fill();
}

void TmtWindow::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::RightButton) return QWidget::mousePressEvent(e);
    const BlockMenu menu{"mnuEdit", RecordKind::Patch, block::Tmt, "&Copy TMT", "&Paste TMT"};
    // Copy and paste of the whole TMT block, with index 0.
    ShowBlockMenu(editor_, this, e->globalPosition().toPoint(), menu, 0);
}

void TmtWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // All velocity strips share one fixed height, so the first strip's height gives the scale for
    // all of them. It is set before fill, so the shown limits place their handles with it.
    const double scale = tmt::VelocityScale(velocityStrips_[0]->height());
    for (RangeStrip* s : velocityStrips_) s->setScale(scale);
    editor_.windows.set(WindowName, WindowActive);
    fill();
    // Requests the TMT block that patchBlock gives for the current position.
    editor_.requests.Request(editor_.patch.patchBlock(block::Tmt));
}

void TmtWindow::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    // Hiding keeps the window loaded but no longer active.
    editor_.windows.set(WindowName, WindowLoaded);
}

// The main window takes the new window under the name F_TMT.
void InstallTmtWindow(Editor& editor, MainWindow& frame) { frame.addChildWindow(WindowName, new TmtWindow(editor)); }

}  // namespace melkora
