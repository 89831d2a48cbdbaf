#include "shell/ui/main_window.h"

#include <QStatusBar>
#include <QToolBar>

#include "shell/editor.h"

namespace melkora {

MainWindow::MainWindow(Editor& editor, QWidget* parent) : QMainWindow(parent), editor_(editor) {
    setWindowTitle("Melkora");
    mdi_ = new QMdiArea(this);
    mdi_->setBackground(QColor(128, 128, 128));
    setCentralWidget(mdi_);

    auto* bar = addToolBar("Modes");
    bar->setObjectName("SSBAR");
    bar->setMovable(false);
    spyLab_ = new QLabel(bar);
    spyLab_->setObjectName("SpyLab");
    spyLab_->setMinimumWidth(400);
    bar->addWidget(spyLab_);

    const int widths[4] = {90, 200, 260, 0};
    for (int i = 0; i < 4; ++i) {
        panels_[i] = new QLabel(this);
        panels_[i]->setObjectName(QString("Stat%1").arg(i + 1));
        panels_[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        if (widths[i]) panels_[i]->setMinimumWidth(widths[i]);
        statusBar()->addWidget(panels_[i], i == 3 ? 1 : 0);
    }
    statusBar()->setSizeGripEnabled(true);
    editor_.events.add(this);
}

MainWindow::~MainWindow() { editor_.events.remove(this); }

QString MainWindow::statusPanel(int field) const {
    return field >= 1 && field <= 4 ? panels_[field - 1]->text() : QString();
}

void MainWindow::statusField(int field, const std::string& text) {
    if (field >= 1 && field <= 4) panels_[field - 1]->setText(QString::fromStdString(text));
}

void MainWindow::messageLine(const std::string& text) { spyLab_->setText(QString::fromStdString(text)); }

}  // namespace melkora
