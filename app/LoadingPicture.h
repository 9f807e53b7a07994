#pragma once
// The picture that the splash and loading screens share.

#include "engine/Layer.h"
#include "engine/ProgressBar.h"

namespace app {

// Builds into `layer` the backdrop, the LOADING title, the bar frame and the
// bar (view-scaled) and returns the bar, empty and filling from its left
// edge. The layer owns every node.
engine::ProgressBar* buildLoadingPicture(engine::Layer& layer);

}  // namespace app
