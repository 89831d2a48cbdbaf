/*
 * Drives the patch navigator and the performance keyboard window against the built-in instrument,
 * checking what each mouse or key action stores in the editor's images and which messages it
 * sends. A file-local Fixture installs the patch, tone, wave, performance, navigator and keyboard
 * windows, switches to performance mode and pumps events until the instrument has answered. Only
 * after that does it hook the link's onSent, so start-up traffic is never recorded. Tests open
 * windows through the parts grid or the frame, and call runInstrument after anything that makes
 * the editor ask the instrument. They then compare the hex of sent messages, filtered by their
 * command byte. The activation and filling tests build one Fixture per table case, so images and
 * the sent list start fresh for each case.
 */
#include <QApplication>
#include <QElapsedTimer>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QtTest>

#include "window_test_helpers.h"
#include "catalogues/ui/expansion_boards_window.h"
#include "catalogues/ui/wave_select_window.h"
#include "device_link/sysex.h"
#include "patch/ui/patch_navigator.h"
#include "patch/ui/patch_windows.h"
#include "patch/ui/tone_windows.h"
#include "shell/editor.h"
#include "shell/ui/main_window.h"
#include "system_performance/ui/arp_window.h"
#include "system_performance/ui/part_window.h"
#include "system_performance/ui/perform_window.h"

using namespace melkora;
using melkora::testing::ChooseFromNextMenu;
using melkora::testing::Hex;

namespace {

// Performance mode against the built-in instrument, with the navigator, the
// keyboard window and the windows they open; every message sent is kept.
struct Fixture {
    // Declared before frame because members are built in declaration order and frame is built from
    // ed.
    Editor ed;
    MainWindow frame{ed};
    std::vector<Bytes> sent;
    Fixture() {
        InstallPatchWindows(ed, frame);
        InstallToneWindows(ed, frame);
        InstallWaveWindows(ed, frame);
        InstallPerformanceWindows(ed, frame);
        InstallPatchNavigator(ed, frame);
        InstallArpWindow(ed, frame);
        frame.resize(1400, 900);
        frame.show();
        frame.SelectMode(PerformanceMode);
        runInstrument();
        // Hooked after runInstrument so requests made while the windows first filled stay out of
        // sent; tests still clear sent right before the action they measure.
        ed.link.onSent = [this](const Bytes& m) { sent.push_back(m); };
    }
    PatchNavigator* navigator() { return frame.findChild<PatchNavigator*>("N_Patch"); }
    ArpWindow* arp() { return frame.findChild<ArpWindow*>("D_ArpSel"); }
    PartWindow* parts() { return qobject_cast<PartWindow*>(frame.child("D_Part")->widget()); }
    MemoryImages& instrument() { return ed.virtualXV.memory; }
    // Returns the hex of every sent message whose byte 5 equals command; messages of five bytes or
    // fewer are skipped, which keeps m[5] in range.
    std::vector<std::string> messages(std::uint8_t command) const {
        std::vector<std::string> out;
        for (const Bytes& m : sent)
            if (m.size() > 5 && m[5] == command) out.push_back(Hex(m));
        return out;
    }
    void clickCell(int row, int column) {
        Grid* grid = parts()->grid();
        const QModelIndex at = grid->model()->index(row, column);
        // Scrolls first because a cell outside the viewport has a rectangle a click would miss.
        grid->scrollTo(at);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(at).center());
    }
    // The event loop runs until the instrument's answers have been taken in.
    void runInstrument() {
        QElapsedTimer clock;
        clock.start();
        // Ends after three passes in a row with no answer waiting, or after 5000 ms at most, so a
        // silent instrument cannot hang a test.
        for (int quiet = 0; quiet < 3 && clock.elapsed() < 5000;) {
            QApplication::processEvents();
            quiet = ed.virtualXV.answersWaiting() > 0 ? 0 : quiet + 1;
        }
    }
    // Opens the navigator on a part (0..31) through its "Tp" cell.
    PatchNavigator* openNavigator(int part) {
        // Clicking the Tp cell opens the navigator; it is then looked up by object name and may be
        // null, which callers check.
        clickCell(part, PartWindow::TpColumn);
        runInstrument();
        return navigator();
    }
    // Writes the raw name bytes at offset 0 of the common block without padding, so callers pass a
    // full 12 characters, as "Choir Aahs  " does.
    void setPatchName(MemoryImages& images, int part, const std::string& name) {
        images.StoreBlock(Area::PatchSlot, part, block::Common, 0, 0,
                          {reinterpret_cast<const std::uint8_t*>(name.data()), name.size()});
    }
    void setKeyboard(const KeyboardBlock& bytes) {
        // Goes to the instrument's temporary keyboard set, so the window has to fetch it before it
        // can show it.
        instrument().StoreBlock(Area::KeyboardSet, TempKeyboardSet, block::Keyboard, 0, 0, bytes);
    }
    ArpWindow* openArp() {
        frame.showChild("D_ArpSel");
        runInstrument();
        return arp();
    }
};

// Part n's patch begins in BufferImage at PartPatchAt + n * PartPatchSize, e.g. part index 2 at
// 2028 + 2 * 2004 = 6036, and its name fills the first 12 bytes.
constexpr int PartPatchAt = 2028, PartPatchSize = 2004;
// Offset in KeyboardImage of the block the keyboard window edits; tests read its bytes directly as
// KeyboardAt + offset.
constexpr int KeyboardAt = 64 * KeyboardSetSize;

// Opens the window's "&Edit" menu with the mouse and chooses `item`.
void ChooseFromEditMenu(QWidget* window, const QString& item) {
    // Takes the first action of the window's menu bar, which must be &Edit. The choice is armed
    // before the click that opens the menu, and five event rounds let the chosen action run.
    auto* bar = window->findChild<QMenuBar*>();
    ChooseFromNextMenu(item);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(bar->actions().at(0)).center());
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

QStringList Items(QListWidget* list) {
    QStringList items;
    for (int r = 0; r < list->count(); ++r) items << list->item(r)->text();
    return items;
}

}  // namespace

class NavigatorArpTest : public QObject {
    Q_OBJECT

private slots:
    // ---- patch navigator --------------------------------------------------------

    void renameSendsTwelveCharactersAndRefusesOthers() {
        Fixture f;
        PatchNavigator* n = f.openNavigator(2);
        QVERIFY(n && n->isVisible());
        QTest::mouseClick(n->nameLabel(), Qt::LeftButton);
        QLineEdit* box = n->renameBox();
        QVERIFY(box->isVisible());
        // Each case types over the whole box. stored is the 12-byte name expected in the image,
        // padded with spaces or cut after 12 characters, and last is checked only when it is not
        // null.
        const struct {
            QString typed;
            const char* stored;
            const char* last;  // the last message sent
        } cases[] = {
            {"Strings", "Strings     ", "F0 41 10 00 10 12 11 40 00 00 53 74 72 69 6E 67 73 20 20 20 20 20 25 F7"},
            {"Warm Pad Layer!", "Warm Pad Lay", nullptr},
        };
        for (const auto& c : cases) {
            // Cleared per case so sent.back() is the message of this case's last keystroke.
            f.sent.clear();
            box->selectAll();
            QTest::keyClicks(box, c.typed);
            const auto sent = f.messages(CmdDT1);
            QVERIFY(!sent.empty());
            if (c.last) QCOMPARE(QString::fromStdString(sent.back()), QString(c.last));
            // Reads part index 2's name straight from BufferImage, proving the editor's own copy
            // changed and not just the label.
            const Bytes stored(f.ed.images.BufferImage.begin() + PartPatchAt + 2 * PartPatchSize,
                               f.ed.images.BufferImage.begin() + PartPatchAt + 2 * PartPatchSize + 12);
            QCOMPARE(QString::fromLatin1(reinterpret_cast<const char*>(stored.data()), 12), QString(c.stored));
            QCOMPARE(n->nameLabel()->text(), QString(c.stored));
        }
        // An accented letter becomes its plain letter in the box and the name;
        // a character with no plain form is left out, nothing sent for it.
        box->selectAll();
        QTest::keyClicks(box, "Pian");
        f.sent.clear();
        // The accented letter is typed as one key event after "Pian" and must arrive as a plain o
        // and be sent.
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_Odiaeresis, QString::fromUtf8("ö"), Qt::NoModifier);
        QCOMPARE(box->text(), QString("Piano"));
        QVERIFY(!f.sent.empty());
        QCOMPARE(n->nameLabel()->text(), QString("Piano       "));
        f.sent.clear();
        // A character with no plain form must leave the text unchanged and send nothing; the
        // tooltip explains the rule.
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString::fromUtf8("\u266a"), Qt::NoModifier);
        QCOMPARE(box->text(), QString("Piano"));
        QVERIFY(f.sent.empty());
        QVERIFY(box->toolTip().contains("plain ASCII"));
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(!box->isVisible());
    }

    // Every activation asks for the part's whole patch; the type sets the layout.
    void activationRequestsThePatchAndTheTypeChoosesTheLayout() {
        // type is written at offset 13 of part index 2's common block on the instrument, requests
        // is the RQ1 count for one activation, and buttons lists the editor codes expected
        // visible.
        const struct {
            int type;
            int requests;
            QList<int> buttons;
            bool waves;
        } cases[] = {
            {0, 9, {0, 1, 12, 13, 20, 22, 30, 40, 41, 42}, true},
            {1, 92, {0, 3}, false},
        };
        for (const auto& c : cases) {
            Fixture f;
            const std::uint8_t type = static_cast<std::uint8_t>(c.type);
            f.instrument().StoreBlock(Area::PatchSlot, 2, block::Common, 0, 13, {&type, 1});
            // Both passes must give the same request count and layout. The navigator is hidden
            // after the first pass, so the Edit button has to activate it anew.
            for (int pass = 0; pass < 2; ++pass) {
                f.sent.clear();
                // First through the part's "Tp" cell, then again through "Edit".
                if (pass == 1) QTest::mouseClick(f.parts()->editButton(), Qt::LeftButton);
                // The comma operator runs the instrument first and then yields the navigator found
                // by name.
                PatchNavigator* n = pass == 0 ? f.openNavigator(2) : (f.runInstrument(), f.navigator());
                const auto asked = f.messages(CmdRQ1);
                QVERIFY(!asked.empty());
                QCOMPARE(QString::fromStdString(asked.front()), QString("F0 41 10 00 10 11 11 40 00 00 00 00 00 4F 60 F7"));
                // Type 0 gives 9 requests and type 1 gives 92, so the patch type decides how much
                // is fetched.
                QCOMPARE(static_cast<int>(asked.size()), c.requests);
                QList<int> shown;
                for (int code : {0, 1, 2, 3, 12, 13, 20, 22, 30, 40, 41, 42})
                    if (n->editorButton(code)->isVisible()) shown << code;
                QCOMPARE(shown, c.buttons);
                for (int i = 0; i < 8; ++i) QCOMPARE(n->waveLabel(i)->isVisible(), c.waves);
                if (pass == 0) f.frame.hideChild("N_Patch");
            }
            if (c.type == 1) {
                // Key Split: the split-key editor and the key list of the part's patch.
                QTest::mouseClick(f.navigator()->editorButton(3), Qt::LeftButton);
                QVERIFY(f.frame.childVisible("G_Split"));
                QVERIFY(f.frame.childVisible("G_Partial"));
            }
        }
    }

    void waveLabelsNameAndChooseTheirToneAndSide() {
        Fixture f;
        // Tone 4: internal waves 28 (L) and 29 (R).
        const std::uint8_t wave[] = {0, 0, 0, 0, 0, 0, 0, 1, 12, 0, 0, 1, 13};
        // Written from offset 39 of tone index 3; labels 6 and 7 must then name waves 28 and 29 of
        // group 0 from listSource.
        f.instrument().StoreBlock(Area::PatchSlot, 2, block::Tone, 3, 39, wave);
        PatchNavigator* n = f.openNavigator(2);
        const QString left = QString::fromStdString(f.ed.listSource.waveName(0, 28));
        QVERIFY(!left.isEmpty());
        QCOMPARE(n->waveLabel(6)->text(), "INT: " + left);
        QCOMPARE(n->waveLabel(7)->text(), "INT: " + QString::fromStdString(f.ed.listSource.waveName(0, 29)));
        auto* select = f.frame.findChild<WaveSelectWindow*>("W_WaveSel");
        // Label n belongs to tone n / 2 and side n % 2. Label 7 gives tone 3, side 1; label 6
        // gives tone 3, side 0; label 1 gives tone 0, side 1. Each click selects that tone and
        // opens the wave selector on that side.
        for (int label : {7, 6, 1}) {
            QTest::mouseClick(n->waveLabel(label), Qt::LeftButton);
            QCOMPARE(f.ed.ctx.currentTone, label / 2);
            QVERIFY(n->toneButtons()->member(label / 2)->selected());
            QVERIFY(select->isVisible());
            QCOMPARE(select->type(), WaveSelectType::Tone);
            QCOMPARE(select->side(), label % 2);
        }
    }

    void categoryAndEditorButtonsActOnThePartsPatch() {
        Fixture f;
        PatchNavigator* n = f.openNavigator(2);
        f.sent.clear();
        // Armed before the click, because clicking the category label opens the menu; entry 5 must
        // cost exactly one DT1.
        ChooseFromNextMenu(QString::fromStdString(f.ed.lists.PatchCategoryList.at(5)));
        QTest::mouseClick(n->categoryLabel(), Qt::LeftButton);
        QCOMPARE(f.messages(CmdDT1), std::vector<std::string>{"F0 41 10 00 10 12 11 40 00 0C 05 1E F7"});
        QCOMPARE(n->categoryLabel()->text(), QString::fromStdString(f.ed.lists.PatchCategoryList.at(5)));
        // The menu starts with the unnamed category, which it names.
        ChooseFromNextMenu("-No Assign-");
        QTest::mouseClick(n->categoryLabel(), Qt::LeftButton);
        QCOMPARE(f.messages(CmdDT1).back(), std::string("F0 41 10 00 10 12 11 40 00 0C 00 23 F7"));
        // The type menu only shows the types.
        f.sent.clear();
        ChooseFromNextMenu(QString::fromStdString(f.ed.lists.PatchTypeList.at(1)));
        QTest::mouseClick(n->typeLabel(), Qt::LeftButton);
        // Choosing a type sends nothing, since the type menu only shows the types.
        QVERIFY(f.sent.empty());
        QTest::mouseClick(n->editorButton(40), Qt::LeftButton);
        QVERIFY(f.frame.childVisible("E_PIT"));
        QTest::mouseClick(n->editorButton(0), Qt::LeftButton);
        QVERIFY(f.frame.childVisible("F_ComOut"));
        // Opening F_ComOut through button 0 closed the E_PIT window opened before it.
        QVERIFY(!f.frame.childVisible("E_PIT"));
    }

    // Choosing another part while the navigator is open shows that part's patch.
    void theNavigatorFollowsTheChosenPart() {
        Fixture f;
        // Both names are stored in the instrument before opening, so the labels can only show them
        // after the instrument answers.
        f.setPatchName(f.instrument(), 2, "Warm Strings");
        f.setPatchName(f.instrument(), 4, "Choir Aahs  ");
        PatchNavigator* n = f.openNavigator(2);
        QCOMPARE(n->nameLabel()->text(), QString("Warm Strings"));
        // The number label joins columns 1 and 2 of the part's grid row with ": ".
        QCOMPARE(n->numberLabel()->text(), f.parts()->grid()->cellText(2, 1) + ": " + f.parts()->grid()->cellText(2, 2));
        // A click on another cell of row index 4, not its Tp cell, moves the open navigator to
        // that part.
        f.clickCell(4, PartWindow::OffsetColumn(7));
        f.runInstrument();
        QVERIFY(n->isVisible());
        QCOMPARE(n->shownPart(), 4);
        QCOMPARE(n->nameLabel()->text(), QString("Choir Aahs  "));
        // A rename now renames part 5's patch, the one shown.
        f.sent.clear();
        QTest::mouseClick(n->nameLabel(), Qt::LeftButton);
        n->renameBox()->selectAll();
        QTest::keyClicks(n->renameBox(), "C");
        // Only slot 4 takes the new first letter; slot 2 still starts with W.
        QCOMPARE(f.ed.images.FetchByte(Area::PatchSlot, 4, block::Common, 0, 0), std::uint8_t{'C'});
        QCOMPARE(f.ed.images.FetchByte(Area::PatchSlot, 2, block::Common, 0, 0), std::uint8_t{'W'});
    }

    // ---- performance keyboard ------------------------------------------------------

    void styleChoiceFillsTheListsStoresAndSendsOneMessage() {
        Fixture f;
        ArpWindow* w = f.openArp();
        // 45 styles fill the first list.
        QCOMPARE(w->list(0)->count(), 45);
        f.sent.clear();
        QListWidget* styles = w->list(0);
        styles->scrollToItem(styles->item(14));
        // Choosing style row 14 refills the motif and beat lists for that style and selects the
        // first entry of each, as the captions show.
        QTest::mouseClick(styles->viewport(), Qt::LeftButton, {}, styles->visualItemRect(styles->item(14)).center());
        QCOMPARE(Items(w->list(1)), QStringList{"BASS+UP 2"});
        QCOMPARE(Items(w->list(2)), (QStringList{"SEQ-A 1", "SEQ-C 1"}));
        QCOMPARE(w->caption(0)->text(), QString("SYNTH BASS"));
        QCOMPARE(w->caption(1)->text(), QString("BASS+UP 2"));
        QCOMPARE(w->caption(2)->text(), QString("SEQ-A 1"));
        QCOMPARE(w->list(2)->currentRow(), 0);
        const Bytes& image = f.ed.images.KeyboardImage;
        // Three bytes at offsets 2..4 of the block change together and go out in a single message.
        QCOMPARE((Bytes{image[KeyboardAt + 2], image[KeyboardAt + 3], image[KeyboardAt + 4]}), (Bytes{0x0E, 0x15, 0x24}));
        QCOMPARE(f.messages(CmdDT1), std::vector<std::string>{"F0 41 10 00 10 12 10 00 40 02 0E 15 24 67 F7"});
        // A beat pattern stores its code, not its place in the list.
        f.sent.clear();
        QListWidget* beats = w->list(2);
        QTest::mouseClick(beats->viewport(), Qt::LeftButton, {}, beats->visualItemRect(beats->item(1)).center());
        QCOMPARE(f.messages(CmdDT1), std::vector<std::string>{"F0 41 10 00 10 12 10 00 40 04 30 7C F7"});
        QCOMPARE(w->caption(2)->text(), QString("SEQ-C 1"));
    }

    // The window shows what the instrument's block holds; odd bytes select nothing and change nothing.
    void fillingShowsEveryTextAndStoresNothing() {
        const struct {
            KeyboardBlock bytes;
            // Ten panel texts, paired one to one with the offsets array below; an empty caption
            // means no list entry matched the byte.
            QStringList texts;  // offsets 0, 1, 5, 6, 7, 8, 10, 11, 12, 13
            QString beam, style, motif, beat;
        } cases[] = {
            {{1, 3, 14, 21, 48, 20, 50, 1, 61, 32, 2, 1, 60, 100},
             {"SINGLE", "Z:3", "20 %", "50 %", "1", "-3", "MIDI", "REVERSE", "60", "100"},
             "CC# 33", "SYNTH BASS", "BASS+UP 2", "SEQ-C 1"},
            {{0, 0, 6, 0, 10, 0, 90, 0, 64, 95, 0, 0, 0, 0},
             {"LAYER", "Z:0", "0 %", "90 %", "REAL", "0", "OFF", "STANDARD", "0", "0"},
             "PITCH BEND", "PORTAMENTO A", "SINGLE UP", "PORTA-A 01"},
            // A motif the style does not allow, and a style no list holds.
            {{0, 0, 21, 0, 70, 0, 50, 127, 67, 0, 0, 0, 0, 0},
             {"LAYER", "Z:0", "0 %", "50 %", "127", "+3", "OFF", "STANDARD", "0", "0"},
             "OFF", "RYTHM GTR D", "", "MUTE 10"},
            {{0, 0, 50, 3, 4, 0, 50, 0, 64, 0, 0, 0, 0, 0},
             {"LAYER", "Z:0", "0 %", "50 %", "REAL", "0", "OFF", "STANDARD", "0", "0"},
             "OFF", "", "", ""},
        };
        const int offsets[] = {0, 1, 5, 6, 7, 8, 10, 11, 12, 13};
        for (const auto& c : cases) {
            Fixture f;
            f.setKeyboard(c.bytes);
            ArpWindow* w = f.openArp();
            for (int i = 0; i < 10; ++i) QCOMPARE(w->panel()->text(offsets[i]), c.texts[i]);
            QCOMPARE(w->beamAssign()->currentText(), c.beam);
            QCOMPARE(w->caption(0)->text(), c.style);
            QCOMPARE(w->caption(1)->text(), c.motif);
            QCOMPARE(w->caption(2)->text(), c.beat);
            // A motif row is selected exactly when the motif caption is not empty, so a motif the
            // style does not allow selects nothing.
            QCOMPARE(w->list(1)->currentRow() >= 0, !c.motif.isEmpty());
            // Slider 12 shows at least 50: byte 60 shows 60, byte 0 shows 50, yet the block
            // compare below proves the stored 0 is not rewritten.
            QCOMPARE(w->panel()->slider(12)->value(), std::max(50, int(c.bytes[12])));  // within the slider's range
            QVERIFY(f.messages(CmdDT1).empty());
            QCOMPARE(f.ed.images.FetchBlock(Area::KeyboardSet, TempKeyboardSet, block::Keyboard, 0, 0, PerfKeyboardSize),
                     Bytes(c.bytes.begin(), c.bytes.end()));
        }
    }

    // An edit reaches the instrument: clicking away and back keeps it, and a write carries it.
    void anEditSurvivesActivationAndIsWritten() {
        Fixture f;
        ArpWindow* w = f.openArp();
        ParamSlider* accent = w->panel()->slider(5);
        accent->setFocus();
        f.sent.clear();
        QTest::keyClick(accent, Qt::Key_Up);
        // Read after the Up key, so edited is whatever value the step produced.
        const int edited = f.ed.images.KeyboardImage[KeyboardAt + 5];
        QCOMPARE(f.messages(CmdDT1).size(), std::size_t{1});
        // Hiding and reopening makes the window activate again; the edited byte must survive that
        // fetch.
        f.frame.hideChild("D_ArpSel");
        w = f.openArp();
        QCOMPARE(f.ed.images.KeyboardImage[KeyboardAt + 5], edited);
        QCOMPARE(w->panel()->text(5), QString("%1 %").arg(edited));
        // Writes to performance set 4; once the instrument is pumped, its set 4 must hold the
        // edited byte at offset 5.
        f.ed.transmit.StartWrite(RecordKind::Performance, 4);
        f.runInstrument();
        QCOMPARE(f.instrument().FetchByte(Area::KeyboardSet, 4, block::Keyboard, 0, 5), std::uint8_t(edited));
    }

    void copyAndPasteWithTheKeyboardClipboard() {
        Fixture f;
        // The same bytes as the first filling case, so offset 0 shows SINGLE.
        f.setKeyboard({1, 3, 14, 21, 48, 20, 50, 1, 61, 32, 2, 1, 60, 100});
        ArpWindow* w = f.openArp();
        // Paste stays disabled until something is copied.
        QVERIFY(!w->pasteAction()->isEnabled());
        ChooseFromEditMenu(w, "&Copy");
        QVERIFY(w->pasteAction()->isEnabled());
        w->panel()->slider(0)->setFocus();
        // Down on slider 0 changes the shown text to LAYER, so the paste has something to undo.
        QTest::keyClick(w->panel()->slider(0), Qt::Key_Down);
        QCOMPARE(w->panel()->text(0), QString("LAYER"));
        f.sent.clear();
        ChooseFromEditMenu(w, "&Paste");
        // Paste sends the whole copied block in one DT1, and the panel shows SINGLE again.
        QCOMPARE(f.messages(CmdDT1), std::vector<std::string>{
                                          "F0 41 10 00 10 12 10 00 40 00 01 03 0E 15 30 14 32 01 3D 20 02 01 3C 64 12 F7"});
        QCOMPARE(w->panel()->text(0), QString("SINGLE"));
    }

    void escapeModeAndModelCloseTheWindow() {
        Fixture f;
        ArpWindow* w = f.openArp();
        QTest::keyClick(w, Qt::Key_Escape);
        QVERIFY(!w->isVisible());
        f.openArp();
        // Leaving performance mode hides the window, and so does choosing the mnuXV3080 entry
        // further down.
        f.frame.SelectMode(PatchMode);
        QVERIFY(!w->isVisible());
        f.frame.SelectMode(PerformanceMode);
        f.openArp();
        f.frame.findChild<QAction*>("mnuXV3080")->trigger();
        QVERIFY(!w->isVisible());
    }
};

QTEST_MAIN(NavigatorArpTest)
#include "navigator_arp_test.moc"
