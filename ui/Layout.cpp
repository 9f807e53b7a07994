/*
 * Places things in the view from coordinates on a 640 by 1136 design and wires touch input to
 * nodes. The viewPoint functions scale a design point, and two of them then lower it by a device
 * offset. The touch functions build a listener and hand it to the node, so their callbacks capture
 * by value or not at all.
 */
#include "ui/Layout.h"

#include "engine/Input.h"

namespace ui {

engine::Vec2 viewPoint(float x, float y) {
    return {ViewResolutionSize.width / 640.0f * x, ViewResolutionSize.height / 1136.0f * y};
}

engine::Vec2 viewPointTop(float x, float y) {
    // The offset comes off after scaling, so it is in view units, not design units.
    return viewPoint(x, y) - engine::Vec2(0.0f, LongdeviceScaleYDiff);
}

engine::Vec2 viewPointTopHalf(float x, float y) {
    return viewPoint(x, y) - engine::Vec2(0.0f, LongdeviceScaleYDiff / 2.0f);
}

engine::Sprite* addSprite(engine::Node& parent, const std::string& picture, engine::Vec2 position, int z,
                          int tag) {
    auto* sprite = parent.addChild(engine::Sprite::create(picture), z, tag);
    sprite->setPosition(position);
    return sprite;
}

void swallowAllTouches(engine::Node& node) {
    auto listener = std::make_shared<engine::TouchListener>();
    listener->swallowTouches = true;
    listener->onTouchBegan = [](const engine::Touch&) { return true; };
    node.addTouchListener(std::move(listener));
}

engine::MultiTouchListener* listenForTouches(engine::Node& screen, EventTouch which, TouchPoints handlers) {
    auto listener = std::make_shared<engine::MultiTouchListener>();
    auto pass = [which](std::function<void(engine::Vec2)> handler)
        -> std::function<void(const std::vector<engine::Touch>&)> {
        // An absent handler leaves its slot empty; wrapping it would throw std::bad_function_call
        // on the first touch.
        if (!handler) return {};
        return [which, handler = std::move(handler)](const std::vector<engine::Touch>& touches) {
            if (touches.empty()) return;
            // The handler runs once per event: of three touches, First passes index 0 and any
            // other choice index 2.
            handler((which == EventTouch::First ? touches.front() : touches.back()).getLocation());
        };
    };
    listener->onTouchesBegan = pass(std::move(handlers.began));
    listener->onTouchesEnded = pass(std::move(handlers.ended));
    listener->onTouchesCancelled = pass(std::move(handlers.cancelled));
    return screen.addMultiTouchListener(std::move(listener));
}

}  // namespace ui
