/*
 * Implements the patch, MFX and rhythm tone librarian windows: a file list grid over an entry
 * grid, split by a draggable bar, under a menu bar and above a status line. The Librarian from
 * editor.libraries holds the files, the chosen file row, the entries and entryRow; each change is
 * made there and then mirrored into the grids by fillFileGrid and displayList, which must run
 * again after any call that alters files or entries. Renaming happens in an overlaid line edit,
 * and while it is active most commands return at once. When the frame closes, SaveOnClose has each
 * window offer to save changed lists and can cancel the close.
 */
#include "library/ui/librarian_window.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include "library/librarian.h"
#include "library/library_ops.h"
#include "memory/file_io.h"
#include "shell/editor.h"
#include "shell/ui/main_window.h"

namespace melkora {

namespace {

constexpr int NumberWidth = px(405), PictureWidth = px(460), NameWidth = px(1800);
constexpr int MinWidth = px(3375), GridGap = px(90), BottomRoom = px(1080);
constexpr int MinFileListHeight = px(795);
// Plain pixels, unlike the px() sizes above; layOut also uses it as the entry grid's least height.
constexpr int RowHeight = 18;
// Entry grid columns: 0 number, 1 name, 2 send picture; the file grid uses 2 for the path and 3
// for the key, both hidden.
constexpr int NameColumn = 1, PictureColumn = 2;

// The send picture: a small speaker with a wave.
QIcon SendPicture() {
    // 22 by 14 matches the entry grid's icon size, so the picture is not scaled.
    QPixmap pm(22, 14);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 90, 160));
    p.drawRect(2, 5, 4, 4);
    p.drawPolygon(QPolygon({{6, 5}, {11, 1}, {11, 13}, {6, 9}}));
    p.setPen(QPen(QColor(40, 90, 160), 1.5));
    p.setBrush(Qt::NoBrush);
    // Arc angles are in sixteenths of a degree: -60 to +60 draws the right-hand third of each
    // ellipse as sound waves.
    p.drawArc(10, 3, 6, 8, -60 * 16, 120 * 16);
    p.drawArc(11, 0, 9, 14, -60 * 16, 120 * 16);
    return QIcon(pm);
}

Grid* MakeGrid(const char* name, int columns, QWidget* parent) {
    auto* grid = new Grid(0, columns, parent);
    grid->setObjectName(name);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(RowHeight);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Contiguous selection gives one range, which selectedRange reads as the first range.
    grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    grid->setWordWrap(false);
    grid->setColumnWidth(0, NumberWidth);
    grid->setColumnWidth(NameColumn, NameWidth);
    // The name column takes the width the other columns leave.
    grid->horizontalHeader()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    return grid;
}

// An entry's name as shown: bytes outside printable ASCII as blanks, the
// trailing blanks left out.
QString ShownName(LibKind kind, const Bytes& entry) {
    // E.g. a name with a control byte and trailing blanks, "Str\x01ngs  ", shows as "Str ngs".
    QString name = QString::fromLatin1(EntryName(kind, entry));
    for (QChar& c : name)
        if (c.unicode() < 0x20 || c.unicode() >= 0x7F) c = u' ';
    while (name.endsWith(u' ')) name.chop(1);
    return name;
}

void SetCell(Grid* grid, int row, int col, const QString& text, Qt::Alignment align) {
    grid->setCellText(row, col, text);
    // setCellText is relied on to leave an item in the cell, whose alignment is then set.
    grid->item(row, col)->setTextAlignment(align | Qt::AlignVCenter);
}

}  // namespace

const char* LibrarianWindowName(LibKind kind) {
    switch (kind) {
        case LibKind::Patch: return "Lib_Ptch";
        case LibKind::Mfx: return "Lib_FX";
        case LibKind::RhythmTone: break;
    }
    // Any kind other than Patch and Mfx, RhythmTone included, gets "Lib_Rhm".
    return "Lib_Rhm";
}

LibrarianWindow::LibrarianWindow(Editor& editor, MainWindow& frame, LibKind kind)
    : editor_(editor), frame_(frame), kind_(kind), lib_(editor.libraries.of(kind)), fileListHeight_(px(1500)) {
    const LibFormat& f = FormatOf(kind);
    setWindowTitle(f.caption);
    setAcceptDrops(true);
    setProperty("keyPreview", true);
    // The save question is a member function object, so offerSave gets Yes, No or Cancel through
    // it.
    ask = [this](const QString& question) {
        return QMessageBox::question(this, windowTitle(), question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    };

    menuBar_ = new QMenuBar(this);
    menuBar_->setNativeMenuBar(false);
    fileGrid_ = MakeGrid("FileGrid", 4, this);
    fileGrid_->setColumnHidden(2, true);  // path
    fileGrid_->setColumnHidden(3, true);  // key
    fileGrid_->setSelectionMode(QAbstractItemView::SingleSelection);
    entryGrid_ = MakeGrid(kind == LibKind::Patch ? "PTGrid" : kind == LibKind::Mfx ? "FXGrid" : "RMGrid", 3, this);
    entryGrid_->setColumnWidth(PictureColumn, PictureWidth);
    entryGrid_->setIconSize(QSize(22, 14));
    // The viewport, not the grid, gets the mouse presses, so right clicks are caught there.
    entryGrid_->viewport()->installEventFilter(this);
    splitBar_ = new QWidget(this);
    splitBar_->setObjectName("Splitter");
    splitBar_->setCursor(Qt::SplitVCursor);
    splitBar_->installEventFilter(this);
    status_ = new ElidedLabel(this);
    status_->setObjectName("StatusLine");
    status_->setFrameShape(QFrame::StyledPanel);
    renText_ = new QLineEdit(this);
    renText_->setObjectName("RenText");
    renText_->hide();
    connect(renText_, &QLineEdit::editingFinished, this, &LibrarianWindow::finishRename);

    connect(fileGrid_, &QTableWidget::cellClicked, this, [this](int row, int) { chooseFileRow(row); });
    // Keeps the librarian's entryRow in step with the grid's cursor.
    connect(entryGrid_, &QTableWidget::currentCellChanged, this, [this](int row) { lib_.entryRow = row; });
    connect(entryGrid_, &QTableWidget::cellClicked, this, [this](int row, int col) {
        if (col == PictureColumn && !renaming()) clickPicture(row);
    });
    connect(entryGrid_, &QTableWidget::cellDoubleClicked, this, [this](int, int col) {
        if (col == NameColumn && !renaming()) MainWindow::StartCellEdit(this, entryGrid_, renText_);
    });
    for (Grid* g : {fileGrid_, entryGrid_}) connect(g, &Grid::fileDropped, this, &LibrarianWindow::dropFile);
    // After entries are added both grids are refilled, since the file's change mark may change;
    // the new rows are selected and scrolled to the top only when they end the list.
    lib_.onAdded = [this](int first, int last) {
        displayList();
        fillFileGrid();
        selectRows(first, last, last == entryGrid_->rowCount() - 1);
    };

    buildMenus();
    setMinimumSize(MinWidth, px(4500));
    resize(px(6600), px(7200));
}

QAction* LibrarianWindow::action(const QString& caption) const {
    // Linear search by exact caption, mnemonic ampersands included; the first match wins and
    // nullptr means none.
    for (QAction* a : findChildren<QAction*>())
        if (a->text() == caption) return a;
    return nullptr;
}

void LibrarianWindow::buildMenus() {
    const QString word = FormatOf(kind_).word;
    auto add = [this](QMenu* menu, const QString& caption, auto slot, const QKeySequence& key = {}) {
        QAction* a = menu->addAction(caption, this, slot);
        if (!key.isEmpty()) {
            a->setShortcut(key);
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            // Keyed actions are also added to the window itself, so their shortcuts work with the
            // menu closed while focus is in this window.
            addAction(a);  // the shortcut works with the menu closed
        }
        return a;
    };
    fileMenu_ = menuBar_->addMenu("&File");
    add(fileMenu_, "&New", [this] { newLibrary(); });
    add(fileMenu_, "&Load " + word + " Library File", [this] { openLibrary(); }, QKeySequence("Ctrl+O"));
    saveAction_ = add(fileMenu_, "&Save " + word + " Library File", [this] { saveLibrary(); });
    removeAction_ = add(fileMenu_, "Remove File From Librarian", [this] { removeFile(); });
    fileMenu_->addSeparator();
    // It closes this window, not the program.
    add(fileMenu_, "&Close", [this] { frame_.hideChild(LibrarianWindowName(kind_)); });
    connect(fileMenu_, &QMenu::aboutToShow, this, [this] {
        // Removal needs at least two files, so the librarian never drops its last one.
        removeAction_->setEnabled(lib_.files().size() > 1 && fileGrid_->currentRow() >= 0);
        saveAction_->setEnabled(entryGrid_->rowCount() > 0);
    });

    editMenu_ = menuBar_->addMenu("&Edit");
    addAction_ = add(editMenu_, "&Add Current " + word, [this] { addCurrent(); }, QKeySequence("Ctrl+A"));
    editMenu_->addSeparator();
    copyAction_ = add(editMenu_, "&Copy", [this] { copyEntries(); }, QKeySequence("Ctrl+C"));
    pasteAction_ = add(editMenu_, "&Paste", [this] { pasteEntries(); }, QKeySequence("Ctrl+V"));
    cutAction_ = add(editMenu_, "C&ut", [this] { cutEntries(); }, QKeySequence("Ctrl+X"));
    deleteAction_ = add(editMenu_, "&Delete", [this] { deleteEntries(); }, QKeySequence("Shift+Del"));
    connect(editMenu_, &QMenu::aboutToShow, this, [this] {
        const bool rows = entryGrid_->rowCount() > 0;
        // Paste needs an entry in this kind's clipboard slot, the slot copyEntries fills.
        pasteAction_->setEnabled(!editor_.clipboard.slotOf(kind_).empty());
        for (QAction* a : {copyAction_, cutAction_, deleteAction_}) a->setEnabled(rows);
        if (addAction_) addAction_->setEnabled(HasTarget(editor_, kind_));
    });

    if (kind_ == LibKind::Patch) {
        sendMenu_ = menuBar_->addMenu("&Send");
        sendMenu_->setObjectName("SendMenu");
        // Each send closure reads the current row when it fires and ignores rows outside the entry
        // list.
        auto send = [this](PatchSend what, int from = 1, int to = 1) {
            return [this, what, from, to] {
                const int row = entryGrid_->currentRow();
                if (renaming() || row < 0 || row >= static_cast<int>(lib_.entries().size())) return;
                SendPatchEntry(editor_, lib_.entries()[static_cast<std::size_t>(row)], what, from, to);
            };
        };
        add(sendMenu_, "Send Whole Patch", send(PatchSend::Whole));
        add(sendMenu_, "Send Patch Common", send(PatchSend::Common));
        splitKeysAction_ = add(sendMenu_, "Split Keys", send(PatchSend::SplitKeys));
        toneMenu_ = sendMenu_->addMenu("Send Tone");
        // Sixteen tone actions: source tone s to destination tone d, each 1 to 4.
        for (int s = 1; s <= 4; ++s) {
            QMenu* from = toneMenu_->addMenu(QString("Tone %1 to").arg(s));
            for (int d = 1; d <= 4; ++d) add(from, QString("Tone &%1").arg(d), send(PatchSend::Tone, s, d));
        }
        add(sendMenu_, "Send Tone Matrix", send(PatchSend::Tmt));
        add(sendMenu_, "Send MFX", send(PatchSend::Mfx));
        add(sendMenu_, "Send Chorus", send(PatchSend::Chorus));
        add(sendMenu_, "Send Reverb", send(PatchSend::Reverb));
        connect(sendMenu_, &QMenu::aboutToShow, this, [this] {
            for (QAction* a : sendMenu_->actions()) a->setEnabled(HasTarget(editor_, kind_) && entryGrid_->currentRow() >= 0);
        });
    } else if (kind_ == LibKind::Mfx) {
        // The entry chosen goes to the multi-effect being edited, as a click on its picture.
        sendMenu_ = menuBar_->addMenu("&Send");
        sendMenu_->setObjectName("SendMenu");
        QAction* send = add(sendMenu_, "Send MFX", [this] {
            if (!renaming()) clickPicture(entryGrid_->currentRow());
        });
        connect(sendMenu_, &QMenu::aboutToShow, this, [this, send] { send->setEnabled(entryGrid_->currentRow() >= 0); });
    } else if (kind_ == LibKind::RhythmTone) {
        // The rhythm send menu is not on the menu bar; only clickPicture pops it up, and its
        // caption is recomputed on each showing.
        sendMenu_ = new QMenu(this);
        sendMenu_->setObjectName("SendMenu");
        rhythmSendAction_ = sendMenu_->addAction("&Send", this, [this] {
            const int row = entryGrid_->currentRow();
            if (renaming() || row < 0 || row >= static_cast<int>(lib_.entries().size())) return;
            SendRhythmToneEntry(editor_, lib_.entries()[static_cast<std::size_t>(row)]);
        });
        connect(sendMenu_, &QMenu::aboutToShow, this, [this] {
            rhythmSendAction_->setText(QString::fromStdString(RhythmSendCaption(editor_)));
            rhythmSendAction_->setEnabled(HasTarget(editor_, kind_));
        });
    }
}

// ---- file list ---------------------------------------------------------------

void LibrarianWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The list file is read and the first file chosen on the first showing only.
    if (opened_) return;
    opened_ = true;
    // Reading is skipped when the list was already read or there is no data folder.
    if (!lib_.listRead() && !editor_.dataFolder.empty())
        lib_.ReadList(JoinPath(editor_.dataFolder, FormatOf(kind_).listFile));
    // New gives at least one file, so row 0 below is valid.
    if (lib_.files().empty()) lib_.New();
    fillFileGrid();
    // With no chosen row the first file is taken.
    chooseFileRow(lib_.chosenRow() >= 0 ? lib_.chosenRow() : 0);
}

void LibrarianWindow::fillFileGrid() {
    const auto& files = lib_.files();
    fileGrid_->setRowCount(static_cast<int>(files.size()));
    for (int r = 0; r < fileGrid_->rowCount(); ++r) {
        const LibFileRow& row = files[static_cast<std::size_t>(r)];
        // A list with changes not saved is marked.
        const QString name = QString::fromStdString(row.name) + (lib_.changed(row.key) ? " *" : "");
        SetCell(fileGrid_, r, 0, QString::number(r + 1), Qt::AlignHCenter);
        SetCell(fileGrid_, r, NameColumn, name, Qt::AlignLeft);
        SetCell(fileGrid_, r, 2, QString::fromStdString(row.path), Qt::AlignLeft);
        SetCell(fileGrid_, r, 3, QString::number(row.key), Qt::AlignLeft);
    }
    if (lib_.chosenRow() >= 0) fileGrid_->setCurrentCell(lib_.chosenRow(), NameColumn);
}

void LibrarianWindow::chooseFileRow(int row) {
    // Out-of-range rows are ignored.
    if (renaming() || row < 0 || row >= static_cast<int>(lib_.files().size())) return;
    // The wait cursor covers ChooseRow and is restored before any message is shown.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::string error;
    const LibRead read = lib_.ChooseRow(row, &error);
    const QString path = QString::fromStdString(lib_.files()[static_cast<std::size_t>(row)].path);
    status_->setFullText(path);
    displayList();
    fileGrid_->setCurrentCell(row, NameColumn);
    QApplication::restoreOverrideCursor();
    // An unreadable file gets a message box; any other result short of Loaded only a message line.
    if (read == LibRead::CannotRead) frame_.ShowMessage("Can't find \n" + path, true);
    else if (read != LibRead::Loaded) editor_.events.messageLine(path.toStdString() + " Not Loaded.");
}

void LibrarianWindow::newLibrary() {
    if (renaming()) return;
    lib_.New();
    fillFileGrid();
    chooseFileRow(0);
}

void LibrarianWindow::openLibrary() {
    if (renaming()) return;
    const LibFormat& f = FormatOf(kind_);
    FileDialogRequest request;
    request.title = QString::fromStdString(LibDialogTitle(f.openTitle, editor_.ctx.model));
    // Only the filter part before the first '|' is used.
    request.filter = QString(f.filter).section('|', 0, 0);
    request.defaultExt = f.extension;
    // MIDI input events are off while the modal dialog is open and restored after, when that
    // callback is set.
    if (editor_.setMidiInputEvents) editor_.setMidiInputEvents(false);
    const QString path = frame_.fileDialogs().showOpen(this, request);
    if (editor_.setMidiInputEvents) editor_.setMidiInputEvents(true);
    // A cancelled dialog gives an empty path and nothing is loaded.
    if (!path.isEmpty()) dropFile(path);
}

void LibrarianWindow::dropFile(const QString& path) {
    if (renaming()) return;
    std::string error;
    const LibRead read = lib_.AddAndLoad(path.toStdString(), &error);
    // The grids are refilled only on a successful load; the message line reports either outcome.
    if (read == LibRead::Loaded) {
        fillFileGrid();
        chooseFileRow(lib_.chosenRow());
    }
    editor_.events.messageLine(path.toStdString() + (read == LibRead::Loaded ? " Loaded." : " Not Loaded."));
    if (read == LibRead::CannotRead) frame_.ShowMessage("Can't find \n" + path, true);
}

bool LibrarianWindow::saveLibrary() {
    // Only the chosen file's list is saved, offered under its row name; false on renaming, no
    // chosen row, a cancelled dialog or a failed save.
    if (renaming() || lib_.chosenRow() < 0) return false;
    const LibFormat& f = FormatOf(kind_);
    const LibFileRow& row = lib_.files()[static_cast<std::size_t>(lib_.chosenRow())];
    FileDialogRequest request;
    request.title = QString::fromStdString(LibDialogTitle(f.saveTitle, editor_.ctx.model));
    request.filter = QString(f.filter).section('|', 0, 0);
    request.defaultExt = f.extension;
    request.fileName = QString::fromStdString(row.name);
    if (editor_.setMidiInputEvents) editor_.setMidiInputEvents(false);
    const QString path = frame_.fileDialogs().showSave(this, request);
    if (editor_.setMidiInputEvents) editor_.setMidiInputEvents(true);
    if (path.isEmpty()) return false;
    std::string error;
    if (!lib_.Save(path.toStdString(), &error)) {
        frame_.ShowMessage("Could not save " + path + ": " + QString::fromStdString(error), true);
        return false;
    }
    // Refilled so the file's change mark follows the librarian's state after the save.
    fillFileGrid();
    status_->setFullText(path);
    return true;
}

bool LibrarianWindow::offerSave(int row) {
    const LibFileRow& file = lib_.files()[static_cast<std::size_t>(row)];
    // An unchanged file counts as handled without asking.
    if (!lib_.changed(file.key)) return true;
    const int answer = ask("Save the changes to \"" + QString::fromStdString(file.name) + "\"?");
    if (answer == QMessageBox::Cancel) return false;
    // No goes on without saving; Cancel stops the caller.
    if (answer != QMessageBox::Yes) return true;
    // The row is chosen first because saveLibrary saves the chosen row; a cancelled save dialog
    // then counts as a cancel.
    chooseFileRow(row);
    return saveLibrary();
}

bool LibrarianWindow::offerSaves() {
    // Stops at the first cancel; files earlier in the list may already have been saved.
    for (int r = 0; r < static_cast<int>(lib_.files().size()); ++r)
        if (!offerSave(r)) return false;
    return true;
}

void LibrarianWindow::removeFile() {
    const int row = fileGrid_->currentRow();
    // A cancelled save offer leaves the file in place.
    if (renaming() || lib_.files().size() < 2 || row < 0 || !offerSave(row)) return;
    lib_.RemoveRow(row);
    fillFileGrid();
    chooseFileRow(lib_.chosenRow());
}

// ---- entry list ----------------------------------------------------------------

void LibrarianWindow::displayList() {
    const EntryList& entries = lib_.entries();
    // Made once and shared by every picture cell.
    static const QIcon picture = SendPicture();
    // Hidden while refilling, so the grid is not repainted row by row.
    entryGrid_->hide();
    entryGrid_->setRowCount(static_cast<int>(entries.size()));
    for (int r = 0; r < entryGrid_->rowCount(); ++r) {
        SetCell(entryGrid_, r, 0, QString::number(r + 1), Qt::AlignHCenter);
        SetCell(entryGrid_, r, NameColumn, ShownName(kind_, entries[static_cast<std::size_t>(r)]), Qt::AlignLeft);
        // Picture cells are made only where missing; rows kept from an earlier fill keep theirs.
        if (!entryGrid_->item(r, PictureColumn)) {
            auto* cell = new QTableWidgetItem(picture, QString());
            entryGrid_->setItem(r, PictureColumn, cell);
        }
    }
    if (entryGrid_->rowCount() > 0) entryGrid_->setCurrentCell(0, NameColumn);
    // Set here because, with no rows, the current row is -1 and no cell change may be signalled.
    lib_.entryRow = entryGrid_->currentRow();
    entryGrid_->show();
}

void LibrarianWindow::selectRows(int first, int last, bool scrollToTop) {
    // Only `first` is checked; the range runs from `first` to `last` across all three columns.
    if (first < 0 || first >= entryGrid_->rowCount()) return;
    entryGrid_->setCurrentCell(first, NameColumn);
    entryGrid_->setRangeSelected(QTableWidgetSelectionRange(first, 0, last, PictureColumn), true);
    if (scrollToTop) entryGrid_->scrollToItem(entryGrid_->item(first, NameColumn), QAbstractItemView::PositionAtTop);
}

// The current row is one end of the range and the first selected range's far edge the other: e.g.
// current 5 in a range 3..7 is not its top, so the end is 3 and the result 3..5; current 3 gives
// 3..7; no range gives the current row alone.
bool LibrarianWindow::selectedRange(int& first, int& last) const {
    const int current = entryGrid_->currentRow();
    if (current < 0 || entryGrid_->rowCount() == 0) return false;
    int end = current;
    const auto ranges = entryGrid_->selectedRanges();
    if (!ranges.isEmpty()) end = current == ranges.first().topRow() ? ranges.first().bottomRow() : ranges.first().topRow();
    first = std::min(current, end);
    last = std::max(current, end);
    return true;
}

void LibrarianWindow::copyEntries() {
    int first = 0, last = 0;
    if (renaming() || !selectedRange(first, last)) return;
    // Fills this kind's clipboard slot, which pasteEntries and the edit menu's enabling read.
    lib_.Copy(first, last, editor_.clipboard.slotOf(kind_));
}

void LibrarianWindow::pasteEntries() {
    if (!renaming()) paste(editor_.clipboard.slotOf(kind_));
}

void LibrarianWindow::paste(const EntryList& entries) {
    const auto [first, last] = lib_.PasteSelection(entryGrid_->currentRow(), entries);
    // A negative first row means nothing was pasted, and the grids are left as they are.
    if (first < 0) return;
    displayList();
    fillFileGrid();
    selectRows(first, last, last == entryGrid_->rowCount() - 1);
}

void LibrarianWindow::cutEntries() {
    if (renaming()) return;
    // Copy and delete work on the same selection, read by each of them before it changes.
    copyEntries();
    deleteEntries();
}

void LibrarianWindow::deleteEntries() {
    int first = 0, last = 0;
    if (renaming() || !selectedRange(first, last)) return;
    // The old row is kept so the cursor stays at the same index when it is still in range;
    // otherwise displayList's row 0 stays current.
    const int old = entryGrid_->currentRow();
    lib_.Delete(first, last);
    displayList();
    if (entryGrid_->rowCount() > 0 && old < entryGrid_->rowCount()) entryGrid_->setCurrentCell(old, NameColumn);
    fillFileGrid();
}

void LibrarianWindow::addCurrent() {
    if (renaming() || !HasTarget(editor_, kind_)) return;
    // The multi-effect being edited is in the buffer as the instrument holds it: added at once.
    if (kind_ == LibKind::Mfx) {
        paste(EntryList{CurrentMfxEntry(editor_)});
        return;
    }
    lib_.entryRow = entryGrid_->currentRow();
    StartAddCurrent(editor_, kind_);
}

void LibrarianWindow::finishRename() {
    if (!renaming()) return;
    // The row being renamed is read from the edit box's "tag" property.
    const int row = renText_->property("tag").toInt();
    renText_->hide();
    // Key preview, set at construction, is restored with the box hidden.
    setProperty("keyPreview", true);
    if (row < 0 || row >= entryGrid_->rowCount()) return;
    // The grid shows the name as the librarian stores it after renaming, not the typed text.
    lib_.Rename(row, renText_->text().toStdString());
    SetCell(entryGrid_, row, NameColumn, ShownName(kind_, lib_.entries()[static_cast<std::size_t>(row)]),
            Qt::AlignLeft);
    fillFileGrid();
    entryGrid_->setFocus();
}

void LibrarianWindow::clickPicture(int row) {
    // Rows outside the entry list are ignored.
    if (row < 0 || row >= static_cast<int>(lib_.entries().size())) return;
    entryGrid_->setCurrentCell(row, NameColumn);
    const Bytes& entry = lib_.entries()[static_cast<std::size_t>(row)];
    if (kind_ == LibKind::Mfx) {
        // An MFX entry is applied at once with no menu; a failure is only reported, with the
        // 1-based row.
        if (ApplyMfxEntry(editor_, entry) != LibOutcome::Done)
            editor_.events.messageLine("MFX entry " + std::to_string(row + 1) + " names no MFX type: not applied.");
        return;
    }
    if (kind_ == LibKind::Patch) {
        const int structure = entry[PatchEntryStructure];
        // Structure 1 shows "Split Keys" and hides "Send Tone", 0 the reverse; other values leave
        // the menu as last set.
        if (structure == 0 || structure == 1) {
            splitKeysAction_->setVisible(structure == 1);
            toneMenu_->menuAction()->setVisible(structure != 1);
        }
    }
    const QRect cell = entryGrid_->visualRect(entryGrid_->model()->index(row, PictureColumn));
    const QPoint at = entryGrid_->viewport()->mapToGlobal(QPoint(cell.left(), cell.bottom() + 1));
    // Popped up just below the picture cell, at its left edge.
    sendMenu_->popup(at);
}

// ---- layout, drag bar, events ------------------------------------------------------

void LibrarianWindow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    layOut();
}

void LibrarianWindow::layOut() {
    const int w = width(), h = height();
    const int top = menuBar_->sizeHint().height();
    menuBar_->setGeometry(0, 0, w, top);
    // Keeps the file list between its minimum and three quarters of the window height; the max
    // keeps the upper bound from falling under the lower when the window is short.
    fileListHeight_ = std::clamp(fileListHeight_, MinFileListHeight, std::max(MinFileListHeight, h * 3 / 4));
    fileGrid_->setGeometry(0, top, w, fileListHeight_);
    splitBar_->setGeometry(0, top + fileListHeight_, w, GridGap);
    const int entryTop = top + fileListHeight_ + GridGap;
    // The entry grid fills the rest above BottomRoom and is never less than one row tall.
    entryGrid_->setGeometry(0, entryTop, w, std::max(RowHeight, h - BottomRoom - entryTop));
    status_->setGeometry(2, h - 22, w - 4, 20);
}

bool LibrarianWindow::eventFilter(QObject* watched, QEvent* e) {
    if (watched == splitBar_) {
        auto* m = static_cast<QMouseEvent*>(e);
        if (e->type() == QEvent::MouseButtonPress && m->button() == Qt::LeftButton) {
            // The press stores the global y; the height changes only on release, by the distance
            // moved.
            dragStart_ = m->globalPosition().toPoint().y();
            return true;
        }
        if (e->type() == QEvent::MouseButtonRelease && dragStart_ >= 0) {
            fileListHeight_ += m->globalPosition().toPoint().y() - dragStart_;
            // -1 marks no drag, so a release without a press on the bar is ignored.
            dragStart_ = -1;
            layOut();
            return true;
        }
    }
    if (watched == entryGrid_->viewport() && e->type() == QEvent::MouseButtonPress) {
        auto* m = static_cast<QMouseEvent*>(e);
        // Only a right press on the name column opens the edit menu; other presses pass on to the
        // grid.
        if (m->button() == Qt::RightButton && entryGrid_->columnAt(m->position().toPoint().x()) == NameColumn && !renaming()) {
            editMenu_->popup(m->globalPosition().toPoint());
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

void LibrarianWindow::dragEnterEvent(QDragEnterEvent* e) {
    // Any drag with URLs is accepted here; dropEvent then takes only the first, and only when it
    // is a local file.
    if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void LibrarianWindow::dropEvent(QDropEvent* e) {
    const auto urls = e->mimeData()->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile()) return;
    dropFile(urls.first().toLocalFile());
    e->acceptProposedAction();
}

// ---- installing --------------------------------------------------------------------

namespace {
// Asks the librarians for their changed lists when the frame is closed.
class SaveOnClose : public QObject {
public:
    SaveOnClose(QObject* parent, std::vector<LibrarianWindow*> windows) : QObject(parent), windows_(std::move(windows)) {}
    bool eventFilter(QObject*, QEvent* e) override {
        // Only Close events are examined; everything else passes.
        if (e->type() != QEvent::Close) return false;
        for (LibrarianWindow* w : windows_)
            if (!w->offerSaves()) {
                // Ignoring the event keeps the frame open when a save offer is cancelled.
                e->ignore();
                return true;
            }
        return false;
    }

private:
    std::vector<LibrarianWindow*> windows_;
};
}  // namespace

void InstallLibrarianWindows(Editor& editor, MainWindow& frame) {
    std::vector<LibrarianWindow*> windows;
    for (LibKind kind : {LibKind::Patch, LibKind::Mfx, LibKind::RhythmTone}) {
        auto* w = new LibrarianWindow(editor, frame, kind);
        // Each window is registered under its kind's name, the name its Close item hides it by.
        frame.addChildWindow(LibrarianWindowName(kind), w);
        windows.push_back(w);
    }
    // Parented to the frame, so the filter lives as long as the frame does.
    frame.installEventFilter(new SaveOnClose(&frame, std::move(windows)));
}

}  // namespace melkora
