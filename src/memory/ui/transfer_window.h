// What the receive and transmit windows share: a heading, the five choices,
// "START", the second button ("CANCEL", "STOP" or "EXIT"), a status line, a
// progress bar and the rate under it, everything shown from a transfer's
// window model.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <array>
#include <functional>

namespace melkora {

struct ReceiveWindowModel;
class TransferProgress;

class TransferWindow : public QDialog {
    Q_OBJECT
public:
    // What the controls do, on the transfer's model.
    struct Actions {
        std::function<const ReceiveWindowModel&()> model;
        std::function<void(int choice)> check;
        std::function<void()> start;
        std::function<bool()> second;  // true: the window closes
    };
    TransferWindow(const char* objectName, const char* title, const char* heading, Actions actions,
                   QWidget* parent = nullptr);

    // The check box of a choice code (1..5).
    QCheckBox* choiceBox(int choice) const { return boxes_.at(choice); }
    QPushButton* startButton() const { return start_; }
    QPushButton* secondButton() const { return second_; }
    QString statusLine() const { return status_->text(); }
    // Bytes done, rate and time left.
    QString rateLine() const { return rate_->text(); }
    TransferProgress* progressBar() const { return bar_; }

protected:
    // Shows the model; a click never leaves a box checked that the model did not choose.
    void refresh();
    void setStatusLine(const QString& text) { status_->setText(text); }
    // A control of the window's own under the choices.
    void addOption(QWidget* option);

private:
    Actions actions_;
    std::array<QCheckBox*, 6> boxes_{};  // by choice code; 0 unused
    QPushButton* start_;
    QPushButton* second_;
    QLabel* status_;
    QLabel* rate_;
    TransferProgress* bar_;
    bool refreshing_ = false;
};

}  // namespace melkora
