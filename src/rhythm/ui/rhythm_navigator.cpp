/*
 * Builds the performance-mode navigator for the current part's rhythm set. It shows the set's
 * number and name, a common-parameter panel, a one-shot picture, a key selector made of a scroll
 * bar and a key strip, the chosen key's tone name and eight wave names, buttons that open the
 * rhythm editors, and receive and write buttons. part_ records which part is shown: fill reads
 * that part's name, common values and key display from the image, and Set_Form then asks for the
 * part's common block outside patch mode. partColumns_ caches the last PartPatchShown of each part
 * for the bank and program text.
 */
#include "rhythm/ui/rhythm_navigator.h"

#include <QContextMenuEvent>
#include <QGridLayout>
#include <QMenu>

#include "ground/display_rules.h"
#include "ground/typed_name.h"
#include "memory/patch_structures.h"
#include "memory/ui/write_window.h"
#include "patch/ui/tone_windows.h"
#include "rhythm/rhythm_key_select.h"
#include "rhythm/rhythm_params.h"
#include "rhythm/ui/rhythm_set_parts.h"
#include "rhythm/ui/tone_key_menu.h"
#include "shell/editor.h"
#include "shell/ui/main_window.h"
#include "shell/ui/param_panel.h"
#include "system_performance/ui/perform_window.h"

namespace melkora {

namespace {

using C = Ctl;
using namespace rhythm_key;

// Offsets in the rhythm common block. A click on the level or tempo value opens editor 0, and a
// click on the output value opens the local output menu.
constexpr int LevelOffset = 12, TempoOffset = 14, OutputOffset = 17;
// Column 0 holds level and tempo, column 1 holds clock source and output. All four are labels, so
// they show values as text.
constexpr Binding CommonValues[] = {
    {12, C::Label, 0, 0, {}, "Level"},        {14, C::Label, 1, 0, {}, "Tempo"},
    {13, C::Label, 0, 1, {}, "Clock Source"}, {17, C::Label, 1, 1, {}, "Output->"},
};

// Wave fields of a slot that name its waves: L and R numbers.
constexpr int WaveLField = 6, WaveRField = 10;

struct EditorButton {
    int code;
    const char* caption;
};
// Each code goes to ShowRhythmEditor and into the object name PatCM<code>. The buttons are laid
// out four to a row in this order.
constexpr EditorButton EditorButtons[] = {
    {0, "Common"},  {10, "Wave TM "},     {40, "Pitch Env"},  {42, "TVA Env"},
    {41, "TVF Env"}, {4, "Tone Send/Rec"}, {1, "Send Level"}, {2, "Tone Param"},
};
// A click on any wave name opens the same editor as the "Wave TM" button.
constexpr int WaveMixTableCode = 10;

// A transfer button's caption is brighter while it is pressed and returns to the darker colour on
// click.
const QColor TransferPressed(0, 255, 255), TransferReleased(0, 192, 192);

}  // namespace

RhythmNavigator::RhythmNavigator(Editor& editor, MainWindow& frame, QWidget* parent)
    : QWidget(parent), editor_(editor), frame_(frame) {
    setWindowTitle("Rythm Navigator");
    auto* layout = new QGridLayout(this);
    layout->setVerticalSpacing(3);

    rhythmNo_ = new QLabel(this);
    rhythmNo_->setObjectName("RhythmNo");
    rhythmName_ = new NameLabel("RhythmName", "", 180, this);
    rhythmName_->box()->setObjectName("RText");
    rhythmName_->setToolTip("Rename");
    rhythmName_->onRename = [this](const QString& t) {
        // A name with a character outside printable ASCII is refused, never sent.
        if (const auto name = TypedName(t.toUtf8().toStdString())) editor_.rhythm.SetRhythmName(*name);
    };
    layout->addWidget(rhythmNo_, 0, 0);
    layout->addWidget(rhythmName_, 0, 1, 1, 3);

    // The panel's block follows ctx.currentPart whenever it reads, not the remembered part_.
    common_ = new ParamPanel(
        editor_, RhythmCommonKind, [this] { return BlockRef{Area::RhythmSlot, editor_.ctx.currentPart, block::Common, 0}; },
        [this](int o, int v, const void* s) { return editor_.rhythm.SetRhythmCommonParam(o, v, s); }, CommonValues, this);
    // The action returns true for the offsets it handles. For any other offset it returns false,
    // leaving the click to the panel.
    common_->setLabelAction([this](int offset) {
        if (offset == LevelOffset || offset == TempoOffset) frame_.ShowRhythmEditor(0);
        else if (offset == OutputOffset) chooseOutput();
        else return false;  // the clock source menu
        return true;
    });
    layout->addWidget(common_, 1, 0, 1, 4);
    oneShot_ = new OneShotPicture(editor_, [this] { return editor_.ctx.currentPart; }, "One Shot", this);
    layout->addWidget(oneShot_->caption(), 2, 0);
    layout->addWidget(oneShot_, 2, 1);

    auto* toneSel = new QLabel("Key No.", this);
    toneSel->setObjectName("ToneSel");
    toneNum_ = new QLabel(this);
    toneNum_->setObjectName("ToneNum");
    toneNum_->setMinimumWidth(90);
    keyP_ = new QScrollBar(Qt::Horizontal, this);
    keyP_->setObjectName("KeyP");
    // One scroll-bar step per key, 0 to 87.
    keyP_->setRange(0, RhythmKeys - 1);
    keyP_->setInvertedControls(false);  // Right goes up the keyboard, as the keys lie
    connect(keyP_, &QScrollBar::valueChanged, this, [this](int key) { selectKey(key); });
    beatMe_ = new PlayPicture(
        QString::fromUtf8("\u266A Play"), [this](bool down) { editor_.rhythm.PlayRhythmKey(down ? 144 : 128); }, this);
    beatMe_->setObjectName("BeatMe");
    beatMe_->setFixedSize(64, 24);
    layout->addWidget(toneSel, 3, 0);
    layout->addWidget(toneNum_, 3, 1);
    layout->addWidget(keyP_, 3, 2);
    layout->addWidget(beatMe_, 3, 3);

    keys_ = new KeyStrip(this);
    keys_->setObjectName("PianoG");
    // The strip reports MIDI notes, and 21 is subtracted to get the key. Note 21 is key 0 and note
    // 108 is key 87.
    connect(keys_, &KeyStrip::chosen, this, [this](int note) { selectKey(note - 21); });
    layout->addWidget(keys_, 4, 0, 1, 4);

    toneName_ = new NameLabel("ToneName", "", 180, this);
    toneName_->setToolTip("Rename");
    toneName_->onRename = [this](const QString& t) {
        if (const auto name = TypedName(t.toUtf8().toStdString()))
            editor_.rhythm.SetRhythmToneName(editor_.ctx.currentKey, *name);
    };
    layout->addWidget(toneName_, 5, 0, 1, 4);

    // Each slot has a left and a right label at index 2 * w + side; for example, slot 2's right
    // label is waves_[5].
    for (int w = 0; w < RhythmWaveSlots; ++w) {
        auto* caption = new QLabel(QString(" Wave %1").arg(w + 1), this);
        caption->setObjectName(QString("WaveNo%1").arg(w));
        layout->addWidget(caption, 6 + w, 0);
        for (int side = 0; side < 2; ++side) {
            auto* label = new ValuePanel(this);
            label->setObjectName(QString("WaveN%1").arg(2 * w + side));
            label->setMinimumWidth(170);
            connect(label, &ValuePanel::clicked, this, [this] { frame_.ShowRhythmEditor(WaveMixTableCode); });
            waves_[2 * w + side] = label;
            // The left wave name spans two grid columns and the right name spans one.
            layout->addWidget(label, 6 + w, 1 + 2 * side, 1, side == 0 ? 2 : 1);
        }
    }

    auto* buttons = new QGridLayout;
    // Buttons fill rows of four: place 5 goes to row 1, column 1.
    int place = 0;
    for (const EditorButton& b : EditorButtons) {
        auto* p = new PushPanel(b.caption, this);
        p->setObjectName(QString("PatCM%1").arg(b.code));
        p->setMinimumHeight(22);
        connect(p, &PushPanel::clicked, this, [this, code = b.code] { frame_.ShowRhythmEditor(code); });
        editors_.push_back({b.code, p});
        buttons->addWidget(p, place / 4, place % 4);
        ++place;
    }
    layout->addLayout(buttons, 10, 0, 1, 4);

    const char* transferCaptions[] = {"RECEIVE", "WRITE"};
    auto* transferRow = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        auto* t = new PushPanel(transferCaptions[i], this);
        t->setObjectName(QString("SSRec%1").arg(i));
        t->setMinimumHeight(24);
        t->setForeground(TransferReleased);
        connect(t, &PushPanel::pressed, this, [t] { t->setForeground(TransferPressed); });
        connect(t, &PushPanel::clicked, this, [t] { t->setForeground(TransferReleased); });
        transfer_[i] = t;
        transferRow->addWidget(t);
    }
    transfer_[0]->setToolTip("Receive Rhythm Common + 88 Keys");
    connect(transfer_[0], &PushPanel::clicked, this, [this] { Receive(); });
    connect(transfer_[1], &PushPanel::clicked, this, [this] { OpenWriteWindow(this, RecordKind::Rhythm); });
    layout->addLayout(transferRow, 11, 0, 1, 4);

    editor_.events.add(this);
}

RhythmNavigator::~RhythmNavigator() { editor_.events.remove(this); }

// A linear search; a code not in EditorButtons gives nullptr.
PushPanel* RhythmNavigator::editorButton(int code) const {
    for (const auto& [c, p] : editors_)
        if (c == code) return p;
    return nullptr;
}

void RhythmNavigator::Receive() { RunRequestJob(editor_, this, "RARMC"); }

// The display is filled from the image first. Only outside patch mode is the sequence set to idle
// and the part's common block requested.
void RhythmNavigator::Set_Form() {
    editor_.windows.set("N_Rhythm", WindowActive);
    fill();
    if (editor_.ctx.mode == PatchMode) return;
    editor_.sequenceState = SeqIdle;
    editor_.requests.RequestPartRhythmBlock(block::Common, editor_.ctx.currentPart, 0);
}

void RhythmNavigator::fill() {
    // In patch mode nothing is filled, and part_ keeps the part it held before.
    if (editor_.ctx.mode == PatchMode) return;
    part_ = editor_.ctx.currentPart;
    DisplayGuard guard(editor_.ctx);
    // The name is the first NameLength bytes of the common block, at offset 0.
    const Bytes bytes = editor_.images.FetchBlock(Area::RhythmSlot, part_, block::Common, 0, 0, NameLength);
    const QString name = PrintableName({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    rhythmName_->setText(name);
    // The parts grid's row of the part names the set as it is now.
    if (partColumns_[part_].rhythm) {
        PartPatchShown row = partColumns_[part_];
        row.name = name.toStdString();
        row.category = "RHYTHM";
        editor_.events.partPatchShown(row);
    }
    showNumber();
    common_->fill();
    oneShot_->refresh();
    showKey();
}

void RhythmNavigator::showNumber() {
    // The text comes from the cache, so until a PartPatchShown arrives for the part it shows the
    // cached entry's default bank and program.
    const PartPatchShown& s = partColumns_[part_];
    rhythmNo_->setText(QString::fromStdString(s.bank + ": " + s.program));
}

void RhythmNavigator::showKey() {
    const int key = editor_.ctx.currentKey;
    {
        // Under the guard, the valueChanged signal from setValue reaches selectKey, which returns
        // early, so showing a key never selects it again.
        DisplayGuard guard(editor_.ctx);
        keyP_->setValue(key);
    }
    keys_->mark(key + 21);
    toneNum_->setText(RhythmKeyText(key));
    toneName_->setText(RhythmKeyName(editor_, part_, key));
    for (int w = 0; w < RhythmWaveSlots; ++w)
        for (int side = 0; side < 2; ++side) showWave(w, side);
}

void RhythmNavigator::showWave(int waveSlot, int side) {
    const BlockRef ref{Area::RhythmSlot, part_, block::Key, editor_.ctx.currentKey};
    // A field offset is WaveSlot(w) plus 6 for L or 10 for R. For example, slot 1's L number is at
    // 33 + 29 + 6 = 68.
    const Row& numberRow = *RhythmKeyKind.row(WaveSlot(waveSlot) + (side == 0 ? WaveLField : WaveRField));
    const int group = editor_.edits.value(*RhythmKeyKind.row(WaveSlot(waveSlot) + GroupTypeField), ref);
    const std::string wave = editor_.edits.text(RhythmKeyKind, numberRow, editor_.edits.value(numberRow, ref), ref);
    waves_[2 * waveSlot + side]->setText(
        QString::fromStdString(ListText(editor_.lists.WaveGroupTypeList, group).substr(0, 3) + ": " + wave));
}

void RhythmNavigator::selectKey(int key) {
    // Any open rename box is hidden before the display check, so this happens on display updates
    // too.
    toneName_->box()->hide();
    if (editor_.ctx.displayInProgress) return;
    keys_->mark(key + 21);
    SelectRhythmKey(editor_, key);
}

void RhythmNavigator::chooseOutput() {
    // The rhythm set's output menu here leaves out the last entry, "TONE".
    QMenu menu(this);
    menu.setObjectName("mnuOutput");
    const TextList& outputs = editor_.lists.OutputAssignList;
    // The current output is read from the image, and its entry is shown checked.
    const int current = editor_.images.FetchByte(Area::RhythmSlot, editor_.ctx.currentPart, block::Common, 0, OutputOffset);
    // v + 1 < size stops before the last entry.
    for (int v = 0; v + 1 < static_cast<int>(outputs.size()); ++v) {
        QAction* a = menu.addAction(QString::fromStdString(outputs[v]));
        a->setData(v);
        a->setCheckable(true);
        a->setChecked(v == current);
    }
    ValuePanel* anchor = common_->valueLabel(OutputOffset);
    // The menu opens just below the output value. If it is dismissed, exec returns nullptr and
    // nothing is sent.
    if (QAction* chosen = menu.exec(anchor->mapToGlobal(QPoint(0, anchor->height()))))
        editor_.rhythm.SetRhythmCommonParam(OutputOffset, chosen->data().toInt());
}

void RhythmNavigator::parameterShown(const ParamShown& s) {
    // Only changes to the shown part, in performance mode, are handled.
    if (s.ref.area != Area::RhythmSlot || s.ref.selector != part_ || editor_.ctx.mode != PerformanceMode) return;
    if (s.ref.block == block::Common && s.offset == 0) rhythmName_->setText(PrintableName(s.text));
    if (s.ref.block != block::Key || s.ref.index != editor_.ctx.currentKey) return;
    if (s.offset == 0) toneName_->setText(PrintableName(s.text));
    // Offsets outside 33..148 touch no wave slot.
    if (s.offset < FirstWaveSlot || s.offset >= AfterWaveSlots) return;
    // For example, offset 68 gives 68 - 33 = 35, so field 35 % 29 = 6 and slot 35 / 29 = 1, which
    // redraws slot 1's left name.
    const int field = (s.offset - FirstWaveSlot) % WaveSlotSize, w = (s.offset - FirstWaveSlot) / WaveSlotSize;
    if (field == WaveLField) showWave(w, 0);
    if (field == WaveRField) showWave(w, 1);
}

void RhythmNavigator::partPatchShown(const PartPatchShown& s) {
    // Parts outside 0..PerfParts-1 are dropped before they can index partColumns_.
    if (s.part < 0 || s.part >= PerfParts) return;
    partColumns_[s.part] = s;
    if (s.part == part_) showNumber();
}

void RhythmNavigator::editPositionChanged() {
    // Edit-position changes are ignored while the window is hidden or outside performance mode.
    if (!isVisible() || editor_.ctx.mode != PerformanceMode) return;
    // Another part chosen while the window is open: the window follows it,
    // so that a rename or an editor button never acts on a set not shown.
    if (editor_.ctx.currentPart != part_) {
        // The window follows the new part only if that part's patch is a rhythm set; otherwise it
        // hides itself.
        if (editor_.perf.part(editor_.ctx.currentPart).patch.rhythm) Set_Form();
        else frame_.hideChild("N_Rhythm");
        return;
    }
    showKey();  // another selector chose the key
}

// A right press on the window, a caption, a value, the key or a key picture
// opens the tone key menu.
void RhythmNavigator::contextMenuEvent(QContextMenuEvent* e) { ShowToneKeyMenu(editor_, this, e->globalPos()); }

// Each show runs Set_Form, so each reopening refills the window and, outside patch mode, requests
// the common block again.
void RhythmNavigator::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    Set_Form();
}

void RhythmNavigator::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    editor_.windows.set("N_Rhythm", WindowLoaded);
}

}  // namespace melkora
