// The computer keyboard as a user meets it: keys arrive at the frame's
// window and Qt hands them to whatever has focus. Space must silence the
// notes whatever was done before, no hidden window may keep the keyboard,
// and a note released with Control or Alt held must stop.
#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QtTest>
#include <functional>

#include "device_link/ui/message_windows.h"
#include "device_link/ui/midi_setup_window.h"
#include "shell/editor.h"
#include "shell/ui/main_window.h"
#include "shell/ui/vpiano.h"
#include "shell_capture.h"

using namespace melkora;

namespace {

std::vector<SentShort> allNotesOff() {
    std::vector<SentShort> out;
    for (int channel = 0; channel < 16; ++channel) out.push_back({176 + channel, 123, 0});
    return out;
}

// The data sets (DT1) among the System Exclusive messages sent; a mode
// change is one.
std::size_t dataSets(const CapturingOutput& out) {
    return std::count_if(out.sysex.begin(), out.sysex.end(), [](const auto& m) { return m.size() > 5 && m[5] == 0x12; });
}

}  // namespace

class KeyboardFocus : public QObject {
    Q_OBJECT

    struct Fixture {
        Editor editor;
        CapturingOutput out;
        MainWindow frame{editor};
        int saveWindowOpened = 0;
        Fixture() {
            frame.resize(1100, 760);
            frame.bindEntry("mnuSave", [this] { ++saveWindowOpened; });
            frame.show();
            editor.link.setOutput(&out);
        }
        QWindow* window() { return frame.windowHandle(); }
        void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(window(), k, m); }
        void type(const char* text) {
            for (; *text; ++text) QTest::keyClick(window(), *text);
        }
        void clear() {
            out.shorts.clear();
            out.sysex.clear();
        }
    };

    // What the user did before pressing keys; `wasHidden` is the window
    // that this left hidden, if any.
    struct Path {
        const char* name;
        std::function<void(Fixture&)> go;
        std::function<QWidget*(Fixture&)> wasHidden;
    };

    static std::vector<Path> paths() {
        auto none = [](Fixture&) -> QWidget* { return nullptr; };
        return {
            {"start", [](Fixture&) {}, none},
            {"F6", [](Fixture& f) { f.key(Qt::Key_F6); }, none},
            {"click on the Performance button",
             [](Fixture& f) { QTest::mouseClick(f.frame.modeButton(1), Qt::LeftButton); }, none},
            {"click on the keyboard panel",
             [](Fixture& f) {
                 QTest::mouseClick(f.frame.piano()->velocitySlider(), Qt::LeftButton);
                 QTest::mouseClick(f.frame.piano()->keys(), Qt::LeftButton);
             },
             none},
            {"Esc on Edit Sysex Command",
             [](Fixture& f) {
                 f.key(Qt::Key_Insert);
                 QTest::mouseClick(f.frame.lastCommandWindow()->text(), Qt::LeftButton);
                 QVERIFY(f.frame.lastCommandWindow()->text()->hasFocus());
                 f.key(Qt::Key_Escape);
             },
             [](Fixture& f) -> QWidget* { return f.frame.lastCommandWindow(); }},
            {"Esc on Midi Command Log",
             [](Fixture& f) {
                 f.key(Qt::Key_Insert, Qt::ShiftModifier);
                 QTest::mouseClick(f.frame.midiLogWindow()->text()->viewport(), Qt::LeftButton);
                 QVERIFY(f.frame.midiLogWindow()->text()->hasFocus());
                 f.key(Qt::Key_Escape);
             },
             [](Fixture& f) -> QWidget* { return f.frame.midiLogWindow(); }},
            {"Close on the MIDI setup window",
             [](Fixture& f) {
                 f.key(Qt::Key_F2);
                 QTest::mouseClick(f.frame.midiSetup()->Exit_IO, Qt::LeftButton);
             },
             [](Fixture& f) -> QWidget* { return f.frame.midiSetup(); }},
            {"MIDI In list chosen, then Close",
             [](Fixture& f) {
                 f.key(Qt::Key_F2);
                 QComboBox* list = f.frame.midiSetup()->cbi;
                 QTest::mouseClick(list, Qt::LeftButton);
                 QVERIFY(QApplication::activePopupWidget());
                 f.key(Qt::Key_Escape);
                 QVERIFY(!QApplication::activePopupWidget());
                 // The desktop gives the frame back its activation when the pop-up closes.
                 f.frame.activateWindow();
                 QTRY_VERIFY(list->hasFocus());
                 QTest::mouseClick(f.frame.midiSetup()->Exit_IO, Qt::LeftButton);
             },
             [](Fixture& f) -> QWidget* { return f.frame.midiSetup(); }},
        };
    }

private slots:
    void initTestCase() { QApplication::setEffectEnabled(Qt::UI_AnimateCombo, false); }

    void spaceAndNoteKeysReachThePlayerWhateverCameBefore() {
        for (const Path& path : paths()) {
            Fixture f;
            QVERIFY(QTest::qWaitForWindowActive(&f.frame));
            path.go(f);
            if (QTest::currentTestFailed()) QFAIL(path.name);
            const int mode = f.editor.ctx.mode;
            QWidget* hidden = path.wasHidden(f);
            if (hidden) QVERIFY2(!hidden->isVisible(), path.name);
            // Nothing hidden holds the keyboard, nor the panels around the work area.
            QWidget* focus = f.frame.focusWidget();
            QVERIFY2(!focus || focus->isVisible(), path.name);
            for (int m = 0; m < 4; ++m) QVERIFY2(!f.frame.modeButton(m)->hasFocus(), path.name);
            QVERIFY2(!f.frame.pianoPanel()->isAncestorOf(QApplication::focusWidget()), path.name);
            f.clear();

            f.key(Qt::Key_Space);
            QVERIFY2(f.out.shorts == allNotesOff(), path.name);
            QVERIFY2(dataSets(f.out) == 0, path.name);  // no mode change went out
            QCOMPARE(f.editor.ctx.mode, mode);
            QVERIFY2(!QApplication::activePopupWidget(), path.name);

            f.clear();
            QTest::keyPress(f.window(), Qt::Key_X);
            QTest::keyRelease(f.window(), Qt::Key_X);
            const int velocity = f.editor.ctx.playVelocity;  // a click on the panel may have moved it
            QVERIFY2((f.out.shorts == std::vector<SentShort>{{144, 48, velocity}, {128, 48, 0}}), path.name);

            // An octave key and typing reach no hidden text box or list.
            const QString commandText = f.frame.lastCommandWindow()->text()->text();
            const int pendingInput = f.editor.midi.cbi;
            f.key(Qt::Key_Q);
            QCOMPARE(f.editor.player.baseNote(), 0);
            f.type("ab");
            QCOMPARE(f.frame.lastCommandWindow()->text()->text(), commandText);
            QCOMPARE(f.editor.midi.cbi, pendingInput);

            // Control+A opens the save window rather than selecting hidden text.
            f.key(Qt::Key_A, Qt::ControlModifier);
            QVERIFY2(f.saveWindowOpened == 1, path.name);
        }
    }

    void visibleTextBoxesKeepTheirKeys() {
        Fixture f;
        QVERIFY(QTest::qWaitForWindowActive(&f.frame));
        f.key(Qt::Key_Insert);
        QLineEdit* box = f.frame.lastCommandWindow()->text();
        QTest::mouseClick(box, Qt::LeftButton);
        box->clear();
        f.clear();
        f.type("x b");
        QCOMPARE(box->text(), QString("x b"));
        QVERIFY(f.out.shorts.empty());
        f.key(Qt::Key_A, Qt::ControlModifier);  // the box's own select-all
        QCOMPARE(box->selectedText(), QString("x b"));
        QCOMPARE(f.saveWindowOpened, 0);
    }

    void noteReleasedWithControlOrAltStops() {
        for (Qt::KeyboardModifier modifier : {Qt::ControlModifier, Qt::AltModifier}) {
            Fixture f;
            QVERIFY(QTest::qWaitForWindowActive(&f.frame));
            f.clear();
            QTest::keyPress(f.window(), Qt::Key_X);
            QTest::keyPress(f.window(), modifier == Qt::ControlModifier ? Qt::Key_Control : Qt::Key_Alt, modifier);
            QTest::keyRelease(f.window(), Qt::Key_X, modifier);
            QCOMPARE(f.out.shorts, (std::vector<SentShort>{{144, 48, 100}, {128, 48, 0}}));
            // The next tap plays again.
            QTest::keyRelease(f.window(), modifier == Qt::ControlModifier ? Qt::Key_Control : Qt::Key_Alt);
            QTest::keyPress(f.window(), Qt::Key_X);
            QCOMPARE(f.out.shorts.back(), (SentShort{144, 48, 100}));
            QTest::keyRelease(f.window(), Qt::Key_X);

            // A key pressed with the modifier stays away from the player, and
            // its release sends no note-off for a note that never sounded.
            f.clear();
            QTest::keyPress(f.window(), Qt::Key_C, modifier);
            QTest::keyRelease(f.window(), Qt::Key_C, modifier);
            QTest::keyPress(f.window(), Qt::Key_Space, modifier);
            QVERIFY(f.out.shorts.empty());
        }
    }
};

QTEST_MAIN(KeyboardFocus)
#include "keyboard_focus.moc"
