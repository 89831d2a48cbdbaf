/*
 * Builds the patch editor windows from constant tables: each Binding list places parameter offsets
 * on controls, PanelDecl lists group those bindings into panels, and the Windows table pairs each
 * panel list with a window name, block and title. PatchFamily turns a block into an EditorFamily
 * of closures that read the current tone or split key from the edit context each time they run, so
 * one window follows the edit position. PatchEditorWindow builds a ParamPanel per PanelDecl over
 * those closures and registers with the editor's events. It refills, and asks the instrument for
 * data, when shown or when the position moves while it is visible.
 */
#include "patch/ui/patch_windows.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QShowEvent>
#include <algorithm>

#include "ground/display_rules.h"

#include "catalogues/ui/wave_select_window.h"
#include "patch/patch_params.h"
#include "patch/ui/envelope_windows.h"
#include "patch/ui/tmt_window.h"
#include "rhythm/rhythm_params.h"
#include "shell/editor.h"
#include "shell/ui/main_window.h"

namespace melkora {

namespace {

using C = Ctl;

// Menu entries that read differently from the value texts.
constexpr const char* MonoPolyMenu[] = {"MONO", "POLY"};
constexpr const char* ToneDelayMenu[] = {"NORMAL", "HOLD", "KEY-OFF NOR", "KEY-OFF-DEC"};
constexpr const char* LfoWaveformMenu[] = {"SINUS",  "TRIANGLE", "SAW-UP", "SAW-DN", "SQUARE", "RANDOM",
                                           "BEND-UP", "BEND-DN",  "TRP",    "S+H",    " CHS"};

// ---- F_ComOut ----------------------------------------------------------------
constexpr Binding CommonOutput[] = {
    {13, C::Label, 0, 0},  {16, C::Label, 1, 0},  {22, C::Label, 2, 0, MonoPolyMenu}, {26, C::Label, 3, 0},
    {27, C::Label, 4, 0},  {28, C::Label, 5, 0},  {30, C::Label, 6, 0},  {39, C::Label, 7, 0},
    {23, C::Switch, 8, 0}, {24, C::Switch, 9, 0}, {25, C::Switch, 10, 0}, {33, C::Switch, 11, 0},
    {40, C::Switch, 12, 0},
    {15, C::HSlider, 0, 1},  {17, C::HSlider, 1, 1},  {18, C::HSlider, 2, 1},  {19, C::HSlider, 3, 1},
    {20, C::HSlider, 4, 1},  {21, C::HSlider, 5, 1},  {29, C::HSlider, 6, 1},  {31, C::HSlider, 7, 1},
    {34, C::HSlider, 8, 1},  {35, C::HSlider, 9, 1},  {36, C::HSlider, 10, 1}, {37, C::HSlider, 11, 1},
    {38, C::HSlider, 12, 1}, {41, C::HSlider, 13, 1}, {42, C::HSlider, 14, 1},
    {14, C::VSlider, 0, 2},
};
// One panel with an empty caption, so the constructor adds it without a group box and gives the
// window a single column.
constexpr PanelDecl CommonOutputPanels[] = {{"", CommonOutput}};

// ---- E_TonePar -----------------------------------------------------------------
constexpr Binding ToneParameters[] = {
    {1, C::HSlider, 0, 0},  {2, C::HSlider, 1, 0},  {3, C::HSlider, 2, 0},  {4, C::HSlider, 3, 0},
    {5, C::HSlider, 4, 0},  {6, C::HSlider, 5, 0},  {7, C::HSlider, 6, 0},  {8, C::HSlider, 7, 0},
    {10, C::HSlider, 8, 0}, {9, C::Label, 9, 0, ToneDelayMenu},
    {52, C::HSlider, 0, 1}, {53, C::HSlider, 1, 1}, {54, C::HSlider, 2, 1}, {55, C::HSlider, 3, 1},
    {56, C::HSlider, 4, 1}, {57, C::HSlider, 5, 1}, {17, C::Label, 6, 1},
    {0, C::VSlider, 0, 2},
};
constexpr PanelDecl ToneParameterPanels[] = {{"", ToneParameters}};

// ---- E_Send --------------------------------------------------------------------
constexpr Binding SendLevels[] = {
    {12, C::HSlider, 0, 0}, {13, C::HSlider, 1, 0}, {14, C::HSlider, 2, 0}, {15, C::HSlider, 3, 0}, {16, C::HSlider, 4, 0},
};
// Offsets 18 to 22 follow the send levels at 12 to 16; offset 17 sits between them and is shown as
// a label in ToneParameters instead.
constexpr Binding ReceiveFilters[] = {
    {18, C::HSlider, 0, 0}, {19, C::HSlider, 1, 0}, {20, C::HSlider, 2, 0}, {21, C::HSlider, 3, 0}, {22, C::HSlider, 4, 0},
};
// Two panels make two columns: Send Levels lands at column 0 and Receive Filters at column 1, both
// on the row after the tone buttons.
constexpr PanelDecl SendPanels[] = {{"Send Levels", SendLevels}, {"Receive Filters", ReceiveFilters}};

// ---- E_CntSw -------------------------------------------------------------------
template <int Control>
constexpr Binding ControlSwitches[] = {
    {23 + 4 * Control, C::HSlider, 0, 0}, {24 + 4 * Control, C::HSlider, 1, 0},
    {25 + 4 * Control, C::HSlider, 2, 0}, {26 + 4 * Control, C::HSlider, 3, 0},
};
// Each control owns four consecutive offsets, 23 + 4 * Control onward: Control 1 covers 23 to 26
// and Control 4 covers 35 to 38. In two columns the four panels fill two rows.
constexpr PanelDecl ControlSwitchPanels[] = {{"Control 1", ControlSwitches<0>}, {"Control 2", ControlSwitches<1>},
                                             {"Control 3", ControlSwitches<2>}, {"Control 4", ControlSwitches<3>}};

// ---- E_LFO ---------------------------------------------------------------------
template <int First>
constexpr Binding Lfo[] = {
    {First, C::Label, 0, 0, LfoWaveformMenu},
    {First + 1, C::HSlider, 1, 0},  {First + 3, C::HSlider, 2, 0},  {First + 4, C::HSlider, 3, 0},
    {First + 5, C::HSlider, 4, 0},  {First + 6, C::HSlider, 5, 0},  {First + 7, C::HSlider, 6, 0},
    {First + 8, C::HSlider, 7, 0},  {First + 9, C::HSlider, 8, 0},  {First + 10, C::HSlider, 9, 0},
    {First + 11, C::HSlider, 10, 0}, {First + 12, C::HSlider, 11, 0}, {First + 13, C::HSlider, 12, 0},
};
// Lfo<109> binds 109 and 110, then 112 to 122, skipping First + 2. LFO 2 starts 14 offsets later,
// at 123.
constexpr PanelDecl LfoPanels[] = {{"LFO 1", Lfo<109>}, {"LFO 2", Lfo<123>}};

// ---- F_PchMatrix ---------------------------------------------------------------
template <int Source>
constexpr Binding Matrix[] = {
    {Source, C::Label, 0, 0},
    {Source + 1, C::Label, 1, 0}, {Source + 2, C::HSlider, 2, 0},
    {Source + 3, C::Label, 3, 0}, {Source + 4, C::HSlider, 4, 0},
    {Source + 5, C::Label, 5, 0}, {Source + 6, C::HSlider, 6, 0},
    {Source + 7, C::Label, 7, 0}, {Source + 8, C::HSlider, 8, 0},
};
// Each matrix control spans nine offsets, Source to Source + 8. That is why the four start at 43,
// 52, 61 and 70.
constexpr PanelDecl MatrixPanels[] = {{"Matrix Control 1", Matrix<43>}, {"Matrix Control 2", Matrix<52>},
                                      {"Matrix Control 3", Matrix<61>}, {"Matrix Control 4", Matrix<70>}};

// ---- G_Split -------------------------------------------------------------------
constexpr const char* AssignMenu[] = {"SINGLE", "MULTI"};
// Offset 0 is the wave slider. showEvent caps its maximum by the sample list, and
// InstallPatchWindows makes its label open the sample selection.
constexpr Binding SplitKey[] = {
    {0, C::HSlider, 0, 0}, {4, C::Label, 1, 0, AssignMenu}, {5, C::HSlider, 2, 0},
    {6, C::HSlider, 3, 0}, {7, C::HSlider, 4, 0}, {8, C::HSlider, 5, 0}, {9, C::HSlider, 6, 0},
    {10, C::HSlider, 7, 0}, {11, C::Label, 8, 0},
};
constexpr PanelDecl SplitKeyPanels[] = {{"", SplitKey}};

// The name is both the key under which the window's state is recorded and the name it is added to
// the frame with.
struct WindowDecl {
    const char* name;
    PatchEditorWindow::Block block;
    const char* title;
    std::span<const PanelDecl> panels;
};
constexpr WindowDecl Windows[] = {
    {"F_ComOut", PatchEditorWindow::Block::Common, "Patch Common Output", CommonOutputPanels},
    {"E_TonePar", PatchEditorWindow::Block::Tone, "Patch Tone Parameters", ToneParameterPanels},
    {"E_Send", PatchEditorWindow::Block::Tone, "Sends and Receive", SendPanels},
    {"E_CntSw", PatchEditorWindow::Block::Tone, "Control Switches", ControlSwitchPanels},
    {"E_LFO", PatchEditorWindow::Block::Tone, "LFO ", LfoPanels},
    {"F_PchMatrix", PatchEditorWindow::Block::Common, "Patch Matrix Control", MatrixPanels},
    {"G_Split", PatchEditorWindow::Block::SplitKey, "Split Key", SplitKeyPanels},
};

}  // namespace

// The closures hold references to editor.patch and editor.ctx, so the editor must outlive every
// window built from the family. The tone and split-key closures read ctx at call time rather than
// capturing the position.
EditorFamily PatchFamily(Editor& editor, PatchEditorWindow::Block block, const QString& title) {
    using Block = PatchEditorWindow::Block;
    EditorFamily f;
    PatchOps& patch = editor.patch;
    EditContext& ctx = editor.ctx;
    switch (block) {
        case Block::Tone:
            f.kind = &PatchToneKind;
            f.block = [&patch, &ctx] { return patch.patchBlock(block::Tone, ctx.currentTone); };
            f.apply = [&patch, &ctx](int offset, int value, const void* source) {
                return patch.SetToneParam(ctx.currentTone, offset, value, source);
            };
            f.toneButtons = true;
            break;
        case Block::SplitKey:
            f.kind = &PatchSplitKeyKind;
            f.block = [&patch, &ctx] { return patch.patchBlock(block::SKey, ctx.currentSKey); };
            f.apply = [&patch, &ctx](int offset, int value, const void* source) {
                return patch.SetSplitKeyParam(ctx.currentSKey, offset, value, source);
            };
            break;
        case Block::Common:
            f.kind = &PatchCommonKind;
            f.block = [&patch] { return patch.patchBlock(block::Common); };
            f.apply = [&patch](int offset, int value, const void* source) { return patch.SetCommonParam(offset, value, source); };
            break;
    }
    // Only tone and split-key editors re-request their block when the position moves; the common
    // block does not change with the tone. The lambda keeps its own copy of f.block. Tone editors
    // also request on show, split-key editors do not.
    if (block != Block::Common) f.requestOnMove = [&editor, ask = f.block] { editor.requests.Request(ask()); };
    if (block == Block::Tone) f.requestOnShow = f.requestOnMove;
    // For example, a tone window in performance mode with currentPart 1 and currentTone 0, titled
    // "Sends and Receive", reads "T:1 [Part 2] Sends and Receive".
    f.caption = [&ctx, block, title] {
        const bool performance = ctx.mode == PerformanceMode;
        // A title may lead with extra blanks in patch mode; after the part it follows one blank.
        QString t = title;
        // Leading blanks are stripped only in performance mode, so the part prefix is followed by
        // exactly one blank.
        if (performance)
            while (t.startsWith(' ')) t.remove(0, 1);
        const QString part = performance ? QString("[Part %1] ").arg(ctx.currentPart + 1) : QString();
        if (block == Block::SplitKey)
            return "S-Key:" + QString::fromStdString(NoteName(ctx.currentSKey + 21)) + " " + part + t;
        if (block == Block::Tone) return QString("T:%1 ").arg(ctx.currentTone + 1) + part + t;
        return part + t;
    };
    return f;
}

// Delegates to the family constructor, so the table-built windows and hand-built families share
// one construction path.
PatchEditorWindow::PatchEditorWindow(Editor& editor, const QString& name, Block block, const QString& title,
                                     std::span<const PanelDecl> panels, QWidget* parent)
    : PatchEditorWindow(editor, name, PatchFamily(editor, block, title), panels, parent) {}

// Grid rows are used in order: the tone buttons take row 0 across two columns, then the split-key
// label, then the panels.
PatchEditorWindow::PatchEditorWindow(Editor& editor, const QString& name, EditorFamily family,
                                     std::span<const PanelDecl> panels, QWidget* parent)
    : QWidget(parent), editor_(editor), name_(name), family_(std::move(family)), grid_(new QGridLayout(this)) {
    QGridLayout* layout = grid_;
    // The panels call this every time they need their block, so they always see the current tone
    // or key rather than the one at construction.
    auto resolve = [this] { return shownBlock(); };
    int row = 0;
    if (family_.toneButtons) {
        auto* buttons = new QGroupBox("Tone Select", this);
        auto* h = new QHBoxLayout(buttons);
        toneButtons_ = new OptionGroup(this);
        for (int t = 0; t < 4; ++t) {
            auto* b = new PushPanel(QString::number(t + 1), buttons);
            b->setObjectName(QString("SSTONE%1").arg(t));
            b->setMinimumSize(36, 24);
            h->addWidget(b);
            toneButtons_->add(b);
        }
        // Choosing a tone stores it in the shared context and notifies every listener. Instrument
        // requests made while this runs fall inside the Batch's scope.
        connect(toneButtons_, &OptionGroup::chosenChanged, this, [this](int t) {
            DeviceRequests::Batch once(editor_.requests);
            editor_.ctx.currentTone = t;
            editor_.events.editPositionChanged();
        });
        layout->addWidget(buttons, row++, 0, 1, 2, Qt::AlignLeft);
    }
    if (family_.kind == &PatchSplitKeyKind) {
        keyLabel_ = new QLabel(this);
        keyLabel_->setObjectName("ToneNum");
        layout->addWidget(keyLabel_, row++, 0, 1, 2, Qt::AlignLeft);
    }
    // One panel fills the full width; with two or more, panels pair up two to a row.
    const int columns = panels.size() > 1 ? 2 : 1;
    for (std::size_t i = 0; i < panels.size(); ++i) {
        auto* panel = new ParamPanel(editor_, *family_.kind, resolve, family_.apply, panels[i].bindings, this);
        panels_.push_back(panel);
        QWidget* holder = panel;
        // An empty caption, whose first character is the terminator, means no group box.
        if (*panels[i].group) {
            auto* box = new QGroupBox(panels[i].group, this);
            auto* v = new QVBoxLayout(box);
            v->setContentsMargins(2, 2, 2, 2);
            v->addWidget(panel);
            holder = box;
        }
        const PanelDecl& d = panels[i];
        // Automatic placement counts rows from after the buttons and label; for example, panel i =
        // 3 in two columns goes to row + 1, column 1. Explicit rows are absolute grid rows.
        if (d.row < 0)
            layout->addWidget(holder, row + static_cast<int>(i) / columns, static_cast<int>(i) % columns);
        else
            layout->addWidget(holder, d.row, d.column, d.rowSpan, d.columnSpan, Qt::AlignTop);
    }
    // The caption is set now and again on every fill, since it depends on mode, part and position.
    setWindowTitle(caption());
    editor_.events.add(this);
}

// The constructor registered the window with the events; removing it here stops notifications
// reaching a destroyed window.
PatchEditorWindow::~PatchEditorWindow() { editor_.events.remove(this); }

// Linear search over the panels in declaration order; the first panel with a value label for the
// offset wins.
ParamPanel* PatchEditorWindow::panelOf(int offset) const {
    for (ParamPanel* p : panels_)
        if (p->valueLabel(offset)) return p;
    return nullptr;
}

void PatchEditorWindow::fill() {
    setWindowTitle(caption());
    if (toneButtons_) toneButtons_->choose(editor_.ctx.currentTone);
    if (keyLabel_) {
        // The split-key index is offset by 21: key 0 is shown as note 21.
        const int note = editor_.ctx.currentSKey + 21;
        keyLabel_->setText(QString("%1: %2").arg(note).arg(QString::fromStdString(NoteName(note))));
    }
    for (ParamPanel* p : panels_) p->fill();
}

void PatchEditorWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The window's state is recorded under its name: active while shown, loaded again when hidden.
    editor_.windows.set(name_.toStdString(), WindowActive);
    if (family_.kind == &PatchSplitKeyKind) {
        // The wave slider offers the samples the sample list names.
        if (ParamSlider* wave = panels_.front()->slider(0))
            wave->setMaximum(std::max(1, editor_.catalogues.SampleWaveList.count));
    }
    fill();
    // The request follows fill, so the window already shows the stored values while the
    // instrument's answer is awaited.
    if (family_.requestOnShow) family_.requestOnShow();
}

void PatchEditorWindow::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    editor_.windows.set(name_.toStdString(), WindowLoaded);
}

void PatchEditorWindow::closeEvent(QCloseEvent* e) {
    // The close is refused and the hosting frame is hidden instead, so the window object survives
    // to be shown again.
    e->ignore();
    if (QWidget* frame = parentWidget()) frame->hide();
}

void PatchEditorWindow::editPositionChanged() {
    // Hidden windows neither refill nor request; showEvent brings them up to date when they next
    // open.
    if (!isVisible()) return;
    fill();
    if (family_.requestOnMove) family_.requestOnMove();
}

void PatchEditorWindow::rhythmKeyName(int key, const std::string&) {
    // Only a visible rhythm-key editor in rhythm mode refills, and only for the key currently
    // being edited.
    if (isVisible() && family_.kind == &RhythmKeyKind && editor_.ctx.mode == RhythmMode && key == editor_.ctx.currentKey)
        fill();
}

void OpenWaveSelection(MainWindow& frame, WaveSelectType type, int side) {
    frame.ShowPatchEditor(50);  // closes the other patch editors
    // If no child with that name exists, the editor is still shown but no selection opens.
    if (auto* wave = frame.findChild<WaveSelectWindow*>("W_WaveSel")) wave->open(type, side);
}

void InstallPatchWindows(Editor& editor, MainWindow& frame) {
    for (const WindowDecl& w : Windows) {
        auto* window = new PatchEditorWindow(editor, w.name, w.block, w.title, w.panels);
        frame.addChildWindow(w.name, window);
        // A click on a split key's wave number chooses its sample.
        if (w.block == PatchEditorWindow::Block::SplitKey)
            window->panelOf(0)->setLabelAction([&frame](int offset) {
                if (offset != 0) return false;
                OpenWaveSelection(frame, WaveSelectType::Sample, 0);
                return true;
            });
    }
    // Envelope and TMT windows are installed after the table-built ones, as separate children of
    // the same frame.
    InstallEnvelopeWindows(editor, frame);
    InstallTmtWindow(editor, frame);
}

}  // namespace melkora
