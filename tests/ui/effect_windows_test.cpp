/*
 * Tests the MFX, chorus and reverb windows and the MFX source window: the layout of each type, the
 * command line's layout output, captions, list popups, sliders, type changes with their defaults,
 * undo, copy and paste, and incoming data. Fixture routes posted work through uiQueue, loads the
 * catalogues, points the preset file at the source resources, installs the windows and records
 * every sent message. store writes into the editor's image of the block the current effect target
 * names, so a window opened afterwards shows those values. open places and shows a window,
 * processes events and then clears `sent`, so each check sees only the messages the test itself
 * caused. runAnswers drains the queue so answers from the instrument take effect.
 */
#include <QApplication>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QProcess>
#include <QtTest>

#include "window_test_helpers.h"
#include "device_link/sysex.h"
#include "effects/mfx_layout.h"
#include "effects/ui/effect_windows.h"
#include "memory/bulk_receive.h"
#include "patch/ui/patch_window.h"
#include "shell/editor.h"
#include "shell/ui/history_window.h"
#include "shell/modes.h"
#include "shell/ui/main_window.h"
#include "system_performance/ui/perform_window.h"

using namespace melkora;
using melkora::testing::ClickRow;
using melkora::testing::ChooseFromNextMenu;
using melkora::testing::Hex;

namespace {

// Collects the text of every message given to the listener, so a test can check that none was
// given.
struct Messages : ViewListener {
    std::vector<std::string> said;
    void message(const std::string& text) override { said.push_back(text); }
};

struct Fixture {
    Editor ed;
    MainWindow frame{ed};
    std::vector<Bytes> sent;
    explicit Fixture(int mode = PatchMode, bool patchWindow = false) {
        // Posted work goes to uiQueue, which runAnswers drains.
        ed.setPost(ed.uiQueue.poster());
        ed.catalogues.LoadCatalogues(ed.images, ed.boards, "");
        ed.effects.presetFile = std::filesystem::path(MELKORA_SOURCE_RESOURCES) / MfxPresetFileName;
        if (patchWindow) InstallPatchWindow(ed, frame);
        InstallEffectWindows(ed, frame);
        ed.ctx.mode = mode;
        frame.resize(1400, 1000);
        frame.show();
        ed.link.onSent = [this](const Bytes& m) { sent.push_back(m); };
    }
    template <class W = MfxWindow>
    W* open(const char* name = MfxWindowName) {
        frame.placeChild(name, {0, 0});
        frame.showChild(name);
        QApplication::processEvents();
        // Messages sent while the window opens are dropped.
        sent.clear();
        return frame.findChild<W*>(name);
    }
    std::vector<std::string> dataSets() const {
        std::vector<std::string> out;
        for (const Bytes& m : sent)
            if (m.size() > 5 && m[5] == CmdDT1) out.push_back(Hex(m));
        return out;
    }
    void store(EffectKind kind, int offset, Bytes bytes) {
        // The target depends on the mode and the current source, so the same call can write to
        // different blocks.
        const BlockRef r = ed.effects.target(kind);
        ed.images.StoreBlock(r.area, r.selector, r.block, r.index, offset, bytes);
    }
    void runAnswers() {
        // Runs queued work until a pass runs nothing, so work that posts more work is also done.
        while (ed.uiQueue.runPending() > 0) {
        }
    }
};

// The row whose text matches exactly, or -1 if there is none.
int RowOf(QListWidget* list, const QString& text) {
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text() == text) return i;
    return -1;
}

// The four nibbles of a parameter value.
Bytes Quad(int v) { return {8, static_cast<std::uint8_t>((v >> 8) & 15), static_cast<std::uint8_t>((v >> 4) & 15),
                            static_cast<std::uint8_t>(v & 15)}; }

}  // namespace

class EffectWindowsTest : public QObject {
    Q_OBJECT
private slots:
    // Rows, slots and positions of the laid-out window, as the command line prints them.
    void layoutOfTypes() {
        struct Case {
            int type, control, slot;
            const char* label;
            int top;
        };
        const Case cases[] = {
            {1, 4, 5, "Mid 1 Q", 2070},
            {73, 16, 14, "Feedback", 630},
            {78, 16, 15, "Pan", -1},
            {70, 12, -1, nullptr, 3510},
        };
        Fixture f;
        // Values above every new range: laying out moves sliders but sends nothing.
        for (int slot = 0; slot < MfxSlots; ++slot) f.store(EffectKind::Mfx, mfx::Slot(slot), Quad(4000));
        auto* w = f.open();
        for (const Case& c : cases) {
            w->SetMFXList(c.type);
            const EffectRow& r = w->row(c.control);
            QVERIFY(r.label->isVisible() && r.slider->isVisible() && r.value->isVisible());
            if (c.slot >= 0) QCOMPARE(r.slot, c.slot);
            if (c.label) QCOMPARE(r.label->text(), QString(c.label));
            // Tops are in layout units; px converts them to the window's pixels.
            if (c.top >= 0) QCOMPARE(r.label->y(), px(c.top));
            QCOMPARE(r.value->y(), r.label->y());
        }
        // Type 78 leaves control 15 hidden; type 70 has no heading.
        w->SetMFXList(78);
        QVERIFY(!w->row(15).label->isVisible() && !w->row(15).slider->isVisible());
        w->SetMFXList(70);
        for (int h = 0; h < MfxLeftHeadings + MfxRightHeadings; ++h) QVERIFY(!w->heading(h)->isVisible());
        // Type 73's right column starts under an empty row.
        const auto rows = MfxWindowRows(73);
        // The first row of the right column in type 73's layout has no heading, starts at 630 and
        // shows control 16.
        const auto right = std::find_if(rows.begin(), rows.end(), [](const MfxRow& r) { return r.column == MfxColumn::Right; });
        QVERIFY(right != rows.end() && !right->heading && right->top == 630 && right->control == 16);
        // Type 0 hides every row.
        w->SetMFXList(0);
        for (int c = 0; c < MfxLeftParams + MfxRightParams; ++c) QVERIFY(!w->row(c).label->isVisible());
        QVERIFY(f.dataSets().empty());
    }

    // Runs the command-line tool and compares its tab-separated lines after dropping the fifth
    // field.
    void layoutCommandLine() {
        struct Case {
            const char* arg;
            int exit;
            // An empty line means the tool must print nothing to standard output.
            const char* line;  // a line the output holds (the maximum left out); empty: no output
        };
        const Case cases[] = {
            {"mfx:1", 0, "L\t2070\t4\t5\tMid 1 Q"},
            {"mfx:1", 0, "L\t1830\t-\t-\tEQ Middle 1"},
            {"mfx:73", 0, "R\t630\t16\t14\tFeedback"},
            {"mfx:0", 0, ""},
            {"mfx:91", 2, ""},
            {"chorus:1", 2, ""},
        };
        for (const Case& c : cases) {
            QProcess cli;
            cli.start(MELKORA_CLI, {"layout", c.arg});
            QVERIFY(cli.waitForFinished(10000));
            QCOMPARE(cli.exitCode(), c.exit);
            const QString out = QString::fromUtf8(cli.readAllStandardOutput());
            QStringList lines;
            for (const QString& l : out.split('\n', Qt::SkipEmptyParts)) {
                QStringList fields = l.split('\t');
                // Every output line must have six tab-separated fields before the maximum is
                // removed.
                QCOMPARE(fields.size(), 6);
                fields.removeAt(4);
                lines << fields.join('\t');
            }
            if (*c.line) QVERIFY2(lines.contains(c.line), qPrintable(out));
            else QVERIFY(out.isEmpty());
            // A successful run prints nothing to standard error; a failing one prints exactly one
            // line.
            QCOMPARE(cli.readAllStandardError().count('\n'), c.exit == 0 ? 0 : 1);
        }
    }

    void captions() {
        struct Case {
            int mode;
            int source;  // performance common offset 48/51/52 set to this
            const char* window;
            const char* caption;
        };
        const Case cases[] = {
            {PerformanceMode, 0, MfxWindowName, "MFX-Performance Source"},
            {PerformanceMode, 5, MfxWindowName, "MFX-Part 5 Source"},
            {PatchMode, 0, MfxWindowName, "MFX-Patch"},
            {PerformanceMode, 3, ChorusWindowName, "Chorus-Part 3"},
            {PerformanceMode, 0, ReverbWindowName, "Reverb-Performance"},
            {RhythmMode, 0, ReverbWindowName, "Reverb-Rhythm"},
        };
        for (const Case& c : cases) {
            Fixture f(c.mode);
            // The MFX window follows offset 48, chorus 51 and reverb 52 of the performance common
            // block.
            const int offset = std::string(c.window) == MfxWindowName ? 48 : std::string(c.window) == ChorusWindowName ? 51 : 52;
            f.ed.perf.ApplyPerfCommon(offset, c.source);
            auto* w = f.open<QWidget>(c.window);
            QCOMPARE(w->windowTitle(), QString(c.caption));
            // A shown window counts as active and a hidden one as not loaded.
            QCOMPARE(f.ed.windows.state(c.window), int(WindowActive));
            f.frame.hideChild(c.window);
            QCOMPARE(f.ed.windows.state(c.window), int(WindowNotLoaded));
        }
        // The performance window's "S" panels tell the source window which source it chooses.
        const std::pair<const char*, const char*> sources[] = {{"MFXsel48", "Select MFX 1 Source"},
                                                               {"MFXsel51", "Select Chorus Source"},
                                                               {"MFXsel52", "Select Reverb Source"}};
        // A fresh fixture with the performance windows added as well.
        Fixture f(PerformanceMode);
        InstallPerformanceWindows(f.ed, f.frame);
        f.frame.showChild("D_Perform");
        QApplication::processEvents();
        for (auto [panel, caption] : sources) {
            // Each panel opens the same source window under its own title, and SrcOK closes it
            // again.
            QTest::mouseClick(f.frame.findChild<QWidget*>(panel), Qt::LeftButton);
            QVERIFY(f.frame.childVisible("D_MFXsource"));
            QCOMPARE(f.frame.child("D_MFXsource")->widget()->windowTitle(), QString(caption));
            QTest::mouseClick(f.frame.findChild<QWidget*>("SrcOK"), Qt::LeftButton);
            QVERIFY(!f.frame.childVisible("D_MFXsource"));
        }
        // The MFX source value opens the MFX window.
        QTest::mouseClick(f.frame.findChild<QWidget*>("PF_Cmv48"), Qt::LeftButton);
        QVERIFY(f.frame.childVisible(MfxWindowName));
    }

    void sourceListOfRowThree() {
        Fixture f;
        auto* w = f.open();
        QTest::mouseClick(w->sourcePanel(2), Qt::LeftButton);
        QVERIFY(w->sourceList()->isVisible());
        // The source list has 102 entries.
        QCOMPARE(w->sourceList()->count(), 102);
        // Over the row, from the panel's left edge.
        QCOMPARE(w->sourceList()->x(), w->sourcePanel(2)->x());
        QVERIFY(w->sourceList()->geometry().contains(w->sourcePanel(2)->geometry().topLeft()));
        ClickRow(w->sourceList(), RowOf(w->sourceList(), "Bend"));
        // Choosing a row sends exactly one data set, closes the list and shows the choice on the
        // panel.
        QCOMPARE(f.dataSets(), std::vector<std::string>{"F0 41 10 00 10 12 1F 00 02 09 60 76 F7"});
        QVERIFY(!w->sourceList()->isVisible());
        QCOMPARE(w->sourcePanel(2)->text(), QString("Bend"));
        // A click elsewhere hides an open list without applying anything.
        QTest::mouseClick(w->destinationPanel(0), Qt::LeftButton);
        QVERIFY(w->destinationList()->isVisible());
        // The click lands near the window's bottom-right corner, outside the open list, so it
        // closes the list without sending anything.
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() - 5, w->height() - 3));
        QVERIFY(!w->destinationList()->isVisible());
        QCOMPARE(f.dataSets().size(), std::size_t(1));
    }

    // Every type name shows whole, and the parameter columns start right of the list.
    void typeNamesFitTheirList() {
        Fixture f;
        auto* w = f.open();
        QListWidget* list = w->typeList();
        // Each name's pixel width must be less than the width of the list's viewport.
        for (int t = 0; t < list->count(); ++t)
            QVERIFY2(list->fontMetrics().horizontalAdvance(list->item(t)->text()) < list->viewport()->width(),
                     qPrintable(list->item(t)->text()));
        QVERIFY(w->row(0).label->x() > list->geometry().right());
    }

    void typeClickSendsTypeAndDefaults() {
        Fixture f;
        // The window opens on type 45 with slot 0 at 1800, so the type click changes both the type
        // and its defaults.
        f.store(EffectKind::Mfx, mfx::Type, {45});
        f.store(EffectKind::Mfx, mfx::Slot(0), Quad(1800));
        auto* w = f.open();
        QCOMPARE(w->laidOutType(), 45);
        QCOMPARE(w->row(0).slider->value(), 1800);
        ClickRow(w->typeList(), 1);
        const auto sent = f.dataSets();
        // The type goes first in a one-byte message and the defaults follow in one 140-byte
        // message.
        QCOMPARE(int(sent.size()), 2);
        QCOMPARE(sent[0], std::string("F0 41 10 00 10 12 1F 00 02 00 01 5E F7"));
        QCOMPARE(int(f.sent.back().size()), 140);
        QVERIFY(sent[1].starts_with("F0 41 10 00 10 12 1F 00 02 11 "));
        QCOMPARE(w->laidOutType(), 1);
        // The rows show the stored defaults of the new type.
        const auto shown = MfxParamText(1, w->row(0).slot, Decode(Width::FxQuad, f.ed.effects.MfxDefaults(1).subspan(4 * w->row(0).slot, 4)),
                                        f.ed.lists);
        QCOMPARE(w->row(0).value->text(), QString::fromStdString(shown->text));
    }

    // A type change and the defaults it sent are one undo step: Ctrl+Z in the
    // window brings back the old type and every old parameter, in the window
    // and on the wire.
    void aTypeChangeIsUndoneInOneStep() {
        Fixture f;
        InstallHistory(f.ed, f.frame);
        f.store(EffectKind::Mfx, mfx::Type, {45});
        // Slot 0 holds 1800 and every other slot holds 0, so the restored block can be checked
        // whole.
        for (int s = 0; s < MfxSlots; ++s) f.store(EffectKind::Mfx, mfx::Slot(s), Quad(s == 0 ? 1800 : 0));
        const BlockRef ref = f.ed.effects.target(EffectKind::Mfx);
        const Bytes before = f.ed.images.FetchBlock(ref.area, ref.selector, ref.block, 0, 0, MfxBlockSize);
        auto* w = f.open();
        ClickRow(w->typeList(), 1);
        QCOMPARE(w->laidOutType(), 1);
        f.sent.clear();
        // The key can only go through the frame's shortcuts once the frame is the active window.
        QVERIFY(QTest::qWaitForWindowActive(&f.frame));
        w->typeList()->setFocus();  // the key goes where the focus is, through the shortcuts
        QTest::keyClick(f.frame.windowHandle(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f.ed.images.FetchBlock(ref.area, ref.selector, ref.block, 0, 0, MfxBlockSize), before);
        QCOMPARE(w->laidOutType(), 45);
        QCOMPARE(w->row(0).slider->value(), 1800);
        const Bytes params(before.begin() + mfx::FirstSlot, before.begin() + mfx::FirstSlot + MfxDefaultBytes);
        // Undo sends the old parameters first and then the old type, the reverse of the change,
        // which sent the type first.
        QCOMPARE(f.dataSets(), (std::vector<std::string>{Hex(BuildDT1(0x10, BlockAddress(ref, mfx::FirstSlot), params)),
                                                         Hex(BuildDT1(0x10, BlockAddress(ref, mfx::Type), Bytes{45}))}));
    }

    void sliderSendsFourNibbles() {
        Fixture f;
        f.store(EffectKind::Mfx, mfx::Type, {45});
        auto* w = f.open();
        ParamSlider* s = w->row(0).slider;  // "Time 1", slot 0
        s->setFocus();
        // End moves the slider to its maximum, and the whole value goes out as one four-byte
        // message.
        QTest::keyClick(s, Qt::Key_End);
        QCOMPARE(f.dataSets().back(), Hex(BuildDT1(0x10, BlockAddress(f.ed.effects.target(EffectKind::Mfx), mfx::Slot(0)),
                                                   Quad(s->maximum()))));
        QCOMPARE(w->row(0).value->text(), QString::fromStdString(MfxParamText(45, 0, s->maximum(), f.ed.lists)->text));
        // A click on the value label cycles to the minimum.
        QTest::mouseClick(w->row(0).value, Qt::LeftButton);
        QCOMPARE(s->value(), 0);
        QCOMPARE(f.dataSets().back(), Hex(BuildDT1(0x10, BlockAddress(f.ed.effects.target(EffectKind::Mfx), mfx::Slot(0)), Quad(0))));
        // Output "B"; typed characters change nothing.
        f.sent.clear();
        QTest::mouseClick(w->findChild<QWidget*>("MFXout1"), Qt::LeftButton);
        // Typed letters must not add a message: the only data set expected is the one for output
        // "B".
        QTest::keyClicks(w, "xyz");
        QCOMPARE(f.dataSets(), std::vector<std::string>{Hex(BuildDT1(0x10, BlockAddress(f.ed.effects.target(EffectKind::Mfx), mfx::Output), Bytes{1}))});
        // A change of mode hides the window and it counts as closed.
        f.frame.CloseModeWindows(2);
        QVERIFY(!w->isVisible());
        QCOMPARE(f.ed.windows.state(MfxWindowName), int(WindowNotLoaded));
        // With the window closed, applying an MFX parameter returns false.
        QVERIFY(!f.ed.effects.ApplyMfxParam(0, 5));
    }

    // Ctrl+C and Ctrl+V in the chorus window: the whole block goes out in one
    // message and comes back as received; the window shows the pasted block.
    void chorusCopyAndPaste() {
        Fixture f;
        f.store(EffectKind::Chorus, chorus::Type, {chorus::Delay});
        f.store(EffectKind::Chorus, chorus::Level, {77});
        auto* w = f.open<ChorusReverbWindow>(ChorusWindowName);
        QTest::keyClick(w, Qt::Key_C, Qt::ControlModifier);
        QVERIFY(f.ed.effectClips.entry(EffectKind::Chorus).has_value());
        // A chorus of type Chorus hides row 7, so its return shows that the paste restored the
        // Delay layout.
        ClickRow(w->typeList(), chorus::Chorus);
        QCOMPARE(w->row(7).label->isVisible(), false);
        f.sent.clear();
        QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(int(f.dataSets().size()), 1);
        // Each data set here is 12 bytes around its payload, as the 13-byte type messages show, so
        // this one carries the whole block.
        QCOMPARE(int(f.sent.back().size()), 12 + ChorusBlockSize);
        QCOMPARE(w->typeList()->currentRow(), chorus::Delay);
        QVERIFY(w->row(7).label->isVisible());
        QCOMPARE(w->levelSlider()->value(), 77);
    }

    void chorusDelay() {
        Fixture f;
        auto* w = f.open<ChorusReverbWindow>(ChorusWindowName);
        ClickRow(w->typeList(), chorus::Delay);
        const auto sent = f.dataSets();
        QCOMPARE(int(sent.size()), 2);
        QCOMPARE(sent[0], std::string("F0 41 10 00 10 12 1F 00 04 00 02 5B F7"));
        QVERIFY(sent[1].starts_with("F0 41 10 00 10 12 1F 00 04 04 "));
        // Only the type's default bytes are sent, not the whole block.
        QCOMPARE(int(f.sent.back().size()), 12 + ChorusDefaultBytes);
        QCOMPARE(w->row(0).label->text(), QString("Delay CENTER"));
        QCOMPARE(w->row(0).value->text(), QString("n12"));
        QVERIFY(w->row(7).label->isVisible());
    }

    // From "REVERB" to "SRV ROOM": a slot value beyond the new type's range
    // (High Freq Dump 17 read as Simulated Size) is held to the range,
    // stored and sent; values inside it stay as they were.
    void aReverbTypeChangeHoldsValuesToTheNewRanges() {
        Fixture f;
        f.store(EffectKind::Reverb, reverb::Type, {reverb::Reverb});
        // Slot 1's value of 100 fits the new type and is not sent; slot 2's value of 17 is held to
        // 7.
        f.store(EffectKind::Reverb, reverb::Slot(1), Quad(100));
        f.store(EffectKind::Reverb, reverb::Slot(2), Quad(17));
        auto* w = f.open<ChorusReverbWindow>(ReverbWindowName);
        f.sent.clear();
        ClickRow(w->typeList(), reverb::SrvRoom);
        const BlockRef target = f.ed.effects.target(EffectKind::Reverb);
        QCOMPARE(f.dataSets(), (std::vector<std::string>{Hex(BuildDT1(0x10, BlockAddress(target, reverb::Type), Bytes{2})),
                                                          Hex(BuildDT1(0x10, BlockAddress(target, reverb::Slot(2)), Quad(7)))}));
        QCOMPARE(f.ed.images.FetchBlock(target.area, target.selector, target.block, 0, reverb::Slot(2), 4), Quad(7));
        const EffectRow* size = nullptr;
        for (int i = 0; i < 10; ++i)
            if (w->row(i).slot == 2) size = &w->row(i);
        QVERIFY(size);
        QCOMPARE(size->label->text(), QString("Simulated Size"));
        QCOMPARE(size->slider->value(), 7);
        // The slider holds 7 while the value label shows "8".
        QCOMPARE(size->value->text(), QString("8"));
    }

    void reverbOffKeepsTheCharacter() {
        Fixture f;
        f.store(EffectKind::Reverb, reverb::Type, {reverb::Reverb});
        f.store(EffectKind::Reverb, reverb::Slot(0), Quad(5));
        auto* w = f.open<ChorusReverbWindow>(ReverbWindowName);
        QVERIFY(w->characterList()->isVisible());
        QCOMPARE(w->characterList()->currentRow(), 5);
        ClickRow(w->typeList(), reverb::Off);
        const BlockRef target = f.ed.effects.target(EffectKind::Reverb);
        // Switching to Off sends only the type, and its character list is hidden.
        QCOMPARE(f.dataSets(), std::vector<std::string>{Hex(BuildDT1(0x10, BlockAddress(target, reverb::Type), Bytes{0}))});
        QVERIFY(!w->characterList()->isVisible());
        ClickRow(w->typeList(), reverb::Reverb);
        QCOMPARE(w->characterList()->currentRow(), 5);
        // Switching back keeps character 5 and sends only one more message, the type.
        QCOMPARE(int(f.dataSets().size()), 2);
    }

    void sourceWindowMovesTheTarget() {
        Fixture f(PerformanceMode);
        auto* mfxWindow = f.open();
        // The source window reads this property when it opens, so it must be set before open.
        f.frame.child("D_MFXsource")->widget()->setProperty("offset", 48);
        auto* w = f.open<MfxSourceWindow>("D_MFXsource");
        Grid* g = w->grid();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(5, 0)).center());
        // Choosing row 5 sends one data set and retitles the MFX window.
        QCOMPARE(f.dataSets(), std::vector<std::string>{"F0 41 10 00 10 12 10 00 00 30 05 3B F7"});
        QCOMPARE(g->currentRow(), 5);
        QCOMPARE(mfxWindow->windowTitle(), QString("MFX-Part 5 Source"));
        // The MFX window now edits part 5's block.
        f.sent.clear();
        ParamSlider* dry = mfxWindow->sendSlider(0);
        {
            // The value set under the guard sends nothing: after it, only the Home key's message
            // is expected.
            DisplayGuard guard(f.ed.ctx);
            dry->setValue(50);
        }
        dry->setFocus();
        QTest::keyClick(dry, Qt::Key_Home);
        const BlockRef part5 = f.ed.effects.target(EffectKind::Mfx);
        // Part 5's block uses selector 4.
        QCOMPARE(part5.selector, 4);
        QCOMPARE(f.dataSets(), std::vector<std::string>{Hex(BuildDT1(0x10, BlockAddress(part5, mfx::DrySend), Bytes{0}))});
        // A change from elsewhere moves the grid's row.
        f.ed.perf.ApplyPerfCommon(48, 7);
        // A performance common change made outside the window moves the grid's current row as
        // well.
        QCOMPARE(g->currentRow(), 7);
    }

    void copyAndPaste() {
        Fixture f;
        f.store(EffectKind::Mfx, mfx::Type, {45});
        f.store(EffectKind::Mfx, mfx::Slot(0), Quad(1801));
        auto* w = f.open();
        w->copy();
        // The copied entry's name holds 80 characters.
        QCOMPARE(f.ed.effectClips.entry(EffectKind::Mfx)->name.size(), std::size_t(80));
        ClickRow(w->typeList(), 1);
        QCOMPARE(w->laidOutType(), 1);
        f.sent.clear();
        ChooseFromNextMenu("&Paste");
        QTest::mouseClick(w->findChild<QWidget*>("MFXEdit"), Qt::LeftButton);
        // QTRY_COMPARE retries until the paste from the menu has laid out type 45 or its timeout
        // runs out.
        QTRY_COMPARE(w->laidOutType(), 45);
        QCOMPARE(w->findChild<QLabel*>("MFXType")->text().left(3), QString("45 "));
        QCOMPARE(w->row(0).slider->value(), 1801);
        QCOMPARE(w->row(0).value->text(), QString("64th Tr"));
        const auto sent = f.dataSets();
        QCOMPARE(int(sent.size()), 2);
        // The parameters go out after the type; slot 0's 1801 leads them as 08 07 00 09.
        QVERIFY(sent[1].starts_with("F0 41 10 00 10 12 1F 00 02 11 08 07 00 09 "));
    }

    void receivedTypeBeyondTheList() {
        Fixture f;
        auto* w = f.open();
        // Marks the window's load as under way, so the incoming block is handled as its answer.
        f.ed.sequenceState = SeqMfxLoad;
        Bytes block(MfxBlockSize, 0);  // the whole block, as the instrument answers
        block[mfx::Type] = 70;
        for (int slot = 0; slot < MfxSlots; ++slot) block[mfx::Slot(slot)] = 8;
        f.ed.dispatcher.DispatchIncoming(BuildDT1(0x10, BlockAddress(f.ed.effects.target(EffectKind::Mfx), 0), block));
        QCOMPARE(w->findChild<QLabel*>("MFXType")->text(), QString("70 3D DELAY 2 "));
        // Type 70 has no row in the type list, so nothing is selected, yet the window lays it out
        // and names it.
        QVERIFY(w->typeList()->selectedItems().isEmpty());
        QCOMPARE(w->laidOutType(), 70);
        // Stored anew outside a request of the window: the window follows too.
        f.ed.sequenceState = SeqIdle;
        block[mfx::Type] = 1;
        f.ed.dispatcher.DispatchIncoming(BuildDT1(0x10, BlockAddress(f.ed.effects.target(EffectKind::Mfx), 0), block));
        QCOMPARE(w->laidOutType(), 1);
        QCOMPARE(w->typeList()->currentRow(), 1);
    }

    // Presets are read from the file only once: the path is broken after the first open, and later
    // use still finds the defaults and reports nothing.
    void presetsAreReadOnce() {
        Fixture f;
        Messages heard;
        f.ed.events.add(&heard);
        f.open();
        f.frame.hideChild(MfxWindowName);
        f.ed.effects.presetFile = "/nonexistent/presetmfx.dat";
        auto* w = f.open();
        ClickRow(w->typeList(), 45);
        QVERIFY(heard.said.empty());
        QVERIFY(std::any_of(f.ed.effects.MfxDefaults(45).begin(), f.ed.effects.MfxDefaults(45).end(), [](auto b) { return b != 0; }));
        f.ed.events.remove(&heard);
    }

    // As a user would, against the built-in instrument.
    void endToEnd() {
        Fixture f(PatchMode, true);
        ApplyEditMode(f.ed, PatchMode);
        f.frame.showChild("F_Patch");
        QApplication::processEvents();
        // The patch window's effect panel opens the MFX window, and draining the queue lets its
        // load complete.
        QTest::mouseClick(f.frame.findChild<QWidget*>("PC_FXV0"), Qt::LeftButton);
        QVERIFY(f.frame.childVisible(MfxWindowName));
        f.runAnswers();
        auto* w = f.frame.findChild<MfxWindow*>(MfxWindowName);
        ClickRow(w->typeList(), 45);
        ParamSlider* time = w->row(0).slider;
        QCOMPARE(w->row(0).label->text(), QString("Time 1"));
        time->setFocus();
        QTest::keyClick(time, Qt::Key_End);
        // From the maximum, one Left key per step brings the value down to 1801.
        for (int v = time->maximum(); v > 1801; --v) QTest::keyClick(time, Qt::Key_Left);
        QCOMPARE(w->row(0).value->text(), QString("64th Tr"));
        QTest::mouseClick(w->destinationPanel(0), Qt::LeftButton);
        ClickRow(w->destinationList(), RowOf(w->destinationList(), "FEEDBACK"));
        f.runAnswers();
        const MemoryImages& inst = f.ed.virtualXV.memory;
        // 0x2D is type 45, and offset 17 holds 1801 as 8, 7, 0, 9.
        QCOMPARE(inst.FetchByte(Area::PatchSlot, ModeSlot, block::Mfx, 0, 0), 0x2D);
        QCOMPARE(inst.FetchByte(Area::PatchSlot, ModeSlot, block::Mfx, 0, 13), 1);
        QCOMPARE(inst.FetchBlock(Area::PatchSlot, ModeSlot, block::Mfx, 0, 17, 4), (Bytes{8, 7, 0, 9}));

        // Performance mode: the MFX follows source 10, a rhythm set.
        f.frame.hideChild(MfxWindowName);
        ApplyEditMode(f.ed, PerformanceMode);
        // Loads the performance buffer from the instrument before the source is changed.
        RunBulkReceive(f.ed, ReceivePerformanceBuffer, true, std::chrono::milliseconds(2000));
        f.frame.child("D_MFXsource")->widget()->setProperty("offset", 48);
        auto* src = f.open<MfxSourceWindow>("D_MFXsource");
        QTest::mouseClick(src->grid()->viewport(), Qt::LeftButton, {},
                          src->grid()->visualRect(src->grid()->model()->index(10, 0)).center());
        f.open();
        f.runAnswers();
        f.sent.clear();
        ParamSlider* chorusSend = w->sendSlider(1);
        chorusSend->setFocus();
        // The slider moves to whichever end it is not already at, so exactly one change is sent.
        QTest::keyClick(chorusSend, chorusSend->value() == 0 ? Qt::Key_End : Qt::Key_Home);
        QCOMPARE(int(f.dataSets().size()), 1);
        QVERIFY2(f.dataSets()[0].starts_with("F0 41 10 00 10 12 13 30 02 02 "), f.dataSets()[0].c_str());
    }
};

QTEST_MAIN(EffectWindowsTest)
#include "effect_windows_test.moc"
