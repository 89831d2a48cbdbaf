// The receive window `Com_Rec` ("RECEIVE  DATA"): five choices, "START",
// the second button ("CANCEL", "STOP" or "EXIT"), a status line and a
// progress bar. Everything it shows comes from the sequencer's receive model.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <array>

#include "ground/view_events.h"

namespace melkora {

class Editor;
class MainWindow;
class TransferProgress;
class ProgressWindow;

class ReceiveWindow : public QDialog, public ViewListener {
    Q_OBJECT
public:
    explicit ReceiveWindow(Editor& editor, QWidget* parent = nullptr);
    ~ReceiveWindow() override;

    // What the menu entry does: clears the display flag and the last choice,
    // then shows the window modally.
    void openFromMenu();

    // The check box of a choice code (1..5).
    QCheckBox* choiceBox(int choice) const { return boxes_.at(choice); }
    QPushButton* startButton() const { return start_; }
    QPushButton* secondButton() const { return second_; }
    QString statusLine() const { return status_->text(); }
    TransferProgress* progressBar() const { return bar_; }

    // ViewListener
    void receiveWindowChanged() override;
    void statusText(const std::string& text) override;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void refresh();

    Editor& editor_;
    std::array<QCheckBox*, 6> boxes_{};  // by choice code; 0 unused
    QPushButton* start_;
    QPushButton* second_;
    QLabel* status_;
    TransferProgress* bar_;
    bool refreshing_ = false;
};

struct ReceiveWindows {
    ReceiveWindow* receive;
    ProgressWindow* progress;
};
// Creates the receive window and the progress window for `frame` (which owns
// them) and binds the menu entry "&Receive Data From XV".
ReceiveWindows InstallReceiveWindows(Editor& editor, MainWindow& frame);

}  // namespace melkora
