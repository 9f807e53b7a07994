/*
 * Renders frames in software into a memory surface that can then be read back by pixel or saved as
 * a PNG. The constructor builds the surface, then the SDL renderer on it, then the SdlRenderer
 * that does the drawing, and the destructor undoes this in reverse. A frame runs from beginFrame()
 * through the drawing to endFrame(), and the surface should be read only after that.
 */
#include "platform/sdl/OffscreenRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <string>

#include "engine/Director.h"
#include "platform/sdl/SdlRenderer.h"

namespace platform {

OffscreenRenderer::OffscreenRenderer(int width, int height, bool batched) : width_(width), height_(height) {
    if (width <= 0 || height <= 0) return;
    ttfStarted_ = TTF_Init() == 0;
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    // Stopping here leaves renderer_ and sdl_ null, which the destructor allows for but the
    // drawing methods do not.
    if (!surface_) return;
    // The hint is read when the renderer is made; put it back for renderers made later.
    const char* was = SDL_GetHint(SDL_HINT_RENDER_BATCHING);
    // Copied because SDL owns the returned string and may free it when the hint is set below.
    const std::string previous = was ? was : "";
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, batched ? "1" : "0");
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (was)
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, previous.c_str());
    else
        SDL_ResetHint(SDL_HINT_RENDER_BATCHING);
    if (renderer_) {
        sdl_ = std::make_unique<SdlRenderer>(renderer_);
        sdl_->setSkipsCoveredClear(true);  // every pixel of the surface is the frame's
        sdl_->setTargetPixels([surface = surface_] { return surface; });
    }
}

OffscreenRenderer::~OffscreenRenderer() {
    sdl_.reset();  // its textures and fonts go before the renderer and TTF
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    // SDL_ttf counts its starts, so this undoes only the constructor's own and leaves other users
    // running.
    if (ttfStarted_) TTF_Quit();
}

engine::Renderer& OffscreenRenderer::renderer() {
    return *sdl_;
}

void OffscreenRenderer::setUsesScaledCache(bool on) {
    sdl_->setUsesScaledCache(on);
}

size_t OffscreenRenderer::scaledCount() const {
    return sdl_->scaledCount();
}

void OffscreenRenderer::beginFrame(engine::Size visibleSize) {
    sdl_->beginFrame(visibleSize, engine::Size(static_cast<float>(width_), static_cast<float>(height_)));
}

void OffscreenRenderer::endFrame() {
    sdl_->endFrame();
    SDL_RenderPresent(renderer_);  // flushes the software renderer's queue into the surface
}

void OffscreenRenderer::drawFrame(engine::Director& director) {
    beginFrame(director.getVisibleSize());
    director.drawFrame(*sdl_);
    endFrame();
}

engine::Color4B OffscreenRenderer::pixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    SDL_LockSurface(surface_);
    // Rows are pitch bytes apart, which can be more than width * 4, so the row is found in bytes
    // before indexing pixels.
    const auto* row =
        static_cast<const uint8_t*>(surface_->pixels) + static_cast<size_t>(y) * surface_->pitch;
    const uint32_t p = reinterpret_cast<const uint32_t*>(row)[x];
    SDL_UnlockSurface(surface_);
    // ARGB8888 holds alpha in the top byte: 0xFF102030 gives red 0x10, green 0x20, blue 0x30 and
    // alpha 0xFF.
    return {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p),
            static_cast<uint8_t>(p >> 24)};
}

bool OffscreenRenderer::savePng(const std::string& path, std::string* error) const {
    if (surface_ && IMG_SavePNG(surface_, path.c_str()) == 0) return true;
    if (error) *error = surface_ ? SDL_GetError() : "no surface";
    return false;
}

}  // namespace platform
