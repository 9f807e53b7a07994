#pragma once
// Text measurement with SDL_ttf, the same for every backend: where lines
// break and how tall a block of lines is. Works without a display.

#include <SDL_ttf.h>

#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Text.h"

namespace platform {

// Lines of `text` no wider than maxWidth pixels (0: no limit). Newlines always
// break; a line breaks at the last space that fits, and a word wider than the
// limit is broken between characters.
std::vector<std::string> wrapTextLines(TTF_Font* font, const std::string& text, int maxWidth);

// The natural size of `text` set with `font`: the widest line, and
// (lines - 1) line skips plus one font height. Wraps at style.dimensions.width
// when it is set. Empty text measures 0 x 0.
engine::Size measureTextLines(TTF_Font* font, const std::string& text, const engine::TextStyle& style);

}  // namespace platform
