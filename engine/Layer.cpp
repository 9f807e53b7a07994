/*
 * Sizes layers to the director's visible area when they are built, and draws the coloured kind as
 * one filled rectangle in its own local space.
 */
#include "engine/Layer.h"

#include "engine/Director.h"
#include "engine/Renderer.h"

namespace engine {

std::shared_ptr<Layer> Layer::create() {
    return std::make_shared<Layer>();
}

Layer::Layer() {
    setContentSize(Director::getInstance().getVisibleSize());
}

std::shared_ptr<ColorLayer> ColorLayer::create(Color4B color, float width, float height) {
    auto l = std::make_shared<ColorLayer>();
    const Size visible = Director::getInstance().getVisibleSize();
    l->setContentSize({width > 0 ? width : visible.width, height > 0 ? height : visible.height});
    l->fill_ = color;
    return l;
}

void ColorLayer::draw(Renderer& renderer, const AffineTransform& toWorld) {
    const Size s = getContentSize();
    Color4B c = fill_;
    // Rounded product of the two alphas over 255: 128 and 128 give (16384 + 127) / 255 = 64.
    c.a = static_cast<uint8_t>((static_cast<unsigned>(fill_.a) * getOpacity() + 127) / 255);
    if (c.a == 0) return;
    renderer.fillRect(Rect(0, 0, s.width, s.height), toWorld, c);
}

}  // namespace engine
