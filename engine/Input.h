#pragma once
// Touch and key listeners. Points are in world space: design units of the
// visible area, origin at the bottom left. A listener belongs to a node and
// hears events only while that node runs in the scene on top of the stack and
// no transition runs. Listeners of nodes later in draw order (drawn on top) are
// asked first.

#include <functional>
#include <vector>

#include "engine/Geometry.h"

namespace engine {

struct Touch {
    int id = 0;
    Vec2 location;       // current point
    Vec2 startLocation;  // where the touch went down
    Vec2 previousLocation;
    Vec2 getLocation() const { return location; }
};

// One touch at a time. onTouchBegan returns true to claim the touch: only a
// claiming listener gets its moves and end. With swallowTouches, a claimed
// touch is hidden from the listeners after this one.
class TouchListener {
  public:
    std::function<bool(const Touch&)> onTouchBegan;
    std::function<void(const Touch&)> onTouchMoved;
    std::function<void(const Touch&)> onTouchEnded;
    std::function<void(const Touch&)> onTouchCancelled;
    bool swallowTouches = false;
    bool enabled = true;
};

// All touches of an event at once (touches not swallowed before it).
class MultiTouchListener {
  public:
    std::function<void(const std::vector<Touch>&)> onTouchesBegan;
    std::function<void(const std::vector<Touch>&)> onTouchesMoved;
    std::function<void(const std::vector<Touch>&)> onTouchesEnded;
    std::function<void(const std::vector<Touch>&)> onTouchesCancelled;
    bool enabled = true;
};

enum class KeyCode { Unknown = 0, Back = 6, Menu = 15, Enter = 35, Space = 59 };

// With swallowKeys, an enabled listener takes every key event, pressed and
// released, with or without a handler for it: the listeners after it (drawn
// under it, or added before it on the same node) do not hear it. For modal
// overlays that own the keys while they are open.
class KeyListener {
  public:
    std::function<void(KeyCode)> onKeyPressed;
    std::function<void(KeyCode)> onKeyReleased;
    bool swallowKeys = false;
    bool enabled = true;
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

}  // namespace engine
