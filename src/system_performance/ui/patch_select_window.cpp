/*
 * Builds the patch and rhythm-set selection window. A kind button and a row of bank buttons decide
 * what `fillGrid` lists, and one of two grids shows it: the patch grid with a category column, the
 * rhythm grid without. Choosing a row applies that entry's bank select and program to the current
 * performance part. The kind, bank and list item are kept in `rhythm_`, `bank_` and `item_`, and
 * every change to them goes through `chooseBank`, which refills `entries_` and the visible grid. A
 * filter on the grid viewports stops a held mouse button from choosing rows as cells are entered,
 * and a hidden line edit renames user-bank entries.
 */
#include "system_performance/ui/patch_select_window.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QVBoxLayout>

#include "library/bank_browser.h"
#include "shell/editor.h"
#include "shell/ui/name_label.h"
#include "shell/ui/main_window.h"

namespace melkora {

namespace {
// Column indexes shared by both grids. The rhythm grid has no `CategoryColumn`, since its headings
// stop at Name.
constexpr int NameColumn = 2, CategoryColumn = 3;

// Builds an empty grid with one column per heading, no row header and no selection. Only the first
// three columns get fixed widths and the last one stretches, so Category (patches) or Name (rhythm
// sets) fills the rest of the width.
Grid* MakeGrid(const char* name, const QStringList& headings, QWidget* parent) {
    auto* grid = new Grid(0, static_cast<int>(headings.size()), parent);
    grid->setObjectName(name);
    grid->setHorizontalHeaderLabels(headings);
    grid->verticalHeader()->hide();
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->setColumnWidth(0, 50);
    grid->setColumnWidth(1, 56);
    grid->setColumnWidth(NameColumn, 130);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->verticalHeader()->setDefaultSectionSize(18);
    return grid;
}

// A popup list under `below`; the index chosen, or -1.
int PopUp(const std::vector<std::string>& items, QWidget* below) {
    // Actions are added in the order of `items`, so the chosen action's index in `actions()` is
    // the item's index: picking "RHYTHM" from {"PATCH","RHYTHM"} gives 1. `exec` blocks until the
    // menu closes and returns null when it is dismissed, which gives -1.
    QMenu menu(below);
    for (const std::string& item : items) menu.addAction(QString::fromStdString(item));
    const QAction* chosen = menu.exec(below->mapToGlobal(QPoint(0, below->height())));
    return chosen ? static_cast<int>(menu.actions().indexOf(const_cast<QAction*>(chosen))) : -1;
}

}  // namespace

PatchSelectWindow::PatchSelectWindow(Editor& editor, MainWindow& frame, QWidget* parent)
    : QWidget(parent), editor_(editor), frame_(frame) {
    setWindowTitle("Patch Banks");
    auto* layout = new QVBoxLayout(this);
    auto* tools = new QHBoxLayout;
    kind_ = new PushPanel("PATCH", this);
    kind_->setObjectName("PrtCom");
    kind_->setMinimumWidth(64);
    kind_->setAlignment(Qt::AlignCenter);
    tools->addWidget(kind_);
    // Index 1 is "RHYTHM", so `chosen == 1` selects rhythm sets. Dismissing the popup leaves the
    // kind unchanged.
    connect(kind_, &PushPanel::clicked, this, [this] {
        const int chosen = PopUp({"PATCH", "RHYTHM"}, kind_);
        if (chosen >= 0) chooseKind(chosen == 1);
    });
    tools->addSpacing(8);
    banks_ = new OptionGroup(this);
    // Each button is added to the group in bank order, so its group index equals the `PatchBank`
    // value; `bankPanel` relies on this.
    for (int b = 0; b < PatchBankCount; ++b) {
        auto* panel = new PushPanel(PatchBankCaptions[b], this);
        panel->setObjectName(QString("PBnCom%1").arg(b));
        panel->setMinimumWidth(44);
        panel->setAlignment(Qt::AlignCenter);
        tools->addWidget(panel);
        banks_->add(panel);
    }
    // The bank is first chosen with item -1. A bank without a list shows its rows at once; a bank
    // with a list shows an empty grid and then offers its items. Picking an item refills the grid
    // with that item's rows, and dismissing the popup leaves the grid empty.
    connect(banks_, &OptionGroup::chosenChanged, this, [this](int b) {
        const auto bank = static_cast<PatchBank>(b);
        chooseBank(bank, -1);
        const std::vector<std::string> items = PatchBankItems(rhythm_, bank, editor_.lists);
        if (items.empty()) return;
        const int item = PopUp(items, bankPanel(bank));
        if (item >= 0) chooseBank(bank, item);
    });
    tools->addSpacing(8);
    autoDp_ = new QCheckBox("Auto Dp", this);
    autoDp_->setObjectName("AutoCk");
    autoDp_->setFocusPolicy(Qt::NoFocus);
    tools->addWidget(autoDp_);
    tools->addStretch(1);
    layout->addLayout(tools);

    patchGrid_ = MakeGrid("PCGrid", {"Bank", "Number", "Name", "Category"}, this);
    rhythmGrid_ = MakeGrid("RTGrid", {"Bank", "Number", "Name"}, this);
    // Both grids sit in the layout and `chooseKind` shows only one of them. Entering a cell
    // chooses its row only while no button is held, so dragging does not apply every row passed
    // over; the click itself chooses. A double-click starts renaming only on a name in the user
    // bank.
    for (Grid* g : {patchGrid_, rhythmGrid_}) {
        layout->addWidget(g, 1);
        g->viewport()->installEventFilter(this);
        connect(g, &Grid::enterCell, this, [this](int row, int) {
            if (!pressing_) chooseRow(row);
        });
        connect(g, &QTableWidget::cellClicked, this, [this](int row, int) { chooseRow(row); });
        connect(g, &QTableWidget::cellDoubleClicked, this, [this](int, int col) {
            if (col == NameColumn && bank_ == PatchBank::User) MainWindow::StartCellEdit(this, grid(), renTxt_);
        });
    }
    // The rename box accepts at most 16 characters, filtered by `KeepPlainAscii`. Each edit
    // renames at once through `rename`, not only when Enter is pressed.
    renTxt_ = new QLineEdit(this);
    renTxt_->setObjectName("RenTxt");
    renTxt_->setToolTip("Rename");
    renTxt_->setMaxLength(16);
    KeepPlainAscii(renTxt_);
    renTxt_->hide();
    connect(renTxt_, &QLineEdit::textEdited, this, &PatchSelectWindow::rename);
    // Enter and loss of focus both end the rename by hiding the box and setting the `keyPreview`
    // property back to true.
    auto finish = [this] {
        renTxt_->hide();
        setProperty("keyPreview", true);
    };
    connect(renTxt_, &QLineEdit::returnPressed, this, finish);
    connect(renTxt_, &QLineEdit::editingFinished, this, finish);

    resize(470, 420);
    // Starts on patches in the user bank, which also fills the grid, before the window registers
    // for view events.
    chooseKind(false);
    editor_.events.add(this);
}

// Unregisters so that the event list keeps no pointer to the destroyed window.
PatchSelectWindow::~PatchSelectWindow() { editor_.events.remove(this); }

// Switching kind always returns to the user bank with no item chosen, so the other kind's bank
// choice is not kept.
void PatchSelectWindow::chooseKind(bool rhythm) {
    rhythm_ = rhythm;
    kind_->setText(rhythm ? "RHYTHM" : "PATCH");
    patchGrid_->setVisible(!rhythm);
    rhythmGrid_->setVisible(rhythm);
    chooseBank(PatchBank::User, -1);
}

// Every change of bank or item ends here. An open rename is dropped because its row is about to be
// replaced, and the group is told which bank button to mark.
void PatchSelectWindow::chooseBank(PatchBank bank, int item) {
    renTxt_->hide();
    bank_ = bank;
    item_ = item;
    banks_->choose(static_cast<int>(bank));
    fillGrid();
}

QString PatchSelectWindow::rowName(const BankEntry& e) const {
    return QString::fromLatin1(BankRowName(editor_.catalogues, rhythm_ ? BankKind::Rhythm : BankKind::Patch, e).c_str());
}

// A bank with a list shows no rows until an item is chosen (`item_ < 0` gives 0 rows); other banks
// use item 0, since `std::max` maps -1 to 0. Rows are collected until `PatchBankEntry` returns
// none, so if 128 rows are reported but entry 100 is missing, 100 rows are shown.
void PatchSelectWindow::fillGrid() {
    entries_.clear();
    const bool listed = !PatchBankItems(rhythm_, bank_, editor_.lists).empty();
    const int rows = listed && item_ < 0 ? 0 : PatchBankRows(rhythm_, bank_);
    for (int r = 0; r < rows; ++r) {
        const auto e = PatchBankEntry(rhythm_, bank_, std::max(0, item_), r, editor_.boards, editor_.lists);
        if (!e) break;
        entries_.push_back(*e);
    }
    DisplayGuard guard(editor_.ctx);  // moving the current cell chooses nothing
    Grid* g = grid();
    // The current cell is cleared before the rows are replaced, so no old cell stays current over
    // the new entries.
    g->setCurrentCell(-1, -1);
    g->setRowCount(static_cast<int>(entries_.size()));
    for (int r = 0; r < g->rowCount(); ++r) {
        const BankEntry& e = entries_[r];
        g->setCellText(r, 0, QString::fromStdString(e.label));
        g->setCellText(r, 1, QString::fromStdString(e.number));
        g->setCellText(r, NameColumn, rowName(e));
        if (!rhythm_)
            g->setCellText(r, CategoryColumn, QString::fromStdString(BankRowCategory(editor_.catalogues, editor_.lists, e)));
    }
}

// Rows chosen during a display update, and rows outside `entries_` (such as -1), are ignored. If
// `ApplyPartPatch` refuses the entry, nothing more happens. Otherwise both navigator windows are
// hidden, and with Auto Dp checked `ShowNameWindow` gets 3 when the part now plays a rhythm set
// and 2 otherwise.
void PatchSelectWindow::chooseRow(int row) {
    if (editor_.ctx.displayInProgress || row < 0 || row >= static_cast<int>(entries_.size())) return;
    const BankEntry& e = entries_[row];
    const int part = editor_.ctx.currentPart;
    if (!editor_.perf.ApplyPartPatch(part, e.msb, e.lsb, e.program)) return;
    frame_.hideChild("N_Patch");
    frame_.hideChild("N_Rhythm");
    if (autoDp_->isChecked()) frame_.ShowNameWindow(editor_.perf.part(part).patch.rhythm ? 3 : 2);
}

// The user bank's names: stored and sent at the start of the user entry's
// common block, then handed to the receive path as if the instrument had
// sent them, which refreshes the catalogue and every list of names.
void PatchSelectWindow::rename(const QString& text) {
    // The row being renamed comes from the box's `tag` property. An edit counts only while the box
    // is visible, the user bank is listed and the row is in range. The cell is then redrawn from
    // the catalogue, so it shows what the catalogue now holds.
    const int row = renTxt_->property("tag").toInt();
    if (!renTxt_->isVisible() || bank_ != PatchBank::User || row < 0 || row >= static_cast<int>(entries_.size())) return;
    RenameUserEntry(editor_, rhythm_ ? BankKind::Rhythm : BankKind::Patch, row, text.toUtf8().toStdString());
    grid()->setCellText(row, NameColumn, rowName(entries_[row]));
}

// Reacts only to renames in the user area of the kind now shown, and only while the user bank is
// listed. `n` is the entry's row and is checked against `entries_`.
void PatchSelectWindow::userNameChanged(Area area, int n) {
    if (bank_ != PatchBank::User || area != (rhythm_ ? Area::UserRhythm : Area::UserPatch)) return;
    if (n >= 0 && n < static_cast<int>(entries_.size())) grid()->setCellText(n, NameColumn, rowName(entries_[n]));
}

// A press on either grid drops an open rename and sets `pressing_` until release, so entering
// cells does not choose while the button is held. No event is consumed; the base filter still
// decides.
bool PatchSelectWindow::eventFilter(QObject* watched, QEvent* e) {
    if (watched == patchGrid_->viewport() || watched == rhythmGrid_->viewport()) {
        if (e->type() == QEvent::MouseButtonPress) {
            renTxt_->hide();
            pressing_ = true;
        }
        if (e->type() == QEvent::MouseButtonRelease) pressing_ = false;
    }
    return QWidget::eventFilter(watched, e);
}

// Marks the window active and shows the current part one-based in the title: `currentPart` 0 reads
// "Part: 1".
void PatchSelectWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    editor_.windows.set("D_PatchSel", WindowActive);
    setWindowTitle(QString("Select Patch/Rhythm for Part: %1").arg(editor_.ctx.currentPart + 1));
}

// Hiding the window sets its entry back to loaded rather than active.
void PatchSelectWindow::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    editor_.windows.set("D_PatchSel", WindowLoaded);
}

}  // namespace melkora
