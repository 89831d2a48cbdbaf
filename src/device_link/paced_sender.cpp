#include "device_link/paced_sender.h"

namespace melkora {

PacedSender::PacedSender(Deliver deliver, std::chrono::microseconds perByte)
    : deliver_(std::move(deliver)), perByte_(perByte), thread_([this] { run(); }) {}

PacedSender::~PacedSender() {
    {
        const std::lock_guard lock(mutex_);
        closing_ = true;
        giveUp_ = std::chrono::steady_clock::now() + perByte_ * static_cast<long>(waitingBytes_) + LingerOnClose;
    }
    wake_.notify_all();
    thread_.join();
}

void PacedSender::send(Bytes message) {
    if (message.empty()) return;
    {
        const std::lock_guard lock(mutex_);
        waitingBytes_ += message.size();
        queue_.push_back({std::move(message), std::chrono::steady_clock::now()});
    }
    wake_.notify_all();
}

std::size_t PacedSender::waiting() const {
    const std::lock_guard lock(mutex_);
    return waitingBytes_;
}

void PacedSender::run() {
    using Clock = std::chrono::steady_clock;
    // When the cable is free again: the last message's bytes have left. It
    // is reckoned from when each message could leave rather than from when
    // this thread woke, so that late wake-ups on a busy machine do not add
    // up, but never more than `CatchUp` ahead of the real spacing.
    Clock::time_point free = Clock::now();
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return closing_ || !queue_.empty(); });
        if (queue_.empty()) return;  // closing, nothing left
        const Clock::time_point leave = std::max(free, queue_.front().at);
        // Wait for the cable; a close cuts the wait short only at its deadline.
        while (Clock::now() < leave) {
            const Clock::time_point until = closing_ ? std::min(leave, giveUp_) : leave;
            wake_.wait_until(lock, until);
            if (closing_ && Clock::now() >= giveUp_) return;
        }
        if (closing_ && Clock::now() >= giveUp_) return;
        Bytes message = std::move(queue_.front().message);
        queue_.pop_front();
        waitingBytes_ -= message.size();
        lock.unlock();
        const Clock::time_point sent = Clock::now();
        deliver_(message);
        const auto onCable = perByte_ * static_cast<long>(message.size());
        free = std::max(leave + onCable, sent + onCable - CatchUp);
        lock.lock();
    }
}

}  // namespace melkora
