/*
 * Edits the voice reserve of each shown part of the temporary performance through a grid and one
 * slider. The grid has one row per part: a caption, plus a value text that parameter events fill
 * in. Entering a row places the slider beside it, with a range taken from the voices still free.
 * Slider edits go to the performance model with the slider as their source, so the echo updates
 * the cell without moving the slider back. The window caption shows the rest, set by Set_Form and
 * by the voiceReserveRest event.
 */
#include "system_performance/ui/reserve_window.h"

#include <QHeaderView>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <algorithm>

#include "shell/editor.h"

namespace melkora {

namespace {
constexpr int Rows = PerfShownParts;
constexpr int RowHeight = 20, NameWidth = 130, ValueWidth = 52, SliderWidth = 180;
constexpr int Margin = px(400);  // kept free right of the slider
const QPoint GridAt{px(120), px(120)};
}  // namespace

VoiceReserveWindow::VoiceReserveWindow(Editor& editor, QWidget* parent) : QWidget(parent), editor_(editor) {
    setWindowTitle("Voice Reserve");
    grid_ = new Grid(Rows, 2, this);
    grid_->setObjectName("PrGrid");
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    grid_->setSelectionMode(QAbstractItemView::NoSelection);
    grid_->move(GridAt);
    slider_ = new ParamSlider(Qt::Horizontal, &editor_.ctx.displayInProgress, this);
    slider_->setObjectName("Slid");
    slider_->setTickPosition(QSlider::TicksBelow);
    slider_->hide();
    connect(grid_, &Grid::enterCell, this, [this](int row, int) { chooseRow(row); });
    // The slider sits at fixed coordinates over one row, so scrolling the grid hides it rather
    // than leaving it beside the wrong row.
    connect(grid_->verticalScrollBar(), &QScrollBar::valueChanged, slider_, &QWidget::hide);
    connect(slider_, &ParamSlider::edited, this, [this](int v) {
        // Edits made while no row has been chosen (row_ still -1) are dropped.
        if (row_ >= 0) editor_.perf.ApplyVoiceReserve(row_, v, slider_);
    });
    layoutGrid();
    resize(GridAt.x() + grid_->width() + Margin, GridAt.y() + grid_->height() + px(120));
    setMinimumSize(size());  // the frame opens the window at this size
    editor_.events.add(this);
}

VoiceReserveWindow::~VoiceReserveWindow() { editor_.events.remove(this); }

void VoiceReserveWindow::layoutGrid() {
    grid_->setColumnWidth(0, NameWidth);
    grid_->setColumnWidth(1, ValueWidth);
    for (int r = 0; r < Rows; ++r) {
        grid_->setRowHeight(r, RowHeight);
        grid_->setCellText(r, 0, QString(" Voice Reserve %1").arg(r + 1));
    }
    // The frame is counted on both sides so the grid fits its cells exactly: Rows rows of 20
    // pixels give a height of Rows * 20 plus twice the frame width.
    const int frame = 2 * grid_->frameWidth();
    grid_->resize(NameWidth + ValueWidth + frame, Rows * RowHeight + frame);
}

void VoiceReserveWindow::Set_Form() {
    // Each stored byte of the buffer image is applied under the display guard, which keeps
    // Set_Form from sending anything.
    DisplayGuard guard(editor_.ctx);
    for (int p = 0; p < Rows; ++p)
        editor_.perf.ApplyVoiceReserve(
            p, editor_.images.FetchByte(Area::TempPerformance, 0, block::Common, 0, perf_common::VoiceReserve(p)));
    setWindowTitle(QString::fromStdString(VoiceReserveCaption(editor_.perf.VoiceReserveRest())));
}

// The slider offers what is left to reserve with the row's own voices
// counted in, so the row can keep or grow its reserve up to the whole rest.
void VoiceReserveWindow::chooseRow(int row) {
    if (row < 0 || row >= Rows) return;
    row_ = row;
    const int own = editor_.images.FetchByte(Area::TempPerformance, 0, block::Common, 0, perf_common::VoiceReserve(row));
    // For example, with 10 voices left and 4 held by this row, the slider runs 0..14, capped at
    // FullReserve.
    const int maximum = std::clamp(editor_.perf.VoiceReserveRest() + own, 0, perf_common::FullReserve);
    {
        DisplayGuard guard(editor_.ctx);  // setting the range moves no voices
        slider_->setRange(0, maximum);
        slider_->setTickInterval(1);
        // The handle is kept inside the range even when the stored reserve exceeds the capped
        // maximum.
        slider_->show(std::min(own, maximum));
    }
    const int frame = grid_->frameWidth();
    // The slider goes right of the value column, at the top of the row; the scroll offset is not
    // counted, because scrolling hides the slider.
    slider_->setGeometry(grid_->x() + frame + NameWidth + ValueWidth, grid_->y() + frame + RowHeight * row, SliderWidth,
                         RowHeight);
    slider_->setVisible(true);
    // Widen the window when the slider and the margin do not fit.
    const int needed = slider_->geometry().right() + 1 + Margin;
    if (needed > width()) {
        // Inside an MDI subwindow the subwindow grows by the shortfall: if 700 is needed and the
        // width is 600, it widens by 100.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->resize(sub->width() + needed - width(), sub->height());
        else resize(needed, height());
    }
}

void VoiceReserveWindow::parameterShown(const ParamShown& s) {
    if (!(s.ref == BlockRef{Area::TempPerformance, 0, block::Common, 0})) return;
    // Reserves sit at consecutive offsets, so an offset two past VoiceReserve(0) is row 2, the
    // third part.
    const int row = s.offset - perf_common::VoiceReserve(0);
    if (row < 0 || row >= Rows) return;
    grid_->setCellText(row, 1, QString::fromLatin1(s.text.data(), static_cast<int>(s.text.size())));
    // Only the chosen row moves the slider, and never for a change the slider itself sent, so a
    // drag is not reset under the pointer.
    if (row == row_ && s.source != slider_) slider_->show(s.value);
}

void VoiceReserveWindow::voiceReserveRest(int rest) {
    setWindowTitle(QString::fromStdString(VoiceReserveCaption(rest)));
}

void VoiceReserveWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    editor_.windows.set("D_Reserv", WindowActive);
    // The grid is laid out again before Set_Form refills every row and the caption.
    layoutGrid();
    Set_Form();
}

void VoiceReserveWindow::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    editor_.windows.set("D_Reserv", WindowLoaded);
}

}  // namespace melkora
