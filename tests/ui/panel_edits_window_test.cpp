#include <QApplication>
#include <QtTest>

#include "device_link/sysex.h"
#include "patch/ui/envelope_windows.h"
#include "patch/ui/patch_windows.h"
#include "shell/editor.h"
#include "shell/ui/main_window.h"

using namespace melkora;

// Knobs turned on the instrument's panel, from the built-in instrument
// through the editor's receive and its timer into the open window.
class PanelEditsWindowTest : public QObject {
    Q_OBJECT

private slots:
    void aTurnedCutoffMovesTheOpenFilterWindow() {
        Editor ed;
        MainWindow frame{ed};
        // The instrument's messages arrive, and the editor's timers run.
        auto settle = [&] {
            for (int i = 0; i < 20; ++i) {
                QCoreApplication::processEvents();  // the frame posts the instrument's messages to the event loop
                ed.uiQueue.runPending();
                ed.manualScheduler.advance(1);
            }
        };
        ed.midi.Load();  // the built-in virtual instrument
        settle();
        InstallPatchWindows(ed, frame);
        frame.resize(1200, 900);
        frame.show();
        ed.ctx.mode = PatchMode;
        ed.ctx.currentTone = 1;
        frame.ShowPatchEditor(41);
        settle();
        auto* tvf = frame.findChild<EnvelopeWindow*>("E_TVF");
        QVERIFY(tvf && tvf->isVisible());
        std::vector<Bytes> sent;
        ed.link.onSent = [&](const Bytes& m) { sent.push_back(m); };

        constexpr Address cutoff{0x1F, 0x00, 0x22, 0x49};
        QVERIFY(ed.virtualXV.PanelEdit(cutoff, Bytes{100}));
        settle();
        QCOMPARE(int(ed.images.FetchByte(Area::PatchSlot, ModeSlot, block::Tone, 1, 73)), 100);
        QCOMPARE(tvf->slider(73)->value(), 100);
        QCOMPARE(int(ed.images.FetchByte(Area::PatchSlot, ModeSlot, block::Tone, 1, 73)), 100);

        // A sweep arriving at once ends at its last value.
        for (int v = 0; v < 128; ++v) ed.virtualXV.PanelEdit(cutoff, Bytes{static_cast<std::uint8_t>(v)});
        settle();
        QVERIFY(ed.dispatcher.parameterQueue.empty());
        QCOMPARE(tvf->slider(73)->value(), 127);
        QVERIFY(sent.empty());
        ed.link.onSent = nullptr;
    }
};

QTEST_MAIN(PanelEditsWindowTest)
#include "panel_edits_window_test.moc"
