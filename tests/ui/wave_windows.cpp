#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QtTest>

#include "catalogues/name_files.h"
#include "catalogues/ui/expansion_boards_window.h"
#include "catalogues/ui/wave_select_window.h"
#include "device_link/sysex.h"
#include "shell/editor.h"
#include "shell/ui/controls.h"
#include "shell/ui/main_window.h"
#include "shell_capture.h"

using namespace melkora;

class WaveWindowTests : public QObject {
    Q_OBJECT

    struct Fixture {
        Editor editor;
        CapturingOutput out;
        MainWindow frame{editor};
        melkora::WaveWindows windows{};
        Fixture() {
            editor.catalogues.LoadCatalogues(editor.images, editor.boards, {});
            windows = InstallWaveWindows(editor, frame);
            frame.resize(1180, 860);
            frame.show();
            editor.link.setOutput(&out);
            editor.ctx.mode = PatchMode;
        }
        WaveSelectWindow* wave() const { return windows.waveSelect; }
        WaveListView* list() const { return windows.waveSelect->list(); }
        QString caption() const { return frame.child("W_WaveSel")->windowTitle(); }
        void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }
        void clickLine(int n) {
            list()->scrollTo(list()->line(n));
            QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, list()->lineRect(n).center());
        }
        // The wave's line is in the first column the list shows.
        bool inFirstColumn(int n) const {
            const QRect r = list()->lineRect(n);
            return r.left() >= 0 && r.left() < list()->gridSize().width() && list()->viewport()->rect().contains(r.center());
        }
        Bytes dt1(const Address& address, const Bytes& data) const { return BuildDT1(DefaultDeviceId, address, data); }
    };

private slots:
    // Wave 28 on side L of tone 1 in patch mode: the nine bytes at the tone's wave group type.
    void choosingAWaveSendsItWithItsGroup() {
        Fixture f;
        f.wave()->open(WaveSelectType::Tone, 0);
        QVERIFY(f.frame.childVisible("W_WaveSel"));
        QCOMPARE(f.caption(), QString("Patch Tone: 1  Wave Select"));
        QCOMPARE(f.list()->count(), 1084);
        QCOMPARE(f.list()->lineText(1083), QString("1083 REV Metro"));
        QCOMPARE(f.wave()->waveName(0)->text(), QString("-------------- "));
        QVERIFY(f.out.sysex.empty());  // opening shows, never sends

        f.click(f.wave()->groupButtons()->member(2));
        f.click(f.wave()->groupButtons()->member(0));
        QCOMPARE(f.wave()->groupButtons()->chosen(), 0);
        QCOMPARE(f.wave()->groupIdSlider()->value(), 1);  // the internal group is group 1
        QCOMPARE(f.wave()->groupIdLabel()->text(), QString("1"));
        f.clickLine(28);
        QCOMPARE(f.out.sysex, (std::vector<Bytes>{f.dt1({0x1F, 0x00, 0x20, 0x27}, {0, 0, 0, 0, 1, 0, 0, 1, 12})}));
        QCOMPARE(f.wave()->waveName(0)->text(), QString("0028 SA Rhodes 1A "));
        QCOMPARE(f.editor.images.FetchBlock(Area::PatchSlot, ModeSlot, block::Tone, 0, 39, 9),
                 (Bytes{0, 0, 0, 0, 1, 0, 0, 1, 12}));

        // While the window is being filled a click chooses nothing.
        f.editor.ctx.displayInProgress = true;
        f.clickLine(30);
        f.editor.ctx.displayInProgress = false;
        QCOMPARE(f.out.sysex.size(), std::size_t(1));
    }

    // Side R sends all 13 bytes, with the group ID the slider holds.
    void sideRAndGroupId() {
        Fixture f;
        f.wave()->open(WaveSelectType::Tone, 0);
        f.click(f.wave()->groupButtons()->member(2));  // SRX, no board in any slot
        QCOMPARE(f.list()->count(), 128);
        QCOMPARE(f.list()->lineText(127), QString("127 "));
        QCOMPARE(f.wave()->groupIdLabel()->text(), QString("OFF"));
        f.click(f.wave()->groupIdSlider());
        f.wave()->groupIdSlider()->setFocus();
        QTest::keyClick(f.wave()->groupIdSlider(), Qt::Key_Up);
        QTest::keyClick(f.wave()->groupIdSlider(), Qt::Key_Up);
        const int id = f.wave()->groupIdSlider()->value();
        QCOMPARE(f.wave()->groupIdLabel()->text(), QString::number(id));

        f.click(f.wave()->waveName(1));
        QCOMPARE(f.wave()->side(), 1);
        QCOMPARE(f.wave()->waveName(1)->palette().color(QPalette::WindowText), colours::GroupChosen);
        QCOMPARE(f.wave()->waveName(0)->palette().color(QPalette::WindowText), colours::GroupMember);
        QCOMPARE(f.wave()->findChild<QLabel*>("Pointer1")->text().isEmpty(), false);
        QCOMPARE(f.wave()->findChild<QLabel*>("Pointer0")->text(), QString());
        f.clickLine(5);
        const Bytes data{2, 0, static_cast<std::uint8_t>(id >> 8 & 15), static_cast<std::uint8_t>(id >> 4 & 15),
                         static_cast<std::uint8_t>(id & 15), 0, 0, 0, 0, 0, 0, 0, 5};
        QCOMPARE(f.out.sysex, (std::vector<Bytes>{f.dt1({0x1F, 0x00, 0x20, 0x27}, data)}));
        QCOMPARE(f.wave()->waveName(1)->text(), QString("5  "));
    }

    // The category buttons jump into the internal waves, through a menu or at once.
    void categoryJumps() {
        Fixture f;
        f.wave()->open(WaveSelectType::Tone, 0);
        f.click(f.wave()->groupButtons()->member(2));
        f.click(f.wave()->categoryButton(0));  // Piano
        QCOMPARE(f.wave()->groupButtons()->chosen(), 0);
        QCOMPARE(f.list()->count(), 1084);
        QMenu* menu = f.wave()->categoryMenu(0);
        QTRY_VERIFY(menu->isVisible());
        QTest::keyClick(menu, Qt::Key_R);  // "&Rhodes"
        QVERIFY(!menu->isVisible());
        QVERIFY(f.inFirstColumn(28));
        QVERIFY(!f.inFirstColumn(232));

        f.click(f.wave()->categoryButton(4));  // Bass: no menu
        QVERIFY(!f.wave()->categoryMenu(4)->isVisible());
        QVERIFY(f.inFirstColumn(232));
        QVERIFY(!f.inFirstColumn(28));
        QVERIFY(f.out.sysex.empty());
    }

    // A rhythm wave slot: the slot buttons, the caption, the message and the preview.
    void rhythmWaveSlot() {
        Fixture f;
        f.editor.ctx.mode = RhythmMode;
        f.wave()->open(WaveSelectType::Rhythm, 0);
        QVERIFY(f.wave()->preview()->isVisible());
        f.click(f.wave()->toneButtons()->member(1));
        QCOMPARE(f.editor.ctx.currentWaveSlot, 1);
        QCOMPARE(f.caption(), QString("Rhythm Tone: A0 Wave: 2 Wave Select"));
        f.click(f.wave()->groupButtons()->member(0));
        f.clickLine(28);
        QCOMPARE(f.out.sysex, (std::vector<Bytes>{f.dt1({0x1F, 0x10, 0x10, 0x3F}, {0, 0, 0, 0, 1, 0, 0, 1, 12})}));

        QTest::mousePress(f.wave()->preview(), Qt::LeftButton);
        QTest::mouseRelease(f.wave()->preview(), Qt::LeftButton);
        QCOMPARE(f.out.shorts.size(), std::size_t(2));
        QCOMPARE((std::pair{f.out.shorts[0].status, f.out.shorts[0].data1}), (std::pair{144, 21}));
        QCOMPARE((std::pair{f.out.shorts[1].status, f.out.shorts[1].data1}), (std::pair{128, 21}));
    }

    // A split key's sample: numbered samples, stored and sent at the key's field 0.
    void splitKeySample() {
        Fixture f;
        f.editor.ctx.currentSKey = 4;
        f.wave()->open(WaveSelectType::Sample, 1);
        QCOMPARE(f.caption(), QString("Partial Split Key: 5 Sample Select"));
        QVERIFY(!f.wave()->groupButtons()->member(0)->isVisible());
        QVERIFY(!f.wave()->categoryButton(0)->isVisible());
        QVERIFY(!f.wave()->waveName(1)->isVisible());
        QVERIFY(!f.wave()->preview()->isVisible());
        QCOMPARE(f.list()->count(), 4097);  // no sample list: 4096 numbered samples
        f.click(f.wave()->categoryButton(0));
        QVERIFY(!f.wave()->categoryMenu(0)->isVisible());
        f.clickLine(300);
        const Bytes quad{0, 1, 2, 12};
        QCOMPARE(f.out.sysex,
                 (std::vector<Bytes>{f.dt1(BlockAddress({Area::PatchSlot, ModeSlot, block::SKey, 4}, 0), quad)}));
        QCOMPARE(f.editor.images.FetchBlock(Area::PatchSlot, ModeSlot, block::SKey, 4, 0, 4), quad);
    }

    // A tone button makes its tone current and shows that tone's wave.
    void toneButtonsFillAnew() {
        Fixture f;
        f.editor.images.StoreBlock(Area::PatchSlot, ModeSlot, block::Tone, 2, 39,
                                   Bytes{2, 0, 0, 0, 0, 0, 0, 0, 7, 0, 0, 0, 9});
        f.wave()->open(WaveSelectType::Tone, 1);
        QCOMPARE(f.wave()->groupButtons()->chosen(), 0);
        f.click(f.wave()->toneButtons()->member(2));
        QCOMPARE(f.editor.ctx.currentTone, 2);
        QCOMPARE(f.caption(), QString("Patch Tone: 3  Wave Select"));
        QCOMPARE(f.wave()->groupButtons()->chosen(), 2);
        QCOMPARE(f.list()->currentRow(), 9);
        QCOMPARE(f.wave()->waveName(0)->text(), QString("7  "));
        QCOMPARE(f.wave()->waveName(1)->text(), QString("9  "));
        QVERIFY(f.out.sysex.empty());
    }

    // Keys on the list play notes; typed letters never move the list.
    void keysReachThePlayer() {
        Fixture f;
        f.wave()->open(WaveSelectType::Tone, 0);
        f.clickLine(40);
        f.out.sysex.clear();
        f.list()->setFocus();
        // Keys arrive at the frame's window; Qt hands them to the focused list.
        QTest::keyClick(f.frame.windowHandle(), Qt::Key_X);
        QTest::keyClick(f.frame.windowHandle(), Qt::Key_0);
        QCOMPARE(f.list()->currentRow(), 40);
        // No wave was chosen (the start-up exchange with the instrument may still be under way).
        for (const auto& m : f.out.sysex) QVERIFY(m.size() < 6 || m[5] != 0x12);
        QVERIFY(!f.out.shorts.empty());
        QCOMPARE((std::pair{f.out.shorts[0].status, f.out.shorts[0].data1}), (std::pair{144, 48}));
    }

    // One column per 120 pixels of window width; closing by the frame only hides.
    void columnsByWidthAndHideOnClose() {
        Fixture f;
        f.wave()->open(WaveSelectType::Tone, 0);
        QMdiSubWindow* sub = f.frame.child("W_WaveSel");
        for (int width : {400, 700, 1000}) {
            sub->resize(width, 500);
            QCoreApplication::processEvents();
            QCOMPARE(f.list()->columns(), std::max(1, f.wave()->width() / 120));
            QVERIFY(f.list()->gridSize().width() * f.list()->columns() <= f.list()->viewport()->width());
        }
        sub->close();
        QVERIFY(!f.frame.childVisible("W_WaveSel"));
        QCOMPARE(f.frame.child("W_WaveSel"), sub);
        QVERIFY(f.editor.windows.loaded("W_WaveSel"));
    }

    // Boards chosen in the setup window are kept with their bank select
    // values; closing it reads the board names and wave lists again.
    void expansionBoardSetup() {
        Fixture f;
        f.editor.images.StoreBlock(Area::PatchSlot, ModeSlot, block::Tone, 0, 39, Bytes{2});
        f.wave()->open(WaveSelectType::Tone, 0);
        QCOMPARE(f.list()->count(), 128);
        ExpansionBoardsWindow* setup = f.windows.boards;
        f.frame.entry("mnuBoards")->trigger();
        QVERIFY(setup->isVisible());
        QVERIFY(setup->isModal());
        QCOMPARE(setup->boardChoice(BoardKind::Srjv, 0)->count(), 66);
        QCOMPARE(setup->boardChoice(BoardKind::Srjv, 0)->itemText(65), QString("SR-JV80-65"));
        QCOMPARE(setup->boardChoice(BoardKind::Srx, 0)->count(), 6);
        QCOMPARE(setup->boardChoice(BoardKind::Srx, 0)->itemText(1), QString("SRX -1"));

        // A click opens the board list; the keys walk it to the board and take it.
        auto choose = [&](BoardKind kind, int slot, int board) {
            QComboBox* combo = setup->boardChoice(kind, slot);
            f.click(combo);
            QAbstractItemView* view = combo->view();
            QTRY_VERIFY(view->isVisible());
            for (int i = combo->currentIndex(); i < board; ++i) QTest::keyClick(view, Qt::Key_Down);
            QTest::keyClick(view, Qt::Key_Return);
            QTRY_VERIFY(!view->isVisible());
            QCOMPARE(combo->currentIndex(), board);
        };
        choose(BoardKind::Srx, 0, 2);
        choose(BoardKind::Srx, 1, 4);
        choose(BoardKind::Srjv, 1, 3);
        const BoardSlot& jv = f.editor.boards.srjv[1];
        QCOMPARE((std::array{jv.board, jv.patchMsb, jv.patchLsb, jv.rhythmMsb, jv.rhythmLsb}),
                 (std::array{3, 89, 4, 88, 4}));
        QCOMPARE(setup->bankSelect(BoardKind::Srjv, 1)->text(), QString("Patch 89/4  Rhythm 88/4"));
        QCOMPARE(f.editor.boards.srx[0].board, 2);
        QCOMPARE(f.editor.catalogues.SrxWaveList.count, 127);  // nothing read before closing

        f.click(setup->closeButton());
        QVERIFY(!setup->isVisible());
        const auto extCards = DefaultResourceFolder() / "ExtCards";
        auto two = ReadNameFile(extCards / "SRX-2w.txt");
        const auto four = ReadNameFile(extCards / "SRX-4w.txt");
        QVERIFY(two && four && !two->empty() && !four->empty());
        while (two->back().empty()) two->pop_back();
        const WaveList& srx = f.editor.catalogues.SrxWaveList;
        QCOMPARE(srx.name(1), two->front());
        QCOMPARE(srx.name(static_cast<int>(two->size()) + 1), four->front());  // the second board follows the first
        const auto patches = ReadNameFile(extCards / "SRX-2p.txt");
        QVERIFY(patches && !patches->empty());
        QCOMPARE(f.editor.catalogues.patchNames.at(18, 0), patches->front().substr(0, 12));

        // The wave selection (open meanwhile) now lists the boards' waves.
        QVERIFY(f.wave()->isVisible());
        QCOMPARE(f.wave()->groupButtons()->chosen(), 2);
        QCOMPARE(f.list()->count(), srx.count + 1);
        QCOMPARE(f.list()->lineText(1), QString::fromStdString("1 " + two->front()));
    }
};

QTEST_MAIN(WaveWindowTests)
#include "wave_windows.moc"
