#include "ui/Layout.h"

#include "engine/Input.h"

namespace ui {

engine::Vec2 viewPoint(float x, float y) {
    return {ViewResolutionSize.width / 640.0f * x, ViewResolutionSize.height / 1136.0f * y};
}

engine::Vec2 viewPointTop(float x, float y) {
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

}  // namespace ui
