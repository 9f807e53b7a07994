#pragma once
// Sets a label's text into a picture with SDL_ttf: line breaking, alignment in
// the label's box, and the drop shadow (offset and blur). Everything here works
// in output pixels; the caller picks the pixel scale.

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/Text.h"

namespace platform {

// Open fonts by (file, pixel size). Sizes change when labels are scaled by
// actions, so the cache is bounded and simply dropped when it gets full.
// Requires TTF_Init to have been called for as long as the cache lives.
class FontCache {
  public:
    FontCache() = default;
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // The font at `path` opened at `pixelSize` (>= 1), or nullptr when the
    // file is not a readable font (logged once per path).
    TTF_Font* get(const std::string& path, int pixelSize);
    void clear();

  private:
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    std::vector<std::string> failed_;
};

// The result of setting a text: an ARGB8888 surface holding the box plus a
// margin on every side (room for the shadow and glyph overhang). The box sits
// at (left, top) of the surface and is boxWidth x boxHeight pixels.
struct TextPicture {
    SDL_Surface* surface = nullptr;  // owned by the caller (SDL_FreeSurface)
    int left = 0, top = 0, right = 0, bottom = 0;
    int boxWidth = 0, boxHeight = 0;
};

// Sets `text` in `style` with the font opened at `pixelSize`, into a box of
// boxWidth x boxHeight pixels; `scale` converts the style's design-unit
// shadow offset and blur to pixels. Wraps at the box width when the style has
// dimensions, breaking lines exactly as the text metrics do. Along a side the style leaves unset
// (natural size) the margins grow to hold the whole text as set at `pixelSize`; along a set side,
// text that does not fit the box is cut at the margin. Returns a null surface when nothing can be
// drawn (empty text, unreadable font).
TextPicture rasterizeText(TTF_Font* font, const std::string& text, const engine::TextStyle& style,
                          int boxWidth, int boxHeight, float scale);

}  // namespace platform
