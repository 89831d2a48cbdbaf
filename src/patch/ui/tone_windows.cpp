/*
 * Builds two windows for a patch's tones. ToneOverviewWindow lists the current tone's values in
 * captioned groups across four columns, with envelope pictures under the envelope groups. Clicks
 * on captions, labels and pictures open the matching detailed editor through the main window. The
 * tone buttons change the current tone, notify every listener and request that tone's block. When
 * the common block's Type byte is non-zero, the overview hides itself and shows PartialWindow
 * instead, which lists the split keys under a keyboard strip. A key chosen on the strip, the
 * scroll bar or the grid goes through selectKey, and the strip and the grid's play column send
 * notes to the player.
 */
#include "patch/ui/tone_windows.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "ground/display_rules.h"
#include "library/ui/edit_menu.h"
#include "patch/patch_params.h"
#include "patch/ui/envelope_picture.h"
#include "patch/ui/patch_windows.h"
#include "shell/editor.h"
#include "shell/ui/main_window.h"
#include "shell/ui/param_panel.h"

namespace melkora {

namespace {

// The overview's groups: caption (none for the first), the editor a click
// opens (switcher code), the tone offsets shown, and the column.
struct ToneGroup {
    const char* caption;
    // Passed to ShowPatchEditor when the caption or a label of the group is clicked; codes 40 to
    // 42 also mark the envelope groups.
    int code;
    // Inclusive range of tone offsets whose rows the group's panel shows.
    int first, last;
    // One of the window's four columns, 0..3.
    int column;
};
// The ranges leave offset 17 out. The first group picks it up in LabelsOf instead, so CodeOf(17)
// is -1.
constexpr ToneGroup ToneGroups[] = {
    {"", 12, 0, 11, 0},                {"Wave", 12, 39, 57, 0},          {"Send Level", 20, 12, 16, 0},
    {"Receive", 21, 18, 22, 0},        {"Control Switch", 22, 23, 38, 1}, {"Pitch Envelope", 40, 58, 71, 1},
    {"TVF Envelope", 41, 72, 93, 2},   {"TVA Envelope", 42, 94, 108, 2}, {"LFO 1", 30, 109, 122, 3},
    {"LFO 2", 31, 123, 136, 3},
};
// Output assign has its own label handling; WaveL and WaveR open the wave selection for wave 0 and
// wave 1.
constexpr int OutputAssignOffset = 17, WaveL = 44, WaveR = 48;

// Returns the code of the first group whose range holds the offset, or -1 when no group holds it.
int CodeOf(int offset) {
    for (const ToneGroup& g : ToneGroups)
        if (offset >= g.first && offset <= g.last) return g.code;
    return -1;
}

// Label bindings are taken in the order of PatchToneKind's rows, and the first group starts with
// output assign. Rows are then numbered 0, 1, ... in that order, so output assign is row 0 of the
// first group.
std::vector<Binding> LabelsOf(const ToneGroup& g) {
    std::vector<Binding> out;
    if (g.first == 0) out.push_back({OutputAssignOffset, Ctl::Label, 0, 0});
    for (const Row& row : PatchToneKind.rows)
        if (row.offset >= g.first && row.offset <= g.last) out.push_back({row.offset, Ctl::Label, 0, 0});
    for (std::size_t i = 0; i < out.size(); ++i) out[i].row = static_cast<int>(i);
    return out;
}

}  // namespace

// ---- E_Tone --------------------------------------------------------------------

ToneOverviewWindow::ToneOverviewWindow(Editor& editor, MainWindow& frame, QWidget* parent)
    : QWidget(parent), editor_(editor), frame_(frame) {
    setWindowTitle("Patch Tone");
    auto* layout = new QGridLayout(this);
    layout->setVerticalSpacing(2);
    toneNo_ = new QLabel(this);
    toneNo_->setObjectName("ToneNo");
    QFont big = toneNo_->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    toneNo_->setFont(big);
    layout->addWidget(toneNo_, 0, 0);
    auto* buttonRow = new QWidget(this);
    auto* h = new QHBoxLayout(buttonRow);
    h->setContentsMargins(0, 0, 0, 0);
    toneButtons_ = new OptionGroup(this);
    for (int t = 0; t < 4; ++t) {
        auto* b = new PushPanel(QString::number(t + 1), buttonRow);
        b->setObjectName(QString("SSTONE%1").arg(t));
        b->setMinimumSize(36, 24);
        h->addWidget(b);
        toneButtons_->add(b);
    }
    // A button choice becomes Select_Tone with the button's index 0..3.
    connect(toneButtons_, &OptionGroup::chosenChanged, this, [this](int t) { Select_Tone(t); });
    layout->addWidget(buttonRow, 0, 1, 1, 3, Qt::AlignLeft);

    std::array<QVBoxLayout*, 4> columns{};
    for (int c = 0; c < 4; ++c) {
        columns[c] = new QVBoxLayout;
        columns[c]->setSpacing(0);
        layout->addLayout(columns[c], 1, c, Qt::AlignTop);
    }
    // Reads the current tone on each call, so all panels follow Select_Tone without being rebuilt.
    auto resolve = [this] { return editor_.patch.patchBlock(block::Tone, editor_.ctx.currentTone); };
    auto apply = [this](int offset, int value, const void* source) {
        return editor_.patch.SetToneParam(editor_.ctx.currentTone, offset, value, source);
    };
    for (const ToneGroup& g : ToneGroups) {
        if (*g.caption) {
            auto* caption = new PushPanel(g.caption, this);
            // Numbered among captioned groups only: Wave is Tn_G0 and LFO 2 is Tn_G8.
            caption->setObjectName(QString("Tn_G%1").arg(groups_.size()));
            groups_.push_back(caption);
            connect(caption, &PushPanel::clicked, this, [this, code = g.code] { frame_.ShowPatchEditor(code); });
            columns[g.column]->addWidget(caption);
        }
        const std::vector<Binding> labels = LabelsOf(g);
        auto* panel = new ParamPanel(editor_, PatchToneKind, resolve, apply, labels, this);
        // Returning true claims the click. Returning false, for output assign only, leaves the
        // click to the panel's own handling.
        panel->setLabelAction([this](int offset) {
            if (offset == OutputAssignOffset) return false;  // the output menu, without "TONE"
            if (offset == WaveL || offset == WaveR) {
                OpenWaveSelection(frame_, WaveSelectType::Tone, offset == WaveL ? 0 : 1);
                return true;
            }
            // Offsets 39 to 47 other than 44 do nothing, since the wave offsets are tested first.
            if (offset >= 39 && offset < WaveR) return true;  // group type and ID: nothing
            // Any other label opens its group's editor: a label at offset 60 lies in 58..71 and
            // opens code 40.
            frame_.ShowPatchEditor(CodeOf(offset));
            return true;
        });
        // A caption acts as its value.
        panel->setCaptionAction([panel](int offset) {
            // Does nothing for an offset without a value label in this panel.
            if (ValuePanel* v = panel->valueLabel(offset)) emit v->clicked();
        });
        panels_.push_back(panel);
        columns[g.column]->addWidget(panel);
        // The small picture of an envelope group, under its values; a click opens its editor.
        const int envelope = g.code - 40;
        // Only the envelope groups, codes 40, 41 and 42, get a picture: Pitch is 0, TVF 1 and TVA
        // 2, named TnEn4 to TnEn6.
        if (envelope >= 0 && envelope < 3) {
            auto* picture = new EnvelopePicture(static_cast<EnvelopeKind>(envelope), this);
            picture->setObjectName(QString("TnEn%1").arg(envelope + 4));
            picture->setCursor(Qt::PointingHandCursor);
            // The window watches the picture's mouse releases in eventFilter to open the editor.
            picture->installEventFilter(this);
            pictures_[envelope] = picture;
            columns[g.column]->addWidget(picture);
        }
    }
    // A stretch at the bottom of each column keeps the groups packed at the top.
    for (QVBoxLayout* c : columns) c->addStretch(1);
    editor_.events.add(this);
}

ToneOverviewWindow::~ToneOverviewWindow() { editor_.events.remove(this); }

void ToneOverviewWindow::Select_Tone(int tone) {
    // The batch object lives until the end of the call, around both the notification and the
    // request.
    DeviceRequests::Batch once(editor_.requests);
    editor_.ctx.currentTone = tone;
    editor_.events.editPositionChanged();  // fills this window and the open tone editors
    // The new tone's block is requested after the listeners have refilled.
    editor_.requests.Request(editor_.patch.patchBlock(block::Tone, tone));
}

void ToneOverviewWindow::fill() {
    // In rhythm mode the window hides itself instead of filling.
    if (editor_.ctx.mode == RhythmMode) {
        frame_.hideChild("E_Tone");
        return;
    }
    // A MULTI-PARTIAL patch plays split keys, not tones: their list stands in this window's place.
    const BlockRef common = editor_.patch.patchBlock(block::Common);
    // Reads the Type byte of the common block from the stored image; any non-zero value swaps this
    // window for G_Partial.
    if (editor_.images.FetchByte(common.area, common.selector, block::Common, 0, patch_common::Type) != 0) {
        frame_.hideChild("E_Tone");
        frame_.showChild("G_Partial");
        return;
    }
    toneNo_->setText(QString("TONE %1").arg(editor_.ctx.currentTone + 1));
    toneButtons_->choose(editor_.ctx.currentTone);
    for (ParamPanel* p : panels_) p->fill();
    const BlockRef ref = editor_.patch.patchBlock(block::Tone, editor_.ctx.currentTone);
    // The pictures get the whole tone block at once: PatchToneSize bytes from offset 0.
    const Bytes tone = editor_.images.FetchBlock(ref.area, ref.selector, ref.block, ref.index, 0, PatchToneSize);
    for (EnvelopePicture* p : pictures_) p->setTone(tone);
}

void ToneOverviewWindow::parameterShown(const ParamShown& s) {
    // Only the current tone's bytes reach the pictures, and each picture is handed every such
    // offset.
    if (!(s.ref == editor_.patch.patchBlock(block::Tone, editor_.ctx.currentTone))) return;
    for (EnvelopePicture* p : pictures_) p->setValue(s.offset, s.value);
}

void ShowToneMenu(Editor& editor, QWidget* parent, const QPoint& globalPos) {
    const BlockMenu menu{"mnuEditT", RecordKind::Patch, block::Tone, "&Copy Tone", "&Paste Tone"};
    // The index makes the current tone the one copied or pasted.
    ShowBlockMenu(editor, parent, globalPos, menu, editor.ctx.currentTone);
}

void ToneOverviewWindow::contextMenuEvent(QContextMenuEvent* e) {
    ShowToneMenu(editor_, this, e->globalPos());
}

// A mouse release on any of the three envelope pictures opens that picture's editor, code 40 + i,
// and is consumed; other events go to QWidget.
bool ToneOverviewWindow::eventFilter(QObject* watched, QEvent* e) {
    for (int i = 0; i < 3; ++i)
        if (watched == pictures_[i] && e->type() == QEvent::MouseButtonRelease) {
            frame_.ShowPatchEditor(40 + i);
            return true;
        }
    return QWidget::eventFilter(watched, e);
}

// Returns the first panel's value label for the offset, or nullptr when no panel has one.
ValuePanel* ToneOverviewWindow::valueLabel(int offset) const {
    for (ParamPanel* p : panels_)
        if (ValuePanel* v = p->valueLabel(offset)) return v;
    return nullptr;
}

// Gives empty text when no panel shows the offset.
QString ToneOverviewWindow::text(int offset) const {
    const ValuePanel* v = valueLabel(offset);
    return v ? v->text() : QString();
}

void ToneOverviewWindow::editPositionChanged() {
    if (isVisible()) fill();
}

void ToneOverviewWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    editor_.windows.set("E_Tone", WindowActive);
    fill();
    // No request is made in rhythm mode, where fill has hidden the window.
    if (editor_.ctx.mode != RhythmMode)
        editor_.requests.Request(editor_.patch.patchBlock(block::Tone, editor_.ctx.currentTone));
}

void ToneOverviewWindow::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    editor_.windows.set("E_Tone", WindowLoaded);
}

// ---- the key pictures ------------------------------------------------------------

namespace {
// Keys 21 to 108 span 88 keys, 52 of them white.
constexpr int FirstNote = 21, LastNote = 108;
// Pitch classes 1, 3, 6, 8 and 10 within the octave are black.
bool IsBlack(int note) {
    const int n = note % 12;
    return n == 1 || n == 3 || n == 6 || n == 8 || n == 10;
}
// Counts the white keys from 21 up to, but not including, the note: 21 gives 0, 22 (black) gives 1
// and 23 gives 1.
int WhiteIndex(int note) {
    int count = 0;
    for (int n = FirstNote; n < note; ++n) count += !IsBlack(n);
    return count;
}
constexpr int WhiteKeys = 52;
}  // namespace

KeyStrip::KeyStrip(QWidget* parent) : QWidget(parent) { setMinimumSize(520, 48); }

QRectF KeyStrip::keyRect(int note) const {
    // The strip's width is shared among the 52 white keys.
    const double w = static_cast<double>(width()) / WhiteKeys;
    if (!IsBlack(note)) return {WhiteIndex(note) * w, 0, w, static_cast<double>(height())};
    // A black key is centred on the left edge of the white key after it. Note 22 has white index
    // 1, so it spans 0.7w to 1.3w and is 60 percent tall.
    return {WhiteIndex(note) * w - w * 0.3, 0, w * 0.6, height() * 0.6};
}

// Black keys are tested first because they lie on top of the whites; a point on no key gives -1.
int KeyStrip::noteAt(QPointF p) const {
    for (int note = FirstNote; note <= LastNote; ++note)
        if (IsBlack(note) && keyRect(note).contains(p)) return note;
    for (int note = FirstNote; note <= LastNote; ++note)
        if (!IsBlack(note) && keyRect(note).contains(p)) return note;
    return -1;
}

void KeyStrip::mark(int note) {
    marked_ = note;
    update();
}

void KeyStrip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Whites are painted first and blacks second, so the blacks stay on top.
    for (int pass = 0; pass < 2; ++pass)
        for (int note = FirstNote; note <= LastNote; ++note) {
            if (IsBlack(note) != (pass == 1)) continue;
            const QRectF r = keyRect(note);
            p.setPen(Qt::black);
            p.setBrush(IsBlack(note) ? Qt::black : Qt::white);
            p.drawRect(r);
        }
    // A mark below 21, such as -1, shows nothing.
    if (marked_ >= FirstNote) {
        p.setPen(QPen(QColor(255, 0, 0), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(keyRect(marked_).adjusted(1, 1, -1, -1));
    }
}

void KeyStrip::mousePressEvent(QMouseEvent* e) {
    const int note = noteAt(e->position());
    // Presses off every key emit nothing.
    if (note < 0) return;
    if (e->button() == Qt::LeftButton) emit chosen(note);
    if (e->button() == Qt::RightButton) emit rightPressed(note);
}

void KeyStrip::mouseReleaseEvent(QMouseEvent* e) {
    // Reports the note under the release, which is -1 off the keys.
    if (e->button() == Qt::RightButton) emit rightReleased(noteAt(e->position()));
}

// ---- G_Partial -----------------------------------------------------------------

PartialWindow::PartialWindow(Editor& editor, QWidget* parent) : QWidget(parent), editor_(editor) {
    setWindowTitle("Partial");
    auto* v = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    auto* caption = new PushPanel("Partial", this);
    caption->setObjectName("PartialName");
    toneNum_ = new QLabel(this);
    toneNum_->setObjectName("ToneNum");
    head->addWidget(caption);
    head->addWidget(toneNum_, 1);
    v->addLayout(head);
    keys_ = new KeyStrip(this);
    v->addWidget(keys_);
    auto* body = new QHBoxLayout;
    // One row per split key, with four columns: program number, note name, sample and '>' to play.
    grid_ = new Grid(SplitKeys, 4, this);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->hide();
    // Column widths in twips, widened where the font needs more.
    const int widths[] = {420, 420, 2020, 220};
    // Columns 0 and 1 get at least 44 pixels and the play column at least 24; the next line raises
    // the sample column to at least 160.
    for (int c = 0; c < 4; ++c) grid_->setColumnWidth(c, std::max(px(widths[c]), c == 3 ? 24 : 44));
    grid_->setColumnWidth(2, std::max(px(widths[2]), 160));
    // The grid's own scroll bar is off; scroll_ beside it, with one step per key, selects keys
    // instead.
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    for (int k = 0; k < SplitKeys; ++k) {
        // Row k stands for note k + 21, and column 0 shows entry k + 20 of the program number
        // list.
        grid_->setCellText(k, 0, QString::fromStdString(ListText(editor_.lists.ProgramNumberList, k + 20)));
        grid_->setCellText(k, 1, QString::fromStdString(NoteName(k + 21)));
        grid_->setCellText(k, 3, ">");
        grid_->setRowHeight(k, 18);
    }
    grid_->setMinimumHeight(300);
    grid_->viewport()->installEventFilter(this);
    scroll_ = new QScrollBar(Qt::Vertical, this);
    scroll_->setRange(0, SplitKeys - 1);
    body->addWidget(grid_, 1);
    body->addWidget(scroll_);
    v->addLayout(body, 1);

    // A key on the strip maps to its row: note 21 is key 0.
    connect(keys_, &KeyStrip::chosen, this, [this](int note) { selectKey(note - 21); });
    connect(scroll_, &QScrollBar::valueChanged, this, [this](int key) { selectKey(key); });
    // Entering a cell selects its row, except in the play column.
    connect(grid_, &Grid::enterCell, this, [this](int row, int col) {
        if (col != 3) selectKey(row);
    });
    connect(keys_, &KeyStrip::rightPressed, this, [this](int) { editor_.rhythm.PlayRhythmKey(144); });
    // A right release sends note-off (status 128 plus the play channel) for the current key's
    // note, not the note under the pointer.
    connect(keys_, &KeyStrip::rightReleased, this, [this](int) {
        editor_.player.SendShortMessage(128 + editor_.ctx.playChannel, editor_.ctx.currentKey + 21, editor_.ctx.playVelocity);
    });
    editor_.events.add(this);
}

PartialWindow::~PartialWindow() { editor_.events.remove(this); }

void PartialWindow::showSample(int key, int number) {
    grid_->setCellText(key, 2, QString("Sample %1").arg(number));
}

void PartialWindow::parameterShown(const ParamShown& s) {
    // Only offset 0 of a split-key block in the slot being edited is taken; the block's index is
    // the key row.
    if (s.ref.area == Area::PatchSlot && s.ref.block == block::SKey && s.offset == 0 &&
        s.ref.selector == editor_.ctx.editSlot())
        showSample(s.ref.index, s.value);
}

void PartialWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    editor_.windows.set("G_Partial", WindowActive);
    // Row 0 of the split-key kind gives each key's sample number, read from the edited values.
    const Row& wave = *PatchSplitKeyKind.row(0);
    for (int k = 0; k < SplitKeys; ++k) showSample(k, editor_.edits.value(wave, editor_.patch.patchBlock(block::SKey, k)));
}

void PartialWindow::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    editor_.windows.set("G_Partial", WindowLoaded);
}

void PartialWindow::selectKey(int key) {
    // Ignored for keys outside 0..SplitKeys-1 and while a display is in progress, which also ends
    // the call back from scroll_'s valueChanged below.
    if (editor_.ctx.displayInProgress || key < 0 || key >= SplitKeys) return;
    {
        // The scrolling and the scroll bar update run under the guard, because setting scroll_
        // leads back into selectKey through valueChanged.
        DisplayGuard guard(editor_.ctx);
        grid_->scrollToItem(grid_->item(key, 0));
        scroll_->setValue(key);
    }
    keys_->mark(key + 21);
    editor_.ctx.currentSKey = key;
    // Key 39 reads "60:  " followed by NoteName(60).
    toneNum_->setText(QString("%1:  %2").arg(key + 21).arg(QString::fromStdString(NoteName(key + 21))));
    // Listeners refill for the new key first, and then its block is requested.
    editor_.events.editPositionChanged();
    editor_.requests.Request(editor_.patch.patchBlock(block::SKey, key));
}

bool PartialWindow::eventFilter(QObject* watched, QEvent* e) {
    if (watched == grid_->viewport() && (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease)) {
        auto* m = static_cast<QMouseEvent*>(e);
        const QModelIndex at = grid_->indexAt(m->position().toPoint());
        const int channel = editor_.ctx.playChannel;
        // A press in the play column sends note-on (status 144 plus the play channel) for the
        // row's note and remembers that note.
        if (e->type() == QEvent::MouseButtonPress && at.isValid() && at.column() == 3) {
            playing_ = at.row() + 21;
            editor_.player.SendShortMessage(144 + channel, playing_, editor_.ctx.playVelocity);
        } else if (e->type() == QEvent::MouseButtonRelease && playing_ >= 0) {
            editor_.player.SendShortMessage(128 + channel, playing_, editor_.ctx.playVelocity);
            playing_ = -1;
        }
    }
    // The base filter's result is returned, so presses and releases still reach the grid.
    return QWidget::eventFilter(watched, e);
}

void InstallToneWindows(Editor& editor, MainWindow& frame) {
    // The overview and the partial list are added under E_Tone and G_Partial, the names that fill
    // uses to hide and show them.
    frame.addChildWindow("E_Tone", new ToneOverviewWindow(editor, frame));
    frame.addChildWindow("G_Partial", new PartialWindow(editor));
}

}  // namespace melkora
