// The small envelope pictures of the tone overview: an envelope's six
// segments drawn from the tone's bytes into any rectangle.
#pragma once

#include <QWidget>
#include <cstdint>
#include <span>

#include "patch/envelope_geometry.h"

class QPainter;

namespace melkora {

// Draws the envelope on a black ground into `target`, the small picture's
// twips scaled to fit.
void DrawEnvelopePicture(QPainter& painter, const QRectF& target, const Envelope& envelope);

// One small picture as a widget, of a patch or a rhythm tone. Follows the tone it is given; an envelope
// editor's edits reach it through setValue or a new setTone.
class EnvelopePicture : public QWidget {
    Q_OBJECT
public:
    explicit EnvelopePicture(EnvelopeKind kind, QWidget* parent = nullptr,
                             EnvelopeOwner owner = EnvelopeOwner::PatchTone);
    // Loads the envelope from the tone's bytes and repaints.
    void setTone(std::span<const std::uint8_t> tone);
    // One time or level by tone offset; false (nothing done) for any other offset.
    bool setValue(int offset, int value);
    const Envelope& envelope() const { return envelope_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    Envelope envelope_;
};

}  // namespace melkora
