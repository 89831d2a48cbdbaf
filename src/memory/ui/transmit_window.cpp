#include "memory/ui/transmit_window.h"

#include <QHideEvent>
#include <QVBoxLayout>

#include "memory/ui/write_window.h"
#include "shell/editor.h"
#include "shell/ui/controls.h"
#include "shell/ui/main_window.h"

namespace melkora {

TransmitWindow::TransmitWindow(Editor& editor, QWidget* parent) : QDialog(parent), editor_(editor) {
    setObjectName("Com_Trn");
    setWindowTitle("Transmit Data To XV");
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* header = new QLabel("TRANSMIT  DATA", this);
    header->setObjectName("Header");
    header->setAlignment(Qt::AlignCenter);
    QFont big = header->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 4);
    header->setFont(big);
    layout->addWidget(header);

    // The receive window's choices, texts and tooltips.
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
            editor_.transmit.Check(code);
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

    connect(start_, &QPushButton::clicked, this, [this] { editor_.transmit.Start(); });
    connect(second_, &QPushButton::clicked, this, [this] {
        if (editor_.transmit.SecondButton()) close();
    });
    editor_.transmit.onChanged = [this] { refresh(); };
    refresh();
}

TransmitWindow::~TransmitWindow() { editor_.transmit.onChanged = nullptr; }

void TransmitWindow::openFromMenu() {
    editor_.ctx.displayInProgress = false;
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

void TransmitWindow::refresh() {
    const ReceiveWindowModel& m = editor_.transmit.window;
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

TransmitWindow* InstallTransmitWindows(Editor& editor, MainWindow& frame) {
    auto* w = new TransmitWindow(editor, &frame);
    new WriteWindow(editor, &frame);
    frame.bindEntry("mnuTransmit", [w] { w->openFromMenu(); });
    return w;
}

}  // namespace melkora
