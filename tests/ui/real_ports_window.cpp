// The editor's windows against `melkora-cli instrument` on real MIDI ports
// of a JACK server of the test's own: the MIDI setup window lists the
// instrument like hardware and connects to it, the receive window receives
// the performance buffer, and the instrument ended with SIGTERM in the middle
// of a transfer leaves the editor working. Skipped where JACK cannot start,
// unless CI is set.
#include <QAction>
#include <QProcess>
#include <QtTest>

#include "../jack_server.h"
#include "device_link/rtmidi_backend.h"
#include "device_link/ui/midi_setup_window.h"
#include "memory/bulk_receive.h"
#include "memory/ui/receive_window.h"
#include "shell/editor.h"
#include "shell/ui/main_window.h"

using namespace melkora;

namespace {

const char* const OnlineTitle = "MIDI OK - Roland XV-5080, Soft Ver.01.00 *** Dev. ID: 17";

// The performance buffer as the editor received it from the in-process instrument.
Bytes InProcessBuffer() {
    Editor ed;
    ed.midi.Load();
    RunUntilQuiet(ed, true, std::chrono::milliseconds(500));
    if (!RunBulkReceive(ed, ReceivePerformanceBuffer, true, std::chrono::milliseconds(3000)).complete) return {};
    return BuildDataFile(ed.images, ed.ctx, FileKind::Buffer);
}

}  // namespace

class RealPortsWindowTest : public QObject {
    Q_OBJECT

    melkora::testing::JackServer server;
    QString name = "XV Window Test";

    // `melkora-cli instrument` on the server, once it printed its port name.
    bool startInstrument(QProcess& instrument) {
        instrument.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        instrument.start(MELKORA_CLI, {"instrument", "--name", name});
        if (!instrument.waitForStarted(5000)) return false;
        while (!instrument.canReadLine())
            if (!instrument.waitForReadyRead(5000)) return false;
        return instrument.readLine().trimmed() == name;
    }

private slots:
    void initTestCase() {
        std::string why;
        if (server.start(&why)) return;
        if (melkora::testing::RealPortsRequired())
            QFAIL(("CI needs a JACK server for the real-port tests: " + why).c_str());
        QSKIP(("no JACK server here (" + why + "); real-port window tests skipped").c_str());
    }

    void setupWindowConnectsAndTheBufferArrives() {
        QProcess instrument;
        QVERIFY(startInstrument(instrument));
        RtMidiBackend hardware;
        Editor editor;
        editor.midiSystem.addBackend(&hardware, true);
        MainWindow frame(editor);
        InstallReceiveWindows(editor, frame);
        frame.resize(1024, 700);
        frame.show();
        frame.showMidiSetup();
        MidiSetupWindow* setup = frame.midiSetup();
        QVERIFY(setup);

        // The instrument is listed like hardware under the names JACK gives it.
        const int in = FindPort(editor.midi.inList, name.toStdString());
        const int out = FindPort(editor.midi.outList, name.toStdString());
        QVERIFY2(in >= 0 && out >= 0, "the instrument is not listed");
        setup->cbi->setCurrentIndex(in);
        setup->cbo->setCurrentIndex(out);
        setup->Enable_IO->click();
        QTRY_COMPARE_WITH_TIMEOUT(setup->windowTitle(), QString(OnlineTitle), 5000);
        QCOMPARE(frame.statusPanel(1), QString("ON-LINE"));

        const Bytes expected = InProcessBuffer();
        QVERIFY(!expected.empty());
        editor.ctx.mode = PerformanceMode;
        frame.entry("mnuReceive")->trigger();
        auto* receive = frame.findChild<ReceiveWindow*>("Com_Rec");
        QVERIFY(receive && receive->isVisible());
        receive->choiceBox(ReceivePerformanceBuffer)->click();
        receive->startButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(BuildDataFile(editor.images, editor.ctx, FileKind::Buffer) == expected, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(receive->progressBar()->value(), 31, 5000);
        receive->secondButton()->click();  // STOP
        instrument.terminate();
        QVERIFY(instrument.waitForFinished(5000));
        QCOMPARE(instrument.exitCode(), 0);
    }

    void instrumentEndedMidTransferLeavesTheEditorWorking() {
        QProcess instrument;
        QVERIFY(startInstrument(instrument));
        RtMidiBackend hardware;
        Editor editor;
        editor.midiSystem.addBackend(&hardware, true);
        editor.ports.inputPort = FindPort(editor.midiSystem.inputNames(), name.toStdString());
        editor.ports.outputPort = FindPort(editor.midiSystem.outputNames(), name.toStdString());
        MainWindow frame(editor);
        InstallReceiveWindows(editor, frame);
        frame.resize(1024, 700);
        frame.show();
        QTRY_COMPARE_WITH_TIMEOUT(frame.midiSetup()->windowTitle(), QString(OnlineTitle), 5000);

        frame.entry("mnuReceive")->trigger();
        auto* receive = frame.findChild<ReceiveWindow*>("Com_Rec");
        receive->choiceBox(ReceiveAllUser)->click();
        receive->startButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(receive->progressBar()->value() >= 2, 20000);
        instrument.terminate();  // SIGTERM
        QVERIFY(instrument.waitForFinished(5000));
        QCOMPARE(instrument.exitStatus(), QProcess::NormalExit);
        QCOMPARE(instrument.exitCode(), 0);

        // The chain stops where the answers stopped; the window waits for the user.
        QTest::qWait(300);
        const int stoppedAt = receive->progressBar()->value();
        QTest::qWait(1000);
        QCOMPARE(receive->progressBar()->value(), stoppedAt);
        QVERIFY(receive->statusLine() != "Received!");
        QCOMPARE(receive->secondButton()->text(), QString("STOP"));
        receive->secondButton()->click();
        QCOMPARE(receive->secondButton()->text(), QString("EXIT"));
        receive->secondButton()->click();
        QVERIFY(!receive->isVisible());

        // The link is tested again and nothing answers.
        frame.midiSetup()->Test_IO->click();
        QTest::qWait(500);
        QCOMPARE(frame.midiSetup()->windowTitle(), QString("Midi Setup"));
        QCOMPARE(frame.statusPanel(1), QString("OFF-LINE"));
    }
};

QTEST_MAIN(RealPortsWindowTest)
#include "real_ports_window.moc"
