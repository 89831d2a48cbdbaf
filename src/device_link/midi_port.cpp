/*
 * Joins MIDI backends into one port list per direction and wraps their connections as input and
 * output objects. Backend callbacks may come on any thread, so messages and errors go through
 * MidiSystem::postToUi. They reach the object only while the token_ of that opening is alive,
 * because closing or reopening resets it. On the UI thread MidiInput filters and queues each
 * message and raises onMessageArrived, whose handler reads current() and calls advance().
 * PostQueue serves as the post hook where no Qt loop runs.
 */
#include "device_link/midi_port.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace melkora {

void PostQueue::post(std::function<void()> work) {
    {
        std::lock_guard lock(mutex_);
        pending_.push_back(std::move(work));
    }
    // Notifying after the lock is released lets a woken waiter take the mutex at once.
    posted_.notify_all();
}

bool PostQueue::waitUntil(std::chrono::steady_clock::time_point deadline) const {
    std::unique_lock lock(mutex_);
    // The predicate guards against spurious wakeups and returns at once when work is already
    // waiting.
    return posted_.wait_until(lock, deadline, [this] { return !pending_.empty(); });
}

std::size_t PostQueue::runPending(std::size_t limit) {
    std::size_t ran = 0;
    while (ran < limit) {
        std::function<void()> work;
        {
            std::lock_guard lock(mutex_);
            if (pending_.empty()) break;
            work = std::move(pending_.front());
            pending_.pop_front();
        }
        // Work runs outside the lock, so it may post more, which this same call then picks up.
        work();
        ++ran;
    }
    return ran;
}

bool PostQueue::empty() const {
    std::lock_guard lock(mutex_);
    return pending_.empty();
}

namespace {

// "client:port" split at the first colon, with a trailing " 128:0" of
// client and port numbers removed; no client when there is no colon.
std::pair<std::string_view, std::string_view> ClientAndPort(std::string_view full) {
    // Example: in "Midi Through:Port-0 14:0" the last word "14:0" is a numeric pair and is cut,
    // giving client "Midi Through" and port "Port-0"; a last word such as "v2" stays.
    const auto space = full.rfind(' ');
    if (space != std::string_view::npos) {
        const std::string_view numbers = full.substr(space + 1);
        const auto colon = numbers.find(':');
        const auto digits = [](std::string_view d) {
            return !d.empty() && std::all_of(d.begin(), d.end(), [](char c) { return c >= '0' && c <= '9'; });
        };
        if (colon != std::string_view::npos && digits(numbers.substr(0, colon)) && digits(numbers.substr(colon + 1)))
            full = full.substr(0, space);
    }
    const auto colon = full.find(':');
    if (colon == std::string_view::npos) return {{}, full};
    return {full.substr(0, colon), full.substr(colon + 1)};
}

// A client name without the "-01" that makes a second client of one name unique.
std::string_view BaseClient(std::string_view client) {
    const auto dash = client.rfind('-');
    // Without a dash, with a dash at the end or with non-digits after it, the name stays:
    // "NAME-01" gives "NAME", and "NAME-x1" stays as it is.
    if (dash == std::string_view::npos || dash + 1 == client.size()) return client;
    for (std::size_t i = dash + 1; i < client.size(); ++i)
        if (client[i] < '0' || client[i] > '9') return client;
    return client.substr(0, dash);
}

}  // namespace

int FindPort(const std::vector<std::string>& names, const std::string& name) {
    if (name.empty()) return -1;
    const auto exact = std::find(names.begin(), names.end(), name);
    if (exact != names.end()) return static_cast<int>(exact - names.begin());
    // Port-name matches are tried over the whole list before any client match.
    for (std::size_t i = 0; i < names.size(); ++i)
        if (ClientAndPort(names[i]).second == name) return static_cast<int>(i);
    // Example: for names {"XV:in 128:0"} and name "XV", neither the whole name nor port "in"
    // matches, but client "XV" does, giving 0.
    for (std::size_t i = 0; i < names.size(); ++i) {
        const auto [client, port] = ClientAndPort(names[i]);
        if (!client.empty() && (client == name || BaseClient(client) == name)) return static_cast<int>(i);
    }
    return -1;
}

int ShortMessageLength(std::uint8_t status) {
    // Examples: 0x90 gives 3, 0xC5 and 0xD0 give 2, 0xE0 gives 3, 0xF0 and 0xF7 give 0, 0xF8 gives
    // 1.
    if (status < 0x80) return 0;
    if (status < 0xC0) return 3;
    if (status < 0xE0) return 2;
    if (status < 0xF0) return 3;
    switch (status) {
        case 0xF1: case 0xF3: return 2;
        case 0xF2: return 3;
        case 0xF6: case 0xF8: case 0xF9: case 0xFA: case 0xFB: case 0xFC: case 0xFD: case 0xFE: case 0xFF: return 1;
        default: return 0;
    }
}

// ---- MidiSystem -------------------------------------------------------------

void MidiSystem::addBackend(MidiBackend* backend, bool first) {
    // A null or already-added backend is ignored, so one backend's ports never appear twice.
    if (!backend || std::find(backends_.begin(), backends_.end(), backend) != backends_.end()) return;
    if (first) backends_.insert(backends_.begin(), backend);
    else backends_.push_back(backend);
}

void MidiSystem::removeBackend(MidiBackend* backend) { std::erase(backends_, backend); }

namespace {

// One direction's port names of a backend.
using PortNames = std::vector<std::string> (MidiBackend::*)();

std::vector<std::string> AllNames(const std::vector<MidiBackend*>& backends, PortNames names) {
    std::vector<std::string> all;
    for (MidiBackend* b : backends) {
        auto more = (b->*names)();
        all.insert(all.end(), more.begin(), more.end());
    }
    return all;
}

std::optional<MidiSystem::Target> Locate(const std::vector<MidiBackend*>& backends, PortNames names,
                                         int listIndex) {
    // Walks the backends, subtracting each port count: with 2 ports in the first and 3 in the
    // second, list index 3 is index 1 of the second; past the end gives nullopt.
    if (listIndex < 0) return std::nullopt;
    for (MidiBackend* b : backends) {
        const int n = static_cast<int>((b->*names)().size());
        if (listIndex < n) return MidiSystem::Target{b, listIndex};
        listIndex -= n;
    }
    return std::nullopt;
}

}  // namespace

std::vector<std::string> MidiSystem::inputNames() const { return AllNames(backends_, &MidiBackend::inputNames); }

std::vector<std::string> MidiSystem::outputNames() const { return AllNames(backends_, &MidiBackend::outputNames); }

std::string MidiSystem::unavailableReasons() const {
    std::string reasons;
    for (MidiBackend* b : backends_)
        if (const std::string r = b->unavailableReason(); !r.empty()) reasons += (reasons.empty() ? "" : "; ") + r;
    return reasons;
}

std::optional<MidiSystem::Target> MidiSystem::input(int listIndex) const {
    return Locate(backends_, &MidiBackend::inputNames, listIndex);
}

std::optional<MidiSystem::Target> MidiSystem::output(int listIndex) const {
    return Locate(backends_, &MidiBackend::outputNames, listIndex);
}

namespace {

// Hands a port's errors to its owner's onError on the UI thread, as long as
// the opening that `weak` belongs to is still current.
template <class Port>
MidiBackend::ErrorFn ErrorForwarder(const MidiSystem& system, std::weak_ptr<Port*> weak) {
    // Holds a plain pointer to the system, which must outlive the connection; once the token is
    // reset, a posted error does nothing.
    return [weak, system = &system](std::string message) {
        system->postToUi([weak, m = std::move(message)] {
            if (auto self = weak.lock())
                if ((*self)->onError) (*self)->onError(m);
        });
    };
}

}  // namespace

void MidiSystem::postToUi(std::function<void()> work) const {
    // Without a hook the work runs at once on the caller's thread, which may be the backend's
    // thread.
    if (post) post(std::move(work));
    else work();
}

// ---- MidiInput --------------------------------------------------------------

MidiInput::MidiInput(MidiSystem& system, std::string tag) : system_(system), tag_(std::move(tag)) {}

MidiInput::~MidiInput() {
    // The connection goes first so the backend stops calling back; resetting the token then voids
    // work already posted.
    connection_.reset();
    token_.reset();
}

bool MidiInput::open(int deviceId, std::string* error) {
    disconnect();  // the filters set before opening stay
    std::string text;
    const auto target = system_.input(deviceId);
    if (!target) {
        if (error) *error = "no input port " + std::to_string(deviceId);
        return false;
    }
    // A fresh token for each opening: work posted by the previous connection holds a weak pointer
    // to the old token, which disconnect() reset.
    token_ = std::make_shared<MidiInput*>(this);
    std::weak_ptr<MidiInput*> weak = token_;
    const MidiSystem* system = &system_;
    auto receive = [weak, system](Bytes message) {
        system->postToUi([weak, m = std::move(message)]() mutable {
            if (auto self = weak.lock()) (*self)->deliver(std::move(m));
        });
    };
    connection_ = target->backend->openInput(target->index, receive, ErrorForwarder(system_, weak), text);
    if (!connection_) {
        // On failure the token is dropped, and deviceId_ keeps the -1 that disconnect() set.
        token_.reset();
        if (error) *error = text;
        return false;
    }
    deviceId_ = deviceId;
    return true;
}

void MidiInput::disconnect() {
    connection_.reset();
    token_.reset();
    deviceId_ = -1;
    // Messages still waiting belong to the old port and are dropped.
    queue_.clear();
}

void MidiInput::close() {
    disconnect();
    // Unlike disconnect(), close() also clears every filter.
    Filter.fill(false);
}

const Bytes& MidiInput::current() const {
    static const Bytes none;
    return queue_.empty() ? none : queue_.front();
}

void MidiInput::advance() {
    if (!queue_.empty()) {
        queue_.pop_front();
        // consumed_ lets raise() tell whether the handler took a message.
        ++consumed_;
    }
}

void MidiInput::setEventsOn(bool on) {
    eventsOn_ = on;
    // Turning events back on raises at once for messages queued while they were off.
    if (on && !queue_.empty()) raise();
}

void MidiInput::deliver(Bytes message) {
    if (message.empty() || message[0] < 0x80) return;  // no status byte: not a message
    // The filter is keyed by the whole status byte, channel included: Filter[0x90] drops note-ons
    // on the first channel only.
    if (message[0] != 0xF0 && Filter[message[0]]) return;
    queue_.push_back(std::move(message));
    raise();
}

void MidiInput::raise() {
    // The handler drains the queue; a message arriving while it runs waits
    // for its loop instead of starting the handler again.
    if (!eventsOn_ || inEvent_ || !onMessageArrived) return;
    inEvent_ = true;
    while (!queue_.empty() && eventsOn_) {
        const std::size_t before = consumed_;
        onMessageArrived();
        // Calling the handler again for a message it left would repeat forever, so the loop stops;
        // turning events off inside the handler also ends it.
        if (consumed_ == before) break;  // the handler left the queue alone
    }
    inEvent_ = false;
}

// ---- MidiOutputPort ---------------------------------------------------------

MidiOutputPort::MidiOutputPort(MidiSystem& system, std::string tag) : system_(system), tag_(std::move(tag)) {}

MidiOutputPort::~MidiOutputPort() {
    connection_.reset();
    token_.reset();
}

bool MidiOutputPort::open(int deviceId, std::string* error) {
    // Closing first means a failed open leaves the object closed, not still on its old port.
    close();
    std::string text;
    const auto target = system_.output(deviceId);
    if (!target) {
        if (error) *error = "no output port " + std::to_string(deviceId);
        return false;
    }
    token_ = std::make_shared<MidiOutputPort*>(this);
    connection_ = target->backend->openOutput(target->index, ErrorForwarder(system_, std::weak_ptr(token_)), text);
    if (!connection_) {
        token_.reset();
        if (error) *error = text;
        return false;
    }
    deviceId_ = deviceId;
    return true;
}

void MidiOutputPort::close() {
    connection_.reset();
    token_.reset();
    deviceId_ = -1;
}

bool MidiOutputPort::sendShort(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) {
    const int length = ShortMessageLength(status);
    // A status without a fixed length, such as 0xF0 or a data byte, sends nothing.
    if (!connection_ || length == 0) return false;
    // Data bytes are masked to seven bits, and only `length` bytes go out: sendShort(0xC0, 5,
    // 0x85) sends C0 05.
    const std::uint8_t bytes[3] = {status, static_cast<std::uint8_t>(data1 & 0x7F),
                                   static_cast<std::uint8_t>(data2 & 0x7F)};
    return connection_->send(std::span<const std::uint8_t>(bytes, static_cast<std::size_t>(length)));
}

bool MidiOutputPort::sendSysex(const std::vector<std::uint8_t>& message) {
    // The message is recorded before the checks, so lastSysex() shows it even when nothing was
    // sent.
    lastSysex_ = message;
    if (!connection_ || message.empty()) return false;
    return connection_->send(message);
}

}  // namespace melkora
