#include "memory/ui/receive_window.h"

#include <QHideEvent>
#include <QVBoxLayout>

#include "memory/ui/progress_window.h"
#include "shell/editor.h"
#include "shell/ui/controls.h"
#include "shell/ui/main_window.h"

namespace melkora {

ReceiveWindow::ReceiveWindow(Editor& editor, QWidget* parent) : QDialog(parent), editor_(editor) {
    setObjectName("Com_Rec");
    setWindowTitle("Receive Data From XV");
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* header = new QLabel("RECEIVE  DATA", this);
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
        box->setObjectName(QString("Check%1").arg(c.code));
        if (*c.tip) box->setToolTip(c.tip);
        const int code = c.code;
        connect(box, &QCheckBox::clicked, this, [this, code] {
            if (refreshing_) return;
            editor_.sequencer.ReceiveCheck(code);
            refresh();  // a click never leaves a box checked that the model did not choose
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

    connect(start_, &QPushButton::clicked, this, [this] { editor_.sequencer.ReceiveStart(); });
    connect(second_, &QPushButton::clicked, this, [this] {
        if (editor_.sequencer.ReceiveSecondButton()) close();
    });
    editor_.events.add(this);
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
    if (isVisible() && !editor_.sequencer.receive.loaded) {
        close();
        return;
    }
    refresh();
}

void ReceiveWindow::statusText(const std::string& text) {
    if (editor_.sequencer.receive.loaded) status_->setText(QString::fromStdString(text));
}

void ReceiveWindow::refresh() {
    const ReceiveWindowModel& m = editor_.sequencer.receive;
    refreshing_ = true;
    for (int code = ReceivePerformanceBank; code <= ReceiveAllUser; ++code) boxes_[code]->setChecked(m.choice == code);
    boxes_[ReceivePerformanceBuffer]->setEnabled(m.bufferChoiceEnabled);
    start_->setEnabled(m.startEnabled);
    second_->setText(QString::fromStdString(m.secondButton));
    status_->setText(QString::fromStdString(m.statusLine));
    bar_->setMax(m.maximum);
    bar_->setProgress(m.progressBar);
    refreshing_ = false;
}

ReceiveWindows InstallReceiveWindows(Editor& editor, MainWindow& frame) {
    ReceiveWindows w{new ReceiveWindow(editor, &frame), new ProgressWindow(editor, &frame)};
    frame.bindEntry("mnuReceive", [receive = w.receive] { receive->openFromMenu(); });
    return w;
}

}  // namespace melkora
