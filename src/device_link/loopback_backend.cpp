/*
 * Fakes MIDI ports in memory. Each open connection is an entry in inputs_ or outputs_ under a
 * never-reused id, and destroying the In or Out object erases that entry, which is how a port
 * closes. Out::send records the message in sent_ and hands it to every open input of the same
 * index.
 */
#include "device_link/loopback_backend.h"

namespace melkora {

class LoopbackBackend::In : public MidiInConnection {
public:
    In(LoopbackBackend& owner, int id) : owner_(owner), id_(id) {}
    ~In() override { owner_.inputs_.erase(id_); }

private:
    LoopbackBackend& owner_;
    int id_;
};

class LoopbackBackend::Out : public MidiOutConnection {
public:
    Out(LoopbackBackend& owner, int id, int index) : owner_(owner), id_(id), index_(index) {}
    ~Out() override { owner_.outputs_.erase(id_); }
    // The message is recorded before delivery, so a receiver already finds it in sent(); sending
    // always reports success.
    bool send(std::span<const std::uint8_t> bytes) override {
        Bytes message(bytes.begin(), bytes.end());
        owner_.sent_[index_].push_back(message);
        owner_.inject(index_, message);
        return true;
    }

private:
    LoopbackBackend& owner_;
    int id_;
    int index_;
};

// refuse is declared before names_, so it is sized from the parameter before the move; every port
// opens until a test sets its entry.
LoopbackBackend::LoopbackBackend(std::vector<std::string> names)
    : refuse(names.size(), false), names_(std::move(names)), sent_(names_.size()) {}

LoopbackBackend::~LoopbackBackend() = default;

std::unique_ptr<MidiInConnection> LoopbackBackend::openInput(int index, Receive receive, ErrorFn onError,
                                                             std::string& error) {
    // An out-of-range index and a refused port fail with the same text.
    if (index < 0 || index >= static_cast<int>(names_.size()) || refuse[index]) {
        error = "port refused";
        return nullptr;
    }
    const int id = nextId_++;
    inputs_[id] = {index, std::move(receive), std::move(onError)};
    return std::make_unique<In>(*this, id);
}

std::unique_ptr<MidiOutConnection> LoopbackBackend::openOutput(int index, ErrorFn onError, std::string& error) {
    if (index < 0 || index >= static_cast<int>(names_.size()) || refuse[index]) {
        error = "port refused";
        return nullptr;
    }
    const int id = nextId_++;
    outputs_[id] = {index, nullptr, std::move(onError)};
    return std::make_unique<Out>(*this, id, index);
}

void LoopbackBackend::inject(int index, const Bytes& message) {
    const auto copy = inputs_;  // a receiver may close its port
    // Because of the copy, an input closed by an earlier receiver still gets this message.
    for (const auto& [id, e] : copy)
        if (e.index == index && e.receive) e.receive(message);
}

void LoopbackBackend::raiseError(int index, const std::string& text) {
    // The same copy lets an error handler close ports while the loop runs.
    for (auto* endpoints : {&inputs_, &outputs_}) {
        const auto copy = *endpoints;
        for (const auto& [id, e] : copy)
            if (e.index == index && e.onError) e.onError(text);
    }
}

const std::vector<Bytes>& LoopbackBackend::sent(int index) const {
    static const std::vector<Bytes> none;
    // An unknown index gives a shared empty list.
    return index >= 0 && index < static_cast<int>(sent_.size()) ? sent_[index] : none;
}

void LoopbackBackend::clearSent() {
    for (auto& s : sent_) s.clear();
}

int LoopbackBackend::openInputs(int index) const {
    int n = 0;
    // Counts live entries: two inputs opened on port 0, one of them since destroyed, gives 1.
    for (const auto& [id, e] : inputs_) n += e.index == index;
    return n;
}

}  // namespace melkora
