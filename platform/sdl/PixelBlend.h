#pragma once
// The software renderer's copies of pictures onto the target, pixel for
// pixel: the loops that fill most of a software frame, kept apart so that
// they can be built for speed. Each gives exactly the pixels SDL's own
// blitter gives for the same copy (SDL 2's ARGB8888 blits), several pixels at
// a time, and works on any rows, so a copy can be shared out in bands.

#include <cstdint>

namespace platform {

// How the source's pixels go onto the target.
struct BlendMode {
    bool blend = true;  // false: copied as they are (every source pixel opaque)
    // Colour and opacity the source is multiplied by (255: none).
    uint8_t r = 255, g = 255, b = 255, a = 255;
    // The target keeps an alpha channel (ARGB8888); otherwise its top byte
    // is unused (RGB888, a window's pixels).
    bool targetAlpha = true;
};

// Which loops do the work: the widest the processor has (the default), or
// narrower ones, so that tests can hold each to the same pixels.
enum class PixelLoops { Widest, Sse2, Plain };
void usePixelLoops(PixelLoops loops);

// Whether blendRows gives SDL's pixels for this mode (a copy with a colour
// or opacity is left to SDL).
bool blendsLikeSdl(const BlendMode& mode);

// Puts `rows` rows of `width` ARGB8888 source pixels onto the target's.
// Pitches in bytes.
void blendRows(const uint8_t* src, int srcPitch, uint8_t* dst, int dstPitch, int width, int rows,
               const BlendMode& mode);

// Blends r, g, b at opacity a over `rows` rows of `width` target pixels, as
// SDL's blended fill does (the colour premultiplied by a first).
void fillRows(uint8_t* dst, int dstPitch, int width, int rows, uint8_t r, uint8_t g, uint8_t b, uint8_t a,
              bool targetAlpha);

}  // namespace platform
