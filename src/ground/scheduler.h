// Named single-shot timers. Starting a timer that is already pending
// restarts it. The application runs them on Qt timers; tests advance a
// manual clock; the command-line tool runs them on the steady clock.
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace melkora {

class Scheduler {
public:
    virtual ~Scheduler() = default;
    virtual void start(const std::string& name, int milliseconds, std::function<void()> action) = 0;
    // The same with a delay in microseconds; a scheduler that counts whole
    // milliseconds rounds it up.
    virtual void startMicros(const std::string& name, long micros, std::function<void()> action) {
        start(name, static_cast<int>((std::max(micros, 0L) + 999) / 1000), std::move(action));
    }
    virtual void stop(const std::string& name) = 0;
    virtual bool pending(const std::string& name) const = 0;
};

// A clock that moves only when told to; it keeps microseconds.
class ManualScheduler : public Scheduler {
public:
    void start(const std::string& name, int milliseconds, std::function<void()> action) override {
        startMicros(name, milliseconds * 1000L, std::move(action));
    }
    void startMicros(const std::string& name, long micros, std::function<void()> action) override {
        timers_[name] = {nowMicros_ + micros, std::move(action)};
    }
    void stop(const std::string& name) override { timers_.erase(name); }
    bool pending(const std::string& name) const override { return timers_.count(name) != 0; }

    // Moves the clock on and runs every timer that falls due, in time order.
    void advance(long milliseconds) { advanceMicros(milliseconds * 1000); }
    void advanceMicros(long micros) {
        const long until = nowMicros_ + micros;
        while (runNext(until)) {
        }
        nowMicros_ = until;
    }
    // Moves the clock to the earliest pending timer and runs it; false when
    // no timer is pending.
    bool runNext() { return runNext(-1); }
    // Runs timers until none is pending (timers may start further timers).
    void runAll(int limit = 1000000) {
        while (!timers_.empty() && limit-- > 0) advance(1000000);
    }
    long now() const { return nowMicros_ / 1000; }
    long nowMicros() const { return nowMicros_; }

private:
    // The earliest timer due at or before `until` (any timer when until < 0).
    bool runNext(long until) {
        auto next = timers_.end();
        for (auto it = timers_.begin(); it != timers_.end(); ++it)
            if ((until < 0 || it->second.due <= until) && (next == timers_.end() || it->second.due < next->second.due))
                next = it;
        if (next == timers_.end()) return false;
        nowMicros_ = std::max(nowMicros_, next->second.due);
        auto action = std::move(next->second.action);
        timers_.erase(next);
        action();
        return true;
    }
    struct Timer {
        long due;
        std::function<void()> action;
    };
    long nowMicros_ = 0;
    std::map<std::string, Timer> timers_;
};

// Timers on the steady clock, run by whoever waits: the command-line tool's
// wait loop calls RunDue and sleeps until NextDue.
class SteadyScheduler : public Scheduler {
public:
    using Clock = std::chrono::steady_clock;

    void start(const std::string& name, int milliseconds, std::function<void()> action) override {
        startMicros(name, milliseconds * 1000L, std::move(action));
    }
    void startMicros(const std::string& name, long micros, std::function<void()> action) override {
        timers_[name] = {Clock::now() + std::chrono::microseconds(micros), std::move(action)};
    }
    void stop(const std::string& name) override { timers_.erase(name); }
    bool pending(const std::string& name) const override { return timers_.count(name) != 0; }

    // Runs every timer that is due now, earliest first; returns how many ran.
    int RunDue() {
        int ran = 0;
        for (;;) {
            auto next = earliest();
            if (next == timers_.end() || next->second.due > Clock::now()) return ran;
            auto action = std::move(next->second.action);
            timers_.erase(next);
            action();
            ++ran;
        }
    }
    // When the earliest pending timer falls due; nullopt when none is pending.
    std::optional<Clock::time_point> NextDue() const {
        auto next = const_cast<SteadyScheduler*>(this)->earliest();
        if (next == timers_.end()) return std::nullopt;
        return next->second.due;
    }

private:
    struct Timer {
        Clock::time_point due;
        std::function<void()> action;
    };
    std::map<std::string, Timer>::iterator earliest() {
        auto next = timers_.end();
        for (auto it = timers_.begin(); it != timers_.end(); ++it)
            if (next == timers_.end() || it->second.due < next->second.due) next = it;
        return next;
    }
    std::map<std::string, Timer> timers_;
};

}  // namespace melkora
