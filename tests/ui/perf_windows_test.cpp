/*
 * Qt Test cases drive the performance-mode windows of the editor against the built-in instrument
 * with real mouse clicks, key events and menu picks, and check what they show and send. Each test
 * builds a Fixture that loads the demo performance into the instrument, opens both windows and
 * pumps events until the start-up exchange is over, and only then starts recording outgoing
 * messages. Tests read results in three places: the widgets, the editor's own memory image, and
 * the instrument's memory. runInstrument must follow any action that expects answers, or the later
 * checks see the old state.
 */
#include <QApplication>
#include <QElapsedTimer>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>

#include "window_test_helpers.h"
#include "device_link/sysex.h"
#include "shell/editor.h"
#include "shell/ui/main_window.h"
#include "system_performance/perf_demo.h"
#include "system_performance/ui/part_window.h"
#include "system_performance/ui/perform_window.h"

using namespace melkora;
using melkora::testing::ChooseFromNextMenu;
using melkora::testing::Hex;

namespace {

// Performance mode with the performance windows; every message sent is kept.
struct Fixture {
    // Declared before frame because members are built in declaration order, and frame is built
    // from ed.
    Editor ed;
    MainWindow frame{ed};
    // Every outgoing message in send order, recorded only after the constructor's start-up
    // exchange; tests clear it to mark where their own traffic starts.
    std::vector<Bytes> sent;
    // The frame connects to the built-in instrument; its temporary
    // performance holds the demo values, the editor's image none.
    Fixture() {
        // The demo values go into the instrument before the windows exist, so whatever the windows
        // ask for first comes from the demo performance.
        StoreDemoPerformance(ed.virtualXV.memory);
        InstallPerformanceWindows(ed, frame);
        frame.resize(1400, 900);
        frame.show();
        frame.SelectMode(PerformanceMode);
        runInstrument();  // the start-up exchange with the instrument ends first
        // Installed last so the start-up requests and data never reach sent, and a new Fixture
        // starts with an empty list.
        ed.link.onSent = [this](const Bytes& m) { sent.push_back(m); };
    }
    PerformWindow* perform() { return qobject_cast<PerformWindow*>(frame.child("D_Perform")->widget()); }
    PartWindow* parts() { return qobject_cast<PartWindow*>(frame.child("D_Part")->widget()); }
    // Keeps only messages whose sixth byte is CmdDT1, as hex text; the size check guards m[5] on
    // messages of five bytes or fewer.
    std::vector<std::string> dataSets() const {
        std::vector<std::string> out;
        for (const Bytes& m : sent)
            if (m.size() > 5 && m[5] == CmdDT1) out.push_back(Hex(m));
        return out;
    }
    // A real click on a cell of the part grid.
    void clickCell(int row, int column, Qt::MouseButton button = Qt::LeftButton) {
        Grid* grid = parts()->grid();
        const QModelIndex at = grid->model()->index(row, column);
        // A cell outside the viewport has a visual rect outside the viewport too, so the grid
        // scrolls first or the click would miss it.
        grid->scrollTo(at);
        QTest::mouseClick(grid->viewport(), button, {}, grid->visualRect(at).center());
    }
    // Reads one byte of a part block in the temporary performance of any image, the editor's or
    // the instrument's; offsets 7 and 8 are the level and pan the tests edit.
    int partByte(const MemoryImages& images, int part, int offset) const {
        return images.FetchByte(Area::TempPerformance, 0, block::Part, part, offset);
    }
    // The event loop runs until the instrument's answers have been taken in
    // and no answer is on its way.
    void runInstrument() {
        // Example: if answersWaiting reads 2, 0, 0, 0 across passes, quiet goes 0, 1, 2, 3 and the
        // loop ends after the fourth pass; a steady trickle of answers ends it only at the 5000 ms
        // cap.
        QElapsedTimer clock;
        clock.start();
        for (int quiet = 0; quiet < 3 && clock.elapsed() < 5000;) {
            QApplication::processEvents();
            quiet = ed.virtualXV.answersWaiting() > 0 ? 0 : quiet + 1;
        }
    }
};

// Grid columns for part offsets 7 and 8; the layout test checks that the header of the first reads
// "Lev".
const int Lev = PartWindow::OffsetColumn(7);
const int Pan = PartWindow::OffsetColumn(8);

// Reads the entries of the next pop-up menu ("(off)" after a disabled one) and closes it.
void ReadNextMenu(QStringList* texts) {
    // The zero-delay timer runs only once the event loop turns, which is inside the menu that the
    // caller's next click opens, so this must be called before that click; with no popup active,
    // texts stays empty and the caller's comparison fails.
    QTimer::singleShot(0, [texts] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        for (QAction* a : menu->actions()) *texts << a->text() + (a->isEnabled() ? "" : " (off)");
        menu->close();
    });
}

}  // namespace

class PerfWindowsTest : public QObject {
    Q_OBJECT

private slots:
    // The part window sits right against the perform window with the same height and ends px(500)
    // short of the MDI viewport's width; its grid has PerfShownParts rows and 35 columns.
    void performanceModeShowsBothWindowsSideBySide() {
        Fixture f;
        QMdiSubWindow* perform = f.frame.child("D_Perform");
        QMdiSubWindow* part = f.frame.child("D_Part");
        QVERIFY(perform->isVisible() && part->isVisible());
        QCOMPARE(part->x(), perform->geometry().right() + 1);
        QCOMPARE(part->height(), perform->height());
        QCOMPARE(part->geometry().right() + 1, f.frame.mdi()->viewport()->width() - px(500));
        QCOMPARE(f.parts()->grid()->rowCount(), PerfShownParts);
        QCOMPARE(f.parts()->grid()->columnCount(), 35);
        QCOMPARE(f.parts()->grid()->horizontalHeaderItem(Lev)->text(), QString("Lev"));
        QCOMPARE(f.parts()->grid()->horizontalHeaderItem(3)->text(), QString("Patch Name"));
        QCOMPARE(f.parts()->grid()->horizontalHeaderItem(34)->text(), QString("KFdU"));
    }

    // Any cell of a part's row selects the part; a click on its patch (bank,
    // number, name, category) opens the patch selection, one on its number does not.
    void anyCellSelectsThePartAndItsPatchOpensTheSelection() {
        Fixture f;
        PartWindow* w = f.parts();
        auto* selection = new QWidget;
        // A plain widget registered under the selection window's name lets the test watch whether
        // the part window opens it.
        f.frame.addChildWindow("D_PatchSel", selection);
        // The first click puts the slider on the Level column, which the cases then expect to
        // keep.
        f.clickCell(0, Lev);
        const struct {
            int row, column;
            bool opensSelection;
        } cases[] = {{2, 3, true}, {5, 0, false}, {6, 1, true}, {9, 2, true}, {15, 4, true}};
        for (const auto& c : cases) {
            // Hiding the selection before each click means its visibility reflects only that
            // click.
            f.frame.hideChild("D_PatchSel");
            f.clickCell(c.row, c.column);
            QCOMPARE(f.ed.ctx.currentPart, c.row);
            QVERIFY(w->overlaysShown());
            QCOMPARE(w->overlay(3)->geometry(), w->grid()->visualRect(w->grid()->model()->index(c.row, 3)));
            // The part number is zero-padded to two digits with a trailing space: row 5 gives "06
            // ".
            QCOMPARE(w->overlay(0)->text(), QString("%1 ").arg(c.row + 1, 2, 10, QChar('0')));
            QCOMPARE(selection->isVisible(), c.opensSelection);
            // The slider keeps its parameter and follows the part it edits.
            QCOMPARE(w->description()->text(), QString(" %1: Level").arg(c.row + 1, 2, 10, QChar('0')));
            QCOMPARE(w->sliderValue()->text(), w->grid()->cellText(c.row, Lev));
        }
        // Selecting cells and parts sends no data set.
        QVERIFY(f.dataSets().empty());
    }

    // The slider of a chosen column: description, range, ticks, width.
    void sliderFollowsTheChosenColumn() {
        // Each case picks a part offset and row and expects the slider's description, range, tick
        // position and width; for example offset 27 on row 1 gives " 02: Mute Switch", range 0 to
        // 1, ticks on both sides, width 40.
        Fixture f;
        PartWindow* w = f.parts();
        const struct {
            int offset, row;
            const char* desc;
            int lo, hi;
            QSlider::TickPosition ticks;
            int width;
        } cases[] = {
            {7, 0, " 01: Level", 0, 127, QSlider::NoTicks, 135},
            {27, 1, " 02: Mute Switch", 0, 1, QSlider::TicksBothSides, 40},
            {11, 2, " 03: Mono / Poly", 0, 2, QSlider::TicksBothSides, 60},
            {13, 9, " 10: Pitch Bend Range", 0, 25, QSlider::TicksBelow, 135},
            {15, 15, " 16: Portamento Time", 0, 128, QSlider::NoTicks, 135},
            {31, 4, " 05: Output Assign", 0, 6, QSlider::TicksBothSides, 135},
        };
        for (const auto& c : cases) {
            f.clickCell(c.row, PartWindow::OffsetColumn(c.offset));
            QCOMPARE(f.ed.ctx.currentPart, c.row);
            QCOMPARE(w->description()->text(), QString(c.desc));
            QVERIFY(w->slider()->isVisible());
            QCOMPARE(w->slider()->minimum(), c.lo);
            QCOMPARE(w->slider()->maximum(), c.hi);
            QCOMPARE(w->slider()->tickPosition(), c.ticks);
            QCOMPARE(w->slider()->width(), c.width);
            QCOMPARE(w->sliderValue()->text(), w->grid()->cellText(c.row, PartWindow::OffsetColumn(c.offset)));
        }
        QVERIFY(f.dataSets().empty());
    }

    void receiveMidiColumnLaysTheOverlayAndTheSliderFollowsThePart() {
        Fixture f;
        PartWindow* w = f.parts();
        f.clickCell(0, Lev);
        // Clicking the column for offset 2 moves the part to row 5 but not the slider's parameter,
        // which stays Level with maximum 127.
        f.clickCell(5, PartWindow::OffsetColumn(2));  // "R-M1"
        QCOMPARE(f.ed.ctx.currentPart, 5);
        QVERIFY(w->overlaysShown());
        const QRect partCell = w->grid()->visualRect(w->grid()->model()->index(5, 0));
        QCOMPARE(w->overlay(0)->geometry(), partCell);
        QCOMPARE(w->overlay(0)->text(), QString("06 "));
        // The slider keeps its parameter and follows the part it edits.
        QCOMPARE(w->description()->text(), QString(" 06: Level"));
        QVERIFY(w->slider()->isVisible());
        QCOMPARE(w->slider()->maximum(), 127);
        // Scrolling hides the overlay panels.
        w->grid()->horizontalScrollBar()->setValue(w->grid()->horizontalScrollBar()->maximum());
        QVERIFY(!w->overlaysShown());
    }

    void tpColumnAndEditOpenThePartsEditor() {
        Fixture f;
        auto* patchNavigator = new QWidget;
        auto* rhythmNavigator = new QWidget;
        f.frame.addChildWindow("N_Patch", patchNavigator);
        f.frame.addChildWindow("N_Rhythm", rhythmNavigator);
        // These calls give part 4 a patch whose Tp cell reads "RM"; part 2's patch opens the patch
        // navigator instead.
        f.ed.perf.ApplyPartPatch(2, 87, 64, 2);
        f.ed.perf.ApplyPartPatch(4, 86, 64, 0);
        QCOMPARE(f.parts()->grid()->cellText(4, PartWindow::TpColumn), QString("RM"));
        f.clickCell(2, PartWindow::TpColumn);
        QCOMPARE(f.ed.ctx.currentPart, 2);
        QVERIFY(patchNavigator->isVisible());
        QVERIFY(!rhythmNavigator->isVisible());
        f.clickCell(4, PartWindow::TpColumn);
        QCOMPARE(f.ed.ctx.currentPart, 4);
        QVERIFY(rhythmNavigator->isVisible());
        f.frame.hideChild("N_Rhythm");
        // With the rhythm navigator hidden, the Edit button reopens it for the current part, 4,
        // without a grid click.
        QTest::mouseClick(f.parts()->editButton(), Qt::LeftButton);
        QVERIFY(rhythmNavigator->isVisible());
    }

    void overlayPanelsOpenPatchSelectionAndThePartMenu() {
        Fixture f;
        auto* selection = new QWidget;
        f.frame.addChildWindow("D_PatchSel", selection);
        f.clickCell(7, Lev);
        QTest::mouseClick(f.parts()->overlay(3), Qt::LeftButton);
        QVERIFY(selection->isVisible());
        QCOMPARE(f.ed.ctx.currentPart, 7);
        QStringList entries;
        ReadNextMenu(&entries);
        // Nothing has been copied yet, so the menu's Paste entry is disabled.
        QTest::mouseClick(f.parts()->overlay(0), Qt::LeftButton);  // the part number panel
        QCOMPARE(entries, (QStringList{"&Copy Part", "&Paste Part (off)"}));
    }

    // Copy and paste through the part menu: the instrument's part 2 lands on part 6.
    void partMenuCopiesAndPastesAPart() {
        Fixture f;
        // Receiving the parts first fills the copy source; clearing sent after selecting row 1
        // makes sent.at(0) the copy request itself.
        QTest::mouseClick(f.parts()->receiveButton(), Qt::LeftButton);
        f.runInstrument();
        f.clickCell(1, Lev);
        f.sent.clear();
        ChooseFromNextMenu("&Copy Part");
        QTest::mouseClick(f.parts()->overlay(2), Qt::RightButton);
        // The instrument is asked for the copied part.
        QCOMPARE(QString::fromStdString(Hex(f.sent.at(0))), QString("F0 41 10 00 10 11 10 00 21 00 00 00 00 21 2E F7"));
        f.runInstrument();
        const MemoryImages& inst = f.ed.virtualXV.memory;
        // Once the request is answered, the copy slot holds the instrument's 33-byte block for
        // part index 1.
        QCOMPARE(CopySlot(f.ed, RecordKind::Performance, block::Part)->front(), inst.FetchBlock(Area::TempPerformance, 0, block::Part, 1, 0, 33));
        QStringList entries;
        ReadNextMenu(&entries);
        QTest::mouseClick(f.parts()->overlay(2), Qt::RightButton);
        QCOMPARE(entries, (QStringList{"&Copy Part", "&Paste Part"}));

        f.clickCell(5, Pan);
        f.sent.clear();
        ChooseFromNextMenu("&Paste Part");
        QTest::mouseClick(f.parts()->overlay(0), Qt::LeftButton);
        const std::vector<std::string> sent = f.dataSets();
        QCOMPARE(sent.size(), std::size_t{1});
        // The first 29 characters are the first ten bytes, three characters each minus the last
        // space.
        QCOMPARE(QString::fromStdString(sent[0]).left(29), QString("F0 41 10 00 10 12 10 00 25 00"));
        f.runInstrument();
        // After the single data set is answered, part index 5 in the instrument matches part index
        // 1 byte for byte.
        QCOMPARE(inst.FetchBlock(Area::TempPerformance, 0, block::Part, 5, 0, 33),
                 inst.FetchBlock(Area::TempPerformance, 0, block::Part, 1, 0, 33));
        QCOMPARE(f.parts()->grid()->cellText(5, Lev), QString::number(f.partByte(inst, 1, 7)));
        QCOMPARE(f.parts()->grid()->cellText(5, Pan), f.parts()->grid()->cellText(1, Pan));
    }

    void renameSendsTheTwelveCharacters() {
        Fixture f;
        PerformWindow* w = f.perform();
        f.sent.clear();
        QTest::mouseClick(w->nameLabel(), Qt::LeftButton);
        QVERIFY(w->renameBox()->isVisible());
        QTest::keyClicks(w->renameBox(), "Strings");
        QTest::keyClick(w->renameBox(), Qt::Key_Return);
        QVERIFY(!w->renameBox()->isVisible());
        const std::vector<std::string> names = f.dataSets();
        // The count equals the seven typed characters, and the last message carries the whole name
        // padded with spaces to twelve.
        QCOMPARE(names.size(), std::size_t{7});
        QCOMPARE(QString::fromStdString(names.back()),
                 QString("F0 41 10 00 10 12 10 00 00 00 53 74 72 69 6E 67 73 20 20 20 20 20 66 F7"));
        QCOMPARE(w->nameLabel()->text(), QString("Strings     "));

        // A character with no plain form is left out, never sent; an accented
        // letter is sent as its plain letter.
        QTest::mouseClick(w->nameLabel(), Qt::LeftButton);
        // The box reopens empty; a key whose character has no plain form sends nothing and leaves
        // the name unchanged.
        QTest::sendKeyEvent(QTest::Click, w->renameBox(), Qt::Key_unknown, QString::fromUtf8("\u266a"),
                            Qt::NoModifier);
        QCOMPARE(f.dataSets().size(), std::size_t{7});
        QCOMPARE(w->nameLabel()->text(), QString("Strings     "));
        QTest::sendKeyEvent(QTest::Click, w->renameBox(), Qt::Key_Odiaeresis, QString::fromUtf8("\u00f6"),
                            Qt::NoModifier);
        // The accented letter arrives as its plain letter, and the label pads it to twelve
        // characters at once.
        QCOMPARE(w->renameBox()->text(), QString("o"));
        QCOMPARE(w->nameLabel()->text(), QString("o           "));
    }

    // Keys arriving at the frame play notes while the grid has the focus; the grid does not see them.
    void noteKeysGoToThePlayer() {
        Fixture f;
        f.clickCell(4, Lev);
        f.parts()->grid()->setFocus();
        // The key goes to the frame's window handle; the player holds it until release, and the
        // grid's current cell stays where the click put it.
        QTest::keyPress(f.frame.windowHandle(), Qt::Key_X);
        QVERIFY(f.ed.player.holdsKey('X'));
        QTest::keyRelease(f.frame.windowHandle(), Qt::Key_X);
        QVERIFY(!f.ed.player.holdsKey('X'));
        QCOMPARE(f.parts()->grid()->currentRow(), 4);
        QCOMPARE(f.parts()->grid()->currentColumn(), Lev);
    }

    void keyboardPanelsFollowTheModel() {
        Fixture f;
        PerformWindow* w = f.perform();
        // The default model shows commands 6 and 7 and hides 4; the first model chosen hides 6 and
        // 7, and the second shows them again.
        QVERIFY(w->command(6)->isVisible() && w->command(7)->isVisible());
        QVERIFY(!w->command(4)->isVisible());
        f.frame.chooseModel("XV-3080");
        QVERIFY(!w->command(6)->isVisible() && !w->command(7)->isVisible());
        f.frame.chooseModel("XV-88");
        QVERIFY(w->command(6)->isVisible() && w->command(7)->isVisible());
    }

    void controlChannelMenu() {
        Fixture f;
        ValuePanel* channel = f.perform()->commonValue(13);
        QStringList offered;
        ReadNextMenu(&offered);
        QTest::mouseClick(channel, Qt::LeftButton);
        // Seventeen entries: sixteen channels from "CHN. 1" and "OFF" last.
        QCOMPARE(offered.size(), 17);
        QCOMPARE(offered.first(), QString("CHN. 1"));
        QCOMPARE(offered.last(), QString("OFF"));
        f.sent.clear();
        ChooseFromNextMenu("OFF");
        QTest::mouseClick(channel, Qt::LeftButton);
        QCOMPARE(channel->text(), QString("OFF"));
        ChooseFromNextMenu("CHN. 1");
        QTest::mouseClick(channel, Qt::LeftButton);
        QCOMPARE(channel->text(), QString("1"));
        // One data set per choice, in the order chosen: OFF first, then channel 1, which the panel
        // shows as "1".
        QCOMPARE(f.dataSets(), (std::vector<std::string>{"F0 41 10 00 10 12 10 00 00 0D 10 53 F7",
                                                         "F0 41 10 00 10 12 10 00 00 0D 00 63 F7"}));
    }

    void systemSwitchesAndCommandsAsk() {
        Fixture f;
        PerformWindow* w = f.perform();
        f.sent.clear();
        // Forcing byte 11 of the buffer to 0 makes the first click turn the switch ON, whatever
        // the start-up state was.
        f.ed.images.setByte(ImageId::Buffer, 11, 0);
        QTest::mouseClick(w->systemSwitch(11), Qt::LeftButton);
        QCOMPARE(w->systemSwitch(11)->text(), QString("ON"));
        // The switch writes the system common byte and sends exactly one data set for it.
        QCOMPARE(int(f.ed.images.FetchByte(Area::System, 0, block::Common, 0, 11)), 1);
        QCOMPARE(f.dataSets(), std::vector<std::string>{"F0 41 10 00 10 12 00 00 00 0B 01 74 F7"});
        QTest::mouseClick(w->systemSwitch(11), Qt::LeftButton);
        QCOMPARE(w->systemSwitch(11)->text(), QString("OFF"));
        // A double-click on a section heading asks for that section.
        f.sent.clear();
        QTest::mouseDClick(w->sectionHeading(3), Qt::LeftButton);
        // Only the request's leading ten bytes are compared, which fix the section asked for.
        QCOMPARE(QString::fromStdString(Hex(f.sent.back())).left(29), QString("F0 41 10 00 10 11 10 00 06 00"));
        auto* reserve = new QWidget;
        f.frame.addChildWindow("D_Reserv", reserve);
        QTest::mouseClick(w->command(2), Qt::LeftButton);
        QVERIFY(reserve->isVisible());
    }

    void selectSwitchTogglesThePartWindow() {
        Fixture f;
        PerformWindow* w = f.perform();
        QTest::mouseClick(w->selectSwitch(), Qt::LeftButton);
        QVERIFY(!f.frame.childVisible("D_Part"));
        QCOMPARE(w->selectSwitch()->text(), QString("EDIT"));
        // With select disabled, command 0 is disabled and the common heading grows to fill the
        // window; switching back restores the 80 by 20 heading.
        w->Enable_Select(false);
        QVERIFY(!w->command(0)->isEnabled());
        QCOMPARE(w->commonHeading()->size(), w->size());
        f.sent.clear();
        QTest::mouseClick(w->selectSwitch(), Qt::LeftButton);
        QVERIFY(f.frame.childVisible("D_Part"));
        QCOMPARE(w->selectSwitch()->text(), QString("SELECT"));
        QVERIFY(w->command(0)->isEnabled());
        QCOMPARE(w->commonHeading()->size(), QSize(80, 20));
        // All parts are asked for, the first at once.
        QCOMPARE(QString::fromStdString(Hex(f.sent.back())).left(29), QString("F0 41 10 00 10 11 10 00 20 00"));
    }

    // As a user would: the performance from the built-in instrument, then a
    // part's level and pan edited in the grid; the instrument holds each.
    void editsReachTheInstrument() {
        Fixture f;
        PerformWindow* perform = f.perform();
        PartWindow* parts = f.parts();
        // The performance and then the parts are received, each followed by runInstrument, so the
        // editor's image matches the instrument before any edit.
        QTest::mouseClick(perform->command(0), Qt::LeftButton);  // RECEIVE
        f.runInstrument();
        QTest::mouseClick(parts->receiveButton(), Qt::LeftButton);
        f.runInstrument();
        const MemoryImages& inst = f.ed.virtualXV.memory;
        QCOMPARE(f.ed.images.FetchBlock(Area::TempPerformance, 0, block::Part, 2, 0, 33),
                 inst.FetchBlock(Area::TempPerformance, 0, block::Part, 2, 0, 33));
        QCOMPARE(parts->grid()->cellText(2, Lev), QString::number(f.partByte(inst, 2, 7)));
        QCOMPARE(parts->grid()->cellText(2, 1), QString("PR-A"));
        QCOMPARE(parts->grid()->cellText(2, 2), QString("003"));
        QCOMPARE(parts->grid()->cellText(9, PartWindow::TpColumn), QString("RM"));
        QCOMPARE(perform->chorusValue(0)->text(), QString("CHORUS"));
        QCOMPARE(perform->reverbValue(1)->text(), QString("80"));

        // Kept from the instrument before editing; three Up keys should add 3 to level and two
        // Down keys take 2 from pan.
        const int level = f.partByte(inst, 2, 7), pan = f.partByte(inst, 2, 8);
        f.clickCell(2, Lev);
        parts->slider()->setFocus();
        for (int i = 0; i < 3; ++i) QTest::keyClick(parts->slider(), Qt::Key_Up);
        f.clickCell(2, Pan);
        // Moving to the Pan column loads the slider with part 2's current pan.
        QCOMPARE(parts->slider()->value(), pan);
        parts->slider()->setFocus();
        for (int i = 0; i < 2; ++i) QTest::keyClick(parts->slider(), Qt::Key_Down);
        // Runs the queued UI work so that the slider edits are sent and the instrument has them
        // before the checks.
        f.ed.uiQueue.runPending();
        QCOMPARE(f.partByte(inst, 2, 7), level + 3);
        QCOMPARE(f.partByte(inst, 2, 8), pan - 2);
        QCOMPARE(f.partByte(f.ed.images, 2, 8), pan - 2);
        QCOMPARE(parts->grid()->cellText(2, Lev), QString::number(level + 3));
        QCOMPARE(parts->sliderValue()->text(), parts->grid()->cellText(2, Pan));
    }

    // A part's own patch or rhythm set names its row: a patch's name and
    // category received from the instrument, a rhythm set's name; a patch
    // received for a part that plays a rhythm set leaves the row alone.
    void receivedNamesReachThePartRows() {
        Fixture f;
        PartWindow* parts = f.parts();
        QTest::mouseClick(f.perform()->command(0), Qt::LeftButton);  // RECEIVE
        f.runInstrument();
        QTest::mouseClick(parts->receiveButton(), Qt::LeftButton);
        f.runInstrument();
        QCOMPARE(parts->grid()->cellText(9, PartWindow::TpColumn), QString("RM"));
        const QString rhythmRowName = parts->grid()->cellText(9, 3);
        auto send = [&f](Area area, int part, int offset, const std::string& bytes) {
            // PanelEdit changes the instrument's memory as if from its own panel; the scheduler
            // step lets the single-parameter receiver take in what the instrument sends.
            f.ed.virtualXV.PanelEdit(BlockAddress({area, part, block::Common, 0}, offset), Bytes(bytes.begin(), bytes.end()));
            f.runInstrument();
            f.ed.manualScheduler.advance(1);  // the single-parameter receiver
        };
        // The length is given because the string holds a zero byte, where a plain string literal
        // would stop.
        send(Area::PatchSlot, 2, 0, std::string("My Lead     \x05\x00", 14));  // name, category, type
        send(Area::RhythmSlot, 9, 0, "My Kit      ");
        // Row 9 plays a rhythm set, so this patch name must not reach its row.
        send(Area::PatchSlot, 9, 0, "Not Played  ");
        QCOMPARE(parts->grid()->cellText(2, 3), QString("My Lead     "));
        QCOMPARE(parts->grid()->cellText(2, 4), QString::fromStdString(ListText(f.ed.lists.PatchCategoryList, 5)));
        QCOMPARE(parts->grid()->cellText(9, 3), QString("My Kit      "));
        QVERIFY(rhythmRowName != parts->grid()->cellText(9, 3));
        // A row that plays a rhythm set shows "RHYTHM" as its category, and its name cell shows
        // the new rhythm set name, not the one it had before.
        QCOMPARE(parts->grid()->cellText(9, 4), QString("RHYTHM"));
    }
};

QTEST_MAIN(PerfWindowsTest)
#include "perf_windows_test.moc"
