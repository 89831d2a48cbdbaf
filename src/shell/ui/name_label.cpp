#include "shell/ui/name_label.h"

#include <QLineEdit>
#include <QMouseEvent>

#include "memory/patch_structures.h"
#include "shell/ui/main_window.h"

namespace melkora {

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
    connect(box_, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (onRename) onRename(t);
    });
    auto finish = [this, window] {
        box_->hide();
        window->setProperty("keyPreview", true);
    };
    connect(box_, &QLineEdit::returnPressed, this, finish);
    connect(box_, &QLineEdit::editingFinished, this, finish);
}

void NameLabel::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && isEnabled()) MainWindow::StartLabelRename(parentWidget(), this, box_);
    else QLabel::mouseReleaseEvent(e);
}

}  // namespace melkora
