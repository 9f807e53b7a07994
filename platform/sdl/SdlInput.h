#pragma once
// Turns SDL's pointer and key events into the director's touches and keys.
//
// One input path only: SDL synthesises mouse events for touches and touch
// events for the mouse, so the synthesised ones (SDL_TOUCH_MOUSEID,
// SDL_MOUSE_TOUCHID) are dropped and every tap arrives once. The left mouse
// button is one touch; each finger is a touch of its own. Escape, Backspace
// and the Android back key are the back key.
//
// Coordinates: the game's picture fills one area of the window (letterboxed
// to the device's proportions), which the window makes its renderer's
// viewport. SDL reports mouse positions in window coordinates, which this
// class maps from that area onto world space (design units of the visible
// area, y up; points in the bars map past the visible area's edges). SDL's
// renderer reports finger positions already normalised over its viewport
// (those in the bars clamped to its edges); they map straight onto the
// visible area.

#include <SDL.h>

#include <functional>
#include <map>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Input.h"

namespace engine {
class Director;
}

namespace platform {

struct InputSink {
    std::function<void(engine::TouchPhase, const std::vector<engine::Touch>&)> touches;
    std::function<void(engine::KeyCode, bool pressed)> key;
};

// Sends input to the director's dispatch functions.
InputSink directorInputSink(engine::Director& director);

class SdlInput {
  public:
    // Where the game's picture lies in the window, in window coordinates
    // (origin at the top-left corner, y down), and the visible area in design units.
    void setViewport(engine::Rect area, engine::Size visibleSize);
    // Handles a pointer or key event; returns false for events of other kinds.
    bool handle(const SDL_Event& event, const InputSink& sink);
    // Cancels every touch in progress (the window lost focus or went away).
    void cancelAll(const InputSink& sink);
    // Logs every touch and key passed on (one line each, through engine::log).
    void setLogging(bool on) { logging_ = on; }
    size_t activeTouchCount() const { return touches_.size() + (mouseDown_ ? 1 : 0); }
    // World point of a window position (y down).
    engine::Vec2 fromWindow(float x, float y) const;

  private:
    int freeId() const;
    void send(const InputSink& sink, engine::TouchPhase phase, int id, engine::Vec2 location);

    bool logging_ = false;
    engine::Rect area_{0.0f, 0.0f, 640.0f, 1136.0f};
    engine::Size visible_{640.0f, 1136.0f};
    struct Active {
        int id = 0;
        engine::Vec2 last;  // reported again if the touch is cancelled
    };
    bool mouseDown_ = false;
    Active mouse_;
    std::map<SDL_FingerID, Active> touches_;
};

}  // namespace platform
