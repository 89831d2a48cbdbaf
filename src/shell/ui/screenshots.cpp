#include "shell/ui/screenshots.h"

#include <QApplication>
#include <QDialog>
#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QMdiSubWindow>
#include <QPixmap>

#include "library/ui/bank_window.h"
#include "memory/ui/progress_window.h"
#include "rhythm/ui/rhythm_navigator.h"
#include "rhythm/ui/rhythm_window.h"
#include "shell/ui/frame_dialogs.h"
#include "shell/ui/main_window.h"
#include "shell/ui/mixer_panel.h"
#include "shell/ui/controls.h"
#include "system_performance/ui/part_window.h"

namespace melkora {

namespace {
void settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// Runs the event loop while a receive shows its progress (five seconds at most).
void waitForReceive(MainWindow& frame) {
    QElapsedTimer clock;
    clock.start();
    const ProgressWindow* progress = ProgressWindow::of(&frame);
    do {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    } while (progress && progress->isVisible() && clock.elapsed() < 5000);
}

void save(QWidget* w, const QString& path, QStringList& written) {
    settle();
    if (w->grab().save(path)) written << path;
}
}  // namespace

QStringList saveScreenshots(MainWindow& frame, const QString& directory) {
    QStringList written;
    QDir().mkpath(directory);
    const QDir dir(directory);
    if (!frame.isVisible()) {
        frame.resize(1180, 800);
        frame.show();
    }
    settle();

    const struct {
        int mode;
        const char* file;
    } modes[] = {{1, "main_performance.png"}, {2, "main_patch.png"}, {3, "main_rhythm.png"}, {0, "main_system.png"}};
    // The mixer shown, a row chosen in each strip: part "Level", "TVF Cutoff Freq", wave "Level".
    if (auto* mixer = frame.findChild<MixerPanel*>()) {
        if (!mixer->isVisible()) frame.entry("mnuMixer")->trigger();
        for (const auto& [strip, row] : {std::pair{MixerStrip::Performance, 2}, std::pair{MixerStrip::Tone, 59},
                                         std::pair{MixerStrip::Rhythm, 1}})
            mixer->list(strip)->setCurrentCell(row, 0);
    }
    // The rhythm-mode set as "RECEIVE" on its window brings it in: the rhythm windows show received data.
    if (auto* rhythm = frame.findChild<RhythmWindow*>("RR_Rhythm")) {
        frame.SelectMode(3);
        rhythm->button(0)->click();
        waitForReceive(frame);
    }
    for (const auto& m : modes) {
        if (m.mode == 0 && !frame.child("A_SYS")) continue;
        frame.SelectMode(m.mode);
        save(&frame, dir.filePath(m.file), written);
    }

    // The bank windows on their first preset bank, whose names need no receive.
    for (auto* bank : frame.findChildren<BankWindow*>()) {
        emit bank->bankButton(1)->clicked();
        if (QListWidget* presets = bank->bankList(1)) presets->setCurrentRow(0);
    }

    // Every child window on its own (the command windows fill themselves when shown).
    const QAction* xv3080 = frame.findChild<QAction*>("mnuXV3080");
    for (QMdiSubWindow* sub : frame.mdi()->subWindowList()) {
        if (!sub->widget()) continue;
        // The zone and keyboard windows belong to the XV-88.
        const QString name = sub->widget()->objectName();
        if ((name == "D_Zones" || name == "D_ArpSel") && xv3080 && xv3080->isChecked()) continue;
        const bool wasVisible = sub->isVisible();
        sub->show();
        save(sub, dir.filePath(sub->widget()->objectName() + ".png"), written);
        if (!wasVisible) sub->hide();
    }

    // The patch navigator as performance mode shows it: the current part's patch.
    if (QMdiSubWindow* navigator = frame.child("N_Patch")) {
        frame.SelectMode(1);
        frame.ShowNameWindow(2);
        save(navigator, dir.filePath("N_Patch.png"), written);
        navigator->hide();
    }

    // The rhythm set navigator of part 10 (which plays a rhythm set), chosen in the parts grid, after its "RECEIVE".
    if (QMdiSubWindow* navigator = frame.child("N_Rhythm")) {
        frame.SelectMode(1);
        if (auto* parts = qobject_cast<PartWindow*>(frame.child("D_Part") ? frame.child("D_Part")->widget() : nullptr))
            parts->grid()->setCurrentCell(9, PartWindow::TpColumn);
        if (auto* rhythm = qobject_cast<RhythmNavigator*>(navigator->widget())) {
            rhythm->Receive();
            waitForReceive(frame);
        }
        navigator->show();
        save(navigator, dir.filePath("N_Rhythm.png"), written);
        navigator->hide();
    }

    // The frame's own dialogs (receive, progress and the others made with it).
    for (QDialog* dialog : frame.findChildren<QDialog*>(Qt::FindDirectChildrenOnly)) {
        if (dialog->objectName().isEmpty() || dialog->isVisible()) continue;
        dialog->show();
        save(dialog, dir.filePath(dialog->objectName() + ".png"), written);
        dialog->close();
    }

    frame.showHelp();
    if (HelpWindow* help = frame.helpWindow()) {
        save(help, dir.filePath("help.png"), written);
        help->hide();
    }
    {
        AboutWindow about(&frame);
        about.setAttribute(Qt::WA_DeleteOnClose, false);
        about.show();
        save(&about, dir.filePath("about.png"), written);
    }
    {
        MessageWindow box("Data file could not be loaded.", &frame);
        box.show();
        save(&box, dir.filePath("MeSBOX.png"), written);
    }
    return written;
}

}  // namespace melkora
