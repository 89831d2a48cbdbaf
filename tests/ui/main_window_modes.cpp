/*
 * Drives the main frame through Qt Test and checks what the user would see and what goes out to
 * the instrument. Each slot builds a fresh Fixture and registers plain widgets as child windows
 * under the names the frame looks for. It then calls the frame's public entry points (mode
 * selection, sub-editor openers, menu entries, dialogs and static grid helpers). It compares the
 * shown children, their geometry, the editor context and the sysex captured by CapturingOutput.
 * Fixture members are built in declaration order, so the editor exists before the frame that takes
 * it, and the output is attached before anything is sent.
 */
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStyleOptionMenuItem>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtTest>

#include "ground/address_map.h"
#include "device_link/sysex.h"
#include "shell/editor.h"
#include "shell/ui/frame_dialogs.h"
#include "shell/ui/main_window.h"
#include "shell_capture.h"

using namespace melkora;

class MainWindowModes : public QObject {
    Q_OBJECT

    struct Fixture {
        // Declared first so it is built before frame, which takes it in its initializer, and
        // destroyed after it.
        Editor editor;
        CapturingOutput out;
        MainWindow frame{editor};
        Fixture() {
            // Attached before any test step runs, so every sysex the link sends lands in
            // out.sysex, which tests read with back().
            editor.link.setOutput(&out);
            // A fixed frame size gives the geometry checks, such as the part window's right edge,
            // a known work area.
            frame.resize(1100, 760);
            frame.show();
        }
        // A child window the way an editor window registers itself.
        QWidget* add(const QString& name, QSize size = {300, 200}) {
            auto* w = new QWidget;
            w->resize(size);
            // Both the inner widget and the wrapper returned by addChildWindow get the size, so
            // layout tests start from known dimensions.
            frame.addChildWindow(name, w)->resize(size);
            return w;
        }
    };

    // Names come from the inner widgets' objectName values and are sorted, so expected lists are
    // written alphabetically whatever the stacking order.
    static QStringList visibleChildren(const MainWindow& frame) {
        QStringList names;
        for (QMdiSubWindow* s : frame.mdi()->subWindowList())
            if (s->isVisible()) names << s->widget()->objectName();
        names.sort();
        return names;
    }

private slots:
    void patchModeClosesPerformanceWindowsAndSendsSoundMode() {
        Fixture f;
        for (const char* n : {"D_Perform", "D_Part", "Bn_PERF", "D_Midi", "N_Patch", "H_MFX", "E_Tone", "Bn_PATCH", "E_TVF"})
            f.add(n);
        // F_Patch gets a named child button so the test can see whether switching to mode 2
        // disables it.
        QWidget* patch = f.add("F_Patch", {400, 300});
        auto* selectSw = new QPushButton("Select", patch);
        selectSw->setObjectName("SelectSw");
        // N_Patch and H_MFX are shown before the switch, so mode 1 must actively hide them, not
        // just leave them closed.
        f.frame.showChild("D_Midi");
        f.frame.showChild("N_Patch");
        f.frame.showChild("H_MFX");

        f.frame.SelectMode(1);
        // Mode 1 leaves exactly the four performance windows shown; every patch window, including
        // the ones shown above, ends hidden.
        QCOMPARE(visibleChildren(f.frame), (QStringList{"Bn_PERF", "D_Midi", "D_Part", "D_Perform"}));
        QCOMPARE(f.editor.ctx.mode, 1);
        // Mode 1 is sent with value 0; the mode 2 switch below sends value 1 to the same address.
        QCOMPARE(f.out.sysex.back(), BuildDT1(0x10, {0, 0, 0, 0}, Bytes{0}));
        // QRect::right() is x + width - 1, so the +1 means D_Part starts on the first pixel after
        // D_Perform, with no gap or overlap.
        QCOMPARE(f.frame.child("D_Part")->x(), f.frame.child("D_Perform")->geometry().right() + 1);

        f.frame.SelectMode(2);
        QCOMPARE(visibleChildren(f.frame), (QStringList{"Bn_PATCH", "E_Tone", "F_Patch"}));
        QCOMPARE(f.editor.ctx.mode, 2);
        QCOMPARE(f.out.sysex.back(), BuildDT1(0x10, {0, 0, 0, 0}, Bytes{1}));
        // The first buffer image byte ends up equal to the value just sent for mode 2.
        QCOMPARE(f.editor.images.BufferImage[0], std::uint8_t{1});
        QVERIFY(!selectSw->isEnabled());
        QCOMPARE(f.frame.child("F_Patch")->pos(), QPoint(0, 0));
        // Same flush placement as above: E_Tone's left edge is one past F_Patch's right, and
        // F_Patch sits at the work area's origin.
        QCOMPARE(f.frame.child("E_Tone")->x(), f.frame.child("F_Patch")->geometry().right() + 1);
    }

    // At start no mode is chosen: the system window comes and goes without
    // choosing one or telling the instrument anything.
    void systemWindowLeavesTheStartModeUnchosen() {
        Fixture f;
        // Forces the state the program starts in, before any mode was chosen.
        f.editor.ctx.mode = NoMode;
        for (const char* n : {"A_SYS", "A_Tune", "F_Patch", "E_Tone", "Bn_PATCH"}) f.add(n);
        f.frame.showChild("A_Tune");
        // Mode 0 hides the other shown window (A_Tune) and shows only A_SYS, yet ctx.mode stays
        // NoMode and nothing is captured.
        f.frame.SelectMode(0);
        QCOMPARE(visibleChildren(f.frame), QStringList{"A_SYS"});
        QCOMPARE(f.editor.ctx.mode, int(NoMode));
        QVERIFY(f.out.sysex.empty());

        // Leaving the system window still allows an ordinary switch, with the usual patch windows
        // shown.
        f.frame.SelectMode(2);
        QCOMPARE(visibleChildren(f.frame), (QStringList{"Bn_PATCH", "E_Tone", "F_Patch"}));
        QCOMPARE(f.editor.ctx.mode, 2);
    }

    // A tall window scrolls in the work area instead of making the frame
    // taller than a common screen.
    void aTallWindowDoesNotGrowTheFrame() {
        Fixture f;
        // The tall widget's 1500-pixel minimum propagates through the layout to the child window's
        // wanted size.
        auto* rows = new QVBoxLayout(f.add("Tall"));
        auto* tall = new QWidget;
        tall->setMinimumHeight(1500);
        rows->addWidget(tall);
        f.frame.showChild("Tall");
        // The work area's own size hint stays below 900 pixels, so a tall child scrolls there and
        // does not force the frame taller.
        QVERIFY(f.frame.mdi()->minimumSizeHint().height() < 900);
    }

    // No child windows are registered, yet every mode switch still sets ctx.mode, sends, and emits
    // modeChanged once per call.
    void modesWithoutTheirWindowsStillSwitchAndSend() {
        Fixture f;
        QSignalSpy changed(&f.frame, &MainWindow::modeChanged);
        for (int mode : {3, 1, 2}) {
            f.frame.SelectMode(mode);
            QCOMPARE(f.editor.ctx.mode, mode);
            // Value sent per mode in this loop: mode 3 gives 1, mode 1 gives 0, mode 2 gives 1.
            QCOMPARE(f.out.sysex.back(), BuildDT1(0x10, {0, 0, 0, 0}, Bytes{std::uint8_t(mode == 1 ? 0 : 1)}));
        }
        QCOMPARE(changed.count(), 3);
        QVERIFY(visibleChildren(f.frame).isEmpty());
    }

    void subEditorsOpenOneAtATime() {
        Fixture f;
        for (const char* n : {"E_TVF", "E_PIT", "G_Split", "R_WMT", "W_WaveSel", "R_TVA"}) f.add(n);
        // Each opener call hides the sub-editor shown before it, so only the one for the latest
        // number stays visible.
        f.frame.ShowPatchEditor(41);
        QCOMPARE(visibleChildren(f.frame), QStringList{"E_TVF"});
        f.frame.ShowPatchEditor(40);
        QCOMPARE(visibleChildren(f.frame), QStringList{"E_PIT"});
        // A number with no window here, 100, leaves no sub-editor shown at all.
        f.frame.ShowPatchEditor(100);
        QVERIFY(visibleChildren(f.frame).isEmpty());
        f.frame.ShowRhythmEditor(12);
        QCOMPARE(visibleChildren(f.frame), QStringList{"R_WMT"});
        // 51 is the one case traced here that keeps the previous editor: R_WMT stays and W_WaveSel
        // opens beside it.
        f.frame.ShowRhythmEditor(51);
        QCOMPARE(visibleChildren(f.frame), (QStringList{"R_WMT", "W_WaveSel"}));
        f.frame.ShowRhythmEditor(42);
        QCOMPARE(visibleChildren(f.frame), QStringList{"R_TVA"});
    }

    void nameWindowSitsBelowThePerformanceWindow() {
        Fixture f;
        f.add("D_Perform", {420, 260});
        f.add("N_Rhythm");
        // Moving D_Perform off the origin shows the name window copies its x as well as sitting
        // under it.
        f.frame.placeChild("D_Perform", {10, 0});
        f.frame.ShowNameWindow(3);
        QVERIFY(f.frame.childVisible("N_Rhythm"));
        // y equals D_Perform's height because D_Perform sits at y 0, so N_Rhythm starts right
        // below its bottom edge.
        QCOMPARE(f.frame.child("N_Rhythm")->pos(), QPoint(10, f.frame.child("D_Perform")->height()));
    }

    void partWindowIsFittedToTheFrame() {
        Fixture f;
        f.add("D_Perform", {420, 260});
        QWidget* part = f.add("D_Part", {200, 100});
        // The grid is found by its object name PrGrid and starts 30 pixels down, leaving room
        // above it.
        auto* grid = new QTableWidget(4, 4, part);
        grid->setObjectName("PrGrid");
        grid->move(0, 30);
        f.frame.SelectMode(1);
        QMdiSubWindow* sub = f.frame.child("D_Part");
        // The part window takes D_Perform's height and ends 500 / 15 = 33 pixels (integer
        // division) before the viewport's right edge; for a 1000-pixel viewport its right edge + 1
        // is 967.
        QCOMPARE(sub->height(), f.frame.child("D_Perform")->height());
        QCOMPARE(sub->geometry().right() + 1, f.frame.mdi()->viewport()->width() - 500 / 15);
        // The grid is stretched to fill the part window below its 30-pixel top offset and across
        // its full width.
        QCOMPARE(grid->height(), part->height() - 30);
        QCOMPARE(grid->width(), part->width());
    }

    void windowRegistryFollowsTheWindows() {
        Fixture f;
        f.add("Lib_FX");
        f.add("Lib_Rhm");
        // The registry reports 1 for a registered window that is not active, 2 for the active one
        // and 0 for a name it does not hold.
        QCOMPARE(f.editor.windows.state("Lib_FX"), 1);
        f.frame.showChild("Lib_FX");
        f.frame.mdi()->setActiveSubWindow(f.frame.child("Lib_FX"));
        QCOMPARE(f.editor.windows.state("Lib_FX"), 2);
        f.frame.showChild("Lib_Rhm");
        f.frame.mdi()->setActiveSubWindow(f.frame.child("Lib_Rhm"));
        // Activating Lib_Rhm demotes Lib_FX back to 1, so only one window reports 2 at a time.
        QCOMPARE(f.editor.windows.state("Lib_FX"), 1);
        QCOMPARE(f.editor.windows.state("Lib_Rhm"), 2);
        // Deleting the sub window drops its registry state to 0 and disables the menu entry that
        // opens it.
        delete f.frame.child("Lib_FX");
        QCOMPARE(f.editor.windows.state("Lib_FX"), 0);
        QVERIFY(!f.frame.entry("mnuLibFx")->isEnabled());
        QCOMPARE(f.editor.windows.state("D_Perform"), 0);
    }

    void menusAsTheUserSeesThem() {
        Fixture f;
        // Each row is one menu entry as the frame builds it: object name, caption with its &
        // accelerator, shortcut text, and whether it starts enabled.
        const struct {
            const char* name;
            const char* caption;
            const char* key;
            bool enabled;
        } entries[] = {
            {"mnuLoad", "&Load XV Data File", "Ctrl+O", false},
            {"mnuSave", "&Save XV Data File", "Ctrl+A", false},
            {"mnuExit", "E&xit", "", true},
            {"mnuSetup", "&Midi Setup ", "F2", true},
            {"mnuReceive", "&Receive Data From XV", "Ctrl+R", false},
            {"mnuTransmit", "&Transmit Data To XV", "Ctrl+T", false},
            {"mnuSystem", "&System", "F8", false},
            {"mnuPerformance", "&Performance", "F5", true},
            {"mnuPatches", "Pa&tches", "F6", true},
            {"mnuRhythm", "&Rhythm", "F7", true},
            {"mnuVPiano", "&V-Piano", "Ctrl+F1", true},
            {"mnuMixer", "MIXER", "", false},
            {"mnuLibPatch", "&Patch Librarian", "", false},
            {"mnuLibFx", "&MultiFX Librarian", "", false},
            {"mnuLibRhythm", "&Rhythm Tone Librarian", "", false},
            {"mnuBoards", "&Expansion Boards", "", false},
            {"mnuHelp", "&Help Contents", "F1", true},
            {"mnuAbout", "&About", "", true},
        };
        for (const auto& e : entries) {
            QAction* a = f.frame.entry(e.name);
            // QVERIFY2 returns from the slot on failure, so a null action never reaches the checks
            // below; the entry name is shown in the failure message.
            QVERIFY2(a, e.name);
            QCOMPARE(a->text(), QString(e.caption));
            QCOMPARE(a->shortcut(), QKeySequence(e.key));
            QVERIFY2(a->isEnabled() == e.enabled, e.name);
        }
        QStringList tops;
        for (QAction* a : f.frame.menuBar()->actions()) tops << a->text();
        // Top-level menu captions in their menu bar order.
        QCOMPARE(tops, (QStringList{"&File", "&Edit", "&Midi", "&View", "MIXER", "&Librarians", "&Setup", "&Help"}));

        // Entries come alive with their window or their action.
        f.add("Lib_Ptch");
        f.add("A_SYS");
        QVERIFY(f.frame.entry("mnuLibPatch")->isEnabled());
        QVERIFY(f.frame.entry("mnuSystem")->isEnabled());
        // Registering A_SYS also enables the toolbar button for mode 0.
        QVERIFY(f.frame.modeButton(0)->isEnabled());
        f.frame.entry("mnuLibPatch")->trigger();
        QVERIFY(f.frame.childVisible("Lib_Ptch"));
        f.frame.entry("mnuSystem")->trigger();
        QVERIFY(f.frame.childVisible("A_SYS"));
        int received = 0;
        // Binding a handler is what enables mnuReceive; triggering it then calls that handler
        // exactly once.
        f.frame.bindEntry("mnuReceive", [&] { ++received; });
        QVERIFY(f.frame.entry("mnuReceive")->isEnabled());
        f.frame.entry("mnuReceive")->trigger();
        QCOMPARE(received, 1);
    }

    void toolbarButtonsSelectModes() {
        Fixture f;
        // No A_SYS window is registered, so mode 0's button stays disabled after clicking the
        // other three.
        const int modes[] = {2, 3, 1};
        for (int mode : modes) {
            QTest::mouseClick(f.frame.modeButton(mode), Qt::LeftButton);
            QCOMPARE(f.editor.ctx.mode, mode);
        }
        QVERIFY(!f.frame.modeButton(0)->isEnabled());
    }

    void modelChoiceChecksItemAndSetsFileParts() {
        Fixture f;
        QSignalSpy changed(&f.frame, &MainWindow::modelChanged);
        auto* item88 = f.frame.findChild<QAction*>("mnuXV88");
        auto* item3080 = f.frame.findChild<QAction*>("mnuXV3080");
        // The first model item starts checked and the second unchecked.
        QVERIFY(item88->isChecked() && !item3080->isChecked());
        item3080->trigger();
        QVERIFY(!item88->isChecked() && item3080->isChecked());
        QCOMPARE(f.editor.ctx.model, std::string("XV-3080"));
        // Choosing a model also changes the editor's buffer file extension, and modelChanged
        // carries the model name as its first argument.
        QCOMPARE(f.editor.fileParts.bufferExt, std::string("xvb"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().first().toString(), QString("XV-3080"));
    }

    void modelItemsShowCheckMarks() {
        Fixture f;
        // How the menu draws an item: a check mark (non-exclusive) or a radio dot (exclusive).
        struct MenuLook : QMenu {
            using QMenu::initStyleOption;
        };
        auto* menu = f.frame.findChild<QMenu*>("mnuModel");
        QVERIFY(menu);
        // Taking the address through MenuLook yields a QMenu member pointer, so the protected
        // initStyleOption can be called on the frame's plain QMenu without a cast.
        const auto look = [menu](const char* item) {
            QStyleOptionMenuItem option;
            (menu->*(&MenuLook::initStyleOption))(&option, menu->findChild<QAction*>(item));
            return option;
        };
        // Choosing an item, also the one already checked, leaves exactly that one checked.
        for (const char* chosen : {"mnuXV3080", "mnuXV3080", "mnuXV88"}) {
            menu->findChild<QAction*>(chosen)->trigger();
            for (const char* item : {"mnuXV88", "mnuXV3080"}) {
                const QStyleOptionMenuItem option = look(item);
                QCOMPARE(option.checkType, QStyleOptionMenuItem::NonExclusive);
                QCOMPARE(option.checked, std::string(item) == chosen);
            }
        }
        // The last choice, the first item, leaves ctx.model back at that item's model.
        QCOMPARE(f.editor.ctx.model, std::string("XV-88"));
    }

    void longMessageLineIsElidedInTheMiddle() {
        Fixture f;
        // The label needs real on-screen geometry before elision widths mean anything.
        QVERIFY(QTest::qWaitForWindowExposed(&f.frame));
        auto* line = f.frame.findChild<QLabel*>("SpyLab");
        QVERIFY(line);
        // A short message shows whole; 180 data bytes make a line far wider than the frame.
        f.editor.link.SendDT1({0x10, 0x00, 0x00, 0x0C}, std::vector<std::uint8_t>{5});
        QCOMPARE(line->text(), QString(" Syx: F0,41,10,0,10,12,10,0,0,C,5,5F,F7,"));
        // A message that fits gets no tooltip.
        QVERIFY(line->toolTip().isEmpty());
        f.editor.link.SendDT1({0x10, 0x00, 0x00, 0x0C}, std::vector<std::uint8_t>(180, 0x55));
        // messageLineText holds the whole unelided line, used below as the expected tooltip.
        const QString whole = f.frame.messageLineText();
        QVERIFY(whole.startsWith(" Syx: F0,41,10,0,10,12,10,0,0,C,55,55,") && whole.endsWith(",F7,"));
        for (int width : {1100, 800}) {
            f.frame.resize(width, 760);
            // Resizing is asynchronous on some window systems, so QTRY waits until the frame
            // really has the new width.
            QTRY_COMPARE(f.frame.width(), width);
            const QString shown = line->text();
            // The ellipsis character U+2026 sits in the middle: both the start and the terminating
            // end stay readable.
            QVERIFY(shown.contains(QChar(0x2026)));
            QVERIFY(shown.startsWith(" Syx: F0,41") && shown.endsWith(",F7,"));
            // The shown text fits the label's contents rect at each frame width, and the full line
            // moves into the tooltip.
            QVERIFY(line->fontMetrics().horizontalAdvance(shown) <= line->contentsRect().width());
            QVERIFY(line->geometry().right() < f.frame.width());  // nothing cut at the frame's edge
            QCOMPARE(line->toolTip(), whole);
        }
    }

    void droppedFileReportsLoadedOrNot() {
        Fixture f;
        QStringList asked;
        bool answer = true;
        // The loader records each path and returns whatever answer currently holds, so one loader
        // serves both outcomes.
        f.frame.setDataFileLoader([&](const QString& path) {
            asked << path;
            return answer;
        });
        f.frame.dropDataFile("/tmp/a.xb8");
        // Status panel 4 shows the dropped path followed by Loaded. or Not Loaded., depending on
        // what the loader returned.
        QCOMPARE(f.frame.statusPanel(4), QString("/tmp/a.xb8 Loaded."));
        answer = false;
        f.frame.dropDataFile("/tmp/b.txt");
        QCOMPARE(f.frame.statusPanel(4), QString("/tmp/b.txt Not Loaded."));
        QCOMPARE(asked, (QStringList{"/tmp/a.xb8", "/tmp/b.txt"}));
    }

    void messageAboutAndHelpDoNotBlock() {
        Fixture f;
        // ShowMessage returns while the box is still open, so the test can inspect and click it.
        MessageWindow* box = f.frame.ShowMessage("Not Loaded.", true);
        QVERIFY(box->isVisible());
        QCOMPARE(box->text(), QString("Not Loaded."));
        QCOMPARE(box->windowTitle(), QApplication::applicationName());
        QCOMPARE(box->windowModality(), Qt::ApplicationModal);
        auto* ok = box->findChild<QPushButton*>();
        QCOMPARE(ok->text(), QString("OK"));
        QPointer<MessageWindow> guard(box);
        ok->click();
        QApplication::processEvents();
        // deleteLater only takes effect once deferred-delete events are delivered, which this call
        // forces outside a running event loop.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(guard.isNull());

        // The program sets its full version at start; About shows it.
        QCoreApplication::setApplicationVersion("1.0.1 (abc1234-dirty)");
        f.frame.entry("mnuAbout")->trigger();
        // Cleared straight after the trigger; the window built by the trigger already shows the
        // full string.
        QCoreApplication::setApplicationVersion(QString());
        auto* about = f.frame.findChild<AboutWindow*>();
        QVERIFY(about && about->isVisible());
        QCOMPARE(about->windowTitle(), QString("   About..."));
        // versionLine() is compared after the version was cleared, so its number does not come
        // from the application version.
        QCOMPARE(AboutWindow::versionLine(), QString("Melkora Ver. 1.0.1"));
        auto* version = about->findChild<QLabel*>("programVersion");
        QVERIFY(version && version->isVisible());
        QCOMPARE(version->text(), QString("Version 1.0.1 (abc1234-dirty)"));

        f.frame.entry("mnuHelp")->trigger();
        // The help window opens without blocking, and its browser holds the help text checked
        // here.
        QVERIFY(f.frame.helpWindow()->isVisible());
        QVERIFY(f.frame.helpWindow()->browser()->toPlainText().contains("Working without an instrument"));
    }

    void windowStateButtons() {
        Fixture f;
        QWidget* w = f.add("Bn_PERF");
        f.frame.showChild("Bn_PERF");
        // SetWindowState acts on the inner widget: 1 toggles maximized on each call, 0 minimizes
        // and 2 hides the window.
        MainWindow::SetWindowState(w, 1);
        QVERIFY(f.frame.child("Bn_PERF")->isMaximized());
        MainWindow::SetWindowState(w, 1);
        QVERIFY(!f.frame.child("Bn_PERF")->isMaximized());
        MainWindow::SetWindowState(w, 0);
        QVERIFY(f.frame.child("Bn_PERF")->isMinimized());
        MainWindow::SetWindowState(w, 2);
        QVERIFY(!f.frame.childVisible("Bn_PERF"));
    }

    void renameAndCellEditBoxes() {
        Fixture f;
        QWidget* w = f.add("Bn_PATCH", {400, 300});
        // The caption carries a NUL and trailing padding, and the rename box must show neither.
        auto* label = new QLabel(QString("Piano 1") + QChar(0) + "    ", w);
        label->setGeometry(20, 10, 120, 20);
        auto* box = new QLineEdit(w);
        box->hide();
        f.frame.showChild("Bn_PATCH");
        MainWindow::StartLabelRename(w, label, box);
        QCOMPARE(box->text(), QString("Piano 1"));
        // The edit box is placed exactly over the label, shown with all of its text selected, and
        // the window's keyPreview property is turned off.
        QCOMPARE(box->geometry(), label->geometry());
        QCOMPARE(box->selectedText(), QString("Piano 1"));
        QVERIFY(box->isVisible());
        QCOMPARE(w->property("keyPreview").toBool(), false);

        auto* grid = new QTableWidget(4, 2, w);
        grid->setGeometry(10, 50, 300, 200);
        grid->setItem(2, 1, new QTableWidgetItem("Strings  "));
        grid->setCurrentCell(2, 1);
        box->hide();
        MainWindow::StartCellEdit(w, grid, box);
        // Trailing spaces of the cell text are trimmed, and the box's tag property records the
        // current row, 2.
        QCOMPARE(box->text(), QString("Strings"));
        QCOMPARE(box->property("tag").toInt(), 2);
        const QRect cell = grid->visualItemRect(grid->item(2, 1));
        QCOMPARE(box->size(), cell.size());
        // The cell rect is in the grid viewport's coordinates, so it is mapped into the window
        // holding the box.
        QCOMPARE(box->pos(), grid->viewport()->mapTo(w, cell.topLeft()));
    }

    void deletingSelectedGridRows() {
        struct Case {
            // rows is the starting row count, current the current row, and selectionEnd the other
            // end of the selected block.
            int rows, current, selectionEnd;
            int rowsLeft;
            // removed lists the row index passed to the callback for each deletion, in call order.
            std::vector<int> removed;
        };
        const Case cases[] = {
            {5, 3, 1, 2, {1, 1, 1}},
            {5, 0, 0, 4, {0}},
            {1, 0, 0, 0, {0}},
            {3, 1, 2, 1, {1, 1}},
        };
        for (const auto& c : cases) {
            QTableWidget grid(c.rows, 1);
            grid.setSelectionMode(QAbstractItemView::ContiguousSelection);
            grid.setCurrentCell(c.current, 0);
            // min and max allow the current cell to be at either end of the selected block.
            grid.setRangeSelected(QTableWidgetSelectionRange(std::min(c.current, c.selectionEnd), 0,
                                                             std::max(c.current, c.selectionEnd), 0), true);
            std::vector<int> removed;
            MainWindow::DeleteGridSelection(&grid, [&](int row) { removed.push_back(row); });
            QCOMPARE(grid.rowCount(), c.rowsLeft);
            QCOMPARE(removed, c.removed);
        }
    }
};

// Q_OBJECT in a .cpp needs its moc output included here for the slots to be registered.
QTEST_MAIN(MainWindowModes)
#include "main_window_modes.moc"
