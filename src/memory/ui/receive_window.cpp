/*
 * Binds the receive window Com_Rec to the sequencer's receive model and records its state in the
 * editor's window table. The shared TransferWindow gets four actions: the model to show,
 * ReceiveCheck for a choice, ReceiveStart, and ReceiveSecondButton, whose true result closes the
 * window. Showing loads and activates the receive side; hiding closes it while it is still loaded.
 * View events redraw the window, or close it.
 */
#include "memory/ui/receive_window.h"

#include <QHideEvent>

#include "memory/ui/progress_window.h"
#include "shell/editor.h"
#include "shell/ui/controls.h"
#include "shell/ui/main_window.h"

namespace melkora {

ReceiveWindow::ReceiveWindow(Editor& editor, QWidget* parent)
    : TransferWindow("Com_Rec", "Receive Data From XV", "RECEIVE  DATA",
                     {[&editor]() -> const ReceiveWindowModel& { return editor.sequencer.receive; },
                      [&editor](int choice) { editor.sequencer.ReceiveCheck(choice); }, [&editor] { editor.sequencer.ReceiveStart(); },
                      [&editor] { return editor.sequencer.ReceiveSecondButton(); }},
                     parent),
      editor_(editor) {
    editor_.events.add(this);
    // Draws the model once, so the controls match it before the first show.
    refresh();
}

ReceiveWindow::~ReceiveWindow() { editor_.events.remove(this); }

void ReceiveWindow::openFromMenu() {
    editor_.sequencer.ReceiveOpenFromMenu();
    show();
    raise();
    activateWindow();
}

// The window is modal: it is activated once, when it is shown.
void ReceiveWindow::showEvent(QShowEvent* e) {
    editor_.sequencer.ReceiveLoad();
    editor_.sequencer.ReceiveActivate();
    editor_.windows.set("Com_Rec", WindowActive);
    QDialog::showEvent(e);
}

// Closing, Escape and the buttons all end in a hide.
void ReceiveWindow::hideEvent(QHideEvent* e) {
    if (editor_.sequencer.receive.loaded) editor_.sequencer.ReceiveClose();
    editor_.windows.set("Com_Rec", WindowNotLoaded);
    QDialog::hideEvent(e);
}

void ReceiveWindow::receiveWindowChanged() {
    // If the sequencer unloads the model while the window is open, close() reaches hideEvent,
    // which then skips ReceiveClose because loaded is already false.
    if (isVisible() && !editor_.sequencer.receive.loaded) {
        close();
        return;
    }
    refresh();
}

void ReceiveWindow::statusText(const std::string& text) {
    // Status text that arrives while the model is not loaded is dropped.
    if (editor_.sequencer.receive.loaded) setStatusLine(QString::fromStdString(text));
}

ReceiveWindows InstallReceiveWindows(Editor& editor, MainWindow& frame) {
    ReceiveWindows w{new ReceiveWindow(editor, &frame), new ProgressWindow(editor, &frame)};
    frame.bindEntry("mnuReceive", [receive = w.receive] { receive->openFromMenu(); });
    return w;
}

}  // namespace melkora
