/*
 * Tests the rhythm set windows RR_Rhythm, N_Rhythm, RR_ComOut and R_pMix in two suites.
 * RhythmSetWindowsTest uses a Fixture whose link output is captured. Its tests write bytes
 * straight into the editor's buffer image at offsets from RecordOffset, show or click windows, and
 * compare the captured SysEx (rebuilt here as hex text by Message, Request and DataSet) and the
 * short note messages. RhythmSetReceiveTest runs against the editor's built-in virtual instrument,
 * processing events until the instrument goes quiet. It then checks what ends up in the
 * instrument's memory, in the windows and on the clipboard. main runs both suites under one
 * QApplication.
 */
#include <QApplication>
#include <QElapsedTimer>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>

#include "window_test_helpers.h"
#include "shell_capture.h"
#include "device_link/sysex.h"
#include "memory/ui/transmit_window.h"
#include "memory/ui/write_window.h"
#include "patch/ui/tone_windows.h"
#include "rhythm/ui/rhythm_common_window.h"
#include "rhythm/ui/rhythm_mix.h"
#include "rhythm/ui/rhythm_navigator.h"
#include "rhythm/ui/rhythm_set_parts.h"
#include "rhythm/ui/rhythm_window.h"
#include "rhythm/ui/tone_overview.h"
#include "shell/editor.h"
#include "shell/modes.h"
#include "shell/ui/main_window.h"
#include "shell/ui/param_panel.h"

using namespace melkora;
using melkora::testing::ChooseFromNextMenu;
using melkora::testing::ReadNextMenu;
using melkora::testing::RightClick;
using melkora::testing::Hex;

namespace {

// Zero-based part index used for ctx.currentPart and as the record slot in performance mode.
constexpr int RhythmPart = 9;  // part 10
// Buffer image layout: rhythm records start at 68160 and each is 17282 bytes long; within a
// record, key blocks start at byte 298, 193 bytes each. Since 298 + 88 * 193 = 17282, a record is
// a 298-byte header followed by 88 key blocks.
constexpr int FirstRhythmRecord = 68160, RhythmRecord = 17282, FirstKey = 298, KeyBytes = 193;

// With key < 0 this gives the start of the record; otherwise it gives the key's block. Example:
// RecordOffset(9, 60) = 68160 + 17282*9 + 298 + 193*60 = 235576.
int RecordOffset(int slot, int key = -1) {
    return FirstRhythmRecord + RhythmRecord * slot + (key < 0 ? 0 : FirstKey + KeyBytes * key);
}

// A Roland message to device 10 of the instrument: command, address, data, checksum.
std::string Message(std::uint8_t command, Bytes body) {
    // The checksum covers address and data only, not the header bytes. Example: body 1F 10 00 0C
    // 65(101) sums to 160, 160 % 128 = 32, so the checksum is 96. The outer % 128 turns a sum that
    // is a multiple of 128 into 0 rather than 128.
    int sum = 0;
    for (std::uint8_t b : body) sum += b;
    Bytes m{0xF0, 0x41, 0x10, 0x00, 0x10, command};
    m.insert(m.end(), body.begin(), body.end());
    m.push_back(static_cast<std::uint8_t>((128 - sum % 128) % 128));
    m.push_back(0xF7);
    // Returned as hex text so it compares directly with Fixture::sent.
    return Hex(m);
}
std::string Request(Bytes address, int size) {
    // The size is appended as four 7-bit bytes, of which only the last two are used. Example: 193
    // gives 00 00 01 41, and 18 gives 00 00 00 12.
    address.insert(address.end(), {0, 0, static_cast<std::uint8_t>(size >> 7), static_cast<std::uint8_t>(size & 0x7F)});
    return Message(CmdRQ1, address);
}
std::string DataSet(Bytes address, const std::string& text) {
    // Text bytes go in unchanged, so a name must already be padded to its 12 characters.
    address.insert(address.end(), text.begin(), text.end());
    return Message(CmdDT1, address);
}

// What the rhythm set window asks for when it is shown: its common and
// effect blocks, then the name of every key of its key list.
std::vector<std::string> ShownRequests() {
    // One request for the common block (18 bytes), three for the effect blocks and 88 for key
    // names (12 bytes each): 92 requests in all, the same count receiveFillsTheKeyList expects.
    std::vector<std::string> out{Request({0x1F, 0x10, 0x00, 0x00}, 18)};
    for (int b : {block::Mfx, block::Chorus, block::Reverb})
        out.push_back(Request({0x1F, 0x10, static_cast<std::uint8_t>(b), 0x00}, RequestSize({Area::RhythmSlot, ModeSlot, b, 0})));
    for (int k = 0; k < 88; ++k) {
        const Address a = BlockAddress({Area::RhythmSlot, ModeSlot, block::Key, k});
        out.push_back(Request(Bytes(a.begin(), a.end()), 12));
    }
    return out;
}

// The frame with the rhythm set windows; what the editor sends is kept
// instead of reaching an instrument.
struct Fixture {
    Editor ed;
    MainWindow frame{ed};
    CapturingOutput out;
    // The order matters here. The output is captured before SelectMode, so mode start-up traffic
    // never leaves the editor. The part is set before the mode is selected. The events are
    // processed and the capture cleared last, so each test sees only its own messages.
    explicit Fixture(int mode = RhythmMode) {
        InstallRhythmSetWindows(ed, frame);
        frame.resize(1400, 1000);
        frame.show();
        ed.link.setOutput(&out);
        if (mode == PerformanceMode) ed.ctx.currentPart = RhythmPart;
        frame.SelectMode(mode);
        QApplication::processEvents();
        out.sysex.clear();
    }
    RhythmWindow* rhythm() { return window<RhythmWindow>("RR_Rhythm"); }
    RhythmNavigator* navigator() { return window<RhythmNavigator>("N_Rhythm"); }
    RhythmCommonWindow* common() { return window<RhythmCommonWindow>("RR_ComOut"); }
    RhythmMixWindow* mix() { return window<RhythmMixWindow>("R_pMix"); }
    template <class W>
    W* window(const char* name) { return qobject_cast<W*>(frame.child(name)->widget()); }
    std::vector<std::string> sent(std::uint8_t command) const {
        std::vector<std::string> m;
        // Keeps only messages whose command byte at index 5 matches; the size check prevents
        // reading past short messages.
        for (const Bytes& s : out.sysex)
            if (s.size() > 5 && s[5] == command) m.push_back(Hex(s));
        return m;
    }
    // Writes into the editor's buffer image only; nothing is sent, which lets tests set up values
    // without traffic.
    void store(int offset, Bytes bytes) {
        for (std::size_t i = 0; i < bytes.size(); ++i)
            ed.images.setByte(ImageId::Buffer, offset + static_cast<int>(i), bytes[i]);
    }
    std::string stored(int offset, int size) const {
        std::string s;
        for (int i = 0; i < size; ++i) s += static_cast<char>(ed.images.byteAt(ImageId::Buffer, offset + i));
        return s;
    }
    // Scrolls first so the cell's visual rect lies inside the viewport before it is clicked.
    void clickCell(Grid* grid, int row, int column) {
        const QModelIndex at = grid->model()->index(row, column);
        grid->scrollTo(at);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(at).center());
    }
};

// A click on the parameter mix's list entry `entry`.
void ChooseEntry(RhythmMixWindow* mix, const char* entry) {
    const auto items = mix->list()->findItems(entry, Qt::MatchExactly);
    // QVERIFY returns from this void helper on failure, so a missing or duplicate entry stops the
    // click.
    QVERIFY(items.size() == 1);
    mix->list()->scrollToItem(items[0]);
    QTest::mouseClick(mix->list()->viewport(), Qt::LeftButton, {}, mix->list()->visualItemRect(items[0]).center());
}

}  // namespace

class RhythmSetWindowsTest : public QObject {
    Q_OBJECT

private slots:
    // Each case names the label that opens a rename box, the box itself, the DT1 address and the
    // buffer offset where the name is stored.
    void renameBoxesSendStoreAndRefuseNonAscii() {
        struct Case {
            const char* name;
            int mode;
            QLabel* (*label)(Fixture&);
            QLineEdit* (*box)(Fixture&);
            Bytes address;
            int stored;
        };
        const Case cases[] = {
            {"set name on RR_Rhythm", RhythmMode, [](Fixture& f) -> QLabel* { return f.rhythm()->nameLabel(); },
             [](Fixture& f) { return f.rhythm()->renameBox(); }, {0x1F, 0x10, 0x00, 0x00}, RecordOffset(ModeSlot)},
            {"set name on N_Rhythm", PerformanceMode, [](Fixture& f) -> QLabel* { return f.navigator()->nameLabel(); },
             [](Fixture& f) { return f.navigator()->nameBox(); }, {0x13, 0x30, 0x00, 0x00}, RecordOffset(RhythmPart)},
            {"tone name on N_Rhythm", PerformanceMode, [](Fixture& f) -> QLabel* { return f.navigator()->toneNameLabel(); },
             [](Fixture& f) { return f.navigator()->toneNameBox(); }, {0x13, 0x31, 0x08, 0x00},
             RecordOffset(RhythmPart, 60)},
        };
        for (const Case& c : cases) {
            Fixture f(c.mode);
            // The navigator cases need the name window shown; key 60 matches the tone name offset
            // RecordOffset(RhythmPart, 60).
            if (c.mode == PerformanceMode) {
                f.ed.ctx.currentKey = 60;
                f.frame.ShowNameWindow(3);
            }
            QTest::mouseClick(c.label(f), Qt::LeftButton);
            QLineEdit* box = c.box(f);
            QVERIFY2(box->isVisible(), c.name);
            // Cleared after the click so only the typed characters' messages are counted.
            f.out.sysex.clear();
            QTest::keyClicks(box, "Kit");
            // A character with no plain form is left out, nothing sent for it;
            // an accented letter is sent as its plain letter.
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString::fromUtf8("\u266a"), Qt::NoModifier);
            QCOMPARE(box->text(), QString("Kit"));
            // Each keystroke sends the whole name so far, so three letters give three messages.
            QCOMPARE(f.sent(CmdDT1).size(), std::size_t{3});  // "K", "Ki", "Kit"
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_Odiaeresis, QString::fromUtf8("\u00f6"), Qt::NoModifier);
            QCOMPARE(box->text(), QString("Kito"));
            const auto sent = f.sent(CmdDT1);
            QCOMPARE(sent.size(), std::size_t{4});
            // The last message carries the full 12-byte name with trailing spaces, and the buffer
            // holds the same bytes.
            QCOMPARE(sent.back(), DataSet(c.address, "Kito        "));
            QCOMPARE(f.stored(c.stored, 12), std::string("Kito        "));
            QTest::keyClick(box, Qt::Key_Return);
            QVERIFY2(!box->isVisible(), c.name);
            // Return hides the box, and the label takes the padded name.
            QCOMPARE(c.label(f)->text(), QString("Kito        "));
        }
    }

    // Column 3 of the key grid plays the row's note; column 2 selects the row's key. Row r is note
    // 21 + r, so row 5 is note 26.
    void keyGridPlaysOrSelects() {
        struct Case {
            int channel, velocity;
            SentShort on, off;
        };
        // The status byte is 0x90 plus the play channel, so channel 3 gives 0x93; the note-off
        // uses 0x80 plus the channel.
        const Case cases[] = {{0, 100, {0x90, 26, 100}, {0x80, 26, 100}}, {3, 64, {0x93, 26, 64}, {0x83, 26, 64}}};
        for (const Case& c : cases) {
            Fixture f;
            f.ed.ctx.playChannel = c.channel;
            f.ed.ctx.playVelocity = c.velocity;
            Grid* grid = f.rhythm()->keyGrid();
            f.clickCell(grid, 5, 3);
            QCOMPARE(f.out.shorts, (std::vector<SentShort>{c.on, c.off}));
            // Playing a note leaves the current key unchanged.
            QCOMPARE(f.ed.ctx.currentKey, 0);
            f.clickCell(grid, 5, 2);
            QCOMPARE(f.ed.ctx.currentKey, 5);
            QCOMPARE(RhythmKeyText(f.ed.ctx.currentKey), QString("26:  D1"));
            // Selecting a key asks for that key's whole block of 193 bytes (KeyBytes).
            QCOMPARE(f.sent(CmdRQ1), std::vector<std::string>{Request({0x1F, 0x10, 0x1A, 0x00}, 193)});
            QCOMPARE(grid->cellText(5, 0), QString("026"));
            QCOMPARE(grid->cellText(5, 1), QString("D1"));
            QCOMPARE(f.out.shorts.size(), std::size_t{2});  // selecting plays nothing
        }
    }

    // Showing a window must fill it from the buffer image and send only the listed requests, never
    // data.
    void fillingShowsTheImageAndSendsOnlyItsRequest() {
        struct Case {
            const char* window;
            int mode;
            std::vector<std::string> requests;
        };
        const Case cases[] = {
            {"RR_Rhythm", RhythmMode, ShownRequests()},
            {"RR_ComOut", RhythmMode, {}},
            {"R_pMix", RhythmMode, {}},
            {"N_Rhythm", PerformanceMode, {Request({0x13, 0x30, 0x00, 0x00}, 18)}},
        };
        for (const Case& c : cases) {
            Fixture f(c.mode);
            const int slot = c.mode == RhythmMode ? ModeSlot : RhythmPart;
            // Bytes 12 to 15 follow the 12-character name. Bytes 14 and 15 are read as high and
            // low nibbles: 7 * 16 + 8 = 120, the value the common panels show.
            f.store(RecordOffset(slot), {'D', 'r', 'y', ' ', 'K', 'i', 't', ' ', ' ', ' ', ' ', ' ', 90, 1, 7, 8});
            f.store(RecordOffset(slot, 0), {'K', 'i', 'c', 'k'});
            // Byte 14 of key 0; the mix's default entry shows it as 77.
            f.store(RecordOffset(slot, 0) + 14, {77});
            // Hiding and then showing makes the window fill again after the stores.
            f.frame.hideChild(c.window);
            f.out.sysex.clear();
            f.frame.showChild(c.window);
            QCOMPARE(f.sent(CmdRQ1), c.requests);
            QVERIFY2(f.sent(CmdDT1).empty(), c.window);
            const QString name = c.window;
            if (name == "RR_Rhythm") {
                QCOMPARE(f.rhythm()->nameLabel()->text(), QString("Dry Kit     "));
                QCOMPARE(f.rhythm()->common()->text(14), QString("120"));
                QCOMPARE(f.rhythm()->keyGrid()->cellText(0, 2), QString("Kick        "));
            } else if (name == "RR_ComOut") {
                QCOMPARE(f.common()->common()->slider(12)->value(), 90);
                QCOMPARE(f.common()->common()->slider(14)->value(), 120);
                QCOMPARE(f.common()->common()->text(13), QString("SYSTEM"));
            } else if (name == "R_pMix") {
                QCOMPARE(f.mix()->toneName(0)->text(), QString("Kick        "));
                QCOMPARE(f.mix()->valueLabel(0)->text(), QString("77"));
            } else {
                QCOMPARE(f.navigator()->nameLabel()->text(), QString("Dry Kit     "));
                QCOMPARE(f.navigator()->toneNameLabel()->text(), QString("Kick        "));
                QCOMPARE(f.navigator()->keyLabel()->text(), QString("21:  A0"));
            }
        }
    }

    void mixRangesFollowTheChosenParameter() {
        struct Case {
            const char* entry;
            const char* model;
            int lo, hi, tickInterval;
        };
        const Case cases[] = {
            {"Pitch Env Depth", "XV-88", 52, 76, 2}, {"Output Assign", "XV-88", 0, 7, 1},
            {"Output Assign", "XV-3080", 0, 10, 1},  {"Pitch Bend Range", "XV-88", 0, 48, 4},
            {"Mute Group", "XV-88", 0, 31, 3},       {"Envelope Mode", "XV-88", 0, 1, 1},
            {"TVA Env Level 3", "XV-88", 0, 127, 12},
        };
        for (const Case& c : cases) {
            Fixture f;
            // The model is chosen before the mix opens, because the Output Assign range differs
            // between the two models.
            ChooseModel(f.ed, c.model);
            f.frame.showChild("R_pMix");
            RhythmMixWindow* mix = f.mix();
            ChooseEntry(mix, c.entry);
            QCOMPARE(mix->caption()->text(), QString(c.entry));
            // Rows 0 and 15 are the first and last mix rows; both must take the same range.
            for (int row : {0, 15}) {
                QCOMPARE(mix->slider(row)->minimum(), c.lo);
                QCOMPARE(mix->slider(row)->maximum(), c.hi);
                QCOMPARE(mix->slider(row)->tickInterval(), c.tickInterval);
            }
        }
    }

    void mixEditsKeysFromTheStartKey() {
        Fixture f;
        // A stored 64 is shown as 0 under Pitch Env Depth, whose slider runs from 52 to 76.
        f.store(RecordOffset(ModeSlot, 13) + 149, {64});
        // The label shows the stored 60 while the slider stops at its maximum of 48, and nothing
        // is sent.
        f.store(RecordOffset(ModeSlot, 10) + 28, {60});  // a bend range beyond the mix's 48
        f.store(RecordOffset(ModeSlot, 13), {'T', 'o', 'm'});
        f.frame.showChild("R_pMix");
        RhythmMixWindow* mix = f.mix();
        mix->startSlider()->setFocus();
        // Ten Down presses give start key 10, so mix row 3 shows key 13, which is note 21 + 13 =
        // 34.
        for (int i = 0; i < 10; ++i) QTest::keyClick(mix->startSlider(), Qt::Key_Down);
        QCOMPARE(mix->startKey(), 10);
        QCOMPARE(mix->noteNumber(3)->text(), QString("34"));
        QCOMPARE(mix->toneName(3)->text(), QString("Tom         "));

        ChooseEntry(mix, "Pitch Bend Range");
        QCOMPARE(mix->valueLabel(0)->text(), QString("60"));
        QCOMPARE(mix->slider(0)->value(), 48);
        QVERIFY(f.out.sysex.empty());

        ChooseEntry(mix, "Pitch Env Depth");
        QCOMPARE(mix->valueLabel(3)->text(), QString("0"));
        mix->slider(3)->setFocus();
        // One step up sends 65 for key 13 and writes it into the buffer; the label shows 1,
        // because 65 - 64 = 1.
        QTest::keyClick(mix->slider(3), Qt::Key_Up);
        QCOMPARE(f.sent(CmdDT1), std::vector<std::string>{Message(CmdDT1, {0x1F, 0x10, 0x2B, 0x15, 65})});
        QCOMPARE(mix->valueLabel(3)->text(), QString("1"));
        QCOMPARE(f.ed.images.byteAt(ImageId::Buffer, RecordOffset(ModeSlot, 13) + 149), std::uint8_t{65});

        // Pressing a note name plays it until the release.
        QTest::mousePress(mix->noteName(3), Qt::LeftButton);
        // The name is orange while held, and the note on and note off use channel 0 and velocity
        // 100.
        QCOMPARE(mix->noteName(3)->palette().color(QPalette::WindowText), QColor(255, 128, 0));
        QTest::mouseRelease(mix->noteName(3), Qt::LeftButton);
        QCOMPARE(f.out.shorts, (std::vector<SentShort>{{0x90, 34, 100}, {0x80, 34, 100}}));
        QCOMPARE(mix->noteName(3)->palette().color(QPalette::WindowText), QColor(214, 175, 86));

        // End moves the start to 72 = 88 - 16, so rows 0 to 15 show keys 72 to 87, which are notes
        // 93 to 108.
        QTest::keyClick(mix->startSlider(), Qt::Key_End);
        QCOMPARE(mix->startKey(), 72);
        QCOMPARE(mix->noteNumber(0)->text(), QString("93"));
        QCOMPARE(mix->noteNumber(15)->text(), QString("108"));
        QCOMPARE(mix->noteName(15)->text(), QString("C8"));
    }

    void navigatorSelectsKeysAndPartOfItsPart() {
        Fixture f(PerformanceMode);
        // Records every part patch report raised while it is added to the editor's events.
        struct Rows : ViewListener {
            std::vector<PartPatchShown> shown;
            void partPatchShown(const PartPatchShown& s) override { shown.push_back(s); }
        } rows;
        {
            // The patch is applied before the listener is added, so only the report from
            // ShowNameWindow is counted.
            DisplayGuard quiet(f.ed.ctx);
            f.ed.perf.ApplyPartPatch(RhythmPart, 86, 64, 0);  // part 10 plays PR-A 001
        }
        f.ed.events.add(&rows);
        f.store(RecordOffset(RhythmPart), {'M', 'y', ' ', 'K', 'i', 't'});
        f.store(RecordOffset(RhythmPart, 60), {'T', 'o', 'm', ' ', 'H', 'i'});
        f.frame.ShowNameWindow(3);
        f.ed.events.remove(&rows);
        RhythmNavigator* nav = f.navigator();
        QVERIFY(nav->isVisible());
        QCOMPARE(nav->numberLabel()->text(), QString("PR-A: 001"));
        // The parts grid's row names the set the navigator shows.
        QCOMPARE(rows.shown.size(), std::size_t{1});
        QCOMPARE(rows.shown[0].part, RhythmPart);
        QCOMPARE(rows.shown[0].name, std::string("My Kit      "));
        QCOMPARE(rows.shown[0].category, std::string("RHYTHM"));
        f.out.sysex.clear();
        // The click lands 12 pixels below the centre of note 81's key; note 81 is key 81 - 21 =
        // 60.
        QTest::mouseClick(nav->keys(), Qt::LeftButton, {}, nav->keys()->keyRect(81).center().toPoint() + QPoint(0, 12));
        QCOMPARE(f.ed.ctx.currentKey, 60);
        QCOMPARE(nav->keyLabel()->text(), QString("81:  A5"));
        QCOMPARE(nav->keyScroll()->value(), 60);
        QCOMPARE(nav->toneNameLabel()->text(), QString("Tom Hi      "));
        // The request uses the same part-10 key address that the tone name rename case sends to.
        QCOMPARE(f.sent(CmdRQ1), std::vector<std::string>{Request({0x13, 0x31, 0x08, 0x00}, 193)});

        // The scroll bar selects too.
        nav->keyScroll()->setFocus();
        // One Right step moves one key: key 61 is note 82, which the keyboard marks.
        QTest::keyClick(nav->keyScroll(), Qt::Key_Right);
        QCOMPARE(f.ed.ctx.currentKey, 61);
        QCOMPARE(nav->keyLabel()->text(), QString("82:  A#5"));
        QCOMPARE(nav->keys()->marked(), 82);
    }

    void navigatorButtonsOpenTheRhythmEditors() {
        struct Case {
            int code;
            const char* window;  // nullptr: the button only closes the open editor
        };
        // Each editor code maps to the window it must show; code 1 only closes the open editor.
        const Case cases[] = {{0, "RR_ComOut"}, {10, "R_WMT"},  {40, "R_PIT"},   {42, "R_TVA"},
                              {41, "R_TVF"},    {4, "R_Send"}, {2, "R_TonePar"}, {1, nullptr}};
        Fixture f(PerformanceMode);
        // Empty widgets registered under the editor names give the buttons windows to show.
        for (const char* editor : {"R_WMT", "R_PIT", "R_TVA", "R_TVF", "R_Send", "R_TonePar"})
            f.frame.addChildWindow(editor, new QWidget);
        f.frame.ShowNameWindow(3);
        RhythmNavigator* nav = f.navigator();
        for (const Case& c : cases) {
            // R_pMix is reopened before each button, because every editor button must hide it.
            f.frame.showChild("R_pMix");
            QTest::mouseClick(nav->editorButton(c.code), Qt::LeftButton);
            QVERIFY(!f.frame.childVisible("R_pMix"));
            if (c.window) QVERIFY2(f.frame.childVisible(c.window), c.window);
        }
        // Wave label 5 opens R_WMT and leaves R_TonePar hidden.
        QTest::mouseClick(nav->waveLabel(5), Qt::LeftButton);
        QVERIFY(f.frame.childVisible("R_WMT"));
        QVERIFY(!f.frame.childVisible("R_TonePar"));
    }

    void writeButtonsOpenTheRhythmWrite() {
        struct Case {
            int mode;
            QWidget* (*button)(Fixture&);
        };
        const Case cases[] = {
            {RhythmMode, [](Fixture& f) -> QWidget* { return f.rhythm()->button(1); }},
            {PerformanceMode, [](Fixture& f) -> QWidget* { return f.navigator()->transferButton(1); }},
        };
        for (const Case& c : cases) {
            Fixture f(c.mode);
            // Provides the WriteToXV window that both write buttons must open.
            InstallTransmitWindows(f.ed, f.frame);
            if (c.mode == PerformanceMode) f.frame.ShowNameWindow(3);
            QTest::mouseClick(c.button(f), Qt::LeftButton);
            auto* write = f.frame.findChild<WriteWindow*>("WriteToXV");
            QVERIFY(write && write->isVisible());
            QCOMPARE(write->kind(), RecordKind::Rhythm);
            // The write window lists one location per user rhythm set.
            QCOMPARE(write->locations()->count(), UserRhythmSets);
        }
    }

    void outputMenusOfferToneWhereTheyShould() {
        struct Case {
            const char* window;
            int mode;
            ValuePanel* (*label)(Fixture&);
            bool tone;
        };
        const Case cases[] = {
            {"RR_Rhythm", RhythmMode, [](Fixture& f) { return f.rhythm()->common()->valueLabel(17); }, true},
            {"RR_ComOut", RhythmMode, [](Fixture& f) { return f.common()->common()->valueLabel(17); }, true},
            {"N_Rhythm", PerformanceMode, [](Fixture& f) { return f.navigator()->common()->valueLabel(17); }, false},
        };
        for (const Case& c : cases) {
            Fixture f(c.mode);
            f.frame.showChild(c.window);
            QStringList offered;
            // The zero timer runs once the click has opened the popup; it reads the entries and
            // closes the menu so the test can go on.
            QTimer::singleShot(0, [&offered] {
                if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                    for (QAction* a : menu->actions()) offered << a->text();
                    menu->close();
                }
            });
            QTest::mouseClick(c.label(f), Qt::LeftButton);
            QStringList expected{"MFX", "A", "B", "OUT 1", "OUT 2", "OUT 3", "OUT 4"};
            // TONE is offered only by the rhythm mode windows, not by the navigator.
            if (c.tone) expected << "TONE";
            QCOMPARE(offered, expected);
            // Choosing sends the common output byte of the set the window edits.
            f.out.sysex.clear();
            // Arms the next popup to choose OUT 2; the click after it opens that popup.
            ChooseFromNextMenu("OUT 2");
            QTest::mouseClick(c.label(f), Qt::LeftButton);
            // OUT 2 is sent as 4, its index in MFX, A, B, OUT 1, OUT 2; byte 0x11 of the common
            // block is the output byte.
            const Bytes address = c.mode == RhythmMode ? Bytes{0x1F, 0x10, 0x00, 0x11} : Bytes{0x13, 0x30, 0x00, 0x11};
            Bytes body = address;
            body.push_back(4);
            QCOMPARE(f.sent(CmdDT1), std::vector<std::string>{Message(CmdDT1, body)});
            QCOMPARE(c.label(f)->text(), QString("OUT 2"));
        }
    }

    void commonEditorSlidersLabelsAndCaption() {
        Fixture f;
        // Bytes 12 to 15: 100 for slider 12, then 0, then the nibble pair 7, 8 for the value 120.
        f.store(RecordOffset(ModeSlot) + 12, {100, 0, 7, 8});
        f.frame.showChild("RR_ComOut");
        RhythmCommonWindow* w = f.common();
        QCOMPARE(w->windowTitle(), QString("RT Common"));
        ParamPanel* p = w->common();
        p->slider(12)->setFocus();
        QTest::keyClick(p->slider(12), Qt::Key_Up);
        QTest::mouseClick(p->valueLabel(14), Qt::LeftButton);  // 120 is no end nor the middle: the minimum
        // Slider 12 sends its byte alone, 100 + 1 = 101. Value 14 goes as two nibble bytes, 1 and
        // 4, which make 0x14 = 20.
        const std::vector<std::string> expected{Message(CmdDT1, {0x1F, 0x10, 0x00, 0x0C, 101}),
                                                Message(CmdDT1, {0x1F, 0x10, 0x00, 0x0E, 1, 4})};
        QCOMPARE(f.sent(CmdDT1), expected);
        QCOMPARE(p->text(14), QString("20"));
        // The rhythm set window shows the same values.
        QCOMPARE(f.rhythm()->common()->text(12), QString("101"));

        // Pressing the play picture plays the current key until the release.
        f.ed.ctx.currentKey = 2;
        QTest::mousePress(w->playPicture(), Qt::LeftButton);
        // The release lands outside the picture and still ends the note; key 2 is note 23.
        QTest::mouseRelease(w->playPicture(), Qt::LeftButton, {}, QPoint(-20, -20));
        QCOMPARE(f.out.shorts, (std::vector<SentShort>{{0x90, 23, 100}, {0x80, 23, 100}}));

        // A second fixture in performance mode checks that the caption names part 10.
        Fixture perf(PerformanceMode);
        perf.frame.ShowRhythmEditor(0);
        QCOMPARE(perf.common()->windowTitle(), QString("RT [Part 10] Common"));
    }

    void rhythmWindowCaptionsAndEffectLabels() {
        Fixture f;
        RhythmWindow* w = f.rhythm();
        // The chorus caption asks for the chorus summary bytes.
        QTest::mouseClick(w->effectCaption(EffectKind::Chorus), Qt::LeftButton);
        // Asks for four bytes from the start of the chorus block.
        QCOMPARE(f.sent(CmdRQ1), std::vector<std::string>{Request({0x1F, 0x10, 0x04, 0x00}, 4)});
        // Level captions and values open the common editor; an effect level only closes it.
        QTest::mouseClick(w->commonCaption(13), Qt::LeftButton);
        QVERIFY(f.frame.childVisible("RR_ComOut"));
        // A reverb level label only closes the common editor; the common value label opens it
        // again.
        QTest::mouseClick(w->effectLabel(EffectKind::Reverb, 1), Qt::LeftButton);
        QVERIFY(!f.frame.childVisible("RR_ComOut"));
        QTest::mouseClick(w->common()->valueLabel(14), Qt::LeftButton);
        QVERIFY(f.frame.childVisible("RR_ComOut"));
        QTest::mouseClick(w->button(2), Qt::LeftButton);  // "Palette"
        QVERIFY(f.frame.childVisible("R_pMix"));
        QTest::mouseClick(w->effectLabel(EffectKind::Mfx, 2), Qt::LeftButton);
        QVERIFY(!f.frame.childVisible("R_pMix"));
        QVERIFY(!f.frame.childVisible("RR_ComOut"));
        // The hidden one-shot picture still flips the stored value.
        QVERIFY(!w->oneShot()->isVisible() && !w->oneShot()->caption()->isVisible());
        f.out.sysex.clear();
        QTest::mouseClick(w->oneShot(), Qt::LeftButton);
        QCOMPARE(f.sent(CmdDT1), std::vector<std::string>{Message(CmdDT1, {0x1F, 0x10, 0x00, 0x10, 1})});
        QCOMPARE(w->oneShot()->text(), QString("ON"));
    }

    void selectSwitchHandsOverToTheBankBrowser() {
        Fixture f;
        f.frame.addChildWindow("R_Tone", new QWidget);
        f.frame.addChildWindow("Bn_RHYTHM", new QWidget);
        RhythmWindow* w = f.rhythm();
        w->Enable_Select(true);
        f.frame.showChild("R_Tone");
        f.frame.showChild("RR_ComOut");
        QTest::mouseClick(w->selectSwitch(), Qt::LeftButton);
        QVERIFY(!f.frame.childVisible("R_Tone") && !f.frame.childVisible("RR_ComOut"));
        QVERIFY(f.frame.childVisible("Bn_RHYTHM"));
        // The browser is placed right next to RR_Rhythm, one pixel past its right edge.
        QCOMPARE(f.frame.child("Bn_RHYTHM")->x(), f.frame.child("RR_Rhythm")->geometry().right() + 1);
        QCOMPARE(w->selectSwitch()->text(), QString("EDIT"));
        QVERIFY(!w->selectSwitch()->isEnabled());
        // The browser takes control, then hands it back.
        w->Enable_Select(false);
        QVERIFY(!w->keyGrid()->isEnabled() && !w->button(0)->isEnabled());
        QCOMPARE(w->commonCaption()->geometry(), w->rect());
        QTest::mouseClick(w->selectSwitch(), Qt::LeftButton);
        QVERIFY(f.frame.childVisible("R_Tone") && !f.frame.childVisible("Bn_RHYTHM"));
        QCOMPARE(w->selectSwitch()->text(), QString("SELECT"));
        QVERIFY(w->keyGrid()->isEnabled() && w->button(0)->isEnabled());
        QVERIFY(w->commonCaption()->geometry() != w->rect());
    }
};

// Against the built-in instrument: "RECEIVE" brings the whole rhythm-mode set in.
class RhythmSetReceiveTest : public QObject {
    Q_OBJECT

    static void runInstrument(Editor& ed) {
        QElapsedTimer clock;
        clock.start();
        for (int quiet = 0; quiet < 3 && clock.elapsed() < 10000;) {
            QApplication::processEvents();
            quiet = ed.virtualXV.answersWaiting() > 0 ? 0 : quiet + 1;
        }
    }

    // The navigator of the rhythm part in performance mode, at `key`, once
    // the start-up exchange with the instrument has ended.
    static RhythmNavigator* openNavigator(Editor& ed, MainWindow& frame, int key) {
        InstallRhythmSetWindows(ed, frame);
        frame.resize(1400, 1000);
        frame.show();
        ed.ctx.currentPart = RhythmPart;
        ed.ctx.currentKey = key;
        frame.SelectMode(PerformanceMode);
        frame.ShowNameWindow(3);
        runInstrument(ed);
        return qobject_cast<RhythmNavigator*>(frame.child("N_Rhythm")->widget());
    }

private slots:
    void receiveFillsTheKeyList() {
        Editor ed;
        MainWindow frame{ed};
        InstallRhythmSetWindows(ed, frame);
        frame.resize(1400, 1000);
        frame.show();
        frame.SelectMode(RhythmMode);
        runInstrument(ed);
        std::vector<Bytes> sent;
        // Hooked after start-up, so only the traffic from the button is recorded.
        ed.link.onSent = [&sent](const Bytes& m) { sent.push_back(m); };
        auto* w = qobject_cast<RhythmWindow*>(frame.child("RR_Rhythm")->widget());
        QTest::mouseClick(w->button(0), Qt::LeftButton);
        QCOMPARE(w->keyGrid()->rowAt(0), 15);
        runInstrument(ed);
        // 92 requests, one for each item in ShownRequests: the common block, three effect blocks
        // and 88 key names.
        QCOMPARE(std::count_if(sent.begin(), sent.end(), [](const Bytes& m) { return m.size() > 5 && m[5] == CmdRQ1; }), 92);
        for (int k = 0; k < 88; ++k) QVERIFY(!w->keyGrid()->cellText(k, 2).trimmed().isEmpty());
        QCOMPARE(w->keyGrid()->cellText(60, 2), QString("Tom Hi A5   "));
        QCOMPARE(w->nameLabel()->text(), QString("Rhythm Set 1"));

        // A rename reaches the instrument's memory.
        QTest::mouseClick(w->nameLabel(), Qt::LeftButton);
        QTest::keyClicks(w->renameBox(), "Kit");
        runInstrument(ed);
        // The first 12 bytes of the common block hold the set name, now the typed text padded with
        // spaces.
        const Bytes name = ed.virtualXV.memory.FetchBlock(Area::RhythmSlot, ModeSlot, block::Common, 0, 0, 12);
        QCOMPARE(std::string(name.begin(), name.end()), std::string("Kit         "));
    }

    // Rhythm mode against the instrument: the effect summary and the key
    // list show what the instrument holds at once; the list follows a key
    // chosen on R_Tone, and its right-click menu copies the key under the
    // pointer, not the whole set.
    void rhythmModeShowsTheInstrumentsSetAndTheKeyListActsOnKeys() {
        Editor ed;
        const std::uint8_t delay = 2;
        // This chorus byte is stored in the instrument before start-up; after start-up the chorus
        // label shows DELAY without any click.
        ed.virtualXV.memory.StoreBlock(Area::RhythmSlot, ModeSlot, block::Chorus, 0, 0, std::span(&delay, 1));
        MainWindow frame{ed};
        InstallRhythmSetWindows(ed, frame);
        InstallRhythmToneWindows(ed, frame);
        frame.resize(1400, 1000);
        frame.show();
        frame.SelectMode(RhythmMode);
        runInstrument(ed);
        auto* w = qobject_cast<RhythmWindow*>(frame.child("RR_Rhythm")->widget());
        QCOMPARE(w->effectLabel(EffectKind::Chorus, 0)->text(), QString("DELAY"));
        for (int k = 0; k < 88; ++k) QVERIFY2(!w->keyGrid()->cellText(k, 2).trimmed().isEmpty(), qPrintable(QString::number(k)));
        QCOMPARE(w->keyGrid()->cellText(60, 2), QString("Tom Hi A5   "));

        auto* tone = qobject_cast<RhythmToneOverview*>(frame.child("R_Tone")->widget());
        QVERIFY(tone->isVisible());
        // A click on note 81 in R_Tone selects key 60, and the key grid follows to row 60.
        QTest::mouseClick(tone->keys(), Qt::LeftButton, {}, tone->keys()->keyRect(81).center().toPoint() + QPoint(0, 12));
        QCOMPARE(ed.ctx.currentKey, 60);
        QCOMPARE(w->keyGrid()->currentRow(), 60);
        runInstrument(ed);

        Grid* grid = w->keyGrid();
        grid->scrollTo(grid->model()->index(5, 2));
        QStringList menu;
        // Arms reading of the next popup; the right click that follows opens it.
        ReadNextMenu(menu);
        RightClick(grid->viewport(), grid->visualRect(grid->model()->index(5, 2)).center());
        QCOMPARE(menu, (QStringList{"&Copy Tone Key", "(disabled) &Paste Tone Key"}));
        ChooseFromNextMenu("&Copy Tone Key");
        RightClick(grid->viewport(), grid->visualRect(grid->model()->index(5, 2)).center());
        runInstrument(ed);
        // The clipboard holds key 5's 193-byte block as the instrument has it, and the right click
        // also made key 5 current.
        QCOMPARE(ed.clipboard.slot(RecordKind::Rhythm, Clipboard::RhythmToneSlot).front(),
                 ed.virtualXV.memory.FetchBlock(Area::RhythmSlot, ModeSlot, block::Key, 5, 0, 193));
        QCOMPARE(ed.ctx.currentKey, 5);  // the key pointed at is the key chosen
    }

    void navigatorReceivesItsPartsSet() {
        Editor ed;
        MainWindow frame{ed};
        RhythmNavigator* nav = openNavigator(ed, frame, 60);
        QCOMPARE(nav->toneNameLabel()->text(), QString("            "));  // nothing received yet
        std::vector<Bytes> sent;
        ed.link.onSent = [&sent](const Bytes& m) { sent.push_back(m); };
        QTest::mouseClick(nav->transferButton(0), Qt::LeftButton);
        runInstrument(ed);
        // The navigator's receive button sends 89 requests for its part's set.
        QCOMPARE(std::count_if(sent.begin(), sent.end(), [](const Bytes& m) { return m.size() > 5 && m[5] == CmdRQ1; }), 89);
        QCOMPARE(nav->nameLabel()->text(), QString("Rhythm Set 2"));
        QCOMPARE(nav->toneNameLabel()->text(), QString("Tom Hi A5   "));
        QCOMPARE(nav->waveLabel(0)->text(), QString("INT: 0775 Rock ClHH1 p"));
    }

    // The navigator's tone key menu copies its part's key and pastes it onto another key.
    void navigatorToneKeyMenuCopiesAndPastes() {
        Editor ed;
        MainWindow frame{ed};
        RhythmNavigator* nav = openNavigator(ed, frame, 3);
        QStringList before;
        ReadNextMenu(before);
        RightClick(nav->keyLabel());
        QCOMPARE(before, (QStringList{"&Copy Tone Key", "(disabled) &Paste Tone Key"}));

        ChooseFromNextMenu("&Copy Tone Key");
        RightClick(nav->keyLabel());
        runInstrument(ed);
        const Bytes key3 = ed.virtualXV.memory.FetchBlock(Area::RhythmSlot, RhythmPart, block::Key, 3, 0, 193);
        QCOMPARE(ed.clipboard.slot(RecordKind::Rhythm, Clipboard::RhythmToneSlot).front(), key3);

        // Selects key 60 (note 81), the key the paste must overwrite.
        QTest::mouseClick(nav->keys(), Qt::LeftButton, {}, nav->keys()->keyRect(81).center().toPoint() + QPoint(0, 12));
        runInstrument(ed);
        // The paste entry names the copied key, padded to 12 characters.
        ChooseFromNextMenu("&Paste Tone Key Kick C1     ");
        RightClick(nav->keyLabel());
        runInstrument(ed);
        QCOMPARE(ed.virtualXV.memory.FetchBlock(Area::RhythmSlot, RhythmPart, block::Key, 60, 0, 193), key3);
    }
};

// qExec returns a failure count per suite, so the OR is nonzero whenever either suite has a
// failure.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    RhythmSetWindowsTest windows;
    RhythmSetReceiveTest receive;
    return QTest::qExec(&windows, argc, argv) | QTest::qExec(&receive, argc, argv);
}

#include "rhythm_set_windows_test.moc"
