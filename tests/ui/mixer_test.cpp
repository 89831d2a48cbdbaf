// The mixer panel in the frame, driven with the mouse and keys: the MIXER
// menu, the strip of each mode, rows chosen in the lists, the master dragged
// and right-clicked, mirrors while a slider is held, the File menu's script
// export.
#include <QDockWidget>
#include <QMenuBar>
#include <QtTest>
#include <filesystem>

#include "library/cubase_script.h"
#include "memory/file_io.h"
#include "shell/editor.h"
#include "shell/ui/controls.h"
#include "shell/ui/frame_dialogs.h"
#include "shell/ui/main_window.h"
#include "shell/ui/mixer_panel.h"
#include "shell_capture.h"
#include "window_test_helpers.h"

using melkora::testing::SliderGeometry;

using namespace melkora;

namespace {

// Offset of the tone level inside each tone block. storeLevels, the drag checks and SetToneParam
// all address the level through it, and the tone strip's first row shows it.
constexpr int ToneLevel = 0;


}  // namespace

class MixerTest : public QObject {
    Q_OBJECT

    struct Fixture {
        // Declared before frame because members are built in declaration order and frame is built
        // from editor.
        Editor editor;
        // Collects what the link sends; tests take out.sysex.size() before and after an action to
        // prove how many messages it cost.
        CapturingOutput out;
        MainWindow frame{editor};
        // Answers file dialogs with prepared paths instead of asking a person; the export test
        // primes it with answer() and reads requests().
        PreparedFileDialogs dialogs;
        QDockWidget* dock;
        MixerPanel* panel;
        // The output is hooked before anything can send and the dock is installed before showing.
        // The MIXER menu click comes last and opens the panel, which the first test confirms.
        Fixture() {
            editor.link.setOutput(&out);
            dock = InstallMixer(editor, frame);
            // Relies on the dock's widget being the MixerPanel that InstallMixer created.
            panel = static_cast<MixerPanel*>(dock->widget());
            frame.setFileDialogs(&dialogs);
            frame.resize(1180, 800);
            frame.show();
            QVERIFY(QTest::qWaitForWindowExposed(&frame));
            QAction* mixer = frame.entry("mnuMixer");
            // The panel is opened through the real menu bar at the entry's centre, the same path a
            // mouse user takes.
            QTest::mouseClick(frame.menuBar(), Qt::LeftButton, {}, frame.menuBar()->actionGeometry(mixer).center());
            QCoreApplication::processEvents();
        }
        // Writes one level byte per tone straight into the editor's image, sending nothing. Each
        // int is narrowed to a byte, so values must stay in 0..255; 300 would store 44.
        void storeLevels(int slot, std::array<int, 4> levels) {
            for (int t = 0; t < 4; ++t) {
                const std::uint8_t b = static_cast<std::uint8_t>(levels[t]);
                editor.images.StoreBlock(Area::PatchSlot, slot, block::Tone, t, ToneLevel, std::span(&b, 1));
            }
        }
        // Clicks row `row` of a strip's list.
        void chooseRow(MixerStrip s, int row) {
            Grid* list = panel->list(s);
            // Scrolls first because a row outside the viewport has a rectangle a click would miss,
            // e.g. far down the 121-row tone list.
            list->scrollToItem(list->item(row, 0));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row, 0)).center());
        }
        // Reads tones 0..3 only, never the master, so the result can be compared with a whole
        // array.
        std::array<int, 4> toneSliders() const {
            std::array<int, 4> v{};
            for (int t = 0; t < 4; ++t) v[t] = panel->slider(MixerStrip::Tone, t)->value();
            return v;
        }
    };

private slots:
    void eachModeShowsItsStripAndChoosingRowsSendsNothing() {
        Fixture f;
        QVERIFY(f.dock->isVisible());
        // Part index 3's output assign is set to 13 up front, so the end of the test can show the
        // value survived every row choice.
        f.editor.images.StoreBlock(Area::TempPerformance, 0, block::Part, 3, perf_part::OutputAssign, std::vector<std::uint8_t>{13});
        // Copied before the loop; the record compares after it prove the row clicks stored
        // nothing.
        const MemoryImages before = f.editor.images;
        const std::size_t sentBefore = f.out.sysex.size();
        struct Case {
            int mode;
            MixerStrip strip;
            int rows;
        };
        for (const Case c : {Case{1, MixerStrip::Performance, 26}, Case{2, MixerStrip::Tone, 121}, Case{3, MixerStrip::Rhythm, 16}}) {
            f.frame.SelectMode(c.mode);
            // Counted after SelectMode because the mode change itself sends; only the row clicks
            // are measured.
            const std::size_t modeMessages = f.out.sysex.size();
            for (MixerStrip s : {MixerStrip::Performance, MixerStrip::Tone, MixerStrip::Rhythm})
                QCOMPARE(f.panel->strip(s)->isVisible(), s == c.strip);
            QCOMPARE(f.panel->strip(c.strip)->pos(), QPoint(0, 0));
            QCOMPARE(f.panel->list(c.strip)->rowCount(), c.rows);
            // Clicks rows 0, 5, 10 and on, up to the last multiple of five below the count, e.g.
            // 120 of the tone list's 121.
            for (int row = 0; row < c.rows; row += 5) f.chooseRow(c.strip, row);
            QCOMPARE(f.out.sysex.size(), modeMessages);
        }
        // Mode changes send the sound mode; the rows sent nothing and stored nothing.
        QCOMPARE(f.editor.images.UserImage, before.UserImage);
        QCOMPARE(f.editor.images.FetchRecord(Area::PatchSlot, ModeSlot), before.FetchRecord(Area::PatchSlot, ModeSlot));
        QCOMPARE(f.editor.images.FetchRecord(Area::TempPerformance, 0), before.FetchRecord(Area::TempPerformance, 0));
        // The growth comes from the three mode changes alone, since each inner check showed that
        // rows added nothing.
        QVERIFY(f.out.sysex.size() > sentBefore);

        // Tick marks and ranges; the part at "PTCH" keeps its byte.
        f.frame.SelectMode(2);
        // Each row name comes with its expected slider maximum and tick count; tone slider index 2
        // and the master must both take the row's range.
        for (const auto& [name, hi, ticks] : {std::tuple{"Delay Mode", 3, 4}, std::tuple{"Envelope Mode", 1, 2},
                                              std::tuple{"Coarse Tune", 112, 11}}) {
            const auto rows = MixerRows(MixerStrip::Tone);
            // A name missing from the table would give rows.size() as the row, so every listed
            // name must be present.
            const int row = static_cast<int>(std::find_if(rows.begin(), rows.end(), [&](const MixerRow& r) { return r.name == name; }) - rows.begin());
            f.chooseRow(MixerStrip::Tone, row);
            QCOMPARE(f.panel->slider(MixerStrip::Tone, 2)->maximum(), hi);
            QCOMPARE(f.panel->model().strip(MixerStrip::Tone).range.ticks, ticks);
            QCOMPARE(f.panel->slider(MixerStrip::Tone, MixerPanel::MasterInstance)->maximum(), hi);
        }
        f.frame.SelectMode(1);
        // Row 25 is the last of the 26 performance rows.
        f.chooseRow(MixerStrip::Performance, 25);  // output assign
        QCOMPARE(f.panel->valueLabel(MixerStrip::Performance, 3)->text(), QString("PTCH"));
        // Reading the image after the label shows "PTCH" proves that showing the row left the
        // stored 13 untouched.
        QCOMPARE(f.editor.images.FetchByte(Area::TempPerformance, 0, block::Part, 3, perf_part::OutputAssign), 13);
    }

    // F6 with the mixer open: the tone strip shows its first row with the
    // four tones' values at once, before any row was clicked.
    void aStripShowsItsFirstRowBeforeAnyChoice() {
        Fixture f;
        // Stored before F6, so the strip must read the levels when patch mode opens, with no row
        // click to trigger a refresh.
        f.storeLevels(ModeSlot, {10, 20, 30, 127});
        QTest::keyClick(f.frame.windowHandle(), Qt::Key_F6);
        // F6 lands in patch mode, whose strip is the tone strip.
        QCOMPARE(f.editor.ctx.mode, int(PatchMode));
        QCOMPARE(f.panel->list(MixerStrip::Tone)->currentRow(), 0);
        QCOMPARE(f.panel->model().strip(MixerStrip::Tone).row, 0);
        QCOMPARE(f.toneSliders(), (std::array<int, 4>{10, 20, 30, 127}));
        QCOMPARE(f.panel->valueLabel(MixerStrip::Tone, 3)->text(), QString("127"));
    }

    // Against the built-in instrument: the strip shows the four tones the
    // instrument holds, not the data folder's old image.
    void aStripShowsWhatTheInstrumentHolds() {
        // Built by hand instead of with the Fixture, since the levels must live in the
        // instrument's memory, not in editor.images.
        Editor editor;
        editor.midi.Load();
        editor.uiQueue.runPending();
        for (int t = 0; t < 4; ++t) {
            // Levels 11, 22, 33 and 44 for tones 0..3, distinct so a swapped or stale tone shows
            // up.
            const std::uint8_t level = static_cast<std::uint8_t>(11 * (t + 1));
            editor.virtualXV.memory.StoreBlock(Area::PatchSlot, ModeSlot, block::Tone, t, ToneLevel, std::span(&level, 1));
        }
        MainWindow frame{editor};
        auto* panel = static_cast<MixerPanel*>(InstallMixer(editor, frame)->widget());
        frame.resize(1180, 800);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QTest::keyClick(frame.windowHandle(), Qt::Key_F6);
        QTest::mouseClick(frame.menuBar(), Qt::LeftButton, {}, frame.menuBar()->actionGeometry(frame.entry("mnuMixer")).center());
        // Fifty rounds of events and the UI queue give the instrument's replies time to arrive and
        // reach the panel.
        for (int i = 0; i < 50; ++i) {
            QCoreApplication::processEvents();
            editor.uiQueue.runPending();
        }
        for (int t = 0; t < 4; ++t) QCOMPARE(panel->slider(MixerStrip::Tone, t)->value(), 11 * (t + 1));
    }

    void masterDragMovesTheFourFromWhereTheyStood() {
        Fixture f;
        f.frame.SelectMode(2);
        f.storeLevels(ModeSlot, {10, 60, 125, 127});
        f.chooseRow(MixerStrip::Tone, 0);
        QCOMPARE(f.toneSliders(), (std::array<int, 4>{10, 60, 125, 127}));
        ParamSlider* master = f.panel->slider(MixerStrip::Tone, MixerPanel::MasterInstance);
        // The master starts at 64 whatever the tones hold; drag offsets are counted from there.
        QCOMPARE(master->value(), 64);

        const SliderGeometry g(master);
        const auto at70 = g.pointFor(master, 70), at64 = g.pointFor(master, 64);
        // pointFor yields nothing when no point on the groove gives that value, so both points are
        // checked before use.
        QVERIFY(at70 && at64);
        // Pressing on the handle itself makes the moves below a drag rather than a page step.
        QTest::mousePress(master, Qt::LeftButton, {}, g.handle.center());
        // At 70 every tone is offset +6 from where it stood when the drag began: 10 to 16, 60 to
        // 66, while 125 and 127 clamp at 127. Back at 64 the original 125 returns, so offsets
        // apply to the start values, not the clamped ones.
        for (const auto& [point, values] : {std::pair{*at70, std::array<int, 4>{16, 66, 127, 127}},
                                            std::pair{*at64, std::array<int, 4>{10, 60, 125, 127}}}) {
            const std::size_t before = f.out.sysex.size();
            QMouseEvent move(QEvent::MouseMove, QPointF(point), master->mapToGlobal(QPointF(point)), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(master, &move);
            QCOMPARE(f.toneSliders(), values);
            // Three messages per move: tone 4 stays at 127 both times, so only the three changed
            // tones are sent.
            QCOMPARE(f.out.sysex.size() - before, std::size_t{3});
            for (int t = 0; t < 4; ++t)
                QCOMPARE(int(f.editor.images.FetchByte(Area::PatchSlot, ModeSlot, block::Tone, t, ToneLevel)), values[t]);
        }
        QTest::mouseRelease(master, Qt::LeftButton, {}, *at64);

        // A right click with the master at 100 gives all four 100, one message each.
        const SliderGeometry g64(master);
        const auto at100 = g64.pointFor(master, 100);
        QVERIFY(at100);
        QTest::mousePress(master, Qt::LeftButton, {}, g64.handle.center());
        QMouseEvent move(QEvent::MouseMove, QPointF(*at100), master->mapToGlobal(QPointF(*at100)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(master, &move);
        QTest::mouseRelease(master, Qt::LeftButton, {}, *at100);
        QCOMPARE(master->value(), 100);
        // The drag to 100 is +36: 10 to 46, 60 to 96, and 125 and 127 clamp at 127.
        QCOMPARE(f.toneSliders(), (std::array<int, 4>{46, 96, 127, 127}));
        const std::size_t before = f.out.sysex.size();
        // All four of 46, 96, 127 and 127 differ from 100, so the right click costs four messages.
        QTest::mouseClick(master, Qt::RightButton, {}, QPoint(master->width() / 2, master->height() / 2));
        QCOMPARE(f.toneSliders(), (std::array<int, 4>{100, 100, 100, 100}));
        QCOMPARE(f.out.sysex.size() - before, std::size_t{4});
    }

    // A key step on the master after another row was chosen starts from
    // that row's values.
    void masterKeysStartFromTheChosenRow() {
        Fixture f;
        f.frame.SelectMode(2);
        f.storeLevels(ModeSlot, {20, 20, 20, 20});
        f.chooseRow(MixerStrip::Tone, 0);
        ParamSlider* master = f.panel->slider(MixerStrip::Tone, MixerPanel::MasterInstance);
        master->setFocus();
        // Up steps the master by one and the four follow, 20 to 21.
        QTest::keyClick(master, Qt::Key_Up);
        QCOMPARE(f.toneSliders(), (std::array<int, 4>{21, 21, 21, 21}));
        // After the row change the step starts from that row's values, giving 0 + 1 = 1 on every
        // tone rather than 22.
        f.chooseRow(MixerStrip::Tone, 4);  // pan, 0 everywhere
        master->setFocus();
        QTest::keyClick(master, Qt::Key_Up);
        QCOMPARE(f.toneSliders(), (std::array<int, 4>{1, 1, 1, 1}));
    }

    void aMirrorWhileDraggingMovesOnlyTheLabel() {
        Fixture f;
        f.frame.SelectMode(2);
        f.storeLevels(ModeSlot, {40, 40, 40, 40});
        f.chooseRow(MixerStrip::Tone, 0);
        ParamSlider* tone2 = f.panel->slider(MixerStrip::Tone, 1);
        const SliderGeometry g(tone2);
        // Holding tone index 1's handle makes it the slider under the mouse while outside changes
        // arrive.
        QTest::mousePress(tone2, Qt::LeftButton, {}, g.handle.center());
        // For the held slider only the label takes 99 and the handle stays at 40, so it does not
        // jump under the mouse; tone index 2, not held, moves to 98.
        f.editor.patch.SetToneParam(1, ToneLevel, 99);  // the tone editor's change
        f.editor.patch.SetToneParam(2, ToneLevel, 98);
        QCOMPARE(f.panel->valueLabel(MixerStrip::Tone, 1)->text(), QString("99"));
        QCOMPARE(tone2->value(), 40);
        QCOMPARE(f.panel->slider(MixerStrip::Tone, 2)->value(), 98);
        QTest::mouseRelease(tone2, Qt::LeftButton, {}, g.handle.center());
        // A click on the value label steps the slider and sends it.
        const std::size_t before = f.out.sysex.size();
        // Tone index 3's label is clicked while its slider is at 40.
        QTest::mouseClick(f.panel->valueLabel(MixerStrip::Tone, 3), Qt::LeftButton);
        QVERIFY(f.panel->slider(MixerStrip::Tone, 3)->value() != 40);
        QCOMPARE(f.out.sysex.size() - before, std::size_t{1});
    }

    // Patch -> performance -> patch: the strip shows the mode patch again,
    // not the part's patch it followed meanwhile.
    void aModeSwitchShowsTheStripsRecordAgain() {
        Fixture f;
        f.storeLevels(ModeSlot, {1, 2, 3, 4});
        // Slot 0 holds the patch that performance mode's part 1 uses; its different levels show
        // which record the strip reads.
        f.storeLevels(0, {90, 91, 92, 93});
        f.frame.SelectMode(2);
        f.chooseRow(MixerStrip::Tone, 0);
        QCOMPARE(f.toneSliders(), (std::array<int, 4>{1, 2, 3, 4}));
        f.frame.SelectMode(1);
        // Edited while the strip follows part 1; the change must not leak into what patch mode
        // shows after the switch back.
        f.editor.patch.SetToneParam(0, ToneLevel, 95);  // part 1's patch
        f.frame.SelectMode(2);
        QCOMPARE(f.toneSliders(), (std::array<int, 4>{1, 2, 3, 4}));
        QCOMPARE(f.panel->valueLabel(MixerStrip::Tone, 0)->text(), QString("1"));
        // The menu hides the panel again.
        QTest::mouseClick(f.frame.menuBar(), Qt::LeftButton, {}, f.frame.menuBar()->actionGeometry(f.frame.entry("mnuMixer")).center());
        QVERIFY(!f.dock->isVisible());
    }

    void exportScriptWritesToTheChosenPathAndTellsAFailure() {
        Fixture f;
        // Catalogues are loaded so the exported script has patch names to list.
        f.editor.catalogues.LoadCatalogues(f.editor.images, f.editor.boards, {});  // as at start-up
        const std::filesystem::path folder = std::filesystem::temp_directory_path() / "melkora-mixer-script";
        // Removed first so a file left over from an earlier run cannot make the read below pass.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        const QString good = QString::fromStdString((folder / "xv.txt").string());
        f.editor.settings.setLine(ScriptPathLine, good.toStdString());
        f.dialogs.answer(good);
        f.frame.entry("mnuScriptCategory")->trigger();
        // The dialog was offered the path from the settings line as its file name.
        QCOMPARE(f.dialogs.requests().back().fileName, good);
        const auto text = ReadTextFile(good.toStdString());
        // One known line, with CRLF endings, proves the catalogue reached the file.
        QVERIFY(text && text->find("[p3, 56, 121, 0] P377  Trumpet\r\n") != std::string::npos);
        QVERIFY(f.frame.findChildren<MessageWindow*>().isEmpty());

        // good is a file, so no path can be created under it and the write must fail.
        const QString bad = good + "/nested.txt";
        f.dialogs.answer(bad);
        f.frame.entry("mnuScriptNumber")->trigger();
        // The message waits: application-modal until it is closed.
        const auto boxes = f.frame.findChildren<MessageWindow*>();
        QCOMPARE(boxes.size(), qsizetype{1});
        QCOMPARE(boxes[0]->text(), QString("Invalid Path - Use VedavAdiz to set new path to Cubase script"));
        QVERIFY(boxes[0]->isVisible());
        QCOMPARE(boxes[0]->windowModality(), Qt::ApplicationModal);
        boxes[0]->close();
        // The chosen path is still saved to the settings even though the write failed, and the
        // good file keeps its first contents.
        QCOMPARE(QString::fromStdString(f.editor.settings.line(ScriptPathLine)), bad);
        QCOMPARE(ReadTextFile(good.toStdString()), text);
        std::filesystem::remove_all(folder);
    }
};

QTEST_MAIN(MixerTest)
#include "mixer_test.moc"
