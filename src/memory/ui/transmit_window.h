// The transmit window `Com_Trn` ("TRANSMIT  DATA"): the receive window's five
// choices, "START", the second button ("CANCEL", "STOP" or "EXIT"), a status
// line and a progress bar, all read from the transmitter's window model.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <array>

namespace melkora {

class Editor;
class MainWindow;
class TransferProgress;

class TransmitWindow : public QDialog {
    Q_OBJECT
public:
    explicit TransmitWindow(Editor& editor, QWidget* parent = nullptr);
    ~TransmitWindow() override;

    void openFromMenu();

    QCheckBox* choiceBox(int choice) const { return boxes_.at(choice); }
    QPushButton* startButton() const { return start_; }
    QPushButton* secondButton() const { return second_; }
    QString statusLine() const { return status_->text(); }
    TransferProgress* progressBar() const { return bar_; }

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

// Creates the transmit window and the write window for `frame` (which owns
// them) and binds the menu entry "&Transmit Data To XV".
TransmitWindow* InstallTransmitWindows(Editor& editor, MainWindow& frame);

}  // namespace melkora
