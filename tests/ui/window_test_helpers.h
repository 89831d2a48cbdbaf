// Small helpers the window tests share.
#pragma once

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QCheckBox>
#include <QMenu>
#include <QMessageBox>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <cstdio>
#include <optional>
#include <string>

#include "ground/images.h"
#include "../hex_text.h"

namespace melkora::testing {

// Chooses the entry called `text` of the next popup menu once it is open.
inline void ChooseFromNextMenu(const QString& text) {
    QTimer::singleShot(0, [text] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        for (QAction* a : menu->actions())
            if (a->text() == text) {
                menu->setActiveAction(a);
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
        menu->close();
    });
}

// The texts of the next popup menu, read once it is open; the menu is then closed.
inline void ReadNextMenu(QStringList& into) {
    QTimer::singleShot(0, [&into] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        for (QAction* a : menu->actions()) into << (a->isEnabled() ? "" : "(disabled) ") + a->text();
        menu->close();
    });
}

// A click on row `row` of a list, scrolled into view first.
inline void ClickRow(QListWidget* list, int row) {
    QListWidgetItem* item = list->item(row);
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

// A right click at `at` of a widget, through its top-level window as a
// mouse delivers it (the press then also asks for the context menu).
inline void RightClick(QWidget* w, QPoint at = {5, 5}) {
    QWindow* window = w->window()->windowHandle();
    const QPoint p = w->mapTo(w->window(), at);
    QTest::mousePress(window, Qt::RightButton, {}, p);
    QTest::mouseRelease(window, Qt::RightButton, {}, p);
}

// Answers the next question box with `button` once it is up, by a click on
// the button (its check box ticked first when `tick`); its text goes to `asked`.
inline void AnswerNextQuestion(QMessageBox::StandardButton button, QStringList& asked, bool tick = false) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, button, &asked, tick] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        poll->stop();
        poll->deleteLater();
        asked << box->text();
        if (QCheckBox* check = tick ? box->checkBox() : nullptr)
            QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(8, check->height() / 2));
        QTest::mouseClick(box->button(button), Qt::LeftButton);
    });
    poll->start(5);
}

// Where a vertical slider's handle stands, and the point a drag from the
// handle's centre must reach for the slider to take `value`.
struct SliderGeometry {
    QRect handle;
    int sliderMin = 0, span = 0;
    bool upsideDown = true;
    explicit SliderGeometry(QSlider* s) {
        QStyleOptionSlider opt;
        opt.initFrom(s);
        opt.orientation = s->orientation();
        opt.minimum = s->minimum();
        opt.maximum = s->maximum();
        opt.sliderPosition = opt.sliderValue = s->value();
        opt.tickPosition = s->tickPosition();
        opt.tickInterval = s->tickInterval();
        opt.upsideDown = !s->invertedAppearance();
        opt.singleStep = s->singleStep();
        opt.pageStep = s->pageStep();
        upsideDown = opt.upsideDown;
        handle = s->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, s);
        const QRect groove = s->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, s);
        sliderMin = groove.y();
        span = groove.bottom() - handle.height() + 1 - sliderMin;
    }
    // The mouse position that, dragging from the handle's centre, gives `value`.
    std::optional<QPoint> pointFor(const QSlider* s, int value) const {
        const int offset = handle.center().y() - handle.top();
        for (int y = 0; y < s->height(); ++y)
            if (QStyle::sliderValueFromPosition(s->minimum(), s->maximum(), y - offset - sliderMin, span, upsideDown) == value)
                return QPoint(handle.center().x(), y);
        return std::nullopt;
    }
};

}  // namespace melkora::testing
