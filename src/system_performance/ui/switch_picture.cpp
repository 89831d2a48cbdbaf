/*
 * Draws a rounded lamp: bright green with a highlight stripe while on, dark while off. Mouse input
 * becomes the clicked and hovered signals, and setOn repaints only when the state changes.
 */
#include "system_performance/ui/switch_picture.h"

#include <QMouseEvent>
#include <QPainter>

namespace melkora {

SwitchPicture::SwitchPicture(QWidget* parent) : QWidget(parent) {
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
}

void SwitchPicture::setOn(bool on) {
    if (on == on_) return;
    on_ = on;
    update();
}

void SwitchPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF lamp = QRectF(rect()).adjusted(3, 3, -3, -3);
    p.setPen(QPen(QColor(16, 16, 16), 1));
    p.setBrush(on_ ? QColor(64, 255, 96) : QColor(40, 56, 44));
    p.drawRoundedRect(lamp, 3, 3);
    if (on_) {  // a highlight on the lit lamp
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(220, 255, 220, 160));
        p.drawRoundedRect(QRectF(lamp.left() + 2, lamp.top() + 2, lamp.width() / 2, 2.5), 1, 1);
    }
}

void SwitchPicture::mouseReleaseEvent(QMouseEvent* e) {
    // A click counts only when the left button is released inside the picture, so dragging off the
    // picture cancels it.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit clicked();
}

void SwitchPicture::enterEvent(QEnterEvent*) { emit hovered(true); }

void SwitchPicture::leaveEvent(QEvent*) { emit hovered(false); }

}  // namespace melkora
