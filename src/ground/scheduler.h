// Named single-shot timers. Starting a timer that is already pending
// restarts it. The application runs them on Qt timers; tests advance a
// manual clock.
#pragma once

#include <functional>
#include <map>
#include <string>

namespace melkora {

class Scheduler {
public:
    virtual ~Scheduler() = default;
    virtual void start(const std::string& name, int milliseconds, std::function<void()> action) = 0;
    virtual void stop(const std::string& name) = 0;
    virtual bool pending(const std::string& name) const = 0;
};

// A clock that moves only when told to.
class ManualScheduler : public Scheduler {
public:
    void start(const std::string& name, int milliseconds, std::function<void()> action) override {
        timers_[name] = {now_ + milliseconds, std::move(action)};
    }
    void stop(const std::string& name) override { timers_.erase(name); }
    bool pending(const std::string& name) const override { return timers_.count(name) != 0; }

    // Moves the clock on and runs every timer that falls due, in time order.
    void advance(long milliseconds) {
        const long until = now_ + milliseconds;
        for (;;) {
            auto next = timers_.end();
            for (auto it = timers_.begin(); it != timers_.end(); ++it)
                if (it->second.due <= until && (next == timers_.end() || it->second.due < next->second.due)) next = it;
            if (next == timers_.end()) break;
            now_ = std::max(now_, next->second.due);
            auto action = std::move(next->second.action);
            timers_.erase(next);
            action();
        }
        now_ = until;
    }
    // Runs timers until none is pending (timers may start further timers).
    void runAll(int limit = 1000000) {
        while (!timers_.empty() && limit-- > 0) advance(1000000);
    }
    long now() const { return now_; }

private:
    struct Timer {
        long due;
        std::function<void()> action;
    };
    long now_ = 0;
    std::map<std::string, Timer> timers_;
};

}  // namespace melkora
