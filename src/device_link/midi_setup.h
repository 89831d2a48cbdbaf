// The MIDI setup and routing: the three port objects, the choice of ports
// kept in the settings, opening and closing them, the identity test, and the
// routing of incoming MIDI (System Exclusive to the identity handler or the
// receive dispatcher, short messages to the status bar, the keyboard
// controller's notes through to the instrument on the play channel).
// The setup window only shows this state and forwards its clicks.
#pragma once

#include <string>
#include <vector>

#include "device_link/midi_port.h"
#include "ground/display_rules.h"
#include "ground/view_events.h"

namespace melkora {

class Editor;

inline constexpr const char* MidiInTag = "MIDI IN - Sysex";
inline constexpr const char* KeyboardInTag = "MIDI IN - Keyboard Controller";
inline constexpr const char* MidiOutTag = "MIDI OUT -  Sysex";
inline constexpr const char* NoteTimer = "NoteTm";


class MidiSetup : public ViewListener {
public:
    explicit MidiSetup(Editor& editor);
    ~MidiSetup() override;
    MidiSetup(const MidiSetup&) = delete;
    MidiSetup& operator=(const MidiSetup&) = delete;

    MidiInput MidiInX;
    MidiInput MIDIkbd;
    MidiOutputPort MidiOutX;

    // What the setup window shows: the entries and chosen index of the three
    // lists (cbi, cbo, cbk), the two check boxes and the button states.
    std::vector<std::string> inList, outList, kbdList;
    int cbi = -1, cbo = -1, cbk = -1;
    bool ChKbd = false;
    bool CheckThru = false;
    bool enableOn = true, disableOn = true;
    const std::string& title() const { return title_; }

    // Once at start-up: fills the lists, falls back to the first entries,
    // opens the ports and tests the link.
    void Load();
    bool loaded() const { return loaded_; }
    // At exit: closes the ports.
    void Unload();

    void EnableClicked();
    void DisableClicked();
    void TestClicked();
    void ActivateClicked(bool checked);
    void ThruClicked(bool checked);
    // The window became active: test the link again.
    void WindowActivated();

    void MIDI_x_ACTIVATE();
    void MIDI_x_DEACTIVATE();
    bool MDINopen(MidiInput& port, int index);
    bool MDINopenKbd(MidiInput& port, int index);
    void MDINclose(MidiInput& port);
    bool MDOUTopen(MidiOutputPort& port, int index);
    void MDOUTclose(MidiOutputPort& port);

    // The message-arrived handlers of the two inputs.
    void SysexInArrived();
    void KeyboardArrived();
    // The note-display timer: shows the queued texts in status field 3.
    void NoteTm();

    // ViewListener
    void setupTitle(const std::string& text) override { title_ = text; }

private:
    // Opens `port`; when it does not open, tells the user its interface could not be set.
    template <class Port>
    bool openOrReport(Port& port, int index);
    void showShort(std::uint8_t status, std::uint8_t data1, std::uint8_t data2);

    Editor& editor_;
    std::string title_ = "Midi Setup";
    std::vector<std::string> noteQueue_;
    bool loaded_ = false;
};

}  // namespace melkora
