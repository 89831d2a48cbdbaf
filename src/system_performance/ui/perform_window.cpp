/*
 * Builds the performance window: number and name, command buttons, the MFX control channel, and
 * three effect sections with system switch, sources and, for chorus and reverb, a summary. Values
 * arrive through the view-event callbacks once the constructor registers, while `Set_Form` reads
 * the common block from the buffer image and replays it through `ApplyPerfCommon`. `toggleSelect`
 * switches between the part grid and the bank window, and `Enable_Select` moves the Common heading
 * to show which. Also holds the receive helpers and installs the performance and part windows.
 */
#include "system_performance/ui/perform_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <span>

#include "library/ui/edit_menu.h"
#include "memory/ui/progress_window.h"
#include "memory/ui/write_window.h"
#include "ground/typed_name.h"
#include "shell/editor.h"
#include "shell/ui/effect_switch.h"
#include "shell/ui/name_label.h"
#include "shell/ui/main_window.h"
#include "system_performance/ui/part_menu.h"
#include "system_performance/ui/part_window.h"

namespace melkora {

namespace {

using namespace perf_common;

// Indexed by command number. This array, `CommandWindows` and the index enum below must stay in
// step.
const char* const CommandCaptions[PerformWindow::Commands] = {
    "RECEIVE", "WRITE", "Reserve Voices", "Perform MIDI", "MFX Routing", "Part Zones", "Perf Keyboard", "Perform Zones"};
// The windows the commands open; empty: the command opens none.
const char* const CommandWindows[PerformWindow::Commands] = {"", "", "D_Reserv", "D_Midi", "", "D_Zones", "D_ArpSel", ""};
// Positions in `CommandCaptions` of the commands handled separately; index 6, for example, is
// "Perf Keyboard".
enum { Receive = 0, Write = 1, MfxRouting = 4, PerfKeyboard = 6, PerformZones = 7 };

// The system's MFX, chorus and reverb switches.
constexpr int FirstSystemSwitch = sys_common::MfxSwitch;
const QColor HeadingText{255, 224, 192};
const QColor HeadingPressed{255, 255, 0};

// The effect sources under the section headings (0 MultiFX, 1 Chorus, 2 Reverb).
struct SourceDecl {
    // `offset` is the common-block parameter shown and `section` the heading it sits under. `tip`
    // is the caption's tooltip (none for MFX) and `selectTip` is the S button's.
    int offset, section;
    const char* caption;
    const char* tip;
    const char* selectTip;
};
// The constructor indexes `sourceSelect_` by `offset - FirstSource` and treats offsets up to 50 as
// MFX sources.
constexpr SourceDecl Sources[] = {
    {48, 0, "MFX A Source", nullptr, "Select MFX 1 Source"}, {49, 0, "MFX B Source", nullptr, "Select MFX 2 Source"},
    {50, 0, "MFX C Source", nullptr, "Select MFX 3 Source"}, {51, 1, "Source", "Chorus Source", "Select Chorus Source"},
    {52, 2, "Source", "Reverb Source", "Select Reverb Source"},
};

// Changes only the text role of the palette, so the label's background stays as it is.
void setTextColour(QLabel* label, const QColor& colour) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

// A section heading: bold light text on the panels' dark ground.
void makeHeading(QLabel* label) {
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    // Auto-fill is needed for the Window colour to be painted behind the text.
    label->setAutoFillBackground(true);
    label->setContentsMargins(4, 1, 4, 1);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, colours::PanelBack);
    label->setPalette(p);
    setTextColour(label, HeadingText);
}

}  // namespace

// Starts a request job by its code. It goes through the window's progress strip when there is one,
// otherwise straight to the sequencer.
void RunRequestJob(Editor& editor, QWidget* anyWindow, const QString& code) {
    if (ProgressWindow* progress = ProgressWindow::of(anyWindow)) progress->SendDatas(code, 0);
    else editor.sequencer.RunProgressJob(code.toStdString(), 0);
}

// Runs the two jobs in turn, pumping events in 20 ms slices while the progress strip is visible,
// or without a strip while answers are still waiting. One 5-second clock covers both jobs: if RWPF
// takes 4.5 s, RAPR is still started but gets only 0.5 s of waiting.
void ReceivePerformanceNow(Editor& editor, QWidget* anyWindow) {
    QElapsedTimer clock;
    clock.start();
    for (const char* job : {"RWPF", "RAPR"}) {
        RunRequestJob(editor, anyWindow, job);
        // The chain closes the progress strip when its last block is in.
        const ProgressWindow* progress = ProgressWindow::of(anyWindow);
        do {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        } while (clock.elapsed() < 5000 && (progress ? progress->isVisible() : editor.virtualXV.answersWaiting() > 0));
    }
}

PerformWindow::PerformWindow(Editor& editor, MainWindow& frame, PartMenu& menu, QWidget* parent)
    : QWidget(parent), editor_(editor), frame_(frame), menu_(menu) {
    setWindowTitle("Performance");
    InstallEditMenu(editor, this, 2);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setVerticalSpacing(4);

    // The "Common" heading sits behind every other control: stretched over
    // the window while editing is off, it greys the whole window.
    commonHead_ = new QLabel("Common", this);
    commonHead_->setObjectName("CommonHead");
    commonHead_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    makeHeading(commonHead_);

    perfNo_ = new QLabel(this);
    perfNo_->setObjectName("PerfNo");
    perfNo_->setMinimumWidth(90);
    perfName_ = new NameLabel("PerfName", "Performance ", 150, this);
    // The new name is applied only when `TypedName` accepts the text; otherwise the rename is
    // dropped.
    perfName_->onRename = [this](const QString& t) {
        if (const auto name = TypedName(t.toUtf8().toStdString())) editor_.perf.RenamePerformance(*name);
    };
    selectSw_ = new PushPanel("SELECT", this);
    selectSw_->setObjectName("SelectSw");
    selectSw_->setFixedSize(70, 24);
    connect(selectSw_, &PushPanel::clicked, this, [this] { toggleSelect(); });
    layout->addWidget(perfNo_, 0, 0);
    layout->addWidget(perfName_, 0, 1, 1, 3);
    layout->addWidget(selectSw_, 0, 4);

    // An empty fixed-size placeholder in row 1 marks where the Common heading goes while editing;
    // `placeCommonHeading` reads its position.
    commonPlace_ = new QWidget(this);
    commonPlace_->setFixedSize(px(1200), px(300));
    layout->addWidget(commonPlace_, 1, 0);

    // `place` counts only the commands laid out, two per row from grid row 2. Perf Keyboard (i=6)
    // is the sixth placed (place 5) and lands on row 4, column 2; the last command fills row 5, so
    // the next section starts at row 6.
    for (int i = 0, place = 0; i < Commands; ++i) {
        auto* c = new PushPanel(CommandCaptions[i], this);
        c->setObjectName(QString("PF_CmA%1").arg(i));
        c->setMinimumHeight(24);
        commands_[i] = c;
        if (i != MfxRouting) {  // always hidden: it takes no place
            layout->addWidget(c, 2 + place / 2, (place % 2) * 2, 1, 2);
            ++place;
        }
        if (*CommandWindows[i]) connect(c, &PushPanel::clicked, this, [this, i] { frame_.openWindow(CommandWindows[i]); });
    }
    connect(commands_[Write], &PushPanel::clicked, this, [this] { OpenWriteWindow(this, RecordKind::Performance); });
    // Receive here starts only the first job and does not wait for it, unlike
    // `ReceivePerformanceNow`.
    connect(commands_[Receive], &PushPanel::clicked, this, [this] { RunRequestJob(editor_, this, "RWPF"); });
    commands_[MfxRouting]->hide();

    int row = 6;
    auto* channelCaption = new QLabel("MFX Control Channel ", this);
    channelCaption->setObjectName("PF_Cml13");
    layout->addWidget(channelCaption, row, 0, 1, 2);
    // Each common value panel is stored in `values_` under its offset, which is how
    // `parameterShown` and `Enable_Select` find it.
    auto valuePanel = [this](int offset) {
        auto* v = new ValuePanel(this);
        v->setObjectName(QString("PF_Cmv%1").arg(offset));
        v->setMinimumWidth(70);
        values_[offset] = v;
        return v;
    };
    // A click on the control channel (or the hidden solo part) offers its list; the item's index is applied.
    auto offerList = [this](int offset, const QStringList& items) {
        connect(values_[offset], &ValuePanel::clicked, this, [this, offset, items] {
            ValuePanel* v = values_[offset];
            const int current = editor_.images.FetchByte(Area::TempPerformance, 0, block::Common, 0, offset);
            const int chosen = menu_.chooseItem(items, v->mapToGlobal(QPoint(0, v->height())), current);
            if (chosen >= 0) editor_.perf.ApplyPerfCommon(offset, chosen);
        });
    };
    layout->addWidget(valuePanel(MfxControlChannel), row++, 2, 1, 2);
    offerList(MfxControlChannel, PartMenu::ControlChannelItems());
    // The solo part and the two MFX control switches are kept but not offered.
    valuePanel(SoloPart)->hide();
    offerList(SoloPart, PartMenu::SoloPartItems());
    const char* controlTips[] = {"MFX Control MIDI 1", "MFX Control MIDI2"};
    // Each switch toggles from the value last shown: a click on ON applies 0, a click on OFF
    // applies 1.
    for (int i = 0; i < 2; ++i) {
        auto* picture = new PushPanel("OFF", this);
        picture->setObjectName(QString("PF_Cmi%1").arg(MfxControlMidi1 + i));
        picture->setToolTip(controlTips[i]);
        picture->hide();
        controlMidi_[i] = picture;
        connect(picture, &PushPanel::clicked, this,
                [this, i] { editor_.perf.ApplyPerfCommon(MfxControlMidi1 + i, controlMidiValue_[i] ? 0 : 1); });
    }

    // Effect sections: heading with the system switch, source, summary.
    const char* headings[] = {"MultiFX", "Chorus", "Reverb"};
    // Each section adds a heading row with its system switch in column 2, then its source rows,
    // then its summary rows, all advancing `row`.
    for (int k = 0; k < 3; ++k) {
        auto* heading = new QLabel(headings[k], this);
        heading->setObjectName(QString("RecLab%1").arg(k + 1));
        makeHeading(heading);
        // The filter colours the heading while it is pressed and requests its section on a
        // double-click.
        heading->installEventFilter(this);
        headings_[k] = heading;
        auto* sw = new EffectSwitchPanel(editor_, FirstSystemSwitch + k, "", this);
        sw->setFixedSize(44, 20);
        systemSwitches_[k] = sw;
        layout->addWidget(heading, row, 0, 1, 2);
        layout->addWidget(sw, row++, 2);
        for (const SourceDecl& s : Sources) {
            if (s.section != k) continue;
            auto* caption = new QLabel(s.caption, this);
            caption->setObjectName(QString("PF_Cml%1").arg(s.offset));
            if (s.tip) caption->setToolTip(s.tip);
            ValuePanel* value = valuePanel(s.offset);
            auto* select = new PushPanel("S", this);
            select->setObjectName(QString("MFXsel%1").arg(s.offset));
            select->setToolTip(s.selectTip);
            select->setFixedSize(20, 20);
            sourceSelect_[s.offset - FirstSource] = select;
            // The source window and the MFX window take over from here.
            // The source window is told which source it chooses.
            auto openSource = [this, offset = s.offset] {
                // The offset is stored on the source window before it opens, and only when that
                // child exists.
                if (QMdiSubWindow* sub = frame_.child("D_MFXsource")) sub->widget()->setProperty("offset", offset);
                frame_.openWindow("D_MFXsource");
            };
            connect(select, &PushPanel::clicked, this, openSource);
            // MFX source values (offsets 48 to 50) open the MFX window; the chorus and reverb
            // source values open the source window, as their S button does.
            connect(value, &ValuePanel::clicked, this,
                    [this, openSource, mfx = s.offset <= 50] { mfx ? frame_.openWindow("H_MFX") : openSource(); });
            if (s.offset == 49 || s.offset == 50) {  // only the first MFX unit is edited here
                for (QWidget* w : {static_cast<QWidget*>(caption), static_cast<QWidget*>(value), static_cast<QWidget*>(select)})
                    w->hide();
                // The hidden B and C widgets stay in `values_` and `sourceSelect_`; they just take
                // no grid row.
                continue;
            }
            layout->addWidget(caption, row, 0, 1, 2);
            layout->addWidget(value, row, 2, 1, 2);
            layout->addWidget(select, row++, 4);
        }
        // MultiFX has no summary.
        if (k == 0) continue;
        // The summary: type, level, output (and for the chorus the output select).
        const bool chorus = k == 1;
        const QString window = chorus ? "H_Chorus" : "H_Revb";
        // Panel 0 (the type) spans the whole width, and the later panels have captions. Level
        // (panel 1) opens nothing. The other panels open H_Chorus or H_Revb on click, and their
        // captions do the same on release through the `opens` property.
        const int count = chorus ? 4 : 3;
        const char* captions[] = {"", "Level", "Output ->", "Select"};
        for (int i = 0; i < count; ++i) {
            auto* v = new ValuePanel(this);
            v->setObjectName(QString(chorus ? "PF_ChV%1" : "PF_RvV%1").arg(i));
            (chorus ? chorus_[i] : reverb_[i]) = v;
            if (i == 0) {
                layout->addWidget(v, row++, 0, 1, 5);
            } else {
                auto* caption = new QLabel(captions[i], this);
                caption->setObjectName(QString(chorus ? "PF_Chl%1" : "PF_Rvl%1").arg(i));
                caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                layout->addWidget(caption, row, 0, 1, 2);
                layout->addWidget(v, row++, 2, 1, 2);
                if (i != 1) {
                    caption->installEventFilter(this);
                    caption->setProperty("opens", window);
                }
            }
            if (i != 1) connect(v, &ValuePanel::clicked, this, [this, window] { frame_.openWindow(window.toStdString()); });
        }
    }
    // The stretch goes below the last row, so the controls stay packed at the top.
    layout->setRowStretch(row, 1);
    // The model-dependent commands are re-evaluated on each model change as well as on show.
    connect(&frame_, &MainWindow::modelChanged, this, [this] { showModel(); });
    showModel();
    editor_.events.add(this);
}

PerformWindow::~PerformWindow() { editor_.events.remove(this); }

// Returns nullptr for offsets without a panel, such as the name or the control switches.
ValuePanel* PerformWindow::commonValue(int offset) const {
    auto it = values_.find(offset);
    return it == values_.end() ? nullptr : it->second;
}

void PerformWindow::showModel() {
    // These two commands are visible only while `isXV88()` is true.
    for (int i : {PerfKeyboard, PerformZones}) commands_[i]->setVisible(editor_.ctx.isXV88());
}

void PerformWindow::Set_Form() {
    DisplayGuard guard(editor_.ctx);
    const BlockRef common = PerfOps::commonBlock();
    // The name is read from the first `NameLength` bytes of the common block.
    perfName_->setText(QString::fromLatin1(
        NameText(editor_.images.FetchBlock(common.area, common.selector, common.block, 0, 0, NameLength)).c_str()));
    showEffectSummary(EffectKind::Chorus);
    showEffectSummary(EffectKind::Reverb);
    // Offsets run from `SoloPart` to `MfxControlMidi2`, then jump to `FirstSource` and run to
    // `ReverbSource`, so the offsets between the two ranges are not replayed.
    for (int offset = SoloPart; offset <= ReverbSource; offset = offset == MfxControlMidi2 ? FirstSource : offset + 1)
        editor_.perf.ApplyPerfCommon(offset, editor_.images.FetchByte(common.area, 0, common.block, 0, offset));
    for (EffectSwitchPanel* sw : systemSwitches_) sw->refresh();
}

// Only the commands, source buttons, source values and name follow `enable`; the control channel
// stays usable. The flag then decides where the Common heading is placed.
void PerformWindow::Enable_Select(bool enable) {
    for (PushPanel* c : commands_) c->setEnabled(enable);
    for (PushPanel* s : sourceSelect_) s->setEnabled(enable);
    for (int offset = FirstSource; offset <= ReverbSource; ++offset) values_[offset]->setEnabled(enable);
    perfName_->setEnabled(enable);
    editing_ = enable;
    placeCommonHeading();
}

// While editing, the heading covers only the common area. Otherwise it fills the window and,
// lowered behind every sibling, lies under all controls. It is placed again on show and resize,
// because `rect()` changes.
void PerformWindow::placeCommonHeading() {
    if (editing_) commonHead_->setGeometry(QRect(commonPlace_->pos(), QSize(px(1200), px(300))));
    else commonHead_->setGeometry(rect());
    commonHead_->lower();
}

// Whichever of the part grid and the bank window is shown gets hidden and the other shown. The
// bank window is placed just right of the performance window, level with its top. Opening the part
// grid enables editing and asks the instrument for all parts.
void PerformWindow::toggleSelect() {
    frame_.FitWindows(1);
    frame_.CloseModeWindows(2);
    frame_.CloseModeWindows(3);
    if (frame_.childVisible("D_Part")) {
        frame_.hideChild("D_Part");
        if (const QMdiSubWindow* perform = frame_.child("D_Perform"))
            frame_.placeChild("Bn_PERF", {perform->geometry().right() + 1, perform->y()});
        frame_.showChild("Bn_PERF");
        selectSw_->setText("EDIT");
        editor_.sequencer.performanceSelectShown = false;
        return;
    }
    frame_.hideChild("Bn_PERF");
    frame_.showChild("D_Part");
    Enable_Select(true);
    selectSw_->setText("SELECT");
    editor_.sequencer.performanceSelectShown = true;
    if (QMdiSubWindow* sub = frame_.child("D_Part"))
        if (auto* parts = qobject_cast<PartWindow*>(sub->widget())) parts->GetAllParts();
}

// `offset` must be one of the two control switches, so `i` is 0 or 1. The value is kept so the
// next click sends its opposite.
void PerformWindow::showControlMidi(int offset, int value) {
    const int i = offset - MfxControlMidi1;
    controlMidiValue_[i] = value;
    controlMidi_[i]->setText(value ? "ON" : "OFF");
    controlMidi_[i]->setForeground(value ? colours::GroupChosen : colours::GroupMember);
}

// Reads the first four bytes of the chorus or reverb block; a shorter read leaves the summary
// unchanged. Byte 2 is shown as a letter counted from A, so 1 shows "B". Reverb has only three
// panels, so byte 3 is used only for chorus.
void PerformWindow::showEffectSummary(EffectKind kind) {
    const bool chorus = kind == EffectKind::Chorus;
    const Bytes b = editor_.images.FetchBlock(Area::TempPerformance, 0, chorus ? block::Chorus : block::Reverb, 0, 0, 4);
    if (b.size() < 4) return;
    const ValueLists& lists = editor_.lists;
    const std::span<ValuePanel* const> labels = chorus ? std::span<ValuePanel* const>(chorus_) : reverb_;
    labels[0]->setText(QString::fromStdString(ListText(chorus ? lists.ChorusTypeList : lists.ReverbTypeList, b[0])));
    labels[1]->setText(QString::number(b[1]));
    labels[2]->setText(QString(QChar(65 + b[2])));
    if (chorus) labels[3]->setText(QString::fromStdString(ListText(lists.PerformChorusOutputList, b[3])));
}

// Only values of the common block are taken, and their text is read as Latin-1. The two control
// switches are drawn from the value rather than the text.
void PerformWindow::parameterShown(const ParamShown& s) {
    if (!(s.ref == PerfOps::commonBlock())) return;
    const QString text = QString::fromLatin1(s.text.data(), static_cast<int>(s.text.size()));
    if (s.offset == Name) perfName_->setText(text);
    else if (s.offset == MfxControlMidi1 || s.offset == MfxControlMidi2) showControlMidi(s.offset, s.value);
    else if (ValuePanel* v = commonValue(s.offset)) v->setText(text);
}

void PerformWindow::perfNumberShown(const std::string& number, const std::string& name) {
    perfNo_->setText(QString::fromStdString(number));
    perfName_->setText(QString::fromStdString(name));
}

void PerformWindow::perfEffectType(EffectKind kind, const std::string& type) {
    // The MFX type is not shown in this window.
    if (kind == EffectKind::Mfx) return;
    (kind == EffectKind::Chorus ? chorus_[0] : reverb_[0])->setText(QString::fromStdString(type));
}

void PerformWindow::blockRefreshed(const BlockRef& ref) {
    // Redraws a summary when the temporary performance's chorus or reverb block is refreshed.
    if (ref.area != Area::TempPerformance) return;
    if (ref.block == block::Chorus) showEffectSummary(EffectKind::Chorus);
    if (ref.block == block::Reverb) showEffectSummary(EffectKind::Reverb);
}

// Only left-button press, release and double-click count. On a heading each one is consumed: the
// text turns yellow on press and double-click and back on release, and a double-click requests
// that section's block. A caption with an `opens` property opens its window on release.
bool PerformWindow::eventFilter(QObject* watched, QEvent* e) {
    const auto type = e->type();
    const bool left = (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
                       type == QEvent::MouseButtonDblClick) &&
                      static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton;
    for (int i = 0; i < 3; ++i) {
        if (watched != headings_[i] || !left) continue;
        // The heading is yellow while the button is down; a double-click asks for its section.
        setTextColour(headings_[i], type == QEvent::MouseButtonRelease ? HeadingText : HeadingPressed);
        if (type == QEvent::MouseButtonDblClick) {
            const int sections[] = {block::Mfx, block::Chorus, block::Reverb};
            editor_.requests.Request({Area::TempPerformance, 0, sections[i], 0});
        }
        return true;
    }
    const QVariant opens = watched->property("opens");
    if (opens.isValid() && left && type == QEvent::MouseButtonRelease) {
        frame_.openWindow(opens.toString().toStdString());
        return true;
    }
    return QWidget::eventFilter(watched, e);
}

void PerformWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    editor_.windows.set("D_Perform", WindowActive);
    showModel();
    placeCommonHeading();
    Set_Form();
    // The form is first filled from the buffer image, the sequence state is reset to idle, and
    // then the common block is requested from the instrument.
    editor_.sequenceState = SeqIdle;
    editor_.requests.Request(PerfOps::commonBlock());
}

void PerformWindow::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    editor_.windows.set("D_Perform", WindowLoaded);
}

void PerformWindow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    placeCommonHeading();
}

void InstallPerformanceWindows(Editor& editor, MainWindow& frame) {
    // Both windows share one `PartMenu` parented to the frame. Each child is made frameless and
    // sized to its widget's size hint.
    auto* menu = new PartMenu(editor, &frame);
    const std::pair<const char*, QWidget*> windows[] = {{"D_Perform", new PerformWindow(editor, frame, *menu)},
                                                        {"D_Part", new PartWindow(editor, frame, *menu)}};
    for (const auto& [name, window] : windows) {
        QMdiSubWindow* sub = frame.addChildWindow(name, window);
        sub->setWindowFlags(Qt::FramelessWindowHint);
        sub->resize(window->sizeHint());
    }
}

}  // namespace melkora
