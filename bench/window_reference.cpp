// The least a window costs: an SDL window of the given size with the given
// renderer, one 512x512 picture drawn plain, blended and turned for 120
// frames, nothing else. `make bench` takes its peak RSS as the reference for
// the game's own in a window with the same renderer (what the driver alone
// takes: with OpenGL on a CPU rasteriser, its compiler's code and buffers).
//
// window_reference WIDTH HEIGHT gl|software

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 4 || (std::strcmp(argv[3], "gl") != 0 && std::strcmp(argv[3], "software") != 0)) {
        std::fprintf(stderr, "usage: window_reference WIDTH HEIGHT gl|software\n");
        return 2;
    }
    const int w = std::atoi(argv[1]), h = std::atoi(argv[2]);
    const bool gl = std::strcmp(argv[3], "gl") == 0;
    if (w <= 0 || h <= 0) {
        std::fprintf(stderr, "window_reference: bad size %sx%s\n", argv[1], argv[2]);
        return 2;
    }
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "window_reference: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("reference", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, 0);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, gl ? SDL_RENDERER_ACCELERATED : SDL_RENDERER_SOFTWARE)
               : nullptr;
    SDL_RendererInfo info{};
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 ||
        (gl && std::strncmp(info.name, "opengl", 6) != 0)) {
        std::fprintf(stderr, "window_reference: no %s renderer (%s)\n", argv[3], SDL_GetError());
        return 1;
    }
    std::vector<Uint32> pixels(512 * 512);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = (static_cast<Uint32>(i % 256) << 24) | 0x336699;
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 512, 512);
    if (!texture || SDL_UpdateTexture(texture, nullptr, pixels.data(), 512 * 4) != 0) {
        std::fprintf(stderr, "window_reference: %s\n", SDL_GetError());
        return 1;
    }
    for (int frame = 0; frame < 120; ++frame) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        SDL_SetRenderDrawColor(renderer, 20, 30, 40, 255);
        SDL_RenderClear(renderer);
        const SDL_Rect at{frame % 64, frame % 64, 300, 300};
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer, texture, nullptr, &at);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_RenderCopyEx(renderer, texture, nullptr, &at, frame * 3.0, nullptr, SDL_FLIP_NONE);
        SDL_RenderPresent(renderer);
    }
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
