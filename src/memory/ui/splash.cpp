/*
 * Draws the start-up splash entirely in paintEvent: a diagonal dark gradient, a row of 28 keys
 * along the bottom, a title and a subtitle, all sized from the window's rect. The only child
 * widget is the version label. A layout places it at the bottom right, and the layout's bottom
 * margin lifts the label above the keys.
 */
#include "memory/ui/splash.h"

#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

#include "memory/startup.h"

namespace melkora {

Splash::Splash(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName("Splash");
    setWindowTitle("Melkora");
    setFixedSize(420, 240);
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    version_ = new QLabel(QString::fromStdString(VersionText()), this);
    version_->setObjectName("versionLabel");
    version_->setStyleSheet("color: rgb(230, 230, 230); font-size: 12pt;");
    layout->addWidget(version_, 0, Qt::AlignRight | Qt::AlignBottom);
    // Above the row of keys drawn along the bottom.
    layout->setContentsMargins(12, 12, 12, height() * 28 / 100 + 4);
}

void Splash::paintEvent(QPaintEvent*) {
    // The picture is drawn to the window's size, so it always fills it.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    QLinearGradient sky(r.topLeft(), r.bottomRight());
    sky.setColorAt(0, QColor(18, 28, 54));
    sky.setColorAt(1, QColor(70, 20, 60));
    p.fillRect(r, sky);
    // A row of keys along the bottom.
    const double keyW = r.width() / 28.0, top = r.height() * 0.72;
    for (int k = 0; k < 28; ++k) {
        p.fillRect(QRectF(k * keyW + 1, top, keyW - 2, r.height() - top), QColor(235, 235, 240));
        // Within each group of 7 white keys, positions 2 and 6 get no black key after them, which
        // gives the two-and-three grouping of a keyboard. Each black key starts at 0.65 of its
        // white key and is 0.7 key wide, so it straddles the boundary.
        if (k % 7 != 2 && k % 7 != 6)
            p.fillRect(QRectF((k + 0.65) * keyW, top, keyW * 0.7, (r.height() - top) * 0.6), QColor(20, 20, 25));
    }
    QFont title = font();
    // Text size follows the height: at 240 px the title is about 34.3 pt (240/7) and the subtitle
    // about 10.9 pt (240/22).
    title.setPointSizeF(r.height() / 7.0);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(240, 200, 90));
    p.drawText(QRectF(0, r.height() * 0.12, r.width(), r.height() * 0.35), Qt::AlignCenter, "MELKORA");
    QFont sub = font();
    sub.setPointSizeF(r.height() / 22.0);
    p.setFont(sub);
    p.setPen(QColor(200, 200, 215));
    p.drawText(QRectF(0, r.height() * 0.45, r.width(), r.height() * 0.15), Qt::AlignCenter,
               "Editor and librarian for the XV-88 and XV-3080");
}

}  // namespace melkora
