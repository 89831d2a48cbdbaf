// The state of every child window by name: 0 not loaded, 1 loaded, 2 active.
// Windows keep their entry up to date; operations that touch a window ask
// here first, so a window that does not exist is simply skipped.
#pragma once

#include <map>
#include <string>

namespace melkora {

enum WindowState { WindowNotLoaded = 0, WindowLoaded = 1, WindowActive = 2 };

class WindowRegistry {
public:
    int state(const std::string& name) const {
        auto it = states_.find(name);
        return it == states_.end() ? WindowNotLoaded : it->second;
    }
    bool loaded(const std::string& name) const { return state(name) > WindowNotLoaded; }
    void set(const std::string& name, int state) {
        if (state <= WindowNotLoaded)
            states_.erase(name);
        else
            states_[name] = state;
    }
    const std::map<std::string, int>& all() const { return states_; }

private:
    std::map<std::string, int> states_;
};

}  // namespace melkora
