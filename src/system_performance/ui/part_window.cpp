/*
 * Shows the performance parts as a grid: six patch columns (number, bank, program, name, category,
 * type) followed by 29 parameter columns, mapped to part offsets by ColumnOffsets. Choosing a cell
 * selects the part and lays push panels over its first cells. For slider offsets, it also points
 * one shared slider at that part and offset. Slider edits go to editor_.perf.ApplyPerfPart. Cells
 * are filled from parameterShown, partPatchShown, and the name and category shown for each part's
 * patch or rhythm slot.
 */
#include "system_performance/ui/part_window.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include "patch/patch_params.h"
#include "shell/editor.h"
#include "shell/ui/main_window.h"
#include "system_performance/ui/part_menu.h"
#include "system_performance/ui/perform_window.h"

namespace melkora {

namespace {

// The part offsets of columns 6..34, in column order.
constexpr int ColumnOffsets[] = {0,  27, 7,  8,  28, 29, 30, 1,  2,  3,  17, 18, 19, 20, 31,
                                 32, 21, 9,  10, 11, 12, 13, 14, 15, 22, 23, 24, 25, 26};
// Every parameter column must have exactly one entry in ColumnOffsets.
static_assert(std::size(ColumnOffsets) == PartWindow::Columns - PartWindow::FirstParamColumn);

const char* const PatchHeadings[] = {"", "Bank", "Prg", "Patch Name", "Category", "Tp"};
// These are the widths of the six patch columns; every parameter column is ParamColumnWidth wide.
constexpr int PatchColumnWidths[] = {28, 44, 36, 104, 100, 28};
constexpr int NameColumn = 3;  // "Patch Name", then "Category"
constexpr int ParamColumnWidth = 40;

// Offsets described and edited with the slider; 2, 3 and 32 only show their values.
bool SliderOffset(int offset) { return offset == 0 || offset == 1 || (offset >= 7 && offset <= 31); }

QSlider::TickPosition TickStyle(int offset) {
    switch (offset) {
        case 7: case 15: case 28: case 29: case 30: return QSlider::NoTicks;
        case 13: case 22: return QSlider::TicksBelow;
        default: return QSlider::TicksBothSides;
    }
}

// This is the slider width in twips, turned into pixels by px in showSlider. It is 2025 unless the
// offset is listed.
int SliderTwips(int offset) {
    switch (offset) {
        case 1: case 27: return 600;
        case 11: case 12: case 14: return 900;
        default: return 2025;
    }
}

}  // namespace

int PartWindow::ColumnOffset(int column) {
    const int i = column - FirstParamColumn;
    // Patch columns and columns past the table give -1, which SliderOffset rejects.
    return i >= 0 && i < static_cast<int>(std::size(ColumnOffsets)) ? ColumnOffsets[i] : -1;
}

int PartWindow::OffsetColumn(int offset) {
    // Offsets 4, 5, 6 and 16 have no column and give -1, so parameterShown ignores them.
    for (int i = 0; i < static_cast<int>(std::size(ColumnOffsets)); ++i)
        if (ColumnOffsets[i] == offset) return FirstParamColumn + i;
    return -1;
}

PartWindow::PartWindow(Editor& editor, MainWindow& frame, PartMenu& menu, QWidget* parent)
    : QWidget(parent), editor_(editor), frame_(frame), menu_(menu) {
    setWindowTitle("Parts");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);

    auto* strip = new QHBoxLayout;
    desc_ = new QLabel(this);
    desc_->setObjectName("Desc");
    desc_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    desc_->setFixedWidth(190);
    slider_ = new ParamSlider(Qt::Horizontal, &editor_.ctx.displayInProgress, this);
    slider_->setObjectName("SlidS");
    slider_->hide();
    connect(slider_, &ParamSlider::edited, this, [this](int v) {
        // Until a slider cell is chosen, sliderOffset_ is -1 and edits are dropped. Otherwise the
        // value goes to the selected part with the slider as source, which parameterShown uses to
        // avoid moving it back.
        if (sliderOffset_ >= 0) editor_.perf.ApplyPerfPart(editor_.ctx.currentPart, sliderOffset_, v, slider_);
    });
    sliderValue_ = new ValuePanel(this);
    sliderValue_->setObjectName("SlidV");
    sliderValue_->setFixedWidth(56);
    edit_ = new PushPanel("Edit", this);
    edit_->setObjectName("SSRec1");
    edit_->setToolTip("Edit Patch in Part");
    receive_ = new PushPanel("Receive", this);
    receive_->setObjectName("SSRec0");
    receive_->setToolTip("Receive Parts from XV");
    for (PushPanel* b : {edit_, receive_}) b->setFixedSize(70, 22);
    connect(edit_, &PushPanel::clicked, this, [this] { openPartEditor(); });
    connect(receive_, &PushPanel::clicked, this, [this] { GetAllParts(); });
    strip->addWidget(desc_);
    strip->addWidget(slider_);
    strip->addWidget(sliderValue_);
    strip->addStretch(1);
    strip->addWidget(edit_);
    strip->addWidget(receive_);
    layout->addLayout(strip);

    grid_ = new Grid(PerfShownParts, Columns, this);
    grid_->setObjectName("PrGrid");
    grid_->verticalHeader()->hide();
    grid_->setSelectionMode(QAbstractItemView::NoSelection);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->horizontalHeader()->setMinimumSectionSize(16);
    grid_->verticalHeader()->setDefaultSectionSize(20);
    QStringList headings;
    for (int c = 0; c < Columns; ++c) {
        const int offset = ColumnOffset(c);
        // Patch columns take the fixed headings, and parameter columns take the part short label
        // of their offset.
        headings << (offset < 0 ? QString(PatchHeadings[c]) : QString::fromUtf8(PartShortLabel(offset).data()));
        grid_->setColumnWidth(c, c < FirstParamColumn ? PatchColumnWidths[c] : ParamColumnWidth);
    }
    grid_->setHorizontalHeaderLabels(headings);
    for (int p = 0; p < PerfShownParts; ++p) {
        // Column 0 shows the part number padded to two digits; for example, part index 0 shows
        // "01".
        grid_->setCellText(p, 0, QString("%1").arg(p + 1, 2, 10, QChar('0')));
        for (int c = 1; c < Columns; ++c) grid_->setCellText(p, c, {});
    }
    grid_->setMinimumHeight(grid_->horizontalHeader()->height() + PerfShownParts * 20 + 4);
    layout->addWidget(grid_, 1);
    connect(grid_, &Grid::enterCell, this, [this](int row, int column) { chooseCell(row, column); });
    // A click on a part's patch (bank, number, name, category) opens the patch selection for it.
    connect(grid_, &QTableWidget::cellClicked, this, [this](int row, int column) {
        // The patch selection opens only for the selected part's row while its overlays are shown.
        // Column 0 and the Tp column never open it here.
        if (column > 0 && column < TpColumn && row == editor_.ctx.currentPart && overlaysShown())
            frame_.openWindow("D_PatchSel");
    });
    grid_->viewport()->installEventFilter(this);
    for (QScrollBar* bar : {grid_->horizontalScrollBar(), grid_->verticalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, [this] { hideOverlays(); });

    for (int i = 0; i < Overlays; ++i) {
        auto* panel = new PushPanel({}, grid_->viewport());
        panel->setObjectName(QString("PartLab%1").arg(i));
        panel->hide();
        connect(panel, &PushPanel::pressed, this, [this, panel](int button) {
            // Button 2 opens the part menu just below the panel.
            if (button == 2) menu_.showPartMenu(panel->mapToGlobal(QPoint(0, panel->height())));
        });
        connect(panel, &PushPanel::clicked, this, [this, i, panel] {
            // Panel 0, over the part number, opens the part menu on a click; the other panels open
            // the patch selection.
            if (i == 0) menu_.showPartMenu(panel->mapToGlobal(QPoint(0, panel->height())));
            else frame_.openWindow("D_PatchSel");
        });
        overlays_[i] = panel;
    }
    editor_.events.add(this);
}

PartWindow::~PartWindow() { editor_.events.remove(this); }

void PartWindow::Set_Form() {
    DisplayGuard guard(editor_.ctx);
    for (int p = 0; p < PerfShownParts; ++p) editor_.perf.ShowPerfPart(p);
}

void PartWindow::GetAllParts() {
    hideOverlays();
    RunRequestJob(editor_, this, "RAPR");
}

// Any cell of a row selects its part; the patch columns do no more.
void PartWindow::chooseCell(int row, int column) {
    // This is ignored while the display is being filled, so current-cell changes made during a
    // fill do not reselect a part.
    if (editor_.ctx.displayInProgress || row < 0 || row >= PerfShownParts) return;
    editor_.ctx.currentPart = row;
    // Listeners hear of the new part before the overlays and slider follow it.
    editor_.events.editPositionChanged();
    layOverlays(row);
    // The Tp column opens the part's editor instead of moving the slider.
    if (column == TpColumn) {
        openPartEditor();
        return;
    }
    const int offset = ColumnOffset(column);
    if (SliderOffset(offset)) showSlider(row, offset);
    // The slider edits the selected part: it follows it to the new row.
    else if (sliderOffset_ >= 0) showSlider(row, sliderOffset_);
}

void PartWindow::layOverlays(int row) {
    for (int i = 0; i < Overlays; ++i) {
        PushPanel* panel = overlays_[i];
        // Each overlay covers cell i of the row and copies its text with a trailing space.
        panel->setGeometry(grid_->visualRect(grid_->model()->index(row, i)));
        panel->setText(grid_->cellText(row, i) + " ");
        panel->show();
        panel->raise();
    }
}

void PartWindow::hideOverlays() {
    for (PushPanel* panel : overlays_) panel->hide();
}

void PartWindow::showSlider(int part, int offset) {
    desc_->setText(QString(" %1: %2")
                       .arg(part + 1, 2, 10, QChar('0'))
                       .arg(QString::fromUtf8(PartParamName(offset).data(), static_cast<int>(PartParamName(offset).size()))));
    sliderOffset_ = offset;
    const int lo = PartParamMin(offset), hi = PartParamMax(offset, editor_.edits.lists());
    const int ticks = PartParamTicks(offset);
    slider_->show(lo);  // no edit while the range changes
    slider_->setRange(lo, hi);
    slider_->setTickPosition(TickStyle(offset));
    // The ticks are spread over the range. For example, lo 0, hi 127 and 5 ticks give 127 / 4 =
    // 31. The max(1, ...) calls avoid division by zero when ticks is 0 or 1, and an interval of 0
    // on narrow ranges.
    slider_->setTickInterval(std::max(1, (hi - lo) / std::max(1, ticks - 1)));
    slider_->setFixedWidth(px(SliderTwips(offset)));
    // The slider starts where the part's value is, so that a move edits from there.
    if (const Row* row = PerfPartKind.row(offset)) slider_->show(editor_.edits.value(*row, PerfOps::partBlock(part)));
    // The value panel copies the grid text, so it shows the formatted value rather than the raw
    // number.
    sliderValue_->setText(grid_->cellText(part, OffsetColumn(offset)));
    slider_->setVisible(true);
}

void PartWindow::openPartEditor() {
    const bool rhythm = editor_.perf.part(editor_.ctx.currentPart).patch.rhythm;
    // The part's patch (or rhythm set) navigator; until it exists, the common editor of the part's sound.
    if (frame_.child(rhythm ? "N_Rhythm" : "N_Patch")) frame_.ShowNameWindow(rhythm ? 3 : 2);
    else if (rhythm) frame_.ShowRhythmEditor(0);
    else frame_.ShowPatchEditor(0);
}

void PartWindow::showSoundOfPart(const ParamShown& s) {
    // For sound slots, the part number travels in ref.selector.
    const int part = s.ref.selector;
    if (s.ref.block != block::Common || part < 0 || part >= PerfShownParts) return;
    const bool rhythm = s.ref.area == Area::RhythmSlot;
    const int msb = editor_.images.FetchByte(Area::TempPerformance, 0, block::Part, part, perf_part::BankMsb);
    // The bank MSB stored for the part decides whether it plays a rhythm set. A name from the
    // other kind of slot is ignored, so it cannot overwrite the cell.
    if (PlaysRhythm(msb) != rhythm) return;
    const QString text = QString::fromLatin1(s.text.data(), static_cast<int>(s.text.size()));
    if (s.offset == patch_common::Name) setSoundCell(part, NameColumn, text);
    // Only patches fill the category column; rhythm slots never do.
    if (!rhythm && s.offset == patch_common::Category) setSoundCell(part, NameColumn + 1, text);
}

void PartWindow::setSoundCell(int part, int column, const QString& text) {
    grid_->setCellText(part, column, text);
    // The overlay is updated too when it covers this cell of the selected part.
    if (part == editor_.ctx.currentPart && overlaysShown() && column < Overlays) overlays_[column]->setText(text + " ");
}

void PartWindow::parameterShown(const ParamShown& s) {
    // Patch and rhythm slot texts go to the sound columns. Everything else must be a part block of
    // the temporary performance.
    if (s.ref.area == Area::PatchSlot || s.ref.area == Area::RhythmSlot) return showSoundOfPart(s);
    if (s.ref.area != Area::TempPerformance || s.ref.block != block::Part || s.ref.index >= PerfShownParts) return;
    const int column = OffsetColumn(s.offset);
    if (column < 0) return;
    const QString text = QString::fromUtf8(s.text.data(), static_cast<int>(s.text.size()));
    grid_->setCellText(s.ref.index, column, text);
    // Only the selected part's slider offset updates the value panel and the slider.
    if (s.ref.index != editor_.ctx.currentPart || s.offset != sliderOffset_) return;
    sliderValue_->setText(text);
    // The slider is not moved back when it caused the edit itself.
    if (s.source != slider_) slider_->show(s.value);
}

void PartWindow::partPatchShown(const PartPatchShown& s) {
    if (s.part < 0 || s.part >= PerfShownParts) return;
    const std::string* texts[] = {&s.bank, &s.program, &s.name, &s.category, &s.tag};
    // Columns 1..5 receive the bank, program, name, category and tag.
    for (int i = 0; i < 5; ++i) grid_->setCellText(s.part, i + 1, QString::fromStdString(*texts[i]));
    if (s.part == editor_.ctx.currentPart && overlaysShown())
        for (int i = 1; i < Overlays; ++i) overlays_[i]->setText(grid_->cellText(s.part, i) + " ");
}

bool PartWindow::eventFilter(QObject* watched, QEvent* e) {
    // Releasing the mouse on a cell while the overlay panels are hidden chooses it again.
    if (watched == grid_->viewport() && e->type() == QEvent::MouseButtonRelease && !overlaysShown() &&
        static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        const QModelIndex at = grid_->indexAt(static_cast<QMouseEvent*>(e)->position().toPoint());
        if (at.isValid() && at.row() == grid_->currentRow() && at.column() == grid_->currentColumn())
            chooseCell(at.row(), at.column());
    }
    // QWidget::eventFilter passes the event on, so the grid still handles the release.
    return QWidget::eventFilter(watched, e);
}

void PartWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    editor_.windows.set("D_Part", WindowActive);
    // Every show redraws all shown parts from the store; nothing is requested from the instrument
    // here.
    Set_Form();
}

void PartWindow::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    editor_.windows.set("D_Part", WindowLoaded);
}

}  // namespace melkora
