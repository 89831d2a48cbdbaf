// Named single-shot timers on the Qt event loop.
#pragma once

#include <QObject>
#include <QTimer>
#include <map>

#include "ground/scheduler.h"

namespace melkora {

class QtScheduler : public Scheduler {
public:
    ~QtScheduler() override;
    void start(const std::string& name, int milliseconds, std::function<void()> action) override;
    void stop(const std::string& name) override;
    bool pending(const std::string& name) const override;

private:
    std::map<std::string, QTimer*> timers_;
};

}  // namespace melkora
