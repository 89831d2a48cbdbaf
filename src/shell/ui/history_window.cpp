#include "shell/ui/history_window.h"

#include <QListWidget>
#include <QMenu>
#include <QVBoxLayout>

#include "shell/editor.h"
#include "shell/ui/main_window.h"
#include "shell/undo.h"

namespace melkora {

// Row 0 is the start ("Before the first edit"); row n is the point after step n.
HistoryWindow::HistoryWindow(Editor& editor, QWidget* parent) : QDialog(parent), editor_(editor) {
    setObjectName("History");
    setWindowTitle("History");
    resize(460, 420);
    auto* layout = new QVBoxLayout(this);
    list_ = new QListWidget(this);
    list_->setObjectName("Steps");
    layout->addWidget(list_);
    connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        MoveToStep(editor_, static_cast<std::size_t>(list_->row(item)));
    });
    editor_.journal.onChanged = [this] {
        if (isVisible()) refresh();
    };
}

HistoryWindow::~HistoryWindow() { editor_.journal.onChanged = nullptr; }

void HistoryWindow::refresh() {
    const EditJournal& j = editor_.journal;
    list_->clear();
    list_->addItem("Before the first edit");
    for (const EditStep& s : j.steps()) {
        auto* item = new QListWidgetItem(QString::fromStdString(s.detail), list_);
        QFont font = item->font();
        if (s.received) {
            font.setItalic(true);
            item->setForeground(Qt::darkGray);
        } else if (!s.undoable()) {
            item->setForeground(Qt::gray);  // its block came from the instrument since
        }
        item->setFont(font);
    }
    // The current point: the row of the last step done, in bold; what lies after it is undone.
    for (int r = 0; r < list_->count(); ++r) {
        QListWidgetItem* item = list_->item(r);
        QFont font = item->font();
        font.setBold(r == static_cast<int>(j.current()));
        item->setFont(font);
        if (r > static_cast<int>(j.current())) item->setForeground(Qt::gray);
    }
    list_->setCurrentRow(static_cast<int>(j.current()));
    list_->scrollToItem(list_->currentItem());
}

void InstallHistory(Editor& editor, MainWindow& frame) {
    auto* w = new HistoryWindow(editor, &frame);
    frame.bindEntry("mnuUndo", [&editor] { UndoEdit(editor); });
    frame.bindEntry("mnuRedo", [&editor] { RedoEdit(editor); });
    frame.bindEntry("mnuHistory", [w] {
        w->refresh();
        w->show();
        w->raise();
        w->activateWindow();
    });
    // The menu names the step each entry would take.
    if (auto* menu = frame.findChild<QMenu*>("EditMenu"))
        QObject::connect(menu, &QMenu::aboutToShow, &frame, [&editor, &frame] {
            frame.entry("mnuUndo")->setText(QString::fromStdString(UndoText(editor)));
            frame.entry("mnuRedo")->setText(QString::fromStdString(RedoText(editor)));
        });
}

}  // namespace melkora
