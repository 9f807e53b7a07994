#pragma once
// Software drawing into a memory surface: headless screenshots, captures, the
// pixel tests and the benchmarks. Needs no display and no SDL video
// subsystem. This header does not include SDL, so code without SDL on its
// include path can use it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Geometry.h"
#include "engine/Renderer.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace engine {
class Director;
}  // namespace engine

namespace platform {

class SdlRenderer;

class OffscreenRenderer {
  public:
    // A width x height pixel target. ok() tells whether it could be made.
    // `batched`: SDL queues the draw calls and rasterises them at endFrame
    // (as a hardware renderer would), for measuring the two apart.
    OffscreenRenderer(int width, int height, bool batched = false);
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    bool ok() const { return renderer_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    // The drawing interface for a frame between beginFrame and endFrame.
    engine::Renderer& renderer();
    SdlRenderer& sdl() { return *sdl_; }
    // Clears to black and maps world (0,0)-(visibleSize) onto the whole surface.
    void beginFrame(engine::Size visibleSize);
    // Finishes the frame into the surface.
    void endFrame();
    // Draws the director's current frame over the whole surface.
    void drawFrame(engine::Director& director);

    // See SdlRenderer: the scaled-picture cache (on by default here).
    void setUsesScaledCache(bool on);
    size_t scaledCount() const;

    // The pixel at (x, y), counted from the top-left corner, as RGBA.
    engine::Color4B pixel(int x, int y) const;
    SDL_Surface* surface() const { return surface_; }
    SDL_Renderer* sdlRenderer() const { return renderer_; }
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
