// Decoding the full-screen backdrops (864 x 1520): our PNG decoder
// (platform/common/PngDecode.h, libdeflate's inflate) into ARGB8888 pixels
// that stand for a locked texture, against SDL_image's IMG_Load (libpng and
// zlib) of the same file in the same run. main_screen_bg.png is mostly Paeth
// and Up rows of RGB, blank_bg.png Up rows of RGBA that inflate from 8 KB.
// Target: main_screen_bg.png under 5 ms.

#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>

#include <string>
#include <vector>

#include "platform/common/PngDecode.h"

namespace {

const char* const kPictures[] = {"main_screen_bg.png", "blank_bg.png"};

std::string picturePath(const benchmark::State& state) {
    return std::string(QUILLIMAR_ASSETS_DIR) + "/pictures/" + kPictures[state.range(0)];
}

void BM_PngDecode_Ours(benchmark::State& state) {
    const std::string path = picturePath(state);
    state.SetLabel(kPictures[state.range(0)]);
    std::vector<uint32_t> pixels;
    const platform::PixelTarget target = [&](int w, int h, int& pitch) {
        pixels.resize(static_cast<size_t>(w) * h);  // once: the texture stays
        pitch = w * 4;
        return reinterpret_cast<uint8_t*>(pixels.data());
    };
    std::string error;
    for (auto _ : state) {
        if (platform::decodePngFile(path, target, &error) != platform::PngDecodeResult::Decoded) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_PngDecode_Ours)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

void BM_PngDecode_SdlImage(benchmark::State& state) {
    const std::string path = picturePath(state);
    state.SetLabel(kPictures[state.range(0)]);
    for (auto _ : state) {
        SDL_Surface* s = IMG_Load(path.c_str());
        if (!s) {
            state.SkipWithError(SDL_GetError());
            return;
        }
        benchmark::DoNotOptimize(s->pixels);
        SDL_FreeSurface(s);
    }
}
BENCHMARK(BM_PngDecode_SdlImage)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

}  // namespace
