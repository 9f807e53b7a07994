// Golden pictures of the screens: shrinks a rendered screen to the reference
// size, and compares a rendered screen with its reference.
//
//   golden_picture shrink IN.png OUT.png FACTOR
//       OUT is IN shrunk by the whole FACTOR, each pixel the mean of its
//       FACTOR x FACTOR block (the last partial row and column dropped).
//   golden_picture compare ACTUAL.png REFERENCE.png DIFF.png
//       ACTUAL (full size) is shrunk to REFERENCE's size and compared pixel by
//       pixel. It matches when no more than 0.5 % of the pixels differ by more
//       than 48 in any channel and the mean difference is below 3. Otherwise
//       DIFF is written: the reference, the actual picture and the differing
//       pixels in red over a faded copy, side by side; exit 1.
// Exit 2 on a bad command or a file that cannot be read or written.

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;  // w * h * 3
    unsigned char* at(int x, int y) { return &rgb[(static_cast<size_t>(y) * w + x) * 3]; }
};

bool load(const char* path, Picture& p) {
    SDL_Surface* raw = IMG_Load(path);
    if (!raw) {
        std::fprintf(stderr, "golden_picture: cannot read %s: %s\n", path, IMG_GetError());
        return false;
    }
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(raw);
    if (!s) return false;
    p.w = s->w;
    p.h = s->h;
    p.rgb.resize(static_cast<size_t>(p.w) * p.h * 3);
    for (int y = 0; y < p.h; ++y)
        std::copy_n(static_cast<unsigned char*>(s->pixels) + static_cast<size_t>(y) * s->pitch, p.w * 3,
                    &p.rgb[static_cast<size_t>(y) * p.w * 3]);
    SDL_FreeSurface(s);
    return true;
}

bool save(const char* path, Picture& p) {
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(p.rgb.data(), p.w, p.h, 24, p.w * 3, SDL_PIXELFORMAT_RGB24);
    const bool ok = s && IMG_SavePNG(s, path) == 0;
    if (s) SDL_FreeSurface(s);
    if (!ok) std::fprintf(stderr, "golden_picture: cannot write %s\n", path);
    return ok;
}

Picture shrink(Picture& in, int fx, int fy) {
    Picture out;
    out.w = in.w / fx;
    out.h = in.h / fy;
    out.rgb.resize(static_cast<size_t>(out.w) * out.h * 3);
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x)
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int dy = 0; dy < fy; ++dy)
                    for (int dx = 0; dx < fx; ++dx) sum += in.at(x * fx + dx, y * fy + dy)[c];
                out.at(x, y)[c] = static_cast<unsigned char>((sum + fx * fy / 2) / (fx * fy));
            }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "shrink" && argc == 5) {
        const int f = std::atoi(argv[4]);
        Picture in;
        if (f < 1 || !load(argv[2], in)) return 2;
        Picture out = shrink(in, f, f);
        return save(argv[3], out) ? 0 : 2;
    }
    if (mode == "compare" && argc == 5) {
        Picture actual, ref;
        if (!load(argv[2], actual) || !load(argv[3], ref)) return 2;
        if (ref.w == 0 || ref.h == 0 || actual.w / ref.w < 1 || actual.w / ref.w != actual.h / ref.h ||
            actual.w / (actual.w / ref.w) != ref.w || actual.h / (actual.h / ref.h) != ref.h) {
            std::fprintf(stderr,
                         "golden_picture: %s is %dx%d, not a whole multiple of the reference's %dx%d\n",
                         argv[2], actual.w, actual.h, ref.w, ref.h);
            return 1;
        }
        const int f = actual.w / ref.w;
        Picture small = shrink(actual, f, f);
        Picture diff;
        diff.w = ref.w * 3;
        diff.h = ref.h;
        diff.rgb.assign(static_cast<size_t>(diff.w) * diff.h * 3, 0);
        long differing = 0;
        double total = 0;
        for (int y = 0; y < ref.h; ++y)
            for (int x = 0; x < ref.w; ++x) {
                int worst = 0;
                for (int c = 0; c < 3; ++c) {
                    const int d = std::abs(small.at(x, y)[c] - ref.at(x, y)[c]);
                    worst = std::max(worst, d);
                    total += d;
                    diff.at(x, y)[c] = ref.at(x, y)[c];
                    diff.at(ref.w + x, y)[c] = small.at(x, y)[c];
                    diff.at(2 * ref.w + x, y)[c] = static_cast<unsigned char>(128 + ref.at(x, y)[c] / 4);
                }
                if (worst > 48) {
                    ++differing;
                    unsigned char* p = diff.at(2 * ref.w + x, y);
                    p[0] = 255;
                    p[1] = p[2] = 0;
                }
            }
        const double pixels = static_cast<double>(ref.w) * ref.h;
        const double share = differing / pixels, mean = total / (pixels * 3);
        if (share <= 0.005 && mean < 3.0) return 0;
        std::fprintf(stderr, "golden_picture: %s differs from %s: %.2f %% of the pixels, mean %.2f; see %s\n",
                     argv[2], argv[3], share * 100, mean, argv[4]);
        save(argv[4], diff);
        return 1;
    }
    std::fprintf(
        stderr,
        "usage: golden_picture shrink IN.png OUT.png FACTOR | compare ACTUAL.png REFERENCE.png DIFF.png\n");
    return 2;
}
