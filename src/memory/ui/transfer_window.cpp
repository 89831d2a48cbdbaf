/*
 * Builds the dialog shared by the receive and transmit windows and drives it only through the four
 * Actions functions. A check box click calls check with its choice code, then refresh. refresh
 * re-reads the model and sets every box, both buttons, the status, the progress and the rate from
 * it, so the model alone decides what is shown. The refreshing_ flag makes clicks handled during
 * refresh do nothing. Subclasses insert their own controls under the choices with addOption.
 */
#include "memory/ui/transfer_window.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "memory/sequencer.h"
#include "shell/ui/controls.h"

namespace melkora {

TransferWindow::TransferWindow(const char* objectName, const char* title, const char* heading, Actions actions,
                               QWidget* parent)
    : QDialog(parent), actions_(std::move(actions)) {
    setObjectName(objectName);
    setWindowTitle(title);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* header = new QLabel(heading, this);
    header->setObjectName("Header");
    header->setAlignment(Qt::AlignCenter);
    QFont big = header->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 4);
    header->setFont(big);
    layout->addWidget(header);

    // From the top, with their choice codes.
    const struct {
        int code;
        const char* caption;
        const char* tip;
    } choices[] = {
        {ReceivePerformanceBuffer, "All Performance Buffer Data", ""},
        {ReceivePerformanceBank, "Performance User Bank", "Receiving Time Aprx: 1 min 52 sec"},
        {ReceivePatchBank, "Patch User Bank", "Receiving Time Aprx: 66 sec to 2 min"},
        {ReceiveRhythmBank, "Rhythm User Bank", "Receiving Time Aprx: 33 sec."},
        {ReceiveAllUser, "All User Data", ""},
    };
    for (const auto& c : choices) {
        auto* box = new QCheckBox(c.caption, this);
        // The object name is Check plus the code, and boxes_ is indexed by the same code, so
        // choiceBox(code) and the name agree.
        box->setObjectName(QString("Check%1").arg(c.code));
        // An empty tip leaves the box without a tool tip.
        if (*c.tip) box->setToolTip(c.tip);
        const int code = c.code;
        connect(box, &QCheckBox::clicked, this, [this, code] {
            // Ignoring clicks while refreshing_ is set keeps refresh from feeding its own box
            // changes back into check.
            if (refreshing_) return;
            actions_.check(code);
            refresh();
        });
        boxes_[code] = box;
        layout->addWidget(box);
    }
    auto* buttons = new QHBoxLayout;
    start_ = new QPushButton("START", this);
    start_->setObjectName("Start");
    second_ = new QPushButton("CANCEL", this);
    second_->setObjectName("Second");
    buttons->addWidget(start_);
    buttons->addWidget(second_);
    layout->addLayout(buttons);
    status_ = new QLabel(this);
    status_->setObjectName("StatusLine");
    status_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    status_->setMinimumWidth(320);
    layout->addWidget(status_);
    bar_ = new TransferProgress(this);
    bar_->setObjectName("Progress");
    bar_->setTextVisible(false);
    layout->addWidget(bar_);
    rate_ = new QLabel(this);
    rate_->setObjectName("RateLine");
    layout->addWidget(rate_);

    connect(start_, &QPushButton::clicked, this, [this] { actions_.start(); });
    connect(second_, &QPushButton::clicked, this, [this] {
        // second decides whether the window closes; close() then leads to the subclass's
        // hideEvent.
        if (actions_.second()) close();
    });
}

void TransferWindow::refresh() {
    const ReceiveWindowModel& m = actions_.model();
    // The flag is set around every control update and cleared only at the end.
    refreshing_ = true;
    for (int code = ReceivePerformanceBank; code <= ReceiveAllUser; ++code) boxes_[code]->setChecked(m.choice == code);
    boxes_[ReceivePerformanceBuffer]->setEnabled(m.bufferChoiceEnabled);
    start_->setEnabled(m.startEnabled);
    second_->setText(QString::fromStdString(m.secondButton));
    status_->setText(QString::fromStdString(m.statusLine));
    bar_->setMax(m.maximum);
    bar_->setProgress(m.progressBar);
    rate_->setText(QString::fromStdString(m.rateLine));
    refreshing_ = false;
}

void TransferWindow::addOption(QWidget* option) {
    auto* box = static_cast<QVBoxLayout*>(layout());
    // Each option is inserted directly under the ReceiveAllUser box, so a later option lands above
    // earlier ones. This relies on layout() being the QVBoxLayout built by the constructor.
    box->insertWidget(box->indexOf(boxes_[ReceiveAllUser]) + 1, option);
}

}  // namespace melkora
