/*
 * The File_Load and File_Save windows let the user pick one of eight data kinds, and
 * DataFileDialogs turns that kind into an open or save dialog, shown with MIDI input events off,
 * followed by the load or the write. After a load, ReportLoad writes status field 4 and, by the
 * send route, either sends the record at once or opens the transmit window with the kind's choice
 * checked. The per-kind lastDataPath and lastFolder_ are shared by loading and saving, so either
 * dialog starts where the user last was. FileWindows wires the menu entries, the callbacks and
 * dropped-file loading.
 */
#include "memory/ui/file_windows.h"

#include <QButtonGroup>
#include <QFileInfo>
#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "memory/data_file_ops.h"
#include "shell/editor.h"
#include "shell/ui/main_window.h"

namespace melkora {

// The order must follow FileKind: onOk casts the checked box's index straight to FileKind, so box
// 0 is kind 0.
const std::array<const char*, 8> FileBoxTexts{
    "All XV User Banks Data", "XV Buffer Data", "Performance User Bank", "Patch User Bank",
    "Rhythm User Bank",       "Single Performance", "Single Patch",      "Single Rhythm",
};

// Title and filter depend on the current model, so one kind can offer a different extension for
// each model.
FileDialogRequest DataFileDialogs::request(const QString& verb, FileKind kind) const {
    const std::string& model = editor_.ctx.model;
    const QString ext = QString::fromUtf8(KindExtension(kind, model));
    FileDialogRequest r;
    r.title = QString::fromStdString(DialogTitle(verb.toStdString(), kind, model));
    // The kind's own files first ("description (*.ext)|*.ext|" becomes the
    // dialog's "description (*.ext)"), then the same data as System Exclusive.
    r.filter = QString::fromStdString(DialogFilter(kind, model)).section('|', 0, 0) + ";;System Exclusive (*.syx)";
    r.filterIndex = 1;
    r.defaultExt = ext;
    // Indexed by the kind's numeric value; the path is empty until a file of that kind was loaded
    // or saved, and then prefills the file name.
    const QString last = QString::fromStdString(editor_.lastDataPath[static_cast<std::size_t>(kind)]);
    r.fileName = last;
    // The kind's last file's folder, else the folder of the last data file
    // loaded or saved; the user's documents until one was.
    if (!last.isEmpty()) r.initDir = QFileInfo(last).absolutePath();
    else if (!lastFolder_.isEmpty()) r.initDir = lastFolder_;
    else r.initDir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return r;
}

// Both calls sit behind the same check, so input events switched off are always switched on again
// once the dialog returns; an empty path means the user cancelled.
QString DataFileDialogs::run(bool save, const FileDialogRequest& request) {
    // No MIDI input events while the modal dialog is up.
    if (editor_.setMidiInputEvents) editor_.setMidiInputEvents(false);
    const QString path = save ? dialogs_().showSave(parent_, request) : dialogs_().showOpen(parent_, request);
    if (editor_.setMidiInputEvents) editor_.setMidiInputEvents(true);
    return path;
}

bool DataFileDialogs::OpenLoadDialog(FileKind kind) {
    const QString path = run(false, request("Load", kind));
    if (path.isEmpty()) return false;
    const LoadedData loaded = LoadData(editor_, path.toStdString());
    if (!loaded.loaded) {
        editor_.events.message("File not Loaded");
        return false;
    }
    // The paths are remembered only after a successful load, so a file that failed does not become
    // the next dialog's start.
    editor_.lastDataPath[static_cast<std::size_t>(kind)] = path.toStdString();
    lastFolder_ = QFileInfo(path).absolutePath();
    // A .syx file that loaded only in part says what was skipped.
    if (!loaded.detail.empty()) editor_.events.message(loaded.detail);
    ReportLoad(path, loaded);
    return true;
}

void DataFileDialogs::ReportLoad(const QString& path, const LoadedData& loaded) {
    const std::string head = path.toStdString() + " Loaded. " + loaded.what;
    const std::string notSent = head + ", not sent to the instrument.";
    // "not sent" goes out first and stays if the user declines or no asker is set; only a send or
    // an opened transmit window replaces it.
    editor_.events.statusField(4, notSent);
    const LoadedSend route = SendRouteOf(editor_, loaded);
    if (route == LoadedSend::None || !askToSend) return;
    const QString what = QString::fromStdString(loaded.what);
    if (route == LoadedSend::Direct) {
        if (!askToSend(what + " loaded.\nSend it to the instrument now?")) return;
        SendLoadedRecord(editor_, *loaded.kind);
        editor_.events.statusField(4, head + ", sent to the instrument.");
        return;
    }
    // This route needs both callbacks; without either the "not sent" status stands, and opening
    // the window sends nothing until START.
    if (!openTransmit || !askToSend(what + " loaded.\nOpen the transmit window to send it to the instrument?")) return;
    openTransmit(TransmitChoiceOf(*loaded.kind));
    editor_.events.statusField(4, head + ", not sent yet: START in the transmit window sends it.");
}

// NothingToSave ends quietly: no status, no message, and no path remembered.
bool DataFileDialogs::SaveDataFile(FileKind kind) {
    const QString path = run(true, request("Save", kind));
    if (path.isEmpty()) return false;
    std::string error;
    switch (WriteDataFile(editor_, kind, path.toStdString(), &error)) {
        case SaveOutcome::Written:
            editor_.lastDataPath[static_cast<std::size_t>(kind)] = path.toStdString();
            lastFolder_ = QFileInfo(path).absolutePath();
            editor_.events.statusField(4, path.toStdString() + " Saved.");
            return true;
        case SaveOutcome::NothingToSave:
            return false;
        case SaveOutcome::Failed:
            editor_.events.statusField(4, path.toStdString() + " Not Saved.");
            editor_.events.message("File not Saved\n" + path.toStdString() + ": " + error);
            return false;
    }
    // Reached only when WriteDataFile returns a value outside the three handled cases.
    return false;
}

FileWindow::FileWindow(Purpose purpose, DataFileDialogs& files, QWidget* parent)
    : QDialog(parent), purpose_(purpose), files_(files) {
    setObjectName(purpose == Load ? "File_Load" : "File_Save");
    setWindowTitle(purpose == Load ? "Load  XV File" : "Save XV File");
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    // Which way the data goes, also where the desktop shows no window titles.
    auto* heading = new QLabel(purpose == Load ? "Load XV Data File" : "Save XV Data File", this);
    heading->setObjectName("Purpose");
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);
    // Exclusive, so checking one box unchecks the others; ids 0..7 equal the box indices that onOk
    // reads back.
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    for (int i = 0; i < 8; ++i) {
        auto* b = new QCheckBox(FileBoxTexts[static_cast<std::size_t>(i)], this);
        b->setObjectName(QString("Check%1").arg(i));
        group->addButton(b, i);
        boxes_[static_cast<std::size_t>(i)] = b;
        layout->addWidget(b);
    }
    boxes_[0]->setChecked(true);
    auto* buttons = new QHBoxLayout;
    ok_ = new QPushButton("OK", this);
    ok_->setDefault(true);
    cancel_ = new QPushButton("Cancel", this);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);
    connect(ok_, &QPushButton::clicked, this, &FileWindow::onOk);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void FileWindow::check(int index) {
    if (index >= 0 && index < 8) boxes_[static_cast<std::size_t>(index)]->setChecked(true);
}

// Falls back to 0, the first kind, when no box is checked.
int FileWindow::checkedIndex() const {
    for (int i = 0; i < 8; ++i)
        if (boxes_[static_cast<std::size_t>(i)]->isChecked()) return i;
    return 0;
}

// exec blocks until OK or Cancel; OK calls accept before the kind's dialog runs, so that dialog
// appears after this window has closed.
void FileWindow::SelectFile(int index) {
    check(index);
    exec();
}

void FileWindow::onOk() {
    // Box index i is file kind i. The window closes first: the kind's dialog
    // and what follows a load (the offer to send) stand on their own.
    const auto kind = static_cast<FileKind>(checkedIndex());
    accept();
    if (purpose_ == Load)
        files_.OpenLoadDialog(kind);
    else
        files_.SaveDataFile(kind);
}

// The dialogs lambda holds frame by reference, so the frame must outlive these objects; both
// windows take the frame as their Qt parent.
FileWindows::FileWindows(Editor& editor, MainWindow& frame)
    : dialogs(editor, [&frame]() -> FileDialogs& { return frame.fileDialogs(); }, &frame),
      load(new FileWindow(FileWindow::Load, dialogs, &frame)),
      save(new FileWindow(FileWindow::Save, dialogs, &frame)) {
    // The menu entries always open with box 0 checked, not the kind used last.
    frame.bindEntry("mnuLoad", [this] { load->SelectFile(0); });
    frame.bindEntry("mnuSave", [this] { save->SelectFile(0); });
    // False when editor.ask is unset, so a load is then never sent.
    dialogs.askToSend = [&editor](const QString& question) { return editor.ask && editor.ask(question.toStdString()); };
    // Check runs even when the menu entry is missing, changing the transmitter's model without
    // showing its window.
    dialogs.openTransmit = [&editor, &frame](int choice) {
        if (QAction* transmit = frame.entry("mnuTransmit")) transmit->trigger();
        editor.transmit.Check(choice);
    };
    // A dropped file skips the dialog: lastDataPath and lastFolder_ stay as they were, and a
    // failure returns false without the "File not Loaded" message.
    frame.setDataFileLoader([this, &editor](const QString& path) {
        const LoadedData loaded = LoadData(editor, path.toStdString());
        if (loaded.loaded) dialogs.ReportLoad(path, loaded);
        return loaded.loaded;
    });
}

}  // namespace melkora
