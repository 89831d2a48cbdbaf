#include <QLayout>
#include <QListWidget>
#include <QSettings>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "../memory/responder.h"
#include "memory/ui/progress_window.h"
#include "memory/ui/receive_window.h"
#include "memory/ui/transfer_settings.h"
#include "memory/ui/transmit_window.h"
#include "memory/ui/write_history_window.h"
#include "memory/ui/write_window.h"
#include "patch/ui/patch_window.h"
#include "patch/ui/patch_windows.h"
#include "patch/ui/tone_windows.h"
#include "shell/editor.h"
#include "shell/ui/controls.h"
#include "shell/ui/main_window.h"
#include "shell/ui/qt_scheduler.h"
#include "window_test_helpers.h"

using namespace melkora;

namespace {

// A click where a check box takes it: on its indicator.
void ClickBox(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2)); }

// The bytes of a patch record its structure uses: common, effects, and the
// tone mix table with its tones or the split keys.
Bytes UsedPatchBytes(const Bytes& record) {
    Bytes used(record.begin(), record.begin() + 359);
    if (record[13] == 0) used.insert(used.end(), record.begin() + 359, record.begin() + 948);
    else used.insert(used.end(), record.begin() + 948, record.end());
    return used;
}

// Counts the paint events of a widget.
struct PaintCounter : QObject {
    int painted = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++painted;
        return false;
    }
};

}  // namespace

class TransmitWindowsTest : public QObject {
    Q_OBJECT

    // The editor on the Qt event loop against the built-in instrument.
    struct Fixture {
        QtScheduler timers;
        Editor ed;
        std::unique_ptr<MainWindow> frame;
        TransmitWindow* transmit = nullptr;
        explicit Fixture(bool wire = false) {
            ed.scheduler = &timers;
            melkora::testing::FillInstrument(ed.images, 4);
            ed.midi.Load();  // the built-in virtual instrument
            ed.uiQueue.runPending();
            ed.virtualXV.wire.enabled = wire;
            frame = std::make_unique<MainWindow>(ed);
            InstallReceiveWindows(ed, *frame);
            InstallTransmitWindows(ed, *frame);
            transmit = frame->findChild<TransmitWindow*>("Com_Trn");
        }
        void openFromMenu() { frame->entry("mnuTransmit")->trigger(); }
        // Waits until the instrument's answers are in and the progress strip is gone.
        void waitIdle(ProgressWindow* progress) {
            QTest::qWait(100);
            QTRY_VERIFY((ed.uiQueue.runPending(), ed.sequenceState == SeqIdle && !progress->isVisible()));
        }
        // Shows the frame in patch mode once the mode patch has arrived; its progress strip.
        ProgressWindow* enterPatchMode() {
            frame->resize(1200, 900);
            frame->show();
            frame->SelectMode(PatchMode);
            ProgressWindow* progress = ProgressWindow::of(frame.get());
            waitIdle(progress);
            return progress;
        }
    };

private slots:
    void layoutAndChoices() {
        Fixture f;
        QVERIFY(f.transmit);
        QCOMPARE(f.frame->entry("mnuTransmit")->shortcut(), QKeySequence("Ctrl+T"));
        f.ed.ctx.mode = PatchMode;
        f.openFromMenu();
        QVERIFY(f.transmit->isVisible() && f.transmit->isModal());
        QCOMPARE(f.transmit->findChild<QLabel*>("Header")->text(), QString("TRANSMIT  DATA"));
        const struct {
            int code;
            const char* caption;
            const char* tip;
        } order[] = {{4, "All Performance Buffer Data", ""},
                     {1, "Performance User Bank", "Receiving Time Aprx: 1 min 52 sec"},
                     {2, "Patch User Bank", "Receiving Time Aprx: 66 sec to 2 min"},
                     {3, "Rhythm User Bank", "Receiving Time Aprx: 33 sec."},
                     {5, "All User Data", ""}};
        int previous = -1;
        for (const auto& c : order) {
            QCheckBox* box = f.transmit->choiceBox(c.code);
            QCOMPARE(box->text(), QString(c.caption));
            QCOMPARE(box->toolTip(), QString(c.tip));
            const int at = f.transmit->layout()->indexOf(box);
            QVERIFY(at > previous);
            previous = at;
        }
        // Outside performance mode the buffer is not to be chosen.
        QVERIFY(!f.transmit->choiceBox(ReceivePerformanceBuffer)->isEnabled());
        QVERIFY(!f.transmit->startButton()->isEnabled());
        ClickBox(f.transmit->choiceBox(ReceivePatchBank));
        ClickBox(f.transmit->choiceBox(ReceiveRhythmBank));
        QVERIFY(f.transmit->choiceBox(ReceiveRhythmBank)->isChecked());
        QVERIFY(!f.transmit->choiceBox(ReceivePatchBank)->isChecked());
        QVERIFY(f.transmit->startButton()->isEnabled());
        QVERIFY(f.ed.sequencer.transferWindowOpen);
        QTest::mouseClick(f.transmit->secondButton(), Qt::LeftButton);  // CANCEL
        QVERIFY(!f.transmit->isVisible());
        QVERIFY(!f.ed.sequencer.transferWindowOpen);
    }

    // A transmit that ran to its end says so, and its button reads EXIT and closes it.
    void aFinishedTransmitSaysSoAndExits() {
        Fixture f;
        f.openFromMenu();
        ClickBox(f.transmit->choiceBox(ReceiveRhythmBank));
        QTest::mouseClick(f.transmit->startButton(), Qt::LeftButton);
        QTRY_VERIFY(!f.ed.transmit.running());
        QCOMPARE(f.transmit->statusLine(), QString("Transmitted!"));
        QCOMPARE(f.transmit->secondButton()->text(), QString("EXIT"));
        QVERIFY(!f.transmit->startButton()->isEnabled());
        QTest::mouseClick(f.transmit->secondButton(), Qt::LeftButton);
        QVERIFY(!f.transmit->isVisible());
    }

    // With "Verify" ticked the transmit reads the bank back: a protected
    // instrument is named in the status line, not called transmitted; the
    // rate line shows what went out.
    void aVerifiedTransmitNamesWhatAProtectedInstrumentKept() {
        Fixture f;
        f.ed.virtualXV.faults.protect = true;
        for (int n = 0; n < UserRhythmSets; ++n)  // other content than the instrument holds
            f.ed.images.StoreBlock(Area::UserRhythm, n, block::Common, 0, 0, Bytes(12, 'v'));
        f.openFromMenu();
        auto* verify = f.transmit->findChild<QCheckBox*>("Verify");
        QVERIFY(verify && !verify->isChecked());
        ClickBox(verify);
        QVERIFY(f.ed.transmit.verify);
        ClickBox(f.transmit->choiceBox(ReceiveRhythmBank));
        QTest::mouseClick(f.transmit->startButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT((f.ed.uiQueue.runPending(), !f.ed.transmit.sending), 20000);
        QCOMPARE(f.transmit->statusLine(),
                 QString("Transmitted, but 4 records differ: Rhythm Set 1, Rhythm Set 2, Rhythm Set 3, Rhythm Set 4"));
        QVERIFY2(f.transmit->rateLine().contains(" kB"), qPrintable(f.transmit->rateLine()));
        QCOMPARE(f.transmit->secondButton()->text(), QString("EXIT"));
        // The user image holds what the instrument kept.
        QCOMPARE(f.ed.images.FetchBlock(Area::UserRhythm, 0, block::Common, 0, 0, 12),
                 f.ed.virtualXV.memory.FetchBlock(Area::UserRhythm, 0, block::Common, 0, 0, 12));
        QTest::mouseClick(f.transmit->secondButton(), Qt::LeftButton);
    }

    // Midi > Transfer Settings: typed values apply at OK and are kept for the next run.
    void transferSettingsAreTypedAndKept() {
        QTemporaryDir folder;
        {
            Fixture f;
            f.ed.dataFolder = folder.path().toStdString();
            InstallTransferSettings(f.ed, *f.frame);
            f.frame->show();
            f.frame->entry("mnuTransferSettings")->trigger();
            auto* w = f.frame->findChild<TransferSettingsWindow*>("TransferSettings");
            QVERIFY(w && w->isVisible());
            QCOMPARE(w->retriesBox()->value(), 2);
            const struct {
                QSpinBox* box;
                const char* typed;
            } typed[] = {{w->marginBox(), "2500"}, {w->retriesBox(), "4"}, {w->gapBox(), "15"}};
            for (const auto& t : typed) {
                t.box->setFocus();
                QTest::keyClick(t.box, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(t.box, t.typed);
            }
            ClickBox(w->verifyBox());
            QTest::keyClick(w->gapBox(), Qt::Key_Return);  // OK
            QVERIFY(!w->isVisible());
            QCOMPARE(f.ed.sequencer.answerMarginMs, 2500);
            QCOMPARE(f.ed.sequencer.retries, 4);
            QCOMPARE(f.ed.transmit.gapMicros, 15000);
            QVERIFY(f.ed.transmit.verify);
        }
        Editor next;
        next.dataFolder = folder.path().toStdString();
        LoadTransferSettings(next);
        QCOMPARE(next.sequencer.answerMarginMs, 2500);
        QCOMPARE(next.sequencer.retries, 4);
        QCOMPARE(next.transmit.gapMicros, 15000);
        QVERIFY(next.transmit.verify);
    }

    // "All User Data" over the modelled wire: the bar repaints as records
    // go out, and STOP ends the loop with the record under way complete.
    void stopEndsTheLoopWithinOneRecordWhileTheWindowRepaints() {
        Fixture f(true);
        f.openFromMenu();
        PaintCounter paints;
        f.transmit->progressBar()->installEventFilter(&paints);
        ClickBox(f.transmit->choiceBox(ReceiveAllUser));
        QTest::mouseClick(f.transmit->startButton(), Qt::LeftButton);
        QCOMPARE(f.transmit->secondButton()->text(), QString("STOP"));
        QCOMPARE(f.ed.transmit.microsPerByte, VirtualInstrument::MicrosPerByte);
        const int paintedAtStart = paints.painted;
        QTRY_VERIFY_WITH_TIMEOUT(f.ed.transmit.window.progress >= 2, 20000);
        QVERIFY(paints.painted > paintedAtStart);
        QTest::mouseClick(f.transmit->secondButton(), Qt::LeftButton);  // STOP
        const long sent = f.ed.transmit.blocksSent;
        const int records = f.ed.transmit.window.progress + 1;
        // A user performance with its keyboard set is 36 + 17 blocks; no record is cut.
        QCOMPARE(sent, records * 53L);
        QVERIFY(records < 64);
        QTest::qWait(1500);  // longer than a record takes on the wire
        QCOMPARE(f.ed.transmit.blocksSent, sent);
        QVERIFY(!f.ed.transmit.sending);
        QCOMPARE(f.transmit->secondButton()->text(), QString("EXIT"));
        QVERIFY(!f.transmit->startButton()->isEnabled());
        // What went out is in the instrument: everything up to part 16.
        const int sentBytes = MemoryImages::ImageOffset(Area::UserPerformance, 0, block::Part, 16);
        for (int n = 0; n < records; ++n)
            QCOMPARE(f.ed.virtualXV.memory.FetchBlock(Area::UserPerformance, n, block::Common, 0, 0, sentBytes),
                     f.ed.images.FetchBlock(Area::UserPerformance, n, block::Common, 0, 0, sentBytes));
        QTest::mouseClick(f.transmit->secondButton(), Qt::LeftButton);  // EXIT
        QVERIFY(!f.transmit->isVisible());
    }

    // F_Patch's WRITE: the rename box cuts at 12 and pads to 12, "Write" without a
    // location makes the label bold, and the write to user patch 17 leaves the
    // instrument's user patch 17 equal to its own mode patch.
    void writeFromThePatchWindow() {
        Fixture f;
        InstallPatchWindows(f.ed, *f.frame);
        InstallToneWindows(f.ed, *f.frame);
        InstallPatchWindow(f.ed, *f.frame);
        f.ed.images.StoreBlock(Area::UserPatch, 127, block::Common, 0, 0, Bytes(12, 0));
        f.ed.catalogues.LoadCatalogues(f.ed.images, f.ed.boards, "");  // the user name lists
        // Patch mode asks the instrument for its mode patch first (a job 10 ms on).
        ProgressWindow* progress = f.enterPatchMode();
        auto* patch = f.frame->findChild<PatchWindow*>("F_Patch");
        QTest::mouseClick(patch->findChild<QPushButton*>("PC_CmA1"), Qt::LeftButton);
        auto* write = f.frame->findChild<WriteWindow*>("WriteToXV");
        QVERIFY(write->isVisible());
        QCOMPARE(write->windowTitle(), QString("Write Patch to XV-88"));
        QCOMPARE(write->renameBox()->toolTip(), QString("Rename"));
        QCOMPARE(write->locations()->count(), 128);
        // The name as the user name lists hold it, control characters left out.
        std::string name16 = NameText(f.ed.images.FetchBlock(Area::UserPatch, 16, block::Common, 0, 0, 12));
        std::erase_if(name16, [](char c) { return static_cast<unsigned char>(c) < 32; });
        QCOMPARE(write->locations()->item(16)->text(), QString::fromLatin1(("USER:017 " + name16).c_str()));
        // A location never named (zero bytes, as in a new data folder) shows its number and no control characters.
        QCOMPARE(write->locations()->item(127)->text(), QString("USER:128 "));

        std::vector<Bytes> sent;
        f.ed.link.onSent = [&](const Bytes& m) { sent.push_back(m); };
        const struct {
            const char* typed;
            const char* stored;
        } names[] = {{"ABCDEFGHIJKLMNO", "ABCDEFGHIJKL"}, {"Pads5", "Pads5       "}};
        for (const auto& c : names) {
            write->renameBox()->selectAll();
            QTest::keyClicks(write->renameBox(), c.typed);
            QCOMPARE(QString::fromStdString(f.ed.transmit.EditedName(RecordKind::Patch)), QString(c.stored));
            const Bytes expected = BuildDT1(f.ed.link.deviceId(), {0x1F, 0, 0, 0}, Bytes(c.stored, c.stored + 12));
            QCOMPARE(sent.back(), expected);
            // The patch window shows the new name at once.
            QCOMPARE(patch->nameLabel()->text(), QString(c.stored));
        }
        // A character with no plain form is left out of the box, never sent.
        const std::size_t before = sent.size();
        QTest::sendKeyEvent(QTest::Click, write->renameBox(), Qt::Key_unknown, QString::fromUtf8("\u266a"),
                            Qt::NoModifier);
        QCOMPARE(write->renameBox()->text(), QString("Pads5"));
        QCOMPARE(sent.size(), before);
        QCOMPARE(QString::fromStdString(f.ed.transmit.EditedName(RecordKind::Patch)), QString("Pads5       "));
        QVERIFY(!write->locationLabel()->font().bold());
        QTest::mouseClick(write->writeButton(), Qt::LeftButton);
        QVERIFY(write->locationLabel()->font().bold());
        QVERIFY(write->isVisible());

        write->locations()->scrollToItem(write->locations()->item(16));
        QTest::mouseClick(write->locations()->viewport(), Qt::LeftButton, {},
                          write->locations()->visualItemRect(write->locations()->item(16)).center());
        const Bytes oldUser17 = f.ed.virtualXV.memory.FetchRecord(Area::UserPatch, 16);
        // The user is asked before the slot is overwritten: No writes nothing and keeps the window.
        QTemporaryDir data;
        f.ed.dataFolder = data.path().toStdString();
        QStringList asked;
        melkora::testing::AnswerNextQuestion(QMessageBox::No, asked);
        QTest::mouseClick(write->writeButton(), Qt::LeftButton);
        QCOMPARE(asked, QStringList{QString::fromLatin1(("Overwrite USER:017 '" + name16 + "'?").c_str())});
        QVERIFY(write->isVisible());
        QCOMPARE(f.ed.sequenceState, int(SeqIdle));
        // Yes with "Don't ask again": written, and the next write asks nothing.
        melkora::testing::AnswerNextQuestion(QMessageBox::Yes, asked, true);
        QTest::mouseClick(write->writeButton(), Qt::LeftButton);
        QCOMPARE(asked.size(), 2);
        QSettings prefs(data.path() + "/" + MainWindow::PreferencesFileName, QSettings::IniFormat);
        QCOMPARE(prefs.value(MainWindow::AskOverwriteKey), QVariant("false"));
        QVERIFY(f.frame->AskOverwrite("Overwrite USER:001 'x'?"));  // no box: the answer is kept
        QVERIFY(!write->isVisible());
        // The progress window runs the job; the instrument's answers come through the UI queue.
        QTRY_VERIFY((f.ed.uiQueue.runPending(), f.ed.sequencer.writeTarget == 16 && f.ed.sequenceState == SeqIdle));
        QVERIFY(!progress->isVisible());
        const MemoryImages& inst = f.ed.virtualXV.memory;
        const Bytes own = UsedPatchBytes(inst.FetchRecord(Area::PatchSlot, ModeSlot));
        QCOMPARE(UsedPatchBytes(inst.FetchRecord(Area::UserPatch, 16)), own);
        QCOMPARE(UsedPatchBytes(f.ed.images.FetchRecord(Area::UserPatch, 16)), own);
        QCOMPARE(QString::fromLatin1(NameText(inst.FetchRecord(Area::UserPatch, 16)).c_str()), QString("Pads5       "));
        // Read back and reported on the message line.
        QCOMPARE(f.ed.transmit.lastWrite.text, std::string("USER:017 written and verified"));
        QCOMPARE(f.frame->messageLineText(), QString("USER:017 written and verified"));

        // Write History lists the write; restoring it brings the slot's old content back.
        InstallWriteHistoryWindow(f.ed, *f.frame);
        f.frame->entry("mnuWriteHistory")->trigger();
        auto* history = f.frame->findChild<WriteHistoryWindow*>("WriteHistory");
        QVERIFY(history->isVisible());
        QCOMPARE(history->table()->rowCount(), 1);
        QCOMPARE(history->table()->item(0, 3)->text(), QString("USER:017"));
        QCOMPARE(history->table()->item(0, 5)->text(), QString("Pads5       "));
        QVERIFY(!history->restoreButton()->isEnabled());
        QTest::mouseClick(history->table()->viewport(), Qt::LeftButton, {},
                          history->table()->visualItemRect(history->table()->item(0, 1)).center());
        QTest::mouseClick(history->restoreButton(), Qt::LeftButton);
        QTRY_VERIFY((f.ed.uiQueue.runPending(), f.ed.transmit.lastWrite.result == Transmitter::WriteResult::Verified &&
                                                   f.ed.sequenceState == SeqIdle));
        QVERIFY(inst.FetchRecord(Area::UserPatch, 16) == oldUser17);
        QVERIFY(UsedPatchBytes(f.ed.images.FetchRecord(Area::UserPatch, 16)) == UsedPatchBytes(oldUser17));
        history->show();
        QCOMPARE(history->table()->rowCount(), 2);  // the restore is a write of its own
    }

    // WRITE while the instrument does not answer, the progress strip closed by
    // the user, then the patch fetched again once it answers: nothing is
    // written anywhere, neither then nor later.
    void aWriteWithoutAnswerClosedByTheUserWritesNothing() {
        Fixture f;
        InstallPatchWindows(f.ed, *f.frame);
        InstallPatchWindow(f.ed, *f.frame);
        ProgressWindow* progress = f.enterPatchMode();
        const Bytes userBefore = f.ed.images.UserImage;
        const Bytes instrumentBefore = f.ed.virtualXV.memory.UserImage;

        f.ed.virtualXV.deviceId = 0x11;  // set to another device ID: it hears nothing of ours
        auto* patch = f.frame->findChild<PatchWindow*>("F_Patch");
        QTest::mouseClick(patch->findChild<QPushButton*>("PC_CmA1"), Qt::LeftButton);
        auto* write = f.frame->findChild<WriteWindow*>("WriteToXV");
        QTest::mouseClick(write->locations()->viewport(), Qt::LeftButton, {},
                          write->locations()->visualItemRect(write->locations()->item(8)).center());
        QStringList asked;
        melkora::testing::AnswerNextQuestion(QMessageBox::Yes, asked);
        QTest::mouseClick(write->writeButton(), Qt::LeftButton);
        QTRY_COMPARE(f.ed.sequenceState, int(SeqWriteWhole));
        QVERIFY(progress->isVisible());
        QTest::mouseClick(progress->findChild<QToolButton*>("CloseBox"), Qt::LeftButton);
        QVERIFY(!progress->isVisible());
        QCOMPARE(f.ed.sequenceState, int(SeqIdle));

        f.ed.virtualXV.deviceId = 0x10;
        QTest::mouseClick(patch->findChild<QPushButton*>("PC_CmA0"), Qt::LeftButton);
        f.waitIdle(progress);
        QVERIFY(f.ed.images.UserImage == userBefore);
        QVERIFY(f.ed.virtualXV.memory.UserImage == instrumentBefore);
    }
};

QTEST_MAIN(TransmitWindowsTest)
#include "transmit_windows_test.moc"
