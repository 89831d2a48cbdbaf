// The two message views: "Edit Sysex Command" (LastCom), the last System
// Exclusive message put on the output, and "Midi Command Log" (LogMidi), the
// history of sent messages. Both refill when shown and each time they are
// activated (brought to the front), and close with Esc.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

namespace melkora {

class Editor;

class LastComWindow : public QWidget {
    Q_OBJECT
public:
    explicit LastComWindow(Editor& editor, QWidget* parent = nullptr);
    // Shows the last message sent.
    void Set_Form();
    QLineEdit* text() const { return text_; }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    Editor& editor_;
    QLineEdit* text_;
};

class LogMidiWindow : public QWidget {
    Q_OBJECT
public:
    explicit LogMidiWindow(Editor& editor, QWidget* parent = nullptr);
    // Lists the sent-message history, oldest first.
    void Set_Form();
    QPlainTextEdit* text() const { return text_; }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    Editor& editor_;
    QPlainTextEdit* text_;
};

}  // namespace melkora
