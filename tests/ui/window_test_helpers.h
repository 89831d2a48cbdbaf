// Small helpers the window tests share.
#pragma once

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QCheckBox>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <cstdio>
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

}  // namespace melkora::testing
