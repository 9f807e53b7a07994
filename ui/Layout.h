#pragma once
// Placing things on a screen: the view-scaled design points, the font and
// text colours, the sprite helper, the touch swallower and `makeScene<T>()`.
//
// Every screen is written in the 640 x 1136 design space: a design point
// (x, y) stands at viewPoint(x, y) on the visible area. Content inside a
// popup layer or a panel is written in plain design units of that layer.

#include <functional>
#include <memory>
#include <string>

#include "engine/Geometry.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "ui/Metrics.h"

namespace ui {

// The game's one font and its brown text colour.
inline constexpr const char* kFont = "Cubano-Regular.ttf";
inline constexpr engine::Color3B kBrown{91, 43, 8};

// Design point (x, y) on the visible area:
// (ViewResolutionSize.width / 640 x, ViewResolutionSize.height / 1136 y).
engine::Vec2 viewPoint(float x, float y);
// The same for an element near the top edge: moved down by LongdeviceScaleYDiff.
engine::Vec2 viewPointTop(float x, float y);
// The same, moved down by half of LongdeviceScaleYDiff.
engine::Vec2 viewPointTopHalf(float x, float y);

// A sprite of `picture` added to `parent` at `position` (in the parent's
// space) with z order `z` and tag `tag`; returns it (owned by the parent).
engine::Sprite* addSprite(engine::Node& parent, const std::string& picture, engine::Vec2 position, int z = 0,
                          int tag = engine::kNoTag);

// Gives `node` a touch handler that claims every touch and does nothing with
// it, so that nothing drawn below it reacts (the splash and loading screens).
void swallowAllTouches(engine::Node& node);

// Which touch of an event a screen follows.
enum class EventTouch { First, Last };
// What a screen does with the followed touch's world point as it goes down,
// comes up or is cancelled (an empty handler: that phase is not heard).
struct TouchPoints {
    std::function<void(engine::Vec2)> began = {};
    std::function<void(engine::Vec2)> ended = {};
    std::function<void(engine::Vec2)> cancelled = {};
};
// Hears the touch events of `screen` by one point each: the first or the last
// touch of the event. Returns the listener (owned by the screen), so that the
// screen can switch it off and on.
engine::MultiTouchListener* listenForTouches(engine::Node& screen, EventTouch which, TouchPoints handlers);

// A new scene holding a new, fully built screen of type T: T::create() must
// return a std::shared_ptr<T> to a built screen layer. Every screen is one
// layer alone in its own scene; register makeScene<T> with the navigator.
template <class T>
engine::ScenePtr makeScene() {
    auto scene = engine::Scene::create();
    scene->addChild(T::create());
    return scene;
}

}  // namespace ui
