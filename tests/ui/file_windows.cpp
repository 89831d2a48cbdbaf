/*
 * Tests the load and save windows for data files, the file dialogs they drive, and the
 * file-related parts of the main window. Each slot starts from a fresh Editor. A Recorder listens
 * for messages and status fields, and a PreparedFileDialogs object stands in for the system file
 * dialog: it hands back prepared answers and records every request it gets. A DataFileDialogs
 * built on those two performs the dialogs, loads and saves. Where a window runs modally, a
 * zero-delay timer clicks its button once the modal loop is running, so the timer must be armed
 * before the blocking call. The remaining slots check the data-folder lock, that MIDI input events
 * are switched off around dialogs, and the splash's version text.
 */
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QStandardPaths>
#include <QtTest>

#include "device_link/sysex.h"
#include "memory/startup.h"
#include "memory/ui/file_windows.h"
#include "memory/ui/single_instance.h"
#include "memory/ui/splash.h"
#include "patch/ui/envelope_windows.h"
#include "patch/ui/patch_window.h"
#include "patch/ui/patch_windows.h"
#include "patch/ui/tone_windows.h"
#include "shell/editor.h"
#include "shell/ui/main_window.h"
#include "../hex_text.h"
#include "window_test_helpers.h"

using namespace melkora;
using melkora::testing::AnswerNextQuestion;
using melkora::testing::Hex;

namespace {

// Collects the editor's user messages in order and keeps the latest text of each status field by
// its number.
struct Recorder : ViewListener {
    QStringList messages;
    std::map<int, QString> fields;
    void message(const std::string& t) override { messages << QString::fromStdString(t); }
    void statusField(int f, const std::string& t) override { fields[f] = QString::fromStdString(t); }
};

// Writes n bytes all equal to value; if the file cannot be opened, QVERIFY fails the test and
// returns early.
void WriteBytes(const QString& path, qsizetype n, char value = 1) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(n, value));
}

// Clicks a button of the modal window once its event loop runs.
void ClickWhenShown(QPushButton* button) {
    // The zero-delay timer fires only when an event loop runs, so called just before a modal call,
    // it clicks the button inside that call's loop.
    QTimer::singleShot(0, button, [button] { button->click(); });
}

// Notes whether MIDI input events were on while each dialog was up.
struct WatchingDialogs : PreparedFileDialogs {
    // Points at the test's record of MIDI input switches; it must be set before any dialog is
    // shown.
    const QList<bool>* switches = nullptr;
    QList<bool> eventsOnDuringDialog;
    QString showOpen(QWidget* p, const FileDialogRequest& r) override {
        // Input counts as on if no switch has happened yet, or if the latest switch turned it on.
        eventsOnDuringDialog << (switches->isEmpty() || switches->back());
        return PreparedFileDialogs::showOpen(p, r);
    }
    QString showSave(QWidget* p, const FileDialogRequest& r) override {
        eventsOnDuringDialog << (switches->isEmpty() || switches->back());
        return PreparedFileDialogs::showSave(p, r);
    }
};

}  // namespace

class FileWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        editor = std::make_unique<Editor>();
        // The recorder is a member, so assigning a fresh value right after still leaves the
        // registered address valid, and it clears the previous slot's records.
        editor->events.add(&recorder);
        recorder = Recorder{};
        midiSwitches.clear();
        editor->setMidiInputEvents = [this](bool on) { midiSwitches << on; };
        // The provider returns the member prepared, so resetting prepared below still takes effect
        // for this DataFileDialogs.
        files = std::make_unique<DataFileDialogs>(*editor, [this]() -> FileDialogs& { return prepared; });
        prepared = PreparedFileDialogs{};
    }
    void cleanup() {
        // Torn down in the reverse of the order init made them: the listener first, then the
        // dialogs, then the editor.
        editor->events.remove(&recorder);
        files.reset();
        editor.reset();
    }

    void windowsHaveTheirTitlesAndOneCheckedBox() {
        FileWindow load(FileWindow::Load, *files);
        FileWindow save(FileWindow::Save, *files);
        QCOMPARE(load.windowTitle(), QString("Load  XV File"));
        QCOMPARE(save.windowTitle(), QString("Save XV File"));
        QCOMPARE(load.objectName(), QString("File_Load"));
        const QStringList texts{"All XV User Banks Data", "XV Buffer Data", "Performance User Bank", "Patch User Bank",
                                "Rhythm User Bank", "Single Performance", "Single Patch", "Single Rhythm"};
        for (int i = 0; i < 8; ++i) QCOMPARE(save.box(i)->text(), texts[i]);
        QCOMPARE(load.okButton()->text(), QString("OK"));
        // Each says which way the data goes.
        QCOMPARE(load.findChild<QLabel*>("Purpose")->text(), QString("Load XV Data File"));
        QCOMPARE(save.findChild<QLabel*>("Purpose")->text(), QString("Save XV Data File"));
        QCOMPARE(load.cancelButton()->text(), QString("Cancel"));
        load.check(3);
        // Checking box 6 after box 3 leaves only box 6 checked, so the boxes are exclusive.
        load.box(6)->click();
        int checked = 0;
        for (int i = 0; i < 8; ++i) checked += load.box(i)->isChecked();
        QCOMPARE(checked, 1);
        QCOMPARE(load.checkedIndex(), 6);
        // Clicking the checked box again leaves it checked.
        load.box(6)->click();  // a checked box stays checked
        QCOMPARE(load.checkedIndex(), 6);
    }

    void okRunsTheDialogOfTheCheckedKindAndLoads() {
        QTemporaryDir dir;
        const QString path = dir.filePath("perf.x8p");
        // A 1819-byte file whose bytes are all 5; its contents are later found in both the buffer
        // and the keyboard images.
        WriteBytes(path, 1819, 5);
        FileWindow load(FileWindow::Load, *files);
        prepared.answer(path);
        // Armed before SelectFile, which runs the window modally; the click then opens the file
        // dialog of the checked kind.
        ClickWhenShown(load.okButton());
        load.SelectFile(5);
        QVERIFY(!load.isVisible());
        QCOMPARE(prepared.requests().size(), std::size_t(1));
        const FileDialogRequest& r = prepared.requests()[0];
        QCOMPARE(r.title, QString("Load XV-88 Single Performance File"));
        QCOMPARE(r.filter, QString("Single Performance (*.x8p);;System Exclusive (*.syx)"));
        QCOMPARE(r.defaultExt, QString("x8p"));
        QVERIFY(r.fileName.isEmpty());
        // Before any file of the kind, the dialog starts in the user's documents.
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QVERIFY(QDir::isAbsolutePath(documents));
        QCOMPARE(r.initDir, documents);
        // Input events are switched off for the dialog and back on after it.
        QCOMPARE(midiSwitches, (QList<bool>{false, true}));
        QCOMPARE(editor->images.BufferImage[447], std::uint8_t(5));
        QCOMPARE(editor->images.KeyboardImage[15232], std::uint8_t(5));
        // The last path is remembered per kind; kind 5 here is the single performance.
        QCOMPARE(QString::fromStdString(editor->lastDataPath[5]), path);
        QVERIFY(recorder.messages.isEmpty());

        // The next dialog of that kind starts at the last file.
        ClickWhenShown(load.okButton());
        load.SelectFile(5);
        // The second dialog of the same kind is offered the previous file and its folder.
        QCOMPARE(prepared.requests().back().fileName, path);
        QCOMPARE(prepared.requests().back().initDir, dir.path());
        // Another kind, not used yet, starts in the folder last used.
        ClickWhenShown(load.okButton());
        load.SelectFile(3);
        QVERIFY(prepared.requests().back().fileName.isEmpty());
        QCOMPARE(prepared.requests().back().initDir, dir.path());
    }

    void aFileThatDoesNotLoadSaysSoAndChangesNothing() {
        QTemporaryDir dir;
        // Four ways to fail: a file of 2003 bytes, which is not accepted; a folder with the right
        // extension; an empty file; and a path that does not exist.
        WriteBytes(dir.filePath("bad.xvt"), 2003);
        QDir(dir.path()).mkdir("folder.xvt");
        WriteBytes(dir.filePath("empty.xvt"), 0);
        const Bytes before = editor->images.BufferImage;
        for (const char* name : {"bad.xvt", "folder.xvt", "empty.xvt", "missing.xvt"}) {
            prepared.answer(dir.filePath(name));
            QVERIFY(!files->OpenLoadDialog(FileKind::SinglePatch));
        }
        QCOMPARE(recorder.messages, QStringList(4, "File not Loaded"));
        // A failed load leaves the buffer image byte for byte as it was, and no path is
        // remembered.
        QVERIFY(editor->images.BufferImage == before);
        QVERIFY(editor->lastDataPath[6].empty());
        // Cancel: no message, nothing loaded.
        QVERIFY(!files->OpenLoadDialog(FileKind::SinglePatch));
        QCOMPARE(recorder.messages.size(), 4);
    }

    // The user is asked before the good messages of a damaged file are
    // loaded; answered No, nothing of it is.
    void aPartlyDamagedSyxLoadsWhenTheUserSaysSoAndTellsWhatWasSkipped() {
        QTemporaryDir dir;
        Bytes syx = BuildDT1(0x10, {0x00, 0x00, 0x00, 0x00}, Bytes(30, 3));
        Bytes bad = BuildDT1(0x10, {0x00, 0x00, 0x10, 0x00}, Bytes(12, 4));
        // Flipping the lowest bit of the byte before the end byte spoils the second message's
        // checksum.
        bad[bad.size() - 2] ^= 1;
        syx.insert(syx.end(), bad.begin(), bad.end());
        QFile f(dir.filePath("dump.syx"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(syx.data()), static_cast<qint64>(syx.size()));
        f.close();
        QStringList questions;
        bool yes = false;
        // The comma operator records the question, then returns the current value of yes.
        editor->ask = [&](const std::string& q) { return questions << QString::fromStdString(q), yes; };
        prepared.answer(dir.filePath("dump.syx"));
        // Answered No, nothing at all is stored, not even the good first message.
        QVERIFY(!files->OpenLoadDialog(FileKind::System));
        QCOMPARE(editor->images.BufferImage[0], std::uint8_t(0));
        QCOMPARE(recorder.messages, QStringList{"File not Loaded"});
        recorder.messages.clear();
        yes = true;
        prepared.answer(dir.filePath("dump.syx"));
        QVERIFY(files->OpenLoadDialog(FileKind::System));
        QCOMPARE(questions.size(), 2);
        // Both loads ask. The first message is 42 bytes (six header bytes, four address bytes, 30
        // data bytes, checksum and end byte), so the damaged one begins at byte 42.
        QVERIFY(questions[0].contains("message 2 at byte 42: bad checksum"));
        QCOMPARE(editor->images.BufferImage[0], std::uint8_t(3));
        // Byte 63 stays 0 because the damaged message's data was skipped.
        QCOMPARE(editor->images.BufferImage[63], std::uint8_t(0));
        QCOMPARE(recorder.messages, QStringList{"1 message loaded, 1 problem\nmessage 2 at byte 42: bad checksum"});
        QCOMPARE(QString::fromStdString(editor->lastDataPath[8]), dir.filePath("dump.syx"));
    }

    void saveWritesTheKindForTheModel() {
        QTemporaryDir dir;
        FileWindow save(FileWindow::Save, *files);
        const struct {
            const char* model;
            int box;
            const char* file;
            qint64 size;
            const char* title;
        } cases[] = {
            {"XV-88", 0, "all.x88", 442057, "Save All User XV-88 Data"},
            {"XV-3080", 0, "all._xv", 426825, "Save All User XV-3080 Data"},
            {"XV-88", 5, "p.x8p", 1819, "Save XV-88 Single Performance File"},
            {"XV-3080", 5, "p.xvp", 1581, "Save XV-3080 Single Performance File"},
            {"XV-88", 3, "bank.syx", 256512 + 128 * 97 * 12, "Save XV-88 Patch User Bank Data File"},
        };
        for (const auto& c : cases) {
            // The model named in the context decides both the dialog title and the number of bytes
            // written.
            editor->ctx.model = c.model;
            prepared.answer(dir.filePath(c.file));
            ClickWhenShown(save.okButton());
            save.SelectFile(c.box);
            QCOMPARE(prepared.requests().back().title, QString(c.title));
            QCOMPARE(QFileInfo(dir.filePath(c.file)).size(), c.size);
            // The status says where it went.
            QCOMPARE(recorder.fields[4], dir.filePath(c.file) + " Saved.");
        }
        // A kind not used yet starts in the folder last used.
        prepared.answer({});
        QVERIFY(!files->SaveDataFile(FileKind::RhythmBank));
        QCOMPARE(prepared.requests().back().initDir, dir.path());
        QVERIFY(prepared.requests().back().fileName.isEmpty());
        // The cancelled rhythm-bank dialog leaves the patch bank's remembered path intact.
        QCOMPARE(QString::fromStdString(editor->lastDataPath[3]), dir.filePath("bank.syx"));
        QVERIFY(recorder.messages.isEmpty());
    }

    void aFailedSaveIsReported() {
        QTemporaryDir dir;
        // A folder already has the target's name, so the file cannot be written, and the folder is
        // left as it was.
        QDir(dir.path()).mkdir("taken.xvs");
        prepared.answer(dir.filePath("taken.xvs"));
        QVERIFY(!files->SaveDataFile(FileKind::System));
        QCOMPARE(recorder.messages.size(), 1);
        QVERIFY(recorder.messages[0].startsWith("File not Saved"));
        QCOMPARE(recorder.fields[4], dir.filePath("taken.xvs") + " Not Saved.");
        QVERIFY(QFileInfo(dir.filePath("taken.xvs")).isDir());
        // Nothing of a single rhythm set exists in patch mode: nothing is written, nothing reported.
        editor->ctx.mode = PatchMode;
        prepared.answer(dir.filePath("r.xvr"));
        QVERIFY(!files->SaveDataFile(FileKind::SingleRhythm));
        QVERIFY(!QFile::exists(dir.filePath("r.xvr")));
    }

    void menuEntriesAndDropsUseTheFileWindows() {
        MainWindow frame(*editor);
        PreparedFileDialogs frameDialogs;
        frame.setFileDialogs(&frameDialogs);
        FileWindows windows(*editor, frame);
        QStringList asked;
        // Records every send question and always answers no, so nothing is sent.
        windows.dialogs.askToSend = [&](const QString& question) { return asked << question, false; };
        QTemporaryDir dir;
        WriteBytes(dir.filePath("s.xvs"), 447, 7);
        frameDialogs.answer(dir.filePath("s.xvs"));
        // The timer's context is the load window, so the callback runs inside that window's modal
        // loop started by the menu entry; it checks box 1 and presses OK.
        QTimer::singleShot(0, windows.load, [&] {
            QCOMPARE(windows.load->checkedIndex(), 0);
            windows.load->check(1);
            windows.load->okButton()->click();
        });
        frame.entry("mnuLoad")->trigger();
        QCOMPARE(frameDialogs.requests().size(), std::size_t(1));
        QCOMPARE(frameDialogs.requests()[0].title, QString("Load XV-88 Buffer Data File"));
        // The 447-byte file was loaded through the buffer box.
        QCOMPARE(editor->images.BufferImage[0], std::uint8_t(7));  // any length loads, whatever the box

        QTimer::singleShot(0, windows.save, [&] { windows.save->cancelButton()->click(); });
        frame.entry("mnuSave")->trigger();
        // Cancelling the save window opens no file dialog, so the request count is unchanged.
        QCOMPARE(frameDialogs.requests().size(), std::size_t(1));

        WriteBytes(dir.filePath("u.xbr"), 69128, 9);
        // Dropping a file picks its kind without the load window and puts the result in status
        // field 4.
        frame.dropDataFile(dir.filePath("u.xbr"));
        QCOMPARE(frame.statusPanel(4), dir.filePath("u.xbr") + " Loaded. Rhythm Bank, not sent to the instrument.");
        QCOMPARE(editor->images.UserImage[357696], std::uint8_t(9));
        // The ".none" name does not load; it changes only the status text and asks no question.
        frame.dropDataFile(dir.filePath("s.xvs") + ".none");
        QCOMPARE(frame.statusPanel(4), dir.filePath("s.xvs") + ".none Not Loaded.");
        QCOMPARE(asked, (QStringList{"XV System loaded.\nSend it to the instrument now?",
                                     "Rhythm Bank loaded.\nOpen the transmit window to send it to the instrument?"}));
    }

    // Patch mode with the patch window and the filter editor open: a single
    // patch file shows everywhere, the status says what it was, and it is
    // sent only when the user says yes.
    void aLoadedPatchShowsEverywhereAndIsSentOnlyWhenWanted() {
        MainWindow frame(*editor);
        PreparedFileDialogs frameDialogs;
        frame.setFileDialogs(&frameDialogs);
        InstallPatchWindows(*editor, frame);
        InstallToneWindows(*editor, frame);
        InstallPatchWindow(*editor, frame);
        FileWindows windows(*editor, frame);
        frame.resize(1200, 900);
        frame.show();
        std::vector<Bytes> sent;
        editor->link.onSent = [&](const Bytes& m) { sent.push_back(m); };
        frame.SelectMode(PatchMode);
        frame.ShowPatchEditor(41);
        auto* patch = frame.findChild<PatchWindow*>("F_Patch");
        auto* tvf = frame.findChild<EnvelopeWindow*>("E_TVF");
        QVERIFY(patch->isVisible() && tvf->isVisible());
        // The answers to the windows' own requests are in before the file is chosen.
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::processEvents();
            editor->uiQueue.runPending();
        }

        // The file is built from the mode slot's current record with its name replaced; toneAt is
        // the distance from the common block to tone 1, so offset 73 is counted from tone 1's
        // start.
        Bytes record = editor->images.FetchRecord(Area::PatchSlot, ModeSlot);
        const std::string name = "LoadTest    ";
        std::copy(name.begin(), name.end(), record.begin());
        const long toneAt = MemoryImages::ImageOffset(Area::PatchSlot, ModeSlot, block::Tone, 0) -
                            MemoryImages::ImageOffset(Area::PatchSlot, ModeSlot, block::Common, 0);
        record[static_cast<std::size_t>(toneAt + 73)] = 77;  // tone 1 cutoff
        QTemporaryDir dir;
        const QString path = dir.filePath("LoadTest.xvt");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(record.data()), static_cast<qint64>(record.size()));
        f.close();

        auto loadFromMenu = [&](QMessageBox::StandardButton answer, QStringList& asked) {
            frameDialogs.answer(path);
            // Inside the load window's modal loop: check the single-patch box, arm the reply to
            // the send question, then press OK.
            QTimer::singleShot(0, windows.load, [&] {
                QTest::mouseClick(windows.load->box(6), Qt::LeftButton);
                AnswerNextQuestion(answer, asked);
                QTest::mouseClick(windows.load->okButton(), Qt::LeftButton);
            });
            frame.entry("mnuLoad")->trigger();
        };
        QStringList asked;
        sent.clear();
        loadFromMenu(QMessageBox::No, asked);
        // The patch window shows the new name and the filter editor shows the new cutoff.
        QCOMPARE(patch->nameLabel()->text(), QString::fromStdString(name));
        QCOMPARE(tvf->slider(73)->value(), 77);
        QCOMPARE(asked, QStringList{"Single Patch \"LoadTest\" loaded.\nSend it to the instrument now?"});
        QCOMPARE(frame.statusPanel(4), path + " Loaded. Single Patch \"LoadTest\", not sent to the instrument.");
        QVERIFY(sent.empty());

        // Yes: the patch goes out, common, effects, tone mix table and tones, at the mode patch's addresses.
        loadFromMenu(QMessageBox::Yes, asked);
        QCOMPARE(frame.statusPanel(4), path + " Loaded. Single Patch \"LoadTest\", sent to the instrument.");
        // Answered Yes, nine messages are sent.
        QCOMPARE(sent.size(), std::size_t(9));
        QCOMPARE(QString::fromStdString(Hex(sent.front())).left(44), QString("F0 41 10 00 10 12 1F 00 00 00 4C 6F 61 64 54"));

        // Rhythm mode edits no patch: nothing is stored, nothing offered.
        frame.SelectMode(RhythmMode);
        sent.clear();
        asked.clear();
        frameDialogs.answer(path);
        // In rhythm mode the file still counts as loaded, but the patch is not stored and no
        // question is asked.
        QVERIFY(windows.dialogs.OpenLoadDialog(FileKind::SinglePatch));
        QVERIFY(asked.isEmpty());
        QCOMPARE(frame.statusPanel(4),
                 path + " Loaded. Single Patch, not stored: rhythm mode edits no patch, not sent to the instrument.");
        QVERIFY(sent.empty());
    }

    void oneEditorPerDataFolder() {
        QTemporaryDir dir;
        // The lock lasts as long as the returned object; a second lock on the same folder fails
        // while it exists.
        auto first = LockDataFolder(dir.path());
        QVERIFY(first);
        QVERIFY(!LockDataFolder(dir.path()));
        QTemporaryDir other;
        QVERIFY(LockDataFolder(other.path()));
        // Releasing the first lock makes the folder lockable again.
        first.reset();
        QVERIFY(LockDataFolder(dir.path()));
        QCOMPARE(QString(AlreadyRunningText), QString("MELKORA IS ALREADY RUNNING!"));
    }

    void midiInputEventsAreOffWhileADialogIsUp() {
        WatchingDialogs watching;
        watching.switches = &midiSwitches;
        DataFileDialogs own(*editor, [&]() -> FileDialogs& { return watching; });
        // No answer is prepared, so both dialogs are cancelled; each still switches input off and
        // back on around itself.
        own.OpenLoadDialog(FileKind::Buffer);
        own.SaveDataFile(FileKind::System);
        QCOMPARE(watching.eventsOnDuringDialog, (QList<bool>{false, false}));
        QCOMPARE(midiSwitches, (QList<bool>{false, true, false, true}));
    }

    void splashShowsTheVersion() {
        Splash splash;
        QCOMPARE(splash.versionText(), QString(" Ver. 1.0.1"));
        QCOMPARE(splash.findChild<QLabel*>("versionLabel")->text(), QString(" Ver. 1.0.1"));
    }

private:
    // Made anew in init for every slot and destroyed in cleanup.
    std::unique_ptr<Editor> editor;
    Recorder recorder;
    QList<bool> midiSwitches;
    // The prepared answers and the recorded requests, shared by files and by slots that call the
    // window directly.
    PreparedFileDialogs prepared;
    std::unique_ptr<DataFileDialogs> files;
};

QTEST_MAIN(FileWindowsTest)
#include "file_windows.moc"
