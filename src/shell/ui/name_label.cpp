/*
 * Builds the rename behaviour behind a name label. KeepPlainAscii rewrites a line edit's text to
 * its plain form as it is typed. NameLabel pairs an enlarged bold label with a hidden box, which a
 * left click hands to MainWindow::StartLabelRename. Qt calls slots in the order they were
 * connected, so the plain-text rewrite runs before the onRename slot connected after it; Enter or
 * the end of editing hides the box again.
 */
#include "shell/ui/name_label.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QToolTip>

#include "ground/typed_name.h"

#include "memory/patch_structures.h"
#include "shell/ui/main_window.h"

namespace melkora {

void KeepPlainAscii(QLineEdit* box) {
    // The note is only set when the box has no tooltip, so a caller's own tooltip is kept.
    if (box->toolTip().isEmpty()) box->setToolTip(QString::fromUtf8(PlainNameNote));
    // Connected first, so that the box holds the plain text before anyone reads it.
    QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString& typed) {
        const std::string utf8 = typed.toUtf8().toStdString();
        // Text that is already plain leaves the text and cursor alone, so ordinary typing never
        // moves the cursor or shows the note.
        if (IsPlainName(utf8)) return;
        const int cursor = box->cursorPosition();
        const QString plain = QString::fromStdString(PlainName(utf8));
        // Whoever listens has the typed text, which a name takes in its plain form.
        const QSignalBlocker quiet(box);
        box->setText(plain);
        // The cursor goes to the plain length of the text left of it, so it stays after the same
        // typed character even when earlier characters were changed or left out.
        box->setCursorPosition(static_cast<int>(PlainName(typed.left(cursor).toUtf8().toStdString()).size()));
        // The note appears just below the box's bottom-left corner.
        QToolTip::showText(box->mapToGlobal(QPoint(0, box->height())), QString::fromUtf8(PlainNameNote), box);
    });
}

NameLabel::NameLabel(const QString& objectName, const QString& text, int minimumWidth, QWidget* window)
    : QLabel(text, window), box_(new QLineEdit(window)) {
    setObjectName(objectName);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setMinimumWidth(minimumWidth);
    QFont big = font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.4);
    setFont(big);
    box_->setObjectName("RenTxt");
    box_->setMaxLength(NameLength);
    box_->hide();
    KeepPlainAscii(box_);
    connect(box_, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (onRename) onRename(t);
    });
    auto finish = [this, window] {
        box_->hide();
        // Back at true, the window no longer counts as keeping its keys in PlayerKeys::keepsKeys,
        // so the keyboard player hears its keys again.
        window->setProperty("keyPreview", true);
    };
    connect(box_, &QLineEdit::returnPressed, this, finish);
    connect(box_, &QLineEdit::editingFinished, this, finish);
}

void NameLabel::mouseReleaseEvent(QMouseEvent* e) {
    // Only a left release on an enabled label starts the rename; every other release goes on to
    // QLabel.
    if (e->button() == Qt::LeftButton && isEnabled()) MainWindow::StartLabelRename(parentWidget(), this, box_);
    else QLabel::mouseReleaseEvent(e);
}

}  // namespace melkora
