/*
 * Keeps one single-shot QTimer for each name, made on its first start and deleted with the
 * scheduler.
 */
#include "shell/ui/qt_scheduler.h"

namespace melkora {

QtScheduler::~QtScheduler() {
    for (auto& [name, timer] : timers_) delete timer;
}

void QtScheduler::start(const std::string& name, int milliseconds, std::function<void()> action) {
    // A new name inserts a null pointer here, which the next lines replace with a timer.
    QTimer*& timer = timers_[name];
    if (!timer) {
        timer = new QTimer;
        timer->setSingleShot(true);
    }
    timer->stop();
    // The old action is disconnected, so a restart replaces it rather than running both, and the
    // delay starts over.
    QObject::disconnect(timer, &QTimer::timeout, nullptr, nullptr);
    QObject::connect(timer, &QTimer::timeout, timer, std::move(action));
    timer->start(milliseconds);
}

void QtScheduler::stop(const std::string& name) {
    // An unknown name does nothing.
    if (auto it = timers_.find(name); it != timers_.end()) it->second->stop();
}

bool QtScheduler::pending(const std::string& name) const {
    auto it = timers_.find(name);
    return it != timers_.end() && it->second->isActive();
}

}  // namespace melkora
