// The computer keyboard as a user meets it: keys arrive at the frame's
// window and Qt hands them to whatever has focus. Space must silence the
// notes whatever was done before, no hidden window may keep the keyboard,
// and a note released with Control or Alt held must stop.
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>
#include <functional>

#include "app/ui/every_window.h"
#include "device_link/ui/message_windows.h"
#include "memory/ui/file_windows.h"
#include "shell/modes.h"
#include "shell/ui/frame_dialogs.h"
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

// Takes the shortcut events Qt hands to actions and keeps them from acting.
struct ShortcutCatcher : QObject {
    struct Hit {
        QAction* action;
        bool ambiguous;
    };
    std::vector<Hit> hits;
    ShortcutCatcher() { QCoreApplication::instance()->installEventFilter(this); }
    ~ShortcutCatcher() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::Shortcut) return false;
        hits.push_back({qobject_cast<QAction*>(watched), static_cast<QShortcutEvent*>(e)->isAmbiguous()});
        return true;
    }
};

// Text boxes keep the standard keys (select all, copy, paste) for themselves.
bool isTextBox(const QWidget* w) {
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w)) return true;
    if (const auto* combo = qobject_cast<const QComboBox*>(w)) return combo->isEditable();
    if (const auto* text = qobject_cast<const QTextEdit*>(w)) return !text->isReadOnly();
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(w)) return !text->isReadOnly();
    return false;
}

// The child-window frames' system menus (Ctrl+F4, Ctrl+W) are the work area's own.
bool systemMenuAction(const QAction* a) {
    const auto* menu = qobject_cast<const QMenu*>(a->parent());
    const auto* sub = menu ? qobject_cast<const QMdiSubWindow*>(menu->parentWidget()) : nullptr;
    return sub && sub->systemMenu() == menu;
}

// The action of the widgets from `w` up to (not including) `top` that has `key`.
QAction* ownAction(QWidget* w, const QWidget* top, const QKeySequence& key) {
    for (; w && w != top; w = w->parentWidget())
        for (QAction* a : w->actions())
            if (a->shortcuts().contains(key) && !systemMenuAction(a)) return a;
    return nullptr;
}

QString describe(const QWidget* w) {
    const QWidget* window = w;
    while (window->parentWidget() && !qobject_cast<const QMdiSubWindow*>(window)) window = window->parentWidget();
    return QString("%1 %2 in %3").arg(w->metaObject()->className(), w->objectName(), window->objectName());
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

    // Every key that any action of the program has, pressed with the focus on
    // every control of every window: the window's own action answers, else
    // the frame's menu entry; no key is ever claimed twice.
    void everyShortcutHasOneOwnerWhereverTheFocusIs() {
        Editor editor;
        CapturingOutput out;
        MainWindow frame{editor};
        FileWindows files(editor, frame);
        InstallEveryWindow(editor, frame);
        frame.resize(1400, 900);
        frame.show();
        editor.link.setOutput(&out);
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        QList<QKeySequence> keys;
        for (QAction* a : frame.findChildren<QAction*>())
            for (const QKeySequence& k : a->shortcuts())
                if (!keys.contains(k) && !systemMenuAction(a)) keys << k;
        std::map<QKeySequence, QAction*> menuEntries;
        for (QAction* a : frame.menuBar()->findChildren<QAction*>())
            for (const QKeySequence& k : a->shortcuts()) menuEntries[k] = a;  // Redo has two
        QVERIFY(menuEntries.count(QKeySequence("Ctrl+T")) && menuEntries.count(QKeySequence(Qt::Key_F6)));

        // Where the keyboard can be: the frame, and every control of every window.
        std::vector<QWidget*> windows{&frame};
        for (QMdiSubWindow* sub : frame.mdi()->subWindowList()) windows.push_back(sub);
        for (QDockWidget* dock : frame.findChildren<QDockWidget*>()) windows.push_back(dock);
        ShortcutCatcher catcher;
        QStringList walked;
        for (QWidget* window : windows) {
            auto* sub = qobject_cast<QMdiSubWindow*>(window);
            if (sub) {
                sub->show();
                frame.mdi()->setActiveSubWindow(sub);
            }
            std::vector<QWidget*> targets{window};
            if (window != &frame)
                for (QWidget* w : window->findChildren<QWidget*>())
                    if (w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus && !isTextBox(w))
                        targets.push_back(w);
            for (QWidget* target : targets) {
                target->setFocus();
                if (!target->hasFocus()) continue;
                walked << describe(target);
                for (const QKeySequence& key : keys) {
                    QAction* expected = ownAction(target, &frame, key);
                    if (!expected && menuEntries.count(key)) expected = menuEntries[key];
                    if (expected && !expected->isEnabled()) expected = nullptr;  // a disabled command stays still
                    catcher.hits.clear();
                    QTest::keyClick(frame.windowHandle(), key[0].key(), key[0].keyboardModifiers());
                    const QString where = key.toString() + " on " + describe(target);
                    QVERIFY2(catcher.hits.size() <= 1, qPrintable(where));
                    QVERIFY2(catcher.hits.empty() || !catcher.hits[0].ambiguous, qPrintable("ambiguous: " + where));
                    QAction* got = catcher.hits.empty() ? nullptr : catcher.hits[0].action;
                    QVERIFY2(got == expected, qPrintable(where + ": got " + (got ? got->text() : "nothing") +
                                                         ", expected " + (expected ? expected->text() : "nothing")));
                }
            }
            if (sub) sub->hide();
        }
        // The walk met the librarians' lists and the bank grids.
        for (const char* met : {"melkora::Grid PTGrid in Lib_Ptch_frame", "melkora::Grid PCGrid in Bn_PATCH_frame"})
            QVERIFY2(walked.contains(met), met);
    }

    // Esc closes every child window as it closes a dialog; the windows a mode
    // arranges stay.
    void escapeClosesEditorWindows() {
        Editor editor;
        CapturingOutput out;
        MainWindow frame{editor};
        InstallEveryWindow(editor, frame);
        frame.resize(1400, 900);
        frame.show();
        editor.link.setOutput(&out);
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        const QStringList modeWindows{"D_Perform", "D_Part",  "Bn_PERF", "F_Patch",   "E_Tone",
                                      "G_Partial", "Bn_PATCH", "RR_Rhythm", "R_Tone", "Bn_RHYTHM"};
        QStringList closed;
        for (QMdiSubWindow* sub : frame.mdi()->subWindowList()) {
            sub->show();
            frame.mdi()->setActiveSubWindow(sub);
            // The keyboard on the window's first control, as a click leaves it
            // (a drop-down list keeps Esc for its pop-up).
            QWidget* target = sub->widget();
            for (QWidget* w : sub->widget()->findChildren<QWidget*>())
                if (w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus && !isTextBox(w) &&
                    !qobject_cast<QComboBox*>(w)) {
                    target = w;
                    break;
                }
            target->setFocus();
            QTest::keyClick(frame.windowHandle(), Qt::Key_Escape);
            const QString name = sub->widget()->objectName();
            QVERIFY2(sub->isVisible() == modeWindows.contains(name), qPrintable(name + " on " + describe(target)));
            if (!sub->isVisible()) closed << name;
            sub->hide();
        }
        for (const char* name : {"E_TVF", "H_MFX", "Lib_Ptch", "D_Midi", "A_SYS", "W_WaveSel"})
            QVERIFY2(closed.contains(name), name);
    }

    // After a modal window closes, the keyboard is back on the control that
    // had it: the window that opened it, the mode keys and the notes answer.
    void focusReturnsToTheOpenerAfterAModalWindow() {
        Fixture f;
        QVERIFY(QTest::qWaitForWindowActive(&f.frame));
        auto* opener = new QPushButton("Opener");
        f.frame.addChildWindow("Opener", opener);
        f.frame.showChild("Opener");
        opener->setFocus();
        QVERIFY(opener->hasFocus());
        MessageWindow* box = f.frame.ShowMessage("Hello", true);
        QVERIFY(QTest::qWaitForWindowActive(box));
        QTest::keyClick(box, Qt::Key_Return);  // its "OK"
        QTRY_VERIFY(!box || !box->isVisible());
        QTRY_VERIFY(f.frame.isActiveWindow());
        QVERIFY(opener->hasFocus());
        f.clear();
        QTest::keyPress(f.window(), Qt::Key_X);
        QTest::keyRelease(f.window(), Qt::Key_X);
        QCOMPARE(f.out.shorts, (std::vector<SentShort>{{144, 48, 100}, {128, 48, 0}}));
        f.key(Qt::Key_F6);
        QCOMPARE(f.editor.ctx.mode, int(PatchMode));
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
