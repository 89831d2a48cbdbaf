/*
 * Draws each part's key range as a strip of 128 keys with a draggable lower and upper marker, and
 * stacks one such row per shown part in a window that shows either the first group of parts or the
 * second. ZoneStrip turns mouse events into signals, using the widget-free geometry of the zones
 * namespace. ZonesWindow connects those signals: a drag sends the new limit through
 * editor_.perf.ApplyPerfPart, guide signals move one vertical line across all rows, and hover
 * signals fill the status line. Values come back through parameterShown, which updates only the
 * row of the changed part, while chooseGroup refills every row from editor_.perf. The window adds
 * itself to editor_.events in the constructor and removes itself in the destructor.
 */
#include "system_performance/ui/zones_window.h"

#include <QBoxLayout>
#include <QFrame>
#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "ground/display_rules.h"
#include "shell/editor.h"
#include "system_performance/ui/switch_picture.h"

namespace melkora {

namespace {
using zones::Marker;
// Rows is both the number of rows and the first part of the second group, so chooseGroup(g * Rows)
// with g 0 or 1 picks a group.
constexpr int Rows = PerfShownParts;
constexpr int StripHeight = 24;
const QColor GroupOther{0, 192, 192};
const QColor GroupShown{255, 128, 0};
const QColor LowerColour{255, 64, 64};
const QColor UpperColour{64, 160, 255};
}  // namespace

// ---- ZoneStrip -------------------------------------------------------------------

ZoneStrip::ZoneStrip(QWidget* parent) : QWidget(parent) {
    setObjectName("PianoScale");
    setMouseTracking(true);
    setFixedSize(sizeHint());
}

// One pixel wider than the strip so the last key's right outline still fits; with WhiteWidth 8 and
// 75 white keys that is 601 pixels.
QSize ZoneStrip::sizeHint() const { return {static_cast<int>(zones::StripWidth(WhiteWidth)) + 1, StripHeight}; }

// The geometry works in fractional pixels; rounding here gives the whole-pixel x used both for
// markers and for the guide line.
int ZoneStrip::keyLeft(int note) { return static_cast<int>(std::lround(zones::KeyLeft(note, WhiteWidth))); }

// Example: note 1 has one white key before it, so its left edge is (1 - 0.3) * 8 = 5.6 and its
// width 0.6 * 8 = 4.8, giving a centre of 8.0 and so 8.
int ZoneStrip::keyCentre(int note) {
    return static_cast<int>(std::lround(zones::KeyLeft(note, WhiteWidth) + zones::KeyWidth(note, WhiteWidth) / 2));
}

// Skips the repaint when neither limit changes.
void ZoneStrip::setLimits(int lower, int upper) {
    if (lower == lower_ && upper == upper_) return;
    lower_ = lower;
    upper_ = upper;
    update();
}

// A marker starts at its limit key's left edge, is MarkerWidth wide and spans the full height;
// None gives an empty rect.
QRect ZoneStrip::markerRect(Marker marker) const {
    if (marker == Marker::None) return {};
    const int note = marker == Marker::Lower ? lower_ : upper_;
    return {keyLeft(note), 0, static_cast<int>(MarkerWidth), height()};
}

void ZoneStrip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // `PianoG`: the white keys, then the black keys over them.
    p.fillRect(rect(), QColor(32, 32, 32));
    const int keyHeight = height();
    // Two passes, white keys first, so the shorter black keys (60% of the height) are painted over
    // their white neighbours.
    for (int pass = 0; pass < 2; ++pass)
        for (int n = 0; n < zones::Keys; ++n) {
            const bool black = zones::IsBlackKey(n);
            if (black != (pass == 1)) continue;
            const QRectF key(zones::KeyLeft(n, WhiteWidth), 0, zones::KeyWidth(n, WhiteWidth), black ? keyHeight * 0.6 : keyHeight);
            p.setPen(QColor(64, 64, 64));
            p.setBrush(black ? QColor(24, 24, 24) : QColor(236, 232, 220));
            p.drawRect(key.adjusted(0, 0, -0.5, -0.5));
        }
    // `TML`: the zone bar, two pixels right of the lower key's edge.
    const int barLeft = keyLeft(lower_) + px(30);
    // The bar's width runs from the lower key's left edge to the upper key's left edge.
    p.fillRect(QRect(barLeft, height() / 2 - 3, keyLeft(upper_) - keyLeft(lower_), 6), QColor(255, 160, 0, 200));
    // The markers: the lower one flagged at the top, the upper one at the bottom.
    for (Marker m : {Marker::Lower, Marker::Upper}) {
        const QRect r = markerRect(m);
        const QColor c = m == Marker::Lower ? LowerColour : UpperColour;
        p.fillRect(QRect(r.left(), 0, 2, height()), c);
        // The tinted halves match MarkerAt's tie rule: with equal limits, a press in the top half
        // takes the lower marker and a press in the bottom half takes the upper one.
        p.fillRect(m == Marker::Lower ? QRect(r.left(), 0, r.width(), height() / 2) : QRect(r.left(), height() / 2, r.width(), height() - height() / 2),
                   QColor(c.red(), c.green(), c.blue(), 170));
    }
}

void ZoneStrip::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    const QPointF at = e->position();
    dragging_ = zones::MarkerAt(at.x(), at.y() < height() / 2.0, lower_, upper_, WhiteWidth, MarkerWidth);
    // The guide line appears at the grabbed limit at once, before any move.
    if (dragging_ != Marker::None) emit guide(dragging_ == Marker::Lower ? lower_ : upper_);
}

void ZoneStrip::mouseMoveEvent(QMouseEvent* e) {
    // With no button held, the move only gives hover feedback through the cursor and overMarker.
    if (!(e->buttons() & Qt::LeftButton)) {
        const bool over = zones::MarkerAt(e->position().x(), e->position().y() < height() / 2.0, lower_, upper_,
                                          WhiteWidth, MarkerWidth) != Marker::None;
        setCursor(over ? Qt::SizeHorCursor : Qt::ArrowCursor);
        emit overMarker(over);
        return;
    }
    // A drag that did not start on a marker changes nothing.
    if (dragging_ == Marker::None) return;
    const int note = zones::NoteAt(e->position().x(), WhiteWidth);
    // The guide follows the pointer even onto notes the limit refuses. With lower 60 and upper 72,
    // dragging the lower marker to 80 fails AcceptsLimit and leaves the strip as it was.
    emit guide(note);
    if (!zones::AcceptsLimit(dragging_, note, lower_, upper_)) return;
    const int current = dragging_ == Marker::Lower ? lower_ : upper_;
    // A move within the same key emits nothing, so ApplyPerfPart is called only when a limit
    // actually changes.
    if (note == current) return;
    // The strip takes the new limit itself before emitting, so it is redrawn without waiting for
    // the value to come back.
    if (dragging_ == Marker::Lower) setLimits(note, upper_);
    else setLimits(lower_, note);
    emit limitDragged(dragging_, note);
}

void ZoneStrip::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    dragging_ = Marker::None;
    // -1 makes ZonesWindow::moveGuide hide the line.
    emit guide(-1);
}

void ZoneStrip::leaveEvent(QEvent*) {
    // While a drag goes on, the status text stays even if the pointer leaves the strip.
    if (dragging_ == Marker::None) emit overMarker(false);
}

// ---- ZonesWindow -------------------------------------------------------------------

ZonesWindow::ZonesWindow(Editor& editor, QWidget* parent) : QWidget(parent), editor_(editor) {
    setWindowTitle("Part Keyboard Zones");
    setMouseTracking(true);
    auto* layout = new QGridLayout(this);
    layout->setVerticalSpacing(2);
    auto* head = new QHBoxLayout;
    const char* captions[] = {"1 -16", "17 - 32"};
    for (int g = 0; g < 2; ++g) {
        groups_[g] = new PushPanel(captions[g], this);
        groups_[g]->setObjectName(QString("Group%1").arg(g * Rows));
        groups_[g]->setAlignment(Qt::AlignCenter);
        groups_[g]->setMinimumWidth(70);
        head->addWidget(groups_[g]);
        // Each group button shows the group that starts at part 0 or at part Rows.
        connect(groups_[g], &PushPanel::clicked, this, [this, g] { chooseGroup(g * Rows); });
    }
    status_ = new QLabel(this);
    status_->setObjectName("Stat");
    status_->setMinimumWidth(240);
    head->addSpacing(20);
    head->addWidget(status_, 1);
    layout->addLayout(head, 0, 0, 1, 5);

    for (int r = 0; r < Rows; ++r) {
        Row& row = rows_[r];
        row.number = new QLabel(this);
        row.number->setMinimumWidth(24);
        row.receive = new SwitchPicture(this);
        row.receive->setObjectName(QString("TTMi%1").arg(r));
        row.lowerName = new QLabel(this);
        row.lowerName->setObjectName(QString("TKLv%1").arg(r));
        row.upperName = new QLabel(this);
        row.upperName->setObjectName(QString("TKUv%1").arg(r));
        for (QLabel* name : {row.lowerName, row.upperName}) {
            name->setMinimumWidth(40);
            name->setAlignment(Qt::AlignCenter);
        }
        row.strip = new ZoneStrip(this);
        layout->addWidget(row.number, r + 1, 0);
        layout->addWidget(row.receive, r + 1, 1);
        layout->addWidget(row.lowerName, r + 1, 2);
        layout->addWidget(row.strip, r + 1, 3);
        layout->addWidget(row.upperName, r + 1, 4);

        // The part is read from first_ when a signal fires, so the same connections serve
        // whichever group is shown; r stays the fixed row.
        auto part = [this, r] { return first_ + r; };
        connect(row.receive, &SwitchPicture::clicked, this, [this, part, r] {
            // Sends the opposite of what the switch now shows: 0 when it is on, 1 when it is off.
            editor_.perf.ApplyPerfPart(part(), perf_part::ReceiveSwitch, rows_[r].receive->isOn() ? 0 : 1);
        });
        connect(row.receive, &SwitchPicture::hovered, this, [this, part](bool inside) {
            status_->setText(inside ? QString("Part %1 Midi Receive Switch").arg(part() + 1) : QString());
        });
        connect(row.strip, &ZoneStrip::overMarker, this, [this, part](bool over) {
            status_->setText(over ? QString("Part %1 Keyboard Zone").arg(part() + 1) : QString());
        });
        connect(row.strip, &ZoneStrip::guide, this, [this, r](int note) { moveGuide(r, note); });
        connect(row.strip, &ZoneStrip::limitDragged, this, [this, part, r](Marker marker, int note) {
            // The strip is passed as the source of the change together with the part and the limit
            // offset chosen by the marker.
            editor_.perf.ApplyPerfPart(part(), marker == Marker::Lower ? perf_part::KeyLower : perf_part::KeyUpper, note,
                                       rows_[r].strip);
        });
    }
    // A single guide line, a child of the window rather than of any strip, so it can span every
    // row.
    guide_ = new QFrame(this);
    guide_->setObjectName("PGLine");
    guide_->setStyleSheet("background: rgb(255, 255, 0);");
    guide_->hide();
    // The rows are filled before the window registers for parameter events.
    chooseGroup(0);
    editor_.events.add(this);
}

ZonesWindow::~ZonesWindow() { editor_.events.remove(this); }

void ZonesWindow::chooseGroup(int first) {
    // Any non-zero argument selects the second group; chooseGroup(5), for example, shows parts
    // Rows to 2 * Rows - 1.
    first_ = first == 0 ? 0 : Rows;
    for (PushPanel* g : groups_) {
        g->setForeground(GroupOther);
        g->setSelected(false);
    }
    PushPanel* chosen = groupPanel(first_);
    chosen->setForeground(GroupShown);
    chosen->setSelected(true);
    DisplayGuard guard(editor_.ctx);
    for (int r = 0; r < Rows; ++r) showRow(r);
}

void ZonesWindow::showRow(int r) {
    // Row r shows part first_ + r, and its number label counts from 1.
    const PerfPartState& state = editor_.perf.part(first_ + r);
    Row& row = rows_[r];
    row.number->setText(QString::number(first_ + r + 1));
    row.receive->setOn(state.receive != 0);
    row.strip->setLimits(state.lower, state.upper);
    row.lowerName->setText(QString::fromStdString(NoteName(state.lower)));
    row.upperName->setText(QString::fromStdString(NoteName(state.upper)));
}

void ZonesWindow::moveGuide(int r, int note) {
    if (note < 0) {
        guide_->hide();
        return;
    }
    // The line runs from the top of the first strip to the bottom of the last one, at the centre
    // of the note in row r's strip, all mapped into window coordinates.
    const QWidget* first = rows_.front().strip;
    const int top = first->mapTo(this, QPoint(0, 0)).y();
    const int bottom = rows_.back().strip->mapTo(this, QPoint(0, rows_.back().strip->height())).y();
    const int x = rows_[r].strip->mapTo(this, QPoint(ZoneStrip::keyCentre(note), 0)).x();
    guide_->setGeometry(x, top, 1, bottom - top);
    guide_->show();
    // Raising it keeps the line above strips that are painted later.
    guide_->raise();
}

void ZonesWindow::parameterShown(const ParamShown& s) {
    // Only part-block values of the temporary performance matter here, and ref.index is the part
    // number.
    if (s.ref.area != Area::TempPerformance || s.ref.block != block::Part) return;
    const int r = s.ref.index - first_;
    // Parts of the hidden group are ignored: with first_ = 16, part 3 gives r = -13.
    if (r < 0 || r >= Rows) return;
    Row& row = rows_[r];
    const QString text = QString::fromLatin1(s.text.data(), static_cast<int>(s.text.size()));
    switch (s.offset) {
        case perf_part::ReceiveSwitch: row.receive->setOn(s.value != 0); break;
        case perf_part::KeyLower:
            // Each limit event changes one limit and keeps the other one from the strip.
            row.strip->setLimits(s.value, row.strip->upper());
            row.lowerName->setText(text);
            break;
        case perf_part::KeyUpper:
            row.strip->setLimits(row.strip->lower(), s.value);
            row.upperName->setText(text);
            break;
        default: break;
    }
}

void ZonesWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Records the window state under "D_Zones"; hideEvent sets it back to WindowLoaded.
    editor_.windows.set("D_Zones", WindowActive);
    // Showing the window refills all rows of the current group from the stored part state.
    chooseGroup(first_);
}

void ZonesWindow::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    editor_.windows.set("D_Zones", WindowLoaded);
}

}  // namespace melkora
