/*
 * Drives the patch-mode windows through simulated clicks, keys and menu choices, then checks what
 * they show and which SysEx messages leave the editor. Most tests use Fixture, which writes values
 * straight into the editor's buffer image and records every outgoing message without an
 * instrument. The other tests use Live, which loads the built-in instrument first, so requests get
 * answers that come back through the editor's queue. Pump drains both Qt's event loop and that
 * queue, so answers and the requests they trigger can chain. dataSets keeps only the data-set
 * messages, so tests compare the edits and ignore the requests.
 */
#include <QApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTimer>
#include <QtTest>

#include "window_test_helpers.h"
#include "device_link/sysex.h"
#include "effects/ui/effect_windows.h"
#include "memory/ui/progress_window.h"
#include "patch/ui/envelope_windows.h"
#include "patch/ui/patch_window.h"
#include "patch/ui/patch_windows.h"
#include "patch/ui/tone_windows.h"
#include "shell/editor.h"
#include "shell/ui/main_window.h"

using namespace melkora;
using melkora::testing::ClickRow;
using melkora::testing::ChooseFromNextMenu;
using melkora::testing::Hex;

namespace {

// Runs the editor's event loop and its MIDI queue until the built-in
// instrument's answers and what they ask for are in.
void Pump(Editor& ed) {
    // Fifty rounds leave room for answers that queue further requests. Each round drains Qt's
    // events first and then the editor's own queue.
    for (int i = 0; i < 50; ++i) {
        QCoreApplication::processEvents();
        ed.uiQueue.runPending();
    }
}

}  // namespace

class PatchWindowsTest : public QObject {
    Q_OBJECT

    struct Fixture {
        // Declared before frame, because the frame's initialiser takes the editor by reference.
        Editor ed;
        MainWindow frame{ed};
        // Every outgoing message, appended by the onSent hook set in the constructor. Tests clear
        // it to drop traffic from opening windows.
        std::vector<Bytes> sent;
        Fixture() {
            InstallPatchWindows(ed, frame);
            InstallToneWindows(ed, frame);
            InstallPatchWindow(ed, frame);
            frame.resize(1200, 900);
            frame.show();
            ed.ctx.mode = PatchMode;
            // The hook captures this, so a Fixture must stay where it was built for as long as the
            // editor can send.
            ed.link.onSent = [this](const Bytes& m) { sent.push_back(m); };
        }
        // Null when no child has that object name.
        PatchEditorWindow* window(const char* name) { return frame.findChild<PatchEditorWindow*>(name); }
        // Keeps only messages whose byte 5, the command byte, equals CmdDT1, rendered as spaced
        // hex. Requests made when windows open are not included, so an empty result means no edit
        // was sent.
        std::vector<std::string> dataSets() const {
            std::vector<std::string> out;
            for (const Bytes& m : sent)
                if (m.size() > 5 && m[5] == CmdDT1) out.push_back(Hex(m));
            return out;
        }
        // Writes one byte directly into the buffer image of the patch common block in the mode
        // slot. This bypasses the dispatcher, so nothing is sent.
        void setCommonByte(int offset, int value) {
            ed.images.setByte(ImageId::Buffer, MemoryImages::ImageOffset(Area::PatchSlot, ModeSlot, block::Common, 0) + offset,
                              static_cast<std::uint8_t>(value));
        }
    };

    // The patch windows against the built-in instrument, the frame shown.
    struct Live {
        Editor ed;
        // Member order matters here. Because this member is initialised after ed and before frame,
        // the built-in instrument is loaded and its queued answers run before the main window is
        // built.
        const bool connected = Connect(ed);
        MainWindow frame{ed};
        Live() {
            InstallPatchWindows(ed, frame);
            InstallToneWindows(ed, frame);
            InstallPatchWindow(ed, frame);
            frame.resize(1200, 900);
            frame.show();
        }
        static bool Connect(Editor& ed) {
            ed.midi.Load();
            ed.uiQueue.runPending();
            // Always true. The member exists only so that Connect runs during member
            // initialisation.
            return true;
        }
    };

private slots:
    void fillingShowsTheImageAndSendsNothing() {
        Fixture f;
        f.setCommonByte(14, 100);
        f.setCommonByte(31, 7);
        f.setCommonByte(32, 8);
        f.frame.ShowPatchEditor(0);
        PatchEditorWindow* w = f.window("F_ComOut");
        QVERIFY(w && w->isVisible());
        // A plain byte shows as its own value.
        QCOMPARE(w->panelOf(14)->text(14), QString("100"));
        // With bytes 31 and 32 set as above, parameter 31 shows 120, and the slider agrees with
        // the text.
        QCOMPARE(w->panelOf(31)->text(31), QString("120"));
        QCOMPARE(w->panelOf(31)->slider(31)->value(), 120);
        // Filling the window from the image sends no data set.
        QVERIFY(f.dataSets().empty());
    }

    void sliderKeysMenusAndSwitchesSendOneMessageEach() {
        Fixture f;
        f.setCommonByte(14, 100);
        f.frame.ShowPatchEditor(0);
        ParamPanel* panel = f.window("F_ComOut")->panelOf(14);
        ParamSlider* level = panel->slider(14);
        level->setFocus();
        // Up raises 100 to 101, which is the value 0x65 at offset 0x0E in the first expected
        // message.
        QTest::keyClick(level, Qt::Key_Up);
        // The menu choice is armed before the click that opens the menu.
        ChooseFromNextMenu("POLY");
        QTest::mouseClick(panel->valueLabel(22), Qt::LeftButton);
        QTest::mouseClick(panel->switchPanel(25), Qt::LeftButton);
        // Each message addresses 1F 00 00 plus the parameter offset: 14 is 0E, 22 is 16 and 25 is
        // 19. The value byte follows, then the checksum before F7.
        const std::vector<std::string> expected{"F0 41 10 00 10 12 1F 00 00 0E 65 6E F7",
                                                "F0 41 10 00 10 12 1F 00 00 16 01 4A F7",
                                                "F0 41 10 00 10 12 1F 00 00 19 01 47 F7"};
        QCOMPARE(f.dataSets(), expected);
        QCOMPARE(panel->text(14), QString("101"));
        QCOMPARE(panel->text(22), QString("POLY"));
        QCOMPARE(panel->switchPanel(25)->text(), QString("ON"));
    }

    void matrixDestinationAndSplitKeyMenus() {
        Fixture f;
        f.frame.ShowPatchEditor(1);
        ParamPanel* matrix2 = f.window("F_PchMatrix")->panelOf(57);
        ChooseFromNextMenu("FXM");
        QTest::mouseClick(matrix2->valueLabel(57), Qt::LeftButton);
        // FXM is the value 0x1D at offset 57, which is 0x39.
        QCOMPARE(f.dataSets(), std::vector<std::string>{"F0 41 10 00 10 12 1F 00 00 39 1D 0B F7"});
        QCOMPARE(matrix2->text(57), QString("FXM"));

        // A split key's output menu has no "TONE"; the common one has.
        f.ed.ctx.currentSKey = 87;
        f.frame.ShowPatchEditor(51);
        PatchEditorWindow* split = f.window("G_Split");
        QCOMPARE(split->windowTitle(), QString("S-Key:C8 Split Key"));
        QStringList offered;
        // The zero-delay timer fires from the event loop after the click has opened the popup. It
        // collects the offered entries and closes the menu without choosing one.
        QTimer::singleShot(0, [&offered] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) return;
            for (QAction* a : menu->actions()) offered << a->text();
            menu->close();
        });
        QTest::mouseClick(split->panelOf(11)->valueLabel(11), Qt::LeftButton);
        QCOMPARE(offered, (QStringList{"MFX", "A", "B", "OUT 1", "OUT 2", "OUT 3", "OUT 4"}));
    }

    void toneOverviewOpensGroupEditors() {
        Fixture f;
        f.frame.showChild("E_Tone");
        auto* tone = f.frame.findChild<ToneOverviewWindow*>("E_Tone");
        QCOMPARE(tone->toneNumber(), QString("TONE 1"));
        QTest::mouseClick(tone->valueLabel(14), Qt::LeftButton);  // a send level
        QVERIFY(f.window("E_Send")->isVisible());
        QTest::mouseClick(tone->groupCaption(8), Qt::LeftButton);  // "LFO 2"
        QVERIFY(f.window("E_LFO")->isVisible());
        QVERIFY(!f.window("E_Send")->isVisible());
        // Another tone: the overview and the open editor both follow.
        QTest::mouseClick(tone->toneButtons()->member(3), Qt::LeftButton);
        // Tone buttons count from 0, so member 3 gives TONE 4 and the open editor's title T:4.
        QCOMPARE(tone->toneNumber(), QString("TONE 4"));
        QCOMPARE(f.window("E_LFO")->windowTitle(), QString("T:4 LFO "));
        // A caption opens what its value opens.
        QTest::mouseClick(tone->findChild<QLabel*>("caption14"), Qt::LeftButton);
        QVERIFY(f.window("E_Send")->isVisible());
        f.ed.ctx.mode = RhythmMode;
        tone->fill();
        // In rhythm mode, refilling the tone overview hides it.
        QVERIFY(!tone->isVisible());
    }

    void partialKeySelectionRequestsTheSplitKey() {
        Fixture f;
        f.frame.showChild("G_Partial");
        auto* partial = f.frame.findChild<PartialWindow*>("G_Partial");
        // Drops the requests sent while the window opened, so only the key click's message is
        // counted.
        f.sent.clear();
        const QRectF a0 = partial->keys()->keyRect(21);
        QTest::mouseClick(partial->keys(), Qt::LeftButton, {}, a0.center().toPoint() + QPoint(0, 10));
        // Key 21 maps to split-key index 0, and exactly one RQ1 follows for that key.
        QCOMPARE(f.ed.ctx.currentSKey, 0);
        QCOMPARE(partial->toneNumber(), QString("21:  A0"));
        QCOMPARE(f.sent.size(), std::size_t{1});
        QCOMPARE(QString::fromStdString(Hex(f.sent[0])), QString("F0 41 10 00 10 11 1F 00 30 00 00 00 00 0C 25 F7"));
    }

    void patchWindowRenameSelectionAndEffectClicks() {
        Fixture f;
        f.frame.SelectMode(PatchMode);
        auto* patch = f.frame.findChild<PatchWindow*>("F_Patch");
        QVERIFY(patch->isVisible());
        f.sent.clear();
        QTest::mouseClick(patch->nameLabel(), Qt::LeftButton);
        QVERIFY(patch->renameBox()->isVisible());
        QTest::keyClicks(patch->renameBox(), "Strings");
        QTest::keyClick(patch->renameBox(), Qt::Key_Return);
        QVERIFY(!patch->renameBox()->isVisible());
        // One message per change of the text; the last holds the whole name padded to 12.
        const std::vector<std::string> names = f.dataSets();
        // "Strings" has seven letters, and each keystroke changes the text, so there are seven
        // data sets.
        QCOMPARE(names.size(), std::size_t{7});
        QCOMPARE(QString::fromStdString(names.back()),
                 QString("F0 41 10 00 10 12 1F 00 00 00 53 74 72 69 6E 67 73 20 20 20 20 20 57 F7"));
        // The label shows the name padded with spaces to twelve characters.
        QCOMPARE(patch->nameLabel()->text(), QString("Strings     "));

        f.ed.selector.SelectPatch(87, 65, 4);
        // Program 4 displays as 005, and the first two values show as the PR-B bank.
        QCOMPARE(patch->numberLabel()->text(), QString("PR-B:005"));

        // Every common caption opens the common output editor, a menu parameter's too.
        QTest::mouseClick(patch->findChild<QLabel*>("caption13"), Qt::LeftButton);
        QVERIFY(f.window("F_ComOut")->isVisible());

        // A click on the chorus level closes the open editor and opens nothing.
        f.frame.ShowPatchEditor(30);
        QVERIFY(f.window("E_LFO")->isVisible());
        QTest::mouseClick(patch->effectLabel(EffectKind::Chorus, 1), Qt::LeftButton);
        QVERIFY(!f.window("E_LFO")->isVisible());
        // The chorus click opened none of the other patch editors either.
        for (const char* name : {"F_ComOut", "F_PchMatrix", "E_TonePar", "E_Send", "E_CntSw", "G_Split"})
            QVERIFY2(!f.window(name)->isVisible(), name);

        // A MULTI-PARTIAL patch hides the tone mix table button and the tone switches.
        QVERIFY(patch->button(3)->isVisible());
        {
            DisplayGuard guard(f.ed.ctx);
            // Byte 13 set to 1 is the MULTI-PARTIAL structure; the receive test below sets the
            // same byte. The change is made inside a DisplayGuard.
            f.ed.patch.SetCommonParam(13, 1);
        }
        QVERIFY(!patch->button(3)->isVisible());
    }

    // As a user would: patch mode against the built-in instrument, a cutoff
    // change, a tone switch and a new name; the instrument holds each.
    void editsReachTheInstrument() {
        Editor ed;
        ed.midi.Load();  // the built-in virtual instrument
        // Runs the instrument's answers to the load before the frame exists.
        ed.uiQueue.runPending();
        MainWindow frame{ed};
        InstallPatchWindows(ed, frame);
        InstallToneWindows(ed, frame);
        InstallPatchWindow(ed, frame);
        frame.resize(1200, 900);
        frame.show();
        frame.SelectMode(PatchMode);
        // Runs the answers to what entering patch mode asked for.
        ed.uiQueue.runPending();
        frame.ShowPatchEditor(41);
        ed.uiQueue.runPending();
        auto* tvf = frame.findChild<EnvelopeWindow*>("E_TVF");
        ParamSlider* cutoff = tvf->slider(73);
        QVERIFY(cutoff);
        cutoff->setFocus();
        // Five Up presses move the cutoff from 0 to 5, and the instrument must end up holding that
        // same value.
        for (int i = 0; i < 5; ++i) QTest::keyClick(cutoff, Qt::Key_Up);
        auto* patch = frame.findChild<PatchWindow*>("F_Patch");
        // Tone mix table offset 14, later read back from the instrument as 1.
        QTest::mouseClick(patch->toneSwitches()->switchPanel(14), Qt::LeftButton);
        QTest::mouseClick(patch->nameLabel(), Qt::LeftButton);
        QTest::keyClicks(patch->renameBox(), "Warm Pad");
        QTest::keyClick(patch->renameBox(), Qt::Key_Return);
        ed.uiQueue.runPending();
        // The virtual instrument's own memory, held apart from the editor's images.
        const MemoryImages& inst = ed.virtualXV.memory;
        QCOMPARE(int(inst.FetchByte(Area::PatchSlot, ModeSlot, block::Tone, 0, 73)), cutoff->value());
        QCOMPARE(cutoff->value(), 5);
        QCOMPARE(int(inst.FetchByte(Area::PatchSlot, ModeSlot, block::Tmt, 0, 14)), 1);
        const Bytes name = inst.FetchBlock(Area::PatchSlot, ModeSlot, block::Common, 0, 0, 12);
        QCOMPARE(QString::fromLatin1(reinterpret_cast<const char*>(name.data()), 12), QString("Warm Pad    "));
        // The editor's copy of the name matches what the instrument stored.
        QCOMPARE(ed.images.FetchBlock(Area::PatchSlot, ModeSlot, block::Common, 0, 0, 12), name);
    }

    // An edit received from the instrument moves the slider; the user's own drag is left alone.
    void receivedValuesMoveSliders() {
        Fixture f;
        f.frame.ShowPatchEditor(12);
        ParamPanel* panel = f.window("E_TonePar")->panelOf(0);
        {
            DisplayGuard guard(f.ed.ctx);
            f.ed.patch.SetToneParam(0, 0, 90);
        }
        // Slider and text follow the value, and no data set is echoed back.
        QCOMPARE(panel->slider(0)->value(), 90);
        QCOMPARE(panel->text(0), QString("90"));
        QVERIFY(f.dataSets().empty());
    }

    void toneButtonsChangeTheToneForEveryEditor() {
        Fixture f;
        f.frame.ShowPatchEditor(30);
        PatchEditorWindow* lfo = f.window("E_LFO");
        QVERIFY(lfo->isVisible());
        f.sent.clear();
        // Member 2 selects tone index 2, which the title shows as T:3.
        QTest::mouseClick(lfo->toneButtons()->member(2), Qt::LeftButton);
        QCOMPARE(f.ed.ctx.currentTone, 2);
        QCOMPARE(lfo->windowTitle(), QString("T:3 LFO "));
        // The window asks the instrument for the tone it now shows.
        QCOMPARE(f.sent.size(), std::size_t{1});
        // left(29) keeps the first ten bytes, three characters each less the final space. Byte 8,
        // 24, selects tone index 2.
        QCOMPARE(QString::fromStdString(Hex(f.sent[0])).left(29), QString("F0 41 10 00 10 11 1F 00 24 00"));
        // Showing another patch editor hides the LFO editor.
        f.frame.ShowPatchEditor(0);  // one patch editor at a time
        QVERIFY(!lfo->isVisible());
        f.ed.ctx.mode = PerformanceMode;
        f.ed.ctx.currentPart = 4;
        f.frame.ShowPatchEditor(12);
        // In performance mode the title adds the part, counted from one, so currentPart 4 shows as
        // Part 5.
        QCOMPARE(f.window("E_TonePar")->windowTitle(), QString("T:3 [Part 5] Patch Tone Parameters"));
    }

    // Against the built-in instrument: a click on a tone asks for it once,
    // however many open windows show the tone; RECEIVE runs its progress job,
    // which asks for the whole patch and ends with nothing left to follow.
    void toneClicksAskOnceAndReceiveEndsItsChain() {
        Live live;
        Editor& ed = live.ed;
        MainWindow& frame = live.frame;
        // Parented to the frame, which owns and deletes it.
        auto* progress = new ProgressWindow(ed, &frame);
        frame.SelectMode(PatchMode);
        frame.showChild("E_Tone");
        frame.ShowPatchEditor(30);
        auto* overview = frame.findChild<ToneOverviewWindow*>("E_Tone");
        auto* lfo = frame.findChild<PatchEditorWindow*>("E_LFO");
        QVERIFY(overview->isVisible() && lfo->isVisible());
        auto pump = [&ed] { Pump(ed); };
        // Drains what opening the windows asked for before requests are recorded.
        pump();
        std::vector<std::string> asked;
        ed.link.onSent = [&](const Bytes& m) {
            // Records only RQ1 requests, trimmed to their first ten bytes.
            if (m.size() > 5 && m[5] == CmdRQ1) asked.push_back(Hex(m).substr(0, 29));
        };
        QTest::mouseClick(overview->toneButtons()->member(2), Qt::LeftButton);
        // The overview and the LFO editor both show this tone, yet only one request goes out.
        QCOMPARE(asked, std::vector<std::string>{"F0 41 10 00 10 11 1F 00 24 00"});
        asked.clear();
        QTest::mouseClick(lfo->toneButtons()->member(1), Qt::LeftButton);
        // Tone index 1 gives address byte 22, where index 2 gave 24.
        QCOMPARE(asked, std::vector<std::string>{"F0 41 10 00 10 11 1F 00 22 00"});
        pump();

        asked.clear();
        auto* patch = frame.findChild<PatchWindow*>("F_Patch");
        QTest::mouseClick(patch->button(0), Qt::LeftButton);
        QVERIFY(progress->isVisible());
        QVERIFY(asked.empty());  // the job starts on the progress window's timer
        // Advancing the manual scheduler fires the progress window's timer, which starts the
        // receive job.
        ed.manualScheduler.advance(10);
        QCOMPARE(progress->labelText(), QString("Receiving..."));
        pump();
        // Common, MFX, chorus, reverb, tone mix table, tones 1 to 4.
        QCOMPARE(asked.size(), std::size_t{9});
        QCOMPARE(asked.front(), std::string("F0 41 10 00 10 11 1F 00 00 00"));
        QCOMPARE(asked.back(), std::string("F0 41 10 00 10 11 1F 00 26 00"));
        // After the last answer the progress window closes and the sequence state returns to idle.
        QVERIFY(!progress->isVisible());
        QCOMPARE(ed.sequenceState, int(SeqIdle));
    }

    // F6 with an old image in the data folder: the patch window shows the
    // tone switches and the effects the instrument holds.
    void enteringPatchModeShowsWhatTheInstrumentHolds() {
        Live live;
        Editor& ed = live.ed;
        MainWindow& frame = live.frame;
        MemoryImages& inst = ed.virtualXV.memory;
        // Base of the tone mix table. The four tone switches below sit nine bytes apart.
        const int tmt = MemoryImages::ImageOffset(Area::PatchSlot, ModeSlot, block::Tmt, 0);
        const int switches[] = {5, 14, 23, 32};
        // The instrument holds each switch on while the editor's image holds it off, so ON can
        // only come from a receive.
        for (int offset : switches) {
            inst.setByte(ImageId::Buffer, tmt + offset, 1);
            ed.images.setByte(ImageId::Buffer, tmt + offset, 0);
        }
        inst.setByte(ImageId::Buffer, MemoryImages::ImageOffset(Area::PatchSlot, ModeSlot, block::Chorus, 0), 2);
        // The instrument's system block holds the selection PR-B:005.
        const int select = MemoryImages::ImageOffset(Area::System, 0, block::Common, 0) + 18;
        for (int i = 0; i < 3; ++i) inst.setByte(ImageId::Buffer, select + i, std::array{87, 65, 4}[i]);
        // The editor holds chorus type 0 and the instrument holds 2, so DELAY has to come from the
        // instrument.
        ed.images.setByte(ImageId::Buffer, MemoryImages::ImageOffset(Area::PatchSlot, ModeSlot, block::Chorus, 0), 0);
        // Key events go to the frame's native window, so it must be exposed first.
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QTest::keyClick(frame.windowHandle(), Qt::Key_F6);
        QCOMPARE(ed.ctx.mode, int(PatchMode));
        Pump(ed);
        auto* patch = frame.findChild<PatchWindow*>("F_Patch");
        QVERIFY(patch->isVisible());
        for (int offset : switches) QCOMPARE(patch->toneSwitches()->switchPanel(offset)->text(), QString("ON"));
        QCOMPARE(patch->effectLabel(EffectKind::Chorus, 0)->text(), QString("DELAY"));
        QCOMPARE(patch->numberLabel()->text(), QString("PR-B:005"));
    }

    // The effect summary follows an MFX type chosen in the MFX window, a
    // reverb type turned on the instrument's panel and the chorus caption's
    // refresh of the first chorus bytes.
    void effectSummaryFollowsEditsReceivesAndRefreshes() {
        Live live;
        Editor& ed = live.ed;
        MainWindow& frame = live.frame;
        InstallEffectWindows(ed, frame);
        frame.SelectMode(PatchMode);
        Pump(ed);
        auto* patch = frame.findChild<PatchWindow*>("F_Patch");

        QTest::mouseClick(patch->effectLabel(EffectKind::Mfx, 0), Qt::LeftButton);
        auto* mfx = frame.findChild<MfxWindow*>("H_MFX");
        QVERIFY(mfx->isVisible());
        Pump(ed);
        // Row 14 of the MFX type list; the summary must show that row's text.
        ClickRow(mfx->typeList(), 14);
        QCOMPARE(patch->effectLabel(EffectKind::Mfx, 0)->text(), QString::fromStdString(ListText(ed.lists.MfxTypeList, 14)));

        const BlockRef reverb{Area::PatchSlot, ModeSlot, block::Reverb, 0};
        // A panel edit of value 2 at offset 0 of the reverb block.
        ed.virtualXV.PanelEdit(BlockAddress(reverb, 0), Bytes{2});
        Pump(ed);
        ed.manualScheduler.advance(1);  // the single-parameter receiver
        QCOMPARE(patch->effectLabel(EffectKind::Reverb, 0)->text(), QString("SRV ROOM"));

        const BlockRef chorus{Area::PatchSlot, ModeSlot, block::Chorus, 0};
        // Writes into the instrument only. The summary can change only after the caption's refresh
        // asks for these bytes.
        ed.virtualXV.memory.StoreBlock(chorus.area, chorus.selector, chorus.block, 0, 0, Bytes{1, 90, 0, 0});
        QTest::mouseClick(patch->findChild<PushPanel*>("PC_Chorusl"), Qt::LeftButton);
        Pump(ed);
        ed.manualScheduler.advance(1);
        QCOMPARE(patch->effectLabel(EffectKind::Chorus, 0)->text(), QString("CHORUS"));
        // The second stored byte, 90, appears as the chorus's second label.
        QCOMPARE(patch->effectLabel(EffectKind::Chorus, 1)->text(), QString("90"));
    }

    // A MULTI-PARTIAL patch arriving in patch mode brings its split-key list
    // in place of the tones, and a 4-TONES patch the tones again; the split
    // key editor names its key.
    void aReceivedStructureBringsItsOwnView() {
        Fixture f;
        f.frame.SelectMode(PatchMode);
        QVERIFY(f.frame.childVisible("E_Tone"));
        const BlockRef common{Area::PatchSlot, ModeSlot, block::Common, 0};
        // Simulates an incoming common block. It takes the whole current block, sized from the
        // catalogue, sets byte 13 to the structure type and dispatches it as a DT1.
        auto receive = [&f, &common](int type) {
            Bytes block = f.ed.images.FetchBlock(common.area, common.selector, common.block, 0, 0,
                                                 FindBlock(RecordKind::Patch, block::Common)->size);
            block[13] = static_cast<std::uint8_t>(type);
            f.ed.dispatcher.DispatchIncoming(BuildDT1(0x10, BlockAddress(common), block));
        };
        f.sent.clear();
        receive(1);
        // Type 1 replaces the tone overview with the partial window.
        QVERIFY(!f.frame.childVisible("E_Tone"));
        QVERIFY(f.frame.childVisible("G_Partial"));
        QVERIFY(f.dataSets().empty());  // nothing is sent back
        f.frame.ShowPatchEditor(51);
        PatchEditorWindow* split = f.window("G_Split");
        QVERIFY(split->isVisible());
        // The label shows split-key 0 as note 21, A0.
        QCOMPARE(split->keyLabel()->text(), QString("21: A0"));
        f.frame.hideChild("G_Split");
        // Hides the split editor and returns to the partial view, so the switch back to tones can
        // be observed.
        f.frame.showChild("G_Partial");
        receive(0);
        // Type 0 brings the tone overview back.
        QVERIFY(f.frame.childVisible("E_Tone"));
        QVERIFY(!f.frame.childVisible("G_Partial"));
    }
};

QTEST_MAIN(PatchWindowsTest)
#include "patch_windows_test.moc"
