// The receive window `Com_Rec` ("RECEIVE  DATA"): five choices, "START",
// the second button ("CANCEL", "STOP" or "EXIT"), a status line and a
// progress bar. Everything it shows comes from the sequencer's receive model.
#pragma once

#include "ground/view_events.h"
#include "memory/ui/transfer_window.h"

namespace melkora {

class Editor;
class MainWindow;
class ProgressWindow;

class ReceiveWindow : public TransferWindow, public ViewListener {
    Q_OBJECT
public:
    explicit ReceiveWindow(Editor& editor, QWidget* parent = nullptr);
    ~ReceiveWindow() override;

    // What the menu entry does: clears the display flag and the last choice,
    // then shows the window modally.
    void openFromMenu();

    // ViewListener
    void receiveWindowChanged() override;
    void statusText(const std::string& text) override;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    Editor& editor_;
};

struct ReceiveWindows {
    ReceiveWindow* receive;
    ProgressWindow* progress;
};
// Creates the receive window and the progress window for `frame` (which owns
// them) and binds the menu entry "&Receive Data From XV".
ReceiveWindows InstallReceiveWindows(Editor& editor, MainWindow& frame);

}  // namespace melkora
