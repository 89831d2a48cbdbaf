/*
 * Shows one rhythm key parameter, picked from a list, for RhythmMixRows consecutive keys at a
 * time. Each row holds a note number, a note name, a tone name, the value text and a slider. The
 * list sets offset_ and the scroll bar sets start_; together they decide which key and offset each
 * row reads and writes. Slider edits go to SetRhythmToneParam with the slider as their source, and
 * parameterShown echoes changes back without moving the slider that made them. Pressing a row's
 * note label plays that row's key.
 */
#include "rhythm/ui/rhythm_mix.h"

#include <QGridLayout>
#include <QMouseEvent>

#include "ground/display_rules.h"
#include "rhythm/rhythm_params.h"
#include "rhythm/ui/rhythm_set_parts.h"
#include "shell/editor.h"

namespace melkora {

namespace {

constexpr int RowSpacing = 240;  // twips between the rows
constexpr int FirstChoice = 1;   // "Level"
// A note label turns orange while its key is held down and returns to the idle colour on release.
const QColor NotePlaying(255, 128, 0), NoteIdle(214, 175, 86);

// Only WindowText changes, so the background colour set on the note label's own palette is kept.
void Colour(QLabel* label, const QColor& colour) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

}  // namespace

RhythmMixWindow::RhythmMixWindow(Editor& editor, QWidget* parent) : QWidget(parent), editor_(editor) {
    setWindowTitle("Rhythm Parameter Mix");
    auto* layout = new QHBoxLayout(this);
    list_ = new QListWidget(this);
    list_->setObjectName("RPList");
    // The list index is the entry passed to RhythmMixOffset and used to index RhythmMixNames, so
    // the list order must match both.
    for (const char* name : RhythmMixNames) list_->addItem(name);
    list_->setMinimumWidth(190);
    connect(list_, &QListWidget::currentRowChanged, this, [this](int entry) { choose(entry); });
    layout->addWidget(list_);

    auto* right = new QVBoxLayout;
    paraLab_ = new QLabel(this);
    paraLab_->setObjectName("ParaLab");
    QFont big = paraLab_->font();
    big.setBold(true);
    paraLab_->setFont(big);
    right->addWidget(paraLab_);
    auto* body = new QHBoxLayout;
    auto* rows = new QGridLayout;
    rows->setVerticalSpacing(0);
    // Every slider gets a pointer to the context's display flag. The edited handler also checks
    // that flag, so values written while a DisplayGuard holds it are never sent back as edits.
    const bool* flag = &editor_.ctx.displayInProgress;
    for (int i = 0; i < RhythmMixRows; ++i) {
        MixRow& r = rows_[i];
        r.number = new QLabel(this);
        r.number->setObjectName(QString("TPg%1").arg(i));
        r.note = new QLabel(this);
        r.note->setObjectName(QString("TPn%1").arg(i));
        r.note->setMinimumWidth(36);
        r.note->setAutoFillBackground(true);
        QPalette back = r.note->palette();
        back.setColor(QPalette::Window, colours::PanelBack);
        r.note->setPalette(back);
        Colour(r.note, NoteIdle);
        // Mouse presses and releases on each note label reach eventFilter, which plays that row's
        // key.
        r.note->installEventFilter(this);
        r.name = new QLabel(this);
        r.name->setObjectName(QString("TPl%1").arg(i));
        r.name->setMinimumWidth(110);
        r.value = new ValuePanel(this);
        r.value->setObjectName(QString("TPv%1").arg(i));
        r.value->setFixedSize(64, 18);
        r.slider = new ParamSlider(Qt::Horizontal, flag, this);
        r.slider->setObjectName(QString("TPs%1").arg(i));
        r.slider->setMinimumWidth(200);
        r.slider->setTickPosition(QSlider::TicksBelow);
        // The key start_ + i is worked out when the edit happens, so a scroll after construction
        // is followed. While offset_ is still -1, no parameter is chosen and nothing is sent.
        connect(r.slider, &ParamSlider::edited, this, [this, i](int v) {
            if (offset_ < 0 || editor_.ctx.displayInProgress) return;
            editor_.rhythm.SetRhythmToneParam(start_ + i, offset_, v, rows_[i].slider);
        });
        QWidget* cells[] = {r.number, r.note, r.name, r.value, r.slider};
        for (int c = 0; c < 5; ++c) rows->addWidget(cells[c], i, c);
        rows->setRowMinimumHeight(i, px(RowSpacing));
    }
    body->addLayout(rows, 1);
    vsl_ = new QScrollBar(Qt::Vertical, this);
    vsl_->setObjectName("VSL");
    vsl_->setRange(0, RhythmMixLastStart);
    vsl_->setPageStep(RhythmMixRows);
    // start_ is updated before fillRows, so the names and values shown follow the new first key.
    connect(vsl_, &QScrollBar::valueChanged, this, [this](int start) {
        start_ = start;
        fillRows();
    });
    body->addWidget(vsl_);
    right->addLayout(body, 1);
    layout->addLayout(right, 1);

    // Selecting entry 1 ("Level") emits currentRowChanged, which runs choose and sets offset_ from
    // -1 to a real offset before the window is first shown.
    list_->setCurrentRow(FirstChoice);
    // Registers the window for parameterShown callbacks; the destructor removes it.
    editor_.events.add(this);
}

RhythmMixWindow::~RhythmMixWindow() { editor_.events.remove(this); }

BlockRef RhythmMixWindow::keyBlock(int key) const { return {Area::RhythmSlot, editor_.ctx.editSlot(), block::Key, key}; }

// A negative offset from RhythmMixOffset leaves offset_, the caption and the values unchanged. The
// row check stops a direct call from setting the list row again once the list already shows the
// entry.
void RhythmMixWindow::choose(int entry) {
    const int offset = RhythmMixOffset(entry);
    if (offset < 0) return;
    offset_ = offset;
    if (list_->currentRow() != entry) list_->setCurrentRow(entry);
    paraLab_->setText(RhythmMixNames[entry]);
    fillValues();
}

void RhythmMixWindow::fillRows() {
    const int slot = editor_.ctx.editSlot();
    for (int i = 0; i < RhythmMixRows; ++i) {
        // Key k is MIDI note k + 21. For example, start_ 10, row 3 is key 13, note 34.
        const int note = start_ + i + 21;
        rows_[i].name->setText(RhythmKeyName(editor_, slot, start_ + i));
        rows_[i].note->setText(QString::fromStdString(NoteName(note)));
        rows_[i].number->setText(QString::number(note));
    }
    fillValues();
}

void RhythmMixWindow::fillValues() {
    if (offset_ < 0) return;
    // The slider range depends on both the chosen offset and the editor's lists, so it is
    // recomputed on every fill.
    const MixRange range = RhythmMixRange(offset_, editor_.edits.lists());
    const Row& row = *RhythmKeyKind.row(offset_);
    // The guard keeps displayInProgress set for the whole loop, so the slider moves below are not
    // sent as edits.
    DisplayGuard guard(editor_.ctx);
    for (int i = 0; i < RhythmMixRows; ++i) {
        ParamSlider* s = rows_[i].slider;
        s->setRange(range.lo, range.hi);
        // The tick spacing is the span divided by ticks - 1, with both divisor and result at least
        // 1. For example, 0..127 with 5 ticks gives 127 / 4 = 31.
        s->setTickInterval(std::max(1, (range.hi - range.lo) / std::max(1, range.ticks() - 1)));
        showValue(i, editor_.edits.value(row, keyBlock(start_ + i)), true);
    }
}

// moveSlider is false when the row's own slider caused the change, so a drag in progress is not
// pulled back.
void RhythmMixWindow::showValue(int row, int value, bool moveSlider) {
    const Row& r = *RhythmKeyKind.row(offset_);
    // A stored value outside the slider's range keeps its text; the slider stops at its end.
    rows_[row].value->setText(
        QString::fromStdString(editor_.edits.text(RhythmKeyKind, r, value, keyBlock(start_ + row))));
    if (moveSlider) rows_[row].slider->show(value);
}

void RhythmMixWindow::parameterShown(const ParamShown& s) {
    // Only changes to key blocks of the slot being edited matter, and only while the window is
    // visible.
    if (!isVisible() || s.ref.area != Area::RhythmSlot || s.ref.block != block::Key ||
        s.ref.selector != editor_.ctx.editSlot())
        return;
    // The key index becomes a row. Keys scrolled out of view give a row outside 0..RhythmMixRows-1
    // and are dropped.
    const int row = s.ref.index - start_;
    if (row < 0 || row >= RhythmMixRows) return;
    // Offset 0 is the key's name, so the tone name column updates whatever parameter is chosen.
    if (s.offset == 0) rows_[row].name->setText(PrintableName(s.text));
    if (s.offset == offset_) showValue(row, s.value, s.source != rows_[row].slider);
}

void RhythmMixWindow::play(int row, bool down) {
    const int channel = editor_.ctx.playChannel;
    // The status is 144 or 128 plus the play channel, and the note is key + 21. For example,
    // channel 9 pressed on key 15 sends 153 with note 36.
    editor_.player.SendShortMessage((down ? 144 : 128) + channel, start_ + row + 21, editor_.ctx.playVelocity);
    Colour(rows_[row].note, down ? NotePlaying : NoteIdle);
}

bool RhythmMixWindow::eventFilter(QObject* watched, QEvent* e) {
    const bool press = e->type() == QEvent::MouseButtonPress, release = e->type() == QEvent::MouseButtonRelease;
    // Only left-button presses and releases on a note label are consumed. Every other event goes
    // to the base filter.
    if ((press || release) && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
        for (int i = 0; i < RhythmMixRows; ++i)
            if (watched == rows_[i].note) {
                play(i, press);
                return true;
            }
    return QWidget::eventFilter(watched, e);
}

void RhythmMixWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Each show refills every row, because the edit slot or the key names may have changed while
    // the window was hidden.
    editor_.windows.set("R_pMix", WindowActive);
    fillRows();
}

void RhythmMixWindow::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    editor_.windows.set("R_pMix", WindowLoaded);
}

}  // namespace melkora
