// The progress window `RPQ`: a borderless strip with a label, a hidden
// progress bar and a close box. SendDatas names a job; 10 ms later the job
// runs (request, copy, paste or write) and the strip stays until the job's
// chain closes it. The close box hides it without stopping a chain.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QToolButton>

#include "ground/view_events.h"

namespace melkora {

class Editor;

class ProgressWindow : public QDialog, public ViewListener {
    Q_OBJECT
public:
    explicit ProgressWindow(Editor& editor, QWidget* parent = nullptr);
    ~ProgressWindow() override;

    // The progress window of the frame that holds `anyWindow`.
    static ProgressWindow* of(QWidget* anyWindow);

    // Stores the job's mode text and pass number, starts the job timer and
    // shows the window modally.
    void SendDatas(const QString& mode, int pass);

    QString mode() const { return mode_; }
    int pass() const { return pass_; }
    QString labelText() const { return label_->text(); }
    QToolButton* closeBox() const { return close_; }
    QProgressBar* progressBar() const { return bar_; }

    // ViewListener
    void progressWindowClose() override;

private:
    void runJob();

    Editor& editor_;
    QLabel* label_;
    QProgressBar* bar_;
    QToolButton* close_;
    QString mode_;
    int pass_ = 0;
};

}  // namespace melkora
