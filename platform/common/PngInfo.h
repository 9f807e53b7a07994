#pragma once
// Reads a picture's pixel size from its file header, without decoding it:
// cheap, and independent of any display.

#include <optional>
#include <string>

#include "engine/Geometry.h"

namespace platform {

// Width and height of the PNG file at `path` (from its IHDR chunk), or nullopt
// when the file is missing or not a PNG.
std::optional<engine::Size> readPngSize(const std::string& path);

}  // namespace platform
