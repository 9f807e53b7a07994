/*
 * Defines the shared screen metrics with neutral starting values: a 640 x 1136 view, scale 1 and
 * no offsets.
 */
#include "ui/Metrics.h"

engine::Size CurscreenSize{0.0f, 0.0f};
engine::Size deviceResolutionSize{640.0f, 1136.0f};
float designResolutionScale = 0.0f;
float deviceResolutionScale = 0.0f;
engine::Size screenSize{640.0f, 1136.0f};
engine::Size ViewResolutionSize{640.0f, 1136.0f};
bool isPad = false;
float GameLayerPositionX = 0.0f;
float GameLayerPositionY = 0.0f;
float BackgroundScale = 1.0f;
float LongdeviceScaleYDiff = 0.0f;

namespace ui {

// Repeats the initial values above; a metric changed or added there needs the same edit here, or a
// reset leaves a stale value.
void resetScreenMetrics() {
    CurscreenSize = {0.0f, 0.0f};
    deviceResolutionSize = {640.0f, 1136.0f};
    designResolutionScale = 0.0f;
    deviceResolutionScale = 0.0f;
    screenSize = {640.0f, 1136.0f};
    ViewResolutionSize = {640.0f, 1136.0f};
    isPad = false;
    GameLayerPositionX = 0.0f;
    GameLayerPositionY = 0.0f;
    BackgroundScale = 1.0f;
    LongdeviceScaleYDiff = 0.0f;
}

}  // namespace ui
