#pragma once
// What the package screen and the puzzle selection screen share: the wooden
// backdrop with its header and panel, the spinning halo behind the award
// button, and the list frame with its vertical scroll view, in which a touch
// that comes up where it went down is a tap on a row and one that travelled
// 10 design units or more vertically is a scroll.

#include "engine/Geometry.h"
#include "engine/Node.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"

namespace screens {

// How far a finger may travel vertically between touch down and touch up and
// still tap a row: less than this.
inline constexpr float kTapSlop = 10.0f;

// The backdrop "Setting_Bg.png", the header ("IPADUPSERRN.png" on a tablet,
// else "LevelUPScreen.png", moved down by LongdeviceScaleYDiff) and the panel
// "LevelScaleLayer.png".
void addListBackdrop(engine::Node& screen);

// "back_Circle.png" at `position` (already placed), scale 0.35, turning two
// full turns every 10 s for as long as the screen lives.
engine::Sprite* addHalo(engine::Node& screen, engine::Vec2 position, int z);

// The list frame "level_thum.png" at (320, 507) and the vertical scroll view
// inside it: view size = the frame's size, content `contentHeight` high,
// opened at its top.
struct SelectionList {
    engine::Sprite* frame = nullptr;
    engine::ScrollView* scroll = nullptr;

    static SelectionList build(engine::Node& screen, float contentHeight);

    // Whether a touch that went down at `down` and comes up at `up` (world
    // points) taps the list: it travelled less than kTapSlop vertically, the
    // list is visible and the point lies inside its visible rectangle.
    bool isTap(engine::Vec2 down, engine::Vec2 up) const;
    // The world point in the scrolled content's space (where the rows are).
    engine::Vec2 contentPoint(engine::Vec2 world) const;
    // Puts the list back at its top.
    void scrollToTop() const;
};

}  // namespace screens
