#pragma once
// Placing design coordinates on the visible area: a design point (x, y) of the
// 640 x 1136 layout stands at (visible width / 640 x, visible height / 1136 y).

#include "app/ScreenMetrics.h"
#include "engine/Geometry.h"

namespace screens {

// The view-scaled place of design point (x, y).
inline engine::Vec2 viewPoint(float x, float y) {
    return {ViewResolutionSize.width / 640.0f * x, ViewResolutionSize.height / 1136.0f * y};
}

// The same for an element anchored near the top edge: it moves down by
// `LongdeviceScaleYDiff` on very long screens.
inline engine::Vec2 viewPointTop(float x, float y) {
    return viewPoint(x, y) - engine::Vec2(0.0f, LongdeviceScaleYDiff);
}

}  // namespace screens
