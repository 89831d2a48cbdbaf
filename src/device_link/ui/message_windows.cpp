#include "device_link/ui/message_windows.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QVBoxLayout>

#include "device_link/message_log.h"
#include "shell/editor.h"

namespace melkora {

namespace {

// The window's frame when it sits in the child area, else the window itself.
QWidget* FrameOf(QWidget* w) {
    return w->parentWidget() && w->parentWidget()->inherits("QMdiSubWindow") ? w->parentWidget() : w;
}

// Esc hides the window (or its frame).
bool CloseOnEscape(QWidget* w, QKeyEvent* event) {
    if (event->key() != Qt::Key_Escape) return false;
    FrameOf(w)->hide();
    return true;
}

constexpr int TwipsPerPixel = 15;

// Runs `refill` whenever `w` is activated: as a window of its own, or as a
// child window of the frame when its frame becomes the active child.
template <class Window>
void RefillOnActivation(Window* w, QEvent* event) {
    if (event->type() == QEvent::WindowActivate) w->Set_Form();
    if (event->type() == QEvent::ParentChange)
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
            QObject::connect(sub, &QMdiSubWindow::aboutToActivate, w, &Window::Set_Form, Qt::UniqueConnection);
}

}  // namespace

LastComWindow::LastComWindow(Editor& editor, QWidget* parent) : QWidget(parent), editor_(editor) {
    setObjectName("LastCom");
    setWindowTitle("Edit Sysex Command");
    auto* label = new QLabel("Last Sysex Command Sent To XV:", this);
    label->setObjectName("Label1");
    text_ = new QLineEdit(this);
    text_->setObjectName("Text1");
    text_->setMinimumWidth(520);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(text_);
}

void LastComWindow::Set_Form() { text_->setText(QString::fromStdString(LastCommandText(editor_.link.lastSysex()))); }

bool LastComWindow::event(QEvent* event) {
    RefillOnActivation(this, event);
    return QWidget::event(event);
}

void LastComWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Set_Form();
}

void LastComWindow::keyPressEvent(QKeyEvent* event) {
    if (!CloseOnEscape(this, event)) QWidget::keyPressEvent(event);
}

LogMidiWindow::LogMidiWindow(Editor& editor, QWidget* parent) : QWidget(parent), editor_(editor) {
    setObjectName("LogMidi");
    setWindowTitle("Midi Command Log");
    text_ = new QPlainTextEdit(this);
    text_->setObjectName("Text1");
    text_->setReadOnly(true);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    resize(560, 360);
}

void LogMidiWindow::Set_Form() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The log's lines end in CR LF; the text box shows one line per message.
    QString text = QString::fromStdString(MidiLogText(editor_.link.history()));
    text.replace("\r\n", "\n");
    text_->setPlainText(text);
    QApplication::restoreOverrideCursor();
}

bool LogMidiWindow::event(QEvent* event) {
    RefillOnActivation(this, event);
    return QWidget::event(event);
}

void LogMidiWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Set_Form();
}

void LogMidiWindow::keyPressEvent(QKeyEvent* event) {
    if (!CloseOnEscape(this, event)) QWidget::keyPressEvent(event);
}

void LogMidiWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The text box stays 120 twips narrower and 600 twips lower than the
    // window, measured with its frame and title bar.
    const QWidget* frame = FrameOf(this);
    const int w = std::min(width(), frame->width() - 120 / TwipsPerPixel);
    const int h = std::min(height(), frame->height() - 600 / TwipsPerPixel);
    text_->setGeometry(0, 0, std::max(0, w), std::max(0, h));
}

}  // namespace melkora
