// The virtual instrument on real MIDI ports: one virtual input and one
// virtual output port of the MIDI system (the ALSA sequencer or a JACK
// server), both called by one name, so that any MIDI program, this editor
// among them, finds it like a hardware instrument. The system's callback
// thread only queues what arrives; the instrument reads it, answers and
// sends on the thread that runs the ports.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "device_link/midi_port.h"
#include "ground/scheduler.h"

class RtMidiIn;
class RtMidiOut;

namespace melkora {

class VirtualInstrument;

class InstrumentPorts {
public:
    // The instrument sends its answers through this object's queue, and over
    // this object's clock when its wire is modelled.
    explicit InstrumentPorts(VirtualInstrument& xv);
    ~InstrumentPorts();
    InstrumentPorts(const InstrumentPorts&) = delete;
    InstrumentPorts& operator=(const InstrumentPorts&) = delete;

    // Opens both ports on the first MIDI system that can make virtual ports;
    // false and the reason when none can.
    bool open(const std::string& name, std::string* error = nullptr);
    // Closes both ports; what arrived and was not yet read is dropped.
    void close();
    bool isOpen() const { return in_ != nullptr; }
    // The MIDI system the ports are on ("JACK", "ALSA"), empty while closed.
    const std::string& systemName() const { return system_; }

    // Reads what arrived and runs the instrument's wire timers as they fall
    // due, until `deadline`; wakes at once when a message arrives. Call it
    // from one thread, the one that owns the instrument.
    void runUntil(std::chrono::steady_clock::time_point deadline);

    // Every message read (incoming true) and sent, on the running thread.
    std::function<void(bool incoming, const Bytes& message)> onMessage;

private:
    // Called on the MIDI system's thread with what arrived.
    static void Arrived(double stamp, std::vector<unsigned char>* message, void* self);
    void read(const Bytes& message);
    void send(const Bytes& message);

    VirtualInstrument& xv_;
    PostQueue queue_;
    SteadyScheduler clock_;
    int listener_ = -1;
    std::string system_;
    std::string warning_;  // the MIDI system's last complaint
    // Declared last: the ports go first, and with them the system's thread.
    std::unique_ptr<RtMidiOut> out_;
    std::unique_ptr<RtMidiIn> in_;
};

}  // namespace melkora
