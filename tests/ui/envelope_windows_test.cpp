/*
 * Exercises the pitch, filter and amplitude envelope editors through the main window. A Fixture
 * builds an editor, shows its main window in patch mode and records every outgoing message. It can
 * write tone 1 bytes into both the editor's images and the virtual instrument's memory, then open
 * an editor window by its code. Tests fill the window, drag graph handles or press sliders and
 * labels, then compare the tone data sets that went out, the stored bytes, the sliders and the
 * graph. Because open() clears the record, only messages caused after the window appeared are
 * counted.
 */
#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <QtTest>

#include "window_test_helpers.h"
#include "device_link/sysex.h"
#include "patch/ui/envelope_windows.h"
#include "shell/editor.h"
#include "shell/ui/main_window.h"

using namespace melkora;
using melkora::testing::ChooseFromNextMenu;
using melkora::testing::Hex;

namespace {


// Records which small pictures the envelope editors ask to redraw.
struct ReleaseLog : ViewListener {
    std::vector<int> released;
    void envelopeReleased(int envelope) override { released.push_back(envelope); }
};

// One data set as (tone offset, value); the defaulted equality lets vectors of them be compared
// directly.
struct Sent {
    int offset, value;
    bool operator==(const Sent&) const = default;
};

}  // namespace

// Each slot builds its own Fixture, and table-driven slots build one per case, so no state carries
// from one case to the next.
class EnvelopeWindowsTest : public QObject {
    Q_OBJECT

    struct Fixture {
        // Declared before the window, which is constructed from it, so the editor outlives the
        // window.
        Editor ed;
        MainWindow frame{ed};
        std::vector<Bytes> sent;
        ReleaseLog log;
        // With instrument set, the built-in virtual instrument is loaded and its queued replies
        // are run before the windows are installed.
        explicit Fixture(bool instrument = false) {
            if (instrument) {
                ed.midi.Load();  // the built-in virtual instrument
                ed.uiQueue.runPending();
            }
            InstallPatchWindows(ed, frame);
            frame.resize(1200, 900);
            frame.show();
            ed.ctx.mode = PatchMode;
            ed.events.add(&log);
            // Captures every message the link sends, including those the windows send while
            // opening.
            ed.link.onSent = [this](const Bytes& m) { sent.push_back(m); };
        }
        // Unregisters the listener before the editor it was added to is destroyed.
        ~Fixture() { ed.events.remove(&log); }
        EnvelopeWindow* open(int code, const char* name) {
            // Showing the editor asks the instrument for the tone; running the queue delivers the
            // answer before the window is looked up.
            frame.ShowPatchEditor(code);
            ed.uiQueue.runPending();  // the instrument's answer to the tone request
            auto* w = frame.findChild<EnvelopeWindow*>(name);
            // Clearing here means later checks see only the edits the test itself causes.
            sent.clear();
            return w;
        }
        // Tone 1 of the patch-mode patch, in the editor and the instrument alike.
        void setTone(int offset, std::initializer_list<int> values) {
            // Values are written to consecutive offsets starting at the given one, so setTone(63,
            // {10, 20}) stores 10 at offset 63 and 20 at offset 64.
            for (int v : values) {
                const std::array<std::uint8_t, 1> byte{static_cast<std::uint8_t>(v)};
                ed.images.StoreBlock(Area::PatchSlot, ModeSlot, block::Tone, 0, offset, byte);
                ed.virtualXV.memory.StoreBlock(Area::PatchSlot, ModeSlot, block::Tone, 0, offset, byte);
                ++offset;
            }
        }
        // Reads the editor's image only, not the instrument's memory.
        int toneByte(int offset) const { return ed.images.FetchByte(Area::PatchSlot, ModeSlot, block::Tone, 0, offset); }
        // Tone 1 data sets of the patch-mode patch as (tone offset, value).
        std::vector<Sent> toneEdits() const {
            std::vector<Sent> out;
            for (const Bytes& m : sent)
                if (m.size() == 13 && m[5] == CmdDT1 && m[6] == 0x1F && m[7] == 0x00 && m[8] == 0x20)
                    out.push_back({m[9], m[10]});
            return out;
        }
    };

    // Drags handle h of the window's graph to a point given in the area's units.
    static void DragHandle(EnvelopeWindow* w, int handle, EnvelopePoint to) {
        // Presses on the handle's centre, then moves and releases at the target converted to
        // pixels, so one press-move-release sequence is sent.
        EnvelopeGraph* g = w->graph();
        QTest::mousePress(g, Qt::LeftButton, {}, g->handleRect(handle).center());
        QTest::mouseMove(g, g->toPixels(to).toPoint());
        QTest::mouseRelease(g, Qt::LeftButton, {}, g->toPixels(to).toPoint());
    }

private slots:
    void fillingDrawsTheToneAndSendsNothing() {
        Fixture f;
        // Every level is 64, so the whole line lies at graph y 63; the times 10, 20, 30 and 40
        // spread the points along x.
        f.setTone(63, {10, 20, 30, 40, 64, 64, 64, 64, 64});  // pitch T1..T4, L0..L4
        EnvelopeWindow* w = f.open(40, "E_PIT");
        QVERIFY(w && w->isVisible());
        QCOMPARE(w->windowTitle(), QString("T:1 Pitch Envelope"));
        // Filling the window from stored data must not echo anything back to the instrument.
        QVERIFY(f.toneEdits().empty());
        EnvelopeGraph* g = w->graph();
        // Level 64 maps to y 63, which suggests y is 127 minus the level, as the later drag cases
        // also show.
        for (const EnvelopePoint& p : g->points()) QCOMPARE(p.y, 63.0);
        // The flat line is drawn green on black along y 63; a row away is black.
        const QImage image = g->grab().toImage();
        for (double x : {2.0, 35.0, 120.0, 300.0, 600.0}) {
            const QPoint on = g->toPixels({x, 63}).toPoint();
            QVERIFY2(image.pixelColor(on).green() > 200, qPrintable(QString("x %1").arg(x)));
            QCOMPARE(image.pixelColor(g->toPixels({x, 70}).toPoint()), QColor(Qt::black));
        }
        // Each handle covers its point.
        for (int h = 0; h < 5; ++h) {
            const QRectF r = g->handleRect(h);
            const QPointF p = g->toPixels(HandlePoint(g->points(), h));
            // The rectangle is widened by one pixel on the right and bottom because
            // QRectF::contains excludes neither edge yet the rounded point can land on it.
            QVERIFY2(r.adjusted(0, 0, 1, 1).contains(p), qPrintable(QString("handle %1").arg(h)));
        }
        QCOMPARE(w->slider(63)->value(), 10);
        // A stored level of 64 is shown as the text "0" in its panel.
        QCOMPARE(w->panelOf(67)->text(67), QString("0"));
    }

    void longestTimesAndTheAmplitudeShape() {
        Fixture f;
        f.setTone(102, {127, 127, 127, 127, 100, 90, 80});  // amplitude T1..T4, L1..L3
        EnvelopeWindow* w = f.open(42, "E_TVA");
        const EnvelopePoints p = w->graph()->points();
        // With T1..T3 all 127, three segments end at 381 = 3 × 127.
        QCOMPARE(p[3].x, 381.0);  // the sustain begins
        // 608 = 381 + 100 + 127, that is, the sustain span plus the 127 release time.
        QCOMPARE(p[5].x, 608.0);  // the release ends
        QCOMPARE(p[0].y, 127.0);  // from level 0
        QCOMPARE(p[5].y, 127.0);  // back to level 0
        // The amplitude has no handle 0: it lies outside the area, and a press there drags nothing.
        QVERIFY(!w->graph()->rect().intersects(w->graph()->handleRect(0)));
        // The handle's centre lies outside the graph, so the press misses every handle and the
        // drag changes nothing.
        DragHandle(w, 0, {50, 20});
        QVERIFY(f.toneEdits().empty());
    }

    void receivedValuesMoveTheGraphAndItsHandle() {
        Fixture f;
        EnvelopeWindow* w = f.open(41, "E_TVF");
        const QRect before = w->graph()->handleRect(1);
        {
            // Values set under the guard arrive as if received from the instrument, and they
            // redraw the open window.
            DisplayGuard guard(f.ed.ctx);
            f.ed.patch.SetToneParam(0, 85, 50);  // T1
            f.ed.patch.SetToneParam(0, 90, 100); // L1
        }
        // T1 of 50 puts point 1 at x 50, and L1 of 100 at y 127 − 100 = 27.
        QCOMPARE(w->graph()->points()[1], (EnvelopePoint{50, 27}));
        QCOMPARE(w->graph()->handleRect(1).topLeft() - before.topLeft(), QPoint(50, -200));
        QCOMPARE(w->slider(85)->value(), 50);
        // Another tone's envelope leaves the graph alone.
        {
            DisplayGuard guard(f.ed.ctx);
            // Tone index 2 is not the tone this window shows, so its time T1 must not reach the
            // graph.
            f.ed.patch.SetToneParam(2, 85, 7);
        }
        QCOMPARE(w->graph()->envelope().times[0], 50);
        // Received values update the display but are never sent back.
        QVERIFY(f.toneEdits().empty());
    }

    // Handles dragged with the mouse set their sliders, which store and send;
    // a drag past any edge stops at the edge.
    void handleDragsClampAndSend() {
        const struct {
            const char* what;
            int code;
            const char* window;
            int handle;
            EnvelopePoint to;
            std::vector<Sent> last;  // the last edit of each value the drag changed
        } cases[] = {
            {"pitch handle 0 above the area", 40, "E_PIT", 0, {0, -3}, {{67, 127}}},
            {"filter handle 2 left of segment 0's end", 41, "E_TVF", 2, {10, 27}, {{86, 0}, {91, 100}}},
            {"filter handle 1 far right and below", 41, "E_TVF", 1, {400, 129}, {{85, 127}, {90, 0}}},
            {"amplitude handle 4 sets only the release time", 42, "E_TVA", 4, {250, 20}, {{105, 60}}},
        };
        for (const auto& c : cases) {
            Fixture f;
            // Times 40, 20, 30, 20; levels 64: segment 0 ends at 40, the sustain at 190.
            f.setTone(63, {40, 20, 30, 20, 64, 64, 64, 64, 64});
            f.setTone(85, {40, 20, 30, 20, 64, 64, 64, 64, 64});
            f.setTone(102, {40, 20, 30, 20, 64, 64, 64});
            EnvelopeWindow* w = f.open(c.code, c.window);
            DragHandle(w, c.handle, c.to);
            std::vector<Sent> last;
            // A drag sends many intermediate values; only the last one sent for each offset is
            // kept, then the list is sorted by offset so the order of sending does not matter.
            for (const Sent& s : f.toneEdits()) {
                std::erase_if(last, [&](const Sent& l) { return l.offset == s.offset; });
                last.push_back(s);
            }
            std::sort(last.begin(), last.end(), [](const Sent& a, const Sent& b) { return a.offset < b.offset; });
            QVERIFY2(last == c.last, c.what);
            // The final value must agree in the stored tone, the slider and the graph's envelope
            // alike.
            for (const Sent& s : c.last) {
                QCOMPARE(f.toneByte(s.offset), s.value);
                QCOMPARE(w->slider(s.offset)->value(), s.value);
                QCOMPARE(w->graph()->envelope().at(s.offset), s.value);
            }
        }
    }

    // Start the editor on the virtual instrument, drag a handle: the
    // instrument's memory holds the new time, and the tone overview is told
    // to redraw the picture once the handle is let go.
    void handleDragReachesTheInstrument() {
        Fixture f(true);
        f.setTone(85, {40, 20, 30, 20, 64, 64, 64, 64, 64});
        EnvelopeWindow* w = f.open(41, "E_TVF");
        // Clears the releases reported while the window opened, so only those from the drag are
        // counted.
        f.log.released.clear();
        EnvelopeGraph* g = w->graph();
        QTest::mousePress(g, Qt::LeftButton, {}, g->handleRect(2).center());
        QTest::mouseMove(g, g->toPixels({105, 27}).toPoint());
        // While the button is still held, no redraw has been requested.
        QVERIFY(f.log.released.empty());
        QTest::mouseRelease(g, Qt::LeftButton, {}, g->toPixels({105, 27}).toPoint());
        f.ed.uiQueue.runPending();
        // Segment 0 ends at 40, so dropping handle 2 at x 105 stores T2 = 65 and, at y 27, L2 =
        // 100 in the instrument's memory.
        QCOMPARE(f.ed.virtualXV.memory.FetchByte(Area::PatchSlot, ModeSlot, block::Tone, 0, 86), std::uint8_t{65});
        QCOMPARE(f.ed.virtualXV.memory.FetchByte(Area::PatchSlot, ModeSlot, block::Tone, 0, 91), std::uint8_t{100});
        QCOMPARE(f.log.released, std::vector<int>{1});
        // Leaving the window redraws the picture too; in performance mode there is no picture.
        f.frame.ShowPatchEditor(42);
        QCOMPARE(f.log.released, (std::vector<int>{1, 1}));
        f.ed.ctx.mode = PerformanceMode;
        // In performance mode switching editors releases nothing, so the log stays at two entries.
        f.frame.ShowPatchEditor(40);
        QCOMPARE(f.log.released, (std::vector<int>{1, 1}));
    }

    void groupTimeSliderMovesEveryTimeWithinItsRange() {
        Fixture f;
        f.setTone(85, {120, 0, 60, 5});
        EnvelopeWindow* w = f.open(41, "E_TVF");
        ParamSlider* group = w->groupTimeSlider();
        const int start = group->value();
        // Each Up key click raises the group slider by one.
        for (int i = 0; i < 10; ++i) QTest::keyClick(group, Qt::Key_Up);
        QCOMPARE(group->value(), start + 10);
        const std::vector<int> moved{w->slider(85)->value(), w->slider(86)->value(), w->slider(87)->value(),
                                     w->slider(88)->value()};
        // Every time rises by 10: 120 would become 130 and clamps at 127, while 0, 60 and 5 become
        // 10, 70 and 15; no value sent exceeds 127.
        QCOMPARE(moved, (std::vector<int>{127, 10, 70, 15}));
        QCOMPARE(f.toneByte(85), 127);
        for (const Sent& s : f.toneEdits()) QVERIFY(s.value <= 127);
        // Back again: every time returns to where the move began, T1 included.
        for (int i = 0; i < 15; ++i) QTest::keyClick(group, Qt::Key_Down);
        const std::vector<int> back{f.toneByte(85), f.toneByte(86), f.toneByte(87), f.toneByte(88)};
        // Net movement is −5 from the start: 120 → 115, 0 stays 0, 60 → 55, and 5 → 0. T1 is
        // counted from its start value of 120, not from the clamped 127.
        QCOMPARE(back, (std::vector<int>{115, 0, 55, 0}));
    }

    void groupSlidersRightButtonSetsEveryValue() {
        const struct {
            int code;
            const char* window;
            bool levels;
            std::vector<int> offsets;
        } cases[] = {
            {40, "E_PIT", true, {67, 68, 69, 70, 71}},
            {42, "E_TVA", true, {106, 107, 108}},
            {41, "E_TVF", false, {85, 86, 87, 88}},
        };
        for (const auto& c : cases) {
            Fixture f;
            f.setTone(63, {1, 2, 3, 4, 1, 2, 3, 4, 5});
            f.setTone(85, {1, 2, 3, 4, 1, 2, 3, 4, 5});
            f.setTone(102, {1, 2, 3, 4, 1, 2, 3});
            EnvelopeWindow* w = f.open(c.code, c.window);
            ParamSlider* group = c.levels ? w->groupLevelSlider() : w->groupTimeSlider();
            QVERIFY(f.toneEdits().empty());
            // A right-button press and release on a group slider copies its value into every value
            // it governs.
            QTest::mousePress(group, Qt::RightButton, {}, group->rect().center());
            QTest::mouseRelease(group, Qt::RightButton, {}, group->rect().center());
            for (int offset : c.offsets) {
                QCOMPARE(f.toneByte(offset), group->value());
                QCOMPARE(w->graph()->envelope().at(offset), group->value());
            }
            // Exactly one data set is sent per governed offset.
            QCOMPARE(f.toneEdits().size(), c.offsets.size());
        }
    }

    void typeAndDirectionLabelsOpenTheirMenus() {
        const struct {
            int code;
            const char* window;
            int offset;
            const char* entry;  // the menu as the window spells it
            int value;
            const char* shown;  // the value's text
        } cases[] = {
            {41, "E_TVF", 72, "HPF", 3, "HPF"},
            {41, "E_TVF", 72, "LFP", 1, "LPF"},
            {41, "E_TVF", 72, "BFP", 2, "BPF"},
            {42, "E_TVA", 96, "LOWER+UPPER", 2, "LOWER+UPPER"},
        };
        for (const auto& c : cases) {
            Fixture f;
            EnvelopeWindow* w = f.open(c.code, c.window);
            // The menu entry must be chosen before the click, because clicking the label opens the
            // menu modally.
            ChooseFromNextMenu(c.entry);
            QTest::mouseClick(w->panelOf(c.offset)->valueLabel(c.offset), Qt::LeftButton);
            // Choosing the entry sends a single data set with the entry's value.
            QCOMPARE(f.toneEdits(), (std::vector<Sent>{{c.offset, c.value}}));
            QCOMPARE(w->panelOf(c.offset)->text(c.offset), QString(c.shown));
        }
    }

    void captionsFollowModeToneAndPart() {
        const struct {
            int code;
            const char* window;
            const char* patch;
            const char* performance;
        } cases[] = {
            {40, "E_PIT", "T:2 Pitch Envelope", "T:2 [Part 3] Pitch Envelope"},
            {41, "E_TVF", "T:2  TVF Envelope", "T:2 [Part 3] TVF Envelope"},
            {42, "E_TVA", "T:2 TVA Envelope", "T:2 [Part 3] TVA Envelope"},
        };
        for (const auto& c : cases) {
            Fixture f;
            // Tone index 1 shows as "T:2".
            f.ed.ctx.currentTone = 1;
            EnvelopeWindow* w = f.open(c.code, c.window);
            QCOMPARE(w->windowTitle(), QString(c.patch));
            f.ed.ctx.mode = PerformanceMode;
            f.ed.ctx.currentPart = 2;
            // Refilling after the mode and part change rebuilds the caption; part index 2 shows as
            // "Part 3".
            w->fill();
            QCOMPARE(w->windowTitle(), QString(c.performance));
        }
    }
};

QTEST_MAIN(EnvelopeWindowsTest)
#include "envelope_windows_test.moc"
