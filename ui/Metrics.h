#pragma once
// The screen metrics that every screen lays itself out from, fixed once at
// launch (app::computeScreenMetrics) and read-only afterwards. A design point
// (x, y) of the 640 x 1136 layout stands at (ViewResolutionSize.width / 640 x,
// ViewResolutionSize.height / 1136 y) (see ui/Layout.h); popups stand at
// (GameLayerPositionX, GameLayerPositionY) with backdrops scaled by
// BackgroundScale; elements near the top edge subtract LongdeviceScaleYDiff.

#include "engine/Geometry.h"

// The drawing surface's frame size in pixels, as reported before any design
// resolution is set; (0, 0) before launch.
extern engine::Size CurscreenSize;
// Copy of CurscreenSize; (640, 1136) before launch.
extern engine::Size deviceResolutionSize;
// 640 / 1136 (design width over design height).
extern float designResolutionScale;
// Device width over device height.
extern float deviceResolutionScale;
// (640, 1136): the design space every layout coordinate is written in.
extern engine::Size screenSize;
// The visible area in design units: (640, H) on a tall device, (W, 1136) on a
// wide one; (640, 1136) before launch.
extern engine::Size ViewResolutionSize;
// True on a wide device (wider than 640:1136).
extern bool isPad;
// Wide device: (W - 640) / 2, the x offset of the centred design rectangle; else 0.
extern float GameLayerPositionX;
// Tall device: (H - 1136) / 2, the y offset of the centred design rectangle; else 0.
extern float GameLayerPositionY;
// H / 1136 on a tall device, W / 640 on a wide one; 1.0 before launch.
extern float BackgroundScale;
// 45 when the visible height exceeds 1136 + 45 design units, else 0.
extern float LongdeviceScaleYDiff;

namespace ui {

// Puts every metric above back to its before-launch value (tests, and
// app::resetAppState).
void resetScreenMetrics();

}  // namespace ui
