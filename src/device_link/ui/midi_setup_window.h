// The MIDI setup window MIDI_IOI: chooses the three ports, opens and closes
// them and tests the link. It shows the state of MidiSetup and forwards the
// user's clicks to it.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QWidget>

#include "ground/view_events.h"

namespace melkora {

class Editor;

// Hands work to the Qt event loop; safe to call from any thread.
void PostToQtLoop(std::function<void()> work);

class MidiSetupWindow : public QWidget, public ViewListener {
    Q_OBJECT
public:
    explicit MidiSetupWindow(Editor& editor, QWidget* parent = nullptr);
    // Closes the ports.
    ~MidiSetupWindow() override;

    // The frame's child window that holds this one.
    void attach(QMdiSubWindow* sub);
    // Once at start-up: opens the ports and sends the identity request.
    void Load();

    QMdiSubWindow* subWindow() const { return sub_; }
    // Shows and activates the window (menu item "&Midi Setup ").
    void showWindow();

    QComboBox* cbi;
    QComboBox* cbo;
    QComboBox* cbk;
    QCheckBox* CheckThru;
    QCheckBox* ChKbd;
    QPushButton* Enable_IO;
    QPushButton* Disable_IO;
    QPushButton* Test_IO;
    QPushButton* Exit_IO;

    // Fills the controls from the model.
    void refresh();

    // ViewListener
    void setupTitle(const std::string& text) override;

private:
    Editor& editor_;
    QMdiSubWindow* sub_ = nullptr;
};

}  // namespace melkora
