// The software renderer's own copy loops give SDL_BlitSurface's pixels for
// every way a picture is put onto the target: copied, blended by its own
// alpha, with a colour or an opacity, onto pixels with and without alpha;
// and for a translucent fill.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <utility>
#include <vector>

#include "platform/sdl/PixelBlend.h"

namespace {

struct Case {
    const char* name;
    bool blend;
    uint8_t r, g, b, a;
    Uint32 target;
};

// Each set of loops the processor may run (the widest being what it has).
const std::pair<platform::PixelLoops, const char*> kLoops[] = {{platform::PixelLoops::Widest, "widest loops"},
                                                               {platform::PixelLoops::Sse2, "SSE2 loops"},
                                                               {platform::PixelLoops::Plain, "plain loops"}};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class PixelBlendTest : public ::testing::TestWithParam<Case> {};

// Random pixels with many of the alphas that have paths of their own
// (transparent, opaque, nearly either) besides any other.
std::vector<uint32_t> pixels(int count, uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<uint32_t> out(static_cast<size_t>(count));
    for (uint32_t& p : out) {
        const uint32_t alphas[] = {0, 255, 1, 254, 128};
        const uint32_t pick = random() % 8;
        const uint32_t alpha = pick < 5 ? alphas[pick] : random() & 0xff;
        p = (alpha << 24) | (random() & 0xffffff);
    }
    return out;
}

TEST_P(PixelBlendTest, GivesSdlsPixels) {
    const Case c = GetParam();
    // An odd width, with runs of sixteen pixels of one alpha, so that the
    // wide loops (and their all-transparent and all-opaque shortcuts) and
    // the pixel-by-pixel tail are all taken.
    const int w = 39, h = 23;
    std::vector<uint32_t> src = pixels(w * h, 1);
    for (int i = 0; i + 16 <= w * h; i += 32) {
        for (int k = 1; k < 16; ++k) src[i + k] = (src[i] & 0xff000000u) | (src[i + k] & 0xffffff);
    }
    if (!c.blend) {
        for (uint32_t& p : src) p |= 0xff000000u;
    }
    const std::vector<uint32_t> under = pixels(w * h, 2);

    SDL_Surface* from =
        SDL_CreateRGBSurfaceWithFormatFrom(src.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
    std::vector<uint32_t> bySdl = under;
    SDL_Surface* onto = SDL_CreateRGBSurfaceWithFormatFrom(bySdl.data(), w, h, 32, w * 4, c.target);
    ASSERT_TRUE(from && onto) << SDL_GetError();
    SDL_SetSurfaceBlendMode(from, c.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetSurfaceColorMod(from, c.r, c.g, c.b);
    SDL_SetSurfaceAlphaMod(from, c.a);
    ASSERT_EQ(SDL_BlitSurface(from, nullptr, onto, nullptr), 0) << SDL_GetError();
    SDL_FreeSurface(from);
    SDL_FreeSurface(onto);

    platform::BlendMode mode;
    mode.blend = c.blend;
    mode.r = c.r, mode.g = c.g, mode.b = c.b, mode.a = c.a;
    mode.targetAlpha = c.target == SDL_PIXELFORMAT_ARGB8888;
    ASSERT_TRUE(platform::blendsLikeSdl(mode));
    for (const auto& [loops, name] : kLoops) {
        SCOPED_TRACE(name);
        platform::usePixelLoops(loops);
        std::vector<uint32_t> ours = under;
        platform::blendRows(reinterpret_cast<const uint8_t*>(src.data()), w * 4,
                            reinterpret_cast<uint8_t*>(ours.data()), w * 4, w, h, mode);
        // RGB888 has no alpha: its top byte is compared all the same, since
        // a capture of the target reads whole pixels.
        for (int i = 0; i < w * h; ++i) {
            ASSERT_EQ(ours[i], bySdl[i]) << "pixel " << i % w << "," << i / w << std::hex << ": source "
                                         << src[i] << " over " << under[i];
        }
    }
    platform::usePixelLoops(platform::PixelLoops::Widest);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, PixelBlendTest,
    ::testing::Values(Case{"Copied", false, 255, 255, 255, 255, SDL_PIXELFORMAT_ARGB8888},
                      Case{"CopiedOntoRgb", false, 255, 255, 255, 255, SDL_PIXELFORMAT_RGB888},
                      Case{"Blended", true, 255, 255, 255, 255, SDL_PIXELFORMAT_ARGB8888},
                      Case{"BlendedOntoRgb", true, 255, 255, 255, 255, SDL_PIXELFORMAT_RGB888},
                      Case{"Faded", true, 255, 255, 255, 97, SDL_PIXELFORMAT_ARGB8888},
                      Case{"FadedOntoRgb", true, 255, 255, 255, 97, SDL_PIXELFORMAT_RGB888},
                      Case{"Tinted", true, 250, 120, 3, 255, SDL_PIXELFORMAT_ARGB8888},
                      Case{"TintedAndFaded", true, 0, 200, 255, 1, SDL_PIXELFORMAT_ARGB8888},
                      Case{"TintedAndFadedOntoRgb", true, 77, 255, 128, 254, SDL_PIXELFORMAT_RGB888}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A translucent fill, against SDL's software renderer filling with blending.
TEST(PixelFillTest, GivesSdlsPixels) {
    const struct {
        uint8_t r, g, b, a;
    } colours[] = {{0, 0, 0, 128}, {255, 255, 255, 1}, {250, 120, 3, 254}, {17, 200, 99, 255}, {9, 8, 7, 0}};
    const int w = 23, h = 5;
    for (const Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888}) {
        for (const auto& c : colours) {
            SCOPED_TRACE(testing::Message() << SDL_GetPixelFormatName(format) << " fill " << int(c.r) << ","
                                            << int(c.g) << "," << int(c.b) << " at " << int(c.a));
            const std::vector<uint32_t> under = pixels(w * h, 3);
            std::vector<uint32_t> bySdl = under;
            SDL_Surface* onto = SDL_CreateRGBSurfaceWithFormatFrom(bySdl.data(), w, h, 32, w * 4, format);
            SDL_Renderer* renderer = onto ? SDL_CreateSoftwareRenderer(onto) : nullptr;
            ASSERT_TRUE(renderer) << SDL_GetError();
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
            const SDL_Rect all{0, 0, w, h};
            SDL_RenderFillRect(renderer, &all);
            SDL_RenderPresent(renderer);
            SDL_DestroyRenderer(renderer);
            SDL_FreeSurface(onto);

            for (const auto& [loops, name] : kLoops) {
                SCOPED_TRACE(name);
                platform::usePixelLoops(loops);
                std::vector<uint32_t> ours = under;
                platform::fillRows(reinterpret_cast<uint8_t*>(ours.data()), w * 4, w, h, c.r, c.g, c.b, c.a,
                                   format == SDL_PIXELFORMAT_ARGB8888);
                for (int i = 0; i < w * h; ++i)
                    ASSERT_EQ(ours[i], bySdl[i]) << "pixel " << i << std::hex << " over " << under[i];
            }
        }
    }
    platform::usePixelLoops(platform::PixelLoops::Widest);
}

}  // namespace
