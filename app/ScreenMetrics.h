#pragma once
// The screen metrics of the launch: from the drawing surface's size to the
// globals of app/AppState.h and the fit of the 640 x 1136 design space.

#include "app/AppState.h"
#include "engine/Director.h"
#include "engine/Geometry.h"

namespace app {

inline constexpr float kDesignWidth = 640.0f;
inline constexpr float kDesignHeight = 1136.0f;

// Sets every screen-metric global from the surface's size in pixels and
// returns the fit to apply: a device as narrow as the design or narrower
// (which includes 16:9 screens) fits the design width, a wider one the design
// height. Reads the globals' before-launch values, so call it once on a fresh
// state (as the launch does, or after resetAppState()).
engine::FitPolicy computeScreenMetrics(engine::Size framePixels);

}  // namespace app
