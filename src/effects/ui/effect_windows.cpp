/*
 * Builds the Qt child windows that edit the MFX, chorus and reverb of the current target block,
 * plus a grid for choosing a performance's effect sources. EffectWindow registers with
 * editor_.events for parameterShown and blockRefreshed. It keeps its state in editor_.windows: not
 * loaded while hidden, active while its subwindow is active, loaded otherwise. On activation it
 * retitles itself, redraws through Set_Form and requests the block. Edits go out through
 * editor_.effects Apply calls. Values come back as ParamShown and showValue routes them by offset.
 * Redraws run under DisplayGuard, whose displayInProgress flag makes the list and option handlers
 * skip their Apply calls.
 */
#include "effects/ui/effect_windows.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QListWidget>
#include <QScrollBar>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <algorithm>

#include "catalogues/value_lists.h"
#include "device_link/sysex.h"
#include "effects/effect_params.h"
#include "effects/mfx_layout.h"
#include "ground/display_rules.h"
#include "shell/editor.h"
#include "shell/ui/effect_switch.h"
#include "shell/ui/main_window.h"
#include "system_performance/perf_params.h"

namespace melkora {

namespace {

// Height in pixels of every label, value panel, slider and heading row.
constexpr int RowHeight = 16;
// The performance's source index (PerfOps::source) of each effect.
int SourceIndex(EffectKind kind, int mfxUnit) {
    // MFX units 1..3 map to 0..2, and an out-of-range unit is clamped first, so 5 gives 2. Chorus
    // maps to 3 and reverb to 4.
    return kind == EffectKind::Mfx ? std::clamp(mfxUnit, 1, 3) - 1 : kind == EffectKind::Chorus ? 3 : 4;
}

QListWidget* MakeList(const QString& name, QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

// A row outside the list clears the selection instead of leaving the old one marked.
void SelectRow(QListWidget* list, int row) {
    if (row >= 0 && row < list->count()) list->setCurrentRow(row);
    else list->setCurrentRow(-1);
}

PushPanel* Panel(const QString& caption, const QString& name, QRect place, QWidget* parent, const char* tip = nullptr) {
    auto* p = new PushPanel(caption, parent);
    p->setObjectName(name);
    p->setGeometry(place);
    if (tip) p->setToolTip(tip);
    return p;
}

// Each effect parameter is stored as four bytes at its offset, decoded here into one value.
int FetchQuad(Editor& editor, const BlockRef& ref, int offset) {
    return Decode(Width::FxQuad, editor.images.FetchBlock(ref.area, ref.selector, ref.block, ref.index, offset, 4));
}

}  // namespace

// Patch and rhythm modes name only the mode. Otherwise a source of 1..PerfShownParts names that
// part and any other source names the performance. For example, chorus with source 3 gives
// "Chorus-Part 3", and MFX with source 0 gives "MFX-Performance Source".
std::string EffectWindowCaption(EffectKind kind, int mode, int source) {
    const char* name = kind == EffectKind::Mfx ? "MFX-" : kind == EffectKind::Chorus ? "Chorus-" : "Reverb-";
    if (mode == PatchMode) return std::string(name) + "Patch";
    if (mode == RhythmMode) return std::string(name) + "Rhythm";
    const bool part = source >= 1 && source <= PerfShownParts;
    const std::string tail = kind == EffectKind::Mfx ? " Source" : "";
    return std::string(name) + (part ? "Part " + std::to_string(source) : "Performance") + tail;
}

// Any offset other than the chorus and reverb sources counts as an MFX source, numbered offset -
// 47; offset 48 gives "Select MFX 1 Source".
std::string SourceWindowCaption(int offset) {
    if (offset == perf_common::ChorusSource) return "Select Chorus Source";
    if (offset == perf_common::ReverbSource) return "Select Reverb Source";
    return "Select MFX " + std::to_string(offset - 47) + " Source";
}

// Widgets are laid left to right from x: the value 1 pixel and the slider 3 pixels past the right
// edge before them. Resizing a label or value before calling place therefore shifts the rest.
void EffectRow::place(int x, int y, bool visible) {
    label->move(x, y);
    value->move(label->geometry().right() + 1, y);
    slider->move(value->geometry().right() + 3, y);
    for (QWidget* w : {static_cast<QWidget*>(label), static_cast<QWidget*>(value), static_cast<QWidget*>(slider)})
        w->setVisible(visible);
}

// ---- EffectWindow --------------------------------------------------------------------

EffectWindow::EffectWindow(Editor& editor, MainWindow& frame, EffectKind kind)
    : editor_(editor), frame_(frame), kind_(kind) {
    setFocusPolicy(Qt::StrongFocus);
    editor_.events.add(this);
    // The window is active while its frame is the active child window.
    connect(frame_.mdi(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
        if (!isVisible()) return;
        const std::string name = EffectWindowName(kind_);
        const bool mine = sub && sub->widget() == this;
        if (mine && editor_.windows.state(name) == WindowLoaded) activate();
        if (!mine && editor_.windows.state(name) == WindowActive) {
            editor_.windows.set(name, WindowLoaded);
            deactivated();
        }
    });
}

// Unregisters so that notices stop reaching a destroyed window.
EffectWindow::~EffectWindow() { editor_.events.remove(this); }

// The slider starts at 0..maxDefault and is handed the display flag. Clicking the value panel
// calls SetValueCycle on the slider. The row is not placed here; callers size it, then call place.
EffectRow EffectWindow::makeRow(const QString& name, int width, int maxDefault) {
    EffectRow r;
    r.label = new QLabel(this);
    r.label->setObjectName(name + "Lab");
    r.label->resize(width, RowHeight);
    r.value = new ValuePanel(this);
    r.value->setObjectName(name + "Val");
    r.value->resize(64, RowHeight);
    r.slider = new ParamSlider(Qt::Horizontal, &editor_.ctx.displayInProgress, this);
    r.slider->setObjectName(name + "Slid");
    r.slider->resize(96, RowHeight);
    r.slider->setRange(0, maxDefault);
    connect(r.value, &ValuePanel::clicked, r.slider, [s = r.slider] { SetValueCycle(s); });
    return r;
}

void EffectWindow::Set_Form() {
    // Recorded so parameterShown can tell whether a source change moved the target away from what
    // is shown.
    shownTarget_ = editor_.effects.target(kind_);
    editor_.effects.ShowEffectTarget(kind_);
}

void EffectWindow::requestBlock() {
    // The load step for this kind is set before the request goes out.
    editor_.sequenceState = kind_ == EffectKind::Mfx ? SeqMfxLoad : kind_ == EffectKind::Chorus ? SeqChorusLoad : SeqReverbLoad;
    editor_.requests.Request(editor_.effects.target(kind_));
}

// Runs on every show and on every activation of the subwindow from loaded. The state is set active
// before the redraw and the request.
void EffectWindow::activate() {
    if (kind_ == EffectKind::Mfx) editor_.effects.LoadMfxPresets();  // once for the run
    editor_.windows.set(EffectWindowName(kind_), WindowActive);
    if (switch_) switch_->refresh();
    // The title follows the stored source byte of this effect in the performance.
    const int source = editor_.perf.source(SourceIndex(kind_, editor_.effects.mfxUnit));
    setWindowTitle(QString::fromStdString(EffectWindowCaption(kind_, editor_.ctx.mode, source)));
    Set_Form();
    requestBlock();
}

void EffectWindow::parameterShown(const ParamShown& s) {
    if (editor_.windows.state(EffectWindowName(kind_)) == WindowNotLoaded) return;
    // A new source for this effect: the window follows the new target.
    const bool perfCommon = s.ref == BlockRef{Area::TempPerformance, 0, block::Common, 0};
    // A change to this effect's source byte in the temporary performance's common block. It
    // retitles and redraws only in performance mode, and only redraws when the target actually
    // changed. It never reaches showValue, whatever the mode.
    if (perfCommon && s.offset == perf_common::FirstSource + SourceIndex(kind_, editor_.effects.mfxUnit)) {
        if (editor_.ctx.mode == PerformanceMode) {
            setWindowTitle(QString::fromStdString(EffectWindowCaption(kind_, editor_.ctx.mode, s.value)));
            if (!(editor_.effects.target(kind_) == shownTarget_)) Set_Form();
        }
        return;
    }
    // Only values of the block this window edits are shown.
    if (s.ref == editor_.effects.target(kind_)) showValue(s);
}

// The target block stored anew (received, pasted, loaded).
void EffectWindow::blockRefreshed(const BlockRef& ref) {
    if (editor_.windows.loaded(EffectWindowName(kind_)) && ref == editor_.effects.target(kind_)) Set_Form();
}

// Showing activates even when the subwindow is not the active one.
void EffectWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    activate();
}

void EffectWindow::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    // Closed: the operations no longer show anything here until it opens again.
    editor_.windows.set(EffectWindowName(kind_), WindowNotLoaded);
    deactivated();
}

// Note keys reach the player before the window; what is left is swallowed.
// Keys stay here (the player has had them); Esc goes on and closes the window.
void EffectWindow::keyPressEvent(QKeyEvent* e) { e->setAccepted(e->key() != Qt::Key_Escape); }

// ---- MFX window ------------------------------------------------------------------------

namespace {
constexpr int ColumnX[2] = {162, 414};
// Below the parameter area, whose rows reach 5430 twips.
constexpr int SendTop = 384, ControlTop = 384, BottomPitch = 20;
}  // namespace

// The MFX window: a title strip, the type list, 31 parameter rows in two columns with a pool of
// headings, then send levels, output buttons and four control rows with drop-down lists.
MfxWindow::MfxWindow(Editor& editor, MainWindow& frame) : EffectWindow(editor, frame, EffectKind::Mfx) {
    setWindowTitle("MFX");
    resize(px(10005), px(7245));

    // Title strip.
    auto* file = Panel("File", "MFXFile", {2, 2, 44, 18}, this);
    auto* edit = Panel("Edit", "MFXEdit", {48, 2, 44, 18}, this);
    auto* library = Panel("Library", "MFXLib", {94, 2, 56, 18}, this);
    auto* receive = Panel("Receive", "MFXRec", {152, 2, 60, 18}, this, "Receive Current MFX from XV");
    typePanel_ = new ValuePanel(this);
    typePanel_->setObjectName("MFXType");
    typePanel_->setToolTip("Current MFX");
    typePanel_->setGeometry(214, 2, 200, 18);
    switch_ = new EffectSwitchPanel(editor_, 10, "", this);
    switch_->setToolTip("MFX On/Off");
    switch_->setGeometry(420, 2, 44, 18);

    auto* fileMenu = new QMenu(this);
    // Exit only hides the child; the window and its state stay.
    fileMenu->addAction("&Exit", this, [this] { frame_.hideChild("H_MFX"); });
    editMenu_ = new QMenu(this);
    editMenu_->setObjectName("MFXEditMenu");
    editMenu_->addAction("&Copy", this, [this] { copy(); });
    pasteAction_ = editMenu_->addAction("&Paste", this, [this] { paste(); });
    // Paste is offered only while an MFX entry is held in editor_.effectClips.
    connect(editMenu_, &QMenu::aboutToShow, this,
            [this] { pasteAction_->setEnabled(editor_.effectClips.entry(EffectKind::Mfx).has_value()); });
    connect(file, &PushPanel::clicked, this, [file, fileMenu] { fileMenu->popup(file->mapToGlobal(QPoint(0, file->height()))); });
    connect(edit, &PushPanel::clicked, this, [this, edit] { editMenu_->popup(edit->mapToGlobal(QPoint(0, edit->height()))); });
    connect(library, &PushPanel::clicked, this, [this] { frame_.openWindow("Lib_FX"); });
    // Receive asks for the target block again, with the same load step as activation.
    connect(receive, &PushPanel::clicked, this, [this] { requestBlock(); });

    // The type list: the types the list offers (0..63).
    typeList_ = MakeList("FXList", this);
    int longest = 0;
    for (int t = 0; t < 64; ++t) {
        typeList_->addItem(QString::fromStdString(ListText(editor_.lists.MfxTypeList, t)));
        longest = std::max(longest, typeList_->fontMetrics().horizontalAdvance(typeList_->item(t)->text()));
    }
    // The list is as wide as its longest name; the parameter columns and the window make room.
    const int listWidth = std::max(154, longest + typeList_->verticalScrollBar()->sizeHint().width() +
                                            2 * typeList_->frameWidth() + 10);
    typeList_->setGeometry(2, 26, listWidth, 352);
    typeList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int room = listWidth - 154;
    for (int c = 0; c < 2; ++c) columnX_[c] = ColumnX[c] + room;
    resize(width() + room, height());
    // Set after widening so the window cannot shrink below its layout.
    setMinimumSize(size());
    // SetMFXList redraws the rows for the new type from the stored values before ChangeMfxType is
    // asked to change the type.
    connect(typeList_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        hideLists();
        if (editor_.ctx.displayInProgress) return;
        const int type = typeList_->row(item);
        SetMFXList(type);
        editor_.effects.ChangeMfxType(type);
    });

    // The parameter area.
    for (int c = 0; c < MfxLeftParams + MfxRightParams; ++c) {
        rows_[c] = makeRow(QString("MFXpar%1").arg(c), 92, 127);
        // The slot is read when the edit happens, so a row keeps sending to whatever slot the
        // current type gave it.
        connect(rows_[c].slider, &ParamSlider::edited, this, [this, c](int v) {
            editor_.effects.ApplyMfxParam(rows_[c].slot, v, rows_[c].slider);
        });
        // Each row starts hidden at the top of its column until a type places it.
        rows_[c].place(columnX_[c < MfxLeftParams ? 0 : 1], 0, false);
    }
    // A pool of 11 headings: 0..5 serve the left column and 6..10 the right.
    for (int h = 0; h < MfxLeftHeadings + MfxRightHeadings; ++h) {
        auto* heading = new QLabel(this);
        heading->setObjectName(QString("MFXhead%1").arg(h));
        heading->setStyleSheet("font-weight: bold");
        heading->resize(240, RowHeight);
        heading->hide();
        headings_.push_back(heading);
    }

    // Send levels and output assign.
    auto* sendHeading = new QLabel(" MFX Send Levels", this);
    sendHeading->setGeometry(2, SendTop, 160, RowHeight);
    sendHeading->setStyleSheet("font-weight: bold");
    const char* sendCaptions[] = {"DRY ", "CHORUS ", "REVERB "};
    const char* sendTips[] = {"MFX Dry ", "MFX Chorus ", "MFX Reverb"};
    for (int k = 0; k < 3; ++k) {
        sends_[k] = makeRow(QString("MFXsend%1").arg(k), 56, 127);
        sends_[k].label->setText(sendCaptions[k]);
        sends_[k].value->resize(36, RowHeight);
        sends_[k].slider->setToolTip(sendTips[k]);
        sends_[k].place(2, SendTop + BottomPitch * (k + 1), true);
        // Row k writes offset DrySend + k, so the captions' order dry, chorus, reverb is the order
        // of the bytes. showValue maps the three offsets back the same way.
        connect(sends_[k].slider, &ParamSlider::edited, this,
                [this, k](int v) { editor_.effects.ApplyMfxByte(mfx::DrySend + k, v, sends_[k].slider); });
    }
    outputs_ = new OptionGroup(this);
    // Four output buttons, of which only A and B are shown. The chosen index is the byte sent.
    for (int i = 0; i < 4; ++i) {
        auto* out = Panel(QString(QChar('A' + i)), QString("MFXout%1").arg(i), {228, SendTop + BottomPitch * (i + 1), 22, RowHeight}, this);
        outputs_->add(out);
        outputPanels_.push_back(out);
        out->setVisible(i < 2);
    }
    // A change hides the drop-downs and is sent unless it comes from a redraw. Repainting moves
    // the routing line to the new output.
    connect(outputs_, &OptionGroup::chosenChanged, this, [this](int i) {
        hideLists();
        if (!editor_.ctx.displayInProgress) editor_.effects.ApplyMfxByte(mfx::Output, i);
        update();
    });

    // The control rows.
    const char* controlHeadings[] = {"Control Source", "Destination", "Sens"};
    const int controlX[] = {296, 430, 564};
    for (int i = 0; i < 3; ++i) {
        auto* h = new QLabel(controlHeadings[i], this);
        h->setGeometry(controlX[i], ControlTop, 130, RowHeight);
        h->setStyleSheet("font-weight: bold");
    }
    for (int r = 0; r < 4; ++r) {
        const int y = ControlTop + BottomPitch * (r + 1);
        auto* caption = new QLabel(QString(" %1.").arg(r + 1), this);
        caption->setGeometry(270, y, 26, RowHeight);
        sources_[r] = new ValuePanel(this);
        sources_[r]->setObjectName(QString("MFXsrc%1").arg(r));
        sources_[r]->setGeometry(controlX[0], y, 130, RowHeight);
        dests_[r] = new ValuePanel(this);
        dests_[r]->setObjectName(QString("MFXdst%1").arg(r));
        dests_[r]->setGeometry(controlX[1], y, 130, RowHeight);
        sens_[r] = makeRow(QString("MFXsens%1").arg(r), 0, 127);
        // Sens starts at 1, unlike the other sliders.
        sens_[r].slider->setRange(1, 127);
        sens_[r].value->resize(30, RowHeight);
        sens_[r].slider->resize(64, RowHeight);
        sens_[r].place(controlX[2], y, true);
        connect(sens_[r].slider, &ParamSlider::edited, this,
                [this, r](int v) { editor_.effects.ApplyMfxByte(mfx::Sens(r), v, sens_[r].slider); });
        connect(sources_[r], &ValuePanel::clicked, this, [this, r] { openList(sourceList_, sources_[r], mfx::Source(r)); });
        // Rebuilt on every opening from the current type, with "OFF" first, so the rows always
        // match the type shown.
        connect(dests_[r], &ValuePanel::clicked, this, [this, r] {
            destList_->clear();
            for (const std::string& d : MfxDestinations(type_)) destList_->addItem(QString::fromStdString(d));
            openList(destList_, dests_[r], mfx::Destination(r));
        });
    }

    // The drop-down lists.
    sourceList_ = MakeList("MFXsrcList", this);
    // Row index equals the stored byte. Row 0 is OFF, rows 1..95 are ControlSourceList entries
    // 1..95 and rows 96..101 are the six named sources.
    sourceList_->addItem("OFF");
    for (int i = 1; i <= 95; ++i) sourceList_->addItem(QString::fromStdString(ListText(editor_.lists.ControlSourceList, i)));
    for (const char* s : {"Bend", "Aftertouch", "System 1", "System 2", "System 3", "System 4"}) sourceList_->addItem(s);
    destList_ = MakeList("MFXdstList", this);
    for (QListWidget* list : {sourceList_, destList_}) {
        list->resize(130, 150);
        list->hide();
        list->installEventFilter(this);
        // The offset is taken before hideLists resets it to -1. The clicked row is the byte
        // written, and with no list open nothing is sent.
        connect(list, &QListWidget::itemClicked, this, [this, list](QListWidgetItem* item) {
            const int offset = listOffset_;
            hideLists();
            if (!editor_.ctx.displayInProgress && offset >= 0) editor_.effects.ApplyMfxByte(offset, list->row(item));
        });
    }
}

// Redraws the parameter rows for a type from the catalogue layout and the stored slot values, all
// under the display guard.
void MfxWindow::SetMFXList(int type) {
    DisplayGuard guard(editor_.ctx);  // new ranges move sliders; nothing is sent
    type_ = type;
    typePanel_->setText(QString::fromStdString(ListText(editor_.lists.MfxTypeList, type) + " "));
    for (QLabel* h : headings_) h->hide();
    // Marks the rows the type uses; the others are hidden and unslotted afterwards.
    std::array<bool, MfxLeftParams + MfxRightParams> used{};
    int nextHeading[2] = {0, MfxLeftHeadings};
    const BlockRef ref = editor_.effects.target(EffectKind::Mfx);
    for (const MfxRow& r : MfxWindowRows(type)) {
        const int column = r.column == MfxColumn::Left ? 0 : 1;
        const int y = px(r.top);
        if (r.heading) {
            const int limit = column == 0 ? MfxLeftHeadings : MfxLeftHeadings + MfxRightHeadings;
            // Headings beyond a column's share of the pool are dropped, not placed.
            if (nextHeading[column] >= limit) continue;
            QLabel* h = headings_[nextHeading[column]++];
            h->setText(Text(r.label));
            h->move(columnX_[column], y);
            h->show();
            continue;
        }
        if (r.control < 0 || r.control >= static_cast<int>(rows_.size())) continue;
        EffectRow& row = rows_[r.control];
        used[r.control] = true;
        row.slot = r.slot;
        row.label->setText(Text(r.label));
        row.slider->setRange(0, r.max);
        // The row shows the stored value of the type it now edits.
        const auto shown = MfxParamText(type, r.slot, FetchQuad(editor_, ref, mfx::Slot(r.slot)), editor_.lists);
        row.value->setText(shown ? QString::fromStdString(shown->text) : QString());
        if (shown) row.slider->show(shown->value);
        row.place(columnX_[column], y, true);
    }
    // An unused row gets slot -1 so that no parameter notice matches it, and it is hidden where it
    // stands.
    for (std::size_t c = 0; c < rows_.size(); ++c)
        if (!used[c]) {
            rows_[c].slot = -1;
            rows_[c].place(rows_[c].label->x(), rows_[c].label->y(), false);
        }
    // Types 64..90 lie past the list and clear its selection.
    SelectRow(typeList_, type < typeList_->count() ? type : -1);
}

void MfxWindow::OutAss(int index) {
    outputs_->choose(index);
    update();
}

// Routes a shown value by its MFX offset: the type, the sends, the output, the control sources and
// sens, the destinations, or a parameter slot.
void MfxWindow::showValue(const ParamShown& s) {
    const QString text = Text(s.text);
    auto showRow = [&](EffectRow& r) {
        r.value->setText(text);
        // The slider that made the edit is left alone, so a drag is not pulled back.
        if (s.source != r.slider) r.slider->show(s.value);
    };
    if (s.offset == mfx::Type) {
        SetMFXList(s.value);
    } else if (s.offset >= mfx::DrySend && s.offset <= mfx::ReverbSend) {
        showRow(sends_[s.offset - mfx::DrySend]);
    } else if (s.offset == mfx::Output) {
        OutAss(s.value);
    } else if (s.offset >= mfx::Source(0) && s.offset < mfx::Destination(0)) {
        // Sources and sens bytes alternate from Source(0). An even distance is source r and an odd
        // one is sens r, so Source(0) + 3 is the sens of row 1.
        const int r = (s.offset - mfx::Source(0)) / 2;
        if ((s.offset - mfx::Source(0)) % 2 == 0) sources_[r]->setText(text);
        else showRow(sens_[r]);
    } else if (s.offset >= mfx::Destination(0) && s.offset <= mfx::LastByte) {
        dests_[s.offset - mfx::Destination(0)]->setText(text);
    } else if (s.offset >= mfx::FirstSlot && (s.offset - mfx::FirstSlot) % 4 == 0) {
        const int slot = (s.offset - mfx::FirstSlot) / 4;
        // Every row with that slot is updated; hidden rows carry -1 and never match.
        for (EffectRow& r : rows_)
            if (r.slot == slot) showRow(r);
    }
}

void MfxWindow::hideLists() {
    sourceList_->hide();
    destList_->hide();
    // Reset so that a click arriving after the list closed sends nothing.
    listOffset_ = -1;
}

void MfxWindow::openList(QListWidget* list, QWidget* panel, int offset) {
    hideLists();
    {
        DisplayGuard guard(editor_.ctx);
        const BlockRef ref = editor_.effects.target(EffectKind::Mfx);
        const int stored = editor_.images.FetchByte(ref.area, ref.selector, ref.block, ref.index, offset);
        // Selecting under the guard sends nothing. A stored byte past the list selects row 0.
        SelectRow(list, stored < list->count() ? stored : 0);
    }
    // The list opens at the panel and is moved up until its bottom fits the window. For a window
    // 500 high, a list 150 high and a panel at y 420, it goes to y 350.
    list->move(panel->x(), std::min(panel->y(), height() - list->height()));
    listOffset_ = offset;
    list->show();
    list->raise();
    list->setFocus();
    if (list->currentItem()) list->scrollToItem(list->currentItem());
}

// A click anywhere on the window closes the drop-downs.
void MfxWindow::mousePressEvent(QMouseEvent* e) {
    hideLists();
    EffectWindow::mousePressEvent(e);
}

bool MfxWindow::eventFilter(QObject* watched, QEvent* e) {
    // Focus leaving a drop-down closes it.
    if (e->type() == QEvent::FocusOut && (watched == sourceList_ || watched == destList_)) hideLists();
    return EffectWindow::eventFilter(watched, e);
}

// The routing line: from the send levels to the chosen output.
void MfxWindow::paintEvent(QPaintEvent* e) {
    EffectWindow::paintEvent(e);
    const int chosen = outputs_->chosen();
    // With no output chosen (-1) nothing is drawn.
    if (chosen < 0) return;
    QPainter p(this);
    p.setPen(QPen(colours::GroupChosen.darker(150), 2));
    const int x = sends_[0].slider->geometry().right() + 4;
    const QRect out = outputPanels_[chosen]->geometry();
    // A vertical line joins the three send sliders. A branch leaves from the middle slider and
    // runs down and across to the chosen output button.
    p.drawLine(x, sends_[0].slider->geometry().center().y(), x, sends_[2].slider->geometry().center().y());
    p.drawLine(x, sends_[1].slider->geometry().center().y(), x + 8, sends_[1].slider->geometry().center().y());
    p.drawLine(x + 8, sends_[1].slider->geometry().center().y(), x + 8, out.center().y());
    p.drawLine(x + 8, out.center().y(), out.left() - 1, out.center().y());
}

// The MFX clipboard is the MFX librarian's: one 209-byte library entry.
void MfxWindow::copy() { editor_.clipboard.effects.mfx.assign(1, CurrentMfxEntry(editor_)); }

// An empty clipboard does nothing. Otherwise the window is redrawn from the store after the entry
// is applied.
void MfxWindow::paste() {
    if (editor_.clipboard.effects.mfx.empty()) return;
    ApplyMfxEntry(editor_, editor_.clipboard.effects.mfx.front());  // stored as well as sent
    Set_Form();
}

// ---- chorus and reverb windows ---------------------------------------------------------

namespace {
// The x of the level and parameter rows and the y of the first parameter row; parameter rows stand
// 22 pixels apart.
constexpr int ParamX = 130, FirstParamTop = 104;
}  // namespace

// One class serves chorus and reverb; chorus() picks the lists, rows, switch and Apply calls.
ChorusReverbWindow::ChorusReverbWindow(Editor& editor, MainWindow& frame, EffectKind kind)
    : EffectWindow(editor, frame, kind) {
    const bool ch = chorus();
    setWindowTitle(ch ? "Chorus" : "Reverb");
    const int rowCount = ch ? ChorusControls : ReverbControls;
    // The height holds every parameter row: FirstParamTop + 22 per row + 10.
    resize(480, FirstParamTop + 22 * rowCount + 10);
    setMinimumSize(size());

    switch_ = new EffectSwitchPanel(editor_, ch ? 11 : 12, "", this);
    switch_->setToolTip(ch ? "Chorus On/Off" : "Reverb On/Off");
    switch_->setGeometry(8, 4, 44, 18);
    auto* receive = Panel("Receive", "RecPic", {56, 4, 60, 18}, this, ch ? "Receive Chorus from XV" : "Receive Reverb from XV");
    connect(receive, &PushPanel::clicked, this, [this] { requestBlock(); });
    auto* edit = Panel("Edit", "FxEdit", {120, 4, 44, 18}, this);
    editMenu_ = new QMenu(this);
    editMenu_->setObjectName("FxEditMenu");
    auto* copyAction = editMenu_->addAction(ch ? "&Copy Chorus" : "&Copy Reverb", this, [this] { copy(); });
    pasteAction_ = editMenu_->addAction(ch ? "&Paste Chorus" : "&Paste Reverb", this, [this] { paste(); });
    copyAction->setShortcut(QKeySequence("Ctrl+C"));
    pasteAction_->setShortcut(QKeySequence("Ctrl+V"));
    // Added to the window with WidgetWithChildrenShortcut, so Ctrl+C and Ctrl+V work while the
    // window or any child has focus.
    for (QAction* a : {copyAction, pasteAction_}) {
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
    }
    connect(editMenu_, &QMenu::aboutToShow, this, [this] { pasteAction_->setEnabled(editor_.effectClips.entry(kind_).has_value()); });
    connect(edit, &PushPanel::clicked, this, [this, edit] { editMenu_->popup(edit->mapToGlobal(QPoint(0, edit->height()))); });

    typeList_ = MakeList(ch ? "ChorusList" : "ReverbList", this);
    typeList_->setGeometry(8, 28, 112, ch ? 60 : 92);
    for (const std::string& t : ch ? editor_.lists.ChorusTypeList : editor_.lists.ReverbTypeList)
        typeList_->addItem(QString::fromStdString(t));
    connect(typeList_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (!editor_.ctx.displayInProgress) chooseType(typeList_->row(item));
    });
    // The reverb character list stays hidden until the type is REVERB. A choice there is sent as
    // parameter 0 of the type shown.
    if (!ch) {
        characterList_ = MakeList("CharList", this);
        characterList_->setGeometry(8, 124, 112, 140);
        for (const std::string& c : editor_.lists.ReverbCharacterList) characterList_->addItem(QString::fromStdString(c));
        characterList_->hide();
        connect(characterList_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
            if (!editor_.ctx.displayInProgress)
                editor_.effects.ApplyReverbParam(typeShown(), 0, characterList_->row(item));
        });
    }

    outputCaption_ = new QLabel("Output Select->", this);
    outputCaption_->setGeometry(ParamX, 28, 100, RowHeight);
    outputCaption_->installEventFilter(this);
    // Chorus puts its outputs below the MAIN/REVB/MAIN+RB row; reverb has no such row and uses the
    // top line.
    const int outputTop = ch ? 50 : 28;
    outputs_ = new OptionGroup(this);
    for (int i = 0; i < 4; ++i) {
        auto* out = Panel(QString(QChar('A' + i)), QString("FxOut%1").arg(i), {236 + 26 * i, outputTop, 22, RowHeight}, this);
        outputs_->add(out);
        out->setVisible(i < 2);
    }
    connect(outputs_, &OptionGroup::chosenChanged, this, [this](int i) {
        if (editor_.ctx.displayInProgress) return;
        if (chorus()) editor_.effects.ApplyChorusOutput(i);
        else editor_.effects.ApplyReverbOutput(i);
    });
    if (ch) {
        selects_ = new OptionGroup(this);
        const char* names[] = {"MAIN", "REVB", "MAIN+RB"};
        for (int i = 0; i < 3; ++i)
            selects_->add(Panel(names[i], QString("FxSel%1").arg(i), {236 + 64 * i, 28, 60, RowHeight}, this));
        connect(selects_, &OptionGroup::chosenChanged, this, [this](int i) {
            if (!editor_.ctx.displayInProgress) editor_.effects.ApplyChorusSelect(i);
            update();
        });
    }

    level_ = makeRow("FxLevel", 56, 127);
    level_.label->setText("Level");
    level_.slider->resize(200, RowHeight);
    level_.place(ParamX, 76, true);
    connect(level_.slider, &ParamSlider::edited, this, [this](int v) {
        if (chorus()) editor_.effects.ApplyChorusLevel(v, level_.slider);
        else editor_.effects.ApplyReverbLevel(v, level_.slider);
    });

    // Row i edits parameter i of type_. Rows stay hidden until a type is set.
    for (int i = 0; i < rowCount; ++i) {
        EffectRow r = makeRow(QString("FxPar%1").arg(i), 110, 127);
        r.slider->resize(160, RowHeight);
        r.slot = i;
        r.label->installEventFilter(this);
        r.place(ParamX, FirstParamTop + 22 * i, false);
        rows_.push_back(r);
        connect(r.slider, &ParamSlider::edited, this, [this, i](int v) {
            if (chorus()) editor_.effects.ApplyChorusParam(type_, i, v, rows_[i].slider);
            else editor_.effects.ApplyReverbParam(type_, i, v, rows_[i].slider);
        });
    }
}

// The list's current row, or 0 when nothing is selected.
int ChorusReverbWindow::typeShown() const { return std::max(0, typeList_->currentRow()); }

void ChorusReverbWindow::chooseType(int type) {
    if (chorus()) {
        editor_.effects.ChangeChorusType(type);
        return;
    }
    if (type == reverb::Off) {
        // Only the hidden list goes back to its first entry; nothing is stored.
        DisplayGuard guard(editor_.ctx);
        SelectRow(characterList_, 0);
    }
    editor_.effects.ChangeReverbType(type);
}

void ChorusReverbWindow::ChorusTypeSet(int type) {
    DisplayGuard guard(editor_.ctx);
    type_ = type;
    const BlockRef ref = editor_.effects.target(EffectKind::Chorus);
    for (int i = 0; i < ChorusControls; ++i) {
        const FxParam* p = FindChorusParam(type, i);
        EffectRow& r = rows_[i];
        r.place(r.label->x(), r.label->y(), p != nullptr);
        if (!p) continue;
        r.label->setText(Text(p->label));
        r.slider->setRange(0, p->hi);
        const int v = FetchQuad(editor_, ref, chorus::Slot(p->slot));
        r.value->setText(QString::fromStdString(FxRuleText(p->rule, v, p->words, editor_.lists)));
        r.slider->show(v);
    }
    SelectRow(typeList_, type);
}

// Reverb rows read slot i directly, and the character row of REVERB is hidden. The character only
// selects a list row for REVERB.
void ChorusReverbWindow::ReverbSet(int type, int character) {
    DisplayGuard guard(editor_.ctx);
    type_ = type;
    const BlockRef ref = editor_.effects.target(EffectKind::Reverb);
    for (int i = 0; i < ReverbControls; ++i) {
        const FxParam* p = FindReverbParam(type, i);
        // The character of "REVERB" is chosen in its list, not on a row.
        const bool shown = p && !(type == reverb::Reverb && i == 0);
        EffectRow& r = rows_[i];
        r.place(r.label->x(), r.label->y(), shown);
        if (!shown) continue;
        r.label->setText(Text(p->label));
        r.slider->setRange(0, p->hi);
        const int v = FetchQuad(editor_, ref, reverb::Slot(i));
        r.value->setText(QString::fromStdString(FxRuleText(p->rule, v, p->words, editor_.lists)));
        r.slider->show(v);
    }
    characterList_->setVisible(type == reverb::Reverb);
    if (type == reverb::Reverb) SelectRow(characterList_, character);
    SelectRow(typeList_, type);
}

void ChorusReverbWindow::OutAss(int index) { outputs_->choose(index); }
void ChorusReverbWindow::OutSel(int index) {
    if (selects_) selects_->choose(index);
    update();
}

// Offsets 0..3 hold the type, level, output and (chorus only) select. Parameter slots follow from
// firstSlot, four bytes each.
void ChorusReverbWindow::showValue(const ParamShown& s) {
    const int firstSlot = chorus() ? chorus::FirstSlot : reverb::FirstSlot;
    const BlockRef ref = editor_.effects.target(kind_);
    if (s.offset == 0) {
        if (chorus()) ChorusTypeSet(s.value);
        else ReverbSet(s.value, FetchQuad(editor_, ref, reverb::Slot(0)));
    } else if (s.offset == 1) {
        level_.value->setText(Text(s.text));
        if (s.source != level_.slider) level_.slider->show(s.value);
    } else if (s.offset == 2) {
        OutAss(s.value);
    } else if (s.offset == 3 && chorus()) {
        OutSel(s.value);
    } else if (s.offset >= firstSlot && (s.offset - firstSlot) % 4 == 0) {
        const int slot = (s.offset - firstSlot) / 4;
        // A chorus slot maps to its row through ChorusControl; for reverb the row is the slot.
        const int row = chorus() ? ChorusControl(type_, slot) : slot;
        if (!chorus() && slot == 0 && type_ == reverb::Reverb) {
            DisplayGuard guard(editor_.ctx);
            SelectRow(characterList_, s.value);
            return;
        }
        // Slots with no row for this type are ignored.
        if (row < 0 || row >= static_cast<int>(rows_.size())) return;
        rows_[row].value->setText(Text(s.text));
        if (s.source != rows_[row].slider) rows_[row].slider->show(s.value);
    }
}

// A right click anywhere on the window opens the edit menu, with paste enabled only while a clip
// of this kind exists.
void ChorusReverbWindow::contextMenuEvent(QContextMenuEvent* e) {
    pasteAction_->setEnabled(editor_.effectClips.entry(kind_).has_value());
    editMenu_->popup(e->globalPos());
}

// Right clicks on parameter labels and on "Output Select->" open the menu too.
bool ChorusReverbWindow::eventFilter(QObject* watched, QEvent* e) {
    // The press is consumed, so labels do not handle it as well.
    if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
        pasteAction_->setEnabled(editor_.effectClips.entry(kind_).has_value());
        editMenu_->popup(static_cast<QMouseEvent*>(e)->globalPosition().toPoint());
        return true;
    }
    return EffectWindow::eventFilter(watched, e);
}

void ChorusReverbWindow::copy() {
    const BlockRef ref = editor_.effects.target(kind_);
    // The whole block from offset 0 is copied, named by the type list entry of byte 0.
    const int size = chorus() ? ChorusBlockSize : ReverbBlockSize;
    Bytes block = editor_.images.FetchBlock(ref.area, ref.selector, ref.block, ref.index, 0, size);
    const TextList& names = chorus() ? editor_.lists.ChorusTypeList : editor_.lists.ReverbTypeList;
    const std::string name = ListText(names, block[0]);
    editor_.effectClips.put(kind_, name, std::move(block));
}

void ChorusReverbWindow::paste() {
    const auto& clip = editor_.effectClips.entry(kind_);
    if (!clip) return;
    // With no clip nothing happens. The clip's bytes are sent to the target's address at offset 0.
    const Bytes sent = editor_.link.SendDT1(BlockAddress(editor_.effects.target(kind_), 0), clip->bytes);
    // Taken in as a received block, then shown from the buffer.
    editor_.dispatcher.DispatchIncoming(sent);
    Set_Form();
}

// ---- the source selection window -------------------------------------------------------

MfxSourceWindow::MfxSourceWindow(Editor& editor) : editor_(editor) {
    setWindowTitle("Select MFX 1 Source");
    setFocusPolicy(Qt::StrongFocus);
    // Row 0 is the performance and rows 1..PerfShownParts are the parts. The row index is the
    // value stored at offset_.
    grid_ = new Grid(PerfShownParts + 1, 2, this);
    grid_->setObjectName("SrcGrid");
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setColumnWidth(0, px(1000));
    grid_->setColumnWidth(1, px(2800));
    grid_->setCellText(0, 0, "PERFORM");
    for (int r = 1; r <= PerfShownParts; ++r) grid_->setCellText(r, 0, QString("PART %1").arg(r));
    for (int r = 0; r <= PerfShownParts; ++r) grid_->setRowHeight(r, 18);
    const int frame = 2 * grid_->frameWidth();
    // The grid is exactly as large as its two columns, its rows and its frame.
    grid_->setGeometry(8, 8, px(1000) + px(2800) + frame, 18 * (PerfShownParts + 1) + frame);
    auto* close = new QPushButton("OK", this);
    close->setObjectName("SrcOK");
    close->setGeometry(grid_->geometry().right() - 70, grid_->geometry().bottom() + 8, 70, 24);
    // OK hides the subwindow that holds this window, or the window itself when it has no such
    // parent.
    connect(close, &QPushButton::clicked, this, [this] {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->hide();
        else hide();
    });
    connect(grid_, &QTableWidget::cellClicked, this, [this](int row, int) {
        // The clicked row is written to offset_ of the performance's common block; the column is
        // ignored.
        if (!editor_.ctx.displayInProgress) editor_.perf.ApplyPerfCommon(offset_, row);
    });
    resize(grid_->geometry().right() + 9, close->geometry().bottom() + 9);
    setMinimumSize(size());
    editor_.events.add(this);
}

MfxSourceWindow::~MfxSourceWindow() { editor_.events.remove(this); }

void MfxSourceWindow::followRow(int value) {
    DisplayGuard guard(editor_.ctx);
    // Runs under the guard; a value outside the rows leaves the selection as it was.
    if (value >= 0 && value < grid_->rowCount()) grid_->setCurrentCell(value, 0);
}

void MfxSourceWindow::parameterShown(const ParamShown& s) {
    // Only the byte this window edits moves its selection.
    if (s.ref == BlockRef{Area::TempPerformance, 0, block::Common, 0} && s.offset == offset_) followRow(s.value);
}

void MfxSourceWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    const QVariant asked = property("offset");
    // The opener's "offset" property picks the source byte, clamped to FirstSource..ReverbSource.
    // Without it the previous offset_ stays.
    if (asked.isValid()) offset_ = std::clamp(asked.toInt(), perf_common::FirstSource, perf_common::ReverbSource);
    editor_.windows.set("D_MFXsource", WindowActive);
    setWindowTitle(QString::fromStdString(SourceWindowCaption(offset_)));
    // The selection follows the stored source byte each time the window opens.
    followRow(editor_.images.FetchByte(Area::TempPerformance, 0, block::Common, 0, offset_));
}

void MfxSourceWindow::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    // Unlike the effect windows, hiding leaves this window loaded rather than not loaded.
    editor_.windows.set("D_MFXsource", WindowLoaded);
}

// Keys stop here except Esc.
void MfxSourceWindow::keyPressEvent(QKeyEvent* e) { e->setAccepted(e->key() != Qt::Key_Escape); }

// ---- installing ------------------------------------------------------------------------

void InstallEffectWindows(Editor& editor, MainWindow& frame) {
    // Four child windows are created once; only the three effect windows start as not loaded.
    frame.addChildWindow(MfxWindowName, new MfxWindow(editor, frame));
    frame.addChildWindow(ChorusWindowName, new ChorusReverbWindow(editor, frame, EffectKind::Chorus));
    frame.addChildWindow(ReverbWindowName, new ChorusReverbWindow(editor, frame, EffectKind::Reverb));
    frame.addChildWindow("D_MFXsource", new MfxSourceWindow(editor));
    // The effect windows count as loaded only while they are open.
    for (const char* name : {MfxWindowName, ChorusWindowName, ReverbWindowName}) editor.windows.set(name, WindowNotLoaded);
}

}  // namespace melkora
