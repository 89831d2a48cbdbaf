// The transmit window `Com_Trn` ("TRANSMIT  DATA"): the receive window's five
// choices, "START", the second button ("CANCEL", "STOP" or "EXIT"), a status
// line and a progress bar, all read from the transmitter's window model.
#pragma once

#include "memory/ui/transfer_window.h"

namespace melkora {

class Editor;
class MainWindow;

class TransmitWindow : public TransferWindow {
    Q_OBJECT
public:
    explicit TransmitWindow(Editor& editor, QWidget* parent = nullptr);
    ~TransmitWindow() override;

    void openFromMenu();

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    Editor& editor_;
};

// Creates the transmit window and the write window for `frame` (which owns
// them) and binds the menu entry "&Transmit Data To XV".
TransmitWindow* InstallTransmitWindows(Editor& editor, MainWindow& frame);

}  // namespace melkora
