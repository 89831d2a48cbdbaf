// The MIDI port layer: lists of input and output ports gathered from several
// backends (hardware through RtMidi, the built-in virtual instrument, an
// in-process loopback for tests), input objects with per-status filters and a
// queue of received messages, output objects that send short and System
// Exclusive messages. Backends may call back on their own threads; every
// message and error reaches the program through the UI-thread post hook.
#pragma once

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "device_link/midi_output.h"
#include "ground/images.h"

namespace melkora {

// Runs a piece of work on the user-interface thread, later. The application
// posts to the Qt event loop; tests and the command-line tool drain a PostQueue.
using UiPost = std::function<void(std::function<void()>)>;

// Work waiting for the UI thread. post() may be called from any thread.
class PostQueue {
public:
    void post(std::function<void()> work);
    // Runs the waiting work, including work posted meanwhile, until none is
    // left or `limit` pieces have run. Returns how many ran.
    std::size_t runPending(std::size_t limit = static_cast<std::size_t>(-1));
    bool empty() const;
    // Waits until work is waiting or `deadline` has passed; true when work waits.
    bool waitUntil(std::chrono::steady_clock::time_point deadline) const;
    UiPost poster() {
        return [this](std::function<void()> work) { post(std::move(work)); };
    }

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable posted_;
    std::deque<std::function<void()>> pending_;
};

// The list index of the port that `name` names; -1 when none does. A port
// matches by its whole name first; failing that, by its port name or its
// client name, as MIDI systems list ports as "client:port" (JACK gives each
// direction its own client, "NAME" and "NAME-01"; ALSA adds the numbers
// "128:0").
int FindPort(const std::vector<std::string>& names, const std::string& name);

// Bytes a short message with this status byte has on the wire (status
// included); 0 for System Exclusive, F7, undefined system bytes and data bytes.
int ShortMessageLength(std::uint8_t status);

// An open input port: delivers messages until destroyed.
class MidiInConnection {
public:
    virtual ~MidiInConnection() = default;
};

// An open output port.
class MidiOutConnection {
public:
    virtual ~MidiOutConnection() = default;
    virtual bool send(std::span<const std::uint8_t> bytes) = 0;
};

// A source of ports. The callbacks may be called from any thread.
class MidiBackend {
public:
    using Receive = std::function<void(Bytes)>;
    using ErrorFn = std::function<void(std::string)>;
    virtual ~MidiBackend() = default;
    // Port names; a failing query ends the list.
    virtual std::vector<std::string> inputNames() = 0;
    virtual std::vector<std::string> outputNames() = 0;
    // nullptr and an error text when the port cannot be opened.
    virtual std::unique_ptr<MidiInConnection> openInput(int index, Receive receive, ErrorFn onError,
                                                        std::string& error) = 0;
    virtual std::unique_ptr<MidiOutConnection> openOutput(int index, ErrorFn onError, std::string& error) = 0;
    // Why the backend has no ports at all, when it can tell; empty otherwise.
    virtual std::string unavailableReason() { return {}; }
};

// All backends' ports as one list per direction, in backend order.
class MidiSystem {
public:
    // `first` puts the backend's ports before the others (hardware ahead of
    // the virtual instrument, so that the virtual instrument is the default
    // only when no hardware port exists).
    void addBackend(MidiBackend* backend, bool first = false);
    void removeBackend(MidiBackend* backend);

    std::vector<std::string> inputNames() const;
    std::vector<std::string> outputNames() const;
    // The backends' reasons for having no ports, joined by "; ".
    std::string unavailableReasons() const;

    struct Target {
        MidiBackend* backend;
        int index;
    };
    std::optional<Target> input(int listIndex) const;
    std::optional<Target> output(int listIndex) const;

    // How ports hand messages and errors to the UI thread; run at once when unset.
    UiPost post;
    void postToUi(std::function<void()> work) const;

private:
    std::vector<MidiBackend*> backends_;
};

// A MIDI input object: the port lists, filters, open/close, the queue of
// received messages and the message-arrived event.
class MidiInput {
public:
    MidiInput(MidiSystem& system, std::string tag);
    ~MidiInput();
    MidiInput(const MidiInput&) = delete;
    MidiInput& operator=(const MidiInput&) = delete;

    const std::string& tag() const { return tag_; }
    std::vector<std::string> portNames() const { return system_.inputNames(); }

    // True drops short messages with that status byte; System Exclusive always passes.
    std::array<bool, 256> Filter{};

    // Opens the port with this list index; on failure returns false and sets `error`.
    bool open(int deviceId, std::string* error = nullptr);
    // Closes the port, empties the queue and clears all filters.
    void close();
    bool isOpen() const { return connection_ != nullptr; }
    int deviceId() const { return deviceId_; }

    // The queue of received messages, oldest first.
    std::size_t count() const { return queue_.size(); }
    const Bytes& current() const;
    void advance();

    // The message-arrived event; while events are off messages only queue up.
    bool eventsOn() const { return eventsOn_; }
    void setEventsOn(bool on);

    std::function<void()> onMessageArrived;
    std::function<void(const std::string&)> onError;

    // Puts a received message on the queue (UI thread) and raises the event.
    void deliver(Bytes message);

private:
    // Drops the connection and the waiting messages; the filters stay.
    void disconnect();
    void raise();

    MidiSystem& system_;
    std::string tag_;
    std::unique_ptr<MidiInConnection> connection_;
    std::shared_ptr<MidiInput*> token_;  // posted work of an older opening finds it reset
    int deviceId_ = -1;
    std::deque<Bytes> queue_;
    bool eventsOn_ = true;
    bool inEvent_ = false;
    std::size_t consumed_ = 0;
};

// A MIDI output object.
class MidiOutputPort : public MidiOutput {
public:
    MidiOutputPort(MidiSystem& system, std::string tag);
    ~MidiOutputPort() override;

    const std::string& tag() const { return tag_; }
    std::vector<std::string> portNames() const { return system_.outputNames(); }

    bool open(int deviceId, std::string* error = nullptr);
    void close();
    bool isOpen() const { return connection_ != nullptr; }
    int deviceId() const { return deviceId_; }

    // Sends as many bytes as the status byte calls for.
    bool sendShort(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) override;
    bool sendSysex(const std::vector<std::uint8_t>& message) override;
    // The last System Exclusive message set on the output.
    const Bytes& lastSysex() const { return lastSysex_; }

    std::function<void(const std::string&)> onError;

private:
    MidiSystem& system_;
    std::string tag_;
    std::unique_ptr<MidiOutConnection> connection_;
    std::shared_ptr<MidiOutputPort*> token_;
    int deviceId_ = -1;
    Bytes lastSysex_;
};

}  // namespace melkora
