/*
 * Tests for the tone mix table window. They first check the tmt geometry helpers as pure,
 * data-driven functions (key and velocity positions, handle hit tests, limit checks, structure
 * diagrams), then the window itself against the simulated instrument. Fixture installs the patch
 * and tone windows, sets the mode and part, and records every sent message from construction.
 * open() places and shows the window, pumps events, and clears the record, so tests see only the
 * edits from their own gestures. setTmt writes each byte to both the editor image and the
 * instrument, so the request sent on opening brings back the same data. edits() reduces the record
 * to (offset, value) pairs of one-byte data sets in the table block.
 */
#include <QApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTimer>
#include <QtTest>
#include <set>

#include "window_test_helpers.h"
#include "device_link/sysex.h"
#include "patch/ui/patch_windows.h"
#include "patch/ui/tmt_window.h"
#include "patch/ui/tone_windows.h"
#include "shell/editor.h"
#include "shell/ui/main_window.h"
#include "shell/ui/param_panel.h"

using namespace melkora;
using melkora::testing::ChooseFromNextMenu;
using melkora::testing::ReadNextMenu;
using melkora::testing::Hex;
using melkora::tmt::Grab;

// Registering Grab lets QTest data columns hold it and print it.
Q_DECLARE_METATYPE(melkora::tmt::Grab)

namespace {


// (offset, value) of a one-byte data set in the tone mix table.
using Edit = std::pair<int, int>;

struct Fixture {
    Editor ed;
    MainWindow frame{ed};
    std::vector<Bytes> sent;
    // The defaults are patch mode and the first part.
    explicit Fixture(int mode = PatchMode, int part = 0) {
        InstallPatchWindows(ed, frame);
        InstallToneWindows(ed, frame);
        frame.resize(1200, 900);
        frame.show();
        ed.ctx.mode = mode;
        ed.ctx.currentPart = part;
        // Recording starts at construction, so tests that open the window without open() also see
        // its opening request.
        ed.link.onSent = [this](const Bytes& m) { sent.push_back(m); };
    }
    TmtWindow* window() { return frame.findChild<TmtWindow*>("F_TMT"); }
    TmtWindow* open() {
        frame.placeChild("F_TMT", {0, 0});  // wholly inside the frame, for moves through the frame's window
        frame.ShowPatchEditor(13);
        QApplication::processEvents();
        sent.clear();
        return window();
    }
    // The image offset of a patch slot's table block, plus the byte's offset within the table.
    static int tmtOffset(int slot, int offset) {
        return MemoryImages::ImageOffset(Area::PatchSlot, slot, block::Tmt, 0) + offset;
    }
    // A byte of the table as both the editor's image and the instrument hold
    // it, so the instrument's answer to the window's request changes nothing.
    void setTmt(int offset, int value) {
        // The cast truncates values above 255; the tests use 0 to 127 only.
        ed.images.setByte(ImageId::Buffer, tmtOffset(ed.ctx.editSlot(), offset), static_cast<std::uint8_t>(value));
        setInstrumentTmt(offset, value);
    }
    void setInstrumentTmt(int offset, int value) {
        ed.virtualXV.memory.setByte(ImageId::Buffer, tmtOffset(ed.ctx.editSlot(), offset), static_cast<std::uint8_t>(value));
    }
    // Byte index 5 holds the command. Messages of five bytes or fewer are skipped so the index
    // stays in range.
    std::vector<Bytes> ofCommand(std::uint8_t command) const {
        std::vector<Bytes> out;
        for (const Bytes& m : sent)
            if (m.size() > 5 && m[5] == command) out.push_back(m);
        return out;
    }
    // The tone mix table edits sent, in order.
    std::vector<Edit> edits() const {
        // Only 13-byte data sets, which carry one value byte, whose byte 8 names the table block
        // are kept. Byte 9 is the offset and byte 10 the value, so "F0 41 10 00 10 12 1F 00 10 06
        // 25 26 F7" gives (6, 37). Longer data sets, such as a paste, are left out.
        std::vector<Edit> out;
        for (const Bytes& m : ofCommand(CmdDT1))
            if (m.size() == 13 && m[8] == block::Tmt) out.emplace_back(m[9], m[10]);
        return out;
    }
};

constexpr double W = 10.0;  // white key width of the geometry tables

// Consecutive pairs from `from` to `to` inclusive, counting up or down. Run(6, 37, 40) gives
// (6,37) (6,38) (6,39) (6,40). Run(20, 126, 20) counts down through 107 values. When from equals
// to, it gives a single pair.
std::vector<Edit> Run(int offset, int from, int to) {
    std::vector<Edit> out;
    for (int v = from; from <= to ? v <= to : v >= to; v += from <= to ? 1 : -1) out.emplace_back(offset, v);
    return out;
}

// Which boxes of a diagram reach the output.
bool AllBoxesReachOutput(const tmt::Diagram& d) {
    // Grows a set to a fixed point. A link whose target is the output (a negative `to`) or a box
    // already in the set adds its source, and passes repeat until one adds nothing. A box with no
    // path to the output never joins, so the size falls short of boxCount.
    std::set<int> reaching;
    for (bool grew = true; grew;) {
        grew = false;
        for (int i = 0; i < d.linkCount; ++i) {
            const tmt::DiagramLink& l = d.links[i];
            if ((l.to < 0 || reaching.count(l.to)) && reaching.insert(l.from).second) grew = true;
        }
    }
    return static_cast<int>(reaching.size()) == d.boxCount;
}

// Builds a text key from each box's kind, tone, column and row, then from each link. Two diagrams
// give the same key only when their boxes and links match in order.
std::string Describe(const tmt::Diagram& d) {
    std::string s;
    for (int i = 0; i < d.boxCount; ++i)
        s += d.boxes[i].kind + std::to_string(d.boxes[i].tone) + "@" + std::to_string(d.boxes[i].column) + "," +
             std::to_string(d.boxes[i].row) + ";";
    for (int i = 0; i < d.linkCount; ++i) s += std::to_string(d.links[i].from) + ">" + std::to_string(d.links[i].to) + ";";
    return s;
}

}  // namespace

class TmtWindowTest : public QObject {
    Q_OBJECT

private slots:
    // ---- geometry ----------------------------------------------------------------

    void keyAtPosition_data() {
        // With white keys 10 wide, C starts at 0, C# at 7 and D at 10. E ends at 30, where F
        // starts with no black key before it. An octave is 70 wide, so C0, key 12, starts at 70,
        // and G9 starts at 700 + 40 = 740. Positions outside the keyboard clamp to keys 0 and 127.
        QTest::addColumn<double>("x");
        QTest::addColumn<int>("key");
        QTest::newRow("left of the keyboard") << -5.0 << 0;
        QTest::newRow("first key's edge") << 0.0 << 0;
        QTest::newRow("just before C#-1") << 6.9 << 0;
        QTest::newRow("C#-1 starts") << 7.0 << 1;
        QTest::newRow("C#-1 until D-1") << 9.9 << 1;
        QTest::newRow("D-1") << 10.0 << 2;
        QTest::newRow("E-1 ends at F-1") << 29.9 << 4;
        QTest::newRow("F-1 has no black key before it") << 30.0 << 5;
        QTest::newRow("C0, second octave") << 70.0 << 12;
        QTest::newRow("F#9") << 739.9 << 126;
        QTest::newRow("G9, the last start") << 740.0 << 127;
        QTest::newRow("right of the keyboard") << 5000.0 << 127;
    }
    void keyAtPosition() {
        QFETCH(double, x);
        QFETCH(int, key);
        QCOMPARE(tmt::KeyAt(x, W), key);
    }

    void keyPicturesFollowEachOtherWithoutOverlappingWhiteKeys() {
        // The count is 75 white keys: ten octaves of seven, plus C to G in the top part octave.
        QCOMPARE(tmt::WhiteKeyCount(), 75);
        for (int k = 0; k + 1 < tmt::Keys; ++k) {
            QVERIFY2(tmt::KeyLeft(k, W) < tmt::KeyLeft(k + 1, W), qPrintable(QString("key %1").arg(k)));
            // Every key's own left edge maps back to the key.
            QCOMPARE(tmt::KeyAt(tmt::KeyLeft(k, W), W), k);
        }
    }

    void velocityAtPosition_data() {
        // At scale 1, y 0 is velocity 127 and y 127 is velocity 0, so velocity is 127 - y rounded.
        // For example, 63.4 gives 63.6, which rounds to 64, and 63.6 gives 63.4, which rounds to
        // 63. At scale 0.5, y 10 is 20 steps down, giving 107. Values outside the picture clamp.
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("velocity");
        QTest::newRow("top") << 0.0 << 1.0 << 127;
        QTest::newRow("above the picture") << -10.0 << 1.0 << 127;
        QTest::newRow("bottom step") << 127.0 << 1.0 << 0;
        QTest::newRow("below the picture") << 200.0 << 1.0 << 0;
        QTest::newRow("rounds up") << 63.4 << 1.0 << 64;
        QTest::newRow("rounds down") << 63.6 << 1.0 << 63;
        QTest::newRow("half a pixel per step") << 10.0 << 0.5 << 107;
    }
    void velocityAtPosition() {
        QFETCH(double, y);
        QFETCH(double, scale);
        QFETCH(int, velocity);
        QCOMPARE(tmt::VelocityAt(y, scale), velocity);
    }

    void velocityHandlesSitWhereTheirValueIsRead() {
        // A point 0.2 steps below the top of each velocity's handle must read back as that
        // velocity, at three scales. VelocityScale(132) is 1.0, so a strip of height 132 has one
        // pixel per step.
        for (double scale : {1.0, 0.75, tmt::VelocityScale(132)})
            for (int v = 0; v <= 127; ++v) QCOMPARE(tmt::VelocityAt(tmt::VelocityTop(v, scale) + 0.2 * scale, scale), v);
        QCOMPARE(tmt::VelocityScale(132), 1.0);
    }

    void handleTaken_data() {
        // With handles 6 wide, a handle covers [start, start + 6), so 216 lies outside the lower
        // handle at 210. When the lower handle at 7 and the upper at 10 overlap, 11 lies on both
        // and 14 only on the upper.
        QTest::addColumn<double>("at");
        QTest::addColumn<double>("lower");
        QTest::addColumn<double>("upper");
        QTest::addColumn<Grab>("grab");
        QTest::newRow("on the lower handle") << 212.0 << 210.0 << 230.0 << Grab::Lower;
        QTest::newRow("lower handle's far edge is outside") << 216.0 << 210.0 << 230.0 << Grab::None;
        QTest::newRow("on the upper handle") << 230.0 << 210.0 << 230.0 << Grab::Upper;
        QTest::newRow("on the bar between") << 220.0 << 210.0 << 230.0 << Grab::None;
        QTest::newRow("handles on one key") << 212.0 << 210.0 << 210.0 << Grab::Both;
        QTest::newRow("overlapping neighbours, shared part") << 11.0 << 7.0 << 10.0 << Grab::Both;
        QTest::newRow("overlapping neighbours, upper only") << 14.0 << 7.0 << 10.0 << Grab::Upper;
    }
    void handleTaken() {
        QFETCH(double, at);
        QFETCH(double, lower);
        QFETCH(double, upper);
        QFETCH(Grab, grab);
        QCOMPARE(tmt::HandleAt(at, lower, upper, 6.0), grab);
    }

    void limitsAccepted_data() {
        // limits holds a lower and an upper value for each tone, so an even limit index is a
        // tone's lower and an odd one its upper, for tone limit/2. Accepts rejects a lower above
        // the tone's upper, or an upper below its lower. ResolveBoth gives Lower for a value below
        // the tone's range, Upper for one above it, and Both for one within it.
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<Grab>("bothResolveTo");
        // Tone 1 spans 36..40, tone 2 60..60.
        QTest::newRow("lower up to the upper") << 0 << 40 << true << Grab::Both;
        QTest::newRow("lower past the upper") << 0 << 41 << false << Grab::Upper;
        QTest::newRow("lower down to 0") << 0 << 0 << true << Grab::Lower;
        QTest::newRow("upper down to the lower") << 1 << 36 << true << Grab::Both;
        QTest::newRow("upper below the lower") << 1 << 35 << false << Grab::Lower;
        QTest::newRow("upper to 127") << 1 << 127 << true << Grab::Upper;
        QTest::newRow("single-key tone, lower stays") << 2 << 60 << true << Grab::Both;
        QTest::newRow("single-key tone, upper above") << 3 << 61 << true << Grab::Upper;
        QTest::newRow("single-key tone, lower above") << 2 << 61 << false << Grab::Upper;
    }
    void limitsAccepted() {
        QFETCH(int, limit);
        QFETCH(int, value);
        QFETCH(bool, accepted);
        QFETCH(Grab, bothResolveTo);
        const std::array<int, 8> limits{36, 40, 60, 60, 0, 127, 0, 127};
        QCOMPARE(tmt::Accepts(limits, limit, value), accepted);
        const int tone = limit / 2;
        QCOMPARE(tmt::ResolveBoth(value, limits[2 * tone], limits[2 * tone + 1]), bothResolveTo);
    }

    void tenDistinctStructureDiagramsThatAllReachTheOutput() {
        std::set<std::string> seen;
        // Each structure type's diagram must reach the output from every box. Its link sources
        // must be valid boxes, and its targets must be valid boxes or a negative value for the
        // output. The Describe keys must all differ, so no two types share a diagram.
        for (int type = 0; type < tmt::StructureTypes; ++type) {
            const tmt::Diagram& d = tmt::StructureDiagram(type);
            QVERIFY2(AllBoxesReachOutput(d), qPrintable(QString("type %1").arg(type + 1)));
            for (int i = 0; i < d.linkCount; ++i) QVERIFY(d.links[i].from >= 0 && d.links[i].from < d.boxCount && d.links[i].to < d.boxCount);
            seen.insert(Describe(d));
        }
        QCOMPARE(static_cast<int>(seen.size()), tmt::StructureTypes);
    }

    // ---- the window --------------------------------------------------------------

    void openingFillsFromTheImageRequestsTheTableOnceAndSendsNoEdit() {
        // Tone n's keys sit at offsets 6 + 9n and 7 + 9n, its velocities at 10 + 9n and 11 + 9n,
        // and tone 1's fade widths at 8 and 12.
        Fixture f;
        f.setTmt(0, 4);   // structure 1&2: type 5
        f.setTmt(3, 2);   // booster 3&4: +12 dB
        f.setTmt(6, 36);  // tone 1: C2..E2
        f.setTmt(7, 40);
        f.setTmt(8, 0);   // a fade width of 0 from the instrument
        f.setTmt(28, 20); // tone 3 velocity 20..100
        f.setTmt(29, 100);
        f.frame.ShowPatchEditor(13);
        TmtWindow* w = f.window();
        QVERIFY(w && w->isVisible());
        QCOMPARE(f.ed.windows.state("F_TMT"), int(WindowActive));
        QVERIFY(f.edits().empty());
        const std::vector<Bytes> requests = f.ofCommand(CmdRQ1);
        QCOMPARE(requests.size(), std::size_t(1));
        // substr(0, 41) covers the first fourteen bytes of hex text, at three characters per byte
        // less the trailing space.
        QCOMPARE(Hex(requests[0]).substr(0, 41), std::string("F0 41 10 00 10 11 1F 00 10 00 00 00 00 29"));

        QCOMPARE(w->structurePanel()->text(0), QString("5"));
        // The diagram type is zero-based: the stored 4 is shown as "5".
        QCOMPARE(w->diagram(0)->type(), 4);
        QCOMPARE(w->structurePanel()->text(3), QString("+12 dB"));
        QCOMPARE(w->keyLower(0)->text(), QString("C2"));
        QCOMPARE(w->keyUpper(0)->text(), QString("E2"));
        QCOMPARE(w->keyStrip(0)->lower(), 36);
        QCOMPARE(w->keyStrip(0)->upper(), 40);
        QCOMPARE(w->tonePanel(0)->text(8), QString("0"));
        QCOMPARE(w->velocityLower(2)->text(), QString("20"));
        QCOMPARE(w->velocityUpper(2)->text(), QString("100"));
        QCOMPARE(w->velocityStrip(2)->upper(), 100);
        // The limit tables the drags are held to.
        QCOMPARE(f.ed.patch.keyLimits[0], 36);
        QCOMPARE(f.ed.patch.keyLimits[1], 40);
        QCOMPARE(f.ed.patch.velocityLimits[4], 20);
        QCOMPARE(f.ed.patch.velocityLimits[5], 100);
        QCOMPARE(w->velocityStrip(0)->scale(), tmt::VelocityScale(w->velocityStrip(0)->height()));
    }

    // The image holds 30..90 and the instrument holds 48..72. The window first shows the image's
    // 30 as F#1, then up to 20 event passes let the instrument's answer replace it with C3 to C5.
    // Note names put 0 at C-1, so 36 is C2 and 48 is C3. Taking in the answer sends no edit.
    void theInstrumentsAnswerRefreshesTheWindow() {
        Fixture f;
        f.setTmt(15, 30);  // tone 2 keys 30..90 here, 48..72 on the instrument
        f.setTmt(16, 90);
        f.setInstrumentTmt(15, 48);
        f.setInstrumentTmt(16, 72);
        f.frame.ShowPatchEditor(13);
        TmtWindow* w = f.window();
        QCOMPARE(w->keyLower(1)->text(), QString("F#1"));
        for (int i = 0; i < 20 && w->keyStrip(1)->lower() != 48; ++i) QApplication::processEvents();
        QCOMPARE(w->keyLower(1)->text(), QString("C3"));
        QCOMPARE(w->keyUpper(1)->text(), QString("C5"));
        QCOMPARE(w->keyStrip(1)->upper(), 72);
        QCOMPARE(f.ed.patch.keyLimits[2], 48);  // the drags are held to the received limits
        QCOMPARE(f.ed.patch.keyLimits[3], 72);
        QVERIFY(f.edits().empty());
    }

    void draggingTheLowerKeyPastTheUpperStopsThere() {
        Fixture f;
        f.setTmt(6, 36);
        f.setTmt(7, 40);
        TmtWindow* w = f.open();
        RangeStrip* strip = w->keyStrip(0);
        const int y = strip->height() / 2;
        // The press lands one pixel inside the lower handle at key 36.
        QTest::mousePress(strip, Qt::LeftButton, {}, QPoint(int(strip->handleStart(36)) + 1, y));
        QCOMPARE(strip->guide(), 36);
        for (int key = 37; key <= 50; ++key) QTest::mouseMove(strip, QPoint(int(strip->handleStart(key)) + 1, y));
        QCOMPARE(strip->guide(), 50);  // the guide follows the pointer, the limit does not
        QCOMPARE(w->keyboard()->guide(), 50);
        QTest::mouseRelease(strip, Qt::LeftButton, {}, QPoint(int(strip->handleStart(50)) + 1, y));

        // The lower limit stops at the upper, 40, so edits go out only for 37 to 40, even though
        // the pointer crossed up to 50.
        QCOMPARE(f.edits(), Run(6, 37, 40));  // one message per key crossed, none above the upper limit
        // The value byte 0x25 is 37, the first key crossed.
        QCOMPARE(Hex(f.ofCommand(CmdDT1).front()), std::string("F0 41 10 00 10 12 1F 00 10 06 25 26 F7"));
        QCOMPARE(w->keyLower(0)->text(), QString("E2"));
        QCOMPARE(strip->lower(), 40);
        QCOMPARE(f.ed.patch.keyLimits[0], 40);
        // On release, both guides return to -1, meaning no guide is shown.
        QCOMPARE(strip->guide(), -1);
        QCOMPARE(w->keyboard()->guide(), -1);
    }

    void handlesOnOneKeyFollowTheFirstMove_data() {
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("offset");
        // With both handles on C4 (60), the first move decides which one is dragged. A move left
        // to 55 drags the lower handle (offset 33), and a move right to 64 drags the upper (offset
        // 34).
        QTest::newRow("left drags the lower") << 55 << 33;
        QTest::newRow("right drags the upper") << 64 << 34;
    }
    void handlesOnOneKeyFollowTheFirstMove() {
        QFETCH(int, to);
        QFETCH(int, offset);
        Fixture f;
        f.setTmt(33, 60);  // tone 4 plays C4 only
        f.setTmt(34, 60);
        TmtWindow* w = f.open();
        RangeStrip* strip = w->keyStrip(3);
        const int y = strip->height() / 2;
        QTest::mousePress(strip, Qt::LeftButton, {}, QPoint(int(strip->handleStart(60)) + 1, y));
        const int step = to < 60 ? -1 : 1;
        // The loop visits 60 first, which sends nothing because the value is unchanged, so the
        // edits start one key away.
        for (int key = 60; key != to + step; key += step) QTest::mouseMove(strip, QPoint(int(strip->handleStart(key)) + 1, y));
        QTest::mouseRelease(strip, Qt::LeftButton, {}, QPoint(int(strip->handleStart(to)) + 1, y));
        QCOMPARE(f.edits(), Run(offset, 60 + step, to));
        QCOMPARE(strip->lower(), std::min(60, to));
        QCOMPARE(strip->upper(), std::max(60, to));
    }

    void draggingTheUpperVelocityDownStopsAtTheLower() {
        Fixture f;
        f.setTmt(19, 20);  // tone 2 velocity 20..127
        f.setTmt(20, 127);
        TmtWindow* w = f.open();
        RangeStrip* strip = w->velocityStrip(1);
        const int x = strip->width() / 2;
        // The velocity strip runs vertically, so handleStart gives a y position, rounded here to a
        // pixel.
        auto yOf = [strip](int v) { return qRound(strip->handleStart(v)); };
        QTest::mousePress(strip, Qt::LeftButton, {}, QPoint(x, yOf(127) + 1));
        for (int v = 126; v >= 5; --v) QTest::mouseMove(strip, QPoint(x, yOf(v)));
        QTest::mouseMove(strip, QPoint(-3, yOf(0)));  // left of the picture: ignored
        QTest::mouseRelease(strip, Qt::LeftButton, {}, QPoint(x, yOf(5)));
        // The upper velocity stops at the lower, 20, so the edits run from 126 down to 20. The
        // move to 5, and the one outside the picture, send nothing more.
        QCOMPARE(f.edits(), Run(20, 126, 20));
        QCOMPARE(w->velocityUpper(1)->text(), QString("20"));
        QCOMPARE(f.ed.patch.velocityLimits[3], 20);
    }

    void pointerShowsWhereAHandleCanBeTaken() {
        Fixture f;
        f.setTmt(6, 36);
        f.setTmt(7, 40);
        f.setTmt(11, 127);
        TmtWindow* w = f.open();
        // Moves without a button go through the frame's window, as the pointer would.
        auto hover = [&f](QWidget* widget, QPoint at) {
            // Widget points are mapped into the frame's coordinates so the move is delivered
            // through the frame's window.
            QTest::mouseMove(f.frame.windowHandle(), widget->mapTo(&f.frame, at));
        };
        RangeStrip* keys = w->keyStrip(0);
        hover(keys, QPoint(int(keys->handleStart(40)) + 1, 4));
        // The pointer over the upper key handle at 40 shows a horizontal resize cursor. Over key
        // 38 it is on the bar between the handles and shows the arrow. Over the top velocity
        // handle it shows a vertical resize cursor.
        QCOMPARE(keys->cursor().shape(), Qt::SizeHorCursor);
        hover(keys, QPoint(int(keys->handleStart(38)) + 1, 4));
        QCOMPARE(keys->cursor().shape(), Qt::ArrowCursor);
        RangeStrip* velocity = w->velocityStrip(0);
        hover(velocity, QPoint(4, int(velocity->handleStart(127)) + 1));
        QCOMPARE(velocity->cursor().shape(), Qt::SizeVerCursor);
        QVERIFY(f.edits().empty());
    }

    void rangePanelClicksSetTheOuterKeys_data() {
        QTest::addColumn<int>("tone");
        QTest::addColumn<bool>("upper");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("text");
        // Clicking the upper panel of tone 3 sends 0x7F to offset 7 + 9*2 = 25 (0x19), shown as
        // G9. Clicking the lower panel of tone 1 sends 0 to offset 6, shown as C-1.
        QTest::newRow("tone 3 upper: G9") << 2 << true << "F0 41 10 00 10 12 1F 00 10 19 7F 39 F7" << "G9";
        QTest::newRow("tone 1 lower: C-1") << 0 << false << "F0 41 10 00 10 12 1F 00 10 06 00 4B F7" << "C-1";
    }
    void rangePanelClicksSetTheOuterKeys() {
        QFETCH(int, tone);
        QFETCH(bool, upper);
        QFETCH(QString, message);
        QFETCH(QString, text);
        Fixture f;
        f.setTmt(6 + 9 * tone, 50);
        f.setTmt(7 + 9 * tone, 70);
        TmtWindow* w = f.open();
        QTest::mouseClick(upper ? w->keyUpper(tone) : w->keyLower(tone), Qt::LeftButton);
        const std::vector<Bytes> sent = f.ofCommand(CmdDT1);
        QCOMPARE(sent.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(Hex(sent[0])), message);
        QCOMPARE((upper ? w->keyUpper(tone) : w->keyLower(tone))->text(), text);
        QCOMPARE(upper ? w->keyStrip(tone)->upper() : w->keyStrip(tone)->lower(), upper ? 127 : 0);
        QCOMPARE(f.ed.patch.keyLimits[2 * tone + (upper ? 1 : 0)], upper ? 127 : 0);
    }

    void structureBoosterAndFadeControls() {
        Fixture f;
        f.setTmt(2, 3);    // structure 3&4: type 4
        f.setTmt(1, 0);    // booster 1&2: 0 dB
        f.setTmt(12, 1);   // tone 1 velocity fade lower at its minimum
        TmtWindow* w = f.open();
        ParamPanel* structure = w->structurePanel();
        ParamSlider* slider = structure->slider(2);
        slider->setFocus();
        // Up moves structure 3&4 from 3 to 4, so diagram 1 becomes type 4, shown as "5".
        QTest::keyClick(slider, Qt::Key_Up);
        QCOMPARE(w->diagram(1)->type(), 4);
        QCOMPARE(structure->text(2), QString("5"));
        QTest::mouseClick(structure->valueLabel(2), Qt::LeftButton);  // structure panels do not react
        QTest::mouseClick(structure->valueLabel(1), Qt::LeftButton);  // booster steps: minimum -> middle
        QTest::mouseClick(w->tonePanel(0)->valueLabel(12), Qt::LeftButton);  // fade width: 1 -> 64
        QTest::mouseClick(structure->switchPanel(4), Qt::LeftButton);
        QTest::mouseClick(w->switchPanel(1)->switchPanel(14), Qt::LeftButton);
        // Each action sends one edit, in order: structure, booster, fade width, then the two
        // switches.
        const std::vector<Edit> expected{{2, 4}, {1, 1}, {12, 64}, {4, 1}, {14, 1}};
        QCOMPARE(f.edits(), expected);
        QCOMPARE(structure->text(1), QString("+6 dB"));
        QCOMPARE(w->switchPanel(1)->switchPanel(14)->text(), QString("ON"));
    }

    void tableControlSwitchIsACommonParameter() {
        Fixture f;
        TmtWindow* w = f.open();
        auto* control = w->findChild<PushPanel*>("switch40");
        QVERIFY(control);
        QTest::mouseClick(control, Qt::LeftButton);
        const std::vector<Bytes> sent = f.ofCommand(CmdDT1);
        QCOMPARE(sent.size(), std::size_t(1));
        // Byte 8 is 00 rather than the table block's 10, and the offset 0x28 is 40, matching the
        // object name. The switch is written to another block than the table.
        QCOMPARE(Hex(sent[0]), std::string("F0 41 10 00 10 12 1F 00 00 28 01 38 F7"));
    }

    void openingClosesTheOpenToneEditor() {
        Fixture f;
        // Opening the table window must hide an open tone editor child.
        f.frame.ShowPatchEditor(30);
        QVERIFY(f.frame.childVisible("E_LFO"));
        f.frame.ShowPatchEditor(13);
        QVERIFY(!f.frame.childVisible("E_LFO"));
        QVERIFY(f.frame.childVisible("F_TMT"));
    }

    void rightClickCopiesAndPastesTheTable() {
        Fixture f;
        f.setTmt(24, 10);
        TmtWindow* w = f.open();
        // Reads the menu that the next right click on the keyboard opens, and returns its entry
        // texts.
        const auto offered = [&] {
            QStringList texts;
            ReadNextMenu(texts);
            QTest::mouseClick(w->keyboard(), Qt::RightButton, {}, QPoint(100, 10));
            return texts;
        };
        QCOMPARE(offered(), (QStringList{"&Copy TMT", "(disabled) &Paste TMT"}));

        ChooseFromNextMenu("&Copy TMT");
        QTest::mouseClick(w->keyboard(), Qt::RightButton, {}, QPoint(100, 10));
        const auto requests = f.ofCommand(CmdRQ1);  // the table, asked for again
        QVERIFY(std::any_of(requests.begin(), requests.end(),
                            [](const Bytes& m) { return Hex(m).substr(0, 29) == "F0 41 10 00 10 11 1F 00 10 00"; }));
        // Copy stores the table in the patch clipboard slot 4, where byte 24 holds the 10 that was
        // set.
        QCOMPARE(f.ed.clipboard.slot(RecordKind::Patch, 4).front().at(24), std::uint8_t{10});
        QCOMPARE(offered(), (QStringList{"&Copy TMT", "&Paste TMT"}));

        f.sent.clear();
        ChooseFromNextMenu("&Paste TMT");
        QTest::mouseClick(w->keyboard(), Qt::RightButton, {}, QPoint(100, 10));
        const auto pasted = f.ofCommand(CmdDT1);
        QCOMPARE(pasted.size(), std::size_t{1});
        QCOMPARE(Hex(pasted.front()).substr(0, 29), std::string("F0 41 10 00 10 12 1F 00 10 00"));
        // The paste is one data set holding the whole table: 10 leading bytes, 41 data bytes and 2
        // closing bytes.
        QCOMPARE(pasted.front().size(), std::size_t{10 + 41 + 2});
    }

    void performanceModeEditsTheCurrentPartsPatch() {
        // Performance mode on part index 2 edits that part's patch, titled "Part 3", at a
        // different address (11 40 instead of 1F 00).
        Fixture f(PerformanceMode, 2);
        f.setTmt(24, 10);  // part 3's patch, tone 3: 10..100
        f.setTmt(25, 100);
        TmtWindow* w = f.open();
        QCOMPARE(w->windowTitle(), QString("[Part 3] Tone Mix Table"));
        // 100 is E7, since C-1 is 0 and C7 is 96.
        QCOMPARE(w->keyUpper(2)->text(), QString("E7"));
        QTest::mouseClick(w->keyUpper(2), Qt::LeftButton);
        QCOMPARE(Hex(f.ofCommand(CmdDT1).at(0)).substr(0, 32), std::string("F0 41 10 00 10 12 11 40 10 19 7F"));
        // A table received for another part's patch leaves the window alone.
        f.ed.patch.ShowTmt(0);
        // After the click, the upper shows G9, and a table shown for part 0's patch leaves it at
        // G9.
        QCOMPARE(w->keyUpper(2)->text(), QString("G9"));
    }
};

QTEST_MAIN(TmtWindowTest)
#include "tmt_window_test.moc"
