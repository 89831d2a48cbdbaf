/*
 * Builds two child windows for the instrument's system settings. The system window groups
 * parameter panels built from binding tables, three sound mode buttons and three effect switches.
 * Every panel edit passes through applyValue to the editor's system model. When shown, the window
 * displays the stored common block, then requests it from the instrument. The scale tune window
 * shows note rows against part columns, filled by parameter events, with one slider editing the
 * chosen cell. InstallSystemWindows creates both windows and registers them with the frame under
 * the names their show and hide events report.
 */
#include "system_performance/ui/system_window.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QVBoxLayout>

#include "shell/editor.h"
#include "shell/ui/main_window.h"

namespace melkora {

namespace {

using namespace sys_common;
using C = Ctl;

constexpr Binding TuningControls[] = {
    {MasterTune, C::HSlider, 0, 0, {}, "Tune"},
    {KeyShift, C::HSlider, 1, 0, {}, "Key Shift"},
    {ScaleTuneSwitch, C::Switch, 2, 0, {}, "Scale Tune Sw."},
    {MasterLevel, C::VSlider, 0, 1, {}, "M Lev"},
};
constexpr Binding MixControls[] = {{MixParallel, C::Label, 0, 0, {}, "Mix/Parallel"}};
// The four Source entries use consecutive offsets from ControlSource1, the same range
// IsControlSource tests in applyValue.
constexpr Binding SystemControls[] = {
    {PatchRemain, C::Switch, 0, 0, {}, "Patch Remain"},
    {ClockSource, C::Label, 1, 0, {}, "Clock"},
    {Tempo, C::HSlider, 2, 0, {}, "Tempo"},
    {ControlSource1, C::HSlider, 3, 0, {}, "Source 1"},
    {ControlSource1 + 1, C::HSlider, 4, 0, {}, "Source 2"},
    {ControlSource1 + 2, C::HSlider, 5, 0, {}, "Source 3"},
    {ControlSource1 + 3, C::HSlider, 6, 0, {}, "Source 4"},
    {ReceiveProgramChange, C::Switch, 7, 0, {}, "Receive Program Change"},
    {ReceiveBankSelect, C::Switch, 8, 0, {}, "Receive Bank Select"},
};
// The caption is empty because the surrounding group box names the channel.
constexpr Binding PerformanceChannelControls[] = {{PerformanceChannel, C::HSlider, 0, 0, {}, ""}};
constexpr Binding PatchChannelControls[] = {{PatchChannel, C::HSlider, 0, 0, {}, ""}};

constexpr const char* EffectCaptions[] = {"MFX Master", "Chorus Master", "Reverb Master"};
constexpr const char* EffectTips[] = {"MFX On/Off", "Chorus On/Off", "Reverb On/Off"};
constexpr const char* SoundModes[] = {"GM 1", "GM 2", "GS"};

constexpr bool IsControlSource(int offset) { return offset >= ControlSource1 && offset < ControlSource1 + 4; }

// The scale tune grid: column widths in twips, and the whole grid.
constexpr int NoteColumnWidth = 390, PartColumnWidth = 420, GridWidth = 7140, WindowExtraWidth = 120;

// Each box gets a vertical layout because addPanel appends its panel through parent->layout().
QGroupBox* Frame(const char* heading, QWidget* parent) {
    auto* box = new QGroupBox(heading, parent);
    new QVBoxLayout(box);
    box->layout()->setContentsMargins(2, 2, 2, 2);
    return box;
}

}  // namespace

// ---- A_SYS -------------------------------------------------------------------

SystemWindow::SystemWindow(Editor& editor, MainWindow& frame, QWidget* parent)
    : QWidget(parent), editor_(editor), frame_(frame), menus_(new QMenuBar(this)),
      soundModes_(new OptionGroup(this)) {
    setWindowTitle("XV - System");
    QMenu* file = menus_->addMenu("&File");
    // Loading and saving system settings files is not offered.
    file->addAction("&Load RS System Settings")->setEnabled(false);
    file->addAction("&Save RS System Settings")->setEnabled(false);
    file->addSeparator();
    // Exit only hides the child; the window stays loaded and is shown again later.
    connect(file->addAction("E&xit"), &QAction::triggered, this, [this] { frame_.hideChild("A_SYS"); });
    QMenu* midi = menus_->addMenu("&Midi");
    connect(midi->addAction("&Get System Data"), &QAction::triggered, this, &SystemWindow::receive);
    connect(menus_->addAction("Part Scale Tune"), &QAction::triggered, this, [this] { frame_.showChild("A_Tune"); });

    auto* layout = new QGridLayout(this);
    layout->setMenuBar(menus_);

    QGroupBox* tuning = Frame(" Master Tunning", this);
    addPanel(TuningControls, tuning);
    // slider() and panelOf() find only panels already registered by addPanel, so these calls must
    // follow it.
    slider(MasterLevel)->setToolTip("Master Level");
    // A click on the level's value does nothing: it must never throw the
    // instrument's output to full level.
    panelOf(MasterLevel)->setLabelAction([](int offset) { return offset == MasterLevel; });
    layout->addWidget(tuning, 0, 0);

    auto* modes = new QWidget(this);
    auto* modeRow = new QHBoxLayout(modes);
    modeRow->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 3; ++i) {
        auto* panel = new PushPanel(SoundModes[i], modes);
        panel->setAlignment(Qt::AlignCenter);
        panel->setMinimumWidth(60);
        panel->setObjectName(QString("SoundMode%1").arg(i));
        soundModes_->add(panel);
        modeRow->addWidget(panel);
    }
    connect(soundModes_, &OptionGroup::chosenChanged, this,
            [this](int i) { editor_.system.ApplySystemValue(SoundMode, SoundModeGm1 + i); });
    layout->addWidget(modes, 1, 0);

    QGroupBox* effects = Frame(" Effect Switch", this);
    auto* switches = new QWidget(effects);
    auto* switchRow = new QHBoxLayout(switches);
    for (int k = 0; k < 3; ++k) {
        // The three switches use consecutive offsets from MfxSwitch, in the order MFX, chorus,
        // reverb.
        effects_[k] = new EffectSwitchPanel(editor_, MfxSwitch + k, EffectCaptions[k], switches);
        effects_[k]->setToolTip(EffectTips[k]);
        effects_[k]->setAlignment(Qt::AlignCenter);
        switchRow->addWidget(effects_[k]);
    }
    effects->layout()->addWidget(switches);
    // The Mix/Parallel label lands below the switches because addPanel appends to the same box
    // layout.
    addPanel(MixControls, effects);
    layout->addWidget(effects, 2, 0);

    QGroupBox* control = Frame(" System Control ", this);
    addPanel(SystemControls, control);
    valueLabel(ClockSource)->setToolTip("System Clock");
    valueLabel(Tempo)->setToolTip("System Tempo");
    slider(Tempo)->setToolTip("System Tempo");
    // The system control box spans rows 0 and 1 of the right column.
    layout->addWidget(control, 0, 1, 2, 1);

    QGroupBox* perfChannel = Frame(" Performance Control Channel", this);
    addPanel(PerformanceChannelControls, perfChannel);
    layout->addWidget(perfChannel, 2, 1);
    QGroupBox* patchChannel = Frame(" Patch  Receive Control Channel", this);
    addPanel(PatchChannelControls, patchChannel);
    layout->addWidget(patchChannel, 3, 1);

    editor_.events.add(this);
}

SystemWindow::~SystemWindow() { editor_.events.remove(this); }

// The panel is registered in panels_ in creation order; panelOf returns the first registered panel
// that holds an offset.
ParamPanel* SystemWindow::addPanel(std::span<const Binding> bindings, QWidget* parent) {
    auto* panel = new ParamPanel(
        editor_, SystemCommonKind, [] { return SystemOps::commonBlock(); },
        [this](int offset, int value, const void* source) { return applyValue(offset, value, source); }, bindings,
        parent);
    parent->layout()->addWidget(panel);
    panels_.push_back(panel);
    return panel;
}

bool SystemWindow::applyValue(int offset, int value, const void* source) {
    if (IsControlSource(offset) && value == ControlSourceSkipped) {
        // Controller 32 is passed over in the direction the slider moves:
        // up to 33, or down to 31 when coming from above (else the slider
        // could never be moved below 33 again).
        const int was = editor_.images.FetchByte(Area::System, 0, block::Common, 0, offset);
        // For example, moving down from 40 onto 32 gives 31, and moving up from 20 onto 32 gives
        // 33.
        value = was > ControlSourceSkipped ? ControlSourceSkipped - 1 : ControlSourceSkipped + 1;
        source = nullptr;  // the slider itself is moved on
    }
    return editor_.system.ApplySystemValue(offset, value, source);
}

ParamPanel* SystemWindow::panelOf(int offset) const {
    // This is a linear search; an offset bound nowhere yields null, and slider, valueLabel and
    // switchPanel then return null too.
    for (ParamPanel* p : panels_)
        if (p->valueLabel(offset)) return p;
    return nullptr;
}

ParamSlider* SystemWindow::slider(int offset) const {
    ParamPanel* p = panelOf(offset);
    return p ? p->slider(offset) : nullptr;
}

ValuePanel* SystemWindow::valueLabel(int offset) const {
    ParamPanel* p = panelOf(offset);
    return p ? p->valueLabel(offset) : nullptr;
}

PushPanel* SystemWindow::switchPanel(int offset) const {
    ParamPanel* p = panelOf(offset);
    return p ? p->switchPanel(offset) : nullptr;
}

void SystemWindow::receive() {
    // The sequence state is set before the system common block is requested.
    editor_.sequenceState = SeqSingle;
    editor_.requests.Request(SystemOps::commonBlock());
}

void SystemWindow::showSoundMode(int mode) {
    // For example, SoundModeGm1 + 1 chooses the "GM 2" button; any value outside GM 1..GS gives
    // -1, so no button is chosen.
    soundModes_->choose(mode >= SoundModeGm1 && mode <= SoundModeGs ? mode - SoundModeGm1 : -1);
}

void SystemWindow::parameterShown(const ParamShown& s) {
    // Only the sound mode offset of the system common block reaches the mode buttons.
    if (s.ref == SystemOps::commonBlock() && s.offset == SoundMode) showSoundMode(s.value);
}

void SystemWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    editor_.windows.set("A_SYS", WindowActive);
    // The stored values are shown first, so the window is filled before any answer to receive()
    // arrives.
    editor_.system.ShowSystemCommon();
    receive();
}

void SystemWindow::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    editor_.windows.set("A_SYS", WindowLoaded);
}

// ---- A_Tune ------------------------------------------------------------------

ScaleTuneWindow::ScaleTuneWindow(Editor& editor, QWidget* parent)
    : QWidget(parent), editor_(editor), grid_(new Grid(Rows, Columns, this)), description_(new QLabel(this)),
      slider_(new ParamSlider(Qt::Horizontal, &editor.ctx.displayInProgress, this)), value_(new ValuePanel(this)) {
    setWindowTitle("Part Scale Tune");
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    // The narrow columns take their texts whole in a small font.
    QFont small = grid_->font();
    small.setPointSize(7);
    grid_->setFont(small);
    grid_->setTextElideMode(Qt::ElideNone);
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Row 0 and column 0 hold headings, so cell (r, c) is note r-1 of part c-1.
    grid_->setCellText(0, 0, "Part:");
    grid_->setColumnWidth(0, px(NoteColumnWidth));
    for (int c = 1; c < Columns; ++c) {
        grid_->setCellText(0, c, QString::number(c));
        grid_->setColumnWidth(c, px(PartColumnWidth));
    }
    for (int r = 1; r < Rows; ++r) {
        const Row* note = ScaleTuneKind.row(r - 1);
        grid_->setCellText(r, 0, QString::fromLatin1(note->caption.data(), static_cast<int>(note->caption.size())));
        grid_->setRowHeight(r, 18);
    }
    grid_->setRowHeight(0, 18);
    // With scrollbars off, the fixed height must hold every row: 18 pixels each plus both frame
    // edges.
    grid_->setFixedSize(px(GridWidth), 18 * Rows + 2 * grid_->frameWidth());
    connect(grid_, &Grid::enterCell, this, &ScaleTuneWindow::enterCell);

    slider_->setRange(0, 127);
    slider_->hide();
    value_->setMinimumWidth(40);
    connect(slider_, &ParamSlider::edited, this, [this](int v) {
        const int row = grid_->currentRow(), column = grid_->currentColumn();
        // The slider is passed as the source, so parameterShown updates the text but leaves the
        // slider where the user put it.
        if (row >= 1 && column >= 1) editor_.system.ApplyScaleTune(column - 1, row - 1, v, slider_);
    });

    static constexpr Binding SwitchBinding[] = {{sys_common::ScaleTuneSwitch, Ctl::Switch, 0, 0, {}, "Scale Tune Sw."}};
    switch_ = new ParamPanel(
        editor_, SystemCommonKind, [] { return SystemOps::commonBlock(); },
        [this](int offset, int value, const void* source) {
            // Unlike the system window, this switch applies its value directly, without the
            // control source skip.
            return editor_.system.ApplySystemValue(offset, value, source);
        },
        SwitchBinding, this);
    receive_ = new PushPanel("Receive", this);
    receive_->setObjectName("STRec");
    receive_->setToolTip("Receive Part Scale Tune from XV");
    receive_->setAlignment(Qt::AlignCenter);
    receive_->setMinimumWidth(70);
    receive_->setFixedHeight(22);
    value_->setFixedHeight(20);
    connect(receive_, &PushPanel::clicked, this, &ScaleTuneWindow::receive);

    auto* layout = new QGridLayout(this);
    layout->addWidget(grid_, 0, 0, 1, 3);
    layout->addWidget(description_, 1, 0, 1, 3);
    layout->addWidget(slider_, 2, 0, 1, 2);
    layout->addWidget(value_, 2, 2);
    layout->addWidget(switch_, 3, 0);
    layout->addWidget(receive_, 3, 2);
    // Half the extra width goes on each side, so the grid plus the margins equals the fixed window
    // width set next.
    layout->setContentsMargins(px(WindowExtraWidth) / 2, 4, px(WindowExtraWidth) / 2, 4);
    setFixedWidth(px(GridWidth + WindowExtraWidth));
    editor_.events.add(this);
}

ScaleTuneWindow::~ScaleTuneWindow() { editor_.events.remove(this); }

void ScaleTuneWindow::enterCell(int row, int column) {
    // Cell changes made during a display update are ignored.
    if (editor_.ctx.displayInProgress) return;
    if (row < 1 || column < 1) {  // the part numbers and note names are not values
        description_->clear();
        value_->clear();
        slider_->hide();
        return;
    }
    const QString note = grid_->cellText(row, 0);
    description_->setText("  PART : " + QString::number(column) + "   -   Key : " + note);
    {
        DisplayGuard guard(editor_.ctx);
        // Cells hold the value less 64, so a cell reading -10 puts the slider at 54.
        slider_->show(grid_->cellText(row, column).toInt() + 64);
    }
    value_->setText(grid_->cellText(row, column));
    slider_->setVisible(true);
}

void ScaleTuneWindow::receive() {
    editor_.sequenceState = SeqScaleTunes;
    // Only the block of part index 0 is requested here; SeqScaleTunes is set before the request.
    editor_.requests.Request(SystemOps::scaleTuneBlock(0));
}

void ScaleTuneWindow::parameterShown(const ParamShown& s) {
    if (s.ref.area != Area::System || s.ref.block != block::ScaleTune) return;
    if (s.ref.index < 0 || s.ref.index >= ScaleTuneShownParts || s.offset < 0 || s.offset >= ScaleTuneSize) return;
    // The part index becomes the column and the offset the note row, each shifted past the
    // headings; for example, index 2, offset 5 is cell (6, 3).
    const int row = s.offset + 1, column = s.ref.index + 1;
    const QString text = QString::fromLatin1(s.text.data(), static_cast<int>(s.text.size()));
    grid_->setCellText(row, column, text);
    // Cells other than the current one get only their text.
    if (row != grid_->currentRow() || column != grid_->currentColumn()) return;
    value_->setText(text);
    if (s.source != slider_) slider_->show(s.value);
}

void ScaleTuneWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    editor_.windows.set("A_Tune", WindowActive);
    // All shown parts and the switch are filled from stored data before the request is sent.
    for (int p = 0; p < ScaleTuneShownParts; ++p) editor_.system.ShowScaleTunePart(p);
    switch_->fill();
    receive();
}

void ScaleTuneWindow::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    editor_.windows.set("A_Tune", WindowLoaded);
}

void InstallSystemWindows(Editor& editor, MainWindow& frame) {
    const std::pair<const char*, QWidget*> windows[] = {{"A_SYS", new SystemWindow(editor, frame)},
                                                        {"A_Tune", new ScaleTuneWindow(editor)}};
    for (const auto& [name, window] : windows) {
        // Each window is handed to the frame under the name its show and hide events report, then
        // sized to its size hint.
        QMdiSubWindow* sub = frame.addChildWindow(name, window);
        sub->resize(sub->sizeHint());
    }
}

}  // namespace melkora
