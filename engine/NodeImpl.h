#pragma once
// The node's private state that the director also walks (actions, timers,
// listeners). Engine-private: only the engine's implementation files include it.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Action.h"
#include "engine/Input.h"
#include "engine/Node.h"

namespace engine {

struct Node::Timer {
    std::string key;
    std::function<void(float)> fn;
    double firstDelay = 0.0;  // until the first call
    double interval = 0.0;    // between later calls
    unsigned repeat = 0;      // calls after the first, or kRepeatForever
    unsigned fired = 0;
    double elapsed = 0.0;
    uint64_t stamp = 0;
    bool dead = false;
};

struct ActionEntry {
    ActionPtr action;
    uint64_t stamp = 0;
    bool dead = false;
};

struct Node::Impl {
    std::vector<ActionEntry> actions;
    std::vector<std::shared_ptr<Timer>> timers;
    bool updateScheduled = false;
    uint64_t updateStamp = 0;
    int iterating = 0;  // > 0 while this node's step runs; removal is deferred then
    std::vector<std::shared_ptr<TouchListener>> touchListeners;
    std::vector<std::shared_ptr<MultiTouchListener>> multiTouchListeners;
    std::vector<std::shared_ptr<KeyListener>> keyListeners;

    void compact() {
        if (iterating > 0) return;
        std::erase_if(actions, [](const ActionEntry& e) { return e.dead; });
        std::erase_if(timers, [](const std::shared_ptr<Timer>& t) { return t->dead; });
    }
};

}  // namespace engine
