#include "device_link/rtmidi_backend.h"

#include <rtmidi/RtMidi.h>
#include <alsa/asoundlib.h>
#include <jack/jack.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <thread>

#include "device_link/paced_sender.h"

namespace melkora {

namespace {

constexpr const char* ClientName = "Melkora";

void SilentAlsa(const char*, int, const char*, int, const char*, ...) {}
void SilentJack(const char*) {}

// The MIDI libraries print their errors on stderr (ALSA without a sequencer,
// JACK without a server, RtMidi before it throws); the program says what
// matters in its own words. Opening a MIDI system runs with this in scope.
class QuietMidiLibraries {
public:
    QuietMidiLibraries() : cerr_(std::cerr.rdbuf(nullptr)) {
        static std::once_flag once;
        std::call_once(once, [] {
            snd_lib_error_set_handler(&SilentAlsa);
            jack_set_error_function(&SilentJack);
            jack_set_info_function(&SilentJack);
        });
    }
    ~QuietMidiLibraries() {
        std::cerr.rdbuf(cerr_);
        std::cerr.clear();
    }
    QuietMidiLibraries(const QuietMidiLibraries&) = delete;
    QuietMidiLibraries& operator=(const QuietMidiLibraries&) = delete;

private:
    std::streambuf* cerr_;
};
constexpr auto JackSettle = std::chrono::milliseconds(50);

void ReportError(RtMidiError::Type type, const std::string& text, void* user) {
    if (type == RtMidiError::WARNING || type == RtMidiError::DEBUG_WARNING) return;
    auto* onError = static_cast<MidiBackend::ErrorFn*>(user);
    if (onError && *onError) (*onError)(text);
}

template <class Port>
std::vector<std::string> PortNames(Port* port) {
    std::vector<std::string> names;
    if (!port) return names;
    try {
        const unsigned n = port->getPortCount();
        for (unsigned i = 0; i < n; ++i) {
            std::string name = port->getPortName(i);
            if (name.empty()) break;  // a failing query ends the list
            names.push_back(std::move(name));
        }
    } catch (const RtMidiError&) {
    }
    return names;
}

}  // namespace

void ReleaseOutput(std::unique_ptr<RtMidiOut>& port) {
    if (!port) return;
    bool jack = false;
    try {
        jack = port->getCurrentApi() == RtMidi::UNIX_JACK;
        port->closePort();
    } catch (const RtMidiError&) {
    }
    if (jack) std::this_thread::sleep_for(JackSettle);
    port.reset();
}

namespace {

class RtInConnection : public MidiInConnection {
public:
    RtInConnection(std::unique_ptr<RtMidiIn> port, MidiBackend::Receive receive, MidiBackend::ErrorFn onError)
        : port_(std::move(port)), receive_(std::move(receive)), onError_(std::move(onError)) {}
    ~RtInConnection() override {
        open_.store(false, std::memory_order_release);
        try {
            port_->cancelCallback();
            port_->closePort();
        } catch (const RtMidiError&) {
        }
        // A callback already running on the MIDI system's thread ends before
        // the port is gone; only then may the receiver it calls go.
        port_.reset();
    }
    bool start(int index, std::string& error) {
        // The MIDI system's thread runs from the port's creation on; it
        // sees this object's members only through this flag.
        open_.store(true, std::memory_order_release);
        try {
            port_->setErrorCallback(&ReportError, &onError_);
            port_->ignoreTypes(false, false, false);
            port_->setCallback(&RtInConnection::arrived, this);
            port_->openPort(static_cast<unsigned>(index), "Melkora In");
            return port_->isPortOpen() || (error = "port could not be opened", false);
        } catch (const RtMidiError& e) {
            error = e.getMessage();
            return false;
        }
    }

private:
    static void arrived(double, std::vector<unsigned char>* message, void* user) {
        if (!message || message->empty()) return;
        auto* self = static_cast<RtInConnection*>(user);
        if (!self->open_.load(std::memory_order_acquire)) return;
        self->receive_(Bytes(message->begin(), message->end()));
    }

    std::atomic<bool> open_{false};
    std::unique_ptr<RtMidiIn> port_;
    MidiBackend::Receive receive_;
    MidiBackend::ErrorFn onError_;
};

// Messages leave through a paced sender: never faster than a MIDI cable.
class RtOutConnection : public MidiOutConnection {
public:
    RtOutConnection(std::unique_ptr<RtMidiOut> port, MidiBackend::ErrorFn onError)
        : port_(std::move(port)), onError_(std::move(onError)) {}
    ~RtOutConnection() override {
        sender_.reset();  // what waits goes out first, for a moment
        ReleaseOutput(port_);
    }
    bool start(int index, std::string& error) {
        try {
            port_->setErrorCallback(&ReportError, &onError_);
            port_->openPort(static_cast<unsigned>(index), "Melkora Out");
            if (!port_->isPortOpen()) {
                error = "port could not be opened";
                return false;
            }
            // JACK takes a new connection into its graph at the start of a
            // later cycle; what is sent before that goes nowhere. Waiting
            // covers two cycles of up to 1024 frames at 44.1 kHz.
            if (port_->getCurrentApi() == RtMidi::UNIX_JACK) std::this_thread::sleep_for(JackSettle);
            sender_ = std::make_unique<PacedSender>([this](const Bytes& m) { deliver(m); });
            return true;
        } catch (const RtMidiError& e) {
            error = e.getMessage();
            return false;
        }
    }
    bool send(std::span<const std::uint8_t> bytes) override {
        if (!sender_) return false;
        sender_->send(Bytes(bytes.begin(), bytes.end()));
        return true;
    }

private:
    // On the sender's thread; errors reach the program through onError_.
    void deliver(const Bytes& m) {
        try {
            port_->sendMessage(m.data(), m.size());
        } catch (const RtMidiError& e) {
            if (onError_) onError_(e.getMessage());
        }
    }

    std::unique_ptr<RtMidiOut> port_;
    MidiBackend::ErrorFn onError_;
    std::unique_ptr<PacedSender> sender_;
};

// Opens port `index` of the probed MIDI system as a new connection; nullptr
// and an error text when there is no system or the port does not open.
template <class Connection, class Port, class... Callbacks>
std::unique_ptr<Connection> OpenConnection(bool available, int api, int index, std::string& error,
                                           Callbacks&&... callbacks) {
    if (!available) {
        error = "no MIDI system";
        return nullptr;
    }
    try {
        QuietMidiLibraries quiet;
        auto port = std::make_unique<Port>(static_cast<RtMidi::Api>(api), ClientName);
        auto c = std::make_unique<Connection>(std::move(port), std::forward<Callbacks>(callbacks)...);
        if (!c->start(index, error)) return nullptr;
        return c;
    } catch (const RtMidiError& e) {
        error = e.getMessage();
        return nullptr;
    }
}

}  // namespace

RtMidiBackend::RtMidiBackend() = default;
RtMidiBackend::~RtMidiBackend() = default;

void RtMidiBackend::probe() {
    if (probed_) return;
    probed_ = true;
    // Take the first MIDI system that opens and has ports. A system without
    // ports is left alone: JACK without its server cannot open a port at all.
    QuietMidiLibraries quiet;
    std::vector<RtMidi::Api> apis;
    RtMidi::getCompiledApi(apis);
    for (RtMidi::Api api : apis) {
        try {
            auto in = std::make_unique<RtMidiIn>(api, ClientName);
            // A JACK output made without a running server leaks its buffers;
            // without input ports there is no server worth asking.
            if (api == RtMidi::UNIX_JACK && in->getPortCount() == 0) continue;
            auto out = std::make_unique<RtMidiOut>(api, ClientName);
            if (in->getPortCount() + out->getPortCount() == 0) continue;
            inProbe_ = std::move(in);
            outProbe_ = std::move(out);
            api_ = api;
            return;
        } catch (const RtMidiError&) {
            // This MIDI system is not available here; try the next.
        }
    }
}

std::string RtMidiBackend::unavailableReason() {
    probe();
    if (inProbe_) return {};
    std::error_code ec;
    return std::filesystem::exists("/dev/snd/seq", ec) ? "no MIDI ports (ALSA sequencer) and no JACK server"
                                                       : "no ALSA sequencer (/dev/snd/seq) and no JACK server";
}

std::vector<std::string> RtMidiBackend::inputNames() {
    probe();
    return PortNames(inProbe_.get());
}

std::vector<std::string> RtMidiBackend::outputNames() {
    probe();
    return PortNames(outProbe_.get());
}

std::unique_ptr<MidiInConnection> RtMidiBackend::openInput(int index, Receive receive, ErrorFn onError,
                                                           std::string& error) {
    probe();
    return OpenConnection<RtInConnection, RtMidiIn>(inProbe_ != nullptr, api_, index, error, std::move(receive),
                                                    std::move(onError));
}

std::unique_ptr<MidiOutConnection> RtMidiBackend::openOutput(int index, ErrorFn onError, std::string& error) {
    probe();
    return OpenConnection<RtOutConnection, RtMidiOut>(outProbe_ != nullptr, api_, index, error, std::move(onError));
}

}  // namespace melkora
