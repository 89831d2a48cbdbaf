/*
 * Runs the virtual instrument on a pair of RtMidi virtual ports. The constructor sends the
 * instrument's posted work to queue_, its timers to clock_ and its outgoing messages to send().
 * Arrived() only copies incoming bytes onto queue_ from the MIDI system's thread, and runUntil()
 * runs that queue and the clock on the owning thread, where read() hands each message to the
 * instrument.
 */
#include "device_link/instrument_ports.h"

#include <rtmidi/RtMidi.h>

#include "device_link/rtmidi_backend.h"
#include "device_link/virtual_instrument.h"

namespace melkora {

namespace {

// RtMidi reports a JACK server that is not running only as a warning.
void KeepWarning(RtMidiError::Type, const std::string& text, void* user) {
    *static_cast<std::string*>(user) = text;
}

const char* SystemName(RtMidi::Api api) {
    switch (api) {
        case RtMidi::UNIX_JACK: return "JACK";
        case RtMidi::LINUX_ALSA: return "ALSA";
        case RtMidi::MACOSX_CORE: return "CoreMIDI";
        case RtMidi::WINDOWS_MM: return "Windows MIDI";
        default: return "MIDI";
    }
}

}  // namespace

InstrumentPorts::InstrumentPorts(VirtualInstrument& xv) : xv_(xv) {
    xv_.setPost(queue_.poster());
    xv_.setScheduler(&clock_);
    listener_ = xv_.addListener([this](const Bytes& m) { send(m); });
}

// Closing first stops the input callback from posting; only then are the instrument's hooks into
// this object removed.
InstrumentPorts::~InstrumentPorts() {
    close();
    xv_.removeListener(listener_);
    xv_.setPost(nullptr);
    xv_.setScheduler(nullptr);
}

bool InstrumentPorts::open(const std::string& name, std::string* error) {
    close();
    std::vector<RtMidi::Api> apis;
    RtMidi::getCompiledApi(apis);
    std::string reasons;
    for (RtMidi::Api api : apis) {
        if (api == RtMidi::RTMIDI_DUMMY) continue;
        warning_.clear();
        try {
            auto in = std::make_unique<RtMidiIn>(api, name);
            // Complaints land in warning_ rather than in RtMidi's default handling, so each check
            // below can turn one into an exception that moves on to the next system.
            in->setErrorCallback(&KeepWarning, &warning_);
            warning_.clear();
            in->getPortCount();  // a MIDI system that is not there complains here
            if (!warning_.empty()) throw RtMidiError(warning_);
            auto out = std::make_unique<RtMidiOut>(api, name);
            out->setErrorCallback(&KeepWarning, &warning_);
            out->getPortCount();
            if (!warning_.empty()) throw RtMidiError(warning_);
            // RtMidi's flags keep System Exclusive and drop timing clock and active sensing.
            in->ignoreTypes(false, true, true);
            // The callback is set before the port opens, so no message can arrive without it.
            in->setCallback(&InstrumentPorts::Arrived, this);
            in->openVirtualPort(name);
            out->openVirtualPort(name);
            if (!warning_.empty()) throw RtMidiError(warning_);
            // The members take the ports only after every step succeeded; on an exception the
            // local unique_ptrs destroy the half-made ports.
            out_ = std::move(out);
            in_ = std::move(in);
            system_ = SystemName(api);
            return true;
        } catch (const RtMidiError& e) {
            // This MIDI system cannot make ports here; try the next.
            reasons += (reasons.empty() ? "" : "; ") + std::string(SystemName(api)) + ": " + e.getMessage();
        }
    }
    // Reasons read like "JACK: ...; ALSA: ..."; when the dummy system is the only one compiled,
    // none are gathered.
    if (error) *error = reasons.empty() ? "no MIDI system" : reasons;
    return false;
}

void InstrumentPorts::close() {
    if (in_) {
        try {
            in_->cancelCallback();
            in_->closePort();
        } catch (const RtMidiError&) {
        }
    }
    // Destroying the ports ends the MIDI system's thread; no callback runs after this.
    in_.reset();
    ReleaseOutput(out_);
    system_.clear();
    // Runs leftover posted work until a pass runs nothing; read() finds in_ null, so messages that
    // arrived are dropped.
    while (queue_.runPending() > 0) {
    }
}

void InstrumentPorts::Arrived(double, std::vector<unsigned char>* message, void* user) {
    if (!message || message->empty()) return;
    auto* self = static_cast<InstrumentPorts*>(user);
    // The bytes are copied because the work runs later, on the thread that calls runUntil.
    self->queue_.post([self, m = Bytes(message->begin(), message->end())] { self->read(m); });
}

void InstrumentPorts::read(const Bytes& message) {
    if (!in_) return;  // arrived before the ports closed
    // onMessage sees the message before the instrument does, so a log lists it ahead of any
    // answer.
    if (onMessage) onMessage(true, message);
    xv_.receive(message);
}

void InstrumentPorts::send(const Bytes& message) {
    if (!out_) return;
    if (onMessage) onMessage(false, message);
    try {
        out_->sendMessage(message.data(), message.size());
    } catch (const RtMidiError&) {
        // A message the system refuses is lost, as on a broken cable.
    }
}

void InstrumentPorts::runUntil(std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        // Work and due timers keep running as long as a pass finds any; only an idle pass looks at
        // the deadline.
        if (queue_.runPending() > 0 || clock_.RunDue() > 0) continue;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) return;
        auto wake = deadline;
        if (const auto due = clock_.NextDue()) wake = std::min(wake, *due);
        // Sleeps until the deadline or the next timer, whichever comes sooner; a post() wakes it
        // early.
        queue_.waitUntil(wake);
    }
}

}  // namespace melkora
