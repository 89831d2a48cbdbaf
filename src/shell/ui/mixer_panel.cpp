/*
 * Builds the docked mixer: three strips (Performance, Tone and Rhythm), each a row of vertical
 * sliders with numbered captions and clickable value labels, plus a list of parameter rows. Tone
 * and Rhythm also get an "All" master slider. The panel holds only widgets, while the owned
 * `Mixer` holds the values and texts. Slider, master and list events call into the `Mixer`, and
 * its `changed` callback redraws through `showStrip`. `RefreshMixer` shows the strip of the
 * current mode and asks the `Mixer` to fill it. `InstallMixer` docks the panel above the on-screen
 * keyboard and binds the mixer and export menu entries.
 */
#include "shell/ui/mixer_panel.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QFileInfo>

#include "catalogues/name_files.h"
#include "library/cubase_script.h"
#include "library/midnam.h"
#include "memory/file_io.h"
#include "shell/editor.h"
#include "shell/ui/controls.h"
#include "shell/ui/main_window.h"

namespace melkora {

namespace {

// Positions in twips: the strips stand 420 apart, each value label 60 left
// of its instance label.
constexpr int StripLeft = 120, StripStep = 420, ValueShift = 60;
// Vertical layout in twips: captions at the top, sliders from 240 to 2490, value labels at 2550,
// one row 255 high.
constexpr int LabelTop = 0, SliderTop = 240, SliderHeight = 2250, ValueTop = 2550, RowHeight = 255;
// 2550 + 255 + 90 = 2895 twips, which leaves room under the value labels.
constexpr int PanelHeight = ValueTop + RowHeight + 90;

}  // namespace

// All three strips are built hidden, and only after that does the `Mixer` get its `changed`
// callback, so `showStrip` never indexes slider vectors that are still empty.
MixerPanel::MixerPanel(Editor& editor, QWidget* parent)
    : QWidget(parent), editor_(editor), mixer_(std::make_unique<Mixer>(editor)) {
    setObjectName("Mixer");
    setMinimumHeight(px(PanelHeight));
    buildStrip(MixerStrip::Performance, "MixerP", "MXGrid", 2000);
    buildStrip(MixerStrip::Tone, "MixerT", "TNGrid", 4000);
    buildStrip(MixerStrip::Rhythm, "MixerR", "RNGrid", 4000);
    mixer_->changed = [this](MixerStrip s, int instance) { showStrip(s, instance); };
}

// Members are destroyed after this body, so the callback is cleared first and nothing the `Mixer`
// reports during teardown reaches `showStrip`.
MixerPanel::~MixerPanel() { mixer_->changed = nullptr; }

// `MasterInstance` gives the strip's master slider. Other indexes outside 0..count-1 give nullptr.
ParamSlider* MixerPanel::slider(MixerStrip s, int instance) const {
    const StripWidgets& w = strips_[index(s)];
    if (instance == MasterInstance) return w.master;
    return instance >= 0 && instance < static_cast<int>(w.sliders.size()) ? w.sliders[instance] : nullptr;
}

// There is no master value label, so `MasterInstance` and any out-of-range index give nullptr.
ValuePanel* MixerPanel::valueLabel(MixerStrip s, int instance) const {
    const StripWidgets& w = strips_[index(s)];
    return instance >= 0 && instance < static_cast<int>(w.values.size()) ? w.values[instance] : nullptr;
}

void MixerPanel::buildStrip(MixerStrip s, const char* name, const char* listName, int listWidth) {
    StripWidgets& w = strips_[index(s)];
    w.widget = new QWidget(this);
    w.widget->setObjectName(name);
    w.widget->hide();
    // Only the Tone and Rhythm strips get an "All" slider.
    const bool master = s != MixerStrip::Performance;
    const char* labelName = s == MixerStrip::Performance ? "SndL" : s == MixerStrip::Tone ? "SndPT" : "SndRT";
    const char* valueName = s == MixerStrip::Performance ? "SndP" : s == MixerStrip::Tone ? "SndPTP" : "SndRTP";
    const char* sliderName = s == MixerStrip::Performance ? "Slid" : s == MixerStrip::Tone ? "SlidPT" : "SlidRT";
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.8);

    // Every slider, the master included, has this panel as its event filter, so its key presses
    // reach `eventFilter`.
    auto makeSlider = [&](int left) {
        auto* slider = new ParamSlider(Qt::Vertical, &editor_.ctx.displayInProgress, w.widget);
        slider->setGeometry(px(left), px(SliderTop), px(StripStep - 60), px(SliderHeight));
        slider->setTickPosition(QSlider::TicksBothSides);
        slider->installEventFilter(this);
        return slider;
    };
    const int count = MixerInstances(s);
    // Instance i stands at 120 + 420·i twips, for example 960 for i = 2. The slider is 360 wide
    // and its value label starts 60 further left and is 405 wide.
    for (int i = 0; i < count; ++i) {
        const int left = StripLeft + StripStep * i;
        auto* label = new QLabel(QString::number(i + 1), w.widget);
        // Names are indexed from 0, for example "SndL(0)", while the caption shows i + 1.
        label->setObjectName(QString("%1(%2)").arg(labelName).arg(i));
        label->setAlignment(Qt::AlignCenter);
        label->setGeometry(px(left), px(LabelTop), px(StripStep - 60), px(RowHeight));
        auto* slider = makeSlider(left);
        slider->setObjectName(QString("%1(%2)").arg(sliderName).arg(i));
        auto* value = new ValuePanel(w.widget);
        value->setObjectName(QString("%1(%2)").arg(valueName).arg(i));
        value->setFont(small);
        value->setText("0");
        value->setGeometry(px(left - ValueShift), px(ValueTop), px(StripStep - 15), px(RowHeight));
        w.sliders.push_back(slider);
        w.values.push_back(value);

        // Pressing a slider marks it as the one the user moves, and releasing clears the mark with
        // -1.
        connect(slider, &ParamSlider::edited, this, [this, s, i](int v) { mixer_->move(s, i, v); });
        connect(slider, &QSlider::sliderPressed, this, [this, s, i] { mixer_->setUserMoving(s, i); });
        connect(slider, &QSlider::sliderReleased, this, [this, s] { mixer_->setUserMoving(s, -1); });
        // A click on the value label steps the slider as a user move.
        connect(value, &ValuePanel::clicked, this, [slider] { SetValueCycle(slider); });
    }
    // Example with four instances: 120 + 1680 = 1800. The master then stands at 2010 and the list
    // at 2010 + 420 + 120 = 2550.
    int listLeft = StripLeft + StripStep * count;
    if (master) {
        const int left = listLeft + StripStep / 2;
        auto* caption = new QLabel("All", w.widget);
        caption->setAlignment(Qt::AlignCenter);
        caption->setGeometry(px(left), px(LabelTop), px(StripStep - 60), px(RowHeight));
        w.master = makeSlider(left);
        // "PTMix(0)" is the Tone master and "PTMix(1)" the Rhythm master.
        w.master->setObjectName(QString("PTMix(%1)").arg(s == MixerStrip::Tone ? 0 : 1));
        connect(w.master, &QSlider::sliderPressed, this, [this, s] { mixer_->pressMaster(s); });
        connect(w.master, &ParamSlider::edited, this, [this, s](int v) { mixer_->moveMaster(s, v); });
        // A right press hands the master's value to every instance.
        connect(w.master, &ParamSlider::rightPressed, this, [this, s] { mixer_->masterToAll(s); });
        listLeft = left + StripStep + StripLeft;
    }

    // One grid row per mixer row. The Performance grid keeps each row's offset in a second column,
    // which is hidden.
    const auto rows = MixerRows(s);
    w.list = new Grid(static_cast<int>(rows.size()), s == MixerStrip::Performance ? 2 : 1, w.widget);
    w.list->setObjectName(listName);
    w.list->horizontalHeader()->hide();
    w.list->verticalHeader()->hide();
    w.list->verticalHeader()->setDefaultSectionSize(px(RowHeight));
    // Nothing is selectable, so only the current cell marks the chosen row (see `showStrip`).
    w.list->setSelectionMode(QAbstractItemView::NoSelection);
    w.list->setColumnWidth(0, px(listWidth));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        w.list->setCellText(r, 0, QString::fromUtf8(rows[r].name.data(), static_cast<int>(rows[r].name.size())));
        w.list->item(r, 0)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        if (s == MixerStrip::Performance) w.list->setCellText(r, 1, QString::number(rows[r].offset));
    }
    if (s == MixerStrip::Performance) w.list->setColumnHidden(1, true);
    w.list->setGeometry(px(listLeft), px(LabelTop), px(listWidth) + 22, px(ValueTop + RowHeight));
    w.list->installEventFilter(this);
    // Moving onto a cell, by keys or otherwise, chooses that row for the strip.
    connect(w.list, &Grid::enterCell, this, [this, s](int row, int) { mixer_->chooseRow(s, row); });
    // A click on the row already chosen reads it again.
    connect(w.list, &QTableWidget::cellClicked, this, [this, s](int row, int) { mixer_->chooseRow(s, row); });
    // The strip widget spans from the left edge to the right end of its list.
    w.widget->setGeometry(0, 0, px(listLeft + listWidth) + 30, px(PanelHeight));
}

// Called from the `Mixer`. Given an instance of 0 or more, it updates only that slider and label.
// Given a negative one, it redoes range and ticks on every slider, then every value, the master
// and the list row.
void MixerPanel::showStrip(MixerStrip s, int instance) {
    const StripWidgets& w = strips_[index(s)];
    const Mixer::Strip& st = mixer_->strip(s);
    auto place = [&](int i) {
        w.sliders[i]->show(st.values[i]);
        w.values[i]->setText(QString::fromStdString(st.texts[i]));
    };
    if (instance >= 0) {
        place(instance);
        return;
    }
    std::vector<ParamSlider*> all = w.sliders;
    if (w.master) all.push_back(w.master);
    // Spreads ticks-1 gaps over the range. For example, 0..127 with 5 ticks gives 127/4 = 31; 0..3
    // with 10 ticks gives 0, which is raised to 1. Fewer than 2 ticks gives 0.
    const int interval = st.range.ticks > 1 ? std::max(1, (st.range.hi - st.range.lo) / (st.range.ticks - 1)) : 0;
    for (ParamSlider* slider : all) {
        // The quiet show: a range change moves no parameter.
        const int value = slider->value();
        slider->blockSignals(true);
        slider->setRange(st.range.lo, st.range.hi);
        slider->setTickInterval(interval);
        slider->blockSignals(false);
        slider->show(value);
    }
    for (int i = 0; i < static_cast<int>(w.sliders.size()); ++i) place(i);
    if (w.master) w.master->show(st.master);
    // The list marks the row the sliders show.
    if (st.row >= 0 && w.list->currentRow() != st.row) w.list->setCurrentCell(st.row, 0);
}

// Only the strip of the current mode is visible and it sits at the panel's origin. The `Mixer`
// refreshes before it is asked for the shown values.
void MixerPanel::RefreshMixer() {
    const MixerStrip shown = MixerStripFor(editor_.ctx.mode);
    for (int i = 0; i < MixerStripCount; ++i) strips_[i].widget->setVisible(i == index(shown));
    strips_[index(shown)].widget->move(0, 0);
    mixer_->refresh();
    mixer_->requestShown();
}

// Only key presses and releases are handled here. The loop returns as soon as the watched object
// is a strip's list.
bool MixerPanel::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease) return QWidget::eventFilter(watched, e);
    auto* key = static_cast<QKeyEvent*>(e);
    for (int si = 0; si < MixerStripCount; ++si) {
        const auto s = static_cast<MixerStrip>(si);
        StripWidgets& w = strips_[si];
        // Typed characters never reach the lists; the player has had them.
        if (watched == w.list) {
            const bool navigation = key->key() == Qt::Key_Up || key->key() == Qt::Key_Down ||
                                    key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown ||
                                    key->key() == Qt::Key_Home || key->key() == Qt::Key_End;
            // Returning true swallows the key, so a list sees only Up, Down, PageUp, PageDown,
            // Home and End.
            return !navigation;
        }
        // A key down on the master remembers the four before it moves them;
        // a key down on a slider marks it as moved by the user until key up.
        if (watched == w.master && e->type() == QEvent::KeyPress) mixer_->pressMaster(s);
        for (int i = 0; i < static_cast<int>(w.sliders.size()); ++i)
            if (watched == w.sliders[i]) mixer_->setUserMoving(s, e->type() == QEvent::KeyPress ? i : -1);
    }
    // The slider keys are only noted above, so the event still goes on to the slider, which moves
    // by the key.
    return QWidget::eventFilter(watched, e);
}

// ---- installation ----------------------------------------------------------------

namespace {

// The save dialog starts at the last script path kept in the settings. A cancelled dialog changes
// nothing.
void ExportScript(Editor& editor, MainWindow& frame, ScriptArrangement arrangement) {
    FileDialogRequest request;
    request.title = "Export Cubase Script";
    request.filter = "Cubase Script (*.txt);;All Files (*.*)";
    request.defaultExt = "txt";
    const QString current = QString::fromStdString(editor.settings.line(ScriptPathLine));
    request.fileName = current;
    request.initDir = current.isEmpty() ? QString() : QFileInfo(current).absolutePath();
    const QString path = frame.fileDialogs().showSave(&frame, request);
    if (path.isEmpty()) return;
    // The chosen path is saved, and the settings written, before the export runs, so a failed
    // export still remembers it.
    editor.settings.setLine(ScriptPathLine, path.toStdString());
    if (editor.writeSettings) editor.writeSettings();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::string error;
    // If the preset names cannot be loaded, no script is written. Either failure shows the fixed
    // `ScriptPathFailureText`, not the error text.
    const auto names = LoadScriptPresetNames(DefaultResourceFolder(), editor.catalogues, &error);
    const bool written = names && WriteCubaseScript(path.toStdString(), arrangement, editor.ctx.model, *names, &error);
    QApplication::restoreOverrideCursor();
    if (!written) frame.ShowMessage(ScriptPathFailureText, true);
}

// The default file name is the model followed by ".midnam". A failed write shows the path and the
// error text.
void ExportMidnam(Editor& editor, MainWindow& frame) {
    FileDialogRequest request;
    request.title = "Export MIDI Name Document";
    request.filter = "MIDI Name Document (*.midnam);;All Files (*.*)";
    request.defaultExt = "midnam";
    request.fileName = QString::fromStdString(editor.ctx.model) + ".midnam";
    const QString path = frame.fileDialogs().showSave(&frame, request);
    if (path.isEmpty()) return;
    std::string error;
    if (!WriteFileAtomic(path.toStdString(), std::string_view(BuildMidnam(editor.ctx.model, editor.catalogues)), &error))
        frame.ShowMessage("Cannot write " + path + ": " + QString::fromStdString(error), true);
}

}  // namespace

// The dock has no title bar and cannot be moved, floated or closed by the user. It starts hidden.
QDockWidget* InstallMixer(Editor& editor, MainWindow& frame) {
    auto* panel = new MixerPanel(editor);
    auto* dock = new QDockWidget(&frame);
    dock->setObjectName("MixerPanel");
    dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    dock->setTitleBarWidget(new QWidget(dock));
    dock->setWidget(panel);
    frame.addDockWidget(Qt::BottomDockWidgetArea, dock);
    // Above the on-screen keyboard.
    frame.splitDockWidget(dock, frame.pianoPanel(), Qt::Vertical);
    dock->hide();

    // The menu inverts the shown flag; a mode change shows the mode's strip.
    frame.bindEntry("mnuMixer", [dock, panel] {
        dock->setVisible(!dock->isVisible());
        if (dock->isVisible()) panel->RefreshMixer();
    });
    // Mode changes while hidden are caught up by the refresh on the next show.
    QObject::connect(&frame, &MainWindow::modeChanged, panel, [dock, panel] {
        if (dock->isVisible()) panel->RefreshMixer();
    });
    // `editor` and `frame` are captured by reference, so both must outlive these menu actions.
    frame.bindEntry("mnuScriptNumber", [&editor, &frame] { ExportScript(editor, frame, ScriptArrangement::ByNumber); });
    frame.bindEntry("mnuScriptCategory", [&editor, &frame] { ExportScript(editor, frame, ScriptArrangement::ByCategory); });
    frame.bindEntry("mnuMidnam", [&editor, &frame] { ExportMidnam(editor, frame); });
    return dock;
}

}  // namespace melkora
