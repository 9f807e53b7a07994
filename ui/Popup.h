#pragma once
// The parked popup, the one scheme of every popup and panel of every screen:
// a full-screen layer at z order 10, parked outside the visible area (above
// it, at y 2600, unless the screen says otherwise), holding the dimmed
// backdrop "blank_bg.png" at (320, 568) scaled by BackgroundScale. Opening
// slides it to (GameLayerPositionX, GameLayerPositionY) in 0.5 s, closing
// slides it back to its parked place in 0.5 s. Content is added to layer() in
// design units of the layer (the backdrop's centre is (320, 568)).
//
// The popup does not track which popup is open or take the touch lock: the
// screen's popup code and `issubPopupOpen` stay the screen's own.
//
//     help = ui::ParkedPopup::build(*this);           // built with the screen
//     ui::addSprite(*help.layer(), "help_penal.png", {320, 568});
//     ...
//     help.slideIn();                                 // Scale_Layer: open
//     help.slideOut();                                // Scale_Layer: close

#include <string>

#include "engine/Layer.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

namespace ui {

inline constexpr int kPopupZOrder = 10;
inline constexpr float kParkedAbove = 2600.0f;
inline constexpr float kSlideSeconds = 0.5f;

// Adds the dimmed backdrop "blank_bg.png" at (320, 568) to `layer`, at
// `scale` (BackgroundScale for parked popups).
engine::Sprite* addBackdrop(engine::Node& layer, float scale);

class ParkedPopup {
  public:
    // No popup yet (layer() is nullptr, slides do nothing).
    ParkedPopup() = default;
    // A new popup layer added to `screen` at z order 10, parked at
    // (GameLayerPositionX, parkedY), with its backdrop.
    static ParkedPopup build(engine::Node& screen, float parkedY = kParkedAbove);

    engine::Layer* layer() const { return layer_; }
    explicit operator bool() const { return layer_ != nullptr; }
    float parkedY() const { return parkedY_; }

    // Slides to (GameLayerPositionX, GameLayerPositionY) in 0.5 s, or back to
    // the parked place; a slide replaces one still under way.
    void slideIn();
    void slideOut();
    // Slides to (GameLayerPositionX, y) in 0.5 s, for a popup that leaves
    // somewhere else than where it was parked.
    void slideTo(float y);
    // Removes the layer from the screen (popups rebuilt on every opening).
    void remove();

  private:
    engine::Layer* layer_ = nullptr;
    float parkedY_ = kParkedAbove;
};

}  // namespace ui
