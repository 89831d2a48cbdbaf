/*
 * Binds the transmit window Com_Trn to the transmitter's window model. It mirrors the receive
 * window, plus a Verify option under the choices. The transmitter asks for redraws through
 * onChanged, which the destructor clears. Showing loads and activates the transmitter; hiding
 * closes it while loaded. Both steps update the window table. InstallTransmitWindows also creates
 * the write window under the same frame.
 */
#include "memory/ui/transmit_window.h"

#include <QHideEvent>

#include "memory/ui/write_window.h"
#include "shell/editor.h"
#include "shell/ui/controls.h"
#include "shell/ui/main_window.h"

namespace melkora {

TransmitWindow::TransmitWindow(Editor& editor, QWidget* parent)
    : TransferWindow("Com_Trn", "Transmit Data To XV", "TRANSMIT  DATA",
                     {[&editor]() -> const ReceiveWindowModel& { return editor.transmit.window; },
                      [&editor](int choice) { editor.transmit.Check(choice); }, [&editor] { editor.transmit.Start(); },
                      [&editor] { return editor.transmit.SecondButton(); }},
                     parent),
      editor_(editor) {
    // Bank transmits can be read back and compared; a transmit to a
    // protected instrument then says so.
    auto* verify = new QCheckBox("Verify after transmitting (reads every record back)", this);
    verify->setObjectName("Verify");
    // Starts from the editor's setting, which LoadTransferSettings can fill from preferences.
    // Toggling changes the editor only; the preferences file is not written.
    verify->setChecked(editor_.transmit.verify);
    connect(verify, &QCheckBox::toggled, this, [this](bool on) { editor_.transmit.verify = on; });
    addOption(verify);
    editor_.transmit.onChanged = [this] { refresh(); };
    refresh();
}

// onChanged captures this window, so it is cleared when the window is destroyed.
TransmitWindow::~TransmitWindow() { editor_.transmit.onChanged = nullptr; }

void TransmitWindow::openFromMenu() {
    editor_.ctx.displayInProgress = false;
    // These are reset before show(), because showEvent then loads and activates the model.
    editor_.transmit.window.lastChoice = ReceiveNone;
    show();
    raise();
    activateWindow();
}

void TransmitWindow::showEvent(QShowEvent* e) {
    editor_.transmit.Load();
    editor_.transmit.Activate();
    editor_.windows.set("Com_Trn", WindowActive);
    QDialog::showEvent(e);
}

void TransmitWindow::hideEvent(QHideEvent* e) {
    if (editor_.transmit.window.loaded) editor_.transmit.Close();
    editor_.windows.set("Com_Trn", WindowNotLoaded);
    QDialog::hideEvent(e);
}

TransmitWindow* InstallTransmitWindows(Editor& editor, MainWindow& frame) {
    auto* w = new TransmitWindow(editor, &frame);
    // The frame owns the write window; it is found later by its object name through
    // WriteWindow::of.
    new WriteWindow(editor, &frame);
    frame.bindEntry("mnuTransmit", [w] { w->openFromMenu(); });
    return w;
}

}  // namespace melkora
