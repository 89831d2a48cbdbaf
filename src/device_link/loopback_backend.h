// In-process MIDI ports for tests: each named port exists as an input and an
// output; what is sent on an output arrives at the input of the same name.
// A test can also play the part of an outside device with inject().
#pragma once

#include <map>

#include "device_link/midi_port.h"

namespace melkora {

class LoopbackBackend : public MidiBackend {
public:
    explicit LoopbackBackend(std::vector<std::string> names);
    ~LoopbackBackend() override;

    std::vector<std::string> inputNames() override { return names_; }
    std::vector<std::string> outputNames() override { return names_; }
    std::unique_ptr<MidiInConnection> openInput(int index, Receive receive, ErrorFn onError,
                                                std::string& error) override;
    std::unique_ptr<MidiOutConnection> openOutput(int index, ErrorFn onError, std::string& error) override;

    // Delivers a message to every open input of port `index`.
    void inject(int index, const Bytes& message);
    // Raises the error event of every open input and output of port `index`.
    void raiseError(int index, const std::string& text);
    // Every message sent on output `index`, oldest first.
    const std::vector<Bytes>& sent(int index) const;
    void clearSent();
    // Ports that refuse to open.
    std::vector<bool> refuse;
    int openInputs(int index) const;

private:
    struct Endpoint {
        int index;
        Receive receive;
        ErrorFn onError;
    };
    class In;
    class Out;

    std::vector<std::string> names_;
    std::map<int, Endpoint> inputs_;   // by connection id
    std::map<int, Endpoint> outputs_;
    std::vector<std::vector<Bytes>> sent_;
    int nextId_ = 0;
};

}  // namespace melkora
