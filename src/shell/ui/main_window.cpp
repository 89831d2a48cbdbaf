#include "shell/ui/main_window.h"

#include <QStatusBar>
#include <QToolBar>

#include <QMdiSubWindow>
#include <QMessageBox>
#include <QShortcut>

#include "device_link/ui/message_windows.h"
#include "device_link/ui/midi_setup_window.h"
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

    auto* lastCommand = new QShortcut(QKeySequence(Qt::Key_Insert), this, [this] { showLastCommand(); });
    lastCommand->setContext(Qt::ApplicationShortcut);
    auto* log = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Insert), this, [this] { showMidiLog(); });
    log->setContext(Qt::ApplicationShortcut);
    // Loading the MIDI setup window opens the ports and tests the link.
    midiSetup_ = new MidiSetupWindow(editor_, mdi_);
}

MainWindow::~MainWindow() {
    editor_.events.remove(this);
    // The MIDI setup window goes last; it closes the ports.
    delete lastCom_;
    delete logMidi_;
    delete midiSetup_;
}

void MainWindow::showMidiSetup() { midiSetup_->showWindow(); }

namespace {

template <class W>
void ShowChild(QMdiArea* area, W* window) {
    QWidget* frame = window->parentWidget() ? window->parentWidget() : window;
    frame->show();
    frame->raise();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(frame)) area->setActiveSubWindow(sub);
    window->setFocus();
    window->Set_Form();
}

}  // namespace

void MainWindow::showLastCommand() {
    if (!lastCom_) {
        lastCom_ = new LastComWindow(editor_);
        mdi_->addSubWindow(lastCom_)->setAttribute(Qt::WA_DeleteOnClose, false);
    }
    ShowChild(mdi_, lastCom_);
}

void MainWindow::showMidiLog() {
    if (!logMidi_) {
        logMidi_ = new LogMidiWindow(editor_);
        auto* sub = mdi_->addSubWindow(logMidi_);
        sub->setAttribute(Qt::WA_DeleteOnClose, false);
        sub->resize(600, 400);
    }
    ShowChild(mdi_, logMidi_);
}

void MainWindow::message(const std::string& text) {
    lastMessage_ = QString::fromStdString(text);
    auto* box = new QMessageBox(QMessageBox::NoIcon, windowTitle(), lastMessage_, QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}

QString MainWindow::statusPanel(int field) const {
    return field >= 1 && field <= 4 ? panels_[field - 1]->text() : QString();
}

void MainWindow::statusField(int field, const std::string& text) {
    if (field >= 1 && field <= 4) panels_[field - 1]->setText(QString::fromStdString(text));
}

void MainWindow::messageLine(const std::string& text) { spyLab_->setText(QString::fromStdString(text)); }

}  // namespace melkora
