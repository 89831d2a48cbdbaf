/*
 * Builds the three slider editors of the current rhythm key (R_TonePar, R_Send, R_WMT) from
 * constant binding tables, together with the family, play picture and wave display they share with
 * the overview. InstallRhythmToneEditors makes one RhythmToneEditor per Editors entry, each with a
 * family from RhythmToneFamily, and registers it with the frame. The family's lambdas read
 * ctx.currentKey on every call, so one window follows the key as it changes. Edits are routed by
 * offset: inside the wave slots to SetRhythmWaveParam, elsewhere to SetRhythmToneParam. In R_WMT
 * the group type, group ID and wave name labels get their text from ShowRhythmWaveLabels on fill
 * and from parameterShown afterwards, and clicking a wave name records the slot before opening the
 * wave selection.
 */
#include "rhythm/ui/tone_editors.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "catalogues/ui/wave_select_window.h"
#include "ground/display_rules.h"
#include "rhythm/ui/rhythm_envelopes.h"
#include "rhythm/ui/tone_key_menu.h"
#include "shell/editor.h"
#include "shell/ui/main_window.h"

namespace melkora {

namespace {

using C = Ctl;
using namespace rhythm_key;

// Fields of a wave slot the wave display shows: group type, group ID, waves L and R.
constexpr int GroupIdField = 2, WaveLField = 6, WaveRField = 10;
// The four fields of a slot whose labels show edit text; IsRhythmWaveLabel and
// ShowRhythmWaveLabels both read this list, so a field added here changes both.
constexpr int WaveLabelFields[] = {GroupTypeField, GroupIdField, WaveLField, WaveRField};
// Same offset as the "Output Assign" label binding; labelClicked answers false only for this
// offset.
constexpr int OutputAssignOffset = 27;

// Meaningful only for offsets inside the wave slots: offset FirstWaveSlot + WaveSlotSize + 6 gives
// field 6 (wave L).
int FieldOf(int offset) { return (offset - FirstWaveSlot) % WaveSlotSize; }
// For that same offset this gives slot 1.
int SlotOf(int offset) { return (offset - FirstWaveSlot) / WaveSlotSize; }

// ---- R_TonePar -------------------------------------------------------------------
constexpr Binding ToneParameters[] = {
    {12, C::HSlider, 0, 0, {}, "Assign Type"},         {13, C::HSlider, 1, 0, {}, "Mute Group"},
    {15, C::HSlider, 2, 0, {}, "Coarse Tune"},         {16, C::HSlider, 3, 0, {}, "Fine Tune"},
    {17, C::HSlider, 4, 0, {}, "Random Pitch Depth"},  {18, C::HSlider, 5, 0, {}, "Pan"},
    {19, C::HSlider, 6, 0, {}, "Random Pan Depth"},    {20, C::HSlider, 7, 0, {}, "Alternate Pan Depth"},
    {21, C::HSlider, 8, 0, {}, "Tone Env Mode"},       {32, C::HSlider, 9, 0, {}, "WMT Velocity Control"},
    {27, C::Label, 10, 0, {}, "Output Assign"},        {14, C::VSlider, 0, 1, {}, "Level"},
};
// One untitled panel; each Binding's third number is its row, fourth its column, so Level, the
// only vertical slider, stands beside rows 0 to 10 in column 1.
constexpr PanelDecl ToneParameterPanels[] = {{"", ToneParameters}};

// ---- R_Send ----------------------------------------------------------------------
constexpr Binding SendLevels[] = {
    {22, C::HSlider, 0, 0, {}, "Dry Send Level"}, {23, C::HSlider, 1, 0, {}, "Chorus MFX"},
    {24, C::HSlider, 2, 0, {}, "Reverb MFX"},     {25, C::HSlider, 3, 0, {}, "Chorus non MFX"},
    {26, C::HSlider, 4, 0, {}, "Reverb non MFX"},
};
// Two switches among sliders; both tables share rows 0 onward, each inside its own titled panel.
constexpr Binding ReceiveFilters[] = {
    {28, C::HSlider, 0, 0, {}, "Bender Range"}, {29, C::Switch, 1, 0, {}, "Expression"},
    {30, C::Switch, 2, 0, {}, "Hold-1"},        {31, C::HSlider, 3, 0, {}, "Pan Mode"},
};
constexpr PanelDecl SendPanels[] = {{"Send Levels", SendLevels}, {"Receive Filters", ReceiveFilters}};

// ---- R_WMT -----------------------------------------------------------------------
template <int W>
constexpr int F(int field) { return WaveSlot(W) + field; }
// Templated on the slot so each of the four slots gets its own constexpr table, with offsets
// F<W>(field) = WaveSlot(W) + field computed at compile time. Group ID and both wave names are
// labels, not sliders, and take their text from the wave display.
template <int W>
constexpr Binding WaveMain[] = {
    {F<W>(0), C::Switch, 0, 0, {}, "Wave Switch"},   {F<W>(1), C::HSlider, 1, 0, {}, "Group Type"},
    {F<W>(2), C::Label, 2, 0, {}, "Group ID"},       {F<W>(6), C::Label, 3, 0, {}, "Wave Left"},
    {F<W>(10), C::Label, 4, 0, {}, "Wave Right"},    {F<W>(14), C::HSlider, 5, 0, {}, "Wave Gain"},
    {F<W>(18), C::HSlider, 6, 0, {}, "Tempo Sync"},  {F<W>(19), C::HSlider, 7, 0, {}, "Coarse Tune"},
    {F<W>(20), C::HSlider, 8, 0, {}, "Fine Tune"},   {F<W>(21), C::HSlider, 9, 0, {}, "Pan"},
    {F<W>(22), C::HSlider, 10, 0, {}, "Random Pan Sw."}, {F<W>(23), C::HSlider, 11, 0, {}, "Alternate Pan Sw."},
    {F<W>(24), C::VSlider, 12, 0, {}, "Level"},
};
// Fields 15 to 17 of slot W; like WaveMain they appear once per slot.
template <int W>
constexpr Binding WaveFxm[] = {
    {F<W>(15), C::HSlider, 0, 0, {}, "FXM Switch"}, {F<W>(16), C::HSlider, 1, 0, {}, "FXM Color"},
    {F<W>(17), C::HSlider, 2, 0, {}, "FXM Depth"},
};
// Field 25 is the lower velocity limit, 26 the upper.
template <int W>
constexpr Binding WaveVelocity[] = {
    {F<W>(25), C::HSlider, 0, 0, {}, "Range Lower"},  {F<W>(26), C::HSlider, 1, 0, {}, "Range Upper"},
    {F<W>(27), C::HSlider, 2, 0, {}, "Fade Width L"}, {F<W>(28), C::HSlider, 3, 0, {}, "Fade Width U"},
};
// Slot w in column w: its switch, waves and levels, then "Wave FXM" and "Velocity".
template <int W>
constexpr PanelDecl WavePanels[] = {
    {W == 0 ? "Wave No. 1" : W == 1 ? "Wave No. 2" : W == 2 ? "Wave No. 3" : "Wave No. 4", WaveMain<W>, 0, W},
    {"Wave FXM", WaveFxm<W>, 1, W},
    {"Velocity", WaveVelocity<W>, 2, W},
};
// Flattens the twelve declarations, three per slot; each keeps the row (0, 1, 2) and column W set
// in WavePanels.
constexpr PanelDecl WmtPanels[] = {
    WavePanels<0>[0], WavePanels<0>[1], WavePanels<0>[2], WavePanels<1>[0], WavePanels<1>[1], WavePanels<1>[2],
    WavePanels<2>[0], WavePanels<2>[1], WavePanels<2>[2], WavePanels<3>[0], WavePanels<3>[1], WavePanels<3>[2],
};

// One slider editor: its window name, caption title, whether the caption carries the tone name,
// and its panels.
struct EditorDecl {
    const char* name;
    const char* title;
    bool withName;
    std::span<const PanelDecl> panels;
};
// waveMixTable and contextMenuEvent compare the object name with "R_WMT" and "R_Send", so these
// names must stay in step with those checks.
constexpr EditorDecl Editors[] = {
    {"R_TonePar", "Rhythm Tone Parameters", false, ToneParameterPanels},
    {"R_Send", "Sends and Receive", false, SendPanels},
    {"R_WMT", "Rhythm WMT", true, WmtPanels},
};

}  // namespace

// Half-open range: AfterWaveSlots itself is outside.
bool InRhythmWaveSlots(int offset) { return offset >= FirstWaveSlot && offset < AfterWaveSlots; }

// The lambdas hold references to editor.rhythm, editor.ctx and editor, so the Editor must outlive
// every family built here.
EditorFamily RhythmToneFamily(Editor& editor, const QString& title, bool withName) {
    EditorFamily f;
    RhythmOps& rhythm = editor.rhythm;
    EditContext& ctx = editor.ctx;
    f.kind = &RhythmKeyKind;
    // Evaluated at each call, so after a key change the same family addresses the new key's block.
    f.block = [&rhythm, &ctx] { return rhythm.rhythmBlock(block::Key, ctx.currentKey); };
    // A wave-slot offset goes to the wave setter, any other offset to the tone setter, both for
    // the current key.
    f.apply = [&rhythm, &ctx](int offset, int value, const void* source) {
        return InRhythmWaveSlots(offset) ? rhythm.SetRhythmWaveParam(ctx.currentKey, offset, value, source)
                                         : rhythm.SetRhythmToneParam(ctx.currentKey, offset, value, source);
    };
    // Holds a copy of the block lambda to find the key for the name; key 3 gives NoteName(24), as
    // keys are counted from note 21.
    f.caption = [&editor, title, withName, key = f.block] {
        const EditContext& c = editor.ctx;
        QString caption = "RT:" + QString::fromStdString(NoteName(c.currentKey + 21));
        if (withName) {
            const BlockRef ref = key();
            caption += " - " + RhythmKeyName(editor, ref.selector, ref.index);
        }
        // The part is stored from 0 and shown from 1: part 0 reads " [Part 1]".
        if (c.mode == PerformanceMode) caption += QString(" [Part %1]").arg(c.currentPart + 1);
        return caption + " " + title;
    };
    // Resets the sequence state before requesting the current key's block from the instrument.
    f.requestOnShow = [&editor, key = f.block] {
        editor.sequenceState = SeqIdle;
        editor.requests.Request(key());
    };
    return f;
}

// The range test comes first because FieldOf's arithmetic only means something inside the slots;
// field 6 gives true, field 14 (gain) false.
bool IsRhythmWaveLabel(int offset) {
    if (!InRhythmWaveSlots(offset)) return false;
    const int field = FieldOf(offset);
    return std::find(std::begin(WaveLabelFields), std::end(WaveLabelFields), field) != std::end(WaveLabelFields);
}

void ShowRhythmWaveLabel(ValuePanel* label, std::string_view text) {
    // A null label is ignored; the length is passed because a string_view need not end in a null
    // byte.
    if (label) label->setText(" " + QString::fromUtf8(text.data(), static_cast<int>(text.size())));
}

// Visits all four fields of every slot; an offset without a label or without a row in
// RhythmKeyKind is skipped, and the rest get text built from the row's value in `key`.
void ShowRhythmWaveLabels(Editor& editor, const BlockRef& key, const std::function<ValuePanel*(int)>& label) {
    for (int w = 0; w < RhythmWaveSlots; ++w)
        for (int field : WaveLabelFields) {
            const int offset = WaveSlot(w) + field;
            ValuePanel* v = label(offset);
            const Row* row = RhythmKeyKind.row(offset);
            if (!v || !row) continue;
            ShowRhythmWaveLabel(v, editor.edits.text(RhythmKeyKind, *row, editor.edits.value(*row, key), key));
        }
}

PlayPicture* NewBeatMe(Editor& editor, QWidget* parent) {
    auto* play = new PlayPicture(
        QString::fromUtf8("\u266A Play"), [&editor](bool down) { editor.rhythm.PlayRhythmKey(down ? 144 : 128); }, parent);
    play->setObjectName("BeatMe");
    play->setFixedSize(64, 24);
    return play;
}

// ---- the slider editors ----------------------------------------------------------

RhythmToneEditor::RhythmToneEditor(Editor& editor, MainWindow& frame, const QString& name, EditorFamily family,
                                   std::span<const PanelDecl> panels, QWidget* parent)
    : PatchEditorWindow(editor, name, std::move(family), panels, parent), frame_(frame),
      play_(NewBeatMe(editor, this)) {
    // Taken after the base constructor has filled the grid, so the play picture goes into a new
    // row below everything, at the left.
    grid()->addWidget(play_, grid()->rowCount(), 0, Qt::AlignLeft);
    // Every label click of every panel goes through labelClicked.
    for (ParamPanel* p : this->panels()) p->setLabelAction([this](int offset) { return labelClicked(offset); });
}

bool RhythmToneEditor::waveMixTable() const { return objectName() == "R_WMT"; }

bool RhythmToneEditor::labelClicked(int offset) {
    if (offset == OutputAssignOffset) return false;  // the output menu, "TONE" included
    if (InRhythmWaveSlots(offset)) {
        const int field = FieldOf(offset);
        if (field == WaveLField || field == WaveRField) {
            // Recorded before the wave selection opens, which needs to know which slot to change.
            editor().ctx.currentWaveSlot = SlotOf(offset);
            frame_.ShowRhythmEditor(51);  // keeps this window open
            // When no wave selection window is found only the slot is recorded; 0 opens it for the
            // left wave, 1 for the right.
            if (auto* wave = frame_.findChild<WaveSelectWindow*>("W_WaveSel"))
                wave->open(WaveSelectType::Rhythm, field == WaveLField ? 0 : 1);
            return true;
        }
        if (field == GroupTypeField || field == GroupIdField) return true;  // nothing
    }
    // Every other label steps its slider, lists included.
    if (ParamPanel* panel = panelOf(offset))
        if (ParamSlider* s = panel->slider(offset)) SetValueCycle(s);
    // True also when the offset has no panel or slider, so the click is taken as handled.
    return true;
}

void RhythmToneEditor::fill() {
    // The base fill runs first so that the wave label texts written afterwards are the last ones
    // set.
    PatchEditorWindow::fill();
    if (waveMixTable())
        ShowRhythmWaveLabels(editor(), shownBlock(), [this](int offset) {
            ParamPanel* p = panelOf(offset);
            return p ? p->valueLabel(offset) : nullptr;
        });
}

void RhythmToneEditor::parameterShown(const ParamShown& s) {
    // Only the wave mix table, only the four wave label fields, and only for the block this window
    // shows.
    if (!waveMixTable() || !IsRhythmWaveLabel(s.offset) || !(s.ref == shownBlock())) return;
    if (ParamPanel* p = panelOf(s.offset)) ShowRhythmWaveLabel(p->valueLabel(s.offset), s.text);
}

void RhythmToneEditor::closeEvent(QCloseEvent* e) {
    // The wave mix table closes only while it is the active window.
    QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    // Outside an MDI area, or while this window is the active subwindow, closing goes ahead as
    // usual.
    if (waveMixTable() && sub && sub->mdiArea() && sub->mdiArea()->activeSubWindow() != sub) {
        e->ignore();
        return;
    }
    PatchEditorWindow::closeEvent(e);
}

void RhythmToneEditor::contextMenuEvent(QContextMenuEvent* e) {
    // Other editors do nothing on a right press; the menu acts on the current key.
    if (objectName() == "R_Send") ShowToneKeyMenu(editor(), this, e->globalPos());
}

void InstallRhythmToneEditors(Editor& editor, MainWindow& frame) {
    // Three entries, so three slider editors, before the envelope windows are added.
    for (const EditorDecl& d : Editors) {
        auto* window = new RhythmToneEditor(editor, frame, d.name, RhythmToneFamily(editor, d.title, d.withName), d.panels);
        frame.addChildWindow(d.name, window);
    }
    InstallRhythmEnvelopeWindows(editor, frame);
}

}  // namespace melkora
