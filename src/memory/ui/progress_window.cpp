/*
 * Shows a modal, borderless strip while a named sequencer job runs. SendDatas stores the job's
 * mode and pass, arms the scheduler entry "RPQ" and shows the strip. When the scheduler calls
 * runJob, the job's label is shown and the sequencer runs the job. The strip is hidden by the
 * close box (which also ends the chain), by progressWindowClose from the editor's view events, or
 * at once when the mode names no job.
 */
#include "memory/ui/progress_window.h"

#include <QHBoxLayout>

#include "shell/editor.h"

namespace melkora {

ProgressWindow::ProgressWindow(Editor& editor, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), editor_(editor) {
    setObjectName("RPQ");
    setModal(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 3, 3, 3);
    label_ = new QLabel(this);
    label_->setObjectName("Label");
    label_->setMinimumWidth(160);
    bar_ = new QProgressBar(this);
    bar_->setObjectName("Progress");
    bar_->hide();
    close_ = new QToolButton(this);
    close_->setObjectName("CloseBox");
    close_->setText("x");
    close_->setToolTip("Close");
    close_->setAutoRaise(true);
    layout->addWidget(label_, 1);
    layout->addWidget(bar_);
    layout->addWidget(close_);
    // Closed by the user, the strip's job is given up: its end does nothing later.
    connect(close_, &QToolButton::clicked, this, [this] {
        editor_.sequencer.EndChain();
        hide();
    });
    editor_.events.add(this);
}

ProgressWindow::~ProgressWindow() {
    // The scheduler entry captures this window, so it is stopped under the same name that
    // SendDatas started it with.
    editor_.scheduler->stop("RPQ");
    editor_.events.remove(this);
}

ProgressWindow* ProgressWindow::of(QWidget* anyWindow) {
    QWidget* top = anyWindow ? anyWindow->window() : nullptr;
    while (top && top->parentWidget()) top = top->parentWidget()->window();
    return top ? top->findChild<ProgressWindow*>("RPQ") : nullptr;
}

void ProgressWindow::SendDatas(const QString& mode, int pass) {
    mode_ = mode;
    pass_ = pass;
    editor_.scheduler->start("RPQ", 10, [this] { runJob(); });
    show();
    raise();
}

void ProgressWindow::runJob() {
    const auto it = editor_.sequencer.progressJobs.find(mode_.toStdString());
    if (it == editor_.sequencer.progressJobs.end()) {
        hide();  // no such job: nothing will close the strip
        return;
    }
    label_->setText(QString::fromStdString(it->second.label));
    // Runs with the pass that SendDatas stored; the write window passes the chosen location row
    // here.
    editor_.sequencer.RunProgressJob(mode_.toStdString(), pass_);
}

void ProgressWindow::progressWindowClose() { hide(); }

}  // namespace melkora
