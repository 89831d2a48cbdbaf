// Hardware MIDI ports through RtMidi (ALSA or JACK on Linux, CoreMIDI,
// WinMM). When no MIDI system can be opened the lists are simply empty.
#pragma once

#include <memory>

#include "device_link/midi_port.h"

class RtMidiIn;
class RtMidiOut;

namespace melkora {

// Closes and destroys an output port. RtMidi's JACK output frees its send
// buffers before it closes its client, while the client's process thread may
// still be reading them; so the port is closed first and the thread given
// a few cycles to see it closed.
void ReleaseOutput(std::unique_ptr<RtMidiOut>& port);

class RtMidiBackend : public MidiBackend {
public:
    RtMidiBackend();
    ~RtMidiBackend() override;

    std::vector<std::string> inputNames() override;
    std::vector<std::string> outputNames() override;
    std::unique_ptr<MidiInConnection> openInput(int index, Receive receive, ErrorFn onError,
                                                std::string& error) override;
    std::unique_ptr<MidiOutConnection> openOutput(int index, ErrorFn onError, std::string& error) override;

    // Why no MIDI system opened here, in the program's words ("no ALSA
    // sequencer (/dev/snd/seq) and no JACK server"); empty when one did.
    // The MIDI libraries' own error lines are kept off stderr.
    std::string unavailableReason() override;

private:
    void probe();

    bool probed_ = false;
    int api_ = 0;  // RtMidi::Api of the MIDI system in use
    std::unique_ptr<RtMidiIn> inProbe_;
    std::unique_ptr<RtMidiOut> outProbe_;
};

}  // namespace melkora
