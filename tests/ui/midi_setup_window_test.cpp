/*
 * Checks the MIDI setup window and the two message views against a frame whose editor starts on
 * the virtual instrument's ports. Each slot builds its own Editor and MainWindow. Online status
 * and window titles are awaited with QTRY_ because they change only after the instrument answers
 * asynchronously. The slots cover the window's controls and texts, the keyboard-port conflict, a
 * disable and enable cycle, and the Insert and Shift+Insert keys. They also check that each view
 * shows what was sent since when it comes to the front.
 */
#include <QComboBox>
#include <QGroupBox>
#include <QMdiSubWindow>
#include <QtTest>

#include "device_link/message_log.h"
#include "device_link/sysex.h"
#include "device_link/ui/message_windows.h"
#include "device_link/ui/midi_setup_window.h"
#include "shell/editor.h"
#include "shell/ui/main_window.h"

using namespace melkora;

class MidiSetupWindowTest : public QObject {
    Q_OBJECT
private slots:
    void startsOnlineWithTheVirtualInstrument();
    void showsEveryControlAndText();
    void refusesTheSamePortForKeyboardAndInstrument();
    void disableAndEnable();
    void messageViewsOpenWithInsertAndCloseWithEscape();
    void messageViewsRefillWhenBroughtToTheFront();
};

// Title both the setup window and its sub window show once the instrument has answered; shared by
// several slots.
static const char* const OnlineTitle = "MIDI OK - Roland XV-5080, Soft Ver.01.00 *** Dev. ID: 17";

void MidiSetupWindowTest::startsOnlineWithTheVirtualInstrument() {
    Editor editor;
    MainWindow frame(editor);
    frame.resize(1024, 700);
    frame.show();
    // The frame goes online by itself after show, with no setup call from the test.
    QTRY_COMPARE(frame.statusPanel(1), QString("ON-LINE"));
    MidiSetupWindow* setup = frame.midiSetup();
    QVERIFY(setup);
    QTRY_COMPARE(setup->windowTitle(), QString(OnlineTitle));
    QCOMPARE(setup->subWindow()->windowTitle(), QString(OnlineTitle));
    // The setup window exists from the start but its sub window stays hidden until asked for.
    QVERIFY2(!setup->subWindow()->isVisible(), "loaded hidden");
    QCOMPARE(setup->cbi->currentText(), QString(VirtualInstrument::PortName));
    QCOMPARE(setup->cbo->currentText(), QString(VirtualInstrument::PortName));
    QVERIFY(frame.lastMessage().isEmpty());
    // The first block the link asked for came back from the instrument.
    QTRY_COMPARE(editor.link.history().size(), std::size_t{1});
    QCOMPARE(frame.messageLineText(), QString());
}

void MidiSetupWindowTest::showsEveryControlAndText() {
    Editor editor;
    MainWindow frame(editor);
    frame.resize(1024, 700);
    frame.show();
    frame.showMidiSetup();
    MidiSetupWindow* w = frame.midiSetup();
    // showMidiSetup shows the sub window that stays hidden at start.
    QVERIFY(w->subWindow()->isVisible());
    QTRY_COMPARE(w->windowTitle(), QString(OnlineTitle));

    // Each row is a button by object name with its expected caption and tooltip; an empty tip
    // means the button has none.
    const struct {
        const char* name;
        const char* text;
        const char* tip;
    } controls[] = {
        {"Enable_IO", "Enable ", "Enable Melkora to access the MIDI port"},
        {"Disable_IO", "Disable", "Release the MIDI port (for use by non-multitasking MIDI software)"},
        {"Test_IO", "TEST", "Sends a device inquiry to the XV. Reply includes OS rev."},
        {"Exit_IO", "Close", "Closes this window"},
        {"ChKbd", "Activate", "Enable remapping of keybaord data to the XV"},
        {"CheckThru", "Midi Channel Thru", ""},
    };
    for (const auto& c : controls) {
        auto* b = w->findChild<QAbstractButton*>(c.name);
        QVERIFY2(b, c.name);
        QCOMPARE(b->text(), QString(c.text));
        QCOMPARE(b->toolTip(), QString(c.tip));
    }
    QCOMPARE(w->cbi->toolTip(), QString("Select MIDI port which will receive data "));
    QCOMPARE(w->cbo->toolTip(), QString("Select MIDI port which will transmit data"));
    QCOMPARE(w->cbk->toolTip(), QString("Select MIDI port from which Editor will remap keyboard data (for auditioning)"));
    QStringList labels;
    for (QLabel* l : w->findChildren<QLabel*>()) labels << l->text();
    // Every listed text must appear on some label in the window, in any order.
    for (const char* text : {"MIDI In ", "MIDI Out ", "Midi Port Access", "IMPORTANT: For XV to communicate with Melkora:",
                             "System MIDI :  Receive Sw =ON;  MIDI Tx - EditData=ON;    Utility Protect - System Exclusive Protect Sw=OFF"})
        QVERIFY2(labels.contains(text), text);
    QCOMPARE(w->findChild<QGroupBox*>("FrameKbd")->title(), QString("MIDI IN (Keyboard Controller) "));

    // Nothing clipped: every control gets at least the size it asks for.
    for (QWidget* c : w->findChildren<QWidget*>())
        if (c->isVisible() && !c->inherits("QComboBoxPrivateContainer") && c->parentWidget() == w) {
            QVERIFY2(c->width() >= c->minimumSizeHint().width(), qPrintable(c->objectName()));
            QVERIFY2(c->height() >= c->minimumSizeHint().height(), qPrintable(c->objectName()));
        }
    const int titleWidth = QFontMetrics(w->subWindow()->font()).horizontalAdvance(QString(OnlineTitle));
    // 60 pixels of margin beyond the title text leave room for the sub window's icon and close
    // button.
    QVERIFY2(w->subWindow()->width() >= titleWidth + 60, "the title fits beside the icon and close button");
    const QString png = QDir::temp().filePath("melkora_midi_setup.png");
    // A grab of the window is saved to the temp directory for visual inspection; a failed save
    // fails the slot.
    QVERIFY(w->subWindow()->grab().save(png));

    QTest::mouseClick(w->Exit_IO, Qt::LeftButton);
    QVERIFY(!w->subWindow()->isVisible());
    // Close hides the window but leaves the MIDI input open.
    QVERIFY2(editor.midi.MidiInX.isOpen(), "closing the window only hides it");
}

void MidiSetupWindowTest::refusesTheSamePortForKeyboardAndInstrument() {
    Editor editor;
    MainWindow frame(editor);
    frame.show();
    frame.showMidiSetup();
    MidiSetupWindow* w = frame.midiSetup();
    // At start the keyboard port equals the MIDI in port, so activating the keyboard remap must be
    // refused.
    QCOMPARE(w->cbk->currentIndex(), w->cbi->currentIndex());
    QTest::mouseClick(w->ChKbd, Qt::LeftButton);
    QCOMPARE(frame.lastMessage(), QString("Setting Keyboard Controller and Midi In XV to the same port is not allowed!"));
    QVERIFY(!w->ChKbd->isChecked());
    // The refusal shows a message, unchecks the box and leaves keyboardActivate off.
    QVERIFY(!editor.ports.keyboardActivate);
}

void MidiSetupWindowTest::disableAndEnable() {
    Editor editor;
    int writes = 0;
    // Replacing writeSettings with a counter shows how many times settings are saved.
    editor.writeSettings = [&] { ++writes; };
    MainWindow frame(editor);
    frame.show();
    frame.showMidiSetup();
    MidiSetupWindow* w = frame.midiSetup();
    QTRY_COMPARE(frame.statusPanel(1), QString("ON-LINE"));
    QTest::mouseClick(w->Disable_IO, Qt::LeftButton);
    QVERIFY(!w->Disable_IO->isEnabled());
    QVERIFY(w->Enable_IO->isEnabled());
    QCOMPARE(frame.statusPanel(1), QString("OFF-LINE"));
    // Disabling drops the online title back to the plain window name.
    QCOMPARE(w->windowTitle(), QString("Midi Setup"));
    QTest::qWait(20);
    // After a short wait the status is still off-line: nothing answers while the ports are closed.
    QCOMPARE(frame.statusPanel(1), QString("OFF-LINE"));  // no answer on closed ports
    QTest::mouseClick(w->Enable_IO, Qt::LeftButton);
    QVERIFY(!w->Enable_IO->isEnabled());
    // Enabling saves settings once, before the instrument's answer turns the status back to
    // on-line.
    QCOMPARE(writes, 1);
    QTRY_COMPARE(frame.statusPanel(1), QString("ON-LINE"));
    QTRY_COMPARE(w->windowTitle(), QString(OnlineTitle));
}

void MidiSetupWindowTest::messageViewsOpenWithInsertAndCloseWithEscape() {
    Editor editor;
    MainWindow frame(editor);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    // The frame must be the active window so the key clicks below reach its shortcuts.
    frame.activateWindow();
    QTRY_COMPARE(frame.statusPanel(1), QString("ON-LINE"));
    editor.link.SendDT1({0x10, 0x00, 0x00, 0x0C}, std::vector<std::uint8_t>{5});
    QCOMPARE(frame.messageLineText(), QString(" Syx: F0,41,10,0,10,12,10,0,0,C,5,5F,F7,"));

    QTest::keyClick(frame.windowHandle(), Qt::Key_Insert);
    LastComWindow* last = frame.lastCommandWindow();
    QVERIFY(last);
    QVERIFY(last->isVisible());
    QCOMPARE(last->windowTitle(), QString("Edit Sysex Command"));
    // The command window shows the last message without the message line's leading label and
    // trailing comma.
    QCOMPARE(last->text()->text(), QString("F0,41,10,0,10,12,10,0,0,C,5,5F,F7"));
    // Escape hides the window; it is not destroyed and stays reachable through lastCommandWindow.
    QTest::keyClick(last, Qt::Key_Escape);
    QVERIFY(!last->isVisible());

    QTest::keyClick(frame.windowHandle(), Qt::Key_Insert, Qt::ShiftModifier);
    LogMidiWindow* log = frame.midiLogWindow();
    QVERIFY(log);
    QVERIFY(log->isVisible());
    QCOMPARE(log->windowTitle(), QString("Midi Command Log"));
    QStringList lines = log->text()->toPlainText().split('\n', Qt::SkipEmptyParts);
    // The log holds one line per message sent, oldest first; the first line matches the link's
    // first history entry.
    QCOMPARE(lines.size(), 2);  // the system common request and the data set
    QCOMPARE(lines[1], QString("F0,41,10,0,10,12,10,0,0,C,5,5F,F7"));
    QCOMPARE(lines[0], QString::fromStdString(LastCommandText(editor.link.history().front())));
    // Escape is sent to the log's text widget, and it still hides the whole log window.
    QTest::keyClick(log->text(), Qt::Key_Escape);
    QVERIFY(!log->isVisible());
}

void MidiSetupWindowTest::messageViewsRefillWhenBroughtToTheFront() {
    Editor editor;
    MainWindow frame(editor);
    frame.resize(1024, 700);
    frame.show();
    QVERIFY(QTest::qWaitForWindowActive(&frame));
    QTRY_COMPARE(frame.statusPanel(1), QString("ON-LINE"));
    LastComWindow* last = frame.lastCommandWindow();
    LogMidiWindow* log = frame.midiLogWindow();
    QMdiSubWindow* lastFrame = frame.child("LastCom");
    QMdiSubWindow* logFrame = frame.child("LogMidi");
    // Without the move the log would cover the command window, and title-bar clicks would reach
    // only one of them.
    logFrame->move(0, 200);  // side by side, so that a click reaches each title bar
    const auto sendVolume = [&](std::uint8_t v) { editor.link.SendDT1({0x10, 0x00, 0x00, 0x0C}, std::vector<std::uint8_t>{v}); };
    const auto lastText = [&](std::uint8_t v) {
        // The expected text is built from the link's own device id, so it matches whatever id the
        // instrument reported.
        return QString::fromStdString(LastCommandText(BuildDT1(editor.link.deviceId(), {0x10, 0x00, 0x00, 0x0C}, Bytes{v})));
    };
    // The click point is 30 pixels in and halfway between the sub window's top and its inner
    // widget's top, which lies inside the title bar.
    const auto titleBar = [](QMdiSubWindow* sub) { return QPoint(30, sub->widget()->geometry().top() / 2); };

    sendVolume(1);
    QTest::keyClick(frame.windowHandle(), Qt::Key_Insert);
    QCOMPARE(last->text()->text(), lastText(1));
    QTest::keyClick(frame.windowHandle(), Qt::Key_Insert, Qt::ShiftModifier);
    // Shift+Insert brings the log to the front while the command window stays visible behind it.
    QCOMPARE(frame.mdi()->activeSubWindow(), logFrame);
    QVERIFY(lastFrame->isVisible());

    // A click on the title bar brings each window to the front with what was sent since.
    const struct {
        QMdiSubWindow* window;
        std::uint8_t value;
    } steps[] = {{lastFrame, 2}, {logFrame, 3}, {lastFrame, 4}};
    for (const auto& step : steps) {
        sendVolume(step.value);
        QTest::mouseClick(step.window, Qt::LeftButton, {}, titleBar(step.window));
        QCOMPARE(frame.mdi()->activeSubWindow(), step.window);
        if (step.window == lastFrame) {
            // The command window shows only the newest message; the log is checked by its last
            // line, since it keeps every earlier one.
            QCOMPARE(last->text()->text(), lastText(step.value));
        } else {
            QCOMPARE(log->text()->toPlainText().split('\n', Qt::SkipEmptyParts).last(), lastText(step.value));
        }
    }
}

// Same moc include requirement as for the other Q_OBJECT test class.
QTEST_MAIN(MidiSetupWindowTest)
#include "midi_setup_window_test.moc"
