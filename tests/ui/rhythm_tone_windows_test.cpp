/*
 * Qt Test suite that drives the rhythm tone windows (R_Tone, R_TonePar, R_Send, R_WMT, R_PIT,
 * R_TVF, R_TVA) through real mouse and key events and checks the editor image, the captured SysEx
 * and short messages, and what the widgets show. Each test builds a fresh Fixture, which wires an
 * Editor to a MainWindow. The Fixture either captures output or talks to the built-in virtual
 * instrument, whose answers are pumped by runInstrument. Bytes are planted with setKey in both the
 * editor image and the instrument memory, and each edit is read back with keyByte, instrumentByte,
 * sent or dataSets. Captured SysEx is cleared after a window opens, so each check sees only the
 * messages caused by the action under test.
 */
#include <QApplication>
#include <QElapsedTimer>
#include <functional>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>

#include "window_test_helpers.h"
#include "catalogues/ui/expansion_boards_window.h"
#include "catalogues/ui/wave_select_window.h"
#include "device_link/sysex.h"
#include "patch/ui/envelope_picture.h"
#include "patch/ui/envelope_windows.h"
#include "patch/ui/tone_windows.h"
#include "rhythm/ui/tone_editors.h"
#include "rhythm/ui/tone_overview.h"
#include "shell/editor.h"
#include "shell/ui/main_window.h"
#include "shell/ui/name_label.h"
#include "shell_capture.h"

using namespace melkora;
using melkora::testing::ChooseFromNextMenu;
using melkora::testing::Hex;
using melkora::testing::ReadNextMenu;
using melkora::testing::RightClick;

namespace {

// renameTheTone reads key 2's first name byte at this position plus 193 * 2, so rhythm-mode keys
// follow each other 193 bytes apart from here in the Buffer image.
constexpr int RhythmModeKeyStart = 621184 + 298;

}  // namespace

class RhythmToneWindowsTest : public QObject {
    Q_OBJECT

    struct Fixture {
        // Declared first so it is built before frame, which takes a reference to it.
        Editor ed;
        CapturingOutput out;
        MainWindow frame{ed};
        // With instrument true the built-in virtual instrument is loaded and answers requests, and
        // output is not redirected. Otherwise every message lands in out and nothing answers.
        explicit Fixture(bool instrument = false) {
            if (instrument) {
                ed.midi.Load();  // the built-in virtual instrument
                // Runs whatever the load queued for the UI thread before the windows are
                // installed.
                ed.uiQueue.runPending();
            }
            InstallWaveWindows(ed, frame);
            InstallRhythmToneWindows(ed, frame);
            frame.resize(1400, 1000);
            frame.show();
            // Set after show, so the windows opened later by each test work in rhythm mode.
            ed.ctx.mode = RhythmMode;
            if (!instrument) ed.link.setOutput(&out);
        }
        template <class W>
        W* window(const char* name) const { return frame.findChild<W*>(name); }
        RhythmToneOverview* overview() const { return window<RhythmToneOverview>("R_Tone"); }
        // Opens R_Tone as the rhythm mode does, then forgets what was sent.
        RhythmToneOverview* openOverview() {
            // Placed at the origin before showing, so R_Tone opens at a known position.
            frame.placeChild("R_Tone", {0, 0});
            frame.showChild("R_Tone");
            // Drops the key request that showing R_Tone sends, so tests compare only what their
            // own clicks produce.
            out.sysex.clear();
            return overview();
        }
        // Until the virtual instrument has answered everything it was asked.
        void runInstrument() {
            QElapsedTimer clock;
            clock.start();
            // Stops after three passes in a row with no answers waiting, or after 10 seconds. One
            // quiet pass alone could fall between a request and its answer.
            for (int quiet = 0; quiet < 3 && clock.elapsed() < 10000;) {
                QApplication::processEvents();
                ed.uiQueue.runPending();
                // Any pending answer resets the count of quiet passes to zero.
                quiet = ed.virtualXV.answersWaiting() > 0 ? 0 : quiet + 1;
            }
        }
        // The codes used below open these windows: 2 R_TonePar, 3 R_Send, 10 R_WMT, 40 R_PIT, 41
        // R_TVF, 42 R_TVA.
        template <class W = PatchEditorWindow>
        W* open(int code, const char* name) {
            frame.ShowRhythmEditor(code);
            // Lets the instrument, when loaded, answer the window's key request before the window
            // is returned.
            runInstrument();
            // Clears the opening request, so later checks see only edit messages.
            out.sysex.clear();
            return window<W>(name);
        }
        // Bytes of key `key` of the rhythm-mode set, in the editor and the instrument alike.
        void setKey(int key, int offset, std::initializer_list<int> values) {
            // Writes one byte per value to consecutive offsets, so setKey(0, 186, {30, 20}) fills
            // offsets 186 and 187.
            for (int v : values) {
                const std::array<std::uint8_t, 1> byte{static_cast<std::uint8_t>(v)};
                ed.images.StoreBlock(Area::RhythmSlot, ModeSlot, block::Key, key, offset, byte);
                // Kept equal to the editor image, so a later key request to the instrument returns
                // the same planted values.
                ed.virtualXV.memory.StoreBlock(Area::RhythmSlot, ModeSlot, block::Key, key, offset, byte);
                ++offset;
            }
        }
        int keyByte(int key, int offset) const {
            return ed.images.FetchByte(Area::RhythmSlot, ModeSlot, block::Key, key, offset);
        }
        int instrumentByte(int key, int offset) const {
            return ed.virtualXV.memory.FetchByte(Area::RhythmSlot, ModeSlot, block::Key, key, offset);
        }
        std::vector<std::string> sent() const {
            std::vector<std::string> out_;
            for (const auto& m : out.sysex) out_.push_back(Hex(m));
            return out_;
        }
        // The data sets (DT1) among them: the frame asks the instrument things of its own when a menu closes.
        std::vector<std::string> dataSets() const {
            std::vector<std::string> out_;
            for (const auto& m : out.sysex)
                if (m.size() > 5 && m[5] == CmdDT1) out_.push_back(Hex(m));
            return out_;
        }
    };

    // Presses at the handle's centre, then moves and releases at the pixel that toPixels gives for
    // the target point. The graph turns that drag into times and levels.
    static void DragHandle(EnvelopeWindow* w, int handle, EnvelopePoint to) {
        EnvelopeGraph* g = w->graph();
        QTest::mousePress(g, Qt::LeftButton, {}, g->handleRect(handle).center());
        QTest::mouseMove(g, g->toPixels(to).toPoint());
        QTest::mouseRelease(g, Qt::LeftButton, {}, g->toPixels(to).toPoint());
    }

private slots:
    // Moving "Tm 2" of key 0's pitch envelope to 40 sets, sends and draws offset 154.
    void pitchTimeSliderSendsAndRedraws() {
        Fixture f;
        auto* w = f.open<EnvelopeWindow>(40, "R_PIT");
        QVERIFY(w && w->isVisible());
        QCOMPARE(w->windowTitle(), QString("RT:A0 Pitch Envelope"));
        ParamSlider* tm2 = w->slider(154);
        QCOMPARE(tm2->value(), 0);
        tm2->setFocus();
        // Each Up step moves the slider by one, and each step sends its own message, hence 40
        // messages.
        for (int i = 0; i < 40; ++i) QTest::keyClick(tm2, Qt::Key_Up);
        QCOMPARE(f.sent().size(), std::size_t(40));
        QVERIFY(f.sent().back().ends_with("1F 10 11 1A 28 7E F7"));
        QCOMPARE(f.keyByte(0, 154), 40);
        // times[1] is the second time, offset 154, and it is drawn as point 2's x.
        QCOMPARE(w->graph()->envelope().times[1], 40);
        QCOMPARE(w->graph()->points()[2].x, 40.0);
    }

    // The rhythm filter-type menu as the instrument spells it.
    void filterTypeMenu() {
        // The expected value and message for each menu entry. Offset 162 - 128 = 0x22 appears in
        // the address.
        const struct {
            const char* entry;
            int value;
            const char* message;
        } cases[] = {
            {"HPF", 3, "F0 41 10 00 10 12 1F 10 11 22 03 1B F7"},
            {"LFP", 1, "F0 41 10 00 10 12 1F 10 11 22 01 1D F7"},
        };
        for (const auto& c : cases) {
            Fixture f;
            auto* w = f.open<EnvelopeWindow>(41, "R_TVF");
            // The value label opens a menu that blocks, so the entry to pick is armed before the
            // click.
            ChooseFromNextMenu(c.entry);
            QTest::mouseClick(w->panelOf(162)->valueLabel(162), Qt::LeftButton);
            QCOMPARE(f.keyByte(0, 162), c.value);
            QCOMPARE(f.sent(), std::vector<std::string>{c.message});
        }
    }

    // The amplitude graph starts at the bottom, its first segment ends at T1,
    // and its last segment is the baseline across the whole area.
    void amplitudeGraphWithTime30() {
        Fixture f;
        // Offsets 186..189 get the times 30, 20, 20, 20 and offsets 190..192 the levels 100, 90,
        // 80.
        f.setKey(0, 186, {30, 20, 20, 20, 100, 90, 80});
        auto* w = f.open<EnvelopeWindow>(42, "R_TVA");
        EnvelopeGraph* g = w->graph();
        QCOMPARE(g->points()[0], (EnvelopePoint{0, 127}));
        // Height is drawn as 127 minus the level: level 100 at time 30 gives y = 27.
        QCOMPARE(g->points()[1], (EnvelopePoint{30, 27}));
        const QImage image = g->grab().toImage();
        for (double x : {1.0, 100.0, 300.0, 620.0})
            QVERIFY2(image.pixelColor(g->toPixels({x, 127}).toPoint()).green() > 200, qPrintable(QString::number(x)));
        // Handle 4 sets the release time only; the level sliders are 190..192.
        DragHandle(w, 1, {40, 47});
        // Dragging handle 1 to {40, 47} gives time 40 at offset 186 and level 127 - 47 = 80 at
        // offset 190.
        QCOMPARE(f.keyByte(0, 186), 40);
        QCOMPARE(f.keyByte(0, 190), 80);
        QCOMPARE(w->windowTitle(), QString("RT:A0 TVA Envelope"));
    }

    // Where a click on R_Tone leads: a caption or value opens its editor or menu.
    void overviewClicks() {
        // Each case names the offset of a caption or value on R_Tone and the window a click on it
        // must show. Wave-slot fields start at 33 and come in steps of 29.
        const struct {
            const char* what;
            int offset;
            bool onCaption;
            const char* opens;
        } cases[] = {
            {"ID", 33 + 2, true, "R_WMT"},
            {"Bender", 28, true, "R_Send"},
            {"Dry", 22, false, "R_Send"},
            {"Mute Group", 13, false, "R_TonePar"},
            {"Wave Left of slot 3", 33 + 58 + 6, false, "R_WMT"},
            {"Depth", 149, true, "R_PIT"},
            {"Filter Type", 162, false, "R_TVF"},
            {"a TVA level", 191, false, "R_TVA"},
        };
        for (const auto& c : cases) {
            Fixture f;
            RhythmToneOverview* r = f.openOverview();
            QWidget* target = c.onCaption ? static_cast<QWidget*>(r->caption(c.offset)) : r->valueLabel(c.offset);
            QVERIFY2(target, c.what);
            QTest::mouseClick(target, Qt::LeftButton);
            QVERIFY2(f.frame.childVisible(c.opens), c.what);
            // The clicked window opens beside R_Tone and does not replace it.
            QVERIFY(f.frame.childVisible("R_Tone"));
        }
        // The group captions, the wave tiles and the small pictures.
        const struct {
            QString object;
            const char* opens;
        } others[] = {{"Tn_G0", "R_TonePar"}, {"Tn_G1", "R_Send"}, {"Tn_G2", "R_Send"}, {"Tn_G5", "R_TVF"},
                      {"TileW2", "R_WMT"},    {"TnEn4", "R_PIT"},  {"TnEn6", "R_TVA"}};
        for (const auto& o : others) {
            Fixture f;
            RhythmToneOverview* r = f.openOverview();
            QWidget* w = r->findChild<QWidget*>(o.object);
            QVERIFY2(w, qPrintable(o.object));
            QTest::mouseClick(w, Qt::LeftButton);
            QVERIFY2(f.frame.childVisible(o.opens), qPrintable(o.object));
        }
    }

    void assignTypeOpensItsMenu() {
        Fixture f;
        RhythmToneOverview* r = f.openOverview();
        QStringList entries;
        // Arms a reader for the next menu before the click that pops it up.
        ReadNextMenu(entries);
        QTest::mouseClick(r->caption(12), Qt::LeftButton);
        QCOMPARE(entries, (QStringList{"SINGLE", "MULTI"}));
        // The second click opens the same menu, and MULTI stores 1.
        ChooseFromNextMenu("MULTI");
        QTest::mouseClick(r->valueLabel(12), Qt::LeftButton);
        QCOMPARE(f.keyByte(0, 12), 1);
        // Offsets below 128 use address 1F 10 10 with the offset itself: 12 = 0x0C.
        QCOMPARE(f.dataSets(), std::vector<std::string>{"F0 41 10 00 10 12 1F 10 10 0C 01 34 F7"});
    }

    // The wave display: a blank, then the text; group ID 0 reads " OFF".
    void groupIdLabels() {
        const struct {
            int id;
            const char* text;
        } cases[] = {{1, " 1"}, {0, " OFF"}, {300, " 300"}};
        for (const auto& c : cases) {
            Fixture f;
            // Splits the ID into four 4-bit values, high first: 300 = 0x12C becomes {0, 1, 2, 12}.
            f.setKey(0, 33 + 29 + 2, {c.id >> 12 & 15, c.id >> 8 & 15, c.id >> 4 & 15, c.id & 15});
            RhythmToneOverview* r = f.openOverview();
            QCOMPARE(r->text(33 + 29 + 2), QString(c.text));
            // R_WMT must print the same text as R_Tone.
            auto* w = f.open(10, "R_WMT");
            QCOMPARE(w->panelOf(33 + 29 + 2)->text(33 + 29 + 2), QString(c.text));
            // The field just before the group ID also starts with a blank.
            QVERIFY(w->panelOf(33 + 29 + 1)->text(33 + 29 + 1).startsWith(' '));
        }
    }

    // Opening a window fills it from the image and sends only the key's request.
    void fillingSendsOnlyItsRequest() {
        const struct {
            int code;
            const char* name;
        } cases[] = {{2, "R_TonePar"}, {3, "R_Send"}, {10, "R_WMT"}, {40, "R_PIT"}, {41, "R_TVF"}, {42, "R_TVA"}};
        for (const auto& c : cases) {
            Fixture f;
            // Key 5 is selected before the window opens, so the request and the title follow key
            // 5.
            f.ed.ctx.currentKey = 5;
            f.setKey(5, 14, {77});
            f.setKey(5, 149, {70});
            f.setKey(5, 186, {33});
            f.frame.ShowRhythmEditor(c.code);
            // RQ1 for key 5 (block 1A), 193 bytes.
            QCOMPARE(f.sent(), std::vector<std::string>{"F0 41 10 00 10 11 1F 10 1A 00 00 00 01 41 75 F7"});
            QVERIFY(f.frame.childVisible(c.name));
        }
        Fixture f;
        f.ed.ctx.currentKey = 5;
        f.setKey(5, 14, {77});
        // No instrument answers here, so the 77 shown below comes from the editor image alone.
        f.frame.ShowRhythmEditor(2);
        QCOMPARE(f.window<PatchEditorWindow>("R_TonePar")->panelOf(14)->text(14), QString("77"));
        QCOMPARE(f.window<PatchEditorWindow>("R_TonePar")->windowTitle(), QString("RT:D1 Rhythm Tone Parameters"));
    }

    // R_Tone's small pictures and the envelope graphs follow every time or
    // level: edited on an editor, received from the instrument.
    void picturesAndGraphsFollowEveryChange() {
        Fixture f;
        // Offsets 153..161: four times of 10, then five levels of 64.
        f.setKey(0, 153, {10, 10, 10, 10, 64, 64, 64, 64, 64});
        RhythmToneOverview* r = f.openOverview();
        auto* pit = f.open<EnvelopeWindow>(40, "R_PIT");
        // Dragging handle 1 to {25, 27} gives a first time of 25 and level 127 - 27 = 100 in
        // R_Tone's first picture.
        DragHandle(pit, 1, {25, 27});
        QCOMPARE(r->envelopePicture(0)->envelope().times[0], 25);
        QCOMPARE(r->envelopePicture(0)->envelope().levels[1], 100);
        const struct {
            int offset, value;
            int envelope;
        } received[] = {{155, 77, 0}, {176, 33, 1}, {191, 44, 2}};
        for (const auto& c : received) {
            // As a single parameter from the instrument arrives: shown and stored, not sent.
            f.ed.dispatcher.DispatchIncoming(
                BuildDT1(DefaultDeviceId, {0x1F, 0x10, 0x11, static_cast<std::uint8_t>(c.offset - 128)},
                         Bytes{static_cast<std::uint8_t>(c.value)}));
            // Without this advance the incoming values would not yet be applied.
            f.ed.manualScheduler.advance(100);  // single parameters are applied on a short timer
            QCOMPARE(r->envelopePicture(c.envelope)->envelope().at(c.offset), c.value);
        }
        // The open R_PIT graph also took the received 155 value.
        QCOMPARE(pit->graph()->envelope().at(155), 77);
        auto* tva = f.open<EnvelopeWindow>(42, "R_TVA");
        f.ed.dispatcher.DispatchIncoming(BuildDT1(DefaultDeviceId, {0x1F, 0x10, 0x11, 186 - 128}, Bytes{50}));
        f.ed.manualScheduler.advance(100);
        // Time 50 at offset 186 moves the amplitude graph's first point to x = 50.
        QCOMPARE(tva->graph()->points()[1].x, 50.0);
        // Received values are stored and shown but never echoed back to the instrument.
        QVERIFY(f.dataSets().empty());
    }

    // While the rhythm set is received (state 101) only names are shown, but
    // the current key's arrival refreshes R_Tone and the open editors.
    void currentKeyArrivesDuringTheSetReceive() {
        const struct {
            int key;
            bool shown;
        } cases[] = {{4, true}, {5, false}};
        for (const auto& c : cases) {
            Fixture f;
            f.ed.ctx.currentKey = 4;
            RhythmToneOverview* r = f.openOverview();
            auto* par = f.open(2, "R_TonePar");
            // Puts the editor in the state for receiving the whole rhythm set.
            f.ed.sequenceState = SeqModeRhythm;
            // Twelve name characters, then offsets 12 and 13 as zero and offset 14 as 55.
            Bytes data{'C', 'r', 'a', 's', 'h', ' ', ' ', ' ', ' ', ' ', ' ', ' ', 0, 0, 55};
            f.ed.dispatcher.DispatchIncoming(
                BuildDT1(DefaultDeviceId, {0x1F, 0x10, static_cast<std::uint8_t>(0x10 + 2 * c.key), 0}, data));
            QCOMPARE(r->toneName()->text() == "Crash       ", c.shown);
            QCOMPARE(r->text(14) == "55", c.shown);
            QCOMPARE(par->panelOf(14)->text(14) == "55", c.shown);
            QVERIFY(f.dataSets().empty());
        }
    }

    // Choosing a key on R_Tone shows it at once from the image, then asks for it.
    void keySelectionShowsTheImageThenRequests() {
        Fixture f;
        // Key 39 is note 60 (key index = note - 21), so clicking note 60 must show these planted
        // bytes.
        f.setKey(39, 0, {'S', 'n', 'a', 'r', 'e', ' ', ' ', ' ', ' ', ' ', ' ', ' '});
        f.setKey(39, 14, {99});
        RhythmToneOverview* r = f.openOverview();
        f.frame.ShowRhythmEditor(2);
        f.out.sysex.clear();
        KeyStrip* keys = r->keys();
        // Clicks a third of the strip's height below the key's centre.
        QTest::mouseClick(keys, Qt::LeftButton, {}, keys->keyRect(60).center().toPoint() + QPoint(0, keys->height() / 3));
        QCOMPARE(f.ed.ctx.currentKey, 39);
        QCOMPARE(r->toneNumber(), QString("60:  C4"));
        QCOMPARE(r->toneName()->text(), QString("Snare       "));
        QCOMPARE(r->text(14), QString("99"));
        // The scroll bar's value is the key index, while marked() reports the note.
        QCOMPARE(r->keyScroll()->value(), 39);
        QCOMPARE(keys->marked(), 60);
        auto* par = f.window<PatchEditorWindow>("R_TonePar");
        QCOMPARE(par->panelOf(14)->text(14), QString("99"));
        QCOMPARE(par->windowTitle(), QString("RT:C4 Rhythm Tone Parameters"));
        // Only the request for key 39 is sent: block 0x10 + 2 * 39 = 0x5E.
        QCOMPARE(f.sent(), std::vector<std::string>{"F0 41 10 00 10 11 1F 10 5E 00 00 00 01 41 31 F7"});
        // The scroll bar selects too: a click on its right arrow.
        QScrollBar* bar = r->keyScroll();
        // The right arrow steps one key up, to key 40 and note 61.
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - 4, bar->height() / 2));
        QCOMPARE(f.ed.ctx.currentKey, 40);
        QCOMPARE(keys->marked(), 61);
    }

    // Renaming the tone: printable ASCII, left-justified into 12 characters, one message.
    void renameTheTone() {
        const struct {
            QString typed;
            const char* stored;
        } cases[] = {
            {"Kick", "Kick        "},
            {"A much longer name", "A much longe"},
            // Each change is passed on: an accented letter as its plain letter; a
            // character with no plain form is left out.
            {QString::fromUtf8("Kick\u00e9"), "Kicke       "},
            {QString::fromUtf8("\u266a"), "Tone        "},
        };
        for (const auto& c : cases) {
            Fixture f;
            f.ed.ctx.currentKey = 2;
            f.setKey(2, 0, {'T', 'o', 'n', 'e', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '});
            RhythmToneOverview* r = f.openOverview();
            QTest::mouseClick(r->toneName(), Qt::LeftButton);
            QLineEdit* box = r->toneName()->box();
            QVERIFY(box->isVisible());
            // Selects the old name, so the typed text replaces it.
            box->selectAll();
            // Characters beyond Latin-1 arrive as the key events a keyboard layout sends.
            for (const QChar ch : c.typed) {
                // Sends key code 0 with text only, as a layout delivers characters it has no key
                // code for.
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
                QApplication::sendEvent(box, &press);
            }
            QTest::keyClick(box, Qt::Key_Return);
            QVERIFY(!box->isVisible());
            const Bytes name = f.ed.images.FetchBlock(Area::RhythmSlot, ModeSlot, block::Key, 2, 0, 12);
            QCOMPARE(QString::fromLatin1(reinterpret_cast<const char*>(name.data()), 12), QString(c.stored));
            // Key 2 lies 193 * 2 bytes past the key start in the Buffer image, and its first byte
            // follows the new name.
            QCOMPARE(f.ed.images.byteAt(ImageId::Buffer, RhythmModeKeyStart + 193 * 2), std::uint8_t(c.stored[0]));
            QCOMPARE(r->toneName()->text(), QString(c.stored));
            // A name that ends as the old "Tone" sends nothing. This is the case where the only
            // typed character had no plain form.
            const bool renamed = std::string(c.stored) != "Tone        ";
            QCOMPARE(!f.sent().empty(), renamed);
            if (renamed) {
                QVERIFY(f.sent().back().starts_with("F0 41 10 00 10 12 1F 10 14 00"));
                // 12 name bytes plus 12 framing bytes: 6 of header, 4 of address, the checksum and
                // F7.
                QCOMPARE(f.out.sysex.back().size(), std::size_t(12 + 12));
            }
            for (const auto& m : f.out.sysex)
                for (std::uint8_t b : m) QVERIFY(b < 0x80 || b == 0xF0 || b == 0xF7);
        }
    }

    // The switches on R_Tone flip their value through the tone or wave operation.
    void overviewSwitches() {
        const struct {
            int offset;
            const char* message;
        } cases[] = {
            {29, "F0 41 10 00 10 12 1F 10 10 1D 01 23 F7"},
            {33 + 29, "F0 41 10 00 10 12 1F 10 10 3E 01 02 F7"},
        };
        for (const auto& c : cases) {
            Fixture f;
            RhythmToneOverview* r = f.openOverview();
            QTest::mouseClick(r->switchPanel(c.offset), Qt::LeftButton);
            QCOMPARE(f.keyByte(0, c.offset), 1);
            QCOMPARE(f.sent(), std::vector<std::string>{c.message});
            QCOMPARE(r->switchPanel(c.offset)->text(), QString("ON"));
        }
    }

    // BeatMe plays the current key on the play channel while it is held.
    void playPictures() {
        const struct {
            int code;
            const char* name;
        } cases[] = {{-1, "R_Tone"}, {2, "R_TonePar"}, {3, "R_Send"}, {10, "R_WMT"}};
        for (const auto& c : cases) {
            Fixture f;
            f.ed.ctx.currentKey = 15;
            f.ed.ctx.playChannel = 9;
            // Code -1 stands for R_Tone, which opens through openOverview and not through
            // ShowRhythmEditor.
            if (c.code < 0) f.openOverview();
            else f.open(c.code, c.name);
            auto* play = f.frame.child(c.name)->findChild<PlayPicture*>("BeatMe");
            QVERIFY2(play, c.name);
            QTest::mousePress(play, Qt::LeftButton);
            // Key 15 plays as note 15 + 21 = 36, with status 0x99 on play channel 9 and velocity
            // 100. Release sends 0x89 for the same note.
            QCOMPARE(f.out.shorts, (std::vector<SentShort>{{0x99, 36, 100}}));
            QTest::mouseRelease(play, Qt::LeftButton);
            QCOMPARE(f.out.shorts.back(), (SentShort{0x89, 36, 100}));
        }
    }

    // R_TonePar steps a list by its label, R_Tone's captions swap the velocity limits as the table reads them.
    void captions() {
        Fixture f;
        RhythmToneOverview* r = f.openOverview();
        QCOMPARE(r->caption(33 + 25)->text(), QString("Lower"));
        QCOMPARE(r->caption(33 + 26)->text(), QString("Velocity Range: Upper"));
        auto* wmt = f.open(10, "R_WMT");
        QVERIFY(wmt->windowTitle().startsWith("RT:A0 - "));
        QVERIFY(wmt->windowTitle().endsWith(" Rhythm WMT"));
        f.ed.ctx.mode = PerformanceMode;
        // Part 9 is shown as "Part 10".
        f.ed.ctx.currentPart = 9;
        // The title is rebuilt only when fill runs, so it is called after the mode and part
        // change.
        wmt->fill();
        QVERIFY(wmt->windowTitle().endsWith(" [Part 10] Rhythm WMT"));
        auto* par = f.open(2, "R_TonePar");
        QCOMPARE(par->windowTitle(), QString("RT:A0 [Part 10] Rhythm Tone Parameters"));
    }

    // Note keys reach the player wherever the focus is in these windows, and
    // again once a rename has ended.
    void keysGoToThePlayer() {
        const struct {
            const char* what;
            std::function<QWidget*(Fixture&)> focus;
        } cases[] = {
            {"R_Tone's scroll bar", [](Fixture& f) { return static_cast<QWidget*>(f.openOverview()->keyScroll()); }},
            {"an R_TonePar slider", [](Fixture& f) { return static_cast<QWidget*>(f.open(2, "R_TonePar")->panelOf(15)->slider(15)); }},
            {"after a rename", [](Fixture& f) {
                 RhythmToneOverview* r = f.openOverview();
                 QTest::mouseClick(r->toneName(), Qt::LeftButton);
                 QTest::keyClick(r->toneName()->box(), Qt::Key_Return);
                 return static_cast<QWidget*>(r);
             }},
        };
        for (const auto& c : cases) {
            Fixture f;
            // Key events reach the frame only once its window is active.
            QVERIFY(QTest::qWaitForWindowActive(&f.frame));
            c.focus(f)->setFocus();
            f.out.shorts.clear();
            // Sent to the frame's window, not to the focused widget, so the frame must route them
            // to the player wherever focus is.
            QTest::keyPress(f.frame.windowHandle(), Qt::Key_X);
            QTest::keyRelease(f.frame.windowHandle(), Qt::Key_X);
            // Key X plays note 48: note on with the current play velocity, then note off with
            // velocity 0.
            QVERIFY2((f.out.shorts == std::vector<SentShort>{{144, 48, f.ed.ctx.playVelocity}, {128, 48, 0}}), c.what);
        }
    }

    // R_WMT closes by its frame only while it is the active window; the wave
    // selection opened from it keeps it open.
    void waveMixTableClosesOnlyWhenActive() {
        Fixture f;
        auto* wmt = f.open(10, "R_WMT");
        // Clicking the wave value at 33 + 6 opens W_WaveSel, which then becomes the active
        // sub-window.
        QTest::mouseClick(wmt->panelOf(33 + 6)->valueLabel(33 + 6), Qt::LeftButton);
        QMdiSubWindow* sub = f.frame.child("R_WMT");
        QVERIFY(f.frame.childVisible("W_WaveSel"));
        QVERIFY(f.frame.mdi()->activeSubWindow() != sub);
        // Closing R_WMT while another window is active leaves it open.
        sub->close();
        QVERIFY(f.frame.childVisible("R_WMT"));
        f.frame.mdi()->setActiveSubWindow(sub);
        sub->close();
        QVERIFY(!f.frame.childVisible("R_WMT"));
    }

    // A window closed by its frame hides, is marked closed, and opens again.
    void closedByTheFrameOpensAgain() {
        const struct {
            int code;
            const char* name;
        } cases[] = {{-1, "R_Tone"}, {2, "R_TonePar"}, {10, "R_WMT"}, {40, "R_PIT"}, {42, "R_TVA"}};
        for (const auto& c : cases) {
            Fixture f;
            if (c.code < 0) f.openOverview();
            else f.open(c.code, c.name);
            QMdiSubWindow* sub = f.frame.child(c.name);
            f.frame.mdi()->setActiveSubWindow(sub);
            sub->close();
            QVERIFY2(!f.frame.childVisible(c.name), c.name);
            // A closed window stays loaded, and reopening it shows the same sub-window again as
            // active.
            QCOMPARE(f.ed.windows.state(c.name), int(WindowLoaded));
            if (c.code < 0) f.openOverview();
            else f.open(c.code, c.name);
            QVERIFY2(sub->widget()->isVisible(), c.name);
            QCOMPARE(f.ed.windows.state(c.name), int(WindowActive));
        }
    }

    // The tone key menu on a right press: the paste entry is disabled while
    // the rhythm-tone clipboard is empty, then names the copied key.
    void toneKeyMenuCaptions() {
        const struct {
            const char* what;
            std::function<QWidget*(Fixture&)> pressOn;
        } cases[] = {
            {"an R_Tone value", [](Fixture& f) { return static_cast<QWidget*>(f.openOverview()->valueLabel(14)); }},
            {"an R_Tone key picture", [](Fixture& f) { return static_cast<QWidget*>(f.openOverview()->keys()); }},
            {"R_Send", [](Fixture& f) { return static_cast<QWidget*>(f.open(3, "R_Send")); }},
        };
        for (const auto& c : cases) {
            Fixture f;
            f.ed.ctx.currentKey = 3;
            // The twelfth byte is 1, which the menu later shows as a blank: "K&&D dry" plus five
            // blanks.
            f.setKey(3, 0, {'K', '&', 'D', ' ', 'd', 'r', 'y', ' ', ' ', ' ', ' ', 1});
            f.setKey(3, 12, {1, 2, 3});
            QWidget* target = c.pressOn(f);
            QStringList before, after;
            // Recorded before the copy, so the paste entry is still disabled.
            ReadNextMenu(before);
            RightClick(target);
            QCOMPARE(before, (QStringList{"&Copy Tone Key", "(disabled) &Paste Tone Key"}));
            f.out.sysex.clear();
            ChooseFromNextMenu("&Copy Tone Key");
            RightClick(target);
            // The copy asks for the key's 193 bytes.
            QCOMPARE(f.sent(), std::vector<std::string>{"F0 41 10 00 10 11 1F 10 16 00 00 00 01 41 79 F7"});
            // The copy waits for the instrument's answer in this sequence state.
            QCOMPARE(f.ed.sequenceState, int(SeqCopyBlock));
            ReadNextMenu(after);
            RightClick(target);
            // The & in the name is doubled, so the menu does not take it as a shortcut mark.
            QVERIFY2(after == (QStringList{"&Copy Tone Key", "&Paste Tone Key K&&D dry     "}), c.what);
        }
    }

    // Copy key 3, paste it on key 60 on the virtual instrument; an entry of
    // another length is never pasted.
    void copyAndPasteAKey() {
        // Uses the virtual instrument, whose answer fills the clipboard.
        Fixture f(true);
        f.frame.SelectMode(RhythmMode);
        f.runInstrument();
        // Planted only in the instrument, so the copy must come from its answer and not from the
        // editor image.
        f.ed.virtualXV.memory.StoreBlock(Area::RhythmSlot, ModeSlot, block::Key, 3, 0,
                                           Bytes{'S', 'n', 'a', 'p', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '});
        f.ed.virtualXV.memory.StoreBlock(Area::RhythmSlot, ModeSlot, block::Key, 3, 150, Bytes{99, 98});
        RhythmToneOverview* r = f.overview();
        r->selectKey(3);
        f.runInstrument();
        ChooseFromNextMenu("&Copy Tone Key");
        RightClick(r->valueLabel(14));
        f.runInstrument();
        const EntryList& slot = f.ed.clipboard.slot(RecordKind::Rhythm, Clipboard::RhythmToneSlot);
        QCOMPARE(slot.size(), std::size_t(1));
        // One entry of a whole key, 193 bytes, holding the planted 99 at offset 150.
        QCOMPARE(slot.front().size(), std::size_t(193));
        QCOMPARE(int(slot.front()[150]), 99);

        r->selectKey(60);
        f.runInstrument();
        // The paste entry names the copied key by its 12-character name.
        ChooseFromNextMenu("&Paste Tone Key Snap        ");
        RightClick(r->valueLabel(14));
        f.runInstrument();
        // The instrument's key 60 now equals the clipboard entry, and the editor image and R_Tone
        // follow.
        QCOMPARE(f.ed.virtualXV.memory.FetchBlock(Area::RhythmSlot, ModeSlot, block::Key, 60, 0, 193), slot.front());
        QCOMPARE(f.keyByte(60, 150), 99);
        QCOMPARE(r->toneName()->text(), QString("Snap        "));

        const Bytes before = f.ed.virtualXV.memory.FetchBlock(Area::RhythmSlot, ModeSlot, block::Key, 61, 0, 193);
        // A 100-byte entry does not match a key's 193 bytes, so pasting it must leave key 61
        // unchanged.
        f.ed.clipboard.put(RecordKind::Rhythm, Clipboard::RhythmToneSlot, Bytes(100, 'x'));
        r->selectKey(61);
        f.runInstrument();
        ChooseFromNextMenu("&Paste Tone Key xxxxxxxxxxxx");
        RightClick(r->valueLabel(14));
        f.runInstrument();
        QCOMPARE(f.ed.virtualXV.memory.FetchBlock(Area::RhythmSlot, ModeSlot, block::Key, 61, 0, 193), before);
    }

    // End to end in rhythm mode: pick a key, move a slider, drag a handle,
    // choose a wave: the instrument holds each change.
    void endToEndWithTheInstrument() {
        Fixture f(true);
        f.frame.SelectMode(RhythmMode);
        f.runInstrument();
        RhythmToneOverview* r = f.overview();
        QVERIFY(r->isVisible());
        KeyStrip* keys = r->keys();
        // Note 64 is key 64 - 21 = 43.
        QTest::mouseClick(keys, Qt::LeftButton, {}, keys->keyRect(64).center().toPoint() + QPoint(0, keys->height() / 3));
        f.runInstrument();
        QCOMPARE(f.ed.ctx.currentKey, 43);

        auto* par = f.open(2, "R_TonePar");
        ParamSlider* level = par->panelOf(14)->slider(14);
        const int before = level->value();
        level->setFocus();
        // Steps down from values above 100, so a value at the top of the range still changes.
        QTest::keyClick(level, before > 100 ? Qt::Key_Down : Qt::Key_Up);
        f.runInstrument();
        QVERIFY(f.instrumentByte(43, 14) != before);
        QCOMPARE(f.instrumentByte(43, 14), level->value());

        f.setKey(43, 186, {40, 20, 30, 20, 64, 64, 64});
        auto* tva = f.open<EnvelopeWindow>(42, "R_TVA");
        // Handle 2 at {80, 27} after handle 1 at time 40 gives time 80 - 40 = 40 at offset 187 and
        // level 127 - 27 = 100 at offset 191.
        DragHandle(tva, 2, {80, 27});
        f.runInstrument();
        QCOMPARE(f.instrumentByte(43, 187), 40);
        QCOMPARE(f.instrumentByte(43, 191), 100);

        auto* wmt = f.open(10, "R_WMT");
        QTest::mouseClick(wmt->panelOf(33 + 29 + 6)->valueLabel(33 + 29 + 6), Qt::LeftButton);
        QVERIFY(f.frame.childVisible("W_WaveSel"));
        QVERIFY(f.frame.childVisible("R_WMT"));
        // Slot index 1 is the one whose fields start at 33 + 29.
        QCOMPARE(f.ed.ctx.currentWaveSlot, 1);
        auto* wave = f.window<WaveSelectWindow>("W_WaveSel");
        // Picks group button 0 before choosing a line in the list.
        QTest::mouseClick(wave->groupButtons()->member(0), Qt::LeftButton);
        WaveListView* list = wave->list();
        list->scrollTo(list->line(28));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->lineRect(28).center());
        f.runInstrument();
        QCOMPARE(f.instrumentByte(43, 33 + 29 + 9), 12);  // wave 28 = 00 01 0C
        QCOMPARE(f.instrumentByte(43, 33 + 29 + 8), 1);
        // R_WMT shows the chosen wave number after a leading blank.
        QVERIFY(wmt->panelOf(33 + 29 + 6)->text(33 + 29 + 6).startsWith(" 0028"));
    }
};

QTEST_MAIN(RhythmToneWindowsTest)
#include "rhythm_tone_windows_test.moc"
