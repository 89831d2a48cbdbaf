/*
 * Provides the modal WriteToXV dialog, where the user renames the edited record and picks a
 * location to write it to. openFor sets the record kind and shows the window. Each show refills
 * the title, the name and the location list for that kind from the transmitter. Name edits go
 * straight to the transmitter unless filling_ is set. Write needs a selected row and a confirmed
 * overwrite. It then closes the dialog and hands the job name and row to the frame's progress
 * strip, or runs the job directly when no strip is found.
 */
#include "memory/ui/write_window.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "memory/ui/progress_window.h"
#include "ground/typed_name.h"
#include "shell/editor.h"
#include "shell/ui/name_label.h"

namespace melkora {

namespace {

struct KindTexts {
    const char* title;
    const char* job;
};
// Patch and Rhythm are matched by name; every other kind gets the performance title and job.
KindTexts TextsOf(RecordKind kind) {
    if (kind == RecordKind::Patch) return {"Write Patch to ", "WR_PT_XV"};
    if (kind == RecordKind::Rhythm) return {"Write Rhythm to ", "WR_RM_XV"};
    return {"Write Performance to ", "WR_PF_XV"};
}

}  // namespace

WriteWindow::WriteWindow(Editor& editor, QWidget* parent) : QDialog(parent), editor_(editor) {
    setObjectName("WriteToXV");
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    rename_ = new QLineEdit(this);
    rename_->setObjectName("Rename");
    rename_->setMaxLength(16);
    rename_->setToolTip("Rename");
    KeepPlainAscii(rename_);
    layout->addWidget(rename_);
    label_ = new QLabel("Select New Location:", this);
    label_->setObjectName("LocationLabel");
    layout->addWidget(label_);
    list_ = new QListWidget(this);
    list_->setObjectName("Locations");
    list_->setMinimumSize(260, 300);
    layout->addWidget(list_);
    auto* buttons = new QHBoxLayout;
    write_ = new QPushButton("&Write", this);
    write_->setObjectName("Write");
    cancel_ = new QPushButton("&Cancel", this);
    cancel_->setObjectName("Cancel");
    buttons->addWidget(write_);
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);

    connect(rename_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (filling_) return;
        // Only text that TypedName accepts reaches the transmitter; other edits stay in the box
        // alone.
        if (const auto name = TypedName(text.toUtf8().toStdString())) editor_.transmit.RenameEdited(kind_, *name);
    });
    connect(write_, &QPushButton::clicked, this, [this] { writeChosen(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { close(); });
}

WriteWindow* WriteWindow::of(QWidget* anyWindow) {
    QWidget* top = anyWindow ? anyWindow->window() : nullptr;
    while (top && top->parentWidget()) top = top->parentWidget()->window();
    return top ? top->findChild<WriteWindow*>("WriteToXV") : nullptr;
}

void WriteWindow::openFor(RecordKind kind) {
    kind_ = kind;
    show();
    raise();
    activateWindow();
}

// Filled each time it is shown, for the record kind it was last opened for.
void WriteWindow::showEvent(QShowEvent* e) {
    // filling_ keeps the setText below from being sent back to the transmitter as a rename.
    filling_ = true;
    const RecordKind kind = kind_;
    setWindowTitle(QString(TextsOf(kind).title) + QString::fromStdString(editor_.ctx.model));
    rename_->setText(QString::fromLatin1(editor_.transmit.EditedName(kind).c_str()));
    list_->clear();
    for (const std::string& text : editor_.transmit.LocationTexts(kind)) list_->addItem(QString::fromLatin1(text.c_str()));
    QFont f = label_->font();
    f.setBold(false);
    // Clears the bold warning that a failed Write may have left on the label.
    label_->setFont(f);
    filling_ = false;
    rename_->setFocus();
    QDialog::showEvent(e);
}

void WriteWindow::writeChosen() {
    const int location = list_->currentRow();
    // A current row can exist with no item selected, so both are checked. On a miss, the label
    // turns bold as the only warning.
    if (location < 0 || !list_->currentItem()->isSelected()) {
        QFont f = label_->font();
        f.setBold(true);
        label_->setFont(f);
        return;
    }
    // The list row doubles as the slot number passed to the transmitter.
    if (!editor_.transmit.ConfirmOverwrite(kind_, location)) return;
    const QString job = TextsOf(kind_).job;
    // The dialog is closed before the job is handed on, so it is already hidden when the progress
    // strip shows.
    close();
    // parentWidget is the frame the window was created for. Choosing patch row 5 gives
    // SendDatas("WR_PT_XV", 5).
    if (ProgressWindow* progress = ProgressWindow::of(parentWidget())) progress->SendDatas(job, location);
    else editor_.sequencer.RunProgressJob(job.toStdString(), location);
}

void OpenWriteWindow(QWidget* anyWindow, RecordKind kind) {
    // Does nothing when no write window is found for that frame.
    if (WriteWindow* w = WriteWindow::of(anyWindow)) w->openFor(kind);
}

}  // namespace melkora
