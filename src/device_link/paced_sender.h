// Hands messages to a MIDI port from a thread of its own, no faster than a
// MIDI cable carries them (31,250 baud: 320 microseconds a byte). A USB
// interface or an instrument that takes data at cable speed then loses
// nothing however fast the program produces it, the MIDI system's own
// buffers never overflow, and the caller never waits.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "ground/images.h"

namespace melkora {

class PacedSender {
public:
    using Deliver = std::function<void(const Bytes&)>;
    static constexpr std::chrono::microseconds CablePerByte{320};

    explicit PacedSender(Deliver deliver, std::chrono::microseconds perByte = CablePerByte);
    // What is queued still goes out: for as long as the cable takes for it,
    // and `LingerOnClose` more; the rest is dropped.
    ~PacedSender();
    PacedSender(const PacedSender&) = delete;
    PacedSender& operator=(const PacedSender&) = delete;

    static constexpr std::chrono::milliseconds LingerOnClose{2000};
    // How much sooner than its bytes' time on the cable after the message
    // before a message may leave, to make up for a late wake-up (a few
    // bytes, which any interface buffers).
    static constexpr std::chrono::microseconds CatchUp{2000};

    void send(Bytes message);
    // Bytes waiting to go out.
    std::size_t waiting() const;

private:
    void run();

    Deliver deliver_;
    const std::chrono::microseconds perByte_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    struct Queued {
        Bytes message;
        std::chrono::steady_clock::time_point at;  // when it was handed over
    };
    std::deque<Queued> queue_;
    std::size_t waitingBytes_ = 0;
    bool closing_ = false;
    std::chrono::steady_clock::time_point giveUp_;
    std::thread thread_;
};

}  // namespace melkora
