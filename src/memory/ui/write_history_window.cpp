/*
 * Lists the data folder's write journal, newest entry first, and can write the old content of a
 * chosen entry back to the instrument. The journal is read again on every show. Each cell carries
 * its entry's number, so restoreChosen fetches that entry from the journal and not from the table.
 * Restore needs a confirmed overwrite, sends the old record and hides the window. The keyboard-set
 * part goes only when ctx.isXV88() is true. The Restore button is enabled only while a row is
 * selected.
 */
#include "memory/ui/write_history_window.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "memory/write_journal.h"
#include "patch/patch_selection.h"
#include "shell/editor.h"
#include "shell/ui/main_window.h"

namespace melkora {

namespace {
constexpr const char* Columns[] = {"No.", "Time", "Kind", "Slot", "Old Name", "New Name"};
}

WriteHistoryWindow::WriteHistoryWindow(Editor& editor, QWidget* parent) : QDialog(parent), editor_(editor) {
    setObjectName("WriteHistory");
    setWindowTitle("Write History");
    auto* layout = new QVBoxLayout(this);
    // There is one column for each header in Columns, six in all.
    table_ = new QTableWidget(0, static_cast<int>(std::size(Columns)), this);
    table_->setObjectName("HistoryGrid");
    for (int c = 0; c < table_->columnCount(); ++c) table_->setHorizontalHeaderItem(c, new QTableWidgetItem(Columns[c]));
    table_->verticalHeader()->hide();
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(table_);
    auto* buttons = new QHBoxLayout;
    restore_ = new QPushButton("&Restore Old Content", this);
    restore_->setToolTip("Write the chosen slot's content from before this write back to the instrument");
    auto* close = new QPushButton("Close", this);
    buttons->addWidget(restore_);
    buttons->addStretch(1);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(restore_, &QPushButton::clicked, this, [this] { restoreChosen(); });
    connect(close, &QPushButton::clicked, this, &QDialog::hide);
    connect(table_, &QTableWidget::itemSelectionChanged, this,
            [this] { restore_->setEnabled(!table_->selectedItems().isEmpty()); });
    resize(640, 360);
}

void WriteHistoryWindow::refresh() {
    const std::vector<JournalEntry> entries = WriteJournal(editor_.dataFolder).read();
    // All rows are made at once, and the loop walks the entries backwards, so row 0 holds the last
    // entry. Entries numbered 1, 2, 3 appear as 3, 2, 1.
    table_->setRowCount(static_cast<int>(entries.size()));
    int row = 0;
    for (auto e = entries.rbegin(); e != entries.rend(); ++e, ++row) {
        // The slot column is always formatted as a Patch number in the USER group with e->slot,
        // whatever the entry's kind. Names are turned into text as Latin-1.
        const QString texts[] = {QString::number(e->number),
                                 QString::fromStdString(e->time),
                                 QString::fromStdString(JournalKindName(e->kind)),
                                 QString::fromStdString(SelectionNumberText({SelectionKind::Patch, "USER", 0, e->slot})),
                                 QString::fromLatin1(JournalName(e->before).c_str()),
                                 QString::fromLatin1(JournalName(e->after).c_str())};
        for (int c = 0; c < table_->columnCount(); ++c) {
            auto* item = new QTableWidgetItem(texts[c]);
            // Every cell of a row stores the entry number, so the first selected item gives the
            // number whichever column was clicked.
            item->setData(Qt::UserRole, e->number);
            table_->setItem(row, c, item);
        }
    }
    table_->resizeColumnsToContents();
    // The button state is worked out again from the selection after the table is refilled.
    restore_->setEnabled(!table_->selectedItems().isEmpty());
}

void WriteHistoryWindow::restoreChosen() {
    const QList<QTableWidgetItem*> chosen = table_->selectedItems();
    if (chosen.isEmpty()) return;
    // The entry is looked up again by number; if find yields nothing, restoring stops here.
    const auto entry = WriteJournal(editor_.dataFolder).find(chosen.front()->data(Qt::UserRole).toInt());
    if (!entry || !editor_.transmit.ConfirmOverwrite(entry->kind, entry->slot)) return;
    const std::span<const std::uint8_t> old(entry->before);
    // before holds the record of RecordSize(kind) bytes followed by any keyboard-set bytes. With
    // size N, first(N) is the record and subspan(N) is the rest, which may be empty. Both calls
    // need before to hold at least N bytes.
    const auto size = static_cast<std::size_t>(RecordSize(entry->kind));
    // A performance's keyboard set goes back only to an instrument that has keyboard sets.
    const auto keyboard = editor_.ctx.isXV88() ? old.subspan(size) : std::span<const std::uint8_t>{};
    editor_.transmit.WriteVerified(entry->kind, entry->slot, old.first(size), keyboard);
    // The window hides only after WriteVerified was called; a refused confirmation or a missing
    // entry leaves it open.
    hide();
}

void WriteHistoryWindow::showEvent(QShowEvent* e) {
    refresh();
    QDialog::showEvent(e);
}

void InstallWriteHistoryWindow(Editor& editor, MainWindow& frame) {
    auto* w = new WriteHistoryWindow(editor, &frame);
    frame.bindEntry("mnuWriteHistory", [w] {
        w->show();
        w->raise();
        w->activateWindow();
    });
}

}  // namespace melkora
