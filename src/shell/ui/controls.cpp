/*
 * Implements the window controls: sliders that tell user edits apart from displayed values,
 * label-based value and push panels, a group with one lit member, a grid that paints its current
 * cell and takes file drops, a middle-elided label, a numbered status bar, and ControlSheet.
 * ControlSheet builds widgets from declarations and binds them by parameter offset. Edits flow
 * from a slider's valueChanged through edited into the sheet's apply callback. Stored values flow
 * back through ControlSheet::show, which sets sliders quietly. The display flag pointer given to
 * the sheet is shared by every slider it builds and silences edits while it is set.
 */
#include "shell/ui/controls.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>

#include "shell/modes.h"
#include "shell/ui/key_codes.h"

namespace melkora {

QString MenuEntryText(const std::string& text) {
    return text.empty() ? QString("-No Assign-") : QString::fromStdString(text);
}

// ---- ParamSlider -------------------------------------------------------------

ParamSlider::ParamSlider(Qt::Orientation orientation, const bool* displayFlag, QWidget* parent)
    : QSlider(orientation, parent), displayFlag_(displayFlag) {
    // Strong focus lets a slider take focus by tab or click, so its keys reach keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QSlider::valueChanged, this, [this](int v) {
        // Two things stop a report: quiet_ during show(), and the shared flag. A null flag pointer
        // leaves only quiet_.
        if (quiet_ || (displayFlag_ && *displayFlag_)) return;
        emit edited(v);
    });
}

void ParamSlider::show(int value) {
    // setValue emits valueChanged synchronously, so the handler sees quiet_ set. An unchanged
    // value emits nothing.
    quiet_ = true;
    setValue(value);
    quiet_ = false;
}

void ParamSlider::keyPressEvent(QKeyEvent* e) {
    const int code = virtualKeyCode(e);
    // Up (38) and Down (40) step by one in either orientation. setValue keeps the value within the
    // range, and the change is reported as an edit like any other.
    if (code == 38 || code == 40) {
        setValue(value() + (code == 38 ? 1 : -1));
        e->accept();
        return;
    }
    // A horizontal slider also answers the usual keys: Left and Right step
    // by one, Page Up and Page Down by a page, Home and End go to the ends.
    const bool usual = code == 37 || code == 39 || (code >= 33 && code <= 36);
    // With Ctrl or Alt held, these keys go to the window instead of moving the slider.
    if (orientation() == Qt::Horizontal && usual && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        QSlider::keyPressEvent(e);
        return;
    }
    // Ignoring the event passes it on to the parent widget.
    e->ignore();  // the window's key handling (and the player) gets it
}

void ParamSlider::mousePressEvent(QMouseEvent* e) {
    // A right press never reaches QSlider, so it does not move the slider or start a drag.
    if (e->button() == Qt::RightButton) {
        emit rightPressed();
        e->accept();
        return;
    }
    QSlider::mousePressEvent(e);
}

void ParamSlider::mouseReleaseEvent(QMouseEvent* e) {
    // released is emitted after every release, whatever the button.
    QSlider::mouseReleaseEvent(e);
    emit released();
}

// ---- panels ------------------------------------------------------------------

ValuePanel::ValuePanel(QWidget* parent) : QLabel(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setAlignment(Qt::AlignCenter);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, colours::PanelBack);
    p.setColor(QPalette::WindowText, colours::GroupChosen);
    setPalette(p);
}

void ValuePanel::mouseReleaseEvent(QMouseEvent* e) {
    // The click counts only if the left button is released inside the panel, so dragging off it
    // cancels.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit clicked();
    QLabel::mouseReleaseEvent(e);
}

PushPanel::PushPanel(const QString& caption, QWidget* parent) : QLabel(caption, parent) {
    setAlignment(Qt::AlignCenter);
    setAutoFillBackground(true);
    setLineWidth(2);
    QPalette p = palette();
    p.setColor(QPalette::Window, colours::PanelBack);
    p.setColor(QPalette::WindowText, colours::GroupMember);
    setPalette(p);
    setBevel(Raised);
}

void PushPanel::setBevel(int bevel) {
    bevel_ = bevel;
    // The frame bevel follows bevel_: sunken for Inset, raised otherwise.
    setFrameStyle(QFrame::Panel | (bevel == Inset ? QFrame::Sunken : QFrame::Raised));
}

void PushPanel::setForeground(const QColor& colour) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, colour);
    setPalette(p);
}

QColor PushPanel::foreground() const { return palette().color(QPalette::WindowText); }

void PushPanel::mousePressEvent(QMouseEvent* e) {
    // A disabled panel ignores both press and release and keeps its bevel.
    if (!isEnabled()) return;
    setBevel(Inset);
    // The button number is 2 for the right button and 1 for any other.
    emit pressed(e->button() == Qt::RightButton ? 2 : 1);
}

void PushPanel::mouseReleaseEvent(QMouseEvent* e) {
    if (!isEnabled()) return;
    setBevel(Raised);
    // Any release raises the panel again, but only a left release inside it counts as a click.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit clicked();
}

void OptionGroup::add(PushPanel* member) {
    // The index captured here is the member's position; members are never removed, so it stays
    // valid.
    const int index = static_cast<int>(members_.size());
    members_.push_back(member);
    member->setForeground(colours::GroupMember);
    // Only a click emits chosenChanged; calling choose() directly changes the colours without a
    // signal.
    connect(member, &PushPanel::clicked, this, [this, index] {
        choose(index);
        emit chosenChanged(index);
    });
}

void OptionGroup::choose(int index) {
    for (PushPanel* m : members_) {
        m->setForeground(colours::GroupMember);
        m->setSelected(false);
    }
    // An index out of range, such as -1, leaves every member unlit and unselected.
    if (index < 0 || index >= size()) return;
    members_[index]->setForeground(colours::GroupChosen);
    members_[index]->setSelected(true);
}

// Returns the first selected member, or -1 when none is selected.
int OptionGroup::chosen() const {
    for (int i = 0; i < size(); ++i)
        if (members_[i]->selected()) return i;
    return -1;
}

// ---- Grid --------------------------------------------------------------------

Grid::Grid(int rows, int cols, QWidget* parent) : QTableWidget(rows, cols, parent) {
    setAcceptDrops(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    QPalette p = palette();
    p.setColor(QPalette::Base, colours::CellBack);
    p.setColor(QPalette::Text, colours::CellText);
    p.setColor(QPalette::Highlight, colours::CellBackEntered);
    p.setColor(QPalette::HighlightedText, colours::CellTextEntered);
    setPalette(p);
    // Qt passes -1 coordinates when there is no previous or new cell. The old cell is restored and
    // leaveCell is emitted before the new one is lit and enterCell is emitted.
    connect(this, &QTableWidget::currentCellChanged, this, [this](int row, int col, int prevRow, int prevCol) {
        if (prevRow >= 0 && prevCol >= 0) {
            paintCell(prevRow, prevCol, colours::CellBack, colours::CellText);
            emit leaveCell(prevRow, prevCol);
        }
        if (row >= 0 && col >= 0) {
            paintCell(row, col, colours::CellBackEntered, colours::CellTextEntered);
            emit enterCell(row, col);
        }
    });
}

void Grid::paintCell(int row, int col, const QColor& back, const QColor& text) {
    QTableWidgetItem* it = item(row, col);
    // The item is created when missing, so an empty cell can still show the highlight.
    if (!it) {
        it = new QTableWidgetItem;
        setItem(row, col, it);
    }
    it->setBackground(back);
    it->setForeground(text);
}

void Grid::setCellText(int row, int col, const QString& text) {
    if (QTableWidgetItem* it = item(row, col))
        it->setText(text);
    else
        setItem(row, col, new QTableWidgetItem(text));
}

QString Grid::cellText(int row, int col) const {
    const QTableWidgetItem* it = item(row, col);
    return it ? it->text() : QString();
}

// Only drags that carry URLs are accepted, so other drops never reach dropEvent.
void Grid::dragEnterEvent(QDragEnterEvent* e) {
    if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}
void Grid::dragMoveEvent(QDragMoveEvent* e) {
    if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}
void Grid::dropEvent(QDropEvent* e) {
    const auto urls = e->mimeData()->urls();
    // Only the first URL is reported; a URL that is not a local file gives an empty path.
    if (urls.isEmpty()) return;
    e->acceptProposedAction();
    emit fileDropped(urls.first().toLocalFile());
}

// ---- ElidedLabel -----------------------------------------------------------------

void ElidedLabel::setFullText(const QString& text) {
    full_ = text;
    elide();
}

void ElidedLabel::elide() {
    // The width is clamped at 0 before eliding. The full text becomes the tool tip only when the
    // shown text was shortened.
    const QString shown = fontMetrics().elidedText(full_, Qt::ElideMiddle, std::max(0, contentsRect().width()));
    QLabel::setText(shown);
    setToolTip(shown == full_ ? QString() : full_);
}

// The width hint is just the minimum width, so long texts never make a layout widen the label.
QSize ElidedLabel::sizeHint() const { return {minimumWidth(), QLabel::sizeHint().height()}; }
QSize ElidedLabel::minimumSizeHint() const { return {minimumWidth(), QLabel::minimumSizeHint().height()}; }

void ElidedLabel::resizeEvent(QResizeEvent* e) {
    QLabel::resizeEvent(e);
    // The contents rectangle has changed, so the text is elided again for the new width.
    elide();
}

// ---- status and progress -----------------------------------------------------

PanelStatusBar::PanelStatusBar(std::span<const int> widths, QWidget* parent) : QStatusBar(parent) {
    // Panels are named Panel1, Panel2 and so on. A width of 0 gives stretch 1 and no minimum
    // width; any other width sets the minimum width and gives stretch 0.
    for (std::size_t i = 0; i < widths.size(); ++i) {
        auto* label = new QLabel(this);
        label->setObjectName(QString("Panel%1").arg(i + 1));
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setContentsMargins(4, 0, 4, 0);
        if (widths[i]) label->setMinimumWidth(widths[i]);
        addWidget(label, widths[i] ? 0 : 1);
        panels_.push_back(label);
    }
}

QLabel* PanelStatusBar::panel(int n) const {
    // Panel numbers are 1-based; a number outside 1..size gives null, which setPanelText and
    // panelText treat as a no-op and an empty text.
    return n >= 1 && n <= static_cast<int>(panels_.size()) ? panels_[n - 1] : nullptr;
}
void PanelStatusBar::setPanelText(int n, const QString& text) {
    if (QLabel* l = panel(n)) l->setText(text);
}
QString PanelStatusBar::panelText(int n) const {
    const QLabel* l = panel(n);
    return l ? l->text() : QString();
}
void PanelStatusBar::setSimpleText(const QString& text) { showMessage(text); }

TransferProgress::TransferProgress(QWidget* parent) : QProgressBar(parent) {
    // The bar runs from 0 to 100 until setMax changes its maximum.
    setRange(0, 100);
    setValue(0);
    setTextVisible(false);
}

// ---- ControlSheet --------------------------------------------------------------

ControlSheet::ControlSheet(QWidget* parent, const bool* displayFlag, Apply apply)
    : QObject(parent), parent_(parent), displayFlag_(displayFlag), apply_(std::move(apply)) {}

void ControlSheet::build(std::span<const ControlDecl> decls) {
    for (const ControlDecl& d : decls) {
        // Twips are converted by integer division: 1500 twips give 100 pixels, and 20 twips give
        // 1.
        const QRect place(px(d.left), px(d.top), px(d.width), px(d.height));
        switch (d.kind) {
            case ControlKind::VSlider:
            case ControlKind::HSlider: {
                auto* s = new ParamSlider(d.kind == ControlKind::VSlider ? Qt::Vertical : Qt::Horizontal, displayFlag_, parent_);
                s->setOffset(d.offset);
                s->setRange(d.minimum, d.maximum);
                s->setGeometry(place);
                if (d.ticks > 1) {
                    s->setTickPosition(QSlider::TicksBothSides);
                    // For example, a range of 0..127 with 5 ticks gives 127 / 4 = 31. The floor of
                    // 1 keeps the interval positive when the range is smaller than the tick count.
                    s->setTickInterval(std::max(1, (d.maximum - d.minimum) / (d.ticks - 1)));
                }
                const int offset = d.offset;
                // The offset is captured by value. An empty apply callback makes edits do nothing.
                connect(s, &ParamSlider::edited, this, [this, offset](int v) {
                    if (apply_) apply_(offset, v);
                });
                // Each kind of control is looked up by offset; a later declaration with the same
                // offset replaces the earlier one in the map.
                sliders_[d.offset] = s;
                break;
            }
            case ControlKind::Value: {
                auto* v = new ValuePanel(parent_);
                v->setGeometry(place);
                const int offset = d.offset;
                connect(v, &ValuePanel::clicked, this, [this, offset] {
                    // The slider is looked up when the panel is clicked, so the order of
                    // declarations does not matter. The cycle's setValue is reported through
                    // edited to apply, like any other change.
                    if (ParamSlider* s = slider(offset)) SetValueCycle(s);
                });
                values_[d.offset] = v;
                break;
            }
            case ControlKind::Caption: {
                auto* c = new QLabel(QString::fromUtf8(d.caption), parent_);
                c->setGeometry(place);
                captions_[d.offset] = c;
                break;
            }
        }
    }
}

ParamSlider* ControlSheet::slider(int offset) const {
    auto it = sliders_.find(offset);
    return it == sliders_.end() ? nullptr : it->second;
}
ValuePanel* ControlSheet::valuePanel(int offset) const {
    auto it = values_.find(offset);
    return it == values_.end() ? nullptr : it->second;
}
QLabel* ControlSheet::caption(int offset) const {
    auto it = captions_.find(offset);
    return it == captions_.end() ? nullptr : it->second;
}

void ControlSheet::show(int offset, int value, const QString& text) {
    // The text is set even when no slider shares the offset.
    if (ParamSlider* s = slider(offset)) s->show(value);
    setText(offset, text);
}

void ControlSheet::setText(int offset, const QString& text) {
    if (ValuePanel* v = valuePanel(offset)) v->setText(text);
}

void SetValueCycle(QSlider* slider) {
    // The integer overload gives the next value of the cycle from the current value and the range.
    // A null slider is ignored.
    if (slider) slider->setValue(melkora::SetValueCycle(slider->value(), slider->minimum(), slider->maximum()));
}

}  // namespace melkora
