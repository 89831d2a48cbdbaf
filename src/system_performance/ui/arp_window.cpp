/*
 * Builds the keyboard window over the performance keyboard block. It has a parameter panel of ten
 * sliders, three lists for arpeggio style, motif and beat pattern, a beam assign combo box, and a
 * one-slot copy and paste of the whole block. User edits go to PerfKeyboardOps::Apply, while the
 * window is redrawn through the view-event callbacks and Set_Form. The filling_ flag marks updates
 * made by the code, so selection signals raised while filling are not sent back as edits.
 */
#include "system_performance/ui/arp_window.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>

#include "ground/display_rules.h"
#include "shell/editor.h"
#include "shell/ui/main_window.h"

namespace melkora {

namespace {

using C = Ctl;
namespace K = perf_keyboard;

// The style, motif, beat and beam assign fields have no slider. Because of that, Set_Form finds no
// panel label for them and hands them to showField.
constexpr Binding Sliders[] = {
    {K::Mode, C::HSlider, 0, 0},        {K::Zone, C::HSlider, 1, 0},        {K::AccentRate, C::HSlider, 2, 0},
    {K::ShuffleRate, C::HSlider, 3, 0}, {K::KeyVelocity, C::HSlider, 4, 0}, {K::OctaveRange, C::HSlider, 5, 0},
    {K::BeamOutput, C::HSlider, 0, 1},  {K::BeamPolarity, C::HSlider, 1, 1}, {K::RangeLower, C::HSlider, 2, 1},
    {K::RangeUpper, C::HSlider, 3, 1},
};
// The three arpeggio lists and the fields they store.
constexpr int ListOffsets[] = {K::Style, K::Motif, K::Beat};
constexpr const char* ListHeadings[] = {"Style", "Motif", "Beat Pattern"};
// These are the object names of the three lists and, with "Cap" appended, of their caption panels.
constexpr const char* ListNames[] = {"ArpStyle", "ArpMotif", "ArpBeat"};

}  // namespace

ArpWindow::ArpWindow(Editor& editor, MainWindow& frame, QWidget* parent)
    : QWidget(parent), editor_(editor), frame_(frame) {
    setWindowTitle("Performance Keyboard");
    auto* layout = new QGridLayout(this);

    auto* bar = new QMenuBar(this);
    QMenu* edit = bar->addMenu("&Edit");
    edit->setObjectName("mnuEdit");
    copy_ = edit->addAction("&Copy");
    paste_ = edit->addAction("&Paste");
    paste_->setEnabled(false);
    // Copy takes the stored block rather than the controls, and only then enables Paste.
    connect(copy_, &QAction::triggered, this, [this] {
        clipboard_ = ops().stored();
        paste_->setEnabled(true);
    });
    connect(paste_, &QAction::triggered, this, [this] {
        // Nothing is redrawn when the clipboard is empty or the paste is refused.
        if (!clipboard_ || !ops().Paste(*clipboard_)) return;
        Set_Form(*clipboard_);
    });
    layout->setMenuBar(bar);

    // The panel's apply callback refuses edits while filling_ is set, so values written during
    // Set_Form or showField are not applied.
    panel_ = new ParamPanel(editor_, PerfKeyboardKind, [] { return PerfKeyboardOps::block(); },
                            [this](int o, int v, const void* s) { return !filling_ && ops().Apply(o, v, s); }, Sliders,
                            this);
    // Mode's value label is made bold. This needs the panel to have a label for K::Mode, which the
    // first entry of Sliders provides.
    QFont bold = panel_->valueLabel(K::Mode)->font();
    bold.setBold(true);
    panel_->valueLabel(K::Mode)->setFont(bold);

    auto* arpHeading = new QLabel("Arpeggiator", this);
    arpHeading->setObjectName("ArpHead");
    layout->addWidget(arpHeading, 0, 0, 1, 3);
    for (int i = 0; i < 3; ++i) {
        auto* heading = new QLabel(ListHeadings[i], this);
        captions_[i] = new ValuePanel(this);
        captions_[i]->setObjectName(QString("%1Cap").arg(ListNames[i]));
        captions_[i]->setMinimumWidth(130);
        lists_[i] = new QListWidget(this);
        lists_[i]->setObjectName(ListNames[i]);
        lists_[i]->setMinimumHeight(180);
        // The lambda captures i so that chooseFromList knows which of the three fields changed.
        connect(lists_[i], &QListWidget::currentRowChanged, this, [this, i](int row) { chooseFromList(i, row); });
        layout->addWidget(heading, 1, i);
        layout->addWidget(captions_[i], 2, i);
        layout->addWidget(lists_[i], 3, i);
    }
    layout->addWidget(panel_, 4, 0, 1, 3);

    auto* beamHeading = new QLabel("Beam", this);
    beamHeading->setObjectName("BeamHead");
    beam_ = new QComboBox(this);
    beam_->setObjectName("BeamAsg");
    beam_->setToolTip("Beam Assign");
    connect(beam_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Index -1 (no selection) is never applied. The combo box is passed as the source, so
        // parameterShown can skip echoing the value back to it.
        if (!filling_ && index >= 0) ops().Apply(K::BeamAssign, index, beam_);
    });
    auto* beamRow = new QHBoxLayout;
    beamRow->addWidget(beamHeading);
    beamRow->addWidget(beam_, 1);
    layout->addLayout(beamRow, 5, 0, 1, 3);

    preloadCol();
    connect(&frame_, &MainWindow::modelChanged, this, [this] {
        // Whenever the model changes and ctx.isXV88() is false, the window is hidden.
        if (!editor_.ctx.isXV88()) frame_.hideChild("D_ArpSel");
    });
    // Registering here lets parameterShown and blockRefreshed arrive; the destructor unregisters.
    editor_.events.add(this);
}

ArpWindow::~ArpWindow() { editor_.events.remove(this); }

PerfKeyboardOps ArpWindow::ops() const { return PerfKeyboardOps(editor_.edits, editor_.images); }

void ArpWindow::preloadCol() {
    // The old filling_ is saved and restored rather than cleared, so a call made while a fill is
    // running leaves it set.
    const bool was = filling_;
    filling_ = true;
    for (const std::string& style : *KeyboardList(ListId::ArpStyle)) lists_[0]->addItem(QString::fromStdString(style));
    for (const std::string& beam : *KeyboardList(ListId::BeamAssign)) beam_->addItem(QString::fromStdString(beam));
    // Adding items selects the first one, so the selection is cleared until a stored value
    // arrives.
    beam_->setCurrentIndex(-1);
    filling_ = was;
}

void ArpWindow::SelectArpStyle(int style) {
    const bool was = filling_;
    filling_ = true;
    // The motif and beat lists hold only the codes the style allows, and each entry stores its
    // code under Qt::UserRole. A row number and its code can differ, which is why chooseFromList
    // and showField go through the stored data.
    const ArpChoices& allowed = AllowedArp(style);
    const std::vector<int>* codes[] = {&allowed.motifs, &allowed.beats};
    for (int i = 1; i < 3; ++i) {
        const TextList& names = *KeyboardList(i == 1 ? ListId::ArpMotif : ListId::ArpBeat);
        lists_[i]->clear();
        for (int code : *codes[i - 1]) {
            auto* item = new QListWidgetItem(QString::fromStdString(ListText(names, code)), lists_[i]);
            item->setData(Qt::UserRole, code);
        }
        lists_[i]->setCurrentRow(-1);
    }
    filling_ = was;
}

void ArpWindow::chooseFromList(int i, int row) {
    // Rows chosen while filling are ignored, and so is the -1 row that clearing a list reports.
    if (filling_ || row < 0) return;
    // A style stores its code, a motif or beat pattern the code its entry carries.
    const int code = i == 0 ? row : lists_[i]->item(row)->data(Qt::UserRole).toInt();
    ops().Apply(ListOffsets[i], code, lists_[i]);
}

void ArpWindow::showField(int offset, int value) {
    const bool was = filling_;
    filling_ = true;
    // An out-of-range value selects nothing instead of a wrong entry.
    if (offset == K::BeamAssign) {
        beam_->setCurrentIndex(value >= 0 && value < beam_->count() ? value : -1);
    } else if (offset == K::Style) {
        const bool known = value >= 0 && value < lists_[0]->count();
        lists_[0]->setCurrentRow(known ? value : -1);
        captions_[0]->setText(known ? lists_[0]->item(value)->text() : QString());
        // A new style rebuilds the motif and beat lists, which drops their selections, so their
        // captions are cleared as well.
        SelectArpStyle(value);
        captions_[1]->clear();
        captions_[2]->clear();
    } else if (offset == K::Motif || offset == K::Beat) {
        const int i = offset == K::Motif ? 1 : 2;
        int row = -1;
        // The search matches the stored code, not the row. When nothing matches, the row stays -1
        // and the caption is emptied.
        for (int r = 0; r < lists_[i]->count(); ++r)
            if (lists_[i]->item(r)->data(Qt::UserRole).toInt() == value) row = r;
        lists_[i]->setCurrentRow(row);
        captions_[i]->setText(row >= 0 ? lists_[i]->item(row)->text() : QString());
    }
    filling_ = was;
}

void ArpWindow::Set_Form(const KeyboardBlock& bytes) {
    DisplayGuard guard(editor_.ctx);
    // filling_ is forced on and then off for the whole fill, not restored. The lists are hidden
    // meanwhile and shown again at the end.
    filling_ = true;
    for (QListWidget* l : lists_) l->hide();
    editor_.windows.set("D_ArpSel", WindowActive);
    const BlockRef ref = PerfKeyboardOps::block();
    for (const Row& row : PerfKeyboardKind.rows) {
        const int v = bytes[row.offset];
        const std::string text = editor_.edits.text(PerfKeyboardKind, row, v, ref);
        // Rows with a value label on the panel are shown through it. The rest are the list and
        // combo fields, which showField handles.
        if (panel_->valueLabel(row.offset)) panel_->parameterShown({ref, row.offset, v, text, true, nullptr});
        else showField(row.offset, v);
    }
    filling_ = false;
    for (QListWidget* l : lists_) l->show();
}

void ArpWindow::parameterShown(const ParamShown& s) {
    // Changes that came from the beam combo are skipped, since it already shows that value.
    if (s.ref == PerfKeyboardOps::block() && s.source != beam_) showField(s.offset, s.value);
}

void ArpWindow::blockRefreshed(const BlockRef& ref) {
    // Only a visible window refills here; a hidden one refills in showEvent.
    if (ref == PerfKeyboardOps::block() && isVisible()) Set_Form(ops().stored());
}

void ArpWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The instrument is asked for the keyboard block, and the stored bytes are shown right away. A
    // later refresh of the block redraws the window through blockRefreshed.
    editor_.requests.RequestPerformanceBlock(block::Keyboard, 0);
    Set_Form(ops().stored());
}

void ArpWindow::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    editor_.windows.set("D_ArpSel", WindowLoaded);
}

void ArpWindow::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        frame_.hideChild("D_ArpSel");
        return;
    }
    QWidget::keyPressEvent(e);
}

void InstallArpWindow(Editor& editor, MainWindow& frame) { frame.addChildWindow("D_ArpSel", new ArpWindow(editor, frame)); }

}  // namespace melkora
