/*
 * MainWindow is the application frame: an MDI work area whose named child windows are kept in
 * children_, with a mode toolbar, a menu bar, a status bar and a docked virtual piano. Each
 * child's loaded or active state is mirrored into editor_.windows, and menu entries start disabled
 * until they are bound or their linked window exists. The constructor installs the editor's
 * question callbacks and registers the frame for editor events; the destructor undoes this.
 * SelectMode, CloseModeWindows and the Show*Editor calls decide which children are visible for
 * each edit mode. The file also handles file drops, closing windows with Esc, giving focus back
 * after modal dialogs and handing menu shortcuts to child windows.
 */
#include "shell/ui/main_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QSettings>
#include <QTableWidget>
#include <QToolBar>
#include <algorithm>
#include <memory>

#include "device_link/ui/message_windows.h"
#include "device_link/ui/midi_setup_window.h"
#include "shell/editor.h"
#include "shell/modes.h"
#include "shell/ui/frame_dialogs.h"
#include "shell/ui/player_keys.h"
#include "shell/ui/vpiano.h"

namespace melkora {

namespace {

// Sub-editors of the patch window, closed before another one opens.
const QStringList PatchSubEditors{"F_ComOut", "F_PchMatrix", "E_TonePar", "F_TMT",  "E_Send",    "E_CntSw",
                                  "E_LFO",    "E_PIT",       "E_TVF",     "E_TVA",  "W_WaveSel", "G_Split"};
// The rhythm counterpart of PatchSubEditors. W_WaveSel appears in both lists and in
// PerformanceGroup, so closing any of these groups hides it.
const QStringList RhythmSubEditors{"RR_ComOut", "R_TonePar", "R_Send",    "R_WMT", "R_PIT",
                                   "R_TVF",     "R_TVA",     "W_WaveSel", "R_pMix"};

// Maps an edit code to the patch sub-editor it opens. Codes 20/21 and 30/31 share a window, and
// any other code gives an empty name, so ShowPatchEditor then only hides.
QString patchEditorFor(int code) {
    switch (code) {
        case 0: return "F_ComOut";
        case 1: return "F_PchMatrix";
        case 12: return "E_TonePar";
        case 13: return "F_TMT";
        case 20: case 21: return "E_Send";
        case 22: return "E_CntSw";
        case 30: case 31: return "E_LFO";
        case 40: return "E_PIT";
        case 41: return "E_TVF";
        case 42: return "E_TVA";
        case 50: return "W_WaveSel";
        case 51: return "G_Split";
        default: return {};
    }
}

// Codes 10 to 13 all open R_WMT, and 50/51 open W_WaveSel. Code 1 and unlisted codes give an empty
// name.
QString rhythmEditorFor(int code) {
    switch (code) {
        case 0: return "RR_ComOut";
        case 2: return "R_TonePar";
        case 3: case 4: return "R_Send";
        case 10: case 11: case 12: case 13: return "R_WMT";
        case 40: return "R_PIT";
        case 41: return "R_TVF";
        case 42: return "R_TVA";
        case 50: case 51: return "W_WaveSel";
        default: return {};
    }
}

// Hidden by CloseModeWindows(1) whenever patch or rhythm mode is selected.
const QStringList PerformanceGroup{"D_ArpSel", "D_MFXsource", "D_Midi",  "D_Zones",  "D_Part",  "D_PatchSel",
                                   "D_Perform", "D_Reserv",   "N_Patch", "N_Rhythm", "Bn_PERF", "W_WaveSel"};
// Added to every group in CloseModeWindows, so closing any group also hides these five.
const QStringList AlwaysClosed{"N_Patch", "N_Rhythm", "H_Chorus", "H_Revb", "H_MFX"};

// The windows a mode switch arranges; Esc leaves them open (the mode is theirs).
const QStringList ModeWindows{"D_Perform", "D_Part",  "Bn_PERF", "F_Patch",   "E_Tone",
                              "G_Partial", "Bn_PATCH", "RR_Rhythm", "R_Tone", "Bn_RHYTHM"};

// FitWindows passes this through px() before using it as pixels.
constexpr int FrameMargin = 500;  // twips kept free at the frame's right edge

// Climbs the parent chain and returns the first QMdiSubWindow found, which may be the widget
// itself. It returns null for a widget that is not inside the work area.
QMdiSubWindow* subWindowOf(QWidget* w) {
    for (; w; w = w->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) return sub;
    return nullptr;
}

// Shows a child window on top and makes it the active one.
void bringUp(QMdiArea* mdi, QMdiSubWindow* sub) {
    // An unregistered name reaches here as null and is ignored.
    if (!sub) return;
    sub->show();
    sub->raise();
    // Activating the sub-window fires subWindowActivated, and the constructor's handler then marks
    // it WindowActive in the registry.
    mdi->setActiveSubWindow(sub);
}

// Strips trailing spaces and NUL characters only; leading ones stay. For example, "Grand  "
// becomes "Grand".
QString trimmedName(QString text) {
    while (!text.isEmpty() && (text.back() == ' ' || text.back() == QChar(0))) text.chop(1);
    return text;
}

// Gives the keyboard back to the widget that had it when a modal window
// opened, once that window closes: the desktop does not always activate the
// opener again, and without focus neither the shortcuts nor the note keys
// would answer.
class FocusAfterDialogs : public QObject {
public:
    // The filter is parented to the frame and installed on the whole application, so it sees the
    // Show and Hide of every window.
    FocusAfterDialogs(QWidget* frame, std::function<void()> fallback)
        : QObject(frame), frame_(frame), fallback_(std::move(fallback)) {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        // The filter only observes. Every path returns false, so no event is ever consumed.
        if (e->type() != QEvent::Show && e->type() != QEvent::Hide) return false;
        auto* w = qobject_cast<QWidget*>(watched);
        // Only modal top-level windows other than the frame count here. Pop-up menus and lists are
        // left alone.
        if (!w || !w->isWindow() || w == frame_ || !w->isModal() || w->windowType() == Qt::Popup) return false;
        if (e->type() == QEvent::Show) {
            QWidget* focus = QApplication::focusWidget();
            // If focus is already inside the dialog, or nothing has focus, no opener is stored,
            // and the fallback is used when the dialog hides.
            openers_[w] = focus && !w->isAncestorOf(focus) ? focus : nullptr;
            return false;
        }
        auto it = openers_.find(w);
        if (it == openers_.end()) return false;
        // The guarded pointer turns null if the opener was deleted while the dialog was open,
        // which sends the code to the fallback below.
        const QPointer<QWidget> opener = it->second;
        openers_.erase(it);
        // While the frame itself is hidden, no window is activated.
        if (!frame_->isVisible()) return false;
        if (opener && opener->isVisible()) {
            opener->window()->activateWindow();
            opener->setFocus(Qt::ActiveWindowFocusReason);
        } else {
            frame_->activateWindow();
            // In MainWindow the fallback is focusActiveChild, which focuses the active child
            // window or the frame.
            fallback_();
        }
        return false;
    }

private:
    QWidget* frame_;
    std::function<void()> fallback_;
    // Entries are keyed by window and removed on Hide. A second Show before a Hide replaces the
    // stored opener.
    std::map<QObject*, QPointer<QWidget>> openers_;
};

}  // namespace

MainWindow::MainWindow(Editor& editor, QWidget* parent) : QMainWindow(parent), editor_(editor) {
    setObjectName("AMAIN");
    setWindowTitle("Melkora");
    setAcceptDrops(true);
    // A question counts as answered only on Yes; closing the box counts as No.
    editor_.ask = [this](const std::string& question) {
        return QMessageBox::question(this, "Melkora", QString::fromStdString(question)) == QMessageBox::Yes;
    };
    // Overwrite questions go through AskOverwrite, which can skip the question when the
    // preferences say so.
    editor_.askOverwrite = [this](const std::string& question) { return AskOverwrite(question); };
    mdi_ = new QMdiArea(this);
    mdi_->setBackground(QColor(96, 104, 112));
    // Scroll bars when the windows reach beyond the work area; without them
    // the work area would grow to the tallest window and push the keyboard,
    // the mixer and the status bar off a common screen.
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdi_);
    // Each activation rewrites the state of every registered child: the active one becomes
    // WindowActive and the rest WindowLoaded. Entries whose sub-window is gone are skipped.
    connect(mdi_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* active) {
        for (auto& [name, sub] : children_)
            if (sub) editor_.windows.set(name.toStdString(), sub == active ? WindowActive : WindowLoaded);
    });

    // Must run before buildMenus, whose closing updateEntries call uses modeButtons_[0].
    buildToolbar();

    const int widths[4] = {90, 200, 230, 0};
    status_ = new PanelStatusBar(widths, this);
    // The panels are addressed 1 to 4 and are named Stat1 to Stat4.
    for (int i = 1; i <= 4; ++i) status_->panel(i)->setObjectName(QString("Stat%1").arg(i));
    status_->setObjectName("Stat");
    setStatusBar(status_);

    piano_ = new VirtualPiano(editor_, this);
    pianoDock_ = new QDockWidget(this);
    pianoDock_->setObjectName("VPianoPanel");
    pianoDock_->setFeatures(QDockWidget::NoDockWidgetFeatures);
    // An empty title widget hides the dock's title bar. NoDockWidgetFeatures also keeps the user
    // from moving, floating or closing the dock.
    pianoDock_->setTitleBarWidget(new QWidget(pianoDock_));
    pianoDock_->setWidget(piano_);
    // The dock must exist before buildMenus, because the V-Piano entry connects its toggle to
    // pianoDock_.
    addDockWidget(Qt::BottomDockWidgetArea, pianoDock_);

    // The panels around the work area never hold the keyboard: keys go to
    // the child windows and the player.
    for (QWidget* w : {static_cast<QWidget*>(status_), static_cast<QWidget*>(pianoDock_)}) {
        w->setFocusPolicy(Qt::NoFocus);
        // Only widgets that exist at this moment are covered; children added later keep their own
        // focus policy.
        for (QWidget* inner : w->findChildren<QWidget*>()) inner->setFocusPolicy(Qt::NoFocus);
    }
    new PlayerKeys(editor_.player, this);

    buildMenus();
    // Every focus change recomputes which menu shortcuts the frame keeps; see yieldShortcuts.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { yieldShortcuts(now); });
    dialogFocus_ = new FocusAfterDialogs(this, [this] { focusActiveChild(); });
    // Runs after buildMenus because chooseModel sets the check marks on model88_ and model3080_.
    chooseModel(QString::fromStdString(editor_.ctx.model));
    // Matched by events.remove in the destructor.
    editor_.events.add(this);

    lastCom_ = new LastComWindow(editor_);
    addChildWindow("LastCom", lastCom_);
    logMidi_ = new LogMidiWindow(editor_);
    // Like every window added through addChildWindow, this one starts hidden.
    addChildWindow("LogMidi", logMidi_)->resize(600, 400);
    // Loading the MIDI setup window opens the ports and tests the link.
    midiSetup_ = new MidiSetupWindow(editor_);
    midiSetup_->attach(addChildWindow("MIDI_IOI", midiSetup_));
    midiSetup_->Load();
    // Binding marks mnuSetup ready, so updateEntries enables it.
    bindEntry("mnuSetup", [this] { showMidiSetup(); });
}

// The frame is removed from the event list and the callbacks are cleared first, so the editor
// cannot call into a half-destroyed frame.
MainWindow::~MainWindow() {
    editor_.events.remove(this);
    editor_.ask = nullptr;
    editor_.askOverwrite = nullptr;
    // The child windows are destroyed after this object's members; their
    // signals must not reach the registry any more.
    for (auto& [name, sub] : children_) {
        if (sub) disconnect(sub, nullptr, this, nullptr);
        // Every child is recorded as not loaded, even though the sub-windows are destroyed only
        // later.
        editor_.windows.set(name.toStdString(), WindowNotLoaded);
    }
    // Drops the activation and focus-change handlers so that they do not run during teardown.
    disconnect(mdi_, nullptr, this, nullptr);
    disconnect(qApp, nullptr, this, nullptr);
    // Deleting the filter now removes its application-wide event filter before the frame's
    // children are torn down.
    delete dialogFocus_;
}

// ---- menus and toolbar ----------------------------------------------------------

QAction* MainWindow::addEntry(QMenu* menu, const QString& name, const QString& caption, const QKeySequence& key) {
    // Every entry starts disabled; updateEntries enables it once it is bound or its linked window
    // exists. Keys are also stored in entryKeys_ so that yieldShortcuts can take them away and
    // give them back later.
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    if (!key.isEmpty()) {
        a->setShortcut(key);
        entryKeys_[a] = {key};
    }
    a->setEnabled(false);
    entries_[name] = a;
    return a;
}

// The entry must have been added already, because entries_.at fails for an unknown name. The
// window is looked up when the entry is triggered, so a window adopted later is still found.
void MainWindow::linkEntryToWindow(const QString& entry, const QString& window) {
    entryWindows_[entry] = window;
    connect(entries_.at(entry), &QAction::triggered, this, [this, window] { bringUp(mdi_, child(window)); });
}

void MainWindow::buildMenus() {
    QMenu* file = menuBar()->addMenu("&File");
    addEntry(file, "mnuLoad", "&Load XV Data File", QKeySequence("Ctrl+O"));
    addEntry(file, "mnuSave", "&Save XV Data File", QKeySequence("Ctrl+A"));
    file->addSeparator();
    QMenu* script = file->addMenu("Export Cubase Script");
    addEntry(script, "mnuScriptNumber", "By Number...");
    addEntry(script, "mnuScriptCategory", "By Category...");
    addEntry(file, "mnuMidnam", "Export MIDI Name Document...");
    file->addSeparator();
    // Marked bound before the entry exists; the updateEntries call at the end of buildMenus then
    // enables it.
    bound_["mnuExit"] = true;
    QAction* exit = addEntry(file, "mnuExit", "E&xit");
    connect(exit, &QAction::triggered, this, &QWidget::close);

    QMenu* edit = menuBar()->addMenu("&Edit");
    edit->setObjectName("EditMenu");
    addEntry(edit, "mnuUndo", "&Undo", QKeySequence("Ctrl+Z"));
    QAction* redo = addEntry(edit, "mnuRedo", "&Redo", QKeySequence("Ctrl+Shift+Z"));
    // Redo answers two keys. Both are stored so that yieldShortcuts can withdraw either one on its
    // own.
    entryKeys_[redo] += QKeySequence("Ctrl+Y");
    redo->setShortcuts(entryKeys_[redo]);
    edit->addSeparator();
    addEntry(edit, "mnuHistory", "&History...");

    QMenu* midi = menuBar()->addMenu("&Midi");
    addEntry(midi, "mnuSetup", "&Midi Setup ", QKeySequence(Qt::Key_F2));
    midi->addSeparator();
    addEntry(midi, "mnuReceive", "&Receive Data From XV", QKeySequence("Ctrl+R"));
    addEntry(midi, "mnuTransmit", "&Transmit Data To XV", QKeySequence("Ctrl+T"));
    addEntry(midi, "mnuWriteHistory", "Write &History...");
    addEntry(midi, "mnuTransferSettings", "Transfer &Settings...");

    QMenu* view = menuBar()->addMenu("&View");
    const struct {
        const char* name;
        const char* caption;
        Qt::Key key;
        int mode;
    } modes[] = {{"mnuSystem", "&System", Qt::Key_F8, 0},
                 {"mnuPerformance", "&Performance", Qt::Key_F5, 1},
                 {"mnuPatches", "Pa&tches", Qt::Key_F6, 2},
                 {"mnuRhythm", "&Rhythm", Qt::Key_F7, 3}};
    for (const auto& m : modes) {
        QAction* a = addEntry(view, m.name, m.caption, QKeySequence(m.key));
        const int mode = m.mode;
        connect(a, &QAction::triggered, this, [this, mode] { SelectMode(mode); });
        // System is not bound here. It is enabled only while A_SYS is loaded, through the link
        // recorded just below.
        if (mode != 0) bound_[m.name] = true;
    }
    entryWindows_["mnuSystem"] = "A_SYS";
    view->addSeparator();
    QAction* vpiano = addEntry(view, "mnuVPiano", "&V-Piano", QKeySequence("Ctrl+F1"));
    vpiano->setCheckable(true);
    vpiano->setChecked(true);
    bound_["mnuVPiano"] = true;
    // The check mark and the dock's visibility move together.
    connect(vpiano, &QAction::toggled, pianoDock_, &QWidget::setVisible);

    // A plain menu-bar action with no shortcut, registered by hand. It stays disabled until
    // something binds "mnuMixer".
    QAction* mixer = menuBar()->addAction("MIXER");
    mixer->setObjectName("mnuMixer");
    mixer->setEnabled(false);
    entries_["mnuMixer"] = mixer;

    QMenu* libs = menuBar()->addMenu("&Librarians");
    addEntry(libs, "mnuLibPatch", "&Patch Librarian");
    addEntry(libs, "mnuLibFx", "&MultiFX Librarian");
    addEntry(libs, "mnuLibRhythm", "&Rhythm Tone Librarian");
    linkEntryToWindow("mnuLibPatch", "Lib_Ptch");
    linkEntryToWindow("mnuLibFx", "Lib_FX");
    linkEntryToWindow("mnuLibRhythm", "Lib_Rhm");

    QMenu* setup = menuBar()->addMenu("&Setup");
    QMenu* model = setup->addMenu("XV Model");
    model->setObjectName("mnuModel");
    // Check marks, not a radio group: chooseModel sets both marks itself.
    model88_ = model->addAction("XV-88");
    model3080_ = model->addAction("XV-3080");
    for (QAction* a : {model88_, model3080_}) {
        a->setCheckable(true);
        // The action text, "XV-88" or "XV-3080", is passed on as the model name.
        connect(a, &QAction::triggered, this, [this, a] { chooseModel(a->text()); });
    }
    model88_->setObjectName("mnuXV88");
    model3080_->setObjectName("mnuXV3080");
    addEntry(setup, "mnuBoards", "&Expansion Boards");

    QMenu* help = menuBar()->addMenu("&Help");
    connect(addEntry(help, "mnuHelp", "&Help Contents", QKeySequence(Qt::Key_F1)), &QAction::triggered, this,
            &MainWindow::showHelp);
    connect(addEntry(help, "mnuAbout", "&About"), &QAction::triggered, this, &MainWindow::showAbout);
    bound_["mnuHelp"] = bound_["mnuAbout"] = true;
    // Enables the entries bound above and sets the System toolbar button.
    updateEntries();
}

// The buttons come in the order Performance, Patches, Rhythm, System, named SSBAR1, SSBAR2, SSBAR3
// and SSBAR0 after their mode numbers. Each icon is painted at 64 pixels and shown at 30.
void MainWindow::buildToolbar() {
    auto* bar = addToolBar("Modes");
    bar->setObjectName("SSBAR");
    bar->setMovable(false);
    bar->setFloatable(false);
    const int button = 30;
    bar->setIconSize(QSize(button, button));
    bar->setContentsMargins(px(60) / 2, px(60) / 2, px(60) / 2, px(60) / 2);
    bar->layout()->setSpacing(px(15));
    const struct {
        int mode;
        const char* tip;
    } order[] = {{1, "Performance"}, {2, "Patches"}, {3, "Rhythm"}, {0, "System"}};
    for (const auto& b : order) {
        auto* t = new QToolButton(bar);
        t->setObjectName(QString("SSBAR%1").arg(b.mode));
        t->setIcon(QIcon(modePicture(b.mode, 64)));
        t->setIconSize(QSize(button, button));
        t->setToolTip(b.tip);
        t->setAutoRaise(true);
        const int mode = b.mode;
        connect(t, &QToolButton::clicked, this, [this, mode] { SelectMode(mode); });
        bar->addWidget(t);
        modeButtons_[mode] = t;
    }
    modeButtons_[0]->setEnabled(false);  // until the system window exists
    auto* gap = new QWidget(bar);
    gap->setFixedWidth(px(60));
    bar->addWidget(gap);
    // The message line: messageLine and answerMissing write their text here.
    spyLab_ = new ElidedLabel(bar);
    spyLab_->setObjectName("SpyLab");
    spyLab_->setMinimumWidth(400);
    spyLab_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    spyLab_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    bar->addWidget(spyLab_);
    // Neither the mode buttons nor the message line take the keyboard (Space
    // would press a focused mode button instead of silencing the notes).
    for (QWidget* w : bar->findChildren<QWidget*>()) w->setFocusPolicy(Qt::NoFocus);
}

// An entry is enabled when it is bound or when its linked window is currently registered. For
// example, mnuLibPatch turns on once "Lib_Ptch" is adopted and off again when that window is
// destroyed, because adoptChild's destroyed handler calls this function.
void MainWindow::updateEntries() {
    for (auto& [name, action] : entries_) {
        bool ready = bound_.count(name) != 0;
        if (auto it = entryWindows_.find(name); it != entryWindows_.end()) ready = ready || child(it->second);
        action->setEnabled(ready);
    }
    // The System button follows the presence of A_SYS, just as the System menu entry does.
    modeButtons_[0]->setEnabled(child("A_SYS") != nullptr);
}

// The name is marked bound even when no entry of that name exists, and in that case the function
// returns without calling updateEntries. An empty action enables the entry without connecting
// anything.
void MainWindow::bindEntry(const QString& name, std::function<void()> action) {
    bound_[name] = true;
    auto it = entries_.find(name);
    if (it == entries_.end()) return;
    if (action) connect(it->second, &QAction::triggered, this, std::move(action));
    updateEntries();
}

// Returns null for an unknown name.
QAction* MainWindow::entry(const QString& name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : it->second;
}

// ---- child windows -----------------------------------------------------------------

QMdiSubWindow* MainWindow::addChildWindow(const QString& name, QWidget* window) {
    window->setObjectName(name);
    QMdiSubWindow* sub = mdi_->addSubWindow(window);
    sub->setObjectName(name + "_frame");
    // Closing then only hides the window, so the children_ entry and the WindowLoaded state stay
    // in place; this is what closeOnEscape relies on.
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    sub->hide();
    adoptChild(name, sub);
    return sub;
}

// A null window is ignored. Adopting a name a second time replaces the earlier map entry. The
// event filter lets eventFilter see this window's Hide and key events.
void MainWindow::adoptChild(const QString& name, QMdiSubWindow* sub) {
    if (!sub) return;
    children_[name] = sub;
    sub->installEventFilter(this);
    editor_.windows.set(name.toStdString(), WindowLoaded);
    // When the window is destroyed, its name is removed, it is recorded as not loaded, and the
    // menu entries are recomputed.
    connect(sub, &QObject::destroyed, this, [this, name] {
        children_.erase(name);
        editor_.windows.set(name.toStdString(), WindowNotLoaded);
        updateEntries();
    });
    updateEntries();
}

QMdiSubWindow* MainWindow::child(const QString& name) const {
    auto it = children_.find(name);
    // The entries are guarded pointers, so a sub-window deleted before its destroyed handler runs
    // reads as null.
    return it == children_.end() ? nullptr : it->second.data();
}

// Shows and raises the window without making it the active one, unlike bringUp.
void MainWindow::showChild(const QString& name) {
    if (QMdiSubWindow* sub = child(name)) {
        sub->show();
        sub->raise();
    }
}

void MainWindow::hideChild(const QString& name) {
    if (QMdiSubWindow* sub = child(name)) sub->hide();
}

void MainWindow::placeChild(const QString& name, QPoint topLeft) {
    if (QMdiSubWindow* sub = child(name)) sub->move(topLeft);
}

bool MainWindow::childVisible(const QString& name) const {
    const QMdiSubWindow* sub = child(name);
    return sub && sub->isVisible();
}

// ---- modes -------------------------------------------------------------------------

void MainWindow::SelectMode(int mode) {
    // Every mode switch first hides the system and tuning windows.
    hideChild("A_SYS");
    hideChild("A_Tune");
    // Returns the point just past a window's right edge, at the top: a window at x 0 that is 300
    // wide gives x 300. A window that is not registered gives the origin.
    auto rightOf = [this](const QString& name) {
        const QMdiSubWindow* sub = child(name);
        return sub ? QPoint(sub->geometry().right() + 1, 0) : QPoint(0, 0);
    };
    auto restore = [this](const QString& name) {
        if (QMdiSubWindow* sub = child(name)) sub->showNormal();
    };
    // Disables the widget named "SelectSw" inside the main edit window, if it has one.
    auto disableSelect = [this](const QString& name) {
        if (QMdiSubWindow* sub = child(name))
            if (QWidget* sw = sub->widget()->findChild<QWidget*>("SelectSw")) sw->setEnabled(false);
    };
    switch (mode) {
        case 0:
            // The System view only shows A_SYS. It does not change the edit mode, emit modeChanged
            // or close the other windows.
            placeChild("A_SYS", {0, 0});
            showChild("A_SYS");
            return;
        // The patch and rhythm windows and both of their groups are hidden before ApplyEditMode
        // runs. In the patch and rhythm case below, the mode is applied first.
        case PerformanceMode:
            hideChild("F_Patch");
            hideChild("RR_Rhythm");
            CloseModeWindows(2);
            CloseModeWindows(3);
            ApplyEditMode(editor_, mode);
            emit modeChanged(mode);
            placeChild("D_Perform", {0, 0});
            showChild("D_Perform");
            placeChild("D_Part", rightOf("D_Perform"));
            showChild("D_Part");
            // Stretches D_Part to the frame's width now that it has been placed beside D_Perform.
            FitWindows(0);
            restore("Bn_PERF");
            // restore undoes any minimised or maximised state, so that the move applies. The bank
            // then sits beside D_Perform at D_Perform's top.
            placeChild("Bn_PERF", {rightOf("D_Perform").x(), child("D_Perform") ? child("D_Perform")->y() : 0});
            showChild("Bn_PERF");
            break;
        case PatchMode:
        case RhythmMode: {
            const bool patch = mode == PatchMode;
            const QString main = patch ? "F_Patch" : "RR_Rhythm";
            ApplyEditMode(editor_, mode);
            emit modeChanged(mode);
            CloseModeWindows(1);
            // Patch mode closes the rhythm group (3), and rhythm mode closes the patch group (2).
            CloseModeWindows(patch ? 3 : 2);
            hideChild(patch ? "RR_Rhythm" : "F_Patch");
            placeChild(main, {0, 0});
            showChild(main);
            disableSelect(main);
            // In patch mode both E_Tone and G_Partial move beside the main window, but only E_Tone
            // is shown.
            for (const QString& tone : patch ? QStringList{"E_Tone", "G_Partial"} : QStringList{"R_Tone"})
                placeChild(tone, rightOf(main));
            showChild(patch ? "E_Tone" : "R_Tone");
            const QString bank = patch ? "Bn_PATCH" : "Bn_RHYTHM";
            restore(bank);
            // The bank window is placed at the same point as the tone window.
            placeChild(bank, rightOf(main));
            showChild(bank);
            break;
        }
        // Any other mode number does nothing beyond the two windows hidden at the start.
        default:
            break;
    }
}

// Group 1 is performance, group 2 patch and group 3 rhythm. Any other number hides only the
// AlwaysClosed windows.
void MainWindow::CloseModeWindows(int group) {
    QStringList names;
    if (group == 1) names = PerformanceGroup;
    if (group == 2) names = QStringList{"E_Tone"} + PatchSubEditors + QStringList{"Bn_PATCH"};
    if (group == 3) names = QStringList{"R_Tone"} + RhythmSubEditors + QStringList{"Bn_RHYTHM"};
    for (const QString& n : names + AlwaysClosed) hideChild(n);
}

void MainWindow::openWindow(const std::string& name) { showChild(QString::fromStdString(name)); }

void MainWindow::closeWindow(const std::string& name) { hideChild(QString::fromStdString(name)); }

// Hides every patch sub-editor, then opens the one for the code. An unknown code leaves them all
// hidden.
void MainWindow::ShowPatchEditor(int code) {
    for (const QString& n : PatchSubEditors) hideChild(n);
    const QString open = patchEditorFor(code);
    if (!open.isEmpty()) showChild(open);
}

void MainWindow::ShowRhythmEditor(int code) {
    for (const QString& n : RhythmSubEditors)
        if (!(code == 51 && n == "R_WMT")) hideChild(n);
    const QString open = rhythmEditorFor(code);
    if (!open.isEmpty()) showChild(open);
}

void MainWindow::ShowNameWindow(int kind) {
    // Kind 2 gives N_Patch and kind 3 gives N_Rhythm; any other kind is ignored.
    const QString name = kind == 2 ? "N_Patch" : kind == 3 ? "N_Rhythm" : QString();
    if (name.isEmpty()) return;
    // The name window is placed at D_Perform's x and at a y equal to D_Perform's height. That is
    // directly below D_Perform, since SelectMode puts D_Perform at y 0.
    if (const QMdiSubWindow* perform = child("D_Perform")) placeChild(name, {perform->x(), perform->height()});
    showChild(name);
}

// Selector 0 widens D_Part to the viewport's right edge, less the margin, and gives it D_Perform's
// height. Selectors 1 and 2 do the same for the performance and patch banks. With a 1200-pixel
// viewport and D_Part at x 500, the width is 700 less the margin in pixels, but never below 100.
void MainWindow::FitWindows(int selector) {
    const int frameWidth = mdi_->viewport()->width();
    if (selector == 0) {
        QMdiSubWindow* part = child("D_Part");
        const QMdiSubWindow* perform = child("D_Perform");
        if (!part || !perform) return;
        part->resize(std::max(100, frameWidth - part->x() - px(FrameMargin)), perform->height());
        if (QWidget* grid = part->widget()->findChild<QWidget*>("PrGrid")) {
            const QWidget* inner = part->widget();
            // The grid "PrGrid" fills the inner widget to its right and bottom edges. Its height
            // is clamped at 0.
            grid->resize(inner->width() - grid->x(), std::max(0, inner->height() - grid->y()));
        }
        return;
    }
    if (selector == 1 || selector == 2) {
        QMdiSubWindow* bank = child(selector == 1 ? "Bn_PERF" : "Bn_PATCH");
        // A bank is never made narrower than its minimum size hint. Bn_RHYTHM is not resized by
        // this function.
        if (bank) bank->resize(std::max(bank->minimumSizeHint().width(), frameWidth - bank->x() - px(FrameMargin)), bank->height());
    }
}

// Acts on the enclosing sub-window, so the MDI frame changes rather than the inner form. State 0
// minimises, 1 toggles maximised, 2 hides; any other value does nothing.
void MainWindow::SetWindowState(QWidget* window, int state) {
    QWidget* w = subWindowOf(window);
    if (!w) w = window;
    if (!w) return;
    if (state == 0) w->showMinimized();
    if (state == 1) w->isMaximized() ? w->showNormal() : w->showMaximized();
    if (state == 2) w->hide();
}

void MainWindow::StartLabelRename(QWidget* window, QLabel* label, QLineEdit* box) {
    if (!label || !box) return;
    // Turning keyPreview off makes closeOnEscape let Esc through to the box rather than close the
    // window.
    if (window) window->setProperty("keyPreview", false);
    // The position goes through the top-level window's coordinates, so the label and the box may
    // have different parents. Both must have a parent widget.
    const QPoint at = label->parentWidget()->mapTo(box->parentWidget()->window(), label->pos());
    box->move(box->parentWidget()->mapFrom(box->parentWidget()->window(), at));
    box->resize(label->size());
    box->setText(trimmedName(label->text()));
    box->selectAll();
    box->show();
    box->raise();
    box->setFocus();
}

// Needs a current row. Without a current column, column 0 is edited. The box's "tag" property
// records the row being edited.
void MainWindow::StartCellEdit(QWidget* window, QTableWidget* grid, QLineEdit* box) {
    if (!grid || !box || grid->currentRow() < 0) return;
    if (window) window->setProperty("keyPreview", false);
    const int row = grid->currentRow(), col = std::max(0, grid->currentColumn());
    const QRect cell = grid->visualRect(grid->model()->index(row, col));
    // visualRect is in viewport coordinates; it is mapped to the grid first and then to the box's
    // parent.
    const QPoint inGrid = grid->viewport()->mapTo(grid, cell.topLeft());
    const QPoint at = grid->mapTo(box->parentWidget(), inGrid);
    box->setGeometry(QRect(at, cell.size()));
    const QTableWidgetItem* it = grid->item(row, col);
    box->setText(trimmedName(it ? it->text() : QString()));
    box->setProperty("tag", row);
    box->selectAll();
    box->show();
    box->raise();
    box->setFocus();
}

// Deletes the rows from the current row to the far end of the first selected range. Rows shift up
// after each removal, so every pass removes row `first`. For current row 5 and a selection of 3 to
// 5: first is 3, last is 5, and row 3 is removed three times, with removeItem(3) called each time.
void MainWindow::DeleteGridSelection(QTableWidget* grid, const std::function<void(int)>& removeItem) {
    if (!grid || grid->currentRow() < 0) return;
    const int current = grid->currentRow();
    int selectionEnd = current;
    const auto ranges = grid->selectedRanges();
    if (!ranges.isEmpty()) {
        const auto& r = ranges.first();
        // If the current row is the top of the range, deletion runs to the bottom row. Otherwise
        // it runs to the top row, so rows below a current row in the middle of the range stay.
        selectionEnd = current == r.topRow() ? r.bottomRow() : r.topRow();
    }
    const int first = std::min(current, selectionEnd), last = std::max(current, selectionEnd);
    for (int i = 0; i <= last - first; ++i) {
        // When fewer than two rows remain, the row count is set to zero instead of removing a row.
        if (grid->rowCount() < 2)
            grid->setRowCount(0);
        else
            grid->removeRow(first);
        if (removeItem) removeItem(first);
    }
}

// The function returns at once, even when `wait` makes the box application-modal. The box deletes
// itself when closed, so the returned pointer is only usable while the box is open.
MessageWindow* MainWindow::ShowMessage(const QString& text, bool wait) {
    auto* box = new MessageWindow(text, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(wait ? Qt::ApplicationModal : Qt::NonModal);
    QApplication::beep();
    box->show();
    return box;
}

void MainWindow::chooseModel(const QString& model) {
    // If ChooseModel refuses the model, the check marks and the pop-up menu stay as they were.
    if (!ChooseModel(editor_, model.toStdString())) return;
    model88_->setChecked(model == "XV-88");
    model3080_->setChecked(model == "XV-3080");
    // The patch pop-up menu builds its lists for one model: it is made anew.
    if (QMdiSubWindow* menu = child("E__Menu")) menu->deleteLater();
    emit modelChanged(model);
}

void MainWindow::showAbout() {
    // A new application-modal About window is made each time; it deletes itself when closed.
    auto* about = new AboutWindow(this);
    about->setWindowModality(Qt::ApplicationModal);
    about->show();
}

HelpWindow* MainWindow::helpWindow() const { return help_.data(); }

void MainWindow::showHelp() {
    // The help window is created once and reused. Because help_ is a guarded pointer, it is
    // recreated if the window has been deleted.
    if (!help_) help_ = new HelpWindow(this);
    help_->browser()->moveCursor(QTextCursor::Start);  // at its contents
    help_->show();
    help_->raise();
}

// ---- drops, keys, activation ----------------------------------------------------

void MainWindow::dropDataFile(const QString& path) {
    // Without a loader, dropped files are ignored, and dragEnterEvent refuses them anyway.
    if (!loadDataFile_) return;
    const bool loaded = loadDataFile_(path);
    // A loader that reported what the file held has said " Loaded." already.
    if (!loaded || !status_->panelText(4).startsWith(path + " Loaded."))
        status_->setPanelText(4, path + (loaded ? " Loaded." : " Not Loaded."));
}

void MainWindow::dragEnterEvent(QDragEnterEvent* e) {
    if (loadDataFile_ && e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* e) {
    const auto urls = e->mimeData()->urls();
    if (urls.isEmpty()) return;
    e->acceptProposedAction();
    // Only the first dropped URL is loaded. A non-local URL gives an empty path.
    dropDataFile(urls.first().toLocalFile());
}

bool MainWindow::eventFilter(QObject* watched, QEvent* e) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(watched)) {
        // Hide is handled first so that focus can leave the window. The event is then checked for
        // Esc, which may be consumed.
        if (e->type() == QEvent::Hide) returnFocusFrom(sub);
        if (closeOnEscape(sub, e)) return true;
    }
    return QMainWindow::eventFilter(watched, e);
}

void MainWindow::returnFocusFrom(QMdiSubWindow* hiding) {
    QWidget* focus = focusWidget();
    // Acts only when the keyboard focus is inside the window that is hiding.
    if (!focus || (focus != hiding && !hiding->isAncestorOf(focus))) return;
    focusActiveChild(hiding);
}

bool MainWindow::closeOnEscape(QMdiSubWindow* sub, QEvent* e) {
    if (e->type() != QEvent::KeyPress) return false;
    // A drop-down list passes on the Esc that closed its pop-up: it stays with the list.
    if (qobject_cast<QComboBox*>(QApplication::focusWidget())) return false;
    const auto* key = static_cast<QKeyEvent*>(e);
    // Esc alone, or Esc with the keypad modifier. Any other modifier lets the key through.
    if (key->key() != Qt::Key_Escape || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    // Not while a rename box of the window has the keyboard.
    const QVariant preview = sub->widget() ? sub->widget()->property("keyPreview") : QVariant();
    // A window without the property is treated as previewing keys.
    if (preview.isValid() && !preview.toBool()) return false;
    // Only registered windows close, and the mode windows stay open. close() hides the sub-window,
    // because addChildWindow turned off delete-on-close.
    for (const auto& [name, child] : children_)
        if (child == sub && !ModeWindows.contains(name)) {
            sub->close();
            return true;
        }
    return false;
}

// Focus goes to the active child's last focused widget, then to the sub-window itself, and
// otherwise to the frame.
void MainWindow::focusActiveChild(QMdiSubWindow* except) {
    QMdiSubWindow* active = mdi_->activeSubWindow();
    if (active && active != except && active->isVisible()) {
        QWidget* inner = active->widget() ? active->widget()->focusWidget() : nullptr;
        (inner ? inner : active)->setFocus(Qt::OtherFocusReason);
        return;
    }
    setFocus(Qt::OtherFocusReason);
}

// Collects the shortcuts of actions on the focus widget and its parents up to the frame. Any menu
// key among them is withdrawn from the menu entry while that focus lasts and comes back when focus
// moves. For example, a window action on Ctrl+Z takes that key from Undo while focus is inside
// that window.
void MainWindow::yieldShortcuts(QWidget* focus) {
    QList<QKeySequence> own;
    if (focus && isAncestorOf(focus))
        for (QWidget* w = focus; w && w != this; w = w->parentWidget())
            for (const QAction* a : w->actions()) own += a->shortcuts();
    for (const auto& [action, keys] : entryKeys_) {
        QList<QKeySequence> wanted;
        for (const QKeySequence& key : keys)
            if (!own.contains(key)) wanted += key;
        // Shortcuts are reset only when they have actually changed.
        if (action->shortcuts() != wanted) action->setShortcuts(wanted);
    }
}

void MainWindow::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    // After every frame resize, D_Part, Bn_PERF and Bn_PATCH are fitted to the new width.
    for (int selector : {0, 1, 2}) FitWindows(selector);
}

void MainWindow::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    piano_->showPlayValues();
}

void MainWindow::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    // The piano refreshes its play values whenever the frame is shown or becomes the active
    // window.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) piano_->showPlayValues();
}

// ---- notifications -------------------------------------------------------------

QString MainWindow::statusPanel(int field) const { return status_->panelText(field); }

void MainWindow::statusField(int field, const std::string& text) {
    status_->setPanelText(field, QString::fromStdString(text));
}

bool MainWindow::AskOverwrite(const std::string& question) {
    // "Don't ask again" is kept in the data folder's preferences.
    const std::string& folder = editor_.dataFolder;
    std::unique_ptr<QSettings> prefs;
    // With no data folder, there is nowhere to keep the choice: the question is always asked and
    // "Don't ask again" is not stored.
    if (!folder.empty())
        prefs = std::make_unique<QSettings>(QString::fromStdString(folder) + "/" + PreferencesFileName, QSettings::IniFormat);
    // The key defaults to true, so the question is asked until the user turns it off.
    if (prefs && !prefs->value(AskOverwriteKey, true).toBool()) return true;
    QMessageBox box(QMessageBox::Question, "Melkora", QString::fromStdString(question), QMessageBox::Yes | QMessageBox::No,
                    this);
    box.setObjectName("OverwriteQuestion");
    box.setDefaultButton(QMessageBox::No);
    // setCheckBox hands the check box to the message box.
    auto* dontAsk = new QCheckBox("Don't ask again");
    box.setCheckBox(dontAsk);
    const bool yes = box.exec() == QMessageBox::Yes;
    // The choice is saved only when the user answers Yes with the box ticked.
    if (yes && dontAsk->isChecked() && prefs) prefs->setValue(AskOverwriteKey, false);
    return yes;
}

void MainWindow::messageLine(const std::string& text) { spyLab_->setFullText(QString::fromStdString(text)); }
// Missing answers are shown on the message line, not in a box.
void MainWindow::answerMissing(const std::string& text) { messageLine(text); }

void MainWindow::message(const std::string& text) {
    // Keeps the text for later reading before showing it in a non-modal box.
    lastMessage_ = QString::fromStdString(text);
    ShowMessage(lastMessage_, false);
}

void MainWindow::playValues(int, int) { piano_->showPlayValues(); }

void MainWindow::openCommandWindow(bool midiLog) {
    if (midiLog) showMidiLog();
    else showLastCommand();
}

void MainWindow::showMidiSetup() { midiSetup_->showWindow(); }

void MainWindow::showLastCommand() {
    bringUp(mdi_, child("LastCom"));
    // Set_Form runs after the window is brought up, and then the window takes the keyboard.
    lastCom_->Set_Form();
    lastCom_->setFocus();
}

void MainWindow::showMidiLog() {
    bringUp(mdi_, child("LogMidi"));
    logMidi_->Set_Form();
    logMidi_->setFocus();
}

}  // namespace melkora
