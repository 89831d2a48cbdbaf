/*
 * Integration tests for the system window and the part scale tune window, run against the editor's
 * simulated instrument. The Fixture loads the instrument's system common block, installs the
 * system and performance windows, and enters the mode. It then pumps events until the start-up
 * exchange settles, and only after that records sent messages, so each test sees just what its own
 * actions send. Tests click and key the widgets, then check label texts, slider values, the
 * editor's stored bytes and the hex of sent data sets. The last test checks that letter keys reach
 * the player whatever widget has focus.
 */
#include <QApplication>
#include <QElapsedTimer>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QtTest>

#include "window_test_helpers.h"
#include "device_link/sysex.h"
#include "shell/editor.h"
#include "shell/ui/main_window.h"
#include "system_performance/ui/perform_window.h"
#include "system_performance/ui/system_window.h"

using namespace melkora;
using melkora::testing::ChooseFromNextMenu;
using melkora::testing::Hex;

namespace {

using namespace sys_common;

// The instrument's system common block: master tune 1110, key shift +6,
// level 100, MIX, performance control channel OFF, patch channel 4, clock
// MIDI, tempo 120, control sources CC 31, BEND, AFT, OFF; sound mode GM 2.
const Bytes InstrumentCommon{3, 0, 4, 5, 6, 70, 100, 1, 0, 0, 0, 1, 1, 16, 0, 0, 0, 3, 0, 0, 0, 1, 7, 8,
                             31, 96, 97, 0, 1, 0};

// System mode with the system windows (and the performance windows); every
// message sent after the start-up exchange is kept.
struct Fixture {
    // ed is declared before frame because members are built in declaration order and frame is
    // constructed from ed.
    Editor ed;
    MainWindow frame{ed};
    std::vector<Bytes> sent;
    Fixture() {
        // The block goes into the simulated instrument's memory, not into the editor's image.
        // Whatever the window shows must therefore have arrived through the start-up exchange.
        ed.virtualXV.memory.StoreBlock(Area::System, 0, block::Common, 0, 0, InstrumentCommon);
        InstallSystemWindows(ed, frame);
        InstallPerformanceWindows(ed, frame);
        frame.resize(1400, 900);
        frame.show();
        // Selecting the mode opens the system window, and runInstrument then lets the instrument
        // answer the window's requests.
        frame.SelectMode(0);
        runInstrument();
        // The hook is set only after the exchange, so start-up traffic is not recorded. Tests that
        // start later exchanges clear sent themselves.
        ed.link.onSent = [this](const Bytes& m) { sent.push_back(m); };
    }
    // qobject_cast yields null if the named child holds a widget of another type.
    SystemWindow* sys() { return qobject_cast<SystemWindow*>(frame.child("A_SYS")->widget()); }
    ScaleTuneWindow* tune() { return qobject_cast<ScaleTuneWindow*>(frame.child("A_Tune")->widget()); }
    PerformWindow* perform() { return qobject_cast<PerformWindow*>(frame.child("D_Perform")->widget()); }
    // Keeps only messages whose byte at index 5 is the data-set command, as hex text. Messages of
    // five bytes or fewer are skipped so that the index stays in range.
    std::vector<std::string> dataSets() const {
        std::vector<std::string> out;
        for (const Bytes& m : sent)
            if (m.size() > 5 && m[5] == CmdDT1) out.push_back(Hex(m));
        return out;
    }
    std::string lastDataSet() const {
        const auto all = dataSets();
        return all.empty() ? std::string() : all.back();
    }
    // Reads the editor's own image of the system common block, not the instrument's memory.
    int stored(int offset) const { return ed.images.FetchByte(Area::System, 0, block::Common, 0, offset); }
    // Pumps events until three passes in a row find no answers waiting from the simulated
    // instrument. Any pass with answers waiting resets the count to 0. The 5 s cap ends the wait
    // even if answers keep coming.
    void runInstrument() {
        QElapsedTimer clock;
        clock.start();
        for (int quiet = 0; quiet < 3 && clock.elapsed() < 5000;) {
            QApplication::processEvents();
            quiet = ed.virtualXV.answersWaiting() > 0 ? 0 : quiet + 1;
        }
    }
    // Clicks at the widget's centre so the press lands inside it.
    void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }
    // Finds the menu bar entry by its exact text and clicks its geometry, so the menu opens
    // through the menu bar as a user would open it. A failing QVERIFY returns only from this
    // helper. The new window's requests are answered before returning.
    void openScaleTunes() {
        QAction* entry = nullptr;
        for (QAction* a : sys()->menus()->actions())
            if (a->text() == "Part Scale Tune") entry = a;
        QVERIFY(entry);
        QTest::mouseClick(sys()->menus(), Qt::LeftButton, {}, sys()->menus()->actionGeometry(entry).center());
        runInstrument();
    }
    // Item views take mouse events on their viewport, so the click goes there, at the centre of
    // the cell's visual rectangle.
    void clickCell(int row, int column) {
        Grid* grid = tune()->grid();
        const QRect cell = grid->visualRect(grid->model()->index(row, column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }
};

}  // namespace

class SystemWindowsTest : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs an offset with the label text shown for the received block and, where there
    // is one, the slider position. For example, master tune slider 1110 reads 442.3 Hz,
    // performance channel slider 16 reads OFF, and patch channel slider 3 reads 4. Showing
    // received values must send nothing.
    void systemModeShowsTheReceivedCommonBlock() {
        Fixture f;
        SystemWindow* w = f.sys();
        QVERIFY(f.frame.childVisible("A_SYS"));
        QCOMPARE(w->windowTitle(), QString("XV - System"));
        QCOMPARE(f.ed.windows.state("A_SYS"), WindowActive);
        const struct {
            int offset;
            const char* text;
            int slider;  // -1: the offset has no slider
        } cases[] = {
            {MasterTune, "442.3 Hz", 1110}, {KeyShift, "6", 70},        {MasterLevel, "100", 100},
            {MixParallel, "MIX", -1},       {PerformanceChannel, "OFF", 16}, {PatchChannel, "4", 3},
            {ClockSource, "MIDI", -1},      {Tempo, "120", 120},        {ControlSource1, "CC 31", 31},
            {ControlSource1 + 1, "BEND", 96}, {ControlSource1 + 2, "AFT", 97}, {ControlSource1 + 3, "OFF", 0},
        };
        for (const auto& c : cases) {
            QCOMPARE(w->valueLabel(c.offset)->text(), QString(c.text));
            if (c.slider >= 0) QCOMPARE(w->slider(c.offset)->value(), c.slider);
        }
        QCOMPARE(w->switchPanel(ScaleTuneSwitch)->text(), QString("ON"));
        QCOMPARE(w->switchPanel(PatchRemain)->text(), QString("OFF"));
        QCOMPARE(w->effectSwitch(ChorusSwitch)->text(), QString("Chorus Master ON"));
        QCOMPARE(w->effectSwitch(MfxSwitch)->text(), QString("MFX Master OFF"));
        QVERIFY(w->soundMode(1)->selected());
        QVERIFY(!w->soundMode(0)->selected() && !w->soundMode(2)->selected());
        QVERIFY(f.sent.empty());
    }

    // Moved onto controller 32 from below the slider goes on to 33; from above, down to 31.
    void controlSourceSkipsThirtyTwo() {
        Fixture f;
        ParamSlider* source = f.sys()->slider(ControlSource1);
        QTest::keyClick(source, Qt::Key_Right);
        QCOMPARE(source->value(), 33);
        QCOMPARE(f.sys()->valueLabel(ControlSource1)->text(), QString("CC 33"));
        QCOMPARE(f.stored(ControlSource1), 33);
        // The value byte 0x21 is 33, so no data set was sent for 32.
        QCOMPARE(QString::fromStdString(f.lastDataSet()), QString("F0 41 10 00 10 12 00 00 00 18 21 47 F7"));
        QTest::keyClick(source, Qt::Key_Left);
        QCOMPARE(source->value(), 31);
        QCOMPARE(f.stored(ControlSource1), 31);
        // Only two data sets were sent in all, so neither move sent one for 32.
        QCOMPARE(f.dataSets().size(), std::size_t{2});
    }

    // A click on the tune value cycles the slider 24 -> 1024 -> 2024 -> 24.
    void masterTuneValueCycle() {
        Fixture f;
        SystemWindow* w = f.sys();
        // Home takes the slider to its minimum.
        QTest::keyClick(w->slider(MasterTune), Qt::Key_Home);
        QCOMPARE(w->valueLabel(MasterTune)->text(), QString("415.3 Hz"));
        f.click(w->valueLabel(MasterTune));
        QCOMPARE(w->slider(MasterTune)->value(), 1024);
        QCOMPARE(w->valueLabel(MasterTune)->text(), QString("440.0 Hz"));
        // The tune goes out as a single data set carrying four bytes, 00 04 00 00. These are the
        // same bytes the instrument is later expected to hold at offsets 1 to 4.
        QCOMPARE(QString::fromStdString(f.lastDataSet()),
                 QString("F0 41 10 00 10 12 00 00 00 01 00 04 00 00 7B F7"));
        // The instrument holds the edit.
        f.runInstrument();
        const Bytes tune{0, 4, 0, 0};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(int(f.ed.virtualXV.memory.FetchByte(Area::System, 0, block::Common, 0, 1 + i)), int(tune[i]));
        // The master level's value does nothing.
        const std::size_t before = f.sent.size();
        // The master level's label has no click action: the slider stays at 100 and nothing is
        // sent.
        f.click(w->valueLabel(MasterLevel));
        QCOMPARE(w->slider(MasterLevel)->value(), 100);
        QCOMPARE(f.sent.size(), before);
    }

    void menusAndPanelsApplyTheirValue() {
        Fixture f;
        SystemWindow* w = f.sys();
        // Each ChooseFromNextMenu call is made before the click that opens the label's menu.
        ChooseFromNextMenu("PARALLEL");
        f.click(w->valueLabel(MixParallel));
        QCOMPARE(f.stored(MixParallel), 1);
        QCOMPARE(w->valueLabel(MixParallel)->text(), QString("PARALLEL"));
        ChooseFromNextMenu("INTERNAL");
        f.click(w->valueLabel(ClockSource));
        QCOMPARE(f.stored(ClockSource), 0);
        f.click(w->soundMode(2));
        QCOMPARE(f.stored(SoundMode), SoundModeGs);
        QVERIFY(w->soundMode(2)->selected() && !w->soundMode(1)->selected());
        f.click(w->switchPanel(PatchRemain));
        QCOMPARE(f.stored(PatchRemain), 1);
        QCOMPARE(w->switchPanel(PatchRemain)->text(), QString("ON"));
        // One data set for each action, in the order the actions were made.
        const std::vector<std::string> expected{
            "F0 41 10 00 10 12 00 00 00 09 01 76 F7", "F0 41 10 00 10 12 00 00 00 15 00 6B F7",
            "F0 41 10 00 10 12 00 00 00 00 04 7C F7", "F0 41 10 00 10 12 00 00 00 08 01 77 F7"};
        QCOMPARE(f.dataSets(), expected);
    }

    // Separators are skipped, and each entry's text keeps its & mnemonic. Load and Save are
    // present but disabled. The last action, Exit, closes the system child window.
    void fileMenuHasNoDeadEntries() {
        Fixture f;
        QMenu* file = f.sys()->menus()->actions().at(0)->menu();
        QStringList entries;
        for (QAction* a : file->actions())
            if (!a->isSeparator()) entries << a->text() + (a->isEnabled() ? "" : " (off)");
        QCOMPARE(entries, QStringList({"&Load RS System Settings (off)", "&Save RS System Settings (off)", "E&xit"}));
        file->actions().last()->trigger();
        QVERIFY(!f.frame.childVisible("A_SYS"));
    }

    // The MFX picture of the system window and that of the performance window follow each other.
    void effectSwitchesFollowEachOther() {
        Fixture f;
        // Opening the performance window starts its own exchange. Once that settles, sent is
        // cleared so only the two switch clicks are counted.
        f.frame.showChild("D_Perform");
        f.runInstrument();
        f.sent.clear();
        EffectSwitchPanel* mine = f.sys()->effectSwitch(MfxSwitch);
        EffectSwitchPanel* theirs = f.perform()->systemSwitch(MfxSwitch);
        // The test starts from whichever state was received and toggles twice, ending back at that
        // state.
        const int was = f.stored(MfxSwitch);
        f.click(mine);
        QCOMPARE(f.stored(MfxSwitch), 1 - was);
        // The performance window words the same switch without the "MFX Master" prefix.
        QCOMPARE(theirs->text(), QString(was ? "OFF" : "ON"));
        QCOMPARE(mine->text(), QString(was ? "MFX Master OFF" : "MFX Master ON"));
        f.click(theirs);
        QCOMPARE(f.stored(MfxSwitch), was);
        QCOMPARE(mine->text(), QString(was ? "MFX Master ON" : "MFX Master OFF"));
        QCOMPARE(f.dataSets().size(), std::size_t{2});
    }

    // The grid has 13 rows and 17 columns. Row 0 holds the headings ("Part:" then 1 to 16), column
    // 0 holds note names, and rows 1 to 12 hold the twelve notes, so row 5 is E. Cell (5, 3) is
    // therefore part 3, key E, stored in scale tune block index 2 at offset 4.
    void scaleTuneGridAndEdit() {
        Fixture f;
        f.openScaleTunes();
        ScaleTuneWindow* t = f.tune();
        QVERIFY(f.frame.childVisible("A_Tune"));
        QCOMPARE(f.ed.windows.state("A_Tune"), WindowActive);
        Grid* grid = t->grid();
        QCOMPARE(grid->rowCount(), 13);
        QCOMPARE(grid->columnCount(), 17);
        QCOMPARE(grid->columnWidth(0), px(390));
        QCOMPARE(grid->columnWidth(16), px(420));
        QCOMPARE(grid->width(), px(7140));
        QCOMPARE(t->width(), px(7260));
        QCOMPARE(grid->cellText(0, 0), QString("Part:"));
        QCOMPARE(grid->cellText(0, 16), QString("16"));
        QCOMPARE(grid->cellText(5, 0), QString("E"));
        QCOMPARE(grid->cellText(12, 0), QString("B"));
        // A received 64 is shown as 0: the cell text is the stored value minus 64.
        QCOMPARE(grid->cellText(5, 3), QString("0"));  // the instrument's centre, received
        QVERIFY(!t->slider()->isVisible());
        f.sent.clear();
        // Selecting a cell only shows the slider and description; it sends nothing.
        f.clickCell(5, 3);
        QCOMPARE(t->description()->text(), QString("  PART : 3   -   Key : E"));
        QVERIFY(t->slider()->isVisible());
        QCOMPARE(t->slider()->value(), 64);
        QVERIFY(f.sent.empty());
        QTest::keyClick(t->slider(), Qt::Key_Right);
        QCOMPARE(int(f.ed.images.FetchByte(Area::System, 0, block::ScaleTune, 2, 4)), 65);
        // The value byte 0x41 is 65, the stored value after one step right.
        QCOMPARE(QString::fromStdString(f.lastDataSet()), QString("F0 41 10 00 10 12 00 00 12 04 41 29 F7"));
        QCOMPARE(grid->cellText(5, 3), t->valueLabel()->text());
        QCOMPARE(grid->cellText(5, 3), QString("1"));
        f.runInstrument();
        QCOMPARE(int(f.ed.virtualXV.memory.FetchByte(Area::System, 0, block::ScaleTune, 2, 4)), 65);
        // A heading cell holds no value: the slider goes.
        f.clickCell(0, 3);
        QVERIFY(!t->slider()->isVisible());
        QVERIFY(t->description()->text().isEmpty());
    }

    // A value shown by anyone else reaches the grid; the switch copies the system window's.
    void scaleTuneWindowFollowsNotifications() {
        Fixture f;
        f.openScaleTunes();
        ScaleTuneWindow* t = f.tune();
        // Cell (2, 16) is part 16, key C#, held at block index 15, offset 1. These match the
        // ApplyScaleTune arguments below.
        f.clickCell(2, 16);
        {
            // The value is applied through the system model inside a DisplayGuard scope rather
            // than by the window. The grid cell and the open slider must still pick it up.
            DisplayGuard guard(f.ed.ctx);
            f.ed.system.ApplyScaleTune(15, 1, 10);
        }
        // The stored 10 is shown as 10 - 64 = -54.
        QCOMPARE(t->grid()->cellText(2, 16), QString("-54"));
        QCOMPARE(t->slider()->value(), 10);
        f.click(t->switchPanel());
        QCOMPARE(f.stored(ScaleTuneSwitch), 0);
        QCOMPARE(t->switchPanel()->text(), QString("OFF"));
        QCOMPARE(f.sys()->switchPanel(ScaleTuneSwitch)->text(), QString("OFF"));
        f.sent.clear();
        f.click(t->receiveButton());
        QCOMPARE(f.ed.sequenceState, int(SeqScaleTunes));
        QVERIFY(!f.sent.empty());
        // left(29) is the first ten bytes of hex text. Byte 5 is 11 here rather than the 12 of
        // data sets, so the first message is not an edit.
        QCOMPARE(QString::fromStdString(Hex(f.sent.front())).left(29), QString("F0 41 10 00 10 11 00 00 10 00"));
    }

    // For each focus holder (a system slider, the grid and the tune slider), X is pressed through
    // the frame's window. The player must hold X until the release, and the focused widget must
    // not use the key: the tempo stays unchanged and the grid stays on row 5.
    void keysGoToThePlayer() {
        Fixture f;
        f.openScaleTunes();
        f.clickCell(5, 3);
        QWidget* focus[] = {f.sys()->slider(Tempo), f.tune()->grid(), f.tune()->slider()};
        for (QWidget* w : focus) {
            w->setFocus();
            const int value = f.sys()->slider(Tempo)->value();
            QTest::keyPress(f.frame.windowHandle(), Qt::Key_X);
            QVERIFY(f.ed.player.holdsKey('X'));
            QTest::keyRelease(f.frame.windowHandle(), Qt::Key_X);
            QVERIFY(!f.ed.player.holdsKey('X'));
            QCOMPARE(f.sys()->slider(Tempo)->value(), value);
        }
        QCOMPARE(f.tune()->grid()->currentRow(), 5);
    }
};

QTEST_MAIN(SystemWindowsTest)
#include "system_windows_test.moc"
