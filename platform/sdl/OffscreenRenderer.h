#pragma once
// Software drawing into a memory surface: headless screenshots, the pixel
// tests and the benchmarks. Needs no display and no SDL video subsystem.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/Geometry.h"
#include "platform/sdl/SdlRenderer.h"

namespace engine {
class Director;
}

namespace platform {

class OffscreenRenderer {
public:
    // A width x height pixel target. ok() tells whether it could be made.
    OffscreenRenderer(int width, int height);
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    bool ok() const { return renderer_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    // The drawing interface for a frame between beginFrame and endFrame.
    SdlRenderer& renderer() { return *sdl_; }
    // Clears to black and maps world (0,0)-(visibleSize) onto the whole surface.
    void beginFrame(engine::Size visibleSize);
    void endFrame();
    // Draws the director's current frame over the whole surface.
    void drawFrame(engine::Director& director);

    // The pixel at (x, y), counted from the top-left corner, as RGBA.
    engine::Color4B pixel(int x, int y) const;
    SDL_Surface* surface() const { return surface_; }
    // Writes the surface as a PNG file; false (and SDL's reason in `error`) on failure.
    bool savePng(const std::string& path, std::string* error = nullptr) const;

private:
    int width_, height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRenderer> sdl_;
    bool ttfStarted_ = false;
};

}  // namespace platform
