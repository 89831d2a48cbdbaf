/*
 * Tests the edit menus and control-key shortcuts of the patch, tone, performance and rhythm set
 * windows against the editor's built-in instrument. Each test builds a Fixture, which installs the
 * windows, selects a mode, lets the instrument answer its startup requests and then records every
 * message the link sends. A copy is started by key or menu, and the test checks the clipboard and
 * the requests sent. It then runs the instrument so the answers arrive, pastes, and checks the
 * data-set messages and the instrument's memory. ReadNextMenu and ChooseFromNextMenu are always
 * called before the RightClick or MenuEditShowRen that opens the menu they act on.
 */
#include <QApplication>
#include <QElapsedTimer>
#include <QMdiSubWindow>
#include <QtTest>

#include "window_test_helpers.h"
#include "device_link/sysex.h"
#include "library/copy_paste.h"
#include "library/ui/edit_menu.h"
#include "patch/ui/patch_window.h"
#include "patch/ui/patch_windows.h"
#include "patch/ui/tone_windows.h"
#include "rhythm/ui/rhythm_window.h"
#include "shell/editor.h"
#include "shell/ui/main_window.h"
#include "system_performance/ui/perform_window.h"

using namespace melkora;
using melkora::testing::ChooseFromNextMenu;
using melkora::testing::Hex;
using melkora::testing::ReadNextMenu;
using melkora::testing::RightClick;

namespace {

// The frame with the patch, performance and rhythm set windows, connected to
// the built-in instrument; every message sent is kept.
struct Fixture {
    Editor ed;
    MainWindow frame{ed};
    std::vector<Bytes> sent;
    explicit Fixture(int mode) {
        InstallPatchWindow(ed, frame);
        InstallPatchWindows(ed, frame);
        InstallToneWindows(ed, frame);
        InstallPerformanceWindows(ed, frame);
        InstallRhythmSetWindows(ed, frame);
        frame.resize(1400, 1000);
        frame.show();
        frame.SelectMode(mode);
        // The startup exchange runs before onSent is set, so `sent` holds only messages caused by
        // the test itself.
        runInstrument();
        ed.link.onSent = [this](const Bytes& m) { sent.push_back(m); };
    }
    void runInstrument() {
        QElapsedTimer clock;
        clock.start();
        // Stops after three passes in a row with no answer waiting, or after ten seconds; any
        // waiting answer resets the count to zero.
        for (int quiet = 0; quiet < 3 && clock.elapsed() < 10000;) {
            QApplication::processEvents();
            quiet = ed.virtualXV.answersWaiting() > 0 ? 0 : quiet + 1;
        }
    }
    QWidget* window(const char* name) { return frame.child(name)->widget(); }
    // Hex text of each sent message whose byte at index 5 equals `command`; messages of five bytes
    // or fewer are skipped.
    std::vector<std::string> messages(int command) const {
        std::vector<std::string> out;
        for (const Bytes& m : sent)
            if (m.size() > 5 && m[5] == command) out.push_back(Hex(m));
        return out;
    }
    // Whether a request starting with `prefix` was sent.
    bool requested(const std::string& prefix) const {
        // rfind at position 0 is a starts-with test on the hex text, so a prefix must use the same
        // spacing and case as Hex.
        for (const std::string& m : messages(CmdRQ1))
            if (m.rfind(prefix, 0) == 0) return true;
        return false;
    }
    // A key with the control key, sent to the frame: the window with focus gets it.
    void controlKey(QWidget* inside, Qt::Key key) {
        // The subwindow and then the widget get focus before the key goes to the frame's window
        // handle, so the shortcut reaches the window under test.
        frame.child(inside->objectName())->setFocus();
        inside->setFocus();
        QTest::keyClick(frame.windowHandle(), key, Qt::ControlModifier);
    }
};

// A zero-filled entry of `size` bytes whose first NameLength bytes come from `name`; `name` must
// have at least NameLength characters and `size` must be at least NameLength.
Bytes Named(const char* name, int size) {
    Bytes entry(static_cast<std::size_t>(size), 0);
    for (int i = 0; i < NameLength; ++i) entry[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(name[i]);
    return entry;
}

}  // namespace

class EditMenuTest : public QObject {
    Q_OBJECT

private slots:
    void patchWindowKeysCopyThenPasteThePatch() {
        Fixture f(PatchMode);
        // The instrument's patch is a four-tone patch named "Copied Patch".
        f.ed.virtualXV.memory.StoreBlock(Area::PatchSlot, ModeSlot, block::Common, 0, 0, Named("Copied Patch", 14));
        f.frame.showChild("F_Patch");
        QWidget* patch = f.window("F_Patch");
        // The editor's own image of the patch, taken before any answer has arrived.
        const Bytes before = f.ed.images.FetchRecord(Area::PatchSlot, ModeSlot);

        f.controlKey(patch, Qt::Key_C);
        const EntryList& slot = f.ed.clipboard.whole(RecordKind::Patch);
        QCOMPARE(slot.size(), std::size_t{1});
        QCOMPARE(slot.front(), before);  // the snapshot, until the whole patch has arrived
        QVERIFY(f.requested("F0 41 10 00 10 11 1F 00 00 00 00"));
        // Once the answers arrive the sequence goes idle and the clipboard entry is replaced by
        // the instrument's full record.
        f.runInstrument();
        QCOMPARE(f.ed.sequenceState, int{SeqIdle});
        QCOMPARE(f.ed.clipboard.whole(RecordKind::Patch).front(), f.ed.virtualXV.memory.FetchRecord(Area::PatchSlot, ModeSlot));

        // Cleared so that only the paste's messages are counted.
        f.sent.clear();
        f.controlKey(patch, Qt::Key_V);
        const auto pasted = f.messages(CmdDT1);
        QCOMPARE(pasted.size(), std::size_t{9});  // common, three effects, the table and four tones
        // Hex puts three characters per byte less the final space, so 44 characters are the first
        // 15 bytes and 29 characters are the first 10.
        QCOMPARE(pasted.front().substr(0, 44), std::string("F0 41 10 00 10 12 1F 00 00 00 43 6F 70 69 65"));
        QCOMPARE(pasted.back().substr(0, 29), std::string("F0 41 10 00 10 12 1F 00 26 00"));
    }

    // In each editor window the right-click menu copies the whole record and offers to paste the
    // clipboard entry under its name.
    void editorMenusOfferTheRecordsEntry() {
        struct Case {
            int mode;
            const char* window;
            RecordKind kind;
            const char* request;  // what "&Copy" asks the instrument for
        };
        const Case cases[] = {
            {PatchMode, "F_Patch", RecordKind::Patch, "F0 41 10 00 10 11 1F 00 00 00"},
            {PerformanceMode, "D_Perform", RecordKind::Performance, "F0 41 10 00 10 11 10 00 00 00"},
            {RhythmMode, "RR_Rhythm", RecordKind::Rhythm, "F0 41 10 00 10 11 1F 10 00 00"},
        };
        for (const Case& c : cases) {
            Fixture f(c.mode);
            f.frame.showChild(c.window);
            QWidget* w = f.window(c.window);
            QStringList offered;
            ReadNextMenu(offered);
            RightClick(w);
            // With an empty clipboard, paste is disabled and its caption ends in a bare space
            // where the name would go.
            QCOMPARE(offered, (QStringList{"&Copy", "(disabled) &Paste "}));

            // An entry of the size EntrySize gives for the kind, so the menu treats it as a whole
            // record.
            f.ed.clipboard.whole(c.kind).assign(1, Named("Grand & Co  ", EntrySize(f.ed, c.kind, WholeRecord)));
            offered.clear();
            ReadNextMenu(offered);
            RightClick(w);
            // The ampersand in the name is doubled in the caption, so the menu shows it as a
            // literal character and not as a shortcut marker.
            QCOMPARE(offered, (QStringList{"&Copy", "&Paste Grand && Co  "}));

            ChooseFromNextMenu("&Copy");
            RightClick(w);
            QVERIFY(f.requested(c.request));
        }
    }

    void bankMenuEnablesByBankAndEntry() {
        Fixture f(PatchMode);
        QWidget* caller = f.window("F_Patch");
        struct Case {
            bool userBank, full;
            QStringList offered;
        };
        // The user bank alone enables rename; an entry alone enables nothing but copy; both
        // together enable paste, send and rename.
        const Case cases[] = {
            {true, false, {"&Copy", "(disabled) &Paste + Write", "", "(disabled) &Send To Buffer", "&Rename"}},
            {false, true, {"&Copy", "(disabled) &Paste + Write Piano 1     ", "", "(disabled) &Send To Buffer", "(disabled) &Rename"}},
            {true, true, {"&Copy", "&Paste + Write Piano 1     ", "", "&Send To Buffer", "&Rename"}},
        };
        for (const Case& c : cases) {
            // Cleared on every pass so that each case sees only its own clipboard state.
            f.ed.clipboard.whole(RecordKind::Patch).clear();
            if (c.full) f.ed.clipboard.whole(RecordKind::Patch).assign(1, Named("Piano 1     ", PatchRecordSize));
            QStringList offered;
            ReadNextMenu(offered);
            MenuEditShowRen(f.ed, caller, {3, 5, c.userBank, [] {}}, caller->mapToGlobal(QPoint(5, 5)));
            QCOMPARE(offered, c.offered);
        }
        // Outside the user bank the keys copy but neither paste nor rename;
        // the copy takes nothing from the user entry and asks for the patch.
        f.sent.clear();
        bool renamed = false;
        const EditMenuCall preset{3, 5, false, [&renamed] { renamed = true; }};
        // Outside the user bank V, R and T are still reported as handled but do nothing, as the
        // next line checks.
        for (int key : {Qt::Key_V, Qt::Key_R, Qt::Key_T}) QVERIFY(BankGridKey(f.ed, caller, preset, key));
        QVERIFY(!renamed && f.messages(CmdDT1).empty() && !f.requested("F0 41 10 00 10 11 1F"));
        // X is not one of the grid's keys, so it is reported as unhandled.
        QVERIFY(!BankGridKey(f.ed, caller, preset, Qt::Key_X));
        QVERIFY(BankGridKey(f.ed, caller, preset, Qt::Key_C));
        // Unlike the patch window's copy, this copy leaves the clipboard empty until the
        // instrument's answer arrives.
        QVERIFY(f.ed.clipboard.whole(RecordKind::Patch).empty());
        QVERIFY(f.requested("F0 41 10 00 10 11 1F 00 00 00"));
        f.runInstrument();
        QCOMPARE(f.ed.clipboard.whole(RecordKind::Patch).front(), f.ed.virtualXV.memory.FetchRecord(Area::PatchSlot, ModeSlot));

        // In the user bank the paste item writes the entry into the row, once the user agrees.
        f.sent.clear();
        QStringList asked;
        // Accepts the next confirmation question and collects its text, so the test can count that
        // exactly one was asked.
        melkora::testing::AnswerNextQuestion(QMessageBox::Yes, asked);
        // The caption comes from PasteCaption, so the choice matches whatever name the clipboard
        // entry gives it.
        ChooseFromNextMenu(PasteCaption(f.ed, 3, true));
        MenuEditShowRen(f.ed, caller, {3, 5, true, [] {}}, caller->mapToGlobal(QPoint(5, 5)));
        QCOMPARE(asked.size(), 1);
        f.runInstrument();  // the row is read, written and read back
        QCOMPARE(f.messages(CmdDT1).front().substr(0, 29), std::string("F0 41 10 00 10 12 30 05 00 00"));
        const Bytes& entry = f.ed.clipboard.whole(RecordKind::Patch).front();
        // The first 79 bytes of the entry must now be the common block at row 5, both on the
        // instrument and in the editor's images.
        const Bytes common(entry.begin(), entry.begin() + 79);
        QCOMPARE(f.ed.virtualXV.memory.FetchBlock(Area::UserPatch, 5, block::Common, 0, 0, 79), common);
        QCOMPARE(f.ed.images.FetchBlock(Area::UserPatch, 5, block::Common, 0, 0, 79), common);
    }

    void toneMenuPastesIntoTheCurrentTone() {
        Fixture f(PatchMode);
        f.frame.showChild("E_Tone");
        QWidget* tone = f.window("E_Tone");
        QStringList offered;
        ReadNextMenu(offered);
        RightClick(tone);
        QCOMPARE(offered, (QStringList{"&Copy Tone", "(disabled) &Paste Tone"}));

        ChooseFromNextMenu("&Copy Tone");
        RightClick(tone);
        f.runInstrument();
        // Tone 0 of the instrument's patch, which the copy read.
        const Bytes tone1 = f.ed.virtualXV.memory.FetchBlock(Area::PatchSlot, ModeSlot, block::Tone, 0, 0, PatchToneSize);
        QCOMPARE(f.ed.clipboard.slot(RecordKind::Patch, 5).front(), tone1);

        f.sent.clear();
        // With tone 2 current, the paste sends one data set and the instrument's tone 2 becomes
        // the copied tone.
        f.ed.ctx.currentTone = 2;
        ChooseFromNextMenu("&Paste Tone");
        RightClick(tone);
        QCOMPARE(f.messages(CmdDT1).size(), std::size_t{1});
        QCOMPARE(f.messages(CmdDT1).front().substr(0, 29), std::string("F0 41 10 00 10 12 1F 00 24 00"));
        f.runInstrument();
        QCOMPARE(f.ed.virtualXV.memory.FetchBlock(Area::PatchSlot, ModeSlot, block::Tone, 2, 0, PatchToneSize), tone1);
    }
};

QTEST_MAIN(EditMenuTest)
#include "edit_menu_test.moc"
