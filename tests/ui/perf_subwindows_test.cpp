/*
 * Exercises the performance subwindows: voice reserve, MIDI receive switches, keyboard zones and
 * patch selection. Each check is made against the editor's temporary performance image and the
 * messages the editor sends. Fixture installs the windows over a fresh editor with loaded
 * catalogues, and posts the instrument's answers to the editor's queue, which runAnswers drains.
 * Tests usually seed bytes with setByte, open a window through open, which clears earlier traffic,
 * and then drive it with clicks, drags and menu choices. dataSets keeps only the data-set
 * messages, so each edit can be compared as hex.
 */
#include <QApplication>
#include <QMdiSubWindow>
#include <QtTest>

#include "window_test_helpers.h"
#include "device_link/sysex.h"
#include "memory/bulk_receive.h"
#include "shell/editor.h"
#include "shell/ui/main_window.h"
#include "system_performance/ui/midi_window.h"
#include "system_performance/ui/patch_select_window.h"
#include "system_performance/ui/perf_subwindows.h"
#include "system_performance/ui/reserve_window.h"
#include "system_performance/ui/switch_picture.h"
#include "system_performance/ui/zones_window.h"

using namespace melkora;
using melkora::testing::ChooseFromNextMenu;
using melkora::testing::Hex;
using zones::Marker;

namespace {

// Records each partPatchShown event. The patch-selection test adds it to ed.events and removes it
// again.
struct PatchSeen : ViewListener {
    std::vector<PartPatchShown> shown;
    void partPatchShown(const PartPatchShown& s) override { shown.push_back(s); }
};

struct Fixture {
    Editor ed;
    MainWindow frame{ed};
    std::vector<Bytes> sent;
    Fixture() {
        // The frame's MIDI setup posts the instrument's answers to the Qt loop;
        // the tests run them from the editor's queue.
        ed.setPost(ed.uiQueue.poster());
        ed.catalogues.LoadCatalogues(ed.images, ed.boards, "");
        InstallPerformanceSubWindows(ed, frame);
        frame.resize(1200, 900);
        frame.show();
        ed.link.onSent = [this](const Bytes& m) { sent.push_back(m); };
    }
    template <class W>
    W* open(const char* name) {
        frame.placeChild(name, {0, 0});
        frame.showChild(name);
        QApplication::processEvents();
        sent.clear();
        return frame.findChild<W*>(name);
    }
    std::vector<std::string> dataSets() const {
        std::vector<std::string> out;
        for (const Bytes& m : sent)
            if (m.size() > 5 && m[5] == CmdDT1) out.push_back(Hex(m));
        return out;
    }
    // Writes one byte directly into the temporary performance image at the given block, index and
    // offset, so nothing is sent.
    void setByte(int blockNumber, int index, int offset, int value) {
        const std::uint8_t v = static_cast<std::uint8_t>(value);
        ed.images.StoreBlock(Area::TempPerformance, 0, blockNumber, index, offset, {&v, 1});
    }
    void runAnswers() {
        // Repeats until a pass runs nothing, because answers can queue further work.
        while (ed.uiQueue.runPending() > 0) {
        }
    }
    // A cell's centre in its grid's viewport.
    static QPoint cell(QTableWidget* g, int row, int col) {
        // visualRect is in viewport coordinates, which is where the test clicks are delivered.
        return g->visualRect(g->model()->index(row, col)).center();
    }
};

// A drag of a zone marker with the mouse, from the marker to x (strip coordinates).
void Drag(ZoneStrip* strip, Marker marker, int x) {
    const QRect m = strip->markerRect(marker);
    // The lower marker is grabbed near the strip's top and the upper one three pixels above its
    // bottom, one pixel inside the marker's left edge.
    const QPoint from(m.left() + 1, marker == Marker::Lower ? 2 : strip->height() - 3);
    QTest::mousePress(strip, Qt::LeftButton, {}, from);
    QTest::mouseMove(strip, QPoint(x, from.y()));
    QTest::mouseRelease(strip, Qt::LeftButton, {}, QPoint(x, from.y()));
}

}  // namespace

class PerfSubWindowsTest : public QObject {
    Q_OBJECT

private slots:
    // ---- voice reserve ----------------------------------------------------------

    void voiceReserveCaptionAndCells_data() {
        QTest::addColumn<QList<int>>("reserves");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("cells");
        // The rest is 64 minus the sum: 10+20+30 leaves 4, 32+32 leaves 0, and a single 64 shows
        // as FULL.
        QTest::newRow("10, 20, 30") << QList<int>{10, 20, 30} << "Voice Reserve  - rest: 4" << QStringList{"10", "20", "30"};
        QTest::newRow("two parts at 32") << QList<int>{32, 32} << "Voice Reserve  - rest: 0" << QStringList{"32", "32", "0"};
        QTest::newRow("one part full") << QList<int>{64} << "Voice Reserve  - rest: 0" << QStringList{"FULL", "0", "0"};
    }
    void voiceReserveCaptionAndCells() {
        QFETCH(QList<int>, reserves);
        QFETCH(QString, caption);
        QFETCH(QStringList, cells);
        Fixture f;
        // Part p's reserve sits at offset 16+p of the common block.
        for (int p = 0; p < reserves.size(); ++p) f.setByte(block::Common, 0, 16 + p, reserves[p]);
        auto* w = f.open<VoiceReserveWindow>("D_Reserv");
        QCOMPARE(w->windowTitle(), caption);
        for (int r = 0; r < cells.size(); ++r) QCOMPARE(w->grid()->cellText(r, 1), cells[r]);
        // Row labels count from one.
        QCOMPARE(w->grid()->cellText(2, 0), QString(" Voice Reserve 3"));
        QVERIFY(f.dataSets().empty());
    }

    void voiceReserveSliderBesideTheChosenRow() {
        Fixture f;
        for (int p = 0; p < 3; ++p) f.setByte(block::Common, 0, 16 + p, 10 * (p + 1));
        auto* w = f.open<VoiceReserveWindow>("D_Reserv");
        Grid* g = w->grid();
        // Clicks the value cell of row 1, which is part 2.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, Fixture::cell(g, 1, 1));
        ParamSlider* s = w->slider();
        QVERIFY(s->isVisible());
        // Part 2 holds 20 of them: it may take the rest of 4 and its own 20.
        QCOMPARE(s->maximum(), 24);
        QCOMPARE(s->value(), 20);
        // The slider sits 20 pixels into the grid, beside row 1, just right of column 1.
        QCOMPARE(s->y(), g->y() + g->frameWidth() + 20);
        QCOMPARE(s->x(), g->x() + g->frameWidth() + g->columnWidth(0) + g->columnWidth(1));
        // The window widened itself to hold the slider and its margin.
        QVERIFY(s->geometry().right() + px(400) < w->width());
        s->setFocus();
        QTest::keyClick(s, Qt::Key_Up);
        // Offset 0x11 is 16+1, part 2's reserve, and 0x15 is the new value 21.
        QCOMPARE(f.dataSets(), std::vector<std::string>{"F0 41 10 00 10 12 10 00 00 11 15 4A F7"});
        QCOMPARE(g->cellText(1, 1), QString("21"));
        // Taking one more voice lowers the rest from 4 to 3.
        QCOMPARE(w->windowTitle(), QString("Voice Reserve  - rest: 3"));
    }

    // ---- MIDI receive switches --------------------------------------------------

    void midiSwitchesAndVelocityCurves() {
        Fixture f;
        f.setByte(block::Midi, 1, 10, 0);  // switch 22: channel 2, " Phase Lock"
        f.setByte(block::Midi, 1, 11, 4);  // switch 23: channel 2, " Velocity Curve Type"
        // Switch 0 of section 0 is on, so its lamp shows on.
        f.setByte(block::Midi, 0, 0, 1);
        auto* w = f.open<MidiFilterWindow>("D_Midi");
        QVERIFY(w->picture(0)->isOn());
        QVERIFY(!w->picture(22)->isOn());
        // Curve value 4 shows as 4, and 0 shows as _.
        QCOMPARE(w->curveLabel(1)->text(), QString("4"));
        QCOMPARE(w->curveLabel(0)->text(), QString("_"));
        QTest::mouseClick(w->picture(22), Qt::LeftButton);
        QTest::mouseClick(w->curveLabel(1), Qt::LeftButton);
        QTest::mouseClick(w->curveLabel(0), Qt::LeftButton);
        // Byte 8 gives the section (11 for section 1, 10 for section 0). Byte 9 is the offset: 0A
        // is switch 10 and 0B the curve. The clicks turn the switch on, curve 1 from 4 to 0 and
        // curve 0 from 0 to 1.
        const std::vector<std::string> expected{"F0 41 10 00 10 12 10 00 11 0A 01 54 F7",
                                                "F0 41 10 00 10 12 10 00 11 0B 00 54 F7",
                                                "F0 41 10 00 10 12 10 00 10 0B 01 54 F7"};
        QCOMPARE(f.dataSets(), expected);
        QVERIFY(w->picture(22)->isOn());
        QCOMPARE(w->curveLabel(1)->text(), QString("_"));
        QCOMPARE(w->curveLabel(0)->text(), QString("1"));
        QCOMPARE(int(f.ed.images.FetchByte(Area::TempPerformance, 0, block::Midi, 1, 10)), 1);
    }

    // Opening the window and its "Receive" ask for the sixteen sections, the
    // answers fill the lamps.
    void midiReceiveFromTheInstrument() {
        Fixture f;
        const std::uint8_t off = 0;
        // The instrument holds 0 where the editor holds 1, so the lamp turning off shows that the
        // answer was applied.
        f.ed.virtualXV.memory.StoreBlock(Area::TempPerformance, 0, block::Midi, 15, 5, {&off, 1});
        const std::uint8_t on = 1;
        f.ed.images.StoreBlock(Area::TempPerformance, 0, block::Midi, 15, 5, {&on, 1});
        f.frame.showChild("D_Midi");
        auto* w = f.frame.findChild<MidiFilterWindow*>("D_Midi");
        // Switch 5 of section 15, at twelve switches per section.
        QVERIFY(w->picture(15 * 12 + 5)->isOn());
        f.runAnswers();
        QVERIFY(!w->picture(15 * 12 + 5)->isOn());
        QCOMPARE(f.ed.sequenceState, int(SeqSingle));
        int requests = 0;
        for (const Bytes& m : f.sent) requests += m.size() > 5 && m[5] == CmdRQ1;
        // One RQ1 per section, sixteen in all.
        QCOMPARE(requests, 16);
    }

    // ---- zones ------------------------------------------------------------------

    void zoneMarkersDragWithinTheirOrder() {
        Fixture f;
        {
            DisplayGuard guard(f.ed.ctx);
            f.ed.perf.ApplyPerfPart(0, 24, 24);
            // Part 0's offset 24 becomes 24, shown as C1, and offset 23 becomes 12.
            f.ed.perf.ApplyPerfPart(0, 23, 12);
        }
        auto* w = f.open<ZonesWindow>("D_Zones");
        ZoneStrip* strip = w->strip(0);
        QCOMPARE(w->upperName(0)->text(), QString("C1"));
        // The upper marker left of the lower one: nothing moves, nothing is sent.
        Drag(strip, Marker::Upper, ZoneStrip::keyLeft(5) + 1);
        QVERIFY(f.dataSets().empty());
        QCOMPARE(strip->upper(), 24);
        QCOMPARE(w->upperName(0)->text(), QString("C1"));
        // Past the right end of the strip: note 127.
        QTest::mousePress(strip, Qt::LeftButton, {}, strip->markerRect(Marker::Upper).topLeft() + QPoint(1, strip->height() - 3));
        // Moves 40 pixels past the strip's right edge.
        QTest::mouseMove(strip, QPoint(strip->width() + 40, strip->height() - 3));
        // The guide line shows only while a marker is being dragged.
        QVERIFY(w->guideLine()->isVisible());
        QTest::mouseRelease(strip, Qt::LeftButton, {}, QPoint(strip->width() + 40, strip->height() - 3));
        QVERIFY(!w->guideLine()->isVisible());
        // Part 0's block is byte 20; offset 0x18 is 24 and the value is 0x7F, 127.
        QCOMPARE(f.dataSets(), std::vector<std::string>{"F0 41 10 00 10 12 10 00 20 18 7F 39 F7"});
        QCOMPARE(strip->upper(), 127);
        QCOMPARE(w->upperName(0)->text(), QString("G9"));
        QCOMPARE(int(f.ed.images.FetchByte(Area::TempPerformance, 0, block::Part, 0, 24)), 127);
        // The lower marker to the left of the strip: note 0.
        Drag(strip, Marker::Lower, -30);
        // Offset 0x17 is 23 and the value 0 is named C-1.
        QCOMPARE(f.dataSets().back(), std::string("F0 41 10 00 10 12 10 00 20 17 00 39 F7"));
        QCOMPARE(w->lowerName(0)->text(), QString("C-1"));
    }

    void zoneReceiveSwitchStatusAndGroups() {
        Fixture f;
        {
            DisplayGuard guard(f.ed.ctx);
            // Part 17's upper bound becomes 60, which shows as C4 once its group is selected.
            f.ed.perf.ApplyPerfPart(17, 24, 60);
        }
        auto* w = f.open<ZonesWindow>("D_Zones");
        QTest::mouseClick(w->receiveSwitch(2), Qt::LeftButton);
        // Switch 2 writes value 1 to offset 1 of part 2's block, 22.
        QCOMPARE(f.dataSets(), std::vector<std::string>{"F0 41 10 00 10 12 10 00 22 01 01 4C F7"});
        QVERIFY(w->receiveSwitch(2)->isOn());

        QTest::mouseClick(w->groupPanel(16), Qt::LeftButton);
        // Group 16 shows the parts from 16 on, so strip 1 is part 17, named Part 18 in the status
        // line.
        QCOMPARE(w->firstPart(), 16);
        QCOMPARE(w->groupPanel(16)->foreground(), QColor(255, 128, 0));
        QCOMPARE(w->groupPanel(0)->foreground(), QColor(0, 192, 192));
        QVERIFY(w->groupPanel(16)->selected() && !w->groupPanel(0)->selected());
        QCOMPARE(w->strip(1)->upper(), 60);
        QCOMPARE(w->upperName(1)->text(), QString("C4"));

        // The status line names what is under the pointer.
        QWindow* window = f.frame.windowHandle();
        ZoneStrip* strip = w->strip(1);
        // A point four pixels below the upper marker's centre, mapped into frame coordinates
        // because the move goes to the window.
        QTest::mouseMove(window, strip->mapTo(&f.frame, strip->markerRect(Marker::Upper).center() + QPoint(0, 4)));
        QCOMPARE(w->statusLabel()->text(), QString("Part 18 Keyboard Zone"));
        QCOMPARE(strip->cursor().shape(), Qt::SizeHorCursor);
        // Away from the marker, to the right, the status line is empty.
        QTest::mouseMove(window, strip->mapTo(&f.frame, QPoint(strip->width() / 2 + 100, 4)));
        QCOMPARE(w->statusLabel()->text(), QString());
        QTest::mouseMove(window, w->receiveSwitch(1)->mapTo(&f.frame, w->receiveSwitch(1)->rect().center()));
        QCOMPARE(w->statusLabel()->text(), QString("Part 18 Midi Receive Switch"));
    }

    // ---- patch selection -----------------------------------------------------------

    void patchSelectionSendsTheBankAndShowsThePart_data() {
        QTest::addColumn<bool>("rhythm");
        QTest::addColumn<int>("bank");
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("name");
        QTest::newRow("PR-B 010") << false << int(PatchBank::Preset) << "PR-B" << 9
                                  << "F0 41 10 00 10 12 10 00 22 04 57 41 09 29 F7" << "PR-B" << "010" << "";
        QTest::newRow("GM-2 131") << false << int(PatchBank::Gm) << "GM-2" << 2
                                  << "F0 41 10 00 10 12 10 00 22 04 79 00 3D 14 F7" << "GM-2" << "131" << "";
        // For rhythm no bank item is chosen. The GM panel is clicked and the bank reads GM-R.
        QTest::newRow("GM drum set 5") << true << int(PatchBank::Gm) << "" << 4
                                       << "F0 41 10 00 10 12 10 00 22 04 78 00 19 39 F7" << "GM-R" << "005"
                                       << "GM2 ANALOG";
    }
    void patchSelectionSendsTheBankAndShowsThePart() {
        QFETCH(bool, rhythm);
        QFETCH(int, bank);
        QFETCH(QString, item);
        QFETCH(int, row);
        QFETCH(QString, message);
        QFETCH(QString, label);
        QFETCH(QString, program);
        QFETCH(QString, name);
        Fixture f;
        f.ed.ctx.currentPart = 2;
        PatchSeen seen;
        f.ed.events.add(&seen);
        auto* w = f.open<PatchSelectWindow>("D_PatchSel");
        // Part index 2 is titled Part: 3.
        QCOMPARE(w->windowTitle(), QString("Select Patch/Rhythm for Part: 3"));
        if (rhythm) {
            ChooseFromNextMenu("RHYTHM");
            QTest::mouseClick(w->kindPanel(), Qt::LeftButton);
        }
        if (!item.isEmpty()) ChooseFromNextMenu(item);
        QTest::mouseClick(w->bankPanel(PatchBank(bank)), Qt::LeftButton);
        Grid* g = w->grid();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, Fixture::cell(g, row, 2));
        QCOMPARE(f.dataSets(), std::vector<std::string>{message.toStdString()});
        QVERIFY(!seen.shown.empty());
        const PartPatchShown& shown = seen.shown.back();
        QCOMPARE(shown.part, 2);
        QCOMPARE(QString::fromStdString(shown.bank), label);
        QCOMPARE(QString::fromStdString(shown.program), program);
        QCOMPARE(shown.rhythm, rhythm);
        // The reported name is the grid's name cell for the clicked row.
        QCOMPARE(QString::fromStdString(shown.name), g->cellText(row, 2));
        if (!name.isEmpty()) QCOMPARE(g->cellText(row, 2), name);
        if (rhythm) QCOMPARE(QString::fromStdString(shown.category), QString("RHYTHM"));
        // Removed before seen goes out of scope.
        f.ed.events.remove(&seen);
    }

    void autoDisplayOpensThePartsEditorAndKindResetsTheBank() {
        Fixture f;
        QWidget* navigators[] = {new QWidget, new QWidget};
        // Registered under the names that auto display shows and hides.
        f.frame.addChildWindow("N_Patch", navigators[0]);
        f.frame.addChildWindow("N_Rhythm", navigators[1]);
        auto* w = f.open<PatchSelectWindow>("D_PatchSel");
        f.frame.showChild("N_Rhythm");
        QTest::mouseClick(w->autoDisplay(), Qt::LeftButton);
        QVERIFY(w->autoDisplay()->isChecked());
        Grid* g = w->grid();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, Fixture::cell(g, 3, 0));
        // With auto display on, choosing a patch row shows N_Patch and hides N_Rhythm.
        QVERIFY(f.frame.childVisible("N_Patch"));
        QVERIFY(!f.frame.childVisible("N_Rhythm"));

        ChooseFromNextMenu("CD-A");
        QTest::mouseClick(w->bankPanel(PatchBank::Card), Qt::LeftButton);
        ChooseFromNextMenu("RHYTHM");
        QTest::mouseClick(w->kindPanel(), Qt::LeftButton);
        // Changing the kind to RHYTHM resets the bank from CD-A to User.
        QVERIFY(w->bankPanel(PatchBank::User)->selected());
        QVERIFY(!w->bankPanel(PatchBank::Card)->selected());
        // The rhythm grid replaces the patch grid, so the grid is fetched again.
        g = w->grid();
        QCOMPARE(g->objectName(), QString("RTGrid"));
        QCOMPARE(g->rowCount(), 4);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, Fixture::cell(g, 1, 2));
        QVERIFY(f.frame.childVisible("N_Rhythm"));
        QVERIFY(!f.frame.childVisible("N_Patch"));
        QCOMPARE(f.dataSets().back(), std::string("F0 41 10 00 10 12 10 00 20 04 56 00 01 75 F7"));
    }

    void userPatchNamesRenameInPlace() {
        Fixture f;
        auto* w = f.open<PatchSelectWindow>("D_PatchSel");
        Grid* g = w->grid();
        const QPoint name = Fixture::cell(g, 5, 2);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, name);
        // A click followed by a double click on the name cell opens the rename box.
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, name);
        QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, name);
        QVERIFY(w->renameBox()->isVisible());
        f.sent.clear();
        // Selecting everything first makes the typed name replace the old one.
        w->renameBox()->selectAll();
        QTest::keyClicks(w->renameBox(), "Bass");
        QTest::keyClick(w->renameBox(), Qt::Key_Return);
        QVERIFY(!w->renameBox()->isVisible());
        const std::vector<std::string> sent = f.dataSets();
        QCOMPARE(int(sent.size()), 4);  // one message a key
        // The last: "Bass" padded to 12 at user patch 6's name.
        QCOMPARE(sent.back(), std::string("F0 41 10 00 10 12 30 05 00 00 42 61 73 73 20 20 20 20 20 20 20 20 42 F7"));
        // The catalogue holds the padded name at bank 0, index 5.
        QCOMPARE(QString::fromStdString(f.ed.catalogues.patchNames.at(0, 5)), QString("Bass        "));
        QCOMPARE(g->cellText(5, 2), QString("Bass        "));
    }

    // As a user would: the performance buffer received from the built-in
    // instrument, then another patch for part 3 from the selection window.
    void partPatchReachesTheInstrument() {
        Fixture f;
        // Receives the performance buffer from the built-in instrument, with a 2000 ms limit.
        RunBulkReceive(f.ed, ReceivePerformanceBuffer, true, std::chrono::milliseconds(2000));
        QCOMPARE(f.ed.perf.part(2).patch.bank, std::string("PR-A"));
        f.ed.ctx.currentPart = 2;
        auto* w = f.open<PatchSelectWindow>("D_PatchSel");
        ChooseFromNextMenu("PR-B");
        QTest::mouseClick(w->bankPanel(PatchBank::Preset), Qt::LeftButton);
        Grid* g = w->grid();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, Fixture::cell(g, 9, 2));
        // Runs the instrument's answers before both memories are compared.
        f.runAnswers();
        const Bytes expected{87, 65, 9};
        // The instrument and the editor both hold the bank bytes and program 9 at offset 4 of part
        // 2's block.
        QCOMPARE(f.ed.virtualXV.memory.FetchBlock(Area::TempPerformance, 0, block::Part, 2, 4, 3), expected);
        QCOMPARE(f.ed.images.FetchBlock(Area::TempPerformance, 0, block::Part, 2, 4, 3), expected);
        QCOMPARE(f.ed.perf.part(2).patch.bank, std::string("PR-B"));
    }
};

QTEST_MAIN(PerfSubWindowsTest)
#include "perf_subwindows_test.moc"
