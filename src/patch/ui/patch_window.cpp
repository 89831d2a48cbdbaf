/*
 * Builds the patch-mode "Patch" window: the patch's number and name, a panel of common values, the
 * tone switches, an effects summary with the system effect switches, and transfer and editor
 * buttons. Every panel addresses the blocks of the mode slot's patch, and edits go through the
 * `editor_.patch` setters. Values come back through `parameterShown`, `blockRefreshed`,
 * `selectionShown` and `effectSummary`, which the window gets as a listener registered in the
 * constructor and removed in the destructor. `showEvent` marks the window active, fills it from
 * the stored image and then requests the common, effect and tone-mix blocks. The SELECT button
 * swaps between the patch browser and the tone editor, and `Enable_Select` restores the controls
 * when editing resumes.
 */
#include "patch/ui/patch_window.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QMouseEvent>

#include "library/ui/edit_menu.h"
#include "memory/dispatcher.h"
#include "memory/patch_structures.h"
#include "memory/ui/write_window.h"
#include "ground/typed_name.h"
#include "patch/patch_params.h"
#include "shell/editor.h"
#include "shell/ui/effect_switch.h"
#include "shell/ui/main_window.h"
#include "shell/ui/name_label.h"
#include "shell/ui/param_panel.h"

namespace melkora {

namespace {

using C = Ctl;

// Menu entries given to the offset 22 label's binding.
constexpr const char* MonoPolyMenu[] = {"MONO", "POLY"};
// Offsets whose label opens the parameter's menu; any other value opens the common output editor.
constexpr int MenuOffsets[] = {12, 13, 16, 22, 26, 27, 28, 30, 39};

// The last two numbers place each control in the panel's grid: eleven controls in each of the
// first two lines and eight in the third, where the switches at offsets 23..25, 33 and 40 follow
// three labels.
constexpr Binding CommonValues[] = {
    {12, C::Label, 0, 0},  {13, C::Label, 1, 0},  {14, C::Label, 2, 0},  {15, C::Label, 3, 0},
    {16, C::Label, 4, 0},  {17, C::Label, 5, 0},  {18, C::Label, 6, 0},  {19, C::Label, 7, 0},
    {20, C::Label, 8, 0},  {21, C::Label, 9, 0},  {22, C::Label, 10, 0, MonoPolyMenu},
    {26, C::Label, 0, 1},  {27, C::Label, 1, 1},  {28, C::Label, 2, 1},  {29, C::Label, 3, 1},
    {30, C::Label, 4, 1},  {31, C::Label, 5, 1},  {34, C::Label, 6, 1},  {35, C::Label, 7, 1},
    {36, C::Label, 8, 1},  {37, C::Label, 9, 1},  {38, C::Label, 10, 1},
    {39, C::Label, 0, 2},  {41, C::Label, 1, 2},  {42, C::Label, 2, 2},  {23, C::Switch, 3, 2},
    {24, C::Switch, 4, 2}, {25, C::Switch, 5, 2}, {33, C::Switch, 6, 2}, {40, C::Switch, 7, 2},
};
// Four tone switches laid out two by two.
constexpr Binding ToneSwitches[] = {
    {5, C::Switch, 0, 0}, {14, C::Switch, 0, 1}, {23, C::Switch, 1, 0}, {32, C::Switch, 1, 1},
};
// The system's multi-effect, chorus and reverb switches (system common offsets 10..12).
constexpr int FirstSystemSwitch = sys_common::MfxSwitch;
// The captions are indexed by the same k as the effect rows, so row k's switch drives system
// offset FirstSystemSwitch + k.
constexpr const char* SystemSwitchCaptions[] = {"MFX", "Chorus", "Reverb"};
// Loop bound for each row's value labels and so the size of `effects_[k]`; `effectLabel` returns
// nullptr past it.
constexpr int EffectLabels[] = {5, 4, 3};  // MFX, chorus, reverb summary labels

}  // namespace

PatchWindow::PatchWindow(Editor& editor, MainWindow& frame, QWidget* parent)
    : QWidget(parent), editor_(editor), frame_(frame) {
    setWindowTitle("Patch");
    InstallEditMenu(editor, this, 4);
    auto* layout = new QGridLayout(this);
    patchNo_ = new QLabel(this);
    patchNo_->setObjectName("PatchNo");
    patchName_ = new NameLabel("PatchName", "", 160, this);
    patchName_->onRename = [this](const QString& t) { rename(t); };
    selectSw_ = new PushPanel("SELECT", this);
    selectSw_->setObjectName("SelectSw");
    selectSw_->setMinimumWidth(80);
    // Browsing shows the tone editor and re-enables everything. Otherwise, if a browser window
    // exists, it is shown, the button reads EDIT and is disabled. With no browser, only the fit
    // and close calls take effect.
    connect(selectSw_, &PushPanel::clicked, this, [this] {
        // Whether the browser was shown before the patch-mode windows close.
        const bool browsing = frame_.childVisible("Bn_PATCH");
        frame_.FitWindows(2);
        frame_.CloseModeWindows(2);
        if (browsing) {
            frame_.hideChild("Bn_PATCH");
            Enable_Select(true);
            frame_.showChild("E_Tone");
            selectSw_->setText("SELECT");
        } else if (frame_.child("Bn_PATCH")) {
            frame_.hideChild("E_Tone");
            frame_.showChild("Bn_PATCH");
            selectSw_->setText("EDIT");
            selectSw_->setEnabled(false);
        }
    });
    auto* head = new QHBoxLayout;
    head->addWidget(patchNo_);
    head->addWidget(patchName_, 1);
    head->addWidget(selectSw_);
    layout->addLayout(head, 0, 0, 1, 2);

    // The panel calls this for its target: the mode slot's common block, index 0.
    auto resolve = [this] { return BlockRef{Area::PatchSlot, ModeSlot, block::Common, 0}; };
    common_ = new ParamPanel(editor_, PatchCommonKind, resolve,
                             [this](int o, int v, const void* s) { return editor_.patch.SetCommonParam(o, v, s); },
                             CommonValues, this);
    // Returns false for offsets listed in MenuOffsets. Any other offset opens patch editor 0 and
    // returns true.
    common_->setLabelAction([this](int offset) {
        if (std::find(std::begin(MenuOffsets), std::end(MenuOffsets), offset) != std::end(MenuOffsets)) return false;
        frame_.ShowPatchEditor(0);
        return true;
    });
    // Every caption, menus' included, opens the common output editor.
    common_->setCaptionAction([this](int) { frame_.ShowPatchEditor(0); });
    auto* commonBox = new QGroupBox("Common", this);
    (new QVBoxLayout(commonBox))->addWidget(common_);
    layout->addWidget(commonBox, 1, 0, 1, 2);

    // The tone switches address the Tmt block and are written through SetTmtSwitch, not
    // SetCommonParam.
    toneSwitches_ = new ParamPanel(editor_, PatchTmtKind, [] { return BlockRef{Area::PatchSlot, ModeSlot, block::Tmt, 0}; },
                                   [this](int o, int v, const void* s) { return editor_.patch.SetTmtSwitch(o, v, s); },
                                   ToneSwitches, this);
    auto* toneBox = new QGroupBox("Tones", this);
    (new QVBoxLayout(toneBox))->addWidget(toneSwitches_);
    layout->addWidget(toneBox, 2, 0);

    // Effect summary: clicks on the levels only close the open editor.
    auto* fxBox = new QGroupBox("Effects", this);
    auto* fx = new QGridLayout(fxBox);
    const char* effectNames[] = {"MFX", "Chorus", "Reverb"};
    for (int k = 0; k < 3; ++k) {
        auto* caption = new PushPanel(effectNames[k], fxBox);
        caption->setObjectName(QString("PC_%1l").arg(effectNames[k]));
        fx->addWidget(caption, k, 0);
        if (k == 1)  // the chorus caption asks the instrument for the chorus summary bytes
            connect(caption, &PushPanel::clicked, this, [this] {
                editor_.requests.RequestRange({Area::PatchSlot, ModeSlot, block::Chorus, 0}, 0, 4);
            });
        // Each label gets its role from its row k and column i, for example k = 2, i = 1 is a
        // level and opens editor 2.
        for (int i = 0; i < EffectLabels[k]; ++i) {
            auto* v = new ValuePanel(fxBox);
            v->setMinimumWidth(i == 0 ? 150 : 40);
            fx->addWidget(v, k, i + 1);
            effects_[k].push_back(v);
            // MFX levels are labels 1..4; chorus and reverb each have one level, at label 1.
            const bool level = (k == 0 && i >= 1) || (k > 0 && i == 1);
            if (level) connect(v, &ValuePanel::clicked, this, [this] { frame_.ShowPatchEditor(2); });
            // The type (and the reverb's output) open the effect's window.
            v->setObjectName(QString(k == 0 ? "PC_FXV%1" : k == 1 ? "PC_ChV%1" : "PC_RvV%1").arg(i));
            const char* windows[] = {"H_MFX", "H_Chorus", "H_Revb"};
            // Type labels (i = 0) and the reverb's label 2 open the effect window named for the
            // row; the reverb's label 2 is not a level.
            if (i == 0 || (k == 2 && i == 2))
                connect(v, &ValuePanel::clicked, this, [this, w = windows[k]] { frame_.openWindow(w); });
        }
        // Column 6 lies past the five label columns (1..5) the MFX row can fill.
        systemSwitches_[k] = new EffectSwitchPanel(editor_, FirstSystemSwitch + k, SystemSwitchCaptions[k], fxBox);
        fx->addWidget(systemSwitches_[k], k, 6);
    }
    layout->addWidget(fxBox, 2, 1);

    auto* row = new QHBoxLayout;
    const char* captions[] = {"RECEIVE", "WRITE", "Matrix Controls", "Tone Mix Table"};
    for (int i = 0; i < 4; ++i) {
        buttons_[i] = new QPushButton(captions[i], this);
        buttons_[i]->setObjectName(QString("PC_CmA%1").arg(i));
        buttons_[i]->setFocusPolicy(Qt::NoFocus);
        row->addWidget(buttons_[i]);
    }
    // The receive job runs with this window as parent; the string is passed as given.
    connect(buttons_[0], &QPushButton::clicked, this, [this] { StartProgressJob(editor_, this, "RAPTCM", 0); });
    connect(buttons_[1], &QPushButton::clicked, this, [this] { OpenWriteWindow(this, RecordKind::Patch); });
    connect(buttons_[2], &QPushButton::clicked, this, [this] { frame_.ShowPatchEditor(1); });
    connect(buttons_[3], &QPushButton::clicked, this, [this] { frame_.ShowPatchEditor(13); });
    layout->addLayout(row, 3, 0, 1, 2);
    editor_.events.add(this);
}

PatchWindow::~PatchWindow() { editor_.events.remove(this); }

void PatchWindow::rename(const QString& text) {
    // Outside patch mode a rename is dropped.
    if (editor_.ctx.mode != PatchMode) return;
    // A name with a character outside printable ASCII is refused, never sent.
    if (const auto name = TypedName(text.toUtf8().toStdString())) editor_.patch.SetPatchName(*name);
}

void PatchWindow::Enable_Select(bool enable) {
    // Everything editable is disabled or enabled together. The SELECT switch is always left
    // enabled, so the user can always get back.
    for (QPushButton* b : buttons_) b->setEnabled(enable);
    patchName_->setEnabled(enable);
    common_->setEnabled(enable);
    toneSwitches_->setEnabled(enable);
    selectSw_->setEnabled(true);
}

ValuePanel* PatchWindow::effectLabel(EffectKind kind, int i) const {
    const auto& labels = effects_[static_cast<int>(kind)];
    // Bounds check lets `effectSummary` pass more texts than the row has labels; the extra ones
    // are dropped.
    return i >= 0 && i < static_cast<int>(labels.size()) ? labels[i] : nullptr;
}

void PatchWindow::showStructure(bool multiPartial) {
    // A MULTI-PARTIAL patch hides the Tone Mix Table button and the whole Tones box, not just its
    // switches.
    buttons_[3]->setVisible(!multiPartial);
    toneSwitches_->parentWidget()->setVisible(!multiPartial);
    // A patch that arrives with the other structure brings its own view:
    // the split-key list for MULTI-PARTIAL, the tones otherwise.
    if (!isVisible() || editor_.ctx.mode != PatchMode) return;
    // The views swap only when the one for the old structure is visible. For example, multiPartial
    // arriving while E_Tone shows hides E_Tone and shows G_Partial.
    const char* shown = multiPartial ? "E_Tone" : "G_Partial";
    if (!frame_.childVisible(shown)) return;
    frame_.hideChild(shown);
    frame_.showChild(multiPartial ? "G_Partial" : "E_Tone");
}

void PatchWindow::fill() {
    const BlockRef ref{Area::PatchSlot, ModeSlot, block::Common, 0};
    DisplayGuard guard(editor_.ctx);
    patchName_->setText(QString::fromStdString(
        NameText(editor_.images.FetchBlock(ref.area, ref.selector, ref.block, 0, 0, NameLength))));
    // The name comes from the first NameLength bytes of the stored common block, before the panels
    // fill.
    showStoredNumber();
    common_->fill();
    toneSwitches_->fill();
    // Any nonzero Type byte counts as MULTI-PARTIAL.
    showStructure(editor_.images.FetchByte(ref.area, ref.selector, ref.block, 0, patch_common::Type) != 0);
    for (EffectSwitchPanel* sw : systemSwitches_) sw->refresh();
    for (int b : {block::Mfx, block::Chorus, block::Reverb})
        ShowStoredSummary(*this, editor_.images, editor_.lists, {Area::PatchSlot, ModeSlot, b, 0});
}

void PatchWindow::showStoredNumber() {
    // An empty stored number leaves the label's previous text.
    if (const std::string number = editor_.selector.StoredNumber(SelectionKind::Patch); !number.empty())
        patchNo_->setText(QString::fromStdString(number));
}

void PatchWindow::blockRefreshed(const BlockRef& ref) {
    // A system common refresh can change the stored number. Every refreshed block is also offered
    // to the summary.
    if (ref.area == Area::System && ref.block == block::Common) showStoredNumber();
    ShowStoredSummary(*this, editor_.images, editor_.lists, ref);
}

void PatchWindow::parameterShown(const ParamShown& s) {
    // An edit, a received value or a partial refresh of the summary's first
    // bytes of an effect block (type, levels, outputs).
    if (s.offset < 5) ShowStoredSummary(*this, editor_.images, editor_.lists, s.ref, s.offset, s.value);
    // Name and structure follow only the mode slot's common block, index 0.
    if (!(s.ref == BlockRef{Area::PatchSlot, ModeSlot, block::Common, 0})) return;
    if (s.offset == patch_common::Name) patchName_->setText(QString::fromLatin1(s.text.data(), static_cast<int>(s.text.size())));
    if (s.offset == patch_common::Type) showStructure(s.value != 0);
}

void PatchWindow::selectionShown(const SelectionShown& s) {
    // Rhythm selections are ignored. The category is set only if the panel has a label for it.
    if (s.rhythm) return;
    patchNo_->setText(QString::fromStdString(s.number));
    patchName_->setText(QString::fromStdString(s.name));
    if (ValuePanel* category = common_->valueLabel(patch_common::Category)) category->setText(QString::fromStdString(s.category));
}

void PatchWindow::effectSummary(SummaryWindow window, EffectKind kind, const std::vector<std::string>& labels) {
    // Summaries meant for other windows are ignored.
    if (window != SummaryWindow::Patch) return;
    for (std::size_t i = 0; i < labels.size(); ++i)
        if (ValuePanel* v = effectLabel(kind, static_cast<int>(i))) v->setText(QString::fromStdString(labels[i]));
}

void PatchWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    editor_.windows.set("F_Patch", WindowActive);
    fill();
    // Everything the window shows: common values, the effect summary and the tone switches.
    editor_.sequenceState = SeqIdle;
    for (int b : {block::Common, block::Mfx, block::Chorus, block::Reverb, block::Tmt})
        editor_.requests.Request({Area::PatchSlot, ModeSlot, b, 0});
}

void PatchWindow::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    // Hiding returns the window's state to loaded, the counterpart of the active state set on
    // show.
    editor_.windows.set("F_Patch", WindowLoaded);
}

// The window is built once and handed to the frame as child F_Patch, the name the state calls use.
void InstallPatchWindow(Editor& editor, MainWindow& frame) { frame.addChildWindow("F_Patch", new PatchWindow(editor, frame)); }

}  // namespace melkora
