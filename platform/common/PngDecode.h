#pragma once
// A PNG decoder for the game's own pictures, several times faster than
// SDL_image's (libpng + zlib) on the full-screen backdrops: the image data is
// inflated in one piece by libdeflate, then each row is unfiltered and written
// straight into the caller's pixels (a locked texture, say), with no other
// full-size copy.
//
// It decodes 8-bit, non-interlaced gray, gray + alpha, RGB, RGBA and palette
// pictures (a palette's tRNS chunk gives its alpha). Every other valid PNG is
// left to SDL_image (Unsupported); ancillary chunks are ignored, as SDL_image
// ignores them (no gamma is applied). The pixels are those of IMG_Load
// followed by SDL_ConvertSurfaceFormat(..., SDL_PIXELFORMAT_ARGB8888).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace platform {

// Where the decoded pixels go. Called once, with the picture's size, after the
// file has been checked and inflated (so a decode that reaches it cannot fail
// any more). Returns the first of `height` rows of `width` ARGB8888 pixels
// (SDL_PIXELFORMAT_ARGB8888: one uint32_t 0xAARRGGBB each, 4-byte aligned) and
// sets `pitch` to the bytes from one row to the next, or returns null to give
// up (the decode then reports Unsupported).
using PixelTarget = std::function<uint8_t*(int width, int height, int& pitch)>;

enum class PngDecodeResult {
    Decoded,      // every pixel written to the target
    Unsupported,  // a valid PNG of a kind this decoder leaves to SDL_image, or the target gave up
    Malformed,    // not a PNG, truncated, a bad checksum, bad image data, or too large to decode
};

// Decodes the PNG file held in `data`. On anything but Decoded, `*error` (when
// given) gets a one-line reason, and the target is either not called or its
// pixels are not written. Never reads outside `data`, and checks the sizes in
// the header (at most 16384 pixels a side and 256 MiB of pixels) before it
// allocates anything for them.
PngDecodeResult decodePng(const uint8_t* data, size_t size, const PixelTarget& target, std::string* error);

// The same for the file at `path`; a file that cannot be read is Malformed.
PngDecodeResult decodePngFile(const std::string& path, const PixelTarget& target, std::string* error);

}  // namespace platform
