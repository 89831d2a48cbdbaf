/*
 * Qt Test cases for the shell's own widgets: the parameter slider, push panels and option groups,
 * the grid, the declared control sheet, the status bar and progress bar, and prepared file
 * dialogs. Each slot builds a widget, either alone or in a plain host window, drives it with
 * synthetic mouse and key events, and checks its value, look and signals through QSignalSpy. A
 * bool passed by pointer to sliders and sheets marks display filling: while it is true, value
 * changes are not reported as edits. QTEST_MAIN runs the slots in order.
 */
#include <QSignalSpy>
#include <QtTest>

#include "shell/ui/controls.h"
#include "shell/ui/file_dialogs.h"

using namespace melkora;

class ShellControls : public QObject {
    Q_OBJECT
private slots:
    // The slider reads the flag through the pointer it was given, so flipping the local bool
    // changes its behaviour with no further call. Only setValue(20) is made with the flag false,
    // so exactly one edit, carrying 20, is reported.
    void sliderReportsEditsOnlyOutsideDisplay() {
        bool filling = false;
        ParamSlider s(Qt::Vertical, &filling);
        s.setRange(0, 127);
        s.setValue(10);
        QSignalSpy edited(&s, &ParamSlider::edited);
        s.setValue(20);
        filling = true;
        s.setValue(30);
        filling = false;
        // show sets the value for display without reporting an edit, even though the flag is false
        // here.
        s.show(40);
        QCOMPARE(s.value(), 40);
        QCOMPARE(edited.count(), 1);
        QCOMPARE(edited.first().first().toInt(), 20);
    }

    // With a null flag pointer the slider still reports edits. Up and Down step by one from 64
    // (65, 64, 63), giving three edits.
    void sliderArrowKeysChangeAtOnceAndTypingIsLeftAlone() {
        ParamSlider s(Qt::Vertical, nullptr);
        s.setRange(0, 127);
        s.setValue(64);
        QSignalSpy edited(&s, &ParamSlider::edited);
        QTest::keyClick(&s, Qt::Key_Up);
        QCOMPARE(s.value(), 65);
        QTest::keyClick(&s, Qt::Key_Down);
        QTest::keyClick(&s, Qt::Key_Down);
        QCOMPARE(s.value(), 63);
        QCOMPARE(edited.count(), 3);
        // These keys are sent as raw events so their acceptance can be checked. The slider must
        // leave each one unaccepted for the window to handle, so the value stays at 63.
        for (Qt::Key k : {Qt::Key_PageUp, Qt::Key_Home, Qt::Key_End, Qt::Key_A, Qt::Key_5, Qt::Key_Right}) {
            QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, "x");
            QApplication::sendEvent(&s, &press);
            QVERIFY(!press.isAccepted());  // goes on to the window and the player
        }
        QCOMPARE(s.value(), 63);
    }

    // The slider sits in a shown, active window and gets its keys through the window handle, as
    // real presses would. Arrows step by one either way, the page keys by the page step of 10, and
    // End and Home jump to the range ends. Each key gives exactly one edit with the new value.
    void horizontalSliderAnswersTheUsualKeys() {
        QWidget window;
        bool filling = false;
        auto* s = new ParamSlider(Qt::Horizontal, &filling, &window);
        s->setGeometry(10, 10, 200, 24);
        s->setRange(0, 127);
        s->setPageStep(10);
        window.show();
        // Keys sent through the window handle reach only the focused widget of an active window;
        // without this wait they could go nowhere.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        s->setFocus();
        QSignalSpy edited(s, &ParamSlider::edited);
        const struct {
            Qt::Key key;
            int value;
        } cases[] = {
            {Qt::Key_Up, 65},     {Qt::Key_Down, 63},   {Qt::Key_Right, 65}, {Qt::Key_Left, 63},
            {Qt::Key_PageUp, 74}, {Qt::Key_PageDown, 54}, {Qt::Key_End, 127}, {Qt::Key_Home, 0},
        };
        for (const auto& c : cases) {
            // show resets the start point to 64 before each key without reporting an edit. The spy
            // is then cleared, so the counts cover that key alone.
            s->show(64);
            edited.clear();
            QTest::keyClick(window.windowHandle(), c.key);
            QCOMPARE(s->value(), c.value);
            QCOMPARE(edited.count(), 1);
            QCOMPARE(edited.first().first().toInt(), c.value);
        }
        // Typing, and the keys with Control, are left to the window.
        s->show(64);
        for (Qt::Key k : {Qt::Key_A, Qt::Key_5}) QTest::keyClick(window.windowHandle(), k);
        // Control+Right must be left to the window, unlike plain Right, so the value stays at 64.
        QTest::keyClick(window.windowHandle(), Qt::Key_Right, Qt::ControlModifier);
        QCOMPARE(s->value(), 64);
    }

    // A right press emits rightPressed, and a release emits released even when its button differs
    // from the one pressed.
    void sliderRightButtonAndRelease() {
        ParamSlider s(Qt::Horizontal, nullptr);
        s.resize(120, 20);
        s.setRange(0, 10);
        QSignalSpy right(&s, &ParamSlider::rightPressed);
        QSignalSpy released(&s, &ParamSlider::released);
        QTest::mousePress(&s, Qt::RightButton);
        QTest::mouseRelease(&s, Qt::LeftButton);
        QCOMPARE(right.count(), 1);
        QCOMPARE(released.count(), 1);
    }

    // The panel sinks to Inset while held and rises on release. clicked fires only on a release
    // inside the panel, so the release at (200, 200), outside the 80×24 panel, leaves the count at
    // 1.
    void pushPanelBevelAndClick() {
        PushPanel p("START");
        p.resize(80, 24);
        QSignalSpy clicked(&p, &PushPanel::clicked);
        QCOMPARE(p.bevel(), int(PushPanel::Raised));
        QTest::mousePress(&p, Qt::LeftButton);
        QCOMPARE(p.bevel(), int(PushPanel::Inset));
        QCOMPARE(clicked.count(), 0);
        QTest::mouseRelease(&p, Qt::LeftButton);
        QCOMPARE(p.bevel(), int(PushPanel::Raised));
        QCOMPARE(clicked.count(), 1);
        // Released outside: raised again, no action.
        QTest::mousePress(&p, Qt::LeftButton);
        QTest::mouseRelease(&p, Qt::LeftButton, {}, QPoint(200, 200));
        QCOMPARE(p.bevel(), int(PushPanel::Raised));
        QCOMPARE(clicked.count(), 1);
    }

    // The group is not the members' parent; host owns them through Qt parenting. A mouse click on
    // member 1 emits chosenChanged once. choose(2) then marks only member 2 selected, drawing it
    // in full cyan and the others in a dimmer cyan.
    void oneOfManyColours() {
        QWidget host;
        OptionGroup group;
        for (const char* c : {"A", "B", "C"}) {
            auto* m = new PushPanel(c, &host);
            m->resize(40, 20);
            group.add(m);
        }
        QSignalSpy chosen(&group, &OptionGroup::chosenChanged);
        QTest::mouseClick(group.member(1), Qt::LeftButton);
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(group.chosen(), 1);
        group.choose(2);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(group.member(i)->selected(), i == 2);
            QCOMPARE(group.member(i)->foreground(), i == 2 ? QColor(0, 255, 255) : QColor(0, 192, 192));
        }
    }

    // Moving the current cell from (0, 0) to (2, 1) gives two enterCell signals and one leaveCell,
    // whose first argument is row 0. The new cell takes a brown background and cyan text. The cell
    // left behind returns to black with a light foreground and keeps its text.
    void gridCellHighlight() {
        Grid g(3, 2);
        g.setCellText(0, 0, "Piano");
        QSignalSpy entered(&g, &Grid::enterCell);
        QSignalSpy left(&g, &Grid::leaveCell);
        g.setCurrentCell(0, 0);
        g.setCurrentCell(2, 1);
        QCOMPARE(g.item(2, 1)->background().color(), QColor(128, 64, 0));
        QCOMPARE(g.item(2, 1)->foreground().color(), QColor(0, 255, 255));
        QCOMPARE(g.item(0, 0)->background().color(), QColor(0, 0, 0));
        QCOMPARE(g.item(0, 0)->foreground().color(), QColor(255, 224, 192));
        QCOMPARE(g.cellText(0, 0), QString("Piano"));
        QCOMPARE(entered.count(), 2);
        QCOMPARE(left.count(), 1);
        QCOMPARE(left.first().at(0).toInt(), 0);
    }

    // Each declaration gives a kind, an offset, a value range and a rectangle in units that the
    // sheet scales down by 15. For example, the VSlider at 150,450 sized 300×1500 becomes
    // QRect(10, 30, 20, 100). The HSlider's trailing 5 comes with a tick interval of 31 over its
    // span of 127, and the slider without it has no ticks. Widgets exist only for declared offsets
    // and kinds, so slider 10 and value panel 12 are null.
    void declaredSheetPlacesBindsAndCycles() {
        QWidget window;
        bool filling = false;
        std::vector<std::pair<int, int>> applied;
        ControlSheet sheet(&window, &filling, [&](int offset, int value) { applied.push_back({offset, value}); });
        const ControlDecl decls[] = {
            {ControlKind::Caption, 9, 0, 0, 150, 150, 900, 300, "Cutoff"},
            {ControlKind::VSlider, 9, 0, 127, 150, 450, 300, 1500},
            {ControlKind::Value, 9, 0, 0, 150, 2000, 600, 300},
            {ControlKind::HSlider, 12, -64, 63, 1200, 450, 1500, 300, "", 5},
        };
        sheet.build(decls);
        QCOMPARE(sheet.slider(9)->geometry(), QRect(10, 30, 20, 100));
        QCOMPARE(sheet.slider(9)->orientation(), Qt::Vertical);
        QCOMPARE(sheet.slider(12)->minimum(), -64);
        QCOMPARE(sheet.slider(12)->tickInterval(), 31);
        QCOMPARE(sheet.slider(9)->tickPosition(), QSlider::NoTicks);
        QCOMPARE(sheet.caption(9)->text(), QString("Cutoff"));
        QVERIFY(!sheet.slider(10) && !sheet.valuePanel(12));

        // A show made while the flag is true sets the value panel's text without calling the apply
        // callback.
        filling = true;
        sheet.show(9, 0, "0");
        filling = false;
        QCOMPARE(sheet.valuePanel(9)->text(), QString("0"));
        QVERIFY(applied.empty());
        // Each click on the value panel moves the slider along the cycle middle, maximum, minimum
        // (63, 127, 0). Every step reaches the callback as an (offset, value) pair.
        for (int i = 0; i < 3; ++i) QTest::mouseClick(sheet.valuePanel(9), Qt::LeftButton);
        QCOMPARE(applied, (std::vector<std::pair<int, int>>{{9, 63}, {9, 127}, {9, 0}}));
        // From a value that is not on the cycle, here 40, a click goes to the minimum, 0.
        sheet.slider(9)->setValue(40);
        QTest::mouseClick(sheet.valuePanel(9), Qt::LeftButton);
        QCOMPARE(sheet.slider(9)->value(), 0);
        QCOMPARE(applied.back(), std::make_pair(9, 0));
    }

    // Only two widths are given, so index 3 lies past the panels: the text set there is dropped
    // and reads back empty. The progress bar clamps into 0..max, so 50 becomes 40 and -3 becomes
    // 0.
    void statusPanelsAndProgress() {
        const int widths[] = {90, 0};
        PanelStatusBar bar(widths);
        bar.setPanelText(2, "Received!");
        bar.setPanelText(3, "ignored");
        QCOMPARE(bar.panelText(2), QString("Received!"));
        QCOMPARE(bar.panelText(3), QString());
        TransferProgress progress;
        progress.setMax(40);
        progress.setProgress(50);
        QCOMPARE(progress.value(), 40);
        progress.setProgress(-3);
        QCOMPARE(progress.value(), 0);
    }

    // The single prepared answer is used by the first dialog shown. The second dialog, with no
    // answers left, returns an empty string. Both requests are kept in order with their fields.
    void preparedDialogsAnswerInTurn() {
        PreparedFileDialogs dialogs;
        dialogs.answer("/tmp/a.xb8");
        FileDialogRequest r;
        r.title = "Load XV-88 Buffer Data File";
        QCOMPARE(dialogs.showOpen(nullptr, r), QString("/tmp/a.xb8"));
        QCOMPARE(dialogs.showSave(nullptr, r), QString());
        QCOMPARE(dialogs.requests().size(), std::size_t(2));
        QCOMPARE(dialogs.requests().front().title, r.title);
    }
};

// The moc include is needed because a Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(ShellControls)
#include "shell_controls.moc"
