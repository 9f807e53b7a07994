/*
 * Turns styled text into an ARGB picture and keeps the fonts it needs open. FontCache hands out
 * one font per path and pixel size, and rasterizeText draws with such a font. It wraps the text,
 * works out margins for shadow and overflow, and collects the glyphs as a plain coverage mask. The
 * shadow is a shifted, blurred copy of that mask, and colours come in only at the end, when both
 * are blended into the surface.
 */
#include "platform/sdl/TextRaster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/Services.h"
#include "platform/common/TextMetrics.h"

namespace platform {
namespace {

constexpr size_t kMaxOpenFonts = 48;
// A glyph can reach slightly outside the advance box (italic overhangs, the
// rounding of the pixel size), so every picture keeps a small margin.
constexpr int kBaseMargin = 2;
// Refuse absurd pictures (a runaway text or scale) rather than allocate them.
constexpr int64_t kMaxPixels = 4096 * 4096;

// Two passes of a separable box blur approximate a Gaussian well enough for a
// text shadow.
void boxBlur(std::vector<uint8_t>& mask, int w, int h, int radius) {
    if (radius <= 0) return;
    std::vector<uint8_t> tmp(mask.size());
    const int window = 2 * radius + 1;
    // Averages each row or column over 2 * radius + 1 pixels, counting those beyond the edge as 0.
    // With radius 1, the row 0 0 255 0 0 becomes 0 85 85 85 0, and a second pass makes it 28 56 85
    // 56 28.
    auto pass = [&](const std::vector<uint8_t>& src, std::vector<uint8_t>& dst, bool horizontal) {
        const int lines = horizontal ? h : w;
        const int len = horizontal ? w : h;
        for (int l = 0; l < lines; ++l) {
            auto at = [&](int i) -> int {
                if (i < 0 || i >= len) return 0;
                return horizontal ? src[static_cast<size_t>(l) * w + i] : src[static_cast<size_t>(i) * w + l];
            };
            int sum = 0;
            for (int i = -radius; i <= radius; ++i) sum += at(i);
            for (int i = 0; i < len; ++i) {
                const uint8_t v = static_cast<uint8_t>(sum / window);
                if (horizontal)
                    dst[static_cast<size_t>(l) * w + i] = v;
                else
                    dst[static_cast<size_t>(i) * w + l] = v;
                // Slides the window one pixel on, adding the entering value and dropping the
                // leaving one, so the cost per pixel does not grow with the radius.
                sum += at(i + radius + 1) - at(i - radius);
            }
        }
    };
    // Each round goes through tmp and ends back in mask, which therefore holds the result.
    for (int k = 0; k < 2; ++k) {
        pass(mask, tmp, true);
        pass(tmp, mask, false);
    }
}

}  // namespace

FontCache::~FontCache() {
    clear();
}

// Closes the fonts but keeps the list of failed paths. SDL_ttf must still be running here, so the
// cache has to be emptied before TTF_Quit.
void FontCache::clear() {
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
    fonts_.clear();
}

// The cache owns the returned font. A later call for another font may close it, so fetch it again
// for each use instead of storing it.
TTF_Font* FontCache::get(const std::string& path, int pixelSize) {
    pixelSize = std::max(pixelSize, 1);
    auto key = std::make_pair(path, pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    // A path that failed once is refused at every size, which also keeps the log to one message
    // per path.
    if (std::find(failed_.begin(), failed_.end(), path) != failed_.end()) return nullptr;
    // A full cache is emptied as a whole, before the new font is opened, so the new one survives.
    if (fonts_.size() >= kMaxOpenFonts) clear();
    TTF_Font* font = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), pixelSize);
    if (!font) {
        engine::log("text: cannot open font '%s': %s", path.c_str(), TTF_GetError());
        failed_.push_back(path);
        return nullptr;
    }
    fonts_.emplace(std::move(key), font);
    return font;
}

// The box is in pixels and `scale` turns the style's shadow lengths into pixels. Returns without
// setting a surface when there is nothing to draw, the picture is too large or the surface cannot
// be created.
TextPicture rasterizeText(TTF_Font* font, const std::string& text, const engine::TextStyle& style,
                          int boxWidth, int boxHeight, float scale) {
    TextPicture pic;
    if (!font || text.empty() || boxWidth <= 0 || boxHeight <= 0) return pic;

    const bool wrap = style.dimensions.width > 0.0f;
    const std::vector<std::string> lines = wrapTextLines(font, text, wrap ? boxWidth : 0);
    const int lineSkip = TTF_FontLineSkip(font);
    const int fontHeight = TTF_FontHeight(font);
    // The last line counts with its full height, not the line skip: three lines with skip 20 and
    // height 24 take 2 * 20 + 24 = 64.
    const int totalHeight = lines.empty() ? 0 : static_cast<int>(lines.size() - 1) * lineSkip + fontHeight;

    int ox = 0, oy = 0, blur = 0;
    if (style.shadow) {
        ox = static_cast<int>(std::lround(style.shadowOffset.x * scale));
        oy = static_cast<int>(std::lround(-style.shadowOffset.y * scale));  // y grows downwards here
        blur = static_cast<int>(std::lround(std::max(style.shadowBlur, 0) * scale));
    }
    // Room is added only on the side the shadow falls to, plus the blur on every side. With ox = 4
    // and blur = 3, left is 2 + 0 + 3 = 5 and right is 2 + 4 + 3 = 9.
    pic.left = kBaseMargin + std::max(0, -ox) + blur;
    pic.right = kBaseMargin + std::max(0, ox) + blur;
    pic.top = kBaseMargin + std::max(0, -oy) + blur;
    pic.bottom = kBaseMargin + std::max(0, oy) + blur;
    // A side the label did not set was measured with the font at its design
    // size. Glyph advances are rounded to whole pixels at each size, so at
    // another pixel scale the text can come out a few pixels wider or taller
    // than that measure scaled: such a side grows its margins to hold the
    // whole text, on the sides its alignment pushes it to.
    auto grow = [](int overflow, bool start, bool end, int& before, int& after) {
        if (overflow <= 0) return;
        if (start)
            after += overflow;
        else if (end)
            before += overflow;
        else {
            // Both sides get the odd pixel, since the centring division below may round either
            // way: an overflow of 5 adds 3 to each.
            before += overflow / 2 + overflow % 2;
            after += overflow / 2 + overflow % 2;
        }
    };
    if (style.dimensions.width <= 0.0f) {
        int widest = 0;
        for (const std::string& l : lines) {
            int lw = 0, lh = 0;
            if (!l.empty() && TTF_SizeUTF8(font, l.c_str(), &lw, &lh) == 0) widest = std::max(widest, lw);
        }
        grow(widest - boxWidth, style.hAlign == engine::TextHAlign::Left,
             style.hAlign == engine::TextHAlign::Right, pic.left, pic.right);
    }
    if (style.dimensions.height <= 0.0f)
        grow(totalHeight - boxHeight, style.vAlign == engine::TextVAlign::Top,
             style.vAlign == engine::TextVAlign::Bottom, pic.top, pic.bottom);
    pic.boxWidth = boxWidth;
    pic.boxHeight = boxHeight;
    const int w = boxWidth + pic.left + pic.right;
    const int h = boxHeight + pic.top + pic.bottom;
    // Widened to 64 bits before multiplying, so that a huge size cannot overflow and slip under
    // the limit.
    if (static_cast<int64_t>(w) * h > kMaxPixels) {
        engine::log("text: picture of %dx%d pixels refused", w, h);
        return pic;
    }

    // Relative to the box's top, and negative when the text is taller: 40 pixels of text centred
    // in a box of 30 start at -5, inside the top margin.
    int y0 = 0;
    if (style.vAlign == engine::TextVAlign::Center)
        y0 = (boxHeight - totalHeight) / 2;
    else if (style.vAlign == engine::TextVAlign::Bottom)
        y0 = boxHeight - totalHeight;

    // Coverage of the glyphs (0..255) over the whole picture.
    std::vector<uint8_t> mask(static_cast<size_t>(w) * h, 0);
    // Only the alpha of the rendered line is read, so the colour passed here does not reach the
    // picture.
    const SDL_Color white{255, 255, 255, 255};
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        SDL_Surface* line = TTF_RenderUTF8_Blended(font, lines[i].c_str(), white);
        if (!line) continue;
        SDL_Surface* argb = line->format->format == SDL_PIXELFORMAT_ARGB8888
                                ? line
                                : SDL_ConvertSurfaceFormat(line, SDL_PIXELFORMAT_ARGB8888, 0);
        if (argb) {
            int x = 0;
            if (style.hAlign == engine::TextHAlign::Center)
                x = (boxWidth - argb->w) / 2;
            else if (style.hAlign == engine::TextHAlign::Right)
                x = boxWidth - argb->w;
            const int dx = pic.left + x;
            const int dy = pic.top + y0 + static_cast<int>(i) * lineSkip;
            SDL_LockSurface(argb);
            for (int row = 0; row < argb->h; ++row) {
                const int ty = dy + row;
                // Text larger than a box with a fixed side can run past the margins; those pixels
                // are cut off.
                if (ty < 0 || ty >= h) continue;
                const auto* src = reinterpret_cast<const uint32_t*>(
                    static_cast<const uint8_t*>(argb->pixels) + static_cast<size_t>(row) * argb->pitch);
                for (int col = 0; col < argb->w; ++col) {
                    const int tx = dx + col;
                    if (tx < 0 || tx >= w) continue;
                    uint8_t& m = mask[static_cast<size_t>(ty) * w + tx];
                    // Neighbouring lines can overlap when the skip is smaller than the font
                    // height. Taking the maximum keeps the stronger coverage, where adding could
                    // wrap around and overwriting could erase it.
                    m = std::max(m, static_cast<uint8_t>(src[col] >> 24));
                }
            }
            SDL_UnlockSurface(argb);
            // The conversion made a second surface only when the format differed; otherwise argb
            // is line itself, and freeing both would free it twice.
            if (argb != line) SDL_FreeSurface(argb);
        }
        SDL_FreeSurface(line);
    }

    std::vector<uint8_t> shadow;
    if (style.shadow) {
        shadow.assign(mask.size(), 0);
        for (int y = 0; y < h; ++y) {
            // Looks back from the shadow pixel to the glyph pixel that casts it: with ox = 4,
            // shadow column 10 reads mask column 6. Pixels whose source lies outside stay 0.
            const int sy = y - oy;
            if (sy < 0 || sy >= h) continue;
            for (int x = 0; x < w; ++x) {
                const int sx = x - ox;
                if (sx >= 0 && sx < w)
                    shadow[static_cast<size_t>(y) * w + x] = mask[static_cast<size_t>(sy) * w + sx];
            }
        }
        boxBlur(shadow, w, h, blur);
    }

    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return pic;
    SDL_LockSurface(out);
    const engine::Color3B tc = style.color;
    const engine::Color4B sc = style.shadowColor;
    for (int y = 0; y < h; ++y) {
        auto* dst = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out->pixels) +
                                                static_cast<size_t>(y) * out->pitch);
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(y) * w + x;
            const float ta = mask[i] / 255.0f;
            const float sa = shadow.empty() ? 0.0f : shadow[i] / 255.0f * (sc.a / 255.0f);
            // The shadow shows only through what the text leaves uncovered: ta = 0.5 and sa = 0.5
            // give 0.5 + 0.5 * 0.5 = 0.75.
            const float a = ta + sa * (1.0f - ta);
            // Must come before mix, which divides by a.
            if (a <= 0.0f) {
                dst[x] = 0;
                continue;
            }
            // Text over shadow, in straight (not premultiplied) alpha.
            auto mix = [&](uint8_t t, uint8_t s) {
                // Dividing by a takes the coverage back out of the colour. With the values above,
                // text 255 over shadow 0 gives 127.5 / 0.75 = 170.
                return static_cast<uint32_t>(std::lround((t * ta + s * sa * (1.0f - ta)) / a));
            };
            dst[x] = (static_cast<uint32_t>(std::lround(a * 255.0f)) << 24) | (mix(tc.r, sc.r) << 16) |
                     (mix(tc.g, sc.g) << 8) | mix(tc.b, sc.b);
        }
    }
    SDL_UnlockSurface(out);
    pic.surface = out;
    return pic;
}

}  // namespace platform
