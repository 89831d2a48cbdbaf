/*
 * Loads, edits and sends the librarian windows' libraries through the same keys, clicks and
 * dialogs a user would use, then checks the grids, the editor's libraries and memory images, and
 * the data sets sent. Each test builds its own Fixture, which puts the data folder in a temporary
 * folder, answers file dialogs from a prepared queue, and records every sent data set. A test
 * calls open() to show and focus a librarian, then load() to put a file in it. Clicks and keys go
 * to the entry grid, so its window's own actions answer them.
 */
#include <QApplication>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QtTest>
#include <filesystem>

#include "window_test_helpers.h"
#include "../memory/responder.h"
#include "../memory/temp_folder.h"
#include "device_link/sysex.h"
#include "library/ui/librarian_window.h"
#include "shell/editor.h"
#include "shell/modes.h"
#include "shell/ui/frame_dialogs.h"
#include "shell/ui/main_window.h"

using namespace melkora;
using melkora::testing::ChooseFromNextMenu;
using melkora::testing::TempFolder;

namespace {

// `count` entries of `kind` named "ENTRY 1", "ENTRY 2", ...
Bytes Entries(LibKind kind, int count, int structure = 0) {
    Bytes all;
    for (int i = 0; i < count; ++i) {
        Bytes e(static_cast<std::size_t>(FormatOf(kind).entrySize), static_cast<std::uint8_t>(10 + i));
        const std::string name = "ENTRY " + std::to_string(i + 1);
        std::fill(e.begin(), e.begin() + FormatOf(kind).nameLength, ' ');
        std::copy(name.begin(), name.end(), e.begin());
        if (kind == LibKind::Patch) e[PatchEntryStructure] = static_cast<std::uint8_t>(structure);
        if (kind == LibKind::Mfx) e[MfxEntryType] = 24;
        all.insert(all.end(), e.begin(), e.end());
    }
    return all;
}

// The member order matters, because the frame is built from the editor and the data folder must
// exist before the editor uses it.
struct Fixture {
    TempFolder dir;
    Editor ed;
    MainWindow frame{ed};
    PreparedFileDialogs dialogs;
    std::vector<Bytes> sent;
    explicit Fixture(int mode = PatchMode) {
        ed.dataFolder = dir.path();
        ed.ctx.mode = mode;
        frame.setFileDialogs(&dialogs);
        InstallLibrarianWindows(ed, frame);
        frame.resize(1200, 900);
        frame.show();
        // Only messages whose command byte (index 5) is CmdDT1 are kept, so `sent` counts data
        // sets and ignores requests.
        ed.link.onSent = [this](const Bytes& m) {
            if (m.size() > 5 && m[5] == CmdDT1) sent.push_back(m);
        };
    }
    LibrarianWindow* open(LibKind kind) {
        const char* name = LibrarianWindowName(kind);
        frame.placeChild(name, {0, 0});
        frame.showChild(name);
        QApplication::processEvents();
        auto* w = frame.findChild<LibrarianWindow*>(name);
        frame.activateWindow();  // offscreen, a closed pop-up menu stays the active window
        frame.mdi()->setActiveSubWindow(frame.child(name));
        // The entry grid takes the focus so that the key clicks in load() and in the tests reach
        // the window's shortcuts.
        w->entryGrid()->setFocus();
        QApplication::processEvents();
        return w;
    }
    // A library file in the data folder, loaded into the window through its open dialog.
    void load(LibrarianWindow* w, const std::string& name, const Bytes& bytes) {
        dir.write(name, bytes);
        // The dialog's answer is queued before Ctrl+O, because the load action asks the dialog as
        // soon as it runs.
        dialogs.answer(QString::fromStdString(dir.file(name)));
        QTest::keyClick(w->entryGrid(), Qt::Key_O, Qt::ControlModifier);
    }
};

// Text is trimmed, so padded names compare as plain strings.
QStringList Column(Grid* grid, int col) {
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r) out << grid->cellText(r, col).trimmed();
    return out;
}

// The click lands in the centre of the cell's rectangle on the viewport, as a real click would.
void Click(Grid* grid, int row, int col, Qt::KeyboardModifiers mods = {}, Qt::MouseButton button = Qt::LeftButton) {
    const QRect cell = grid->visualRect(grid->model()->index(row, col));
    QTest::mouseClick(grid->viewport(), button, mods, cell.center());
}

}  // namespace

class LibrarianWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void menusCarryTheirCaptionsAndShortcuts() {
        Fixture f;
        const struct {
            LibKind kind;
            const char* caption;
            const char* load;
            const char* save;
            const char* add;
        } cases[] = {
            {LibKind::Patch, "Patch Library", "&Load Patch Library File", "&Save Patch Library File", "&Add Current Patch"},
            {LibKind::Mfx, "MFX Library", "&Load MFX Library File", "&Save MFX Library File", "&Add Current MFX"},
            {LibKind::RhythmTone, "Rhythm Tone Library", "&Load Rhythm Tone Library File", "&Save Rhythm Tone Library File",
             "&Add Current Rhythm Tone"},
        };
        for (const auto& c : cases) {
            LibrarianWindow* w = f.open(c.kind);
            QCOMPARE(w->windowTitle(), QString(c.caption));
            QCOMPARE(w->action(c.load)->shortcut(), QKeySequence("Ctrl+O"));
            QVERIFY(w->action(c.save));
            QCOMPARE(w->action(c.add)->shortcut(), QKeySequence("Ctrl+A"));
            const std::pair<const char*, const char*> keys[] = {
                {"&Copy", "Ctrl+C"}, {"&Paste", "Ctrl+V"}, {"C&ut", "Ctrl+X"}, {"&Delete", "Shift+Del"}};
            for (const auto& [caption, key] : keys) QCOMPARE(w->action(caption)->shortcut(), QKeySequence(key));
            // The menu bar: File, Edit, and Send for the patch and MFX libraries.
            QCOMPARE(w->menus()->actions().size(), c.kind == LibKind::RhythmTone ? 2 : 3);
            // Opened without a list file: one new library, chosen.
            QCOMPARE(Column(w->fileGrid(), 1), QStringList{FormatOf(c.kind).newName});
        }
    }

    void theOpenDialogAddsOnlyWholeLibraries() {
        Fixture f;
        LibrarianWindow* w = f.open(LibKind::Patch);
        f.load(w, "two.xpl", Entries(LibKind::Patch, 2));
        QCOMPARE(f.dialogs.requests().back().title, QString("Load XV-88 Patch  Librarian File"));
        QCOMPARE(f.dialogs.requests().back().filter, QString("Patch Library (*.xpl)"));
        // The loaded file is listed in front of the new library and named without its extension.
        QCOMPARE(Column(w->fileGrid(), 1), (QStringList{"two", "New Patch Library"}));
        QCOMPARE(Column(w->entryGrid(), 0), (QStringList{"1", "2"}));
        QCOMPARE(Column(w->entryGrid(), 1), (QStringList{"ENTRY 1", "ENTRY 2"}));
        QCOMPARE(w->statusLine(), QString::fromStdString(f.dir.file("two.xpl")));

        // A file one byte short of whole entries is refused, and both grids keep their rows.
        Bytes shorter = Entries(LibKind::Patch, 2);
        shorter.pop_back();
        f.load(w, "short.xpl", shorter);
        QCOMPARE(w->fileGrid()->rowCount(), 2);
        QCOMPARE(w->entryGrid()->rowCount(), 2);
        QCOMPARE(f.frame.messageLineText(), QString::fromStdString(f.dir.file("short.xpl") + " Not Loaded."));

        // A file already listed is chosen again, not listed twice.
        Click(w->fileGrid(), 1, 1);
        // Row 1 is the empty new library, so choosing it empties the entry grid before two.xpl is
        // reloaded.
        QCOMPARE(w->entryGrid()->rowCount(), 0);
        f.dialogs.answer(QString::fromStdString(f.dir.file("two.xpl")));
        QTest::keyClick(w->entryGrid(), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(Column(w->fileGrid(), 1), (QStringList{"two", "New Patch Library"}));
        QCOMPARE(w->fileGrid()->currentRow(), 0);
        QCOMPARE(Column(w->entryGrid(), 1), (QStringList{"ENTRY 1", "ENTRY 2"}));

        // A file that cannot be read says so in a message box.
        f.dialogs.answer(QString::fromStdString(f.dir.file("gone.xpl")));
        QTest::keyClick(w->entryGrid(), Qt::Key_O, Qt::ControlModifier);
        QStringList shown;
        for (MessageWindow* box : f.frame.findChildren<MessageWindow*>())
            if (box->isVisible()) shown << box->text(), box->close();
        QCOMPARE(shown, QStringList{QString::fromStdString("Can't find \n" + f.dir.file("gone.xpl"))});
        QCOMPARE(w->fileGrid()->rowCount(), 2);

        // File > Close closes the librarian, not the program.
        QVERIFY(w->action("&Close") && !w->action("&Exit"));
        w->action("&Close")->trigger();
        QVERIFY(!w->isVisible());

        // Remembered in the list file at shutdown; the new library has no path.
        QVERIFY(WriteLibraryLists(f.ed).empty());
        QCOMPARE(QString::fromStdString(f.dir.read("pch_lib.ini")), QString::fromStdString(f.dir.file("two.xpl") + "\r\n"));
    }

    void copyPasteCutAndDeleteByKeys() {
        Fixture f;
        LibrarianWindow* w = f.open(LibKind::RhythmTone);
        f.load(w, "five.xrl", Entries(LibKind::RhythmTone, 5));
        Grid* g = w->entryGrid();
        // Rows 1 and 2 copied, pasted at row 3: inserted in front of it.
        Click(g, 0, 1);
        Click(g, 1, 1, Qt::ShiftModifier);
        QTest::keyClick(g, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(f.ed.clipboard.slot(RecordKind::Rhythm, 4).size(), std::size_t(2));
        Click(g, 2, 1);
        QTest::keyClick(g, Qt::Key_V, Qt::ControlModifier);
        // Pasting at row 2 inserts the two copies before it: 5 + 2 = 7 rows, and the numbers run
        // to 7.
        QCOMPARE(Column(g, 1), (QStringList{"ENTRY 1", "ENTRY 2", "ENTRY 1", "ENTRY 2", "ENTRY 3", "ENTRY 4", "ENTRY 5"}));
        QCOMPARE(Column(g, 0).last(), QString("7"));
        QCOMPARE(g->currentRow(), 2);
        // The pasted rows stay selected, rows 2 to 3.
        QCOMPARE(g->selectedRanges().first().bottomRow(), 3);
        // At the last row: appended.
        Click(g, 6, 1);
        QTest::keyClick(g, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(g->rowCount(), 9);
        QCOMPARE(g->currentRow(), 7);
        // Cut rows 8 and 9, delete row 1.
        Click(g, 7, 1);
        Click(g, 8, 1, Qt::ShiftModifier);
        QTest::keyClick(g, Qt::Key_X, Qt::ControlModifier);
        // Cutting rows 7 and 8 leaves 7 rows, and Shift+Del on row 0 then leaves 6, renumbered
        // from 1.
        QCOMPARE(g->rowCount(), 7);
        Click(g, 0, 1);
        QTest::keyClick(g, Qt::Key_Delete, Qt::ShiftModifier);
        QCOMPARE(Column(g, 1), (QStringList{"ENTRY 2", "ENTRY 1", "ENTRY 2", "ENTRY 3", "ENTRY 4", "ENTRY 5"}));
        QCOMPARE(Column(g, 0), (QStringList{"1", "2", "3", "4", "5", "6"}));
        QCOMPARE(g->currentRow(), 0);
        QCOMPARE(f.ed.libraries.rhythmTone.entries().size(), std::size_t(6));
        // The changed list is marked.
        QCOMPARE(w->fileGrid()->cellText(0, 1), QString("five *"));
    }

    void renamingInPlace() {
        Fixture f;
        LibrarianWindow* w = f.open(LibKind::Patch);
        f.load(w, "one.xpl", Entries(LibKind::Patch, 1));
        Grid* g = w->entryGrid();
        const Bytes before = f.ed.libraries.patch.entries()[0];
        const QPoint cell = g->visualRect(g->model()->index(0, 1)).center();
        // A click, then a double click, then a release on the name cell opens the rename box.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cell);
        QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, cell);
        QVERIFY(w->renameBox()->isVisible());
        QCOMPARE(w->renameBox()->text(), QString("ENTRY 1"));
        QTest::keyClicks(w->renameBox(), "Fifteen chars!!");
        QTest::keyClick(w->renameBox(), Qt::Key_Return);
        QVERIFY(!w->renameBox()->isVisible());
        const Bytes& after = f.ed.libraries.patch.entries()[0];
        // Only the first 12 characters are stored ("Fifteen char"), and every byte from offset 12
        // on is left as it was.
        QCOMPARE(EntryName(LibKind::Patch, after), std::string("Fifteen char"));
        QVERIFY(std::equal(after.begin() + 12, after.end(), before.begin() + 12));
        QCOMPARE(g->cellText(0, 1), QString("Fifteen char"));
    }

    void thePatchSendPictureOffersTheStructuresCommands() {
        Fixture f;
        f.ed.ctx.currentPart = 0;
        LibrarianWindow* w = f.open(LibKind::Patch);
        Bytes both = Entries(LibKind::Patch, 1, 0);
        const Bytes split = Entries(LibKind::Patch, 1, 1);
        both.insert(both.end(), split.begin(), split.end());
        f.load(w, "both.xpl", both);
        const struct {
            int row;
            std::size_t messages;
            bool splitKeysShown;
        } cases[] = {{0, 9, false}, {1, 92, true}};
        for (const auto& c : cases) {
            f.sent.clear();
            // The menu choice is set before the click on the picture column (2), which opens the
            // menu.
            ChooseFromNextMenu("Send Whole Patch");
            Click(w->entryGrid(), c.row, 2);
            QApplication::processEvents();
            QCOMPARE(f.sent.size(), c.messages);
            QCOMPARE(w->action("Split Keys")->isVisible(), c.splitKeysShown);
            QCOMPARE(w->action("Send Tone")->isVisible(), !c.splitKeysShown);
            // The patch slot takes the entry, whose first byte is the 'E' of its name.
            QCOMPARE(f.ed.images.FetchRecord(Area::PatchSlot, ModeSlot).at(0), std::uint8_t('E'));
        }
        // Rhythm mode: no patch to send to.
        f.ed.ctx.mode = RhythmMode;
        f.sent.clear();
        ChooseFromNextMenu("Send Whole Patch");
        Click(w->entryGrid(), 0, 2);
        QApplication::processEvents();
        QVERIFY(f.sent.empty());
        // A menu left open would stay the active pop-up for later clicks, so it is closed.
        if (QWidget* menu = QApplication::activePopupWidget()) menu->close();
    }

    void theRhythmPictureSendsToTheCurrentKeyAndTheMfxPictureApplies() {
        Fixture f(RhythmMode);
        f.ed.ctx.currentKey = 39;
        LibrarianWindow* rhythm = f.open(LibKind::RhythmTone);
        f.load(rhythm, "kit.xrl", Entries(LibKind::RhythmTone, 2));
        // The caption names a note taken from the note-name list, and the entry goes to key 39,
        // the current key.
        const QString caption = "&Send to " + QString::fromStdString(ListText(f.ed.lists.NoteNameList, 61)) + " Tone Key";
        ChooseFromNextMenu(caption);
        Click(rhythm->entryGrid(), 1, 2);
        QApplication::processEvents();
        QCOMPARE(f.sent.size(), std::size_t(1));
        // The 193-byte block stored at key 39 equals entry 1 byte for byte.
        QCOMPARE(f.ed.images.FetchBlock(Area::RhythmSlot, ModeSlot, block::Key, 39, 0, 193), f.ed.libraries.rhythmTone.entries()[1]);

        f.sent.clear();
        LibrarianWindow* fx = f.open(LibKind::Mfx);
        f.load(fx, "fx.mfx", Entries(LibKind::Mfx, 1));
        Click(fx->entryGrid(), 0, 2);
        // A click on the MFX picture sends two data sets and stores the entry's type, 24, in the
        // rhythm slot's MFX block.
        QCOMPARE(f.sent.size(), std::size_t(2));
        QCOMPARE(testing::Hex(Bytes(f.sent[0].begin() + 6, f.sent[0].begin() + 10)), std::string("1F 10 02 00"));
        QCOMPARE(f.ed.images.FetchByte(Area::RhythmSlot, ModeSlot, block::Mfx, 0, 0), std::uint8_t(24));

        // The MFX library adds the multi-effect being edited, named by its type,
        // and its Send menu applies the chosen entry as the picture does.
        const std::uint8_t type = 5;
        // The MFX being edited is given type 5, so the added entry can be told apart from the
        // loaded one (type 24).
        f.ed.images.StoreBlock(Area::RhythmSlot, ModeSlot, block::Mfx, 0, 0, std::span(&type, 1));
        Click(fx->entryGrid(), 0, 1);
        QTest::keyClick(fx->entryGrid(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(fx->entryGrid()->rowCount(), 2);
        QCOMPARE(f.ed.libraries.mfx.entries()[1][MfxEntryType], type);
        QCOMPARE(fx->entryGrid()->cellText(1, 1).trimmed(),
                 QString::fromStdString(ListText(f.ed.lists.MfxTypeList, type)).trimmed());
        f.sent.clear();
        Click(fx->entryGrid(), 0, 1);
        fx->action("Send MFX")->trigger();
        QCOMPARE(f.sent.size(), std::size_t(2));
        // Send MFX applies row 0 as the picture does: two data sets, and the type is back to 24.
        QCOMPARE(f.ed.images.FetchByte(Area::RhythmSlot, ModeSlot, block::Mfx, 0, 0), std::uint8_t(24));
    }

    void addCurrentPastesTheInstrumentsPatch() {
        Fixture f(PerformanceMode);
        // The responder answers the editor's requests from its own memory once pump() runs. Until
        // then the add sequence stays in SeqAddToLibrary.
        melkora::testing::Responder inst{f.ed};
        melkora::testing::FillInstrument(inst.memory, 3);
        melkora::testing::SetPatchStructure(inst.memory, Area::PatchSlot, 5, 0);
        f.ed.ctx.currentPart = 5;
        LibrarianWindow* w = f.open(LibKind::Patch);
        f.load(w, "three.xpl", Entries(LibKind::Patch, 3));
        Click(w->entryGrid(), 1, 1);
        QTest::keyClick(w->entryGrid(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(f.ed.sequenceState, int(SeqAddToLibrary));
        inst.pump();
        QCOMPARE(f.ed.sequenceState, int(SeqIdle));
        QCOMPARE(w->entryGrid()->rowCount(), 4);
        // The instrument's patch is inserted at the chosen row 1, so the grid has 4 rows and row 1
        // is numbered 2.
        QCOMPARE(w->entryGrid()->currentRow(), 1);
        const Bytes theirs = inst.memory.FetchRecord(Area::PatchSlot, 5);
        const Bytes& added = f.ed.libraries.patch.entries()[1];
        QVERIFY(std::equal(theirs.begin(), theirs.begin() + 948, added.begin()));  // every block asked
        QCOMPARE(w->entryGrid()->cellText(1, 0), QString("2"));
        // In rhythm mode the command is disabled and does nothing.
        f.ed.ctx.mode = RhythmMode;
        // With the command disabled, Ctrl+A starts no sequence.
        QTest::keyClick(w->entryGrid(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(f.ed.sequenceState, int(SeqIdle));
    }

    void theDragBarMovesTheListsWithinTheirLimits() {
        Fixture f;
        LibrarianWindow* w = f.open(LibKind::Mfx);
        const int before = w->fileGrid()->height();
        const struct {
            int dy;
            int expected;
        } cases[] = {{30, before + 30}, {-2000, 53}, {4000, w->height() * 3 / 4}};
        for (const auto& c : cases) {
            QWidget* bar = w->splitBar();
            QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(10, 2));
            QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(10, 2 + c.dy));
            QCOMPARE(w->fileGrid()->height(), c.expected);
            // The entry grid always starts 6 pixels below the file grid's last pixel row.
            QCOMPARE(w->entryGrid()->y(), w->fileGrid()->geometry().bottom() + 1 + 6);
        }
    }

    void closingHidesAndRemovingAChangedListAsks() {
        Fixture f;
        LibrarianWindow* w = f.open(LibKind::RhythmTone);
        f.load(w, "kit.xrl", Entries(LibKind::RhythmTone, 2));
        QTest::keyClick(w->entryGrid(), Qt::Key_Delete, Qt::ShiftModifier);
        // Closing only hides the window: reopened, it still has the one entry left after
        // Shift+Del.
        f.frame.child("Lib_Rhm")->close();
        QVERIFY(!f.frame.childVisible("Lib_Rhm"));
        w = f.open(LibKind::RhythmTone);
        QCOMPARE(w->entryGrid()->rowCount(), 1);

        QStringList asked;
        int answer = QMessageBox::Cancel;
        // The hook stands in for the question box, recording each question and returning `answer`.
        w->ask = [&](const QString& q) {
            asked << q;
            return answer;
        };
        w->fileGrid()->setCurrentCell(0, 1);
        w->removeFile();
        // Cancel keeps the changed list, so both rows remain.
        QCOMPARE(asked, QStringList{"Save the changes to \"kit\"?"});
        QCOMPARE(w->fileGrid()->rowCount(), 2);
        // Saved under a new name: the row takes it.
        answer = QMessageBox::Yes;
        f.dialogs.answer(QString::fromStdString(f.dir.file("saved.xrl")));
        // Yes saves through the save dialog, which suggests the list's name, "kit". The saved file
        // holds the one remaining 193-byte entry, and the row takes the new name.
        QVERIFY(w->offerSaves());
        QCOMPARE(f.dialogs.requests().back().title, QString("Save XV-88 Rhythm Tone File"));
        QCOMPARE(f.dialogs.requests().back().fileName, QString("kit"));
        QCOMPARE(f.dir.read("saved.xrl").size(), std::size_t(193));
        QCOMPARE(w->fileGrid()->cellText(0, 1), QString("saved"));
        // The frame's close asks no more: nothing changed.
        asked.clear();
        // After the save nothing is marked as changed, so offerSaves succeeds without asking.
        QVERIFY(w->offerSaves());
        QVERIFY(asked.isEmpty());
    }
};

QTEST_MAIN(LibrarianWindowsTest)
#include "librarian_windows_test.moc"
