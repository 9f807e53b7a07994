#include "platform/sdl/PixelScale.h"

#include <algorithm>
#include <vector>

namespace platform {
namespace {

// a and b mixed, b's weight f of 256, channel by channel.
inline uint32_t mix(uint32_t a, uint32_t b, uint32_t f) {
    const uint32_t rb = (((a & 0xff00ffu) * (256 - f) + (b & 0xff00ffu) * f) >> 8) & 0xff00ffu;
    const uint32_t ag = (((a >> 8) & 0xff00ffu) * (256 - f) + ((b >> 8) & 0xff00ffu) * f) & 0xff00ff00u;
    return rb | ag;
}

// Where output pixel i of n samples a source of `size` pixels: its first
// pixel and the weight of the next one (of 256), pixel centres on centres.
struct Sample {
    int first, next;
    uint32_t weight;
};
Sample sample(int i, int n, int size) {
    int64_t fp = ((2 * int64_t{i} + 1) * size * 65536) / (2 * int64_t{n}) - 32768;
    fp = std::clamp<int64_t>(fp, 0, int64_t{size - 1} << 16);
    const int first = static_cast<int>(fp >> 16);
    return {first, std::min(first + 1, size - 1), static_cast<uint32_t>((fp >> 8) & 0xff)};
}

}  // namespace

void scaleWindow(const uint8_t* pixels, int pitch, SDL_Rect src, int w, int h, bool flipX, bool flipY,
                 SDL_Rect window, uint8_t* out, int outPitch) {
    const size_t n = static_cast<size_t>(window.w);
    std::vector<Sample> columns(n);
    for (size_t x = 0; x < n; ++x) {
        const int at = window.x + static_cast<int>(x);
        columns[x] = sample(flipX ? w - 1 - at : at, w, src.w);
    }
    // Source rows mixed across first, two held at a time: each is mixed once
    // however many output rows it serves, then output rows mix two of them.
    std::vector<uint32_t> across(2 * n);
    int held[2] = {-1, -1};
    auto rowAcross = [&](int sourceRow, int keep) -> const uint32_t* {
        for (int slot = 0; slot < 2; ++slot)
            if (held[slot] == sourceRow) return &across[static_cast<size_t>(slot) * n];
        const int slot = held[0] == keep ? 1 : 0;
        const auto* in = reinterpret_cast<const uint32_t*>(pixels + (src.y + sourceRow) * pitch) + src.x;
        uint32_t* mixed = &across[static_cast<size_t>(slot) * n];
        for (size_t x = 0; x < n; ++x)
            mixed[x] = mix(in[columns[x].first], in[columns[x].next], columns[x].weight);
        held[slot] = sourceRow;
        return mixed;
    };
    for (int y = 0; y < window.h; ++y) {
        const int at = window.y + y;
        const Sample row = sample(flipY ? h - 1 - at : at, h, src.h);
        const uint32_t* top = rowAcross(row.first, row.next);
        const uint32_t* bottom = rowAcross(row.next, row.first);
        auto* dst = reinterpret_cast<uint32_t*>(out + y * outPitch);
        const uint32_t f = row.weight;
        for (size_t x = 0; x < n; ++x) dst[x] = mix(top[x], bottom[x], f);
    }
}

}  // namespace platform
