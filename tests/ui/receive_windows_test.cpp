/*
 * Tests the receive dialog and the progress strip against a simulated instrument. Each test builds
 * a Fixture that wires a responder to the editor and installs the receive windows in the main
 * window. A test opens the dialog through its menu action, picks a choice and presses START. It
 * then pumps the responder to deliver answers, and checks the progress bar, status texts, the
 * sequence state and how many requests the responder was asked. The progress strip is driven by
 * SendDatas and by the editor's manual scheduler, so its timer steps run only when a test advances
 * it.
 */
#include <QAction>
#include <QLayout>
#include <QtTest>

#include "../memory/responder.h"
#include "memory/ui/progress_window.h"
#include "memory/ui/receive_window.h"
#include "shell/editor.h"
#include "shell/ui/main_window.h"

using namespace melkora;

// One test object per window behaviour; each slot builds its own Fixture, so no state is carried
// from one test to the next.
class ReceiveWindowsTest : public QObject {
    Q_OBJECT

    struct Fixture {
        Editor ed;
        // Built from the editor, so requests the editor makes reach this responder, and pump
        // delivers its answers.
        melkora::testing::Responder inst{ed};
        MainWindow frame{ed};
        ReceiveWindow* receive = nullptr;
        ProgressWindow* progress = nullptr;
        Fixture() {
            // Runs before the windows are installed, so the responder already holds data to answer
            // with; rhythmBankToReceived later checks firstMismatch against it.
            melkora::testing::FillInstrument(inst.memory, 3);
            InstallReceiveWindows(ed, frame);
            // Found by object name; this is null if the install made no such child, which
            // layoutTextsAndTips checks before anything else.
            receive = frame.findChild<ReceiveWindow*>("Com_Rec");
            progress = ProgressWindow::of(&frame);
        }
        // Opens the dialog the way a user does, through the menu action, so the menu's enabled
        // state and open handling are exercised too.
        void openFromMenu() { frame.entry("mnuReceive")->trigger(); }
    };

private slots:
    void layoutTextsAndTips() {
        Fixture f;
        QVERIFY(f.receive);
        QVERIFY(f.frame.entry("mnuReceive")->isEnabled());
        QCOMPARE(f.frame.entry("mnuReceive")->shortcut(), QKeySequence("Ctrl+R"));
        f.openFromMenu();
        QVERIFY(f.receive->isVisible());
        QVERIFY(f.receive->isModal());
        QCOMPARE(f.receive->findChild<QLabel*>("Header")->text(), QString("RECEIVE  DATA"));
        // Expected choices in top-to-bottom order; the codes are not in numeric order, so the loop
        // checks that layout indexes rise rather than comparing codes.
        const struct {
            int code;
            const char* caption;
            const char* tip;
        } order[] = {{4, "All Performance Buffer Data", ""},
                     {1, "Performance User Bank", "Receiving Time Aprx: 1 min 52 sec"},
                     {2, "Patch User Bank", "Receiving Time Aprx: 66 sec to 2 min"},
                     {3, "Rhythm User Bank", "Receiving Time Aprx: 33 sec."},
                     {5, "All User Data", ""}};
        // Starts at -1 so a first box at layout index 0 still passes the rising check.
        int previous = -1;
        for (const auto& c : order) {
            QCheckBox* box = f.receive->choiceBox(c.code);
            QCOMPARE(box->text(), QString(c.caption));
            QCOMPARE(box->toolTip(), QString(c.tip));
            const int at = f.receive->layout()->indexOf(box);
            QVERIFY(at > previous);  // top to bottom in this order
            previous = at;
        }
        QCOMPARE(f.receive->startButton()->text(), QString("START"));
        // START stays disabled until some choice is checked.
        QVERIFY(!f.receive->startButton()->isEnabled());
        QCOMPARE(f.receive->secondButton()->text(), QString("CANCEL"));
        // Opening marks a transfer window open and the window as active; CANCEL must clear the
        // flag again.
        QVERIFY(f.ed.sequencer.transferWindowOpen);
        QCOMPARE(f.ed.windows.state("Com_Rec"), int(WindowActive));
        f.receive->secondButton()->click();  // CANCEL closes
        QVERIFY(!f.receive->isVisible());
        QVERIFY(!f.ed.sequencer.transferWindowOpen);
    }

    // The mode is read when the dialog opens, so the test changes the mode only while the dialog
    // is closed.
    void oneChoiceAtATimeAndTheBufferOnlyInPerformanceMode() {
        Fixture f;
        f.ed.ctx.mode = RhythmMode;
        f.openFromMenu();
        QVERIFY(!f.receive->choiceBox(ReceivePerformanceBuffer)->isEnabled());
        f.receive->choiceBox(ReceivePatchBank)->click();
        // The second click must uncheck the first, because only one choice can be checked at a
        // time.
        f.receive->choiceBox(ReceiveAllUser)->click();
        QVERIFY(f.receive->choiceBox(ReceiveAllUser)->isChecked());
        QVERIFY(!f.receive->choiceBox(ReceivePatchBank)->isChecked());
        QVERIFY(f.receive->startButton()->isEnabled());
        f.receive->close();
        f.ed.ctx.mode = PerformanceMode;
        f.openFromMenu();
        QVERIFY(f.receive->choiceBox(ReceivePerformanceBuffer)->isEnabled());
        QVERIFY(!f.receive->choiceBox(ReceiveAllUser)->isChecked());  // the menu forgot the last choice
    }

    void rhythmBankToReceived() {
        Fixture f;
        f.openFromMenu();
        f.receive->choiceBox(ReceiveRhythmBank)->click();
        f.receive->startButton()->click();
        QCOMPARE(f.receive->secondButton()->text(), QString("STOP"));
        QCOMPARE(f.ed.sequenceState, int(SeqBulk));
        // 2 * 92 + 1 = 185 answers, which leaves the transfer short of its end; the bar reads 2 at
        // this point.
        f.inst.pump(2 * 92 + 1);  // two rhythm sets and the third common block
        QCOMPARE(f.receive->progressBar()->value(), 2);
        QCOMPARE(f.receive->statusLine(), QString(" Rhythm: 3 Comm Received"));
        // While the window is open the received text goes to its own status line, not to panel 4.
        QCOMPARE(f.frame.statusPanel(4), QString());  // the window has the status while open
        // Delivers the remaining answers; the transfer ends, the button turns to EXIT and the
        // sequencer goes idle.
        f.inst.pump();
        QCOMPARE(f.receive->statusLine(), QString("Received!"));
        QCOMPARE(f.receive->secondButton()->text(), QString("EXIT"));
        QVERIFY(!f.receive->startButton()->isEnabled());
        QCOMPARE(f.ed.sequenceState, int(SeqIdle));
        QVERIFY(!f.inst.firstMismatch());
        f.receive->secondButton()->click();
        QVERIFY(!f.receive->isVisible());
        // With no transfer window open, received texts go to the status bar.
        f.ed.requests.RequestUserRhythmBlock(0, block::Common, 0);
        f.inst.pump();
        QCOMPARE(f.frame.statusPanel(4), QString(" Rhythm: 1 Comm Received"));
    }

    void stopDuringATransfer() {
        Fixture f;
        f.openFromMenu();
        f.receive->choiceBox(ReceivePerformanceBank)->click();
        f.receive->startButton()->click();
        f.inst.pump(100);
        // STOP during a transfer resets the bar, unchecks all five choices and keeps the window
        // open.
        f.receive->secondButton()->click();
        QCOMPARE(f.receive->secondButton()->text(), QString("EXIT"));
        QCOMPARE(f.receive->progressBar()->value(), 0);
        for (int c = 1; c <= 5; ++c) QVERIFY(!f.receive->choiceBox(c)->isChecked());
        // The request count is taken after STOP, so any further request sent by an answer still in
        // flight would show up as a difference.
        const auto asked = f.inst.asked.size();
        f.inst.pump();
        QCOMPARE(f.inst.asked.size(), asked);
        QVERIFY(f.receive->isVisible());
    }

    void escapeDuringATransferClosesAndStops() {
        Fixture f;
        f.openFromMenu();
        f.receive->choiceBox(ReceivePatchBank)->click();
        f.receive->startButton()->click();
        f.inst.pump(10);
        // Escape both closes the window and stops the transfer; WindowNotLoaded here differs from
        // the WindowActive seen after opening.
        QTest::keyClick(f.receive, Qt::Key_Escape);
        QVERIFY(!f.receive->isVisible());
        QCOMPARE(f.ed.sequenceState, int(SeqIdle));
        QVERIFY(!f.ed.sequencer.transferWindowOpen);
        QCOMPARE(f.ed.windows.state("Com_Rec"), int(WindowNotLoaded));
        const auto asked = f.inst.asked.size();
        f.inst.pump();
        QCOMPARE(f.inst.asked.size(), asked);
    }

    void progressWindowRunsARequestJob() {
        Fixture f;
        QVERIFY(f.progress);
        QCOMPARE(f.progress->closeBox()->text(), QString("x"));
        QCOMPARE(f.progress->closeBox()->toolTip(), QString("Close"));
        QVERIFY(f.progress->windowFlags() & Qt::FramelessWindowHint);
        // Nothing is asked at once, because the job is started by a 10 ms timer that only the
        // manual scheduler moves.
        f.progress->SendDatas("RAPR", 0);
        QVERIFY(f.progress->isVisible());
        QVERIFY(f.inst.asked.empty());  // the job starts on the 10 ms timer
        f.ed.manualScheduler.advance(10);
        QCOMPARE(f.progress->labelText(), QString("Receiving..."));
        QCOMPARE(f.inst.asked.size(), std::size_t(1));
        // After the first request, 15 more answers leave the strip visible; the next answer, the
        // 16th part, closes it.
        f.inst.pump(15);
        QVERIFY(f.progress->isVisible());
        f.inst.pump();
        QVERIFY(!f.progress->isVisible());  // closed after part 16
        QCOMPARE(f.inst.asked.size(), std::size_t(16));

        // The close box hides the strip and gives its job up: the answer in
        // flight asks for nothing more.
        f.progress->SendDatas("RARMB", 0);
        f.ed.manualScheduler.advance(10);
        QCOMPARE(f.inst.asked.size(), std::size_t(17));
        QTest::mouseClick(f.progress->closeBox(), Qt::LeftButton);
        QVERIFY(!f.progress->isVisible());
        QCOMPARE(f.ed.sequenceState, int(SeqIdle));
        f.inst.pump();
        QCOMPARE(f.inst.asked.size(), std::size_t(17));
    }
};

// Generates main, which creates the application object and runs this test object.
QTEST_MAIN(ReceiveWindowsTest)
#include "receive_windows_test.moc"
