/*
 * Connects the editor's three MIDI port objects to the stored port settings, the setup window's
 * state and the editor's event bus. Load() checks the stored indexes against the port lists, falls
 * back to the first entry when one is out of range, and opens the ports. The Enable, Disable and
 * Activate clicks copy the window's choices into the settings before reopening or closing the
 * ports. Incoming data takes two paths: identity replies and other System Exclusive go to the link
 * or the receive hook, and keyboard controller messages are forwarded to the output.
 */
#include "device_link/midi_setup.h"

#include "shell/editor.h"

namespace melkora {

namespace {

// The ports chosen in the window's lists become the settings.
void TakeChoices(const MidiSetup& setup, PortSettings& s) {
    // The window indexes are copied as they are, so -1 from an empty list is stored too.
    s.inputPort = setup.cbi;
    s.outputPort = setup.cbo;
    s.keyboardPort = setup.cbk;
}

}  // namespace

// Reporting port errors, switching input events and the link's output all depend on this object,
// so the destructor must undo each hookup.
MidiSetup::MidiSetup(Editor& editor)
    : MidiInX(editor.midiSystem, MidiInTag),
      MIDIkbd(editor.midiSystem, KeyboardInTag),
      MidiOutX(editor.midiSystem, MidiOutTag),
      editor_(editor) {
    editor_.events.add(this);
    editor_.link.setOutput(&MidiOutX);
    MidiInX.onMessageArrived = [this] { SysexInArrived(); };
    MIDIkbd.onMessageArrived = [this] { KeyboardArrived(); };
    auto reporter = [this](const std::string& tag) {
        return [this, tag](const std::string& text) { editor_.events.message(tag + "\n" + text); };
    };
    MidiInX.onError = reporter(MidiInTag);
    MIDIkbd.onError = reporter(KeyboardInTag);
    MidiOutX.onError = reporter(MidiOutTag);
    editor_.setMidiInputEvents = [this](bool on) { MidiInX.setEventsOn(on); };
}

MidiSetup::~MidiSetup() {
    editor_.setMidiInputEvents = nullptr;
    editor_.events.remove(this);
    // The link's output is cleared only if it is still this object's port, so an output set by
    // someone else is left alone.
    if (editor_.link.output() == &MidiOutX) editor_.link.setOutput(nullptr);
}

template <class Port>
bool MidiSetup::openOrReport(Port& port, int index) {
    if (port.open(index)) return true;
    editor_.events.message(port.tag() + "\nInterface could not be set!");
    return false;
}

// Load() must run before the window's clicks, because it fills the lists and the indexes they use.
void MidiSetup::Load() {
    PortSettings& s = editor_.ports;
    editor_.virtualXV.setScheduler(editor_.scheduler);
    ChKbd = s.keyboardActivate;
    CheckThru = s.channelThru;

    outList = MidiOutX.portNames();
    inList = MidiInX.portNames();
    kbdList = inList;

    auto entry0 = [](const std::vector<std::string>& list) { return list.empty() ? std::string() : list[0]; };
    auto fits = [](const std::vector<std::string>& list, int index) {
        return !list.empty() && index >= 0 && index < static_cast<int>(list.size());
    };
    // With two inputs and a stored inputPort of 3, the user is told, cbi becomes 0 and the setting
    // is reset to 0.
    if (fits(inList, s.inputPort)) {
        cbi = s.inputPort;
    } else {
        editor_.events.message(std::string(MidiInTag) + "\nMidi IN Interface not set! Default to " + entry0(inList));
        cbi = inList.empty() ? -1 : 0;
        s.inputPort = 0;
    }
    // kbdList is a copy of inList, so it is checked the same way. A bad keyboard index only turns
    // the keyboard off, without a message, and keyboardPort keeps its old value.
    if (fits(kbdList, s.keyboardPort)) {
        cbk = s.keyboardPort;
    } else {
        cbk = kbdList.empty() ? -1 : 0;
        ChKbd = false;
    }
    if (fits(outList, s.outputPort)) {
        cbo = s.outputPort;
    } else {
        editor_.events.message(std::string(MidiOutTag) + "\nMidi OUT Interface not set! Default to " +
                               entry0(outList));
        cbo = outList.empty() ? -1 : 0;
        s.outputPort = 0;
    }
    loaded_ = true;
    MIDI_x_ACTIVATE();
    editor_.link.SendIdentityRequest();
}

void MidiSetup::Unload() {
    MIDI_x_DEACTIVATE();
    editor_.scheduler->stop(NoteTimer);
    noteQueue_.clear();
    loaded_ = false;
}

// The ports open from the settings, not from the window's lists. Callers that want the window's
// choices copy them into the settings first, as EnableClicked() does.
void MidiSetup::MIDI_x_ACTIVATE() {
    // Closing first lets this run again while the ports are open, without opening them twice.
    MIDI_x_DEACTIVATE();
    const PortSettings& s = editor_.ports;
    MDINopen(MidiInX, s.inputPort);
    if (ChKbd) MDINopenKbd(MIDIkbd, s.keyboardPort);
    MDOUTopen(MidiOutX, s.outputPort);
}

void MidiSetup::MIDI_x_DEACTIVATE() {
    MDINclose(MidiInX);
    MDINclose(MIDIkbd);
    MDOUTclose(MidiOutX);
}

bool MidiSetup::MDINopen(MidiInput& port, int index) {
    // From the instrument only control changes, note ons and System Exclusive.
    for (int status = 0; status < 256; ++status)
        port.Filter[status] = !((status >= 0xB0 && status <= 0xBF) || (status >= 0x90 && status <= 0x9F));
    return openOrReport(port, index);
}

bool MidiSetup::MDINopenKbd(MidiInput& port, int index) {
    // From the keyboard everything but clock, tick and active sensing.
    port.Filter.fill(false);
    port.Filter[0xF8] = port.Filter[0xF9] = port.Filter[0xFE] = true;
    return openOrReport(port, index);
}

void MidiSetup::MDINclose(MidiInput& port) {
    if (port.isOpen()) port.close();
    port.Filter.fill(false);
}

bool MidiSetup::MDOUTopen(MidiOutputPort& port, int index) {
    return openOrReport(port, index);
}

void MidiSetup::MDOUTclose(MidiOutputPort& port) {
    if (port.isOpen()) port.close();
}

// The order matters: the choices go into the settings before activation reads them, and the check
// boxes are saved only after the ports are reopened.
void MidiSetup::EnableClicked() {
    enableOn = false;
    disableOn = true;
    PortSettings& s = editor_.ports;
    TakeChoices(*this, s);
    MIDI_x_ACTIVATE();
    s.keyboardActivate = ChKbd;
    s.channelThru = CheckThru;
    if (editor_.writeSettings) editor_.writeSettings();
    editor_.link.SendIdentityRequest();
}

void MidiSetup::DisableClicked() {
    disableOn = false;
    enableOn = true;
    TakeChoices(*this, editor_.ports);
    MIDI_x_DEACTIVATE();
    editor_.link.SendIdentityRequest();
}

void MidiSetup::TestClicked() { editor_.link.SendIdentityRequest(); }

void MidiSetup::WindowActivated() { editor_.link.SendIdentityRequest(); }

void MidiSetup::ActivateClicked(bool checked) {
    ChKbd = checked;
    // Both lists hold the same entries, so equal indexes mean the same physical port, for example
    // cbi 1 and cbk 1.
    if (checked && cbi == cbk) {
        editor_.events.message("Setting Keyboard Controller and Midi In XV to the same port is not allowed!");
        ChKbd = false;
    } else {
        // Unchecking closes the keyboard port through "Enable " as well.
        for (int channel = 0; channel < 16; ++channel)
            MidiOutX.sendShort(static_cast<std::uint8_t>(0xB0 + channel), 0x7B, 0x00);
        EnableClicked();
    }
    editor_.ports.keyboardActivate = ChKbd;
}

void MidiSetup::ThruClicked(bool checked) {
    CheckThru = checked;
    editor_.ports.channelThru = checked;
}

// A status of 0x93 shows as "KBD Ch:4:" plus the note name. A note off clears the field, and any
// other message shows its second data byte.
void MidiSetup::showShort(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) {
    std::string text;
    const int kind = status & 0xF0;
    if (kind == 0x90) text = "KBD Ch:" + std::to_string((status & 0x0F) + 1) + ":" + NoteName(data1);
    else if (kind == 0x80) text.clear();
    else if (kind == 0xB0) text = "CNT: " + std::to_string(data1) + ":" + std::to_string(data2);
    else text = std::to_string(data2);
    editor_.events.statusField(2, text);
}

void MidiSetup::SysexInArrived() {
    MidiInput& in = MidiInX;
    while (in.count() > 0) {
        const Bytes& m = in.current();
        // Only System Exclusive of 8 or more bytes takes this path. A shorter one falls through to
        // showShort().
        if (m[0] == 0xF0 && m.size() >= 8) {
            // The copy is taken before advance(), so the handlers get the message whatever
            // advance() does to the current entry.
            const Bytes message = m;
            in.advance();
            if (message[1] == 0x7E) {
                editor_.events.statusField(1, "ON-LINE");
                editor_.link.DeviceInq(message);
            } else if (editor_.onIncomingSysex) {
                editor_.onIncomingSysex(message);
            }
            continue;
        }
        // A short message. A backlog of them is dropped so that only the
        // latest are shown; System Exclusive messages waiting behind are kept.
        while (in.count() >= 4 && in.current()[0] != 0xF0) in.advance();
        // If skipping stopped at a System Exclusive message, the top of the loop handles it.
        if (in.current()[0] == 0xF0 && in.current().size() >= 8) continue;
        const Bytes& s = in.current();
        showShort(s[0], s.size() > 1 ? s[1] : 0, s.size() > 2 ? s[2] : 0);
        in.advance();
    }
}

void MidiSetup::KeyboardArrived() {
    MidiInput& in = MIDIkbd;
    while (in.count() > 0) {
        // The message is copied and the input advanced before sending, so each message is consumed
        // even when it is skipped.
        const Bytes m = in.current();
        in.advance();
        // System Exclusive from the keyboard is not passed on: the output
        // sends short messages only and a cut message would hang the instrument.
        if (m[0] == 0xF0) continue;
        std::uint8_t status = m[0];
        const std::uint8_t data1 = m.size() > 1 ? m[1] : 0;
        const std::uint8_t data2 = m.size() > 2 ? m[2] : 0;
        // Without thru, channel messages move to the play channel. For example, 0x91 with
        // playChannel 4 becomes 0x94.
        if (status >= 0x80 && status <= 0xEF && !CheckThru)
            status = static_cast<std::uint8_t>((status & 0xF0) | (editor_.ctx.playChannel & 0x0F));
        noteQueue_.push_back(" Ext-Kbd Chn: " + std::to_string((status & 0x0F) + 1) + " Note: " + NoteName(data1));
        // The timer restarts with each message, so the texts pile up in noteQueue_ and NoteTm()
        // shows them together.
        editor_.scheduler->start(NoteTimer, 1, [this] { NoteTm(); });
        MidiOutX.sendShort(status, data1, data2);
    }
}

void MidiSetup::NoteTm() {
    for (const std::string& text : noteQueue_) editor_.events.statusField(3, text);
    noteQueue_.clear();
}

}  // namespace melkora
