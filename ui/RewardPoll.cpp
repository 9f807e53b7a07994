#include "ui/RewardPoll.h"

#include "engine/KeyValueStore.h"

namespace ui {

RewardPoll::RewardPoll(engine::Node& owner, std::string key) : owner_(owner), key_(std::move(key)) {}

void RewardPoll::start(StateSource state, std::function<void()> onReward, GiveUp giveUp) {
    ++generation_;
    owner_.unschedule(key_);
    state_ = std::move(state);
    onReward_ = std::move(onReward);
    giveUp_ = std::move(giveUp);
    owner_.schedule([this](float) { poll(); }, 0.0f, key_);
}

void RewardPoll::stop() {
    owner_.unschedule(key_);
}

bool RewardPoll::isRunning() const {
    return owner_.isScheduled(key_);
}

void RewardPoll::poll() {
    const int state = state_ ? state_() : 0;
    if (state == 1) {
        // The reward action may start a new poll (which replaces these
        // callbacks): it runs from a copy, and a new poll is left running.
        const unsigned generation = generation_;
        if (auto reward = onReward_) reward();
        if (generation == generation_) finish();
    } else if (giveUp_ && giveUp_(state)) {
        finish();
    }
}

void RewardPoll::finish() {
    auto& store = engine::KeyValueStore::getInstance();
    store.setIntegerForKey(kReceivedVideoKey, 0);
    store.flush();
    stop();
}

}  // namespace ui
