/*
 * Qt Test suite for the virtual piano panel: mouse drags over its keys, hit-testing of black and
 * white keys, the computer keyboard and keypad as note and slider input, and the menu entry and
 * keys that open panels. `Fixture` points the editor's link at a `CapturingOutput` and empties it,
 * so `shorts` holds only the messages a test causes. Expected messages use MIDI status bytes: 144
 * plus the channel index for note-on and 128 plus it for note-off, so 145 is note-on on channel 2.
 * The test `notesReachTheVirtualInstrument` skips the fixture and loads the built-in instrument,
 * checking what that instrument received.
 */
#include <QAction>
#include <QDockWidget>
#include <QMdiSubWindow>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "device_link/ui/message_windows.h"
#include "shell/editor.h"
#include "shell/ui/main_window.h"
#include "shell/ui/vpiano.h"
#include "shell_capture.h"

using namespace melkora;

class VPianoKeys : public QObject {
    Q_OBJECT

    struct Fixture {
        Editor editor;
        CapturingOutput out;
        MainWindow frame{editor};
        Fixture() {
            frame.resize(1100, 760);
            frame.show();
            editor.link.setOutput(&out);
            // Cleared so each test counts from zero.
            out.shorts.clear();
        }
        PianoKeys* keys() { return frame.piano()->keys(); }
        // Rounded to whole pixels because `QTest` mouse calls take integer points.
        QPoint centre(int note) { return keys()->keyRect(note).center().toPoint(); }
    };

private slots:
    // Each of the five notes sounds once at velocity 100 while the button is held, and notes stay
    // on after the release; moving with no button to note 30 then sends their five note-offs in
    // the order they were played.
    void dragAcrossKeysPlaysEachOnceAndHoverReleases() {
        Fixture f;
        const int notes[] = {60, 62, 64, 65, 67};
        QTest::mousePress(f.keys(), Qt::LeftButton, {}, f.centre(60));
        for (int n : notes) {
            QMouseEvent move(QEvent::MouseMove, f.centre(n), f.keys()->mapToGlobal(f.centre(n)), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(f.keys(), &move);
            QApplication::sendEvent(f.keys(), &move);  // staying on a key plays nothing more
        }
        QTest::mouseRelease(f.keys(), Qt::LeftButton, {}, f.centre(67));
        QCOMPARE(f.out.shorts.size(), std::size_t(5));
        for (std::size_t i = 0; i < 5; ++i) QCOMPARE(f.out.shorts[i], (SentShort{144, notes[i], 100}));
        QVERIFY(f.keys()->sounding(64));
        // Note 67 is named G4, with 60 as C4.
        QCOMPARE(f.frame.statusPanel(3), QString(" Key: G4"));

        QMouseEvent hover(QEvent::MouseMove, f.centre(30), f.keys()->mapToGlobal(f.centre(30)), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(f.keys(), &hover);
        QCOMPARE(f.out.shorts.size(), std::size_t(10));
        for (std::size_t i = 0; i < 5; ++i) QCOMPARE(f.out.shorts[5 + i], (SentShort{128, notes[i], 0}));
        QVERIFY(!f.keys()->sounding(64));
    }

    void keyLayoutFindsBlackKeysOverWhite() {
        Fixture f;
        for (int n : {0, 1, 59, 60, 61, 66, 127}) {
            const QRectF r = f.keys()->keyRect(n);
            // The black keys are pitch classes 1, 3, 6, 8 and 10 of each octave.
            QCOMPARE(PianoKeys::isBlack(n), n % 12 == 1 || n % 12 == 3 || n % 12 == 6 || n % 12 == 8 || n % 12 == 10);
            // Near the bottom of a white key, below the black keys.
            const QPointF probe = PianoKeys::isBlack(n) ? r.center() : QPointF(r.center().x(), r.bottom() - 2);
            QCOMPARE(f.keys()->keyAt(probe), n);
        }
        // Half a pixel of tolerance absorbs rounding in the floating-point key layout.
        QVERIFY(f.keys()->keyRect(127).right() <= f.keys()->width() + 0.5);
    }

    // V plays note 52 (E3); the second press, as a held-key repeat, sends no new note-on, so the
    // output is one on and one off. The digit 3 and Ctrl+C send nothing.
    void computerKeyboardPlaysThroughTheFrame() {
        Fixture f;
        QWindow* window = f.frame.windowHandle();
        QTest::keyPress(window, Qt::Key_V);
        QTest::keyPress(window, Qt::Key_V, Qt::NoModifier);  // repeat while held
        QTest::keyRelease(window, Qt::Key_V);
        QCOMPARE(f.out.shorts, (std::vector<SentShort>{{144, 52, 100}, {128, 52, 0}}));
        QCOMPARE(f.frame.statusPanel(3), QString("Play Chn. 1 K: E3 V: 100"));
        f.out.shorts.clear();
        QTest::keyClick(window, Qt::Key_3);
        QTest::keyClick(window, Qt::Key_C, Qt::ControlModifier);
        QVERIFY(f.out.shorts.empty());
    }

    // Keypad plus raises the velocity by 5, from 100 to 105. Keypad star moves the channel slider
    // from 0 to 1, shown as "Ch. 2", so X then sends note-on 145 for note 48 at velocity 105.
    void keypadMovesTheSliders() {
        Fixture f;
        VirtualPiano* piano = f.frame.piano();
        QWindow* window = f.frame.windowHandle();
        QTest::keyClick(window, Qt::Key_Plus, Qt::KeypadModifier);
        QCOMPARE(piano->velocitySlider()->value(), 105);
        QCOMPARE(piano->velocityText(), QString("105"));
        QCOMPARE(f.frame.statusPanel(3), QString("Note Vel: 105"));
        QTest::keyClick(window, Qt::Key_Asterisk, Qt::KeypadModifier);
        QCOMPARE(piano->channelSlider()->value(), 1);
        QCOMPARE(piano->channelText(), QString("Ch. 2"));
        QCOMPARE(f.frame.statusPanel(3), QString("Play Chn: 2"));
        QTest::keyClick(window, Qt::Key_X);
        QCOMPARE(f.out.shorts.front(), (SentShort{145, 48, 105}));
    }

    // The sliders write straight into `ctx`; channel index 4 gives status 148 and 132. With the
    // velocity slider focused, M still plays note 57, and the unchanged slider value shows it did
    // not take the key.
    void slidersSetPlayValuesAndPassKeysOn() {
        Fixture f;
        VirtualPiano* piano = f.frame.piano();
        piano->channelSlider()->setValue(4);
        piano->velocitySlider()->setValue(77);
        QCOMPARE(f.editor.ctx.playChannel, 4);
        QCOMPARE(f.editor.ctx.playVelocity, 77);
        QCOMPARE(piano->channelText(), QString("Ch. 5"));
        piano->velocitySlider()->setFocus();
        QTest::keyPress(f.frame.windowHandle(), Qt::Key_M);
        QTest::keyRelease(f.frame.windowHandle(), Qt::Key_M);
        QCOMPARE(f.out.shorts, (std::vector<SentShort>{{148, 57, 77}, {132, 57, 0}}));
        QCOMPARE(piano->velocitySlider()->value(), 77);
    }

    void notesReachTheVirtualInstrument() {
        Editor editor;
        editor.midi.Load();  // opens the built-in virtual instrument
        editor.uiQueue.runPending();
        MainWindow frame(editor);
        frame.show();
        // Cleared so messages sent while loading are not counted.
        editor.virtualXV.clearPlayed();
        QTest::keyPress(frame.windowHandle(), Qt::Key_Period);
        QTest::keyRelease(frame.windowHandle(), Qt::Key_Period);
        const QPoint c4 = frame.piano()->keys()->keyRect(60).center().toPoint();
        QTest::mousePress(frame.piano()->keys(), Qt::LeftButton, {}, c4);
        // The mouse-played note reaches the instrument only after the editor's queue runs.
        editor.uiQueue.runPending();
        const std::deque<PlayedMessage> expected{{144, 60, 100}, {128, 60, 0}, {144, 60, 100}};
        QCOMPARE(editor.virtualXV.played(), expected);
    }

    // A dialog parented to the frame passes unused keys on to the player: B plays note 53 while
    // its button is focused, but letters typed into the line edit stay in the text.
    void ownWindowsFeedThePlayerWithUnusedKeys() {
        Fixture f;
        QDialog dialog(&f.frame);
        auto* name = new QLineEdit(&dialog);
        auto* button = new QPushButton("OK", &dialog);
        dialog.show();
        button->setFocus();
        QTest::keyPress(dialog.windowHandle(), Qt::Key_B);
        QTest::keyRelease(dialog.windowHandle(), Qt::Key_B);
        QCOMPARE(f.out.shorts, (std::vector<SentShort>{{144, 53, 100}, {128, 53, 0}}));
        f.out.shorts.clear();
        name->setFocus();
        for (char c : {'b', 'x'}) QTest::keyClick(dialog.windowHandle(), c);  // typing into a text box is the box's
        QCOMPARE(name->text(), QString("bx"));
        QVERIFY(f.out.shorts.empty());
    }

    void vpianoEntryTogglesThePanel() {
        Fixture f;
        QVERIFY(f.frame.pianoPanel()->isVisible());
        f.frame.entry("mnuVPiano")->trigger();
        QVERIFY(!f.frame.pianoPanel()->isVisible());
        f.frame.entry("mnuVPiano")->trigger();
        QVERIFY(f.frame.pianoPanel()->isVisible());
    }

    void insertOpensTheCommandWindows() {
        Fixture f;
        // Insert opens the last-command window and Shift+Insert the MIDI log; the editor's window
        // registry must record both, along with the MIDI window.
        QTest::keyClick(f.frame.windowHandle(), Qt::Key_Insert);
        QVERIFY(f.frame.lastCommandWindow() && f.frame.lastCommandWindow()->isVisible());
        QTest::keyClick(f.frame.windowHandle(), Qt::Key_Insert, Qt::ShiftModifier);
        QVERIFY(f.frame.midiLogWindow() && f.frame.midiLogWindow()->isVisible());
        QCOMPARE(f.editor.windows.state("LogMidi"), 2);
        QCOMPARE(f.editor.windows.state("LastCom"), 1);
        QVERIFY(f.editor.windows.loaded("MIDI_IOI"));
    }
};

QTEST_MAIN(VPianoKeys)
#include "vpiano_keys.moc"
