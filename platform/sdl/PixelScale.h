#pragma once
// Bilinear scaling of ARGB8888 pixels for the software renderer's copies of
// pictures: the inner loops of every new tile, kept apart so that they can be
// built for speed.

#include <SDL.h>

#include <cstdint>

namespace platform {

// The part `window` of the part `src` of the ARGB8888 pixels, scaled
// (bilinear, pixel centres on centres) to w x h and mirrored as asked, into
// `out` (the window's size).
void scaleWindow(const uint8_t* pixels, int pitch, SDL_Rect src, int w, int h, bool flipX, bool flipY,
                 SDL_Rect window, uint8_t* out, int outPitch);

}  // namespace platform
