/*
 * Decides whether a touch presses a button and runs what follows, with one lock flag shared by the
 * calls. A screen asks tapped first, which changes nothing; press then takes the lock and starts
 * the animation, and later schedules the action. Until the scheduled release clears the flag,
 * tapped refuses further touches.
 */
#include "ui/Button.h"

namespace ui {

bool hits(const engine::Node* node, engine::Vec2 world) {
    if (node == nullptr || node->getParent() == nullptr) return false;
    return node->getBoundingBox().containsPoint(node->getParent()->convertToNodeSpace(world));
}

bool isEnabled(const engine::Node* button) {
    // The match is exact, so a button at opacity 200, say halfway through a fade, counts as
    // disabled.
    return button != nullptr && button->getOpacity() == kEnabledOpacity;
}

void setEnabled(engine::Node* button, bool enabled) {
    if (button) button->setOpacity(enabled ? kEnabledOpacity : kDisabledOpacity);
}

TouchLock::TouchLock(engine::Node& owner, std::string releaseKey)
    : owner_(owner), key_(std::move(releaseKey)) {}

void TouchLock::take(float seconds) {
    held_ = true;
    releaseAfter(seconds);
}

void TouchLock::releaseAfter(float seconds) {
    // The callback keeps a bare `this`, so the lock must still exist when it fires.
    owner_.scheduleOnce([this](float) { release(); }, seconds, key_);
}

engine::ActionPtr pressAnimation(float scale) {
    // At scale 2 the steps are (1.8, 2), (2, 1.8) and 2, ending 0.3 s after the start.
    return engine::sequence({
        engine::scaleTo(0.1f, 0.9f * scale, scale),
        engine::scaleTo(0.1f, scale, 0.9f * scale),
        engine::scaleTo(0.1f, scale),
    });
}

void playPress(engine::Node* button) {
    if (button) button->runAction(pressAnimation());
}

bool tapped(const TouchLock& lock, const engine::Node* button, engine::Vec2 world, bool needsEnabled) {
    if (lock.isHeld() || button == nullptr || !button->isVisible()) return false;
    if (needsEnabled && !isEnabled(button)) return false;
    return hits(button, world);
}

void press(TouchLock& lock, engine::Node* button, float lockSeconds) {
    lock.take(lockSeconds);
    playPress(button);
}

void later(engine::Node& owner, const std::string& key, std::function<void()> action, float seconds) {
    owner.scheduleOnce([action = std::move(action)](float) { action(); }, seconds, key);
}

void pressToLeave(engine::Node& owner, TouchLock& lock, engine::Node* button, std::function<void()> leave) {
    lock.take();
    playPress(button);
    later(owner, "view_Change", std::move(leave));
}

}  // namespace ui
