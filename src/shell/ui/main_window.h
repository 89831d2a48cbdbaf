// The application frame: child windows in an MDI area, the toolbar with the
// message line and the four-panel status bar.
#pragma once

#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <array>

#include "shell/view_events.h"

namespace melkora {

class Editor;
class LastComWindow;
class LogMidiWindow;
class MidiSetupWindow;

class MainWindow : public QMainWindow, public ViewListener {
    Q_OBJECT
public:
    explicit MainWindow(Editor& editor, QWidget* parent = nullptr);
    ~MainWindow() override;

    QMdiArea* mdi() const { return mdi_; }
    // Status bar panel 1..4.
    QString statusPanel(int field) const;
    QString messageLineText() const { return spyLab_->text(); }

    // The MIDI setup window, loaded with the frame (menu item "&Midi Setup ").
    MidiSetupWindow* midiSetup() const { return midiSetup_; }
    void showMidiSetup();
    // "Edit Sysex Command" (Insert) and "Midi Command Log" (Shift+Insert).
    void showLastCommand();
    void showMidiLog();
    LastComWindow* lastCommandWindow() const { return lastCom_; }
    LogMidiWindow* midiLogWindow() const { return logMidi_; }
    // The last message-box text shown to the user (boxes do not block).
    QString lastMessage() const { return lastMessage_; }

    // ViewListener
    void statusField(int field, const std::string& text) override;
    void messageLine(const std::string& text) override;
    void message(const std::string& text) override;

protected:
    Editor& editor_;

private:
    QMdiArea* mdi_;
    QLabel* spyLab_;
    std::array<QLabel*, 4> panels_{};
    MidiSetupWindow* midiSetup_ = nullptr;
    LastComWindow* lastCom_ = nullptr;
    LogMidiWindow* logMidi_ = nullptr;
    QString lastMessage_;
};

}  // namespace melkora
