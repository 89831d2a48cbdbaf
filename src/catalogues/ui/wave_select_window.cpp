/*
 * Shows the wave selection window: a column-flowing list of one group's waves, tone or wave slot
 * buttons, group buttons, a group ID slider, the L and R wave names and category jump menus.
 * fill() reads the current wave bytes of the tone, the rhythm key's wave slot or the split key
 * from editor.images into choice_, then sets the group, list and row from them. A click in the
 * list writes the changed choice back through the patch or rhythm edit calls. fill runs under a
 * DisplayGuard of the edit context, and chooseWave ignores clicks while ctx.displayInProgress is
 * set.
 */
#include "catalogues/ui/wave_select_window.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include "patch/patch_params.h"
#include "rhythm/rhythm_params.h"
#include "shell/editor.h"
#include "shell/ui/controls.h"

namespace melkora {

namespace {

// Indexed by group type 0..3. The button for group 3 (SAMPLE) stays hidden; only the Sample type
// uses that group, and fill sets it.
constexpr const char* GroupCaptions[] = {"INT-WAVE", "SRJV80-EXP", "SRX-EXP", "SAMPLE"};
constexpr int SampleGroup = 3;
// The slider runs from 0 to this; 0 reads "OFF" in the value label.
constexpr int GroupIdMax = 16384;
constexpr int MinimumWidth = 2200;  // twips

// Decodes the bytes as Latin-1 with an explicit length, so each byte becomes one character.
QString Text(const std::string& s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }

void SetTextColour(QWidget* w, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    w->setPalette(p);
}

}  // namespace

// ---- the list ------------------------------------------------------------------

void WaveListModel::setList(const WaveList* list, int groupType) {
    beginResetModel();
    list_ = list;
    groupType_ = groupType;
    endResetModel();
}

int WaveListModel::rowCount(const QModelIndex& parent) const {
    // The list shows count + 1 rows, numbered 0..count; a list with count 10 has 11 rows. data
    // accepts the same range.
    return parent.isValid() || !list_ ? 0 : list_->count + 1;
}

QVariant WaveListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !list_ || index.row() < 0 || index.row() > list_->count) return {};
    return Text(WaveLineText(groupType_, *list_, index.row()));
}

WaveListView::WaveListView(QWidget* parent) : QListView(parent), model_(new WaveListModel(this)) {
    setModel(model_);
    // A top-to-bottom flow with wrapping lays the rows out in columns. Their width comes from
    // fitGrid.
    setFlow(QListView::TopToBottom);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTextElideMode(Qt::ElideNone);
    QPalette p = palette();
    p.setColor(QPalette::Base, colours::CellBack);
    p.setColor(QPalette::Text, colours::CellText);
    p.setColor(QPalette::Highlight, colours::CellBackEntered);
    p.setColor(QPalette::HighlightedText, colours::CellTextEntered);
    setPalette(p);
}

void WaveListView::setColumns(int columns) {
    // At least one column, so the division in fitGrid never divides by zero.
    columns_ = std::max(1, columns);
    fitGrid();
}

void WaveListView::fitGrid() {
    // The viewport width is shared evenly among the columns: 600 pixels over 4 columns gives cells
    // 150 wide and one font line plus 2 high. The grid is set only when it changes, which avoids a
    // relayout on every resize.
    const int width = std::max(1, viewport()->width() / columns_);
    const QSize grid(width, fontMetrics().height() + 2);
    if (gridSize() != grid) setGridSize(grid);
}

void WaveListView::resizeEvent(QResizeEvent* e) {
    QListView::resizeEvent(e);
    fitGrid();
}

void WaveListView::setCurrentRow(int row) {
    // An out-of-range row, such as a wave number past the end of a newly chosen group's list,
    // leaves nothing current or selected.
    if (row < 0 || row >= count()) {
        setCurrentIndex({});
        clearSelection();
        return;
    }
    setCurrentIndex(line(row));
    scrollTo(line(row));
}

void WaveListView::jumpTo(int row) {
    if (row < 0 || row >= count()) return;
    // Into view first, then the columns before the line's own scroll out to the left.
    scrollTo(line(row));
    // The number of whole columns between the viewport's left edge and the line is added to the
    // scroll bar. For example, a line whose left edge is at 300 with cells 150 wide moves two
    // columns further.
    const int columnsRight = lineRect(row).left() / std::max(1, gridSize().width());
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + columnsRight);
}

// Ignored key events pass on to the parent widget, so the list never moves the current row from
// the keyboard.
void WaveListView::keyPressEvent(QKeyEvent* e) { e->ignore(); }
void WaveListView::keyReleaseEvent(QKeyEvent* e) { e->ignore(); }

// ---- the window ----------------------------------------------------------------

WaveSelectWindow::WaveSelectWindow(Editor& editor, QWidget* parent) : QWidget(parent), editor_(editor) {
    setObjectName("W_WaveSel");
    setWindowTitle("Wave Select");
    setMinimumWidth(px(MinimumWidth));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);

    auto panel = [this](const QString& caption, const QString& name, int width) {
        auto* p = new PushPanel(caption, this);
        p->setObjectName(name);
        p->setFixedHeight(24);
        p->setMinimumWidth(width);
        return p;
    };

    // Tones (or wave slots), the groups, the preview.
    auto* top = new QHBoxLayout;
    auto* toneBox = new QVBoxLayout;
    toneCaption_ = new QLabel("Tone Select", this);
    toneCaption_->setObjectName("ToneCaption");
    toneBox->addWidget(toneCaption_);
    auto* toneRow = new QHBoxLayout;
    tones_ = new OptionGroup(this);
    // Four tone buttons, SSTONE0..3. In the Rhythm type they pick the key's wave slot instead.
    for (int i = 0; i < 4; ++i) {
        PushPanel* p = panel(QString::number(i + 1), QString("SSTONE%1").arg(i), 28);
        tones_->add(p);
        toneRow->addWidget(p);
    }
    toneBox->addLayout(toneRow);
    top->addLayout(toneBox);
    top->addSpacing(12);

    groupRow_ = new QWidget(this);
    groupRow_->setObjectName("GroupControls");
    auto* groupBox = new QVBoxLayout(groupRow_);
    groupBox->setContentsMargins(0, 0, 0, 0);
    auto* groupButtons = new QHBoxLayout;
    groups_ = new OptionGroup(this);
    for (int g = 0; g < 4; ++g) {
        PushPanel* p = panel(GroupCaptions[g], QString("WGroup%1").arg(g), 90);
        groups_->add(p);
        groupButtons->addWidget(p);
    }
    groups_->member(SampleGroup)->hide();
    groupBox->addLayout(groupButtons);
    auto* idRow = new QHBoxLayout;
    auto* idCaption = new QLabel("Group ID", groupRow_);
    // The slider is given the display flag of the edit context.
    grs_ = new ParamSlider(Qt::Horizontal, &editor_.ctx.displayInProgress, groupRow_);
    grs_->setObjectName("GRS");
    grs_->setRange(0, GroupIdMax);
    grv_ = new QLabel("OFF", groupRow_);
    grv_->setObjectName("GRV");
    grv_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    grv_->setAlignment(Qt::AlignCenter);
    grv_->setMinimumWidth(56);
    idRow->addWidget(idCaption);
    idRow->addWidget(grs_, 1);
    idRow->addWidget(grv_);
    groupBox->addLayout(idRow);
    top->addWidget(groupRow_, 1);

    // Shown only for the Rhythm type. The event filter plays the key for as long as the left
    // button is held.
    beatMe_ = panel(QString::fromUtf8("\u266A Play"), "BeatMe", 64);
    beatMe_->setFixedHeight(40);
    beatMe_->setToolTip("Plays the rhythm key while pressed");
    beatMe_->installEventFilter(this);
    top->addWidget(beatMe_);
    layout->addLayout(top);

    // The L and R names with the pointer beside the current side.
    auto* names = new QHBoxLayout;
    for (int s = 0; s < 2; ++s) {
        pointers_[s] = new QLabel(this);
        pointers_[s]->setObjectName(QString("Pointer%1").arg(s));
        pointers_[s]->setFixedWidth(16);
        auto* sideCaption = new QLabel(s == 0 ? "L" : "R", this);
        sideCaption->setObjectName(QString("SideCaption%1").arg(s));
        waveN_[s] = new ValuePanel(this);
        waveN_[s]->setObjectName(QString("WaveN%1").arg(s));
        waveN_[s]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        waveN_[s]->setIndent(6);
        waveN_[s]->setMinimumWidth(150);
        waveN_[s]->setFixedHeight(24);
        // Clicking a wave name makes that side current; later list clicks write that side's wave.
        connect(waveN_[s], &ValuePanel::clicked, this, [this, s] { chooseSide(s); });
        names->addWidget(pointers_[s]);
        names->addWidget(sideCaption);
        names->addWidget(waveN_[s], 1);
    }
    layout->addLayout(names);

    // Jumps into the internal waves by instrument category.
    categoryRow_ = new QWidget(this);
    categoryRow_->setObjectName("Categories");
    auto* cats = new QHBoxLayout(categoryRow_);
    cats->setContentsMargins(0, 0, 0, 0);
    cats->setSpacing(2);
    for (int i = 0; i < static_cast<int>(WaveCategories.size()); ++i) {
        const WaveCategory& c = WaveCategories[i];
        cats_[i] = panel(QString::fromLatin1(c.caption.data(), c.caption.size()), QString("mnpCat%1").arg(i), 40);
        cats_[i]->setParent(categoryRow_);
        menus_[i] = new QMenu(this);
        menus_[i]->setObjectName(QString("CatMenu%1").arg(i));
        for (const WaveJump& j : c.jumps) {
            const int wave = j.wave;
            menus_[i]->addAction(QString::fromLatin1(j.caption.data(), j.caption.size()), this, [this, wave] { jumpTo(wave); });
        }
        connect(cats_[i], &PushPanel::clicked, this, [this, i] {
            // Categories jump into the internal waves, so a click switches to group 0 first. A
            // click is ignored while the group row is hidden, as in the Sample type.
            if (groupRow_->isHidden()) return;
            if (groups_->chosen() != 0) chooseGroup(0);
            const WaveCategory& category = WaveCategories[i];
            if (category.jumps.empty())
                jumpTo(category.wave);
            else
                menus_[i]->popup(cats_[i]->mapToGlobal(QPoint(0, cats_[i]->height())));
        });
        cats->addWidget(cats_[i]);
    }
    layout->addWidget(categoryRow_);

    list_ = new WaveListView(this);
    list_->setObjectName("WVList");
    layout->addWidget(list_, 1);

    connect(groups_, &OptionGroup::chosenChanged, this, [this](int g) { chooseGroup(g); });
    connect(tones_, &OptionGroup::chosenChanged, this, [this](int i) { chooseTone(i); });
    connect(grs_, &QSlider::valueChanged, this, [this](int v) {
        choice_.groupId = v;
        grv_->setText(v == 0 ? QString("OFF") : QString::number(v));
    });
    connect(list_, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) { chooseWave(index.row()); });
    // The window starts with side L current.
    chooseSide(0);
}

void WaveSelectWindow::open(WaveSelectType type, int side) {
    type_ = type;
    // Samples have only one side; the other types clamp the side to 0 (L) or 1 (R).
    side_ = type == WaveSelectType::Sample ? 0 : std::clamp(side, 0, 1);
    // When the parent child window is hidden, showing it shows this widget too, and showEvent
    // fills it, so it returns before fill.
    if (QWidget* frame = parentWidget(); frame && !isVisible()) {
        frame->show();  // the frame's child window; showing it fills this one
        frame->raise();
        return;
    }
    if (!isVisible()) {
        show();
        return;
    }
    // An open window is refilled for the new type and side.
    fill();
}

void WaveSelectWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    fill();
}

void WaveSelectWindow::fill() {
    DisplayGuard guard(editor_.ctx);
    const EditContext& ctx = editor_.ctx;
    const bool sample = type_ == WaveSelectType::Sample;
    const bool rhythm = type_ == WaveSelectType::Rhythm;
    if (sample) side_ = 0;
    const QString caption = Text(WaveSelectCaption(type_, ctx.mode, ctx.currentPart, ctx.currentTone, ctx.currentKey,
                                                   ctx.currentWaveSlot, ctx.currentSKey));
    setWindowTitle(caption);
    // Also sets the title on the parent, whose title bar is the one shown.
    if (parentWidget()) parentWidget()->setWindowTitle(caption);

    toneCaption_->setText(rhythm ? "Wave Select" : "Tone Select");
    toneCaption_->setVisible(!sample);
    for (int i = 0; i < tones_->size(); ++i) tones_->member(i)->setVisible(!sample);
    groupRow_->setVisible(!sample);
    categoryRow_->setVisible(!sample);
    waveN_[1]->setVisible(!sample);
    pointers_[1]->setVisible(!sample);
    if (auto* r = findChild<QLabel*>("SideCaption1")) r->setVisible(!sample);
    beatMe_->setVisible(rhythm);

    Bytes bytes;
    const int slot = ctx.editSlot();
    switch (type_) {
        case WaveSelectType::Tone:
            tones_->choose(ctx.currentTone);
            bytes = editor_.images.FetchBlock(Area::PatchSlot, slot, block::Tone, ctx.currentTone,
                                              patch_tone::WaveGroupType, patch_tone::WaveBytesLong);
            break;
        case WaveSelectType::Rhythm:
            tones_->choose(ctx.currentWaveSlot);
            bytes = editor_.images.FetchBlock(Area::RhythmSlot, slot, block::Key, ctx.currentKey,
                                              rhythm_key::WaveSlot(ctx.currentWaveSlot) + rhythm_key::GroupTypeField,
                                              rhythm_key::WaveBytesLong);
            break;
        case WaveSelectType::Sample:
            // The SampleGroup byte and four zero bytes go first, followed by the split key's first
            // four bytes.
            bytes = {SampleGroup, 0, 0, 0, 0};
            for (const std::uint8_t b : editor_.images.FetchBlock(Area::PatchSlot, slot, block::SKey, ctx.currentSKey, 0, 4))
                bytes.push_back(b);
            break;
    }
    choice_ = ReadWaveChoice(bytes);
    // A group type above 3 falls back to group 0, the internal waves.
    if (choice_.groupType > SampleGroup) choice_.groupType = 0;
    // The ID is kept before chooseGroup, because chooseGroup(0) sets the slider to 1, and the
    // slider's valueChanged handler overwrites choice_.groupId. grs_->show then shows the value
    // that was read.
    const int groupId = choice_.groupId;
    chooseGroup(choice_.groupType);
    grs_->show(groupId);

    const int number = choice_.wave[side_];
    // The wave number of the current side becomes the current row; a number past the list clears
    // it.
    list_->setCurrentRow(number);
    chooseSide(side_);
}

const WaveList& WaveSelectWindow::listOf(int groupType) const { return editor_.listSource.waveList(groupType); }

void WaveSelectWindow::chooseGroup(int groupType) {
    groups_->choose(groupType);
    choice_.groupType = groupType;
    list_->setList(&listOf(groupType), groupType);
    showNames();
    // Choosing the internal group moves the group ID slider to 1.
    if (groupType == 0) grs_->setValue(1);
}

void WaveSelectWindow::showNames() {
    for (int s = 0; s < 2; ++s) {
        const int n = choice_.wave[s];
        // A wave number past the current list's end leaves that name blank.
        waveN_[s]->setText(n < list_->count() ? list_->lineText(n) + " " : QString());
    }
}

void WaveSelectWindow::chooseSide(int side) {
    side_ = side;
    for (int s = 0; s < 2; ++s) {
        SetTextColour(waveN_[s], s == side ? colours::GroupChosen : colours::GroupMember);
        pointers_[s]->setText(s == side ? QString::fromUtf8("\u25B6") : QString());
    }
}

void WaveSelectWindow::chooseWave(int number) {
    // Clicks during a display are ignored. Negative numbers, which an invalid index gives, are
    // ignored too.
    if (editor_.ctx.displayInProgress || number < 0) return;
    EditContext& ctx = editor_.ctx;
    choice_.wave[side_] = number;
    waveN_[side_]->setText(list_->lineText(number) + " ");
    if (type_ == WaveSelectType::Sample) {
        // A split key stores only the wave number, as its parameter 0, so the group is not
        // written.
        editor_.patch.SetSplitKeyParam(ctx.currentSKey, 0, number);
        return;
    }
    // If no group button is chosen (-1), group 0 is written.
    choice_.groupType = std::max(0, groups_->chosen());
    // The second argument is true when the R side was changed.
    const Bytes data = WaveChoiceBytes(choice_, side_ == 1);
    if (type_ == WaveSelectType::Tone)
        editor_.patch.SetToneWave(ctx.editSlot(), ctx.currentTone, data);
    else
        editor_.rhythm.SetRhythmWave(ctx.editSlot(), ctx.currentKey, ctx.currentWaveSlot, data);
}

void WaveSelectWindow::chooseTone(int index) {
    // A tone button is the tone in the Tone type and the wave slot in the Rhythm type. In the
    // Sample type it changes neither.
    if (type_ == WaveSelectType::Tone) editor_.ctx.currentTone = index;
    if (type_ == WaveSelectType::Rhythm) editor_.ctx.currentWaveSlot = index;
    editor_.events.editPositionChanged();
    // Skipped while a fill is running, so a button set by fill does not start a second fill.
    if (!editor_.ctx.displayInProgress) fill();
}

void WaveSelectWindow::jumpTo(int wave) {
    if (wave < 0 || wave >= list_->count()) return;
    list_->jumpTo(wave);
}

// The wave under the point (2, 2) of the list, which is -1 when nothing lies there.
int WaveSelectWindow::firstVisibleWave() const { return list_->indexAt(QPoint(2, 2)).row(); }

void WaveSelectWindow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The column count follows the window width, converted to twips for WaveListColumns.
    list_->setColumns(WaveListColumns(width() * TwipsPerPixel));
}

bool WaveSelectWindow::eventFilter(QObject* watched, QEvent* e) {
    if (watched == beatMe_ && type_ == WaveSelectType::Rhythm) {
        const auto* mouse = static_cast<QMouseEvent*>(e);
        // A left press passes 144 to PlayRhythmKey and a left release passes 128, so the key
        // sounds while the button is held.
        if (e->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) editor_.rhythm.PlayRhythmKey(144);
        if (e->type() == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton) editor_.rhythm.PlayRhythmKey(128);
    }
    // The event still goes on to the base class, so the button handles its own clicks as usual.
    return QWidget::eventFilter(watched, e);
}

}  // namespace melkora
