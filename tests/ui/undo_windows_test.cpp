/*
 * Qt Test suite checking that edits made through the editor's windows become single undo steps
 * that can be undone and redone from several places. Each test builds its own `Live` fixture,
 * which loads the built-in instrument, installs the patch, tone and history windows into a shown
 * main window and switches to patch mode. `pump` settles the result of every simulated input
 * before the test checks both the widget and the byte held in the virtual instrument's memory. The
 * journal is cleared after setup, so the steps counted and listed come only from the test's own
 * edits.
 */
#include <QListWidget>
#include <QMenu>
#include <QtTest>

#include "patch/ui/envelope_windows.h"
#include "patch/ui/patch_window.h"
#include "patch/ui/patch_windows.h"
#include "patch/ui/tone_windows.h"
#include "shell/editor.h"
#include "shell/ui/controls.h"
#include "shell/ui/history_window.h"
#include "shell/ui/main_window.h"
#include "window_test_helpers.h"

using namespace melkora;

namespace {

// The same number picks the slider in the envelope window and the byte offset read from tone 0's
// block, so the test can compare slider and memory directly.
constexpr int Cutoff = 73;

}  // namespace

class UndoWindowsTest : public QObject {
    Q_OBJECT

    // Patch mode against the built-in instrument, the frame shown.
    struct Live {
        Editor ed;
        MainWindow frame{ed};
        // The instrument is loaded and its queued UI work run before any window is installed, and
        // the frame is shown and active before patch mode is selected; the final pump runs
        // whatever that selection queued.
        Live() {
            ed.midi.Load();
            ed.uiQueue.runPending();
            InstallPatchWindows(ed, frame);
            InstallToneWindows(ed, frame);
            InstallPatchWindow(ed, frame);
            InstallHistory(ed, frame);
            frame.resize(1200, 900);
            frame.show();
            QTest::qWaitForWindowActive(&frame);
            frame.SelectMode(PatchMode);
            pump();
        }
        // Alternates Qt events with the editor's own queue twenty times, since handling one may
        // post work to the other and a single pass could leave it pending.
        void pump() {
            for (int i = 0; i < 20; ++i) {
                QCoreApplication::processEvents();
                ed.uiQueue.runPending();
            }
        }
        // Reads what the virtual instrument holds for tone 0, independent of what any widget
        // shows.
        int instrumentCutoff() const {
            return ed.virtualXV.memory.FetchByte(Area::PatchSlot, ModeSlot, block::Tone, 0, Cutoff);
        }
    };

private slots:
    // A drag of the cutoff slider is one step: Ctrl+Z in the envelope window
    // takes all of it back, in the window and in the instrument; the history
    // lists it and a click on its row does it again.
    void aSliderDragIsUndoneInOneStep() {
        Live f;
        f.frame.ShowPatchEditor(41);
        f.pump();
        auto* tvf = f.frame.findChild<EnvelopeWindow*>("E_TVF");
        ParamSlider* cutoff = tvf->slider(Cutoff);
        QVERIFY(cutoff && cutoff->isVisible());
        const int before = cutoff->value();
        QCOMPARE(f.instrumentCutoff(), before);
        // Cleared here so the step count below counts only the drag.
        f.ed.journal.clear();
        const QPoint from = melkora::testing::SliderGeometry(cutoff).handle.center();
        QTest::mousePress(cutoff, Qt::LeftButton, {}, from);
        // Six moves of 6 pixels each, 36 in all: upward for a vertical slider, rightward for a
        // horizontal one, matching the release point of (36, -36) in either orientation.
        for (int step = 1; step <= 6; ++step) {
            const QPoint to = cutoff->orientation() == Qt::Vertical ? from - QPoint(0, 6 * step) : from + QPoint(6 * step, 0);
            // Built by hand so each move carries the held left button, which makes the slider
            // treat it as a drag.
            QMouseEvent move(QEvent::MouseMove, to, cutoff->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(cutoff, &move);
        }
        QTest::mouseRelease(cutoff, Qt::LeftButton, {}, from + QPoint(36, -36));
        f.pump();
        const int dragged = cutoff->value();
        QVERIFY2(dragged != before, "the drag moved the slider");
        QCOMPARE(f.instrumentCutoff(), dragged);
        // Many value changes during the drag must still yield exactly one journal step.
        QCOMPARE(f.ed.journal.steps().size(), std::size_t{1});

        // Focus on the slider puts the key press in the envelope window, so the test checks that
        // window's shortcut path.
        cutoff->setFocus();  // the key goes where the focus is, through the shortcuts
        QTest::keyClick(f.frame.windowHandle(), Qt::Key_Z, Qt::ControlModifier);
        f.pump();
        QCOMPARE(cutoff->value(), before);
        QCOMPARE(f.instrumentCutoff(), before);

        f.frame.entry("mnuHistory")->trigger();
        auto* history = f.frame.findChild<HistoryWindow*>("History");
        QVERIFY(history && history->isVisible());
        // Row 0 is the starting point and row 1 the drag.
        QCOMPARE(history->list()->count(), 2);
        QCOMPARE(history->list()->item(1)->text(), QString("Tone 1 Cutoff Frequency %1 -> %2").arg(before).arg(dragged));
        QVERIFY(history->list()->item(0)->font().bold());  // nothing done: the current point is the start
        // Clicking row 1 moves the current point past the drag, redoing it.
        QTest::mouseClick(history->list()->viewport(), Qt::LeftButton, {},
                          history->list()->visualItemRect(history->list()->item(1)).center());
        f.pump();
        QCOMPARE(cutoff->value(), dragged);
        QCOMPARE(f.instrumentCutoff(), dragged);
        QVERIFY(history->list()->item(1)->font().bold());
    }

    // A rename through the patch window's rename box is one step; the main
    // window's Edit menu names it and Ctrl+Shift+Z redoes it.
    void aRenameIsUndoneAndRedoneFromTheMainWindow() {
        Live f;
        f.ed.journal.clear();
        auto* patch = f.frame.findChild<PatchWindow*>("F_Patch");
        QVERIFY(patch);
        // The 12 bytes at the start of the common block are the patch name.
        const Bytes before = f.ed.virtualXV.memory.FetchBlock(Area::PatchSlot, ModeSlot, block::Common, 0, 0, 12);
        QTest::mouseClick(patch->nameLabel(), Qt::LeftButton);
        QTest::keyClicks(patch->renameBox(), "Warm Pad");
        QTest::keyClick(patch->renameBox(), Qt::Key_Return);
        f.pump();
        const Bytes renamed = f.ed.virtualXV.memory.FetchBlock(Area::PatchSlot, ModeSlot, block::Common, 0, 0, 12);
        // The name is space-padded to its 12-byte field: "Warm Pad" plus four spaces.
        QCOMPARE(QString::fromLatin1(reinterpret_cast<const char*>(renamed.data()), 12), QString("Warm Pad    "));
        auto* menu = f.frame.findChild<QMenu*>("EditMenu");
        QVERIFY(menu);
        // Emitting the signal lets the menu refresh its Undo entry's text without opening the
        // menu.
        emit menu->aboutToShow();
        QCOMPARE(f.frame.entry("mnuUndo")->text(), QString("Undo Patch Name (Common)"));
        // Focus on the frame sends Ctrl+Z through the main window rather than the patch window.
        f.frame.setFocus();
        QTest::keyClick(f.frame.windowHandle(), Qt::Key_Z, Qt::ControlModifier);
        f.pump();
        QCOMPARE(f.ed.virtualXV.memory.FetchBlock(Area::PatchSlot, ModeSlot, block::Common, 0, 0, 12), before);
        QCOMPARE(patch->nameLabel()->text().trimmed(),
                 QString::fromLatin1(reinterpret_cast<const char*>(before.data()), 12).trimmed());
        QTest::keyClick(f.frame.windowHandle(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        f.pump();
        QCOMPARE(f.ed.virtualXV.memory.FetchBlock(Area::PatchSlot, ModeSlot, block::Common, 0, 0, 12), renamed);
        QCOMPARE(patch->nameLabel()->text().trimmed(), QString("Warm Pad"));
    }
};

QTEST_MAIN(UndoWindowsTest)
#include "undo_windows_test.moc"
