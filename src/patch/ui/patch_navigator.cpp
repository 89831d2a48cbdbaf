/*
 * Builds `N_Patch`, a grid of labels, menus and buttons for the patch of the part whose common
 * block the editor's patch gives. `fill` reads the name from the image and the category, type and
 * wave texts through the edits layer; `part_` records which part was filled. After that,
 * `parameterShown` and `partPatchShown` update single labels as values arrive, ignoring other
 * areas and parts. `Set_Form` marks the window active, fills it and requests the common block. It
 * runs on every show and whenever the current part changes while the window is visible. The window
 * listens to the editor's events from construction until destruction.
 */
#include "patch/ui/patch_navigator.h"

#include <QContextMenuEvent>
#include <QGridLayout>
#include <QMdiSubWindow>
#include <QMenu>

#include "catalogues/wave_select.h"
#include "ground/display_rules.h"
#include "memory/patch_structures.h"
#include "memory/ui/write_window.h"
#include "ground/typed_name.h"
#include "patch/patch_params.h"
#include "patch/ui/patch_windows.h"
#include "patch/ui/tone_windows.h"
#include "shell/editor.h"
#include "shell/ui/main_window.h"
#include "system_performance/ui/perform_window.h"

namespace melkora {

namespace {

// Tone offsets of the wave numbers shown on the left (side 0) and right (side 1) label of each
// tone; `parameterShown` matches incoming offsets against them.
constexpr int WaveL = 44, WaveR = 48;
// Editor codes handled apart in the button loop: KeySplit gets its own click handler, and
// SendLevel is created but hidden and never placed.
constexpr int KeySplit = 3, SendLevel = 2;

// `code` is passed to ShowPatchEditor and names the button PatCM<code>.
struct EditorButton {
    int code;
    const char* caption;
    bool toneEditor;  // shown for a 4-TONES patch only
};
// Table order sets placement: the visible buttons fill a four-column grid left to right.
constexpr EditorButton EditorButtons[] = {
    {0, "Common", false},       {1, "Matrix Controls", true}, {12, "Tone Param", true},  {13, "Tone Mix Table", true},
    {20, "Tone Send/Rec", true}, {22, "Control Switch", true}, {30, "LFO", true},         {40, "Pitch Env", true},
    {41, "TVF Env", true},      {42, "TVA Env", true},        {KeySplit, "Key Split", false}, {SendLevel, "Send Level", false},
};

// Foreground of a transfer caption while pressed and after the click.
const QColor TransferPressed(0, 255, 255), TransferReleased(0, 192, 192);

// Builds the string from the view's explicit length, so the text need not be null-terminated.
QString Text(std::string_view s) { return QString::fromLatin1(s.data(), static_cast<int>(s.size())); }

// A menu of `entries` under `anchor`; the index chosen, or -1.
int ChooseFrom(const char* objectName, const TextList& entries, QWidget* anchor) {
    QMenu menu(anchor);
    menu.setObjectName(objectName);
    for (const std::string& e : entries) menu.addAction(MenuEntryText(e));
    // `exec` blocks until an entry is chosen or the menu is dismissed; the menu opens at the
    // anchor's bottom-left corner.
    QAction* chosen = menu.exec(anchor->mapToGlobal(QPoint(0, anchor->height())));
    // One action is added per entry in order, so the action's position is the entry index. A
    // dismissed menu gives null and so -1.
    return chosen ? static_cast<int>(menu.actions().indexOf(chosen)) : -1;
}

}  // namespace

PatchNavigator::PatchNavigator(Editor& editor, MainWindow& frame, QWidget* parent)
    : QWidget(parent), editor_(editor), frame_(frame) {
    setWindowTitle("Patch Navigator");
    auto* layout = new QGridLayout(this);
    layout->setVerticalSpacing(3);

    patchNo_ = new QLabel(this);
    patchNo_->setObjectName("PatchNo");
    // Renames typed into the label go through `rename`, which filters the text before sending.
    patchName_ = new NameLabel("PatchName", "", 180, this);
    patchName_->setToolTip("Rename");
    patchName_->onRename = [this](const QString& t) { rename(t); };
    layout->addWidget(patchNo_, 0, 0);
    layout->addWidget(patchName_, 0, 1, 1, 3);

    category_ = new ValuePanel(this);
    category_->setObjectName("CategoryName");
    category_->setMinimumWidth(120);
    // The category menu: the choice sets the part patch's category.
    connect(category_, &ValuePanel::clicked, this, [this] {
        // A dismissed menu leaves the category unchanged; otherwise the menu index becomes the
        // category value.
        const int i = ChooseFrom("mnuCatgory", editor_.lists.PatchCategoryList, category_);
        if (i >= 0) editor_.patch.SetCommonParam(patch_common::Category, i);
    });
    type_ = new ValuePanel(this);
    type_->setObjectName("PC_Cmv13");
    type_->setMinimumWidth(120);
    // The type menu only shows the types: the structure is changed in the patch editors.
    connect(type_, &ValuePanel::clicked, this, [this] { ChooseFrom("mnuType", editor_.lists.PatchTypeList, type_); });
    layout->addWidget(category_, 1, 0, 1, 2);
    layout->addWidget(type_, 1, 2, 1, 2);

    auto* toneSel = new QLabel("Tone Select", this);
    toneSel->setObjectName("ToneSel");
    layout->addWidget(toneSel, 2, 0);
    auto* toneRow = new QHBoxLayout;
    toneButtons_ = new OptionGroup(this);
    // One button per patch tone, grouped so that choosing one reports its index to `selectTone`.
    for (int t = 0; t < PatchTones; ++t) {
        auto* b = new PushPanel(QString::number(t + 1), this);
        b->setObjectName(QString("SSTONE%1").arg(t));
        b->setMinimumSize(36, 22);
        toneRow->addWidget(b);
        toneButtons_->add(b);
    }
    toneRow->addStretch(1);
    connect(toneButtons_, &OptionGroup::chosenChanged, this, [this](int t) { selectTone(t); });
    layout->addLayout(toneRow, 2, 1, 1, 3);

    // Label i shows tone i/2, side i%2, two per grid row from row 3. For example, i = 5 is tone 2,
    // right side, row 5, column 2. Rows 3..6 are used, so the editor buttons start at row 7.
    for (int i = 0; i < 8; ++i) {
        auto* w = new ValuePanel(this);
        w->setObjectName(QString("WaveN%1").arg(i));
        w->setMinimumWidth(200);
        connect(w, &ValuePanel::clicked, this, [this, i] { chooseWave(i); });
        waves_[i] = w;
        layout->addWidget(w, 3 + i / 2, 2 * (i % 2), 1, 2);
    }

    auto* buttons = new QGridLayout;
    int place = 0;
    for (const EditorButton& b : EditorButtons) {
        auto* p = new PushPanel(b.caption, this);
        p->setObjectName(QString("PatCM%1").arg(b.code));
        p->setMinimumHeight(22);
        // Every button, the hidden Send Level one included, is recorded so that `editorButton`
        // finds it by code.
        editors_.push_back({b.code, p});
        if (b.code == SendLevel) {
            p->hide();
            continue;
        }
        // `place` counts only placed buttons: eleven of the twelve, so rows 0..2 of four columns.
        buttons->addWidget(p, place / 4, place % 4);
        ++place;
        if (b.code == KeySplit) {
            // Key Split opens the split-key editor with the multi-partial key list beside the navigator.
            connect(p, &PushPanel::clicked, this, [this] {
                // Opens editor 51. If the navigator's subwindow exists, the key list is moved to
                // its right edge before being shown.
                frame_.ShowPatchEditor(51);
                if (const QMdiSubWindow* self = frame_.child("N_Patch"))
                    frame_.placeChild("G_Partial", {self->x() + self->width(), self->y()});
                frame_.showChild("G_Partial");
            });
        } else {
            connect(p, &PushPanel::clicked, this, [this, code = b.code] { frame_.ShowPatchEditor(code); });
        }
    }
    layout->addLayout(buttons, 7, 0, 1, 4);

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
    transfer_[0]->setToolTip("Receive Patch Common + 4 Tones");
    // Receive runs a request job with this window as parent; the string is passed as given.
    connect(transfer_[0], &PushPanel::clicked, this, [this] { RunRequestJob(editor_, this, "RAPTCP"); });
    connect(transfer_[1], &PushPanel::clicked, this, [this] { OpenWriteWindow(this, RecordKind::Patch); });
    layout->addLayout(transferRow, 8, 0, 1, 4);

    // Paired with the removal in the destructor, so the editor never notifies a destroyed
    // navigator.
    editor_.events.add(this);
}

PatchNavigator::~PatchNavigator() { editor_.events.remove(this); }

// Linear search by code; nullptr for a code not in EditorButtons.
PushPanel* PatchNavigator::editorButton(int code) const {
    for (const auto& [c, p] : editors_)
        if (c == code) return p;
    return nullptr;
}

void PatchNavigator::SetNavigatorType(int type) {
    // Type 0 is the four-tone view; every other value selects the Key Split view.
    const bool tones = type == 0;
    for (ValuePanel* w : waves_) w->setVisible(tones);
    for (const EditorButton& b : EditorButtons)
        if (b.toneEditor) editorButton(b.code)->setVisible(tones);
    editorButton(KeySplit)->setVisible(!tones);
}

void PatchNavigator::Set_Form() {
    // Marked active here and set back to loaded by `hideEvent`.
    editor_.windows.set("N_Patch", WindowActive);
    fill();
    // The sequence state is set to single before the common block request goes out.
    editor_.sequenceState = SeqSingle;
    editor_.requests.Request(editor_.patch.patchBlock(block::Common));
}

void PatchNavigator::fill() {
    const BlockRef common = editor_.patch.patchBlock(block::Common);
    // Every later per-part filter in this window compares against this selector.
    part_ = common.selector;
    auto value = [&](int offset) { return editor_.edits.value(*PatchCommonKind.row(offset), common); };
    auto text = [&](int offset) {
        return QString::fromStdString(editor_.edits.text(PatchCommonKind, *PatchCommonKind.row(offset), value(offset), common));
    };
    // The name is the first NameLength bytes of the stored common block, read as Latin-1.
    patchName_->setText(QString::fromLatin1(
        NameText(editor_.images.FetchBlock(common.area, common.selector, common.block, 0, 0, NameLength)).c_str()));
    category_->setText(text(patch_common::Category));
    type_->setText(text(patch_common::Type));
    SetNavigatorType(value(patch_common::Type));
    toneButtons_->choose(editor_.ctx.currentTone);
    for (int t = 0; t < PatchTones; ++t)
        for (int side = 0; side < 2; ++side) showWave(t, side);
    showNumber();
}

// A part out of range, such as the initial -1, shows an empty number.
void PatchNavigator::showNumber() { patchNo_->setText(part_ >= 0 && part_ < PerfParts ? numbers_[part_] : QString()); }

void PatchNavigator::showWave(int tone, int side) {
    const BlockRef ref{Area::PatchSlot, part_, block::Tone, tone};
    const Row& numberRow = *PatchToneKind.row(side == 0 ? WaveL : WaveR);
    const int group = editor_.edits.value(*PatchToneKind.row(patch_tone::WaveGroupType), ref);
    const std::string name = editor_.edits.text(PatchToneKind, numberRow, editor_.edits.value(numberRow, ref), ref);
    // The label is written at index 2*tone+side. Its text is the first three characters of the
    // wave group's list text, then ": " and the wave number text; a group text "ABCDE" gives "ABC:
    // " before the name.
    waves_[2 * tone + side]->setText(
        QString::fromStdString(ListText(editor_.lists.WaveGroupTypeList, group).substr(0, 3) + ": " + name));
}

void PatchNavigator::rename(const QString& text) {
    // A name with a character outside printable ASCII is refused, never sent.
    if (const auto name = TypedName(text.toUtf8().toStdString())) editor_.patch.SetPatchName(*name, patchName_);
}

void PatchNavigator::selectTone(int tone) {
    // The buttons are updated even when the call came from a wave label. An unchanged tone returns
    // before any event fires.
    toneButtons_->choose(tone);
    if (tone == editor_.ctx.currentTone) return;
    editor_.ctx.currentTone = tone;
    editor_.events.editPositionChanged();
}

void PatchNavigator::chooseWave(int label) {
    // For example, label 5 selects tone 2 and opens the selection for side 1.
    selectTone(label / 2);
    OpenWaveSelection(frame_, WaveSelectType::Tone, label % 2);
}

void PatchNavigator::parameterShown(const ParamShown& s) {
    // Only values of the shown part's patch are taken.
    if (s.ref.area != Area::PatchSlot || s.ref.selector != part_) return;
    if (s.ref.block == block::Common) {
        if (s.offset == patch_common::Name) patchName_->setText(Text(s.text));
        if (s.offset == patch_common::Category) category_->setText(Text(s.text));
        if (s.offset == patch_common::Type) {
            type_->setText(Text(s.text));
            SetNavigatorType(s.value);
        }
    } else if (s.ref.block == block::Tone && s.ref.index >= 0 && s.ref.index < PatchTones) {
        // A WaveGroupType change alters both labels' group prefix, so it redraws both sides.
        if (s.offset == WaveL || s.offset == patch_tone::WaveGroupType) showWave(s.ref.index, 0);
        if (s.offset == WaveR || s.offset == patch_tone::WaveGroupType) showWave(s.ref.index, 1);
    }
}

void PatchNavigator::partPatchShown(const PartPatchShown& s) {
    if (s.part < 0 || s.part >= PerfParts) return;
    // Numbers are kept for every part, so switching parts shows the new number without waiting for
    // a message.
    numbers_[s.part] = QString::fromStdString(s.bank + ": " + s.program);
    if (s.part == part_) showNumber();
}

void PatchNavigator::editPositionChanged() {
    // Another part chosen while the window is open: the window follows it, so
    // that a rename or an editor button never acts on a patch not shown.
    if (!isVisible() || editor_.ctx.mode != PerformanceMode || editor_.ctx.currentPart == part_) return;
    // A rhythm patch closes the navigator; any other patch refills it for the new part.
    if (editor_.perf.part(editor_.ctx.currentPart).patch.rhythm) frame_.hideChild("N_Patch");
    else Set_Form();
}

void PatchNavigator::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Each show fills again and requests the common block.
    Set_Form();
}

void PatchNavigator::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    editor_.windows.set("N_Patch", WindowLoaded);
}

void PatchNavigator::contextMenuEvent(QContextMenuEvent* e) {
    ShowToneMenu(editor_, this, e->globalPos());
}

void InstallPatchNavigator(Editor& editor, MainWindow& frame) {
    // Created once and handed to the frame under the name N_Patch, the name the window's own calls
    // use.
    frame.addChildWindow("N_Patch", new PatchNavigator(editor, frame));
}

}  // namespace melkora
