/*
 * Builds and runs the rhythm-mode set window: a header with number, name and SELECT switch, a
 * common parameter panel, a hidden one-shot picture, an effect summary with the system effect
 * switches, a button row and the 88-row key list. Set_Form fills everything from the stored image
 * under a DisplayGuard, then asks the instrument for the same blocks. The ViewListener overrides
 * keep the labels current as values, selections, summaries and key names come in. The SELECT
 * switch hands control to the rhythm bank browser and Enable_Select hands it back; `editing_`
 * decides where placeCommonCaption puts the "Common" caption. The window is registered for editor
 * events in its constructor and removed in its destructor.
 */
#include "rhythm/ui/rhythm_window.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QScrollBar>

#include "ground/display_rules.h"
#include "ground/typed_name.h"
#include "library/ui/edit_menu.h"
#include "memory/dispatcher.h"
#include "memory/patch_structures.h"
#include "memory/ui/write_window.h"
#include "rhythm/rhythm_key_select.h"
#include "rhythm/rhythm_params.h"
#include "rhythm/ui/rhythm_common_window.h"
#include "rhythm/ui/rhythm_mix.h"
#include "rhythm/ui/rhythm_navigator.h"
#include "rhythm/ui/rhythm_set_parts.h"
#include "rhythm/ui/tone_key_menu.h"
#include "shell/editor.h"
#include "shell/ui/main_window.h"
#include "shell/ui/param_panel.h"
#include "system_performance/system_params.h"
#include "system_performance/ui/perform_window.h"

namespace melkora {

namespace {

using C = Ctl;

// These equal the offsets of the first two CommonValues bindings; the label action opens the
// rhythm editor only for them.
constexpr int LevelOffset = 12, TempoOffset = 14;
// Each binding starts with the common-block offset and ends with its caption.
constexpr Binding CommonValues[] = {
    {12, C::Label, 0, 0, {}, "Level"},        {14, C::Label, 1, 0, {}, "Tempo"},
    {13, C::Label, 0, 1, {}, "Clock Source"}, {17, C::Label, 1, 1, {}, "Output Assign ->>"},
};

// The effect tables below are indexed by k: 0 is MFX, 1 chorus, 2 reverb.
constexpr const char* SystemSwitchCaptions[] = {"MFX", "Chorus", "Reverb"};
constexpr const char* EffectNames[] = {"MFX", "Chorus", "Reverb"};
constexpr const char* EffectObjectNames[] = {"PC_FXV%1", "PC_ChV%1", "PC_RvV%1"};
constexpr const char* EffectWindows[] = {"H_MFX", "H_Chorus", "H_Revb"};
// MFX's five labels fill grid columns 1 to 5, which leaves column 6 free for the system switch in
// every row.
constexpr int EffectLabels[] = {5, 4, 3};  // MFX, chorus, reverb summary labels
// The rhythm switcher's code that opens nothing: it only closes the open rhythm editor.
constexpr int CloseEditorsCode = 1;
constexpr int ChorusSummaryBytes = 4;

// Whether summary label i of effect k opens the effect's window (its type,
// and the chorus and reverb outputs); the others are levels.
bool OpensEffectWindow(int k, int i) { return i == 0 || (k == 1 && i >= 2) || (k == 2 && i == 2); }

// Key list columns: note number, note name, tone name, play cell (twips).
constexpr int KeyColumns[] = {420, 420, 2400, 220};
// Column indices into KeyColumns and the grid.
constexpr int PlayColumn = 3, NameColumn = 2;
// "RECEIVE" shows the key list from this row on while the names arrive.
constexpr int ReceiveTopRow = 15;

// The common block of the rhythm-mode slot; the common panel reads it and parameterShown matches
// against the same slot.
const BlockRef ModeCommon{Area::RhythmSlot, ModeSlot, block::Common, 0};

}  // namespace

RhythmWindow::RhythmWindow(Editor& editor, MainWindow& frame, QWidget* parent)
    : QWidget(parent), editor_(editor), frame_(frame) {
    setWindowTitle("Rhythm Set");
    InstallEditMenu(editor, this, 6);
    auto* layout = new QGridLayout(this);
    rhythmNo_ = new QLabel(this);
    rhythmNo_->setObjectName("RhythmNo");
    rhythmName_ = new NameLabel("RhythmName", "", 180, this);
    // Renames go through rename, which drops them outside rhythm mode.
    rhythmName_->onRename = [this](const QString& t) { rename(t); };
    selectSw_ = new PushPanel("SELECT", this);
    selectSw_->setObjectName("SelectSw");
    selectSw_->setFixedSize(80, 24);
    connect(selectSw_, &PushPanel::clicked, this, [this] { toggleSelect(); });
    auto* head = new QHBoxLayout;
    head->addWidget(rhythmNo_);
    head->addWidget(rhythmName_, 1);
    head->addWidget(selectSw_);
    layout->addLayout(head, 0, 0);

    // The "Common" caption: its normal place, or the whole window while the bank browser has control.
    commonPlace_ = new QWidget(this);
    // An empty widget that holds the caption's normal spot in row 1; the caption itself is outside
    // the layout so that it can be stretched over the whole window.
    commonPlace_->setFixedSize(px(1200), px(300));
    layout->addWidget(commonPlace_, 1, 0);
    // Positioned by hand in placeCommonCaption.
    commonHead_ = new QLabel("Common", this);
    commonHead_->setObjectName("PC_Cml");
    commonHead_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    common_ = new ParamPanel(
        editor_, RhythmCommonKind, [] { return ModeCommon; },
        [this](int o, int v, const void* s) { return editor_.rhythm.SetRhythmCommonParam(o, v, s); }, CommonValues, this);
    common_->setLabelAction([this](int offset) {
        // Returning false leaves Clock Source (13) and Output Assign (17) to the panel's own
        // handling.
        if (offset != LevelOffset && offset != TempoOffset) return false;  // clock source and output: their menus
        frame_.ShowRhythmEditor(0);
        return true;
    });
    common_->setCaptionAction([this](int) { frame_.ShowRhythmEditor(0); });
    // The slot function always returns ModeSlot, so the picture follows the rhythm-mode set.
    oneShot_ = new OneShotPicture(editor_, [] { return ModeSlot; }, "One Shot Mode", this);
    layout->addWidget(common_, 2, 0);
    auto* oneShotRow = new QHBoxLayout;
    oneShotRow->addWidget(oneShot_->caption());
    oneShotRow->addWidget(oneShot_);
    layout->addLayout(oneShotRow, 3, 0);

    // Effect summary and the system's effect switches.
    auto* fxBox = new QWidget(this);
    auto* fx = new QGridLayout(fxBox);
    fx->setContentsMargins(0, 0, 0, 0);
    // One grid row per effect: its caption in column 0, its labels in columns 1 to
    // EffectLabels[k], its system switch in column 6.
    for (int k = 0; k < 3; ++k) {
        auto* caption = new PushPanel(EffectNames[k], fxBox);
        caption->setObjectName(QString("PC_%1l").arg(k == 0 ? "FX" : k == 1 ? "Ch" : "Rv"));
        effectCaptions_[k] = caption;
        fx->addWidget(caption, k, 0);
        for (int i = 0; i < EffectLabels[k]; ++i) {
            auto* v = new ValuePanel(fxBox);
            v->setObjectName(QString(EffectObjectNames[k]).arg(i));
            // Label 0 holds the effect type, so it gets the wide column.
            v->setMinimumWidth(i == 0 ? 140 : 40);
            fx->addWidget(v, k, i + 1);
            effects_[k].push_back(v);
            // For chorus (k 1) labels 0, 2 and 3 open H_Chorus and label 1 closes the open rhythm
            // editor; for reverb (k 2) labels 0 and 2 open H_Revb and label 1 closes it.
            if (OpensEffectWindow(k, i))
                connect(v, &ValuePanel::clicked, this, [this, w = EffectWindows[k]] { frame_.showChild(w); });
            else
                connect(v, &ValuePanel::clicked, this, [this] { frame_.ShowRhythmEditor(CloseEditorsCode); });
        }
        // The three switches take consecutive system offsets starting at MfxSwitch, in the same
        // MFX, chorus, reverb order.
        systemSwitches_[k] = new EffectSwitchPanel(editor_, sys_common::MfxSwitch + k, SystemSwitchCaptions[k], fxBox);
        fx->addWidget(systemSwitches_[k], k, 6);
    }
    // The chorus caption asks the instrument for the chorus summary bytes.
    connect(effectCaptions_[1], &PushPanel::clicked, this, [this] {
        editor_.requests.RequestModeRhythmRange(block::Chorus, 0, 0, ChorusSummaryBytes);
    });
    layout->addWidget(fxBox, 4, 0);

    auto* row = new QHBoxLayout;
    const char* captions[] = {"RECEIVE", "WRITE", "Palette"};
    for (int i = 0; i < 3; ++i) {
        buttons_[i] = new QPushButton(captions[i], this);
        buttons_[i]->setObjectName(QString("PC_CmA%1").arg(i));
        buttons_[i]->setFocusPolicy(Qt::NoFocus);
        row->addWidget(buttons_[i]);
    }
    buttons_[0]->setToolTip("Receive Parts from XV");
    connect(buttons_[0], &QPushButton::clicked, this, [this] {
        // The sequence state is set before the job starts; Set_Form sets it back to SeqIdle.
        editor_.sequenceState = SeqModeRhythm;
        // The list is scrolled before the request job runs, so the names show in that part of the
        // list as they arrive.
        grid_->verticalScrollBar()->setValue(ReceiveTopRow);
        RunRequestJob(editor_, this, "RARM");
    });
    connect(buttons_[1], &QPushButton::clicked, this, [this] { OpenWriteWindow(this, RecordKind::Rhythm); });
    connect(buttons_[2], &QPushButton::clicked, this, [this] { frame_.showChild("R_pMix"); });
    layout->addLayout(row, 5, 0);

    grid_ = new Grid(RhythmKeys, 4, this);
    grid_->setObjectName("RKGrid");
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->hide();
    grid_->setSelectionMode(QAbstractItemView::NoSelection);
    grid_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // Each column is at least 24 pixels wide for the play cell and 40 for the others; the next
    // line raises the name column to at least 150.
    for (int c = 0; c < 4; ++c) grid_->setColumnWidth(c, std::max(px(KeyColumns[c]), c == PlayColumn ? 24 : 40));
    grid_->setColumnWidth(NameColumn, std::max(px(KeyColumns[NameColumn]), 150));
    for (int k = 0; k < RhythmKeys; ++k) {
        // The number column takes entry k + 20 of the program number list.
        grid_->setCellText(k, 0, QString::fromStdString(ListText(editor_.lists.ProgramNumberList, k + 20)));
        grid_->setCellText(k, 1, QString::fromStdString(NoteName(k + 21)));
        // Entering this cell plays the key instead of selecting it.
        grid_->setCellText(k, PlayColumn, ">");
        for (int c : {0, 1}) grid_->item(k, c)->setTextAlignment(Qt::AlignCenter);
        grid_->setRowHeight(k, 18);
    }
    // 22 rows of 18 pixels make 396.
    grid_->setMinimumHeight(18 * 22);  // 22 keys in view
    // The number, note and play columns (at least 108 pixels together) plus 150 for names and 24
    // more.
    grid_->setMinimumWidth(std::max(px(KeyColumns[0] + KeyColumns[1] + KeyColumns[3]), 108) + 150 + 24);
    connect(grid_, &Grid::enterCell, this, [this](int row, int col) { enterKeyCell(row, col); });
    // The key list's own menu copies or pastes the key under the pointer; the
    // rest of the window keeps the whole set's menu.
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // rowAt gives -1 below the last row, so the check opens no menu there.
        const int key = grid_->rowAt(at.y());
        if (key >= 0 && key < RhythmKeys) ShowToneKeyMenu(editor_, this, grid_->viewport()->mapToGlobal(at), key);
    });
    // The key list spans rows 0 to 6 of column 1, beside every row of the left column.
    layout->addWidget(grid_, 0, 1, 7, 1);
    // The left column keeps its rows together at the top; the key list takes the height.
    layout->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), 6, 0);
    // Only row 6, the spacer, takes extra height, so the left column's controls stay packed at the
    // top.
    layout->setRowStretch(6, 1);
    layout->setColumnStretch(1, 1);
    // editing_ starts true, so the caption begins in its normal place.
    placeCommonCaption();
    editor_.events.add(this);
}

RhythmWindow::~RhythmWindow() { editor_.events.remove(this); }

QLabel* RhythmWindow::commonCaption(int offset) const { return common_->caption(offset); }

ValuePanel* RhythmWindow::effectLabel(EffectKind kind, int i) const {
    const auto& labels = effects_[static_cast<int>(kind)];
    // An index past the effect's labels gives null, so effectSummary can pass more labels than the
    // row has panels.
    return i >= 0 && i < static_cast<int>(labels.size()) ? labels[i] : nullptr;
}

void RhythmWindow::rename(const QString& text) {
    if (editor_.ctx.mode != RhythmMode) return;
    // A name with a character outside printable ASCII is refused, never sent.
    if (const auto name = TypedName(text.toUtf8().toStdString())) editor_.rhythm.SetRhythmName(*name);
}

void RhythmWindow::enterKeyCell(int row, int column) {
    // A cell entered while the display is in progress, or a row outside 0..87, does nothing.
    if (editor_.ctx.displayInProgress || row < 0 || row >= RhythmKeys) return;
    if (column == PlayColumn) {
        const int channel = editor_.ctx.playChannel, velocity = editor_.ctx.playVelocity;
        // MIDI note-on (144 + channel) and then note-off (128 + channel) for note row + 21: row 0
        // on channel 0 sends status 144 and note 21, then 128 and note 21, a short hit.
        editor_.player.SendShortMessage(144 + channel, row + 21, velocity);
        editor_.player.SendShortMessage(128 + channel, row + 21, velocity);
        return;
    }
    // Any other column makes the row the current key.
    SelectRhythmKey(editor_, row);
}

void RhythmWindow::toggleSelect() {
    // The switch goes back to editing when the browser is shown (after the
    // mode switch the tone window stands beside it too), else to the browser.
    const bool browsing = frame_.childVisible("Bn_RHYTHM");
    frame_.CloseModeWindows(3);
    // The bank browser takes over only when there is one to hand control back.
    if (!browsing && frame_.child("Bn_RHYTHM")) {
        frame_.hideChild("R_Tone");
        if (const QMdiSubWindow* self = frame_.child("RR_Rhythm")) {
            if (QMdiSubWindow* bank = frame_.child("Bn_RHYTHM")) bank->showNormal();
            // The browser goes just to the right of this window, at its top: a window whose right
            // edge is x 399 puts the browser at x 400.
            frame_.placeChild("Bn_RHYTHM", {self->geometry().right() + 1, self->y()});
        }
        frame_.showChild("Bn_RHYTHM");
        selectSw_->setText("EDIT");
        // The switch stays disabled until Enable_Select runs, which always enables it again.
        selectSw_->setEnabled(false);
        return;
    }
    frame_.hideChild("Bn_RHYTHM");
    // Restores the buttons, key list and name before the tone window is shown again.
    Enable_Select(true);
    frame_.showChild("R_Tone");
    selectSw_->setText("SELECT");
}

void RhythmWindow::Enable_Select(bool enable) {
    for (QPushButton* b : buttons_) b->setEnabled(enable);
    grid_->setEnabled(enable);
    rhythmName_->setEnabled(enable);
    // Enabled in both cases, so handing control back always makes the switch usable.
    selectSw_->setEnabled(true);
    editing_ = enable;
    placeCommonCaption();
}

void RhythmWindow::placeCommonCaption() {
    // While editing the caption sits on commonPlace_ at the same size; otherwise it covers the
    // whole window.
    if (editing_) commonHead_->setGeometry(QRect(commonPlace_->pos(), QSize(px(1200), px(300))));
    else commonHead_->setGeometry(rect());
    // Lowered behind every sibling, so the window's controls stay drawn above the caption.
    commonHead_->lower();
}

void RhythmWindow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The covering geometry depends on rect(), so each resize places the caption again.
    placeCommonCaption();
}

void RhythmWindow::Set_Form() {
    if (editor_.ctx.mode != RhythmMode) return;
    // Marked active here; hideEvent marks it loaded again.
    editor_.windows.set("RR_Rhythm", WindowActive);
    {
        // The guard covers only the filling from the image; it ends before the requests below are
        // sent.
        DisplayGuard guard(editor_.ctx);
        const Bytes name = editor_.images.FetchBlock(Area::RhythmSlot, ModeSlot, block::Common, 0, 0, NameLength);
        rhythmName_->setText(PrintableName({reinterpret_cast<const char*>(name.data()), name.size()}));
        showStoredNumber();
        common_->fill();
        oneShot_->refresh();
        for (EffectSwitchPanel* sw : systemSwitches_) sw->refresh();
        for (int b : {block::Mfx, block::Chorus, block::Reverb})
            ShowStoredSummary(*this, editor_.images, editor_.lists, {Area::RhythmSlot, ModeSlot, b, 0});
        for (int k = 0; k < RhythmKeys; ++k) grid_->setCellText(k, NameColumn, RhythmKeyName(editor_, ModeSlot, k));
    }
    editor_.sequenceState = SeqIdle;
    // Everything the window shows: common values, the effect summary and the key names.
    for (int b : {block::Common, block::Mfx, block::Chorus, block::Reverb}) editor_.requests.RequestModeRhythmBlock(b, 0);
    // The key list names every key as the instrument holds it, not only the keys received before.
    for (int k = 0; k < RhythmKeys; ++k) editor_.requests.RequestRange({Area::RhythmSlot, ModeSlot, block::Key, k}, 0, NameLength);
}

void RhythmWindow::editPositionChanged() {
    // A key chosen elsewhere (the tone editors, the navigator) is marked in the key list.
    const int key = editor_.ctx.currentKey;
    // No change when the window is hidden, outside rhythm mode, out of range, or when the key is
    // already the current row.
    if (!isVisible() || editor_.ctx.mode != RhythmMode || key < 0 || key >= RhythmKeys || grid_->currentRow() == key) return;
    DisplayGuard guard(editor_.ctx);
    grid_->setCurrentCell(key, NameColumn);
    grid_->scrollTo(grid_->model()->index(key, NameColumn));
}

void RhythmWindow::showStoredNumber() {
    // An empty stored number leaves the label as it is.
    if (const std::string number = editor_.selector.StoredNumber(SelectionKind::Rhythm); !number.empty())
        rhythmNo_->setText(QString::fromStdString(number));
}

void RhythmWindow::blockRefreshed(const BlockRef& ref) {
    // A refreshed system common block can hold a different stored selection, so the number is
    // shown again.
    if (ref.area == Area::System && ref.block == block::Common) showStoredNumber();
    ShowStoredSummary(*this, editor_.images, editor_.lists, ref);
}

void RhythmWindow::parameterShown(const ParamShown& s) {
    // Only events for the rhythm-mode slot reach this window.
    if (s.ref.area != Area::RhythmSlot || s.ref.selector != ModeSlot) return;
    // An edit or a received value of the summary's first bytes of an effect block.
    if (s.offset < 5) ShowStoredSummary(*this, editor_.images, editor_.lists, s.ref, s.offset, s.value);
    const QString text = PrintableName(s.text);
    if (s.ref.block == block::Common && s.offset == 0) rhythmName_->setText(text);
    // Offset 0 of a key block is its name; the row is checked against 0..87 first.
    if (s.ref.block == block::Key && s.offset == 0 && s.ref.index >= 0 && s.ref.index < RhythmKeys)
        grid_->setCellText(s.ref.index, NameColumn, text);
}

void RhythmWindow::selectionShown(const SelectionShown& s) {
    // Selections that are not rhythm sets leave this window unchanged.
    if (!s.rhythm) return;
    rhythmNo_->setText(QString::fromStdString(s.number));
    rhythmName_->setText(PrintableName(s.name));
}

void RhythmWindow::effectSummary(SummaryWindow window, EffectKind kind, const std::vector<std::string>& labels) {
    if (window != SummaryWindow::Rhythm) return;
    for (std::size_t i = 0; i < labels.size(); ++i)
        if (ValuePanel* v = effectLabel(kind, static_cast<int>(i))) v->setText(QString::fromStdString(labels[i]));
}

void RhythmWindow::rhythmKeyName(int key, const std::string& name) {
    if (key >= 0 && key < RhythmKeys) grid_->setCellText(key, NameColumn, PrintableName(name));
}

void RhythmWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Every showing reads the image again and sends the requests again.
    Set_Form();
}

void RhythmWindow::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    // Hiding marks the window loaded, no longer active.
    editor_.windows.set("RR_Rhythm", WindowLoaded);
}

void InstallRhythmSetWindows(Editor& editor, MainWindow& frame) {
    // The names given here are the ones the frame's showChild, hideChild and child calls use.
    frame.addChildWindow("RR_Rhythm", new RhythmWindow(editor, frame));
    frame.addChildWindow("RR_ComOut", new RhythmCommonWindow(editor));
    frame.addChildWindow("N_Rhythm", new RhythmNavigator(editor, frame));
    frame.addChildWindow("R_pMix", new RhythmMixWindow(editor));
}

}  // namespace melkora
