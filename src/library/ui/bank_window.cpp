/*
 * Builds and runs the bank browser windows for patches, performances and rhythm sets, each an MDI
 * child with a tool strip of bank buttons above a grid of entries. A bank button, or an item of
 * its drop-down list, goes through showBank, which stores bank_ and item_, takes the entries into
 * rows_ from BankRows, and writes them into the grid through fillGrid and showRow. Clicking a cell
 * runs RefreshGr, which selects that entry on the editor and may start a progress job. Renaming,
 * category choice and the copy and paste menu act only while the user bank is shown. Cell moves
 * made by the window itself run under a DisplayGuard, and RefreshGr and chooseItem do nothing for
 * patches and rhythm sets while editor_.ctx.displayInProgress is set.
 */
#include "library/ui/bank_window.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

#include "library/ui/edit_menu.h"
#include "patch/patch_params.h"
#include "patch/ui/patch_window.h"
#include "rhythm/ui/rhythm_window.h"
#include "shell/editor.h"
#include "shell/ui/name_label.h"
#include "shell/ui/main_window.h"
#include "system_performance/ui/perform_window.h"

namespace melkora {

namespace {

// Colours of the window, the drop-down lists and their text; LightText also draws the tool-strip
// pictures.
const QColor WindowBack(0, 0, 64), ListBack(64, 0, 0), LightText(192, 192, 255);
const QColor NumberBack(64, 64, 64), NumberText(0, 192, 192);

// Row height in pixels; the widths below are twips and pass through px before use.
constexpr int RowHeight = 18;
constexpr int StripHeight = 30;
constexpr int PatchNameColumn = 2, PatchCategoryColumn = 3;
constexpr int PatchGridRows = 22, PerfGridRowsShown = 16;
constexpr int GridMargin = 300, RhythmBottomMargin = 60;  // twips
// Twip widths of the patch grid's label, number, name and category columns, in the order fillGrid
// and showRow fill them.
constexpr int PatchColumns[] = {660, 420, 1840, 2400};
constexpr int RhythmColumns[] = {600, 420, 1800};
// The whole widths exceed the column sums: 660+420+1840+2400 = 5320 against 5620, and 600+420+1800
// = 2820 against 3040.
constexpr int PatchGridWidth = 5620, RhythmGridWidth = 3040;
// Performance columns alternate number and name, so even columns take 405 twips and odd ones 1800.
constexpr int PerfNumberWidth = 405, PerfNameWidth = 1800;
// Pixel width of every drop-down bank list.
constexpr int ListWidth = 64;
constexpr int SmallPoints = 8;

// The small pictures of the tool strip: receive names (an arrow into a
// tray), maximise (a window) and hide (a bar).
QPixmap Picture(int which) {
    QPixmap pic(16, 16);
    pic.fill(Qt::transparent);
    QPainter p(&pic);
    p.setPen(QPen(LightText, 1.5));
    // Any value other than 0 or 1 draws the hide bar.
    if (which == 0) {
        p.drawLine(8, 1, 8, 10);
        p.drawLine(4, 6, 8, 10);
        p.drawLine(12, 6, 8, 10);
        p.drawLine(2, 10, 2, 14);
        p.drawLine(2, 14, 14, 14);
        p.drawLine(14, 14, 14, 10);
    } else if (which == 1) {
        p.drawRect(3, 3, 10, 10);
        p.drawLine(3, 5, 13, 5);
    } else {
        p.drawLine(3, 12, 13, 12);
    }
    return pic;
}

// The names and texts of each kind's window.
struct WindowTexts {
    // window names the MDI child, grid the grid widget, editor the editor's child window that
    // editorWindow looks up, and nameLabel the label in it that rename updates.
    const char *window, *title, *grid, *editor, *nameLabel, *receiveNames;
};
const WindowTexts& TextsOf(BankKind kind) {
    static const WindowTexts patch{"Bn_PATCH", "Patch Banks", "PCGrid", "F_Patch", "PatchName",
                                   "Receive User Patch Bank Names"};
    static const WindowTexts performance{"Bn_PERF", "Performance Banks", "PFGrid", "D_Perform", "PerfName",
                                         "Receive User Performance Bank Names"};
    static const WindowTexts rhythm{"Bn_RHYTHM", "Rhythm Banks", "RTGrid", "RR_Rhythm", "RhythmName",
                                    "Receive User Rhythm Bank Names"};
    // Any kind other than Patch or Performance gets the rhythm texts.
    return kind == BankKind::Patch ? patch : kind == BankKind::Performance ? performance : rhythm;
}

// Each list starts hidden and is named after its button index; chooseButton places and shows it,
// and NoFocus keeps it from taking keyboard focus.
QListWidget* MakeList(const std::vector<std::string>& items, int button, QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setObjectName(QString("BNList%1").arg(button));
    QPalette pal = list->palette();
    pal.setColor(QPalette::Base, ListBack);
    pal.setColor(QPalette::Text, LightText);
    list->setPalette(pal);
    for (const std::string& item : items) list->addItem(QString::fromStdString(item));
    list->setFocusPolicy(Qt::NoFocus);
    list->hide();
    return list;
}

}  // namespace

// The name InstallBankWindows registers the child under, and the name activated and the paste hook
// use to find it again.
const char* BankWindow::WindowName(BankKind kind) { return TextsOf(kind).window; }

// The grid, bank group and lists must all exist before the closing showBank, which fills the grid
// with the user bank.
BankWindow::BankWindow(Editor& editor, MainWindow& frame, BankKind kind, QWidget* parent)
    : QWidget(parent), editor_(editor), frame_(frame), kind_(kind) {
    setWindowTitle(TextsOf(kind).title);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, WindowBack);
    pal.setColor(QPalette::WindowText, LightText);
    setPalette(pal);
    // The small type the column widths are made for.
    QFont small = font();
    small.setPointSize(SmallPoints);
    setFont(small);

    // ---- tool strip
    tool_ = new QWidget(this);
    tool_->setObjectName("SSTool");
    auto* lines = new QVBoxLayout(tool_);
    lines->setContentsMargins(3, 3, 3, 3);
    lines->setSpacing(2);
    auto* top = new QHBoxLayout;
    top->setSpacing(3);
    lines->addLayout(top);
    // The rhythm window is too narrow for one line: its bank buttons take a second.
    QHBoxLayout* buttonLine = top;
    if (kind_ == BankKind::Rhythm) {
        buttonLine = new QHBoxLayout;
        buttonLine->setSpacing(2);
        lines->addLayout(buttonLine);
    }
    // RefreshGr starts the kind's auto display job when this box is checked and the kind has no
    // selectJob.
    autoDp_ = new QCheckBox("Auto Dp", tool_);
    autoDp_->setObjectName("AutoCk");
    autoDp_->setFocusPolicy(Qt::NoFocus);
    top->addWidget(autoDp_);

    // Button index b is the same in banks_, BankButtons(kind_) and lists_, which is why lists_
    // gets a nullptr for each button without items.
    banks_ = new OptionGroup(this);
    const std::vector<BankButton>& buttons = BankButtons(kind_);
    for (int b = 0; b < static_cast<int>(buttons.size()); ++b) {
        auto* panel = new PushPanel(buttons[b].caption, tool_);
        panel->setObjectName(QString("PBnCom%1").arg(b));
        panel->setToolTip(buttons[b].tip);
        panel->setAlignment(Qt::AlignCenter);
        panel->setMinimumWidth(kind_ == BankKind::Rhythm ? 31 : 38);
        buttonLine->addWidget(panel);
        banks_->add(panel);
        const std::vector<std::string> items = BankListItems(kind_, buttons[b].bank, editor_.lists);
        // Buttons with no list items get no list; chooseButton then shows their bank directly.
        lists_.push_back(items.empty() ? nullptr : MakeList(items, b, this));
        if (QListWidget* list = lists_.back())
            connect(list, &QListWidget::currentRowChanged, this, [this, b](int item) {
                // A row of -1, meaning no item, chooses nothing.
                if (item >= 0) chooseItem(b, item);
            });
    }
    // Clicking a bank button reaches chooseButton through the group's chosenChanged.
    connect(banks_, &OptionGroup::chosenChanged, this, &BankWindow::chooseButton);
    top->addSpacing(6);
    // In the rhythm window the stretch comes before the receive picture, pushing it right beside
    // the window panels; in the others it comes after it.
    if (kind_ == BankKind::Rhythm) top->addStretch(1);

    // A plain label that works as a button through eventFilter: a press sinks its frame and a
    // release inside it opens the receive menu.
    recMen_ = new QLabel(tool_);
    recMen_->setObjectName("RecMen");
    recMen_->setPixmap(Picture(0));
    recMen_->setFixedSize(22, 22);
    recMen_->setAlignment(Qt::AlignCenter);
    recMen_->installEventFilter(this);
    top->addWidget(recMen_);
    if (kind_ != BankKind::Rhythm) top->addStretch(1);
    winMax_ = new PushPanel("", tool_);
    winMax_->setObjectName("WinM1");
    winHide_ = new PushPanel("", tool_);
    winHide_->setObjectName("WinM2");
    // Each panel passes its own number (1 for maximise, 2 for hide) to SetWindowState, after
    // closing any open rename editor.
    for (auto [panel, picture, state] : {std::tuple(winMax_, 1, 1), std::tuple(winHide_, 2, 2)}) {
        panel->setPixmap(Picture(picture));
        panel->setFixedSize(22, 22);
        panel->setAlignment(Qt::AlignCenter);
        top->addWidget(panel);
        connect(panel, &PushPanel::clicked, this, [this, state] {
            renTxt_->hide();
            MainWindow::SetWindowState(this, state);
        });
    }

    // ---- grid
    const int gridRows = kind_ == BankKind::Performance ? PerfGridRows : 0;
    // Performance grids have fixed rows and columns; patch and rhythm grids start empty and get
    // one row per entry of rows_ in fillGrid.
    const int columns = kind_ == BankKind::Patch ? 4 : kind_ == BankKind::Rhythm ? 3 : PerfGridColumns;
    grid_ = new Grid(gridRows, columns, this);
    grid_->setObjectName(TextsOf(kind_).grid);
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setDefaultSectionSize(RowHeight);
    grid_->verticalHeader()->setMinimumSectionSize(RowHeight);
    grid_->setSelectionMode(QAbstractItemView::NoSelection);
    grid_->setWordWrap(false);
    grid_->setTextElideMode(Qt::ElideNone);  // the narrow number columns show their digits whole
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    int gridWidth = 0, gridHeight = 0;
    if (kind_ == BankKind::Performance) {
        for (int c = 0; c < PerfGridColumns; ++c) grid_->setColumnWidth(c, px(c % 2 ? PerfNameWidth : PerfNumberWidth));
        // PerfGridColumns/2 number-and-name pairs, each px(405) + px(1800) wide.
        gridWidth = PerfGridColumns / 2 * (px(PerfNumberWidth) + px(PerfNameWidth));
        // The height shows PerfGridRowsShown rows plus the margin, whatever PerfGridRows is.
        gridHeight = PerfGridRowsShown * RowHeight + px(GridMargin);
    } else {
        const std::span<const int> widths = kind_ == BankKind::Patch ? std::span<const int>(PatchColumns) : std::span<const int>(RhythmColumns);
        for (int c = 0; c < static_cast<int>(widths.size()); ++c) grid_->setColumnWidth(c, px(widths[c]));
        // The columns and the scroll bar beside them.
        gridWidth = px(kind_ == BankKind::Patch ? PatchGridWidth : RhythmGridWidth);
        // Patch and rhythm share this height: 22 rows of 18 pixels, 396 pixels, plus px(300).
        gridHeight = PatchGridRows * RowHeight + px(GridMargin);
    }
    // The viewport gets mouse presses and the grid itself gets key presses.
    grid_->viewport()->installEventFilter(this);
    grid_->installEventFilter(this);
    // Control with C, V, T or R on the grid: the keys of the copy and paste menu.
    for (const Qt::Key key : {Qt::Key_C, Qt::Key_V, Qt::Key_T, Qt::Key_R}) {
        auto* a = new QAction(grid_);
        a->setShortcut(QKeyCombination(Qt::ControlModifier, key));
        // The shortcut fires only while the grid has focus.
        a->setShortcutContext(Qt::WidgetShortcut);
        connect(a, &QAction::triggered, this, [this, key] {
            const int pass = currentPass();
            // Nothing happens with no current entry or an empty bank.
            if (pass >= 0 && !rows_.empty()) BankGridKey(editor_, this, menuCall(pass), key);
        });
        grid_->addAction(a);
    }
    // While a mouse press on the viewport is still down, pressing_ holds this back; the click then
    // selects through cellClicked.
    connect(grid_, &Grid::enterCell, this, [this](int, int) {
        if (kind_ != BankKind::Performance && !pressing_) RefreshGr();
    });
    connect(grid_, &Grid::leaveCell, this, [this](int row, int col) {
        // The number columns of the performance grid keep their own colours.
        if (kind_ == BankKind::Performance && col % 2 == 0)
            if (QTableWidgetItem* it = grid_->item(row, col)) it->setBackground(NumberBack), it->setForeground(NumberText);
    });
    connect(grid_, &QTableWidget::cellClicked, this, [this](int, int) { RefreshGr(); });
    // In the patch grid, a double click on the category column opens the category menu; a double
    // click on a name column (any odd column of the performance grid) starts renaming.
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int, int col) {
        if (kind_ == BankKind::Patch && col == PatchCategoryColumn) chooseCategory();
        else if (col == nameColumn() || (kind_ == BankKind::Performance && col % 2 == 1)) StartRename();
    });

    // One line editor serves every rename; each edit renames at once, and either Return or losing
    // focus hides it again.
    renTxt_ = new QLineEdit(this);
    renTxt_->setObjectName("RenTxt");
    KeepPlainAscii(renTxt_);
    renTxt_->hide();
    connect(renTxt_, &QLineEdit::textEdited, this, &BankWindow::rename);
    connect(renTxt_, &QLineEdit::returnPressed, this, &BankWindow::finishRename);
    connect(renTxt_, &QLineEdit::editingFinished, this, &BankWindow::finishRename);

    // The tool strip's width is what the window needs at least.
    tool_->adjustSize();
    // The window is as wide as the larger of the grid and the tool strip's preferred width.
    const int width = std::max(gridWidth, tool_->sizeHint().width());
    // The rhythm strip takes the height of its two lines; the others use a fixed 30 pixels.
    tool_->setGeometry(0, 0, width, kind_ == BankKind::Rhythm ? tool_->sizeHint().height() : StripHeight);
    grid_->setGeometry(0, tool_->height(), gridWidth, gridHeight);
    resize(width, grid_->y() + gridHeight);
    // Stretched to the frame, never narrower than its grid and tool strip.
    setMinimumWidth(width);

    // Activating this window's own sub-window while it is visible runs activated.
    connect(frame_.mdi(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
        if (sub && sub->widget() == this && isVisible()) activated();
    });
    // The destructor removes this registration again.
    editor_.events.add(this);
    showBank(PatchBank::User, 0);
}

BankWindow::~BankWindow() { editor_.events.remove(this); }

// Null for a button with no list and for an index outside lists_.
QListWidget* BankWindow::bankList(int i) const {
    return i >= 0 && i < static_cast<int>(lists_.size()) ? lists_[i] : nullptr;
}

// Column 1 is the first name column of the performance grid; patches and rhythm sets keep names in
// column 2.
int BankWindow::nameColumn() const { return kind_ == BankKind::Performance ? 1 : PatchNameColumn; }

// The current entry's index: for patch and rhythm the row, checked against rows_; for performances
// the index PerfIndexOfCell gives for the current cell, with the column taken as 0 when there is
// none. -1 means no entry.
int BankWindow::currentPass() const {
    const int row = grid_->currentRow();
    if (row < 0 || grid_->rowCount() == 0) return -1;
    if (kind_ == BankKind::Performance) return PerfIndexOfCell(row, std::max(0, grid_->currentColumn()));
    return row < static_cast<int>(rows_.size()) ? row : -1;
}

// ---- banks -----------------------------------------------------------------------------

void BankWindow::chooseButton(int button) {
    // A button click ends any rename in progress.
    renTxt_->hide();
    // at() throws for a button index outside the kind's buttons.
    const PatchBank bank = BankButtons(kind_).at(button).bank;
    QListWidget* list = bankList(button);
    if (!list) {
        hideLists();
        // The File button stays marked and leaves the shown entries unchanged; only the rhythm
        // window hides its grid.
        if (bank == PatchBank::File) {
            // Marked only; the rhythm window has nothing to show for it.
            if (kind_ == BankKind::Rhythm) grid_->hide();
            return;
        }
        showBank(bank, 0);
        return;
    }
    // Read before hideLists, which hides this list too; it decides below between closing and
    // opening.
    const bool wasVisible = list->isVisible();
    hideLists();
    {
        // Clearing the row with signals blocked keeps the lambda from running, and lets choosing
        // the same item again still emit currentRowChanged.
        const QSignalBlocker quiet(list);
        list->setCurrentRow(-1);
    }
    // The rhythm grid stays hidden while its list is open; showBank or closing the list shows it
    // again.
    if (kind_ == BankKind::Rhythm) grid_->hide();
    // The patch and rhythm windows toggle the list; the performance window shows it.
    // Closing the list chooses nothing: the bank shown before stays.
    if (wasVisible && kind_ != BankKind::Performance) {
        // The group has already marked the clicked button, so the shown bank's button is marked
        // again.
        markShownBank();
        grid_->show();
        return;
    }
    const QWidget* b = bankButton(button);
    const QPoint at = b->mapTo(this, QPoint(0, b->height()));
    // Just below the button and as tall as all its items plus the frame, cut off at the window
    // bottom: 10 items of 16 pixels with a 1-pixel frame give 162 pixels.
    list->setGeometry(at.x(), at.y(), ListWidth,
                      std::min(list->count() * list->sizeHintForRow(0) + 2 * list->frameWidth(), height() - at.y()));
    list->show();
    list->raise();
}

void BankWindow::chooseItem(int button, int item) {
    // Patch and rhythm windows ignore list choices while a display is in progress.
    if (kind_ != BankKind::Performance && editor_.ctx.displayInProgress) return;
    hideLists();
    // The performance button takes the chosen item's text as its caption; showBank puts "CARD"
    // back once another bank is shown.
    if (kind_ == BankKind::Performance) bankButton(button)->setText(bankList(button)->item(item)->text());
    banks_->choose(button);
    showBank(BankButtons(kind_).at(button).bank, item);
}

void BankWindow::hideLists() {
    for (QListWidget* list : lists_)
        if (list) list->hide();
}

void BankWindow::showBank(PatchBank bank, int item) {
    bank_ = bank;
    item_ = item;
    // Undoes a card caption that chooseItem set earlier.
    if (kind_ == BankKind::Performance && bank != PatchBank::Card)
        for (int b = 0; b < banks_->size(); ++b)
            if (BankButtons(kind_)[b].bank == PatchBank::Card) bankButton(b)->setText("CARD");
    markShownBank();
    // rows_ is replaced wholesale, so any pass or selectedRow_ taken before refers to the old
    // entries.
    rows_ = BankRows(kind_, bank, item, editor_.boards, editor_.lists);
    fillGrid();
    grid_->show();
}

void BankWindow::markShownBank() {
    for (int b = 0; b < banks_->size(); ++b)
        if (BankButtons(kind_)[b].bank == bank_) banks_->choose(b);
}

// Rewrites every cell from rows_; updates stay off until the end so the grid repaints once.
void BankWindow::fillGrid() {
    DisplayGuard guard(editor_.ctx);  // moving the current cell chooses nothing
    // Clearing the current cell keeps an old cell from pointing into the new rows.
    grid_->setCurrentCell(-1, -1);
    grid_->setUpdatesEnabled(false);
    if (kind_ == BankKind::Performance) {
        for (int r = 0; r < PerfGridRows; ++r)
            for (int c = 0; c < PerfGridColumns; c += 2) {
                // Even columns show the program numbers of each cell's index and the name beside
                // each is cleared, so cells with no entry in rows_ stay blank.
                grid_->setCellText(r, c, QString::fromStdString(ListText(editor_.lists.ProgramNumberList, PerfIndexOfCell(r, c))));
                QTableWidgetItem* number = grid_->item(r, c);
                number->setTextAlignment(Qt::AlignCenter);
                number->setBackground(NumberBack);
                number->setForeground(NumberText);
                grid_->setCellText(r, c + 1, QString());
            }
        // Names for performances go in by index, and showRow finds each cell.
        for (int n = 0; n < static_cast<int>(rows_.size()); ++n) showRow(n);
    } else {
        grid_->setRowCount(static_cast<int>(rows_.size()));
        for (int r = 0; r < grid_->rowCount(); ++r) {
            grid_->setCellText(r, 0, QString::fromStdString(rows_[r].label));
            grid_->setCellText(r, 1, QString::fromStdString(rows_[r].number));
            grid_->item(r, 1)->setTextAlignment(Qt::AlignCenter);
            showRow(r);
        }
    }
    grid_->setUpdatesEnabled(true);
}

// The name (and category) of row `row`, for performances of index `row`.
void BankWindow::showRow(int row) {
    // Indexes outside rows_ are ignored, so callers may pass any entry number.
    if (row < 0 || row >= static_cast<int>(rows_.size())) return;
    const BankEntry& e = rows_[row];
    const QString name = QString::fromLatin1(BankRowName(editor_.catalogues, kind_, e).c_str());
    const bool perf = kind_ == BankKind::Performance;
    // A performance index fills the columns top to bottom: index PerfGridRows + 3 lands in row 3,
    // column 3.
    const int r = perf ? row % PerfGridRows : row;
    const int c = perf ? 2 * (row / PerfGridRows) + 1 : PatchNameColumn;
    grid_->setCellText(r, c, name);
    // A user slot written (and read back) in this run is shown in bold.
    const bool written = userBankShown() && editor_.transmit.writtenSlots.count({InfoOf(kind_).record, e.index}) > 0;
    QTableWidgetItem* cell = grid_->item(r, c);
    QFont font = cell->font();
    font.setBold(written);
    cell->setFont(font);
    cell->setToolTip(written ? "Written and verified in this session" : QString());
    // For patches row is the grid row, so the category goes beside the name.
    if (kind_ == BankKind::Patch)
        grid_->setCellText(row, PatchCategoryColumn,
                           QString::fromStdString(BankRowCategory(editor_.catalogues, editor_.lists, e)));
}

// Redraws entry n when the area is this kind's user area and the user bank is shown; other banks
// are left alone.
void BankWindow::userNameChanged(Area area, int n) {
    if (area == UserAreaOf(InfoOf(kind_).record) && userBankShown()) showRow(n);
}

// ---- choosing a row --------------------------------------------------------------------

void BankWindow::RefreshGr() {
    // The current entry must lie inside rows_, which the performance index from currentPass is not
    // checked against.
    const int pass = currentPass();
    if (pass < 0 || pass >= static_cast<int>(rows_.size())) return;
    if (kind_ != BankKind::Performance) {
        if (editor_.ctx.displayInProgress) return;
        // Enables the editor window's select switch, if that window and switch exist.
        if (QWidget* w = editorWindow())
            if (QWidget* sw = w->findChild<QWidget*>("SelectSw")) sw->setEnabled(true);
    }
    const BankEntry& e = rows_[pass];
    // Nothing further happens when the editor does not take the entry.
    if (!SelectBankRow(editor_, kind_, e)) return;
    // chooseCategory later sends the category to this remembered row.
    if (kind_ == BankKind::Patch) selectedRow_ = pass;
    // A kind with a selectJob always runs it; otherwise the auto display job runs only with Auto
    // Dp checked.
    if (const char* whole = InfoOf(kind_).selectJob) StartProgressJob(editor_, this, whole, 0);
    else if (autoDp_->isChecked()) StartProgressJob(editor_, this, InfoOf(kind_).autoDisplayJob, 0);
}

// ---- renaming --------------------------------------------------------------------------

void BankWindow::StartRename() {
    const int pass = currentPass();
    // Renaming works only in the user bank and with a current entry.
    if (!userBankShown() || pass < 0) return;
    {
        // The name cell of the current entry; moving there chooses nothing.
        DisplayGuard guard(editor_.ctx);
        const int row = grid_->currentRow();
        // Same cell mapping as showRow: the performance name column of the entry's group, else
        // column 2.
        const int col = kind_ == BankKind::Performance ? 2 * (pass / PerfGridRows) + 1 : PatchNameColumn;
        if (grid_->currentColumn() != col) grid_->setCurrentCell(row, col);
    }
    // Fixed here, so later cell moves do not change which entry the editor renames.
    renameIndex_ = pass;
    MainWindow::StartCellEdit(this, grid_, renTxt_);
}

void BankWindow::rename(const QString& text) {
    // Runs on every keystroke; edits that arrive after the editor was hidden or the bank changed
    // are dropped.
    if (!renTxt_->isVisible() || !userBankShown()) return;
    const auto name = RenameUserEntry(editor_, kind_, renameIndex_, text.toUtf8().toStdString());
    // An empty result means RenameUserEntry took no name; the grid is left as it was.
    if (!name) return;
    // The catalogue and the grid follow through the receive path; the editor's name label too.
    showRow(renameIndex_);
    if (QWidget* w = editorWindow())
        if (auto* l = w->findChild<QLabel*>(TextsOf(kind_).nameLabel)) l->setText(QString::fromLatin1(name->c_str()));
}

// Both Return and editingFinished land here, so it may run twice for one rename; hiding twice does
// nothing more.
void BankWindow::finishRename() {
    renTxt_->hide();
    setProperty("keyPreview", true);
}

void BankWindow::chooseCategory() {
    // Needs a patch row chosen through RefreshGr in the user bank.
    if (!userBankShown() || selectedRow_ < 0) return;
    QMenu menu(this);
    menu.setObjectName("mnuCatgory");
    menu.setProperty("tag", "W");  // opened from the bank window
    for (const std::string& c : editor_.lists.PatchCategoryList) menu.addAction(MenuEntryText(c));
    // Copied before exec, whose event loop can run RefreshGr and move selectedRow_.
    const int row = selectedRow_;
    const QAction* chosen = menu.exec(QCursor::pos());
    if (!chosen) return;
    // The category code is the chosen action's place in the menu, which follows PatchCategoryList
    // order; it is sent as a single byte.
    const auto category = static_cast<std::uint8_t>(menu.actions().indexOf(const_cast<QAction*>(chosen)));
    editor_.patch.SendUserPatchParam(row, block::Common, 0, patch_common::Category, {&category, 1}, true);
    showRow(row);
}

// ---- names from the instrument ----------------------------------------------------------

void BankWindow::receiveNames() {
    renTxt_->hide();
    QMenu menu(this);
    menu.setObjectName("mnuRecNames");
    QAction* item = menu.addAction(TextsOf(kind_).receiveNames);
    // Performances can always receive names; patches only in PatchMode and rhythm sets only in
    // RhythmMode.
    item->setEnabled(kind_ == BankKind::Performance ||
                     editor_.ctx.mode == (kind_ == BankKind::Patch ? PatchMode : RhythmMode));
    // The menu opens under the picture; the request starts only when the item is picked.
    if (menu.exec(recMen_->mapToGlobal(QPoint(0, recMen_->height()))) == item)
        editor_.sequencer.StartNames(UserAreaOf(InfoOf(kind_).record));
}

// ---- keys, mouse, window ----------------------------------------------------------------

bool BankWindow::gridKey(QKeyEvent* e) {
    // Returning true swallows the key. The keypad flag is masked so keypad keys count like their
    // main keys.
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    // Other keys with the control key alone do nothing here.
    if (mods == Qt::ControlModifier) return e->key() != Qt::Key_Control;
    // Typed characters never reach the grid (the player has had them).
    return !e->text().isEmpty() && e->text().at(0).isPrint();
}

bool BankWindow::eventFilter(QObject* watched, QEvent* e) {
    const QEvent::Type type = e->type();
    if (watched == grid_) {
        // Only key presses are filtered on the grid itself.
        if (type == QEvent::KeyPress) return gridKey(static_cast<QKeyEvent*>(e));
    }
    if (watched == grid_->viewport()) {
        if (type == QEvent::MouseButtonPress) {
            // Any press in the grid closes the rename editor and any open bank list.
            renTxt_->hide();
            hideLists();
            const auto* mouse = static_cast<QMouseEvent*>(e);
            if (mouse->button() == Qt::RightButton) {
                const int pass = currentPass();
                if (pass >= 0 && !rows_.empty())
                    MenuEditShowRen(editor_, this,
                                    menuCall(pass),
                                    mouse->globalPosition().toPoint());
                // The right press is swallowed, so the current cell does not move and the menu
                // acts on the entry that was already current.
                return true;
            }
            // Cleared again on release; the enterCell handler holds back RefreshGr meanwhile.
            pressing_ = true;
        }
        if (type == QEvent::MouseButtonRelease) pressing_ = false;
    }
    if (watched == recMen_) {
        if (type == QEvent::MouseButtonPress) {
            recMen_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            return true;
        }
        if (type == QEvent::MouseButtonRelease) {
            recMen_->setFrameStyle(QFrame::NoFrame);
            // Only a release inside the picture opens the menu, so dragging off cancels it.
            if (recMen_->rect().contains(static_cast<QMouseEvent*>(e)->position().toPoint())) receiveNames();
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

EditMenuCall BankWindow::menuCall(int pass) {
    // The flag tells the menu whether the entry is a user one; its rename action comes back
    // through StartRename.
    return {InfoOf(kind_).copyKind, pass, userBankShown(), [this] { StartRename(); }};
}

QWidget* BankWindow::editorWindow() const {
    // Null when the frame has no child of the editor's name.
    const QMdiSubWindow* sub = frame_.child(TextsOf(kind_).editor);
    return sub ? sub->widget() : nullptr;
}

void BankWindow::activated() {
    QWidget* w = editorWindow();
    // Only the cast that matches the editor's type succeeds, so at most one of these three calls
    // runs.
    if (auto* patch = qobject_cast<PatchWindow*>(w)) patch->Enable_Select(false);
    if (auto* perform = qobject_cast<PerformWindow*>(w)) perform->Enable_Select(false);
    if (auto* rhythm = qobject_cast<RhythmWindow*>(w)) rhythm->Enable_Select(false);
    if (kind_ == BankKind::Patch) {
        const bool part = editor_.ctx.mode == PerformanceMode;
        // In performance mode the title names the current part: part 0 shows "Part 1".
        setWindowTitle(part ? QString("Part %1").arg(editor_.ctx.currentPart + 1) : QString("Patch Banks"));
        // A border of its own only when it stands for a performance part.
        if (QMdiSubWindow* sub = frame_.child(WindowName(kind_))) {
            const Qt::WindowFlags flags = part ? Qt::SubWindow | Qt::MSWindowsFixedSizeDialogHint : Qt::FramelessWindowHint;
            // setWindowFlags hides a widget, so the sub-window is shown again, and only when the
            // flags really change.
            if (sub->windowFlags() != (flags | Qt::SubWindow)) {
                sub->setWindowFlags(flags);
                sub->show();
            }
        }
    }
    // Rhythm windows trim their grid height whenever they are activated.
    if (kind_ == BankKind::Rhythm) fitGrid();
}

void BankWindow::fitGrid() {
    if (kind_ == BankKind::Performance) {
        // The performance grid follows the window width; its height stays.
        grid_->resize(std::max(0, width() - grid_->x()), grid_->height());
        return;
    }
    // Rhythm grids leave px(60) free below them; patch grids reach the bottom.
    const int margin = kind_ == BankKind::Rhythm ? px(RhythmBottomMargin) : 0;
    grid_->resize(grid_->width(), std::max(0, height() - grid_->y() - margin));
}

void BankWindow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The tool strip follows the window width; its height stays as the constructor set it.
    tool_->resize(width(), tool_->height());
    fitGrid();
}

void BankWindow::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    // A hidden window keeps no rename editor or drop-down list open.
    renTxt_->hide();
    hideLists();
}

void InstallBankWindows(Editor& editor, MainWindow& frame) {
    for (BankKind kind : {BankKind::Patch, BankKind::Performance, BankKind::Rhythm}) {
        auto* window = new BankWindow(editor, frame, kind);
        QMdiSubWindow* sub = frame.addChildWindow(BankWindow::WindowName(kind), window);
        // The patch window's flags change again in activated, depending on the mode.
        sub->setWindowFlags(Qt::FramelessWindowHint);
        QSize size = window->size();
        // Beside its editor: the performance browser at the performance window's
        // right, as tall as it; the rhythm browser as tall as the rhythm window.
        const QMdiSubWindow* owner = frame.child(kind == BankKind::Performance ? "D_Perform" : "RR_Rhythm");
        // Performance and rhythm windows grow to their editor's height but never shrink; the patch
        // window keeps its own size.
        if (owner && kind != BankKind::Patch) size.setHeight(std::max(size.height(), owner->height()));
        sub->resize(size);
        // Set at the owner's width and top, so it sits right beside a performance window that
        // starts at x 0.
        if (owner && kind == BankKind::Performance) frame.placeChild("Bn_PERF", {owner->width(), owner->y()});
    }
    // After a paste into a user entry its row is chosen again.
    editor.clipboard.afterPasteWrite = [&frame](RecordKind record, int) {
        // The record's kind selects the window; the int argument is not used.
        if (QMdiSubWindow* sub = frame.child(BankWindow::WindowName(InfoOf(record).kind)))
            if (auto* w = qobject_cast<BankWindow*>(sub->widget())) w->RefreshGr();
    };
}

}  // namespace melkora
