/*
 * Builds one block's controls from a binding list and keeps them in step with the editor. build
 * makes a caption and a value label for each binding, plus a slider or an on/off switch where the
 * binding asks for one, and keys them by offset in controls_. User moves go through edit to the
 * apply operation, which is skipped while a display is in progress. fill reads every bound value
 * from the image under a DisplayGuard, and parameterShown updates one control when a notification
 * arrives for the block resolve_ names now. A value label opens a menu of values or steps its
 * slider, and captions can run an outside action.
 */
#include "shell/ui/param_panel.h"

#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "shell/editor.h"

namespace melkora {

namespace {

// Rows of the grid a vertical slider takes.
constexpr int VSliderRows = 8;

// These list rules give a label a menu even when the binding lists no menu entries of its own.
bool HasMenu(const Row& row) {
    return row.rule == Rule::List || row.rule == Rule::ListPlusOne || row.rule == Rule::ListReversed;
}

// A binding's own caption wins over the row's caption.
QLabel* Caption(const Row& row, const char* own, QWidget* parent) {
    const QString text = own ? QString::fromUtf8(own)
                             : QString::fromUtf8(row.caption.data(), static_cast<int>(row.caption.size()));
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

}  // namespace

ParamPanel::ParamPanel(Editor& editor, const BlockKind& kind, Resolve resolve, Apply apply,
                       std::span<const Binding> bindings, QWidget* parent)
    : QWidget(parent), editor_(editor), kind_(kind), resolve_(std::move(resolve)), apply_(std::move(apply)),
      grid_(new QGridLayout(this)) {
    grid_->setContentsMargins(6, 6, 6, 6);
    grid_->setHorizontalSpacing(6);
    grid_->setVerticalSpacing(3);
    build(bindings);
    editor_.events.add(this);
}

ParamPanel::~ParamPanel() { editor_.events.remove(this); }

void ParamPanel::build(std::span<const Binding> bindings) {
    // Each slider gets the same display flag that edit checks.
    const bool* flag = &editor_.ctx.displayInProgress;
    for (const Binding& b : bindings) {
        const Row* row = kind_.row(b.offset);
        // Offsets missing from the block's table, and name rows, get no controls, and the binding
        // is skipped.
        if (!row || row->width == Width::Name) continue;
        Controls& c = controls_[b.offset];
        c.row = row;
        c.menu = b.menu;
        // The upper bound comes from RowMax with the edit lists, so a row's range may depend on
        // those lists.
        const int hi = RowMax(*row, editor_.edits.lists());
        c.value = new ValuePanel(this);
        c.value->setMinimumWidth(row->rule == Rule::WaveName ? 150 : 64);  // wave names are long
        c.value->setFixedHeight(20);
        c.value->setObjectName(QString("value%1").arg(b.offset));
        // Each binding column takes three grid columns (caption, slider, value): binding column 2
        // starts at grid column 6.
        const int column = 3 * b.column;
        switch (b.ctl) {
            case Ctl::VSlider: {
                auto* box = new QWidget(this);
                auto* v = new QVBoxLayout(box);
                v->setContentsMargins(0, 0, 0, 0);
                c.caption = Caption(*row, b.caption, box);
                c.caption->setAlignment(Qt::AlignCenter);
                c.caption->setWordWrap(true);
                c.slider = new ParamSlider(Qt::Vertical, flag, box);
                c.slider->setMinimumHeight(110);
                v->addWidget(c.caption);
                v->addWidget(c.value);
                v->addWidget(c.slider, 1, Qt::AlignHCenter);
                // The box covers VSliderRows rows and all three columns from b.row down, so
                // another binding placed in those rows of the same column would overlap it.
                grid_->addWidget(box, b.row, column, VSliderRows, 3, Qt::AlignTop);
                break;
            }
            case Ctl::HSlider:
                c.slider = new ParamSlider(Qt::Horizontal, flag, this);
                c.slider->setMinimumWidth(150);
                c.caption = Caption(*row, b.caption, this);
                grid_->addWidget(c.caption, b.row, column);
                grid_->addWidget(c.slider, b.row, column + 1);
                grid_->addWidget(c.value, b.row, column + 2);
                break;
            case Ctl::Label:
                c.caption = Caption(*row, b.caption, this);
                grid_->addWidget(c.caption, b.row, column);
                // With no slider, the value label takes the two columns the slider and value would
                // use.
                grid_->addWidget(c.value, b.row, column + 1, 1, 2);
                break;
            case Ctl::Switch:
                c.toggle = new PushPanel("OFF", this);
                c.toggle->setMinimumWidth(64);
                c.toggle->setObjectName(QString("switch%1").arg(b.offset));
                // The switch still has a value label, hidden, so show() and valueLabel() work for
                // it like any other control.
                c.value->hide();
                c.caption = Caption(*row, b.caption, this);
                grid_->addWidget(c.caption, b.row, column);
                grid_->addWidget(c.toggle, b.row, column + 1);
                connect(c.toggle, &PushPanel::clicked, this,
                        [this, offset = b.offset] { edit(offset, controls_[offset].current ? 0 : 1, nullptr); });
                break;
        }
        // Every Ctl case makes a caption, which this line and setCaptionAction rely on.
        c.caption->setObjectName(QString("caption%1").arg(b.offset));
        if (c.slider) {
            c.slider->setOffset(b.offset);
            c.slider->setRange(row->lo, hi);
            c.slider->setObjectName(QString("slider%1").arg(b.offset));
            ParamSlider* s = c.slider;
            // The slider passes itself as source, so the notification that follows does not move
            // it again.
            connect(s, &ParamSlider::edited, this, [this, s, offset = b.offset](int v) { edit(offset, v, s); });
        }
        connect(c.value, &ValuePanel::clicked, this, [this, offset = b.offset] {
            if (labelAction_ && labelAction_(offset)) return;
            Controls& c = controls_[offset];
            // A label with neither a menu nor a slider does nothing on a click.
            if (HasMenu(*c.row) || !c.menu.empty()) openMenu(c);
            else if (c.slider) SetValueCycle(c.slider);
        });
    }
    // A stretching empty row below the last used row keeps the controls at the top of the panel.
    grid_->setRowStretch(grid_->rowCount(), 1);
}

void ParamPanel::setCaptionAction(std::function<void(int offset)> action) {
    captionAction_ = std::move(action);
    // Only the captions built so far get the filter; build runs in the constructor, so every bound
    // caption has it.
    for (auto& [offset, c] : controls_) {
        c.caption->setCursor(Qt::PointingHandCursor);
        c.caption->installEventFilter(this);
    }
}

bool ParamPanel::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
        for (auto& [offset, c] : controls_)
            if (watched == c.caption && c.caption->rect().contains(static_cast<QMouseEvent*>(e)->position().toPoint())) {
                captionAction_(offset);
                return true;
            }
    return QWidget::eventFilter(watched, e);
}

QLabel* ParamPanel::caption(int offset) const {
    auto it = controls_.find(offset);
    return it == controls_.end() ? nullptr : it->second.caption;
}

void ParamPanel::edit(int offset, int value, const void* source) {
    // Moves made while the panel or a notification is showing values are not sent back as edits.
    if (editor_.ctx.displayInProgress) return;
    apply_(offset, value, source);
}

void ParamPanel::openMenu(Controls& c) {
    QMenu menu(this);
    const int hi = RowMax(*c.row, editor_.edits.lists());
    // Values run from lo to hi. With binding menu {"A","B"}, lo 0 and hi 3, values 2 and 3 have no
    // text and are skipped, so the menu has two entries.
    for (int v = c.row->lo; v <= hi; ++v) {
        QString text = c.menu.empty() ? QString::fromStdString(editor_.edits.text(kind_, *c.row, v, resolve_()))
                       : v < static_cast<int>(c.menu.size()) ? QString(c.menu[v]) : QString();
        // An empty text at lo is still offered, named "-No Assign-".
        if (text.isEmpty() && v != c.row->lo) continue;  // values the list leaves unnamed
        if (text.isEmpty()) text = "-No Assign-";
        QAction* a = menu.addAction(text);
        a->setData(v);
        a->setCheckable(true);
        a->setChecked(v == c.current);
    }
    const int offset = c.row->offset;
    // The menu opens under the value label; the chosen value goes out with no source, so every
    // control showing it is updated by the notification.
    if (QAction* chosen = menu.exec(c.value->mapToGlobal(QPoint(0, c.value->height()))))
        edit(offset, chosen->data().toInt(), nullptr);
}

void ParamPanel::show(Controls& c, int value, const QString& text, bool moveSlider) {
    // current is what the switch toggles from and which menu entry is checked.
    c.current = value;
    c.value->setText(text);
    if (c.toggle) {
        c.toggle->setText(value ? "ON" : "OFF");
        c.toggle->setForeground(value ? colours::GroupChosen : colours::GroupMember);
    }
    if (c.slider && moveSlider) c.slider->show(value);
}

void ParamPanel::fill() {
    const BlockRef ref = resolve_();
    // The guard stays in place for the whole loop, so no slider move during the refill is taken as
    // an edit.
    DisplayGuard guard(editor_.ctx);
    for (auto& [offset, c] : controls_) {
        const int v = editor_.edits.value(*c.row, ref);
        show(c, v, QString::fromStdString(editor_.edits.text(kind_, *c.row, v, ref)), true);
    }
}

void ParamPanel::parameterShown(const ParamShown& s) {
    auto it = controls_.find(s.offset);
    // resolve_ is asked on every notification, so the panel follows whichever block it shows now;
    // other offsets and other blocks are ignored.
    if (it == controls_.end() || !(s.ref == resolve_())) return;
    // The control that made the edit already shows the value.
    show(it->second, s.value, QString::fromUtf8(s.text.data(), static_cast<int>(s.text.size())),
         s.source != it->second.slider);
}

ParamSlider* ParamPanel::slider(int offset) const {
    auto it = controls_.find(offset);
    return it == controls_.end() ? nullptr : it->second.slider;
}

ValuePanel* ParamPanel::valueLabel(int offset) const {
    auto it = controls_.find(offset);
    return it == controls_.end() ? nullptr : it->second.value;
}

PushPanel* ParamPanel::switchPanel(int offset) const {
    auto it = controls_.find(offset);
    return it == controls_.end() ? nullptr : it->second.toggle;
}

QString ParamPanel::text(int offset) const {
    const ValuePanel* v = valueLabel(offset);
    // An offset with no binding gives an empty text.
    return v ? v->text() : QString();
}

}  // namespace melkora
