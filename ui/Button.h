#pragma once
// The button convention every screen follows.
//
// A tap on a button: the point must lie inside the button's box (tested in
// the button's own space, so buttons inside moved or scaled panels work) and
// the screen's one touch lock must be free. The tap then takes the lock and
// schedules its release (usually 0.8 s later), plays the press animation
// (scale to (0.9, 1.0), to (1.0, 0.9), back to 1.0, 0.1 s each) and
// schedules the button's action once, usually 0.5 s later. A button drawn at
// opacity 150 of 255 is disabled.
//
// In code, for a screen with `ui::TouchLock lock{*this, "touch_true"}`:
//
//     if (ui::tapped(lock, closeButton, world)) {
//         ui::press(lock, closeButton);            // lock for 0.8 s, animation
//         popup_code = 8;                          // what the action will do
//         ui::later(*this, "Scale_Layer", [this] { Scale_Layer(); });  // in 0.5 s
//     }
//
// Screens that let the press do more (a longer lock, an action at once) pass
// their own figures; nothing here decides what a button does.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Action.h"
#include "engine/Geometry.h"
#include "engine/Node.h"

namespace ui {

inline constexpr uint8_t kEnabledOpacity = 255;
inline constexpr uint8_t kDisabledOpacity = 150;
// The usual figures of the convention.
inline constexpr float kLockSeconds = 0.8f;    // the lock's release after a press
inline constexpr float kActionSeconds = 0.5f;  // the action after a press

// Whether the world point lies inside `node`'s bounding box, tested in the
// node's parent's space. False for no node or a node without a parent.
bool hits(const engine::Node* node, engine::Vec2 world);
// A button is enabled at full opacity; setEnabled draws it at 255 or 150.
bool isEnabled(const engine::Node* button);
void setEnabled(engine::Node* button, bool enabled);

// The screen's one touch lock. While it is held, taps and swipes are
// ignored. The release is a one-shot call on the owner under `releaseKey`
// (for example "touch_true"), so a later scheduling restarts it with the new
// delay; the owner's method of that name, if it has one, should call release().
class TouchLock {
  public:
    TouchLock(engine::Node& owner, std::string releaseKey);
    TouchLock(const TouchLock&) = delete;
    TouchLock& operator=(const TouchLock&) = delete;

    bool isHeld() const { return held_; }
    explicit operator bool() const { return held_; }

    // Takes the lock until release() (no release scheduled).
    void take() { held_ = true; }
    // Takes the lock and schedules its release after `seconds`.
    void take(float seconds);
    // Schedules the release after `seconds`, whether or not the lock is held
    // now (replaces a pending release).
    void releaseAfter(float seconds);
    // Frees the lock at once; a pending release stays scheduled.
    void release() { held_ = false; }

    const std::string& releaseKey() const { return key_; }

  private:
    engine::Node& owner_;
    std::string key_;
    bool held_ = false;
};

// The press animation: scale to (0.9, 1.0), to (1.0, 0.9), back to 1.0, 0.1 s each;
// for a button drawn at another scale, the same figures times that scale.
engine::ActionPtr pressAnimation(float scale = 1.0f);
// Runs the press animation on `button` (nothing for no button).
void playPress(engine::Node* button);

// Whether a tap at `world` presses `button`: the lock is free, the button is
// visible and the point lies inside it; with `needsEnabled`, the button must
// also be at full opacity.
bool tapped(const TouchLock& lock, const engine::Node* button, engine::Vec2 world, bool needsEnabled = false);
// The press itself: takes the lock (released after `lockSeconds`) and plays
// the press animation on `button`.
void press(TouchLock& lock, engine::Node* button, float lockSeconds = kLockSeconds);
// Runs `action` once on `owner` after `seconds`, under `key` (a later call
// with the same key restarts it).
void later(engine::Node& owner, const std::string& key, std::function<void()> action,
           float seconds = kActionSeconds);
// A tap that leaves the screen `owner`: takes `lock` for good (the screen is
// on its way out), plays the press on `button` and runs `leave` on `owner`
// kActionSeconds later, under "view_Change".
void pressToLeave(engine::Node& owner, TouchLock& lock, engine::Node* button, std::function<void()> leave);

}  // namespace ui
