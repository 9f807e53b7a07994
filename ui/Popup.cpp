/*
 * Creates a popup layer off screen and moves it by one tagged slide at a time. Opening and closing
 * differ only in the target height, and x stays at GameLayerPositionX.
 */
#include "ui/Popup.h"

#include "engine/Action.h"
#include "ui/Layout.h"

namespace ui {

namespace {
// Tag of a popup's slide, so that a new slide stops only the old one.
constexpr int kSlideTag = 7301;
}  // namespace

engine::Sprite* addBackdrop(engine::Node& layer, float scale) {
    auto* backdrop = addSprite(layer, "blank_bg.png", {320, 568});
    backdrop->setScale(scale);
    return backdrop;
}

ParkedPopup ParkedPopup::build(engine::Node& screen, float parkedY) {
    ParkedPopup popup;
    popup.parkedY_ = parkedY;
    popup.layer_ = screen.addChild(engine::Layer::create(), kPopupZOrder);
    popup.layer_->setPosition(GameLayerPositionX, parkedY);
    addBackdrop(*popup.layer_, BackgroundScale);
    return popup;
}

void ParkedPopup::slideIn() {
    slideTo(GameLayerPositionY);
}

void ParkedPopup::slideOut() {
    slideTo(parkedY_);
}

void ParkedPopup::remove() {
    if (layer_) layer_->removeFromParent();
    // Cleared because the parent owned the layer; later slides then do nothing.
    layer_ = nullptr;
}

void ParkedPopup::slideTo(float y) {
    if (!layer_) return;
    // Two moves running together would both set the position; stopping by tag leaves the layer's
    // other actions running.
    layer_->stopActionByTag(kSlideTag);
    auto slide = engine::moveTo(kSlideSeconds, {GameLayerPositionX, y});
    slide->setTag(kSlideTag);
    layer_->runAction(std::move(slide));
}

}  // namespace ui
