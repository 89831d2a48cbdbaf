// The bank windows driven with the mouse and the keyboard: choosing banks and
// rows, "Auto Dp", renaming user entries, the control keys of the copy and
// paste menu, names received from the instrument and the receive-names menu.
#include <QApplication>
#include <QMdiSubWindow>
#include <QtTest>

#include "window_test_helpers.h"
#include "shell_capture.h"
#include "device_link/sysex.h"
#include "library/ui/bank_window.h"
#include "memory/ui/progress_window.h"
#include "memory/ui/receive_window.h"
#include "patch/ui/patch_window.h"
#include "rhythm/ui/rhythm_window.h"
#include "shell/editor.h"
#include "shell/ui/main_window.h"
#include "shell/ui/param_panel.h"
#include "system_performance/ui/perform_window.h"

using namespace melkora;
using melkora::testing::ChooseFromNextMenu;
using melkora::testing::Hex;

namespace {

// The texts of the next popup menu, "(disabled) " before a disabled one; the menu is then closed.
void ReadNextMenu(QStringList& into) {
    // The timer fires once the event loop runs again, which happens inside the popup's own loop,
    // so call this before the click that opens the menu; into is captured by reference and must
    // outlive that click.
    QTimer::singleShot(0, [&into] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // With no popup open nothing is read and into keeps its contents.
        if (!menu) return;
        for (QAction* a : menu->actions())
            if (!a->isSeparator()) into << (a->isEnabled() ? "" : "(disabled) ") + a->text();
        // Closing the menu ends the popup's loop, so the click that opened it can return without a
        // choice.
        menu->close();
    });
}

// Builds the main window over an editor with every window kind installed, shows it, and records
// each message the link sends; ed is declared before frame because frame is built from it.
struct Fixture {
    Editor ed;
    MainWindow frame{ed};
    std::vector<Bytes> sent;
    Fixture() {
        // Posted work goes into uiQueue, which the tests drain themselves with runPending.
        ed.setPost(ed.uiQueue.poster());
        ed.catalogues.LoadCatalogues(ed.images, ed.boards, "");
        InstallReceiveWindows(ed, frame);
        InstallPatchWindow(ed, frame);
        InstallRhythmSetWindows(ed, frame);
        InstallPerformanceWindows(ed, frame);
        InstallBankWindows(ed, frame);
        frame.resize(1400, 900);
        frame.show();
        // The hook is set after show, so messages sent while installing and showing the windows
        // are not recorded.
        ed.link.onSent = [this](const Bytes& m) { sent.push_back(m); };
    }
    BankWindow* open(BankKind kind, int mode) {
        // The mode is set before the window is shown so the window opens for that mode; sent is
        // cleared afterwards so only what the test itself does gets compared.
        ed.ctx.mode = mode;
        const char* name = BankWindow::WindowName(kind);
        frame.placeChild(name, {0, 0});
        frame.showChild(name);
        QApplication::processEvents();
        sent.clear();
        // qobject_cast gives null if the child's widget is not a BankWindow.
        return qobject_cast<BankWindow*>(frame.child(name)->widget());
    }
    ProgressWindow* progress() { return ProgressWindow::of(&frame); }
    // The data sets sent to an address ("30 05 00 00"), as hex.
    std::vector<std::string> sentTo(const std::string& address) const {
        // Messages of ten bytes or fewer and any command other than DT1, such as RQ1 requests, are
        // skipped.
        std::vector<std::string> out;
        for (const Bytes& m : sent)
            if (m.size() > 10 && m[5] == CmdDT1 && Hex(Bytes(m.begin() + 6, m.begin() + 10)) == address) out.push_back(Hex(m));
        return out;
    }
    // Centre of a cell in viewport coordinates, which is where QTest must deliver clicks on the
    // grid.
    static QPoint cell(QTableWidget* g, int row, int col) { return g->visualRect(g->model()->index(row, col)).center(); }
    static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2)); }
    static void clickCell(QTableWidget* g, int row, int col) {
        // Clicks go to the viewport, which receives the table's mouse events, not to the table
        // itself.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell(g, row, col));
    }
    // A double click as the mouse makes it: a click, then the second press and its release.
    static void doubleClickCell(QTableWidget* g, int row, int col) {
        const QPoint at = cell(g, row, col);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, at);
    }
    // Opens a bank button's list and clicks its item.
    static void chooseListItem(BankWindow* w, int button, int item) {
        click(w->bankButton(button));
        QListWidget* list = w->bankList(button);
        // The list must be showing after the button click before its item can be clicked.
        QVERIFY(list && list->isVisible());
        // Item rectangles are in the list viewport's coordinates, so the click goes to that
        // viewport.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(item)).center());
    }
};

}  // namespace

// Each private slot is one test; a slot ending in _data supplies rows for the slot of the same
// name, and each test slot builds its own Fixture so no window state carries over from one test to
// the next.
class BankWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void toolStripButtonsAndTips() {
        Fixture f;
        auto* w = f.open(BankKind::Patch, PatchMode);
        QCOMPARE(w->bankButton(0)->toolTip(), QString("Patch  User Bank"));
        QCOMPARE(w->bankButton(2)->text(), QString("GM"));
        QCOMPARE(w->bankButton(2)->toolTip(), QString("Pats GM Bank"));
        QCOMPARE(w->autoDisplay()->text(), QString("Auto Dp"));
        QCOMPARE(w->grid()->rowCount(), 128);
        // The columns are 660, 420, 1840 and 2400 twips wide.
        QCOMPARE(w->grid()->columnWidth(0), 44);
        // At 15 twips to a pixel, 660 twips make 44 pixels and 2400 make 160.
        QCOMPARE(w->grid()->columnWidth(3), 160);
        QVERIFY(!w->bankList(1)->isVisible());
        Fixture::click(w->bankButton(1));
        QCOMPARE(w->bankList(1)->count(), 7);  // PR-A .. PR-G
        QCOMPARE(w->bankList(1)->item(6)->text(), QString("PR-G"));
        QVERIFY(w->bankList(1)->isVisible());
        Fixture::click(w->bankButton(1));  // the button toggles its list
        QVERIFY(!w->bankList(1)->isVisible());
        // The grid still shows the user bank, whose first cell is its label.
        QCOMPARE(w->grid()->cellText(0, 0), QString("USER"));
    }

    // A list closed without a choice leaves the bank shown before, marked as chosen.
    void aClosedBankListChoosesNothing() {
        const struct {
            BankKind kind;
            int mode, button;
        } cases[] = {{BankKind::Patch, PatchMode, 1}, {BankKind::Rhythm, RhythmMode, 3}};
        // A new Fixture for each case keeps the first case's windows out of the second.
        for (const auto& c : cases) {
            Fixture f;
            auto* w = f.open(c.kind, c.mode);
            Fixture::click(w->bankButton(c.button));
            QVERIFY(w->bankList(c.button)->isVisible());
            Fixture::click(w->bankButton(c.button));
            QVERIFY(!w->bankList(c.button)->isVisible());
            QVERIFY(w->grid()->isVisible());
            QCOMPARE(w->grid()->cellText(0, 0), QString("USER"));
            QVERIFY(w->bankButton(0)->selected());
            QVERIFY(!w->bankButton(c.button)->selected());
        }
    }

    void choosingRowsSendsTheirBankSelect_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("item");  // -1: a button without a list
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("message");
        // Each row names the bank button, an optional list item, the cell to click, and the single
        // DT1 message expected at the bank-select address.
        QTest::newRow("GM-2 row 0") << int(BankKind::Patch) << 2 << 1 << 0 << 2 << "00 00 00 12"
                                    << "F0 41 10 00 10 12 00 00 00 12 79 00 3C 39 F7";
        QTest::newRow("PR-G row 9") << int(BankKind::Patch) << 1 << 6 << 9 << 1 << "00 00 00 12"
                                    << "F0 41 10 00 10 12 00 00 00 12 57 46 09 48 F7";
        QTest::newRow("performance PSET row 3 column 5") << int(BankKind::Performance) << 1 << -1 << 3 << 5 << "00 00 00 0E"
                                                         << "F0 41 10 00 10 12 00 00 00 0E 55 41 03 59 F7";
        QTest::newRow("rhythm GM row 4") << int(BankKind::Rhythm) << 2 << -1 << 4 << 2 << "00 00 00 12"
                                         << "F0 41 10 00 10 12 00 00 00 12 78 00 19 5D F7";
    }
    void choosingRowsSendsTheirBankSelect() {
        QFETCH(int, kind);
        QFETCH(int, button);
        QFETCH(int, item);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, address);
        QFETCH(QString, message);
        Fixture f;
        // Only the rhythm kind is opened in rhythm mode; the patch and performance rows open in
        // patch mode.
        auto* w = f.open(static_cast<BankKind>(kind), static_cast<BankKind>(kind) == BankKind::Rhythm ? RhythmMode : PatchMode);
        if (item < 0) Fixture::click(w->bankButton(button));
        else Fixture::chooseListItem(w, button, item);
        QVERIFY(w->grid()->isVisible());
        // Cleared after the bank is chosen, so only the cell click's messages are compared, and
        // exactly one of them must reach the address.
        f.sent.clear();
        Fixture::clickCell(w->grid(), row, column);
        QCOMPARE(f.sentTo(address.toStdString()), std::vector<std::string>{message.toStdString()});
    }

    void rhythmGridEndsAfterItsNineGmSets() {
        Fixture f;
        auto* w = f.open(BankKind::Rhythm, RhythmMode);
        // The row count follows the bank: four rows in the first bank and nine in GM, where row 4
        // shows GM and the one-based number 05.
        QCOMPARE(w->grid()->rowCount(), 4);
        Fixture::click(w->bankButton(2));
        QCOMPARE(w->grid()->rowCount(), 9);
        QCOMPARE(w->grid()->cellText(4, 0), QString("GM"));
        QCOMPARE(w->grid()->cellText(4, 1), QString("05"));
        Fixture::click(w->bankButton(3));  // CARD: nothing until a card is chosen
        QVERIFY(!w->grid()->isVisible());
    }

    void performanceCardButtonShowsTheCardChosen() {
        Fixture f;
        auto* w = f.open(BankKind::Performance, PerformanceMode);
        // Item 1 of the card list is named on the button as CD-B.
        Fixture::chooseListItem(w, 2, 1);
        QCOMPARE(w->bankButton(2)->text(), QString("CD-B"));
        f.sent.clear();
        // The message carries that index 63 as the byte 3F.
        Fixture::clickCell(w->grid(), 15, 7);  // index 63
        QCOMPARE(f.sentTo("00 00 00 0E"), std::vector<std::string>{"F0 41 10 00 10 12 00 00 00 0E 55 21 3F 3D F7"});
        // Choosing another bank puts the button's plain CARD label back.
        Fixture::click(w->bankButton(0));
        QCOMPARE(w->bankButton(2)->text(), QString("CARD"));
    }

    // A chosen patch or rhythm set, GM or not, is received whole, "Auto Dp"
    // or not; a performance's head is received when "Auto Dp" is ticked.
    void choosingASoundReceivesIt() {
        Fixture f;
        auto* w = f.open(BankKind::Patch, PatchMode);
        Fixture::chooseListItem(w, 2, 1);
        // Clicking a GM row sends one bank select and starts the progress job that receives the
        // patch.
        Fixture::clickCell(w->grid(), 0, 2);
        QCOMPARE(f.sentTo("00 00 00 12").size(), std::size_t(1));
        QVERIFY(f.progress()->isVisible());
        QCOMPARE(f.progress()->mode(), QString("RAPTCM"));
        f.progress()->hide();
        // With Auto Dp ticked, a preset row still starts the same receive job, at pass 0.
        Fixture::click(w->autoDisplay());
        QVERIFY(w->autoDisplay()->isChecked());
        Fixture::chooseListItem(w, 1, 0);
        Fixture::clickCell(w->grid(), 3, 2);
        QVERIFY(f.progress()->isVisible());
        QCOMPARE(f.progress()->mode(), QString("RAPTCM"));
        QCOMPARE(f.progress()->pass(), 0);
        f.progress()->hide();

        auto* r = f.open(BankKind::Rhythm, RhythmMode);
        Fixture::clickCell(r->grid(), 1, 2);
        QVERIFY(f.progress()->isVisible());
        QCOMPARE(f.progress()->mode(), QString("RARM"));
        f.progress()->hide();

        auto* p = f.open(BankKind::Performance, PerformanceMode);
        // Without Auto Dp a performance row starts no job; after Auto Dp is ticked the next row
        // does start one.
        Fixture::clickCell(p->grid(), 1, 1);
        QVERIFY(!f.progress()->isVisible());
        Fixture::click(p->autoDisplay());
        Fixture::clickCell(p->grid(), 2, 1);
        QVERIFY(f.progress()->isVisible());
        QCOMPARE(f.progress()->mode(), QString("RWPFCF"));
    }

    // Against the built-in instrument: after a patch is chosen the patch
    // window shows the instrument's values, not the previous patch's.
    void aChosenPatchShowsItsOwnValues() {
        Fixture f;
        f.ed.midi.Load();
        // Alternates Qt events with the editor's posted work fifty times, so replies from the
        // built-in instrument that pass through both queues are delivered.
        auto pump = [&f] {
            for (int i = 0; i < 50; ++i) {
                QCoreApplication::processEvents();
                f.ed.uiQueue.runPending();
            }
        };
        auto* w = f.open(BankKind::Patch, PatchMode);
        f.frame.SelectMode(PatchMode);
        pump();
        // What the instrument now holds as its patch-mode patch: level 33, a new category.
        const int common = MemoryImages::ImageOffset(Area::PatchSlot, ModeSlot, block::Common, 0);
        // The changes are made in the instrument's own buffer, so the patch window can only show
        // 33 if the receive has read them back.
        f.ed.virtualXV.memory.setByte(ImageId::Buffer, common + 14, 33);
        f.ed.virtualXV.memory.setByte(ImageId::Buffer, common + 12, 5);
        Fixture::chooseListItem(w, 1, 0);
        Fixture::clickCell(w->grid(), 3, 2);
        f.ed.manualScheduler.advance(10);  // the progress window's job
        pump();
        auto* patch = f.frame.findChild<PatchWindow*>("F_Patch");
        // The window shows the new level, the editor's image holds the new category, and the
        // receive has finished and hidden its window.
        QCOMPARE(patch->common()->text(14), QString("33"));
        QCOMPARE(f.ed.images.FetchByte(Area::PatchSlot, ModeSlot, block::Common, 0, 12), std::uint8_t(5));
        QCOMPARE(f.ed.sequenceState, int(SeqIdle));
        QVERIFY(!f.progress()->isVisible());
    }

    void controlKeysOfTheGrid_data() {
        QTest::addColumn<int>("listItem");  // -1 the user bank, else a PR-A.. item
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("job");  // the progress job started, empty for none
        QTest::addColumn<bool>("renaming");
        // C copies from either bank, V pastes only into the user bank, R renames only there, and X
        // starts nothing.
        QTest::newRow("user C") << -1 << int(Qt::Key_C) << "C" << false;
        QTest::newRow("user V") << -1 << int(Qt::Key_V) << "PW" << false;
        QTest::newRow("user R") << -1 << int(Qt::Key_R) << "" << true;
        QTest::newRow("preset C") << 0 << int(Qt::Key_C) << "C" << false;
        QTest::newRow("preset V") << 0 << int(Qt::Key_V) << "" << false;
        QTest::newRow("preset R") << 0 << int(Qt::Key_R) << "" << false;
        QTest::newRow("user X") << -1 << int(Qt::Key_X) << "" << false;
    }
    void controlKeysOfTheGrid() {
        QFETCH(int, listItem);
        QFETCH(int, key);
        QFETCH(QString, job);
        QFETCH(bool, renaming);
        Fixture f;
        // A whole patch of 2004 bytes on the clipboard gives a paste something to write.
        f.ed.clipboard.put(RecordKind::Patch, Clipboard::WholeSlot(RecordKind::Patch), Bytes(2004, 0x41));
        auto* w = f.open(BankKind::Patch, PatchMode);
        if (listItem >= 0) Fixture::chooseListItem(w, 1, listItem);
        Fixture::clickCell(w->grid(), 10, 1);
        // Clicking a row already starts a receive; hiding its window lets the visibility check
        // below see only the job started by the key.
        QCOMPARE(f.progress()->mode(), QString("RAPTCM"));  // the chosen patch is received
        f.progress()->hide();
        w->grid()->setFocus();
        QTest::keyClick(w->grid(), static_cast<Qt::Key>(key), Qt::ControlModifier);
        QCOMPARE(f.progress()->isVisible(), !job.isEmpty());
        if (!job.isEmpty()) {
            QCOMPARE(f.progress()->mode(), job);
            // The job's pass is the row that was clicked, 10.
            QCOMPARE(f.progress()->pass(), 10);
            QCOMPARE(f.ed.clipboard.copyKind, 3);
        }
        QCOMPARE(w->renameBox()->isVisible(), renaming);
        // The frame's own Control shortcuts (Ctrl+R receives) stay away from the grid.
        QVERIFY(!f.frame.findChild<QDialog*>("Com_Rec") || !f.frame.findChild<QDialog*>("Com_Rec")->isVisible());
    }

    void aPasteWriteChoosesItsRowAgain() {
        Fixture f;
        f.ed.midi.Load();  // the built-in instrument, once it has answered who it is
        // Each retry drains posted work and advances the scheduler until the MIDI title reports
        // OK.
        QTRY_VERIFY((f.ed.uiQueue.runPending(), f.ed.manualScheduler.advance(10), f.ed.midi.title().starts_with("MIDI OK")));
        f.ed.uiQueue.runPending();
        Bytes patch(2004, 0x20);
        patch[13] = 0;  // four tones
        // Every byte other than the tone byte is 0x20, a space, so the name written into the slot
        // reads back as twelve spaces.
        f.ed.clipboard.put(RecordKind::Patch, Clipboard::WholeSlot(RecordKind::Patch), patch);
        auto* w = f.open(BankKind::Patch, PatchMode);
        Fixture::clickCell(w->grid(), 10, 1);
        w->grid()->setFocus();
        QTest::keyClick(w->grid(), Qt::Key_V, Qt::ControlModifier);
        f.sent.clear();
        QStringList asked;
        // The answer is set up before the scheduler runs the job, because the job asks its
        // question while it runs.
        melkora::testing::AnswerNextQuestion(QMessageBox::Yes, asked);
        f.ed.manualScheduler.advance(10);  // the job runs: asked, the slot read, written, read back
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0], QString("Overwrite USER:011?"));  // a slot whose name was never received
        // Waits until the write has been read back and found to match.
        QTRY_VERIFY((f.ed.uiQueue.runPending(), f.ed.transmit.lastWrite.result == Transmitter::WriteResult::Verified));
        // Row 10 is written at 30 0A 00 00, where 0x0A is 10, and is named to the user one-based
        // as 011.
        QVERIFY(!f.sentTo("30 0A 00 00").empty());
        // Then the row is chosen again.
        QCOMPARE(f.sentTo("00 00 00 12"), std::vector<std::string>{"F0 41 10 00 10 12 00 00 00 12 57 00 0A 0D F7"});
        QCOMPARE(f.ed.virtualXV.memory.FetchBlock(Area::UserPatch, 10, block::Common, 0, 0, 12), Bytes(12, 0x20));
        // The written row is marked; the one above is not.
        QVERIFY(w->grid()->item(10, 2)->font().bold());  // the name column
        QVERIFY(!w->grid()->item(9, 2)->font().bold());
    }

    void typedCharactersStayOffTheGrid() {
        Fixture f;
        auto* w = f.open(BankKind::Patch, PatchMode);
        Fixture::clickCell(w->grid(), 3, 0);
        w->grid()->setFocus();
        QTest::keyClick(w->grid(), Qt::Key_U);  // every row's label starts with it
        // The grid keeps letters from moving the row by keyboard search.
        QCOMPARE(w->grid()->currentRow(), 3);
        QTest::keyClick(w->grid(), Qt::Key_Down);  // moving still chooses
        QCOMPARE(w->grid()->currentRow(), 4);
        // Moving down sends the bank select for row 4, carried as the 04 byte.
        QCOMPARE(f.sentTo("00 00 00 12").back(), std::string("F0 41 10 00 10 12 00 00 00 12 57 00 04 13 F7"));
    }

    void keysThroughTheWindowPlayNotesButControlKeysStayWithTheGrid() {
        Fixture f;
        // Captures the short messages the link writes, so played notes can be counted.
        CapturingOutput out;
        f.ed.link.setOutput(&out);
        auto* w = f.open(BankKind::Patch, PatchMode);
        Fixture::clickCell(w->grid(), 3, 1);
        f.progress()->hide();  // the chosen patch's receive, unanswered here
        w->grid()->setFocus();
        QWindow* window = f.frame.windowHandle();
        out.shorts.clear();
        QTest::keyPress(window, Qt::Key_X);  // a note key of the player
        QTest::keyRelease(window, Qt::Key_X);
        // A press and a release give two short messages, and the first is a note-on with status
        // 0x90 in its upper four bits.
        QCOMPARE(out.shorts.size(), std::size_t(2));
        QCOMPARE(out.shorts[0].status & 0xF0, 0x90);
        QCOMPARE(w->grid()->currentRow(), 3);
        out.shorts.clear();
        // Ctrl+C through the window reaches the grid: no note is played, and a copy job starts for
        // row 3.
        QTest::keyClick(window, Qt::Key_C, Qt::ControlModifier);
        QVERIFY(out.shorts.empty());
        QCOMPARE(f.progress()->mode(), QString("C"));
        QCOMPARE(f.progress()->pass(), 3);
        f.progress()->hide();
        // Control+R renames here; the frame's own Control+R (receive) stays shut.
        QTest::keyClick(window, Qt::Key_R, Qt::ControlModifier);
        QVERIFY(w->renameBox()->isVisible());
        QVERIFY(!f.frame.findChild<QDialog*>("Com_Rec")->isVisible());
    }

    void typingANameRenamesTheUserPatch() {
        Fixture f;
        // The patch window is shown so its name label can be checked after the rename.
        f.frame.showChild("F_Patch");
        auto* w = f.open(BankKind::Patch, PatchMode);
        Grid* g = w->grid();
        Fixture::doubleClickCell(g, 5, 2);
        QVERIFY(w->renameBox()->isVisible());
        f.sent.clear();
        // Each keystroke sends the whole name, padded with spaces to twelve characters, to row 5's
        // address 30 05 00 00, so four characters give four messages.
        QTest::keyClicks(w->renameBox(), "Pads");
        QCOMPARE(f.sentTo("30 05 00 00"), (std::vector<std::string>{
                                              "F0 41 10 00 10 12 30 05 00 00 50 20 20 20 20 20 20 20 20 20 20 20 1B F7",
                                              "F0 41 10 00 10 12 30 05 00 00 50 61 20 20 20 20 20 20 20 20 20 20 5A F7",
                                              "F0 41 10 00 10 12 30 05 00 00 50 61 64 20 20 20 20 20 20 20 20 20 16 F7",
                                              "F0 41 10 00 10 12 30 05 00 00 50 61 64 73 20 20 20 20 20 20 20 20 43 F7",
                                          }));
        QCOMPARE(f.sent.size(), std::size_t(4));
        // The grid, the name catalogue and the patch window all show the padded name.
        QCOMPARE(g->cellText(5, 2), QString("Pads        "));
        QCOMPARE(f.ed.catalogues.patchNames.at(0, 5), std::string("Pads        "));
        QCOMPARE(f.frame.child("F_Patch")->widget()->findChild<QLabel*>("PatchName")->text(), QString("Pads        "));
        QTest::keyClick(w->renameBox(), Qt::Key_Return);
        QVERIFY(!w->renameBox()->isVisible());
        // Closing the box gives key preview back to the window.
        QVERIFY(w->property("keyPreview").toBool());
    }

    void categoryMenuOfAUserPatch() {
        Fixture f;
        auto* w = f.open(BankKind::Patch, PatchMode);
        const QString category = QString::fromStdString(f.ed.lists.PatchCategoryList.at(3));
        // Armed before the double click, because the category menu opens during it.
        ChooseFromNextMenu(category);
        Fixture::doubleClickCell(w->grid(), 4, 3);
        QCOMPARE(f.sentTo("30 04 00 0C").size(), std::size_t(1));
        // In the hex string each byte takes three characters, so position 30 is byte 10, the first
        // data byte, and it holds category index 3.
        QCOMPARE(f.sentTo("30 04 00 0C")[0].substr(30, 2), std::string("03"));
        QCOMPARE(w->grid()->cellText(4, 3), category);
        // Outside the user bank the column opens nothing.
        Fixture::chooseListItem(w, 1, 0);
        f.sent.clear();
        Fixture::doubleClickCell(w->grid(), 4, 3);
        QVERIFY(f.sentTo("30 04 00 0C").empty());
    }

    void renameBoxTakesPrintableAsciiOnly() {
        Fixture f;
        auto* w = f.open(BankKind::Rhythm, RhythmMode);
        Fixture::doubleClickCell(w->grid(), 1, 2);
        QVERIFY(w->renameBox()->isVisible());
        f.sent.clear();
        // K is sent as one message to rhythm row 1's name address 40 10 00 00.
        QTest::keyClicks(w->renameBox(), "K");
        // A letter with no plain form is left out; an accented one becomes its plain letter.
        QTest::sendKeyEvent(QTest::Click, w->renameBox(), Qt::Key_unknown, QString::fromUtf8("\u266a"), {});
        QCOMPARE(w->renameBox()->text(), QString("K"));
        // The dropped character sent nothing, so the count is still 1.
        QCOMPARE(f.sentTo("40 10 00 00").size(), std::size_t(1));
        QTest::sendKeyEvent(QTest::Click, w->renameBox(), Qt::Key_Adiaeresis, QString::fromUtf8("ä"), {});
        QCOMPARE(w->renameBox()->text(), QString("Ka"));
        QCOMPARE(f.sentTo("40 10 00 00").size(), std::size_t(2));
    }

    void aPresetBankIsNotRenamed() {
        Fixture f;
        auto* w = f.open(BankKind::Performance, PerformanceMode);
        Fixture::click(w->bankButton(1));
        // In the preset bank a double click on the name column opens no rename box.
        Fixture::doubleClickCell(w->grid(), 2, 3);
        QVERIFY(!w->renameBox()->isVisible());
        Fixture::click(w->bankButton(0));
        Fixture::doubleClickCell(w->grid(), 2, 3);
        QVERIFY(w->renameBox()->isVisible());
        f.sent.clear();
        QTest::keyClicks(w->renameBox(), "X");
        QCOMPARE(f.sentTo("20 12 00 00").size(), std::size_t(1));  // index 18
        // The name is padded with spaces to twelve characters.
        QCOMPARE(w->grid()->cellText(2, 3), QString("X           "));
    }

    void aReceivedUserNameShowsOnlyInTheUserBank() {
        Fixture f;
        auto* w = f.open(BankKind::Rhythm, RhythmMode);
        Fixture::click(w->bankButton(1));  // PSET
        const QString before = w->grid()->cellText(1, 2);
        const std::string name = "Brush Kit   ";
        // A name for rhythm row 1 arrives while the preset bank is shown, so it goes into the
        // catalogue but not onto the grid.
        f.ed.dispatcher.DispatchIncoming(BuildDT1(DefaultDeviceId, {0x40, 0x10, 0x00, 0x00}, Bytes(name.begin(), name.end())));
        QCOMPARE(w->grid()->cellText(1, 2), before);
        QCOMPARE(f.ed.catalogues.rhythmNames.at(0, 1), name);
        // Switching to the user bank shows the stored name.
        Fixture::click(w->bankButton(0));
        QCOMPARE(w->grid()->cellText(1, 2), QString::fromStdString(name));
        const std::string other = "Jazz Kit    ";
        // With the user bank showing, a name for row 2 at 40 20 00 00 appears at once.
        f.ed.dispatcher.DispatchIncoming(BuildDT1(DefaultDeviceId, {0x40, 0x20, 0x00, 0x00}, Bytes(other.begin(), other.end())));
        QCOMPARE(w->grid()->cellText(2, 2), QString::fromStdString(other));
    }

    void receiveNamesMenu_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("patch, patch mode") << int(BankKind::Patch) << int(PatchMode) << "Receive User Patch Bank Names" << true;
        QTest::newRow("patch, rhythm mode") << int(BankKind::Patch) << int(RhythmMode) << "Receive User Patch Bank Names" << false;
        QTest::newRow("performance") << int(BankKind::Performance) << int(PatchMode) << "Receive User Performance Bank Names" << true;
        QTest::newRow("rhythm, patch mode") << int(BankKind::Rhythm) << int(PatchMode) << "Receive User Rhythm Bank Names" << false;
    }
    void receiveNamesMenu() {
        QFETCH(int, kind);
        QFETCH(int, mode);
        QFETCH(QString, item);
        QFETCH(bool, enabled);
        Fixture f;
        auto* w = f.open(static_cast<BankKind>(kind), mode);
        QStringList offered;
        // Set up before the click, because the menu opens inside it; the reader closes the menu
        // with no choice, which leaves the sequence idle.
        ReadNextMenu(offered);
        Fixture::click(w->receivePicture());
        // Exactly one item is offered, and a disabled item carries the prefix.
        QCOMPARE(offered, QStringList{(enabled ? "" : "(disabled) ") + item});
        QCOMPARE(f.ed.sequenceState, int(SeqIdle));
    }

    void receiveNamesAsksForTheFirstUserName() {
        Fixture f;
        auto* w = f.open(BankKind::Performance, PerformanceMode);
        ChooseFromNextMenu("Receive User Performance Bank Names");
        Fixture::click(w->receivePicture());
        // Choosing the item starts the name sequence, whose last message so far is an RQ1 for the
        // first user performance name at 20 00 00 00.
        QCOMPARE(f.ed.sequenceState, int(SeqNames));
        QVERIFY(!f.sent.empty());
        const Bytes& rq = f.sent.back();
        QCOMPARE(int(rq[5]), int(CmdRQ1));
        QCOMPARE(Hex(Bytes(rq.begin() + 6, rq.begin() + 10)), std::string("20 00 00 00"));
    }

    void rightClickOpensTheEditMenu() {
        Fixture f;
        auto* w = f.open(BankKind::Patch, PatchMode);
        Fixture::chooseListItem(w, 1, 0);
        Fixture::clickCell(w->grid(), 2, 1);
        QStringList offered;
        ReadNextMenu(offered);
        // Only a press is sent; the menu opens on it and the reader then closes it.
        QTest::mousePress(w->grid()->viewport(), Qt::RightButton, {}, Fixture::cell(w->grid(), 7, 1));
        QVERIFY(offered.contains("&Copy"));
        QVERIFY(offered.contains("(disabled) &Rename"));  // not the user bank
        QCOMPARE(w->grid()->currentRow(), 2);               // the right button does not move the row
    }

    void activationDisablesTheEditor() {
        Fixture f;
        f.frame.SelectMode(PatchMode);
        QApplication::processEvents();
        // Selecting patch mode shows the patch bank window.
        QMdiSubWindow* bank = f.frame.child("Bn_PATCH");
        QVERIFY(bank->isVisible());
        f.frame.mdi()->setActiveSubWindow(bank);
        QApplication::processEvents();
        // Activating the bank window marks it active and disables the patch window's name label.
        QCOMPARE(f.ed.windows.state("Bn_PATCH"), int(WindowActive));
        QVERIFY(!f.frame.child("F_Patch")->widget()->findChild<QLabel*>("PatchName")->isEnabled());
        QCOMPARE(bank->widget()->windowTitle(), QString("Patch Banks"));
        // Choosing a row hands the select switch back.
        auto* w = qobject_cast<BankWindow*>(bank->widget());
        Fixture::clickCell(w->grid(), 1, 1);
        QVERIFY(f.frame.child("F_Patch")->widget()->findChild<QWidget*>("SelectSw")->isEnabled());
    }

    // After the mode switch shows the browser, a chosen row and the select
    // switch bring the editor back.
    void selectSwitchReturnsToEditingAfterTheModeSwitch() {
        // Each mode gets a fresh Fixture; the select switch must hide the bank window, enable the
        // editor's name again and read SELECT.
        const struct {
            int mode;
            const char *bank, *editor, *name;
        } cases[] = {{PatchMode, "Bn_PATCH", "F_Patch", "PatchName"}, {RhythmMode, "Bn_RHYTHM", "RR_Rhythm", "RhythmName"}};
        for (const auto& c : cases) {
            Fixture f;
            f.frame.SelectMode(c.mode);
            QApplication::processEvents();
            QMdiSubWindow* bank = f.frame.child(c.bank);
            f.frame.mdi()->setActiveSubWindow(bank);
            QApplication::processEvents();
            QWidget* editor = f.frame.child(c.editor)->widget();
            QVERIFY(!editor->findChild<QLabel*>(c.name)->isEnabled());
            Fixture::clickCell(qobject_cast<BankWindow*>(bank->widget())->grid(), 1, 1);
            auto* selectSw = editor->findChild<PushPanel*>("SelectSw");
            QTest::mouseClick(selectSw, Qt::LeftButton);
            QVERIFY(!bank->isVisible());
            QVERIFY(editor->findChild<QLabel*>(c.name)->isEnabled());
            QCOMPARE(selectSw->text(), QString("SELECT"));
        }
    }

    void patchBanksStandForAPartInPerformanceMode() {
        Fixture f;
        // Part index 2 is titled one-based as Part 3, and in performance mode the bank window
        // keeps its frame.
        f.ed.ctx.currentPart = 2;
        auto* w = f.open(BankKind::Patch, PerformanceMode);
        QMdiSubWindow* bank = f.frame.child("Bn_PATCH");
        f.frame.mdi()->setActiveSubWindow(bank);
        QApplication::processEvents();
        QCOMPARE(w->windowTitle(), QString("Part 3"));
        QVERIFY(!(bank->windowFlags() & Qt::FramelessWindowHint));
        QVERIFY(bank->isVisible());
    }

    void windowButtonHides() {
        Fixture f;
        auto* w = f.open(BankKind::Rhythm, RhythmMode);
        // Window button 2 hides the bank window.
        Fixture::click(w->windowButton(2));
        QVERIFY(!f.frame.childVisible("Bn_RHYTHM"));
    }
};

// QTEST_MAIN supplies main, which creates the QApplication and runs the slots; the moc include
// that follows is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(BankWindowsTest)
#include "bank_windows_test.moc"
