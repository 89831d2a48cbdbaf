/*
 * Renders one envelope as a green polyline on black, scaled from the small picture's twip
 * coordinates into any target rectangle. DrawEnvelopePicture does the drawing; EnvelopePicture
 * keeps an Envelope, rebuilds it from tone bytes or updates single values, and repaints through
 * that function.
 */
#include "patch/ui/envelope_picture.h"

#include <QPainter>
#include <QPolygonF>

#include "shell/ui/controls.h"

namespace melkora {

namespace {
const QColor EnvelopeLine{0, 255, 0};
}

void DrawEnvelopePicture(QPainter& painter, const QRectF& target, const Envelope& envelope) {
    // Saving and restoring keeps the clip, pen and render hint from leaking into the caller's
    // painter.
    painter.save();
    painter.fillRect(target, Qt::black);
    // The longest filter and amplitude releases reach a little past the picture.
    painter.setClipRect(target);
    // Width and height are scaled separately, so the picture stretches to the target without
    // keeping its aspect ratio.
    const double sx = target.width() / PictureWidth, sy = target.height() / PictureHeight;
    QPolygonF line;
    // One polyline joins all seven points in order, so the six segments are drawn as a single
    // connected line.
    for (const EnvelopePoint& p : PointsOf(envelope, PictureScale(envelope.kind, envelope.owner)))
        line << QPointF(target.left() + p.x * sx, target.top() + p.y * sy);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(EnvelopeLine, 1));
    painter.drawPolyline(line);
    painter.restore();
}

EnvelopePicture::EnvelopePicture(EnvelopeKind kind, QWidget* parent, EnvelopeOwner owner) : QWidget(parent) {
    envelope_.kind = kind;
    envelope_.owner = owner;
    // The minimum is half the natural twip size converted to pixels, so layouts can shrink the
    // picture to half.
    setMinimumSize(px(static_cast<int>(PictureWidth)) / 2, px(static_cast<int>(PictureHeight)) / 2);
}

void EnvelopePicture::setTone(std::span<const std::uint8_t> tone) {
    // Kind and owner are kept, so only the times and levels come from the new bytes.
    envelope_ = Envelope::FromTone(envelope_.kind, tone, envelope_.owner);
    update();
}

bool EnvelopePicture::setValue(int offset, int value) {
    if (!envelope_.set(offset, value)) return false;
    update();
    return true;
}

QSize EnvelopePicture::sizeHint() const {
    return {px(static_cast<int>(PictureWidth)), px(static_cast<int>(PictureHeight))};
}

void EnvelopePicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    DrawEnvelopePicture(painter, rect(), envelope_);
}

}  // namespace melkora
