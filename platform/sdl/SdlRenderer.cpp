#include "platform/sdl/SdlRenderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>

#include "engine/Services.h"
#include "platform/common/PngDecode.h"
#include "platform/common/PngInfo.h"
#include "platform/common/WorkerPool.h"
#include "platform/sdl/PixelBlend.h"
#include "platform/sdl/PixelScale.h"

namespace platform {
namespace {

// Textures not drawn for this many frames are dropped (3 s at 60 frames a second).
constexpr uint64_t kKeepFrames = 180;
constexpr uint64_t kKeepPictureFrames = 600;
// A picture decoded ahead and not drawn within 2 s was not for the next frames.
constexpr uint64_t kKeepPrefetchedFrames = 120;
// Outside captures on software renderers, decoded pictures beyond this many
// bytes are dropped at a frame's end, least recently drawn first (never
// those the frame drew): those of screens left behind go before they expire.
constexpr size_t kPictureBudget = size_t{32} << 20;
// Cache budgets in screenfuls of the target's pixels (with a floor for tiny
// targets): enough for the scaled copies and texts of a screen and a popup or
// two over it, however large the target.
constexpr size_t kTextScreens = 1;
constexpr size_t kScaledScreens = 4;
constexpr size_t kMinBudget = size_t{4} << 20;
// Captures and hardware renderers keep the budgets they always had (checked
// every 30 frames, trimmed to half), so that a capture shows what captures
// always showed.
constexpr size_t kStillTextBudget = size_t{48} << 20;
constexpr size_t kStillScaledBudget = size_t{96} << 20;
// A picture that got a new scaled copy this recently is probably being
// animated; drawing it scaled on the fly beats making a copy every frame.
constexpr uint64_t kScaleAnimationFrames = 3;
constexpr int kMaxScaledSide = 4096;
// Making new pixels (a decoded picture's texture, a scaled copy, a set text)
// costs far more a pixel than drawing them. What a frame readies for later
// frames (textures for pictures decoded ahead, the copies and texts of a
// scene about to be shown) stops at about this many screenfuls of new
// pixels, those the frame made for itself included.
constexpr float kFreshScreens = 0.5f;

bool near(float a, float b) {
    return std::fabs(a - b) < 1e-3f;
}

SDL_Surface* flipped(SDL_Surface* s, bool flipX, bool flipY) {
    if (!flipX && !flipY) return s;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, s->w, s->h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return s;
    SDL_LockSurface(s);
    SDL_LockSurface(out);
    for (int y = 0; y < s->h; ++y) {
        const int sy = flipY ? s->h - 1 - y : y;
        const auto* src =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + sy * s->pitch);
        auto* dst = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out->pixels) + y * out->pitch);
        for (int x = 0; x < s->w; ++x) dst[x] = src[flipX ? s->w - 1 - x : x];
    }
    SDL_UnlockSurface(out);
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return out;
}

// Side of the tiles in which pictures larger than the target are kept.
constexpr int kTile = 256;
// Rows of a picture scaled on the fly at a time.
constexpr int kStripRows = 64;

// What a scan of the ARGB8888 surface's pixels tells: whether every one has
// full alpha, and whether they are all the same pixel (and which).
struct PixelScan {
    bool opaque = true;
    bool uniform = true;
    uint32_t pixel = 0;
};
PixelScan scanPixels(SDL_Surface* s) {
    PixelScan scan;
    if (s->w <= 0 || s->h <= 0) return scan;
    SDL_LockSurface(s);
    const auto* pixels = static_cast<const uint8_t*>(s->pixels);
    scan.pixel = *reinterpret_cast<const uint32_t*>(pixels);
    for (int y = 0; y < s->h && (scan.opaque || scan.uniform); ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(pixels + y * s->pitch);
        uint32_t alphas = 0xff000000u, differs = 0;
        for (int x = 0; x < s->w; ++x) {
            alphas &= row[x];
            differs |= row[x] ^ scan.pixel;
        }
        scan.opaque = scan.opaque && (alphas >> 24) == 0xff;
        scan.uniform = scan.uniform && differs == 0;
    }
    SDL_UnlockSurface(s);
    return scan;
}

// Rows of the same opaque columns (within a few pixels) go in one band; a
// band's opaque part is worth its own copy only when it is this wide.
constexpr int kBandRows = 8;
constexpr int kMinOpaqueRun = 32;

// The longest run of full-alpha pixels in each row of the ARGB8888 surface,
// gathered into bands of rows whose runs overlap.
std::vector<SdlRenderer::Band> opaqueBands(SDL_Surface* s) {
    std::vector<SdlRenderer::Band> bands;
    SDL_LockSurface(s);
    for (int y0 = 0; y0 < s->h; y0 += kBandRows) {
        const int rows = std::min(kBandRows, s->h - y0);
        int left = 0, right = s->w;
        for (int y = y0; y < y0 + rows && left < right; ++y) {
            const auto* row =
                reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
            int bestL = 0, bestR = 0;
            for (int x = left; x < right;) {
                while (x < right && (row[x] >> 24) != 0xff) ++x;
                const int start = x;
                while (x < right && (row[x] >> 24) == 0xff) ++x;
                if (x - start > bestR - bestL) bestL = start, bestR = x;
            }
            left = bestL;
            right = bestR;
        }
        if (right - left < kMinOpaqueRun) left = right = 0;
        if (!bands.empty() && bands.back().opaqueLeft == left && bands.back().opaqueRight == right)
            bands.back().height += rows;
        else
            bands.push_back({y0, rows, left, right});
    }
    SDL_UnlockSurface(s);
    return bands;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0) software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    scaledCache_ = software_;
    decodesAhead_ = WorkerPool::shared().workers() > 0;
}

SdlRenderer::~SdlRenderer() {
    clearCaches();
}

void SdlRenderer::clearCaches() {
    prefetchQueue_.clear();
    for (auto& [path, fresh] : prefetching_) dropPrefetched(*fresh);
    prefetching_.clear();
    for (auto& [path, pic] : pictures_)
        if (pic.texture) SDL_DestroyTexture(pic.texture);
    pictures_.clear();
    for (auto* cache : {&texts_, &scaled_}) {
        for (auto& [key, c] : *cache) SDL_DestroyTexture(c.texture);
        cache->clear();
    }
    textBytes_ = scaledBytes_ = 0;
    if (scratch_) SDL_DestroyTexture(scratch_);
    scratch_ = nullptr;
    lastScaled_.clear();
    liveSizes_.clear();
    lastText_.clear();
    fonts_.clear();
    missing_.clear();
}

void SdlRenderer::beginFrame(engine::Size visibleSize, engine::Size targetPixels) {
    const float sx = visibleSize.width > 0 ? targetPixels.width / visibleSize.width : 1.0f;
    const float sy = visibleSize.height > 0 ? targetPixels.height / visibleSize.height : 1.0f;
    worldToPixels_ = {sx, 0.0f, 0.0f, -sy, 0.0f, targetPixels.height};
    target_ = SDL_Rect{0, 0, static_cast<int>(std::ceil(targetPixels.width)),
                       static_cast<int>(std::ceil(targetPixels.height))};
    clips_.clear();
    freshBytes_ = 0;
    recording_ = false;
    recorded_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    clearPending_ = true;
    if (!skipCoveredClear_) clearNow();
}

void SdlRenderer::clearNow() {
    if (!clearPending_ || preparing_) return;
    clearPending_ = false;
    SDL_Rect clip;
    SDL_RenderGetClipRect(renderer_, &clip);
    const bool clipped = SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE;
    if (clipped) SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    if (clipped) SDL_RenderSetClipRect(renderer_, &clip);
}

void SdlRenderer::beginPreparing() {
    // What this frame wrote down is drawn first: it is what the frame shows,
    // and comes before what is readied for later.
    if (recording_) drawRecorded();
    preparing_ = true;
}

void SdlRenderer::endPreparing() {
    preparing_ = false;
}

void SdlRenderer::endFrame() {
    if (recording_) drawRecorded();
    startPrefetches();
    clearNow();  // a frame that drew nothing is black
    // Frames on a software renderer keep their caches small; a hardware
    // renderer's textures live in its own memory, and captures keep the
    // budgets they always had.
    const bool frugal = software_ && !stillFrames_;
    if (frugal) {
        const size_t textBudget = budget(kTextScreens);
        trim(texts_, textBytes_, textBudget, textBudget);
        trim(scaled_, scaledBytes_, budget(kScaledScreens), budget(kScaledScreens));
        trimPictures();
    }
    ++frame_;
    if (frame_ % 30 == 0) {
        expire(texts_, textBytes_);
        expire(scaled_, scaledBytes_);
        // What was last scaled or set long ago tells nothing about animations.
        std::erase_if(lastScaled_, [this](const auto& e) { return e.second + kKeepFrames < frame_; });
        std::erase_if(liveSizes_, [this](const auto& e) { return e.second.frame + kKeepFrames < frame_; });
        std::erase_if(lastText_, [this](const auto& e) { return e.second.first + kKeepFrames < frame_; });
        if (!frugal) {
            trim(texts_, textBytes_, kStillTextBudget, kStillTextBudget / 2);
            trim(scaled_, scaledBytes_, kStillScaledBudget, kStillScaledBudget / 2);
        }
        // A picture asked for and not drawn soon after goes.
        for (auto it = prefetching_.begin(); it != prefetching_.end();) {
            if (it->second->since + kKeepPrefetchedFrames < frame_) {
                dropPrefetched(*it->second);
                it = prefetching_.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = pictures_.begin(); it != pictures_.end();) {
            if (it->second.lastFrame + kKeepPictureFrames < frame_) {
                SDL_DestroyTexture(it->second.texture);
                it = pictures_.erase(it);
            } else {
                ++it;
            }
        }
    }
}

void SdlRenderer::trimPictures() {
    // Pictures being decoded for a coming frame count too: they make the
    // room they need by the pictures least recently drawn.
    size_t bytes = 0;
    for (const auto& [path, fresh] : prefetching_)
        bytes += static_cast<size_t>(fresh->width) * static_cast<size_t>(fresh->height) * 4;
    std::vector<std::pair<uint64_t, std::string>> byAge;
    for (auto& [path, pic] : pictures_) {
        bytes += static_cast<size_t>(pic.width) * pic.height * 4;
        if (pic.lastFrame < frame_) byAge.emplace_back(pic.lastFrame, path);
    }
    if (bytes <= kPictureBudget) return;
    std::sort(byAge.begin(), byAge.end());
    for (auto& [age, path] : byAge) {
        if (bytes <= kPictureBudget) break;
        auto it = pictures_.find(path);
        bytes -= static_cast<size_t>(it->second.width) * it->second.height * 4;
        SDL_DestroyTexture(it->second.texture);
        pictures_.erase(it);
    }
}

size_t SdlRenderer::budget(size_t screens) const {
    const size_t screen = static_cast<size_t>(target_.w) * static_cast<size_t>(target_.h) * 4;
    return std::max(kMinBudget, screens * screen);
}

void SdlRenderer::makeRoom(size_t bytes) {
    // Room is made before a new copy, not only at the frame's end, so that
    // the copies of a frame that brings a new screen do not come on top of
    // a full cache. What the previous frame drew stays too: this frame is
    // likely to draw it again, unless the cache is well past its budget.
    if (!software_ || stillFrames_) return;
    const size_t limit = budget(kScaledScreens);
    const size_t keep = limit > bytes ? limit - bytes : 0;
    trim(scaled_, scaledBytes_, keep, keep, 2);
    // Past a quarter more, what the previous frame drew goes too (a frame
    // that needs more than the budget still gets it).
    const size_t most = limit + limit / 4;
    const size_t keepMost = most > bytes ? most - bytes : 0;
    trim(scaled_, scaledBytes_, keepMost, keepMost, 1);
}

void SdlRenderer::expire(std::unordered_map<std::string, Cached>& cache, size_t& bytes) {
    for (auto it = cache.begin(); it != cache.end();) {
        if (it->second.lastFrame + kKeepFrames < frame_) {
            bytes -= it->second.bytes;
            SDL_DestroyTexture(it->second.texture);
            it = cache.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlRenderer::trim(std::unordered_map<std::string, Cached>& cache, size_t& bytes, size_t budget,
                       size_t downTo, uint64_t spared) {
    if (bytes <= budget) return;
    // Least recently drawn first; what the last `spared` frames drew stays.
    std::vector<std::pair<uint64_t, std::string>> byAge;
    for (auto& [key, c] : cache)
        if (c.lastFrame + spared <= frame_) byAge.emplace_back(c.lastFrame, key);
    std::sort(byAge.begin(), byAge.end());
    for (auto& [age, key] : byAge) {
        if (bytes <= downTo) break;
        auto it = cache.find(key);
        bytes -= it->second.bytes;
        SDL_DestroyTexture(it->second.texture);
        cache.erase(it);
    }
}

engine::AffineTransform SdlRenderer::toPixels(const engine::AffineTransform& toWorld) const {
    return worldToPixels_ * toWorld;
}

SdlRenderer::Picture* SdlRenderer::picture(const std::string& path) {
    if (auto it = pictures_.find(path); it != pictures_.end()) {
        it->second.lastFrame = frame_;
        return &it->second;
    }
    if (isMissing(path)) return nullptr;
    if (prefetching_.count(path)) return finishPrefetched(path);
    NewPicture fresh;
    fresh.path = path;
    beginPicture(fresh);
    decodePicture(fresh);
    return finishPicture(fresh);
}

bool SdlRenderer::isMissing(const std::string& path) const {
    return path.empty() || std::find(missing_.begin(), missing_.end(), path) != missing_.end();
}

void SdlRenderer::beginPicture(NewPicture& fresh) {
    // On a software renderer a PNG is decoded straight into its texture (a
    // surface that can be read back for scaling, so the picture is kept
    // once); its size is in its header.
    if (!software_) return;
    const std::optional<engine::Size> size = readPngSize(fresh.path);
    if (!size) return;
    const int w = static_cast<int>(size->width), h = static_cast<int>(size->height);
    fresh.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!fresh.texture) return;
    void* pixels = nullptr;
    if (SDL_LockTexture(fresh.texture, nullptr, &pixels, &fresh.pitch) != 0) {
        SDL_DestroyTexture(fresh.texture);
        fresh.texture = nullptr;
        return;
    }
    fresh.pixels = static_cast<uint8_t*>(pixels);
    fresh.width = w;
    fresh.height = h;
}

void SdlRenderer::decodePicture(NewPicture& fresh) const {
    // The game's own pictures: decoded by our PNG decoder, straight into the
    // texture (or a surface); any other kind of picture by SDL_image.
    SDL_Surface* view = nullptr;
    const PngDecodeResult png = decodePngFile(
        fresh.path,
        [&](int w, int h, int& pitch) -> uint8_t* {
            if (fresh.pixels) {
                if (w != fresh.width || h != fresh.height) return nullptr;
                pitch = fresh.pitch;
                return fresh.pixels;
            }
            fresh.surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
            if (!fresh.surface) return nullptr;
            pitch = fresh.surface->pitch;
            return static_cast<uint8_t*>(fresh.surface->pixels);
        },
        nullptr);
    if (png == PngDecodeResult::Decoded) {
        view = fresh.surface ? fresh.surface
                             : SDL_CreateRGBSurfaceWithFormatFrom(fresh.pixels, fresh.width, fresh.height, 32,
                                                                  fresh.pitch, SDL_PIXELFORMAT_ARGB8888);
        if (view) {
            scanPicture(fresh, view);
            return;
        }
    }
    if (fresh.surface) SDL_FreeSurface(fresh.surface);
    fresh.surface = nullptr;
    SDL_Surface* loaded = IMG_Load(fresh.path.c_str());
    if (!loaded) {
        fresh.error = SDL_GetError();
        return;
    }
    if (fresh.pixels && (loaded->w != fresh.width || loaded->h != fresh.height)) {
        fresh.error = "its size is not the one in its header";
        SDL_FreeSurface(loaded);
        return;
    }
    if (fresh.pixels && !loaded->format->palette && SDL_HasColorKey(loaded) == SDL_FALSE) {
        // Plain pixels: converted straight into the texture.
        if (SDL_ConvertPixels(loaded->w, loaded->h, loaded->format->format, loaded->pixels, loaded->pitch,
                              SDL_PIXELFORMAT_ARGB8888, fresh.pixels, fresh.pitch) == 0)
            view = SDL_CreateRGBSurfaceWithFormatFrom(fresh.pixels, fresh.width, fresh.height, 32,
                                                      fresh.pitch, SDL_PIXELFORMAT_ARGB8888);
        SDL_FreeSurface(loaded);
    } else {
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        if (argb && fresh.pixels) {
            for (int y = 0; y < argb->h; ++y)
                std::memcpy(fresh.pixels + y * fresh.pitch,
                            static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch,
                            static_cast<size_t>(argb->w) * 4);
            SDL_FreeSurface(argb);
            view = SDL_CreateRGBSurfaceWithFormatFrom(fresh.pixels, fresh.width, fresh.height, 32,
                                                      fresh.pitch, SDL_PIXELFORMAT_ARGB8888);
        } else {
            view = fresh.surface = argb;  // becomes the texture on the main thread
        }
    }
    if (!view) {
        fresh.error = SDL_GetError();
        return;
    }
    scanPicture(fresh, view);
}

void SdlRenderer::scanPicture(NewPicture& fresh, SDL_Surface* view) const {
    const PixelScan scan = scanPixels(view);
    fresh.opaque = scan.opaque;
    fresh.uniform = scan.uniform;
    fresh.pixel = scan.pixel;
    if (software_ && !scan.opaque) fresh.bands = opaqueBands(view);
    if (view != fresh.surface) SDL_FreeSurface(view);
    fresh.decoded = true;
}

SdlRenderer::Picture* SdlRenderer::finishPicture(NewPicture& fresh) {
    SDL_Texture* texture = fresh.texture;
    bool readable = false;
    int w = fresh.width, h = fresh.height;
    if (texture) {
        SDL_UnlockTexture(texture);
        readable = true;
    }
    if (fresh.surface) {
        w = fresh.surface->w;
        h = fresh.surface->h;
        if (texture) SDL_DestroyTexture(texture);
        texture = nullptr;
        readable = false;
        if (software_) {
            // Readable: a streaming texture holding the pixels.
            texture =
                SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
            if (texture &&
                SDL_UpdateTexture(texture, nullptr, fresh.surface->pixels, fresh.surface->pitch) != 0) {
                SDL_DestroyTexture(texture);
                texture = nullptr;
            }
            readable = texture != nullptr;
        }
        if (!texture) texture = SDL_CreateTextureFromSurface(renderer_, fresh.surface);
        SDL_FreeSurface(fresh.surface);
        fresh.surface = nullptr;
        if (!texture && fresh.error.empty()) fresh.error = SDL_GetError();
    }
    if (!fresh.decoded || !texture) {
        engine::log("picture: cannot load '%s': %s", fresh.path.c_str(), fresh.error.c_str());
        if (texture) SDL_DestroyTexture(texture);
        missing_.push_back(fresh.path);
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, software_ ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    Picture pic;
    pic.texture = texture;
    pic.width = w;
    pic.height = h;
    pic.lastFrame = frame_;
    pic.opaque = fresh.opaque;
    pic.uniform = fresh.uniform;
    pic.pixel = fresh.pixel;
    pic.readable = readable;
    pic.bands = std::move(fresh.bands);
    if (!fresh.task) freshBytes_ += static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
    return &pictures_.insert_or_assign(fresh.path, std::move(pic)).first->second;
}

void SdlRenderer::prefetch(const std::string& path) {
    if (!decodesAhead_ || pictures_.count(path) || prefetching_.count(path) || isMissing(path)) return;
    if (std::find(prefetchQueue_.begin(), prefetchQueue_.end(), path) != prefetchQueue_.end()) return;
    prefetchQueue_.push_back(path);
}

void SdlRenderer::startPrefetches() {
    // Making textures (zeroed memory) is main-thread work: a frame starts
    // them only while it has room for new pixels, and a screen built at the
    // start of its fade has them all long before its first frame.
    const size_t most = freshRoom();
    while (!prefetchQueue_.empty() && freshBytes_ < most) {
        const std::string path = std::move(prefetchQueue_.front());
        prefetchQueue_.pop_front();
        if (pictures_.count(path) || prefetching_.count(path) || isMissing(path)) continue;
        auto fresh = std::make_shared<NewPicture>();
        fresh->path = path;
        fresh->since = frame_;
        beginPicture(*fresh);
        freshBytes_ += static_cast<size_t>(fresh->width) * static_cast<size_t>(fresh->height) * 4;
        NewPicture* decoding = fresh.get();
        fresh->task = WorkerPool::shared().start([this, decoding] { decodePicture(*decoding); });
        prefetching_.emplace(path, std::move(fresh));
    }
}

void SdlRenderer::dropPrefetched(NewPicture& fresh) {
    fresh.task->wait();
    if (fresh.texture) {
        SDL_UnlockTexture(fresh.texture);
        SDL_DestroyTexture(fresh.texture);
    }
    if (fresh.surface) SDL_FreeSurface(fresh.surface);
    fresh.texture = nullptr;
    fresh.surface = nullptr;
}

SdlRenderer::Picture* SdlRenderer::preparedPicture(const std::string& path) {
    if (auto it = pictures_.find(path); it != pictures_.end()) {
        it->second.lastFrame = frame_;
        return &it->second;
    }
    if (auto it = prefetching_.find(path); it != prefetching_.end() && it->second->task->done())
        return finishPrefetched(path);
    // Without workers the picture is decoded here, while the frame has room.
    if (!decodesAhead_) return roomToPrepare(0) ? picture(path) : nullptr;
    prefetch(path);
    return nullptr;
}

bool SdlRenderer::needsDecoding(const std::string& path) const {
    if (pictures_.count(path) || isMissing(path)) return false;
    auto it = prefetching_.find(path);
    return it == prefetching_.end() || !it->second->task->done();
}

SdlRenderer::Picture* SdlRenderer::finishPrefetched(const std::string& path) {
    auto it = prefetching_.find(path);
    if (it == prefetching_.end()) return nullptr;
    std::shared_ptr<NewPicture> fresh = std::move(it->second);
    prefetching_.erase(it);
    fresh->task->wait();
    return finishPicture(*fresh);
}

void SdlRenderer::drawRecorded() {
    recording_ = false;
    std::vector<Command> commands;
    commands.swap(recorded_);
    // Every picture the drawing needs is decoded before it is drawn (the
    // prefetched ones waited for), so that none of it is written down again.
    std::vector<std::string> fresh, ahead;
    for (const Command& c : commands) {
        if (c.kind != Command::Kind::Image || pictures_.count(c.what) || isMissing(c.what)) continue;
        auto& list = prefetching_.count(c.what) ? ahead : fresh;
        if (std::find(list.begin(), list.end(), c.what) == list.end()) list.push_back(c.what);
    }
    decodeTogether(fresh);
    for (const std::string& path : ahead) finishPrefetched(path);
    for (const Command& c : commands) switch (c.kind) {
            case Command::Kind::Image:
                drawImage(c.what, c.source, c.rect, c.toWorld, c.opacity, c.tint, c.flipX, c.flipY);
                break;
            case Command::Kind::Text:
                drawText(c.what, c.style, c.size, c.toWorld, c.opacity);
                break;
            case Command::Kind::Fill:
                fillRect(c.rect, c.toWorld, c.color);
                break;
            case Command::Kind::PushClip:
                pushClip(c.rect);
                break;
            case Command::Kind::PopClip:
                popClip();
                break;
        }
}

void SdlRenderer::decodeTogether(const std::vector<std::string>& paths) {
    std::vector<NewPicture> fresh(paths.size());
    for (size_t i = 0; i < paths.size(); ++i) {
        fresh[i].path = paths[i];
        beginPicture(fresh[i]);
    }
    WorkerPool::shared().parallelFor(fresh.size(), [&](size_t i) { decodePicture(fresh[i]); });
    for (NewPicture& f : fresh) finishPicture(f);
}

std::string SdlRenderer::resolveFont(const std::string& name) {
    if (auto it = fontPaths_.find(name); it != fontPaths_.end()) return it->second;
    std::string path;
    if (name.find('/') != std::string::npos) {
        if (FILE* f = std::fopen(name.c_str(), "rb")) {
            std::fclose(f);
            path = name;
        }
    }
    if (path.empty()) path = engine::fullPathForFilename(name);
    if (path.empty()) path = name;  // the font cache reports it once
    fontPaths_.emplace(name, path);
    return path;
}

void SdlRenderer::drawTextured(SDL_Texture* texture, const Quad& q, float u0, float v0, float u1, float v1,
                               SDL_Color color) {
    if (preparing_) return;
    clearNow();
    if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    const SDL_Vertex v[5] = {
        {q.corner[0], color, {u0, v1}},
        {q.corner[1], color, {u1, v1}},
        {q.corner[2], color, {u1, v0}},
        {q.corner[3], color, {u0, v0}},
        {{(q.corner[0].x + q.corner[2].x) * 0.5f, (q.corner[0].y + q.corner[2].y) * 0.5f},
         color,
         {(u0 + u1) * 0.5f, (v0 + v1) * 0.5f}},
    };
    // SDL's software renderer turns two triangles that make an upright
    // rectangle into a plain copy, and then loses a quarter turn (the picture
    // comes out mirrored). Four triangles around the centre are never taken
    // for a rectangle.
    const bool quarterTurn =
        software_ && near(q.corner[0].x, q.corner[1].x) && near(q.corner[0].y, q.corner[3].y);
    if (quarterTurn) {
        static const int kFan[12] = {4, 0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0};
        SDL_RenderGeometry(renderer_, texture, v, 5, kFan, 12);
        return;
    }
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, texture, v, 4, kIndices, 6);
}

SDL_Texture* SdlRenderer::textureOf(SDL_Surface* surface) {
    if (!targetPixels_ || surface->format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(surface))
        return SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                       surface->w, surface->h);
    void* pixels = nullptr;
    int pitch = 0;
    if (!t || SDL_LockTexture(t, nullptr, &pixels, &pitch) != 0) {
        if (t) SDL_DestroyTexture(t);
        return SDL_CreateTextureFromSurface(renderer_, surface);
    }
    for (int y = 0; y < surface->h; ++y)
        std::memcpy(static_cast<uint8_t*>(pixels) + y * pitch,
                    static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch,
                    static_cast<size_t>(surface->w) * 4);
    SDL_UnlockTexture(t);
    return t;
}

void SdlRenderer::copyTexture(SDL_Texture* texture, const SDL_Rect* from, const SDL_Rect* to) {
    if (!copyDirect(texture, from, to)) SDL_RenderCopy(renderer_, texture, from, to);
}

SDL_Surface* SdlRenderer::directTarget(SDL_Rect rect, SDL_Rect& shown, SDL_Point* origin) {
    if (!targetPixels_ || !software_) return nullptr;
    float scaleX = 1.0f, scaleY = 1.0f;
    SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
    SDL_Surface* target = targetPixels_();
    if (scaleX != 1.0f || scaleY != 1.0f || !target || SDL_MUSTLOCK(target) ||
        (target->format->format != SDL_PIXELFORMAT_ARGB8888 &&
         target->format->format != SDL_PIXELFORMAT_RGB888))
        return nullptr;
    // Where SDL's drawing would land: within the clip (or the viewport) on the target.
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer_, &viewport);
    SDL_Rect clip{0, 0, viewport.w, viewport.h};
    if (SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE) SDL_RenderGetClipRect(renderer_, &clip);
    clip.x += viewport.x, clip.y += viewport.y;
    const SDL_Rect surface{0, 0, target->w, target->h};
    rect.x += viewport.x, rect.y += viewport.y;
    if (origin) *origin = SDL_Point{viewport.x, viewport.y};
    if (SDL_IntersectRect(&clip, &viewport, &clip) == SDL_FALSE ||
        SDL_IntersectRect(&clip, &surface, &clip) == SDL_FALSE ||
        SDL_IntersectRect(&rect, &clip, &shown) == SDL_FALSE)
        shown = SDL_Rect{rect.x, rect.y, 0, 0};
    return target;
}

bool SdlRenderer::copyDirect(SDL_Texture* texture, const SDL_Rect* from, const SDL_Rect* to) {
    if (!targetPixels_ || !software_) return false;
    Uint32 format = 0;
    int access = 0, tw = 0, th = 0;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    BlendMode mode;
    if (SDL_QueryTexture(texture, &format, &access, &tw, &th) != 0 || format != SDL_PIXELFORMAT_ARGB8888 ||
        access != SDL_TEXTUREACCESS_STREAMING || SDL_GetTextureBlendMode(texture, &blend) != 0 ||
        (blend != SDL_BLENDMODE_NONE && blend != SDL_BLENDMODE_BLEND) ||
        SDL_GetTextureColorMod(texture, &mode.r, &mode.g, &mode.b) != 0 ||
        SDL_GetTextureAlphaMod(texture, &mode.a) != 0)
        return false;
    const SDL_Rect whole{0, 0, tw, th};
    const SDL_Rect src = from ? *from : whole;
    SDL_Rect inside{};
    if (!to || src.w != to->w || src.h != to->h || SDL_IntersectRect(&src, &whole, &inside) == SDL_FALSE ||
        SDL_RectEquals(&inside, &src) == SDL_FALSE)
        return false;  // scaled, or partly outside the texture: SDL's
    SDL_Rect shown{};
    SDL_Point origin{};
    SDL_Surface* target = directTarget(*to, shown, &origin);
    if (!target) return false;
    mode.blend = blend == SDL_BLENDMODE_BLEND;
    mode.targetAlpha = target->format->format == SDL_PIXELFORMAT_ARGB8888;
    if (!blendsLikeSdl(mode)) return false;
    if (shown.w <= 0 || shown.h <= 0) return true;  // nothing of it shows

    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return false;
    SDL_RenderFlush(renderer_);  // what SDL still has to draw goes first
    // `shown` is in the target's pixels, `to` in the viewport's.
    const int dx = shown.x - origin.x - to->x, dy = shown.y - origin.y - to->y;
    const uint8_t* in = static_cast<const uint8_t*>(pixels) + (src.y + dy) * pitch + (src.x + dx) * 4;
    uint8_t* out = static_cast<uint8_t*>(target->pixels) + shown.y * target->pitch + shown.x * 4;
    // On one thread: handing bands of a copy to the workers costs more than
    // it saves (the copies wait on memory more than on arithmetic).
    blendRows(in, pitch, out, target->pitch, shown.w, shown.h, mode);
    SDL_UnlockTexture(texture);
    return true;
}

bool SdlRenderer::fillDirect(SDL_Rect rect, SDL_Color color) {
    SDL_Rect shown{};
    SDL_Surface* target = directTarget(rect, shown);
    if (!target) return false;
    if (shown.w <= 0 || shown.h <= 0) return true;
    SDL_RenderFlush(renderer_);
    fillRows(static_cast<uint8_t*>(target->pixels) + shown.y * target->pitch + shown.x * 4, target->pitch,
             shown.w, shown.h, color.r, color.g, color.b, color.a,
             target->format->format == SDL_PIXELFORMAT_ARGB8888);
    return true;
}

void SdlRenderer::copyInBands(SDL_Texture* texture, const Bands& bands, SDL_Rect from, SDL_Rect to) {
    const int dx = to.x - from.x, dy = to.y - from.y;
    auto copyPart = [&](int x0, int x1, int y0, int y1, SDL_BlendMode mode) {
        SDL_Rect part{x0, y0, x1 - x0, y1 - y0};
        SDL_Rect inside{};
        if (SDL_IntersectRect(&part, &from, &inside) == SDL_FALSE) return;
        SDL_Rect onto{inside.x + dx, inside.y + dy, inside.w, inside.h};
        SDL_SetTextureBlendMode(texture, mode);
        copyTexture(texture, &inside, &onto);
    };
    const int width = from.x + from.w;  // columns right of the source part are never drawn
    for (const Band& b : bands) {
        const int y0 = b.top, y1 = b.top + b.height;
        if (y1 <= from.y || y0 >= from.y + from.h) continue;
        if (b.opaqueRight <= b.opaqueLeft) {
            copyPart(0, width, y0, y1, SDL_BLENDMODE_BLEND);
            continue;
        }
        copyPart(0, b.opaqueLeft, y0, y1, SDL_BLENDMODE_BLEND);
        copyPart(b.opaqueLeft, b.opaqueRight, y0, y1, SDL_BLENDMODE_NONE);
        copyPart(b.opaqueRight, width, y0, y1, SDL_BLENDMODE_BLEND);
    }
}

bool SdlRenderer::scalePicture(Picture& pic, SDL_Rect src, SDL_Surface* out) {
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(pic.texture, nullptr, &pixels, &pitch) != 0) return false;
    SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(pixels, pic.width, pic.height, 32, pitch,
                                                           SDL_PIXELFORMAT_ARGB8888);
    const bool ok = view && SDL_SoftStretchLinear(view, &src, out, nullptr) == 0;
    if (view) SDL_FreeSurface(view);
    SDL_UnlockTexture(pic.texture);
    return ok;
}

bool SdlRenderer::drawAxisAligned(const std::string& path, Picture& pic, SDL_Rect src, const Quad& q,
                                  bool flipX, bool flipY, SDL_Color color) {
    const SDL_FPoint bl = q.corner[0], br = q.corner[1], tl = q.corner[3];
    if (!near(bl.y, br.y) || !near(bl.x, tl.x)) return false;
    flipX ^= br.x < bl.x;
    flipY ^= tl.y > bl.y;  // the node's top lies below its bottom on screen
    SDL_Rect dst;
    dst.x = static_cast<int>(std::lround(std::min(bl.x, br.x)));
    dst.y = static_cast<int>(std::lround(std::min(bl.y, tl.y)));
    dst.w = static_cast<int>(std::lround(std::max(bl.x, br.x))) - dst.x;
    dst.h = static_cast<int>(std::lround(std::max(bl.y, tl.y))) - dst.y;
    if (!stillFrames_) {
        // A picture keeps its size in pixels wherever it moves, so that it
        // keeps its copy as it slides.
        dst.w = static_cast<int>(std::lround(std::fabs(br.x - bl.x)));
        dst.h = static_cast<int>(std::lround(std::fabs(bl.y - tl.y)));
    }
    if (dst.w <= 0 || dst.h <= 0) return true;
    // Off the target (a popup parked outside the screen): nothing to draw.
    const SDL_Rect target = clips_.empty() ? target_ : clips_.back();
    if (SDL_HasIntersection(&dst, &target) == SDL_FALSE) return true;
    // A picture blown up far beyond the screen is not worth a copy of its own.
    if (dst.w > kMaxScaledSide || dst.h > kMaxScaledSide) return false;

    if (dst.w == src.w && dst.h == src.h && !flipX && !flipY) {
        blit(pic.texture, pic.bands, pic.opaque, &src, dst, color);
        return true;
    }
    if (!stillFrames_) return drawScaledLive(path, pic, src, dst, flipX, flipY, color);

    char sizes[128];
    std::snprintf(sizes, sizeof sizes, "|%d,%d,%d,%d|%dx%d|%d%d|%d,%d,%d,%d", src.x, src.y, src.w, src.h,
                  dst.w, dst.h, flipX ? 1 : 0, flipY ? 1 : 0, 0, 0, dst.w, dst.h);
    const std::string key = path + sizes;
    auto it = scaled_.find(key);
    if (it == scaled_.end()) {
        if (!pic.readable) return false;
        const std::string base = path + "|" + std::to_string(src.x) + "," + std::to_string(src.y);
        auto& last = lastScaled_[base];
        if (last != 0 && last + kScaleAnimationFrames > frame_ + 1) return false;
        last = frame_ + 1;
        it = makeScaledCopy(key, pic, src, dst.w, dst.h, flipX, flipY);
        if (it == scaled_.end()) return false;
    }
    it->second.lastFrame = frame_;
    blit(it->second.texture, it->second.bands, pic.opaque, nullptr, dst, color);
    return true;
}

std::unordered_map<std::string, SdlRenderer::Cached>::iterator SdlRenderer::makeScaledCopy(
    const std::string& key, Picture& pic, SDL_Rect src, int w, int h, bool flipX, bool flipY) {
    if (!flipX && !flipY)
        return makeCached(key, w, h, pic.opaque, [&](uint8_t* pixels, int pitch) {
            SDL_Surface* out =
                SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, pitch, SDL_PIXELFORMAT_ARGB8888);
            const bool ok = out && scalePicture(pic, src, out);
            if (out) SDL_FreeSurface(out);
            return ok;
        });
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return scaled_.end();
    if (!scalePicture(pic, src, out)) {
        SDL_FreeSurface(out);
        return scaled_.end();
    }
    return keepScaled(key, flipped(out, flipX, flipY), pic.opaque);
}

std::unordered_map<std::string, SdlRenderer::Cached>::iterator SdlRenderer::keepScaled(const std::string& key,
                                                                                       SDL_Surface* out,
                                                                                       bool opaque) {
    if (!out) return scaled_.end();
    makeRoom(static_cast<size_t>(out->w) * out->h * 4);
    Cached c;
    if (!opaque) c.bands = opaqueBands(out);
    SDL_Texture* t = textureOf(out);
    c.width = out->w;
    c.height = out->h;
    SDL_FreeSurface(out);
    if (!t) return scaled_.end();
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    c.texture = t;
    c.bytes = static_cast<size_t>(c.width) * c.height * 4;
    c.opaque = opaque;  // a bilinear copy of full-alpha pixels has full alpha
    c.lastFrame = frame_;
    scaledBytes_ += c.bytes;
    return scaled_.emplace(key, c).first;
}

std::unordered_map<std::string, SdlRenderer::Cached>::iterator SdlRenderer::makeCached(
    const std::string& key, int w, int h, bool opaque, const std::function<bool(uint8_t*, int)>& fill) {
    makeRoom(static_cast<size_t>(w) * h * 4);
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!t) return scaled_.end();
    void* pixels = nullptr;
    int pitch = 0;
    bool ok = SDL_LockTexture(t, nullptr, &pixels, &pitch) == 0;
    Cached c;
    if (ok) {
        ok = fill(static_cast<uint8_t*>(pixels), pitch);
        if (ok && !opaque) {
            SDL_Surface* view =
                SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, pitch, SDL_PIXELFORMAT_ARGB8888);
            if (view) c.bands = opaqueBands(view);
            if (view) SDL_FreeSurface(view);
        }
        SDL_UnlockTexture(t);
    }
    if (!ok) {
        SDL_DestroyTexture(t);
        return scaled_.end();
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    c.texture = t;
    c.width = w;
    c.height = h;
    c.bytes = static_cast<size_t>(w) * h * 4;
    c.opaque = opaque;  // a bilinear copy of full-alpha pixels has full alpha
    c.lastFrame = frame_;
    scaledBytes_ += c.bytes;
    freshBytes_ += c.bytes;
    return scaled_.emplace(key, c).first;
}

size_t SdlRenderer::freshRoom() const {
    const size_t screen = static_cast<size_t>(target_.w) * static_cast<size_t>(target_.h) * 4;
    return static_cast<size_t>(static_cast<float>(std::max(kMinBudget, screen)) * kFreshScreens);
}

bool SdlRenderer::roomToPrepare(size_t bytes, size_t made) const {
    // A frame that made nothing yet makes the next thing, however large.
    const size_t before = freshBytes_ + made;
    return before == 0 || before + bytes <= freshRoom();
}

bool SdlRenderer::drawScaledLive(const std::string& path, Picture& pic, SDL_Rect src, SDL_Rect dst,
                                 bool flipX, bool flipY, SDL_Color color) {
    if (pic.uniform) return drawUniform(pic, dst, color);
    char part[96];
    std::snprintf(part, sizeof part, "|%d,%d,%d,%d|%dx%d|%d%d", src.x, src.y, src.w, src.h, dst.w, dst.h,
                  flipX ? 1 : 0, flipY ? 1 : 0);
    const std::string key = path + part;
    // A picture drawn at a size it did not have in the previous frame, when
    // it was drawn then at another, is being animated: scaling it on the fly
    // beats making a copy every frame. A size held for two frames is copied.
    LiveSize& seen = liveSizes_[path + "|" + std::to_string(src.x) + "," + std::to_string(src.y)];
    if (seen.frame != frame_) {
        if (seen.frame + 1 == frame_)
            seen.previous.swap(seen.current);
        else
            seen.previous.clear();
        seen.current.clear();
        seen.frame = frame_;
    }
    const std::pair<int, int> size{dst.w, dst.h};
    if (std::find(seen.current.begin(), seen.current.end(), size) == seen.current.end())
        seen.current.push_back(size);
    const bool animating = !seen.previous.empty() &&
                           std::find(seen.previous.begin(), seen.previous.end(), size) == seen.previous.end();
    // A picture larger than the target is kept in tiles, and only the tiles
    // on the target are made: a picture sliding in makes only what comes
    // into view, and never needs several screenfuls of memory.
    const bool tiled = static_cast<int64_t>(dst.w) * dst.h > static_cast<int64_t>(target_.w) * target_.h;
    auto whole = tiled ? scaled_.end() : scaled_.find(key);
    if (whole != scaled_.end()) {
        whole->second.lastFrame = frame_;
        blit(whole->second.texture, whole->second.bands, pic.opaque, nullptr, dst, color);
        return true;
    }
    if (!pic.readable) return false;
    if (animating) {
        drawOnTheFly(pic, src, dst, flipX, flipY, color);
        return true;
    }
    if (preparing_ && !tiled && !roomToPrepare(static_cast<size_t>(dst.w) * static_cast<size_t>(dst.h) * 4))
        return true;
    if (!tiled) {
        // Scaled the way tiles are, its rows shared out among the workers.
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(pic.texture, nullptr, &pixels, &pitch) != 0) return false;
        const auto* from = static_cast<const uint8_t*>(pixels);
        whole = makeCached(key, dst.w, dst.h, pic.opaque, [&](uint8_t* out, int outPitch) {
            const size_t strips = static_cast<size_t>((dst.h + kStripRows - 1) / kStripRows);
            WorkerPool::shared().parallelFor(strips, [&](size_t i) {
                const int y = static_cast<int>(i) * kStripRows;
                scaleWindow(from, pitch, src, dst.w, dst.h, flipX, flipY,
                            SDL_Rect{0, y, dst.w, std::min(kStripRows, dst.h - y)}, out + y * outPitch,
                            outPitch);
            });
            return true;
        });
        SDL_UnlockTexture(pic.texture);
        if (whole == scaled_.end()) return false;
        blit(whole->second.texture, whole->second.bands, pic.opaque, nullptr, dst, color);
        return true;
    }

    const SDL_Rect view = clips_.empty() ? target_ : clips_.back();
    SDL_Rect shown{};
    if (SDL_IntersectRect(&dst, &view, &shown) == SDL_FALSE) return true;
    // Tiles do not cover the target one by one; the picture as a whole may.
    if (clearPending_ && !preparing_ && pic.opaque && color.a == 255) {
        SDL_Rect covered{};
        if (SDL_IntersectRect(&dst, &target_, &covered) == SDL_TRUE && SDL_RectEquals(&covered, &target_) &&
            (clips_.empty() || SDL_RectEquals(&clips_.back(), &target_) == SDL_TRUE))
            clearPending_ = false;
    }
    // The tiles on the target, in rows; those not cached yet are made first,
    // shared out among the worker threads.
    struct Tile {
        SDL_Rect part;  // of the picture as drawn (dst's size)
        Cached* cached = nullptr;
        std::string key;  // a new tile's
        Cached made;
        uint8_t* pixels = nullptr;
    };
    std::vector<Tile> tiles;
    const int tx0 = (shown.x - dst.x) / kTile, tx1 = (shown.x + shown.w - 1 - dst.x) / kTile;
    const int ty0 = (shown.y - dst.y) / kTile, ty1 = (shown.y + shown.h - 1 - dst.y) / kTile;
    tiles.reserve(static_cast<size_t>((tx1 - tx0 + 1) * (ty1 - ty0 + 1)));
    std::vector<size_t> fresh;
    size_t freshBytes = 0;  // preparing: of the fresh tiles made this frame
    for (int ty = ty0; ty <= ty1; ++ty)
        for (int tx = tx0; tx <= tx1; ++tx) {
            Tile t;
            t.part = SDL_Rect{tx * kTile, ty * kTile, std::min(kTile, dst.w - tx * kTile),
                              std::min(kTile, dst.h - ty * kTile)};
            t.key = key + "|" + std::to_string(tx) + "," + std::to_string(ty);
            if (auto it = scaled_.find(t.key); it != scaled_.end()) {
                it->second.lastFrame = frame_;  // kept while this frame's other tiles are made
                t.cached = &it->second;
            } else {
                // Readied ahead, the tiles are made a few at a time.
                const size_t bytes = static_cast<size_t>(t.part.w) * static_cast<size_t>(t.part.h) * 4;
                if (preparing_ && !roomToPrepare(bytes, freshBytes)) continue;
                freshBytes += bytes;
                fresh.push_back(tiles.size());
            }
            tiles.push_back(std::move(t));
        }
    if (!fresh.empty()) {
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(pic.texture, nullptr, &pixels, &pitch) != 0) return true;
        // Whole tiles not drawn in this frame (most often those of the screen
        // just left) are taken over: a new texture costs far more than
        // painting over one.
        std::vector<std::pair<uint64_t, std::string>> idle;
        for (const auto& [k, c] : scaled_)
            if (c.tile && c.width == kTile && c.height == kTile && c.lastFrame < frame_)
                idle.emplace_back(c.lastFrame, k);
        std::sort(idle.begin(), idle.end(), std::greater<>());
        std::vector<size_t> ready;
        for (size_t i : fresh) {
            Tile& t = tiles[i];
            while (t.part.w == kTile && t.part.h == kTile && !t.made.texture && !idle.empty()) {
                auto it = scaled_.find(idle.back().second);
                idle.pop_back();
                if (it == scaled_.end()) continue;  // dropped meanwhile to make room
                t.made.texture = it->second.texture;
                scaledBytes_ -= it->second.bytes;
                scaled_.erase(it);
            }
            if (!t.made.texture) {
                makeRoom(static_cast<size_t>(t.part.w) * t.part.h * 4);
                t.made.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                                   SDL_TEXTUREACCESS_STREAMING, t.part.w, t.part.h);
            }
            void* out = nullptr;
            if (!t.made.texture) continue;
            if (SDL_LockTexture(t.made.texture, nullptr, &out, &t.made.left) != 0) {
                SDL_DestroyTexture(t.made.texture);
                continue;
            }
            t.pixels = static_cast<uint8_t*>(out);
            ready.push_back(i);
        }
        const bool opaque = pic.opaque;
        const auto* from = static_cast<const uint8_t*>(pixels);
        WorkerPool::shared().parallelFor(ready.size(), [&](size_t n) {
            Tile& t = tiles[ready[n]];
            const int outPitch = t.made.left;
            scaleWindow(from, pitch, src, dst.w, dst.h, flipX, flipY, t.part, t.pixels, outPitch);
            if (opaque) return;
            SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(t.pixels, t.part.w, t.part.h, 32, outPitch,
                                                                   SDL_PIXELFORMAT_ARGB8888);
            if (!view) return;
            t.made.bands = opaqueBands(view);
            SDL_FreeSurface(view);
        });
        SDL_UnlockTexture(pic.texture);
        for (size_t i : ready) {
            Tile& t = tiles[i];
            SDL_UnlockTexture(t.made.texture);
            SDL_SetTextureBlendMode(t.made.texture, SDL_BLENDMODE_BLEND);
            t.made.left = 0;
            t.made.width = t.part.w;
            t.made.height = t.part.h;
            t.made.bytes = static_cast<size_t>(t.part.w) * t.part.h * 4;
            t.made.opaque = opaque;
            t.made.tile = true;
            t.made.lastFrame = frame_;
            scaledBytes_ += t.made.bytes;
            freshBytes_ += t.made.bytes;
            t.cached = &scaled_.emplace(t.key, std::move(t.made)).first->second;
        }
    }
    for (const Tile& t : tiles)
        if (t.cached)
            blit(t.cached->texture, t.cached->bands, pic.opaque, nullptr,
                 SDL_Rect{dst.x + t.part.x, dst.y + t.part.y, t.part.w, t.part.h}, color);
    return true;
}

bool SdlRenderer::drawUniform(const Picture& pic, SDL_Rect dst, SDL_Color color) {
    const SDL_Rect view = clips_.empty() ? target_ : clips_.back();
    SDL_Rect shown{};
    if (SDL_IntersectRect(&dst, &view, &shown) == SDL_FALSE) return true;
    char key[32];
    std::snprintf(key, sizeof key, "|uniform|%08x", static_cast<unsigned>(pic.pixel));
    auto it = scaled_.find(key);
    if (it == scaled_.end()) {
        it = makeCached(key, kTile, kTile, pic.opaque, [&](uint8_t* out, int pitch) {
            for (int y = 0; y < kTile; ++y) {
                auto* row = reinterpret_cast<uint32_t*>(out + y * pitch);
                std::fill(row, row + kTile, pic.pixel);
            }
            return true;
        });
        if (it == scaled_.end()) return false;
    }
    it->second.lastFrame = frame_;
    // The tiles do not cover the target one by one; the picture as a whole may.
    if (clearPending_ && !preparing_ && pic.opaque && color.a == 255 &&
        SDL_RectEquals(&shown, &target_) == SDL_TRUE)
        clearPending_ = false;
    for (int y = shown.y; y < shown.y + shown.h; y += kTile)
        for (int x = shown.x; x < shown.x + shown.w; x += kTile) {
            const SDL_Rect part{0, 0, std::min(kTile, shown.x + shown.w - x),
                                std::min(kTile, shown.y + shown.h - y)};
            blit(it->second.texture, it->second.bands, pic.opaque, &part, SDL_Rect{x, y, part.w, part.h},
                 color);
        }
    return true;
}

void SdlRenderer::drawOnTheFly(Picture& pic, SDL_Rect src, SDL_Rect dst, bool flipX, bool flipY,
                               SDL_Color color) {
    if (preparing_) return;
    clearNow();
    SDL_SetTextureColorMod(pic.texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(pic.texture, color.a);
    if (pic.opaque && color.a == 255 && !flipX && !flipY) {
        // Copied by the blitter's plain stretch (nearest pixel): the cheapest
        // scaling there is, for what only lasts a few frames.
        SDL_SetTextureBlendMode(pic.texture, SDL_BLENDMODE_NONE);
        copyTexture(pic.texture, &src, &dst);
        SDL_SetTextureBlendMode(pic.texture, SDL_BLENDMODE_BLEND);
        return;
    }
    // The part on the target scaled (nearest pixel, like the blitter's own
    // stretch) into a scratch texture, then copied where the picture is
    // opaque and blended elsewhere: SDL's scaling blend costs several times
    // more a pixel and blends everything.
    const SDL_Rect view = clips_.empty() ? target_ : clips_.back();
    SDL_Rect shown{};
    if (SDL_IntersectRect(&dst, &view, &shown) == SDL_FALSE) return;
    if (scratch_ && scratchW_ < shown.w) {
        SDL_DestroyTexture(scratch_);
        scratch_ = nullptr;
    }
    if (!scratch_) {
        scratchW_ = std::max(shown.w, target_.w);
        scratch_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                     scratchW_, kStripRows);
        if (!scratch_) return;
    }
    // The picture's column and row under the centre of each shown pixel.
    auto nearest = [](int at, int n, int size, bool flip) {
        const int i = flip ? n - 1 - at : at;
        return std::min(size - 1, static_cast<int>(((2 * int64_t{i} + 1) * size) / (2 * int64_t{n})));
    };
    std::vector<int> columns(static_cast<size_t>(shown.w)), rows(static_cast<size_t>(shown.h));
    for (int x = 0; x < shown.w; ++x) columns[x] = src.x + nearest(shown.x - dst.x + x, dst.w, src.w, flipX);
    for (int y = 0; y < shown.h; ++y) rows[y] = src.y + nearest(shown.y - dst.y + y, dst.h, src.h, flipY);
    // Shown columns whose picture column lies in [left, right): one run, as
    // the columns only rise (or, mirrored, only fall).
    auto opaqueRun = [&](int left, int right) -> std::pair<int, int> {
        if (right <= left) return {0, 0};
        if (!flipX) {
            const auto a = std::lower_bound(columns.begin(), columns.end(), left);
            const auto b = std::lower_bound(a, columns.end(), right);
            return {static_cast<int>(a - columns.begin()), static_cast<int>(b - columns.begin())};
        }
        const auto a =
            std::partition_point(columns.begin(), columns.end(), [&](int c) { return c >= right; });
        const auto b = std::partition_point(a, columns.end(), [&](int c) { return c >= left; });
        return {static_cast<int>(a - columns.begin()), static_cast<int>(b - columns.begin())};
    };
    auto bandAt = [&](int row) -> const Band& {
        auto it = std::upper_bound(pic.bands.begin(), pic.bands.end(), row,
                                   [](int r, const Band& b) { return r < b.top; });
        return *(it - 1);
    };
    const bool banded = !pic.opaque && color.a == 255 && !pic.bands.empty();
    const SDL_BlendMode whole = pic.opaque && color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(pic.texture, nullptr, &pixels, &pitch) != 0) return;
    SDL_SetTextureColorMod(scratch_, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(scratch_, color.a);
    // A strip of rows at a time, so that the scratch stays small.
    for (int top = 0; top < shown.h; top += kStripRows) {
        const int n = std::min(kStripRows, shown.h - top);
        void* out = nullptr;
        int outPitch = 0;
        const SDL_Rect part{0, 0, shown.w, n};
        if (SDL_LockTexture(scratch_, &part, &out, &outPitch) != 0) break;
        for (int y = 0; y < n; ++y) {
            const auto* from = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(pixels) +
                                                                 rows[top + y] * pitch);
            auto* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out) + y * outPitch);
            for (int x = 0; x < shown.w; ++x) to[x] = from[columns[x]];
        }
        SDL_UnlockTexture(scratch_);
        auto copyRows = [&](int y0, int y1, int x0, int x1, SDL_BlendMode mode) {
            if (x1 <= x0 || y1 <= y0) return;
            const SDL_Rect from{x0, y0 - top, x1 - x0, y1 - y0};
            const SDL_Rect onto{shown.x + x0, shown.y + y0, x1 - x0, y1 - y0};
            SDL_SetTextureBlendMode(scratch_, mode);
            copyTexture(scratch_, &from, &onto);
        };
        if (!banded) {
            copyRows(top, top + n, 0, shown.w, whole);
            continue;
        }
        int start = top;
        std::pair<int, int> run{0, 0};
        for (int y = top; y <= top + n; ++y) {
            std::pair<int, int> here{-1, -1};
            if (y < top + n) {
                const Band& b = bandAt(rows[y]);
                here = opaqueRun(b.opaqueLeft, b.opaqueRight);
                if (here.second - here.first < kMinOpaqueRun) here = {0, 0};
            }
            if (y > top && (y == top + n || here != run)) {
                copyRows(start, y, 0, run.first, SDL_BLENDMODE_BLEND);
                copyRows(start, y, run.first, run.second, SDL_BLENDMODE_NONE);
                copyRows(start, y, std::max(run.first, run.second), shown.w, SDL_BLENDMODE_BLEND);
                start = y;
            }
            run = here;
        }
    }
    SDL_UnlockTexture(pic.texture);
}

void SdlRenderer::blit(SDL_Texture* texture, const Bands& bands, bool opaque, const SDL_Rect* from,
                       SDL_Rect dst, SDL_Color color) {
    if (preparing_) return;
    // An opaque picture drawn at full opacity is copied, not blended; one
    // covering the whole target stands in for the frame's clear.
    const bool copy = opaque && color.a == 255;
    if (clearPending_) {
        SDL_Rect covered{};
        const bool covers = copy && SDL_IntersectRect(&dst, &target_, &covered) == SDL_TRUE &&
                            SDL_RectEquals(&covered, &target_) == SDL_TRUE &&
                            (clips_.empty() || SDL_RectEquals(&clips_.back(), &target_) == SDL_TRUE);
        if (covers)
            clearPending_ = false;
        else
            clearNow();
    }
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    if (!copy && color.a == 255 && !bands.empty()) {
        copyInBands(texture, bands, from ? *from : SDL_Rect{0, 0, dst.w, dst.h}, dst);
        return;
    }
    SDL_SetTextureBlendMode(texture, copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    copyTexture(texture, from, &dst);
}

bool SdlRenderer::drawTransformed(Picture& pic, SDL_Rect src, const Quad& q, bool flipX, bool flipY,
                                  SDL_Color color) {
    if (preparing_) return true;
    // Screen = c0 + s * (c1 - c0) + t * (c3 - c0) for the node's rectangle
    // (s, t) in [0, 1)^2, s rightwards and t upwards in the node.
    const SDL_FPoint c0 = q.corner[0];
    const float e1x = q.corner[1].x - c0.x, e1y = q.corner[1].y - c0.y;
    const float e2x = q.corner[3].x - c0.x, e2y = q.corner[3].y - c0.y;
    const float det = e1x * e2y - e1y * e2x;
    if (std::fabs(det) < 1e-3f) return true;  // seen edge on: nothing to draw
    float left = c0.x, right = c0.x, top = c0.y, bottom = c0.y;
    for (const SDL_FPoint& c : q.corner) {
        left = std::min(left, c.x), right = std::max(right, c.x);
        top = std::min(top, c.y), bottom = std::max(bottom, c.y);
    }
    const SDL_Rect view = clips_.empty() ? target_ : clips_.back();
    const SDL_Rect box{static_cast<int>(std::floor(left)), static_cast<int>(std::floor(top)),
                       static_cast<int>(std::ceil(right)) - static_cast<int>(std::floor(left)),
                       static_cast<int>(std::ceil(bottom)) - static_cast<int>(std::floor(top))};
    SDL_Rect shown{};
    if (SDL_IntersectRect(&box, &view, &shown) == SDL_FALSE) return true;
    clearNow();
    if (scratch_ && scratchW_ < shown.w) {
        SDL_DestroyTexture(scratch_);
        scratch_ = nullptr;
    }
    if (!scratch_) {
        scratchW_ = std::max(shown.w, target_.w);
        scratch_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                     scratchW_, kStripRows);
        if (!scratch_) return true;
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(pic.texture, nullptr, &pixels, &pitch) != 0) return false;
    // (s, t) of a pixel centre, and their steps one pixel right.
    const float sx = e2y / det, sy = -e2x / det, tx = -e1y / det, ty = e1x / det;
    SDL_SetTextureBlendMode(scratch_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(scratch_, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(scratch_, color.a);
    for (int stripTop = 0; stripTop < shown.h; stripTop += kStripRows) {
        const int n = std::min(kStripRows, shown.h - stripTop);
        void* out = nullptr;
        int outPitch = 0;
        const SDL_Rect part{0, 0, shown.w, n};
        if (SDL_LockTexture(scratch_, &part, &out, &outPitch) != 0) break;
        for (int y = 0; y < n; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out) + y * outPitch);
            const float dy = shown.y + stripTop + y + 0.5f - c0.y;
            float s = (shown.x + 0.5f - c0.x) * sx + dy * sy;
            float t = (shown.x + 0.5f - c0.x) * tx + dy * ty;
            for (int x = 0; x < shown.w; ++x, s += sx, t += tx) {
                if (s < 0.0f || s >= 1.0f || t < 0.0f || t >= 1.0f) {
                    row[x] = 0;
                    continue;
                }
                const int u = std::min(src.w - 1, static_cast<int>((flipX ? 1.0f - s : s) * src.w));
                const int v = std::min(src.h - 1, static_cast<int>((flipY ? t : 1.0f - t) * src.h));
                row[x] = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(pixels) +
                                                           (src.y + v) * pitch)[src.x + u];
            }
        }
        SDL_UnlockTexture(scratch_);
        const SDL_Rect onto{shown.x, shown.y + stripTop, shown.w, n};
        copyTexture(scratch_, &part, &onto);
    }
    SDL_UnlockTexture(pic.texture);
    return true;
}

void SdlRenderer::drawImage(const std::string& path, engine::Rect source, engine::Rect dest,
                            const engine::AffineTransform& toWorld, uint8_t opacity, engine::Color3B tint,
                            bool flipX, bool flipY) {
    if (opacity == 0 || source.size.width <= 0 || source.size.height <= 0) return;
    // Most pictures are decoded already: one lookup finds them.
    Picture* pic = nullptr;
    if (preparing_) {
        pic = preparedPicture(path);
        if (!pic) return;
    } else if (auto it = pictures_.find(path); !recording_ && it != pictures_.end()) {
        it->second.lastFrame = frame_;
        pic = &it->second;
    }
    if (!pic && (recording_ || (decodesAhead_ && needsDecoding(path)))) {
        recording_ = true;
        Command c;
        c.what = path;
        c.source = source;
        c.rect = dest;
        c.toWorld = toWorld;
        c.opacity = opacity;
        c.tint = tint;
        c.flipX = flipX;
        c.flipY = flipY;
        recorded_.push_back(std::move(c));
        return;
    }
    if (!clips_.empty() && (clips_.back().w <= 0 || clips_.back().h <= 0)) return;
    if (!pic) pic = picture(path);
    if (!pic) return;
    const engine::AffineTransform m = toPixels(toWorld);
    Quad q;
    const engine::Vec2 corners[4] = {{dest.minX(), dest.minY()},
                                     {dest.maxX(), dest.minY()},
                                     {dest.maxX(), dest.maxY()},
                                     {dest.minX(), dest.maxY()}};
    for (int i = 0; i < 4; ++i) {
        const engine::Vec2 p = m.apply(corners[i]);
        q.corner[i] = {p.x, p.y};
    }
    const SDL_Color color{tint.r, tint.g, tint.b, opacity};
    if (scaledCache_) {
        // The source rectangle in the picture's rows, top row first.
        SDL_Rect src;
        src.x = static_cast<int>(std::lround(source.minX()));
        src.w = static_cast<int>(std::lround(source.maxX())) - src.x;
        src.y = pic->height - static_cast<int>(std::lround(source.maxY()));
        src.h = pic->height - static_cast<int>(std::lround(source.minY())) - src.y;
        SDL_Rect whole{0, 0, pic->width, pic->height};
        if (SDL_IntersectRect(&src, &whole, &src) == SDL_FALSE) return;
        if (drawAxisAligned(path, *pic, src, q, flipX, flipY, color)) return;
        // Turned (or far too large for a copy): sampled straight from the
        // picture, several times cheaper than SDL's textured triangles.
        if (!stillFrames_ && pic->readable && drawTransformed(*pic, src, q, flipX, flipY, color)) return;
    }
    const float w = static_cast<float>(pic->width), h = static_cast<float>(pic->height);
    float u0 = source.minX() / w, u1 = source.maxX() / w;
    float v0 = (h - source.maxY()) / h, v1 = (h - source.minY()) / h;
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    drawTextured(pic->texture, q, u0, v0, u1, v1, color);
}

void SdlRenderer::drawText(const std::string& text, const engine::TextStyle& style, engine::Size size,
                           const engine::AffineTransform& toWorld, uint8_t opacity) {
    if (text.empty() || opacity == 0 || size.width <= 0 || size.height <= 0) return;
    if (recording_) {
        Command c;
        c.kind = Command::Kind::Text;
        c.what = text;
        c.style = style;
        c.size = size;
        c.toWorld = toWorld;
        c.opacity = opacity;
        recorded_.push_back(std::move(c));
        return;
    }
    if (!clips_.empty() && (clips_.back().w <= 0 || clips_.back().h <= 0)) return;
    const engine::AffineTransform m = toPixels(toWorld);
    // Set the text at the size it appears on screen, so that it stays sharp
    // when a label is scaled up.
    const float scale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
    const int pixelSize = static_cast<int>(std::lround(style.fontSize * scale));
    if (pixelSize < 1) return;
    const int boxW = std::max(1, static_cast<int>(std::lround(size.width * scale)));
    const int boxH = std::max(1, static_cast<int>(std::lround(size.height * scale)));
    const std::string fontPath = resolveFont(style.fontFile);

    char params[160];
    std::snprintf(params, sizeof params, "|%d|%dx%d|%d|%02x%02x%02x|%d:%02x%02x%02x%02x:%g,%g:%d|%d%d|%g",
                  pixelSize, boxW, boxH, style.dimensions.width > 0 ? 1 : 0, style.color.r, style.color.g,
                  style.color.b, style.shadow ? 1 : 0, style.shadowColor.r, style.shadowColor.g,
                  style.shadowColor.b, style.shadowColor.a, style.shadowOffset.x, style.shadowOffset.y,
                  style.shadowBlur, static_cast<int>(style.hAlign), static_cast<int>(style.vAlign),
                  style.shadow ? scale : 0.0f);
    const std::string key = fontPath + "|" + text + params;
    auto it = texts_.find(key);
    // A text whose size changes from frame to frame (a label scaling in) is
    // drawn from its last setting, scaled, rather than set again every frame.
    char looks[128];
    std::snprintf(looks, sizeof looks, "|%d|%02x%02x%02x|%d:%02x%02x%02x%02x:%g,%g:%d|%d%d",
                  style.dimensions.width > 0 ? 1 : 0, style.color.r, style.color.g, style.color.b,
                  style.shadow ? 1 : 0, style.shadowColor.r, style.shadowColor.g, style.shadowColor.b,
                  style.shadowColor.a, style.shadowOffset.x, style.shadowOffset.y, style.shadowBlur,
                  static_cast<int>(style.hAlign), static_cast<int>(style.vAlign));
    const std::string look = fontPath + "|" + text + looks;
    bool resized = false;
    if (it == texts_.end() && scaledCache_ && !stillFrames_) {
        auto last = lastText_.find(look);
        if (last != lastText_.end() && last->second.first + kScaleAnimationFrames > frame_ + 1) {
            auto previous = texts_.find(last->second.second);
            if (previous != texts_.end()) {
                it = previous;
                resized = true;
            }
        }
    }
    if (preparing_ && (it != texts_.end() || !roomToPrepare(static_cast<size_t>(boxW) * boxH * 4))) return;
    if (it == texts_.end()) {
        TTF_Font* font = fonts_.get(fontPath, pixelSize);
        if (!font) return;
        TextPicture pic = rasterizeText(font, text, style, boxW, boxH, scale);
        if (!pic.surface) return;
        SDL_Texture* t = textureOf(pic.surface);
        Cached c;
        c.width = pic.surface->w;
        c.height = pic.surface->h;
        SDL_FreeSurface(pic.surface);
        if (!t) return;
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, software_ ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        c.texture = t;
        c.bytes = static_cast<size_t>(c.width) * c.height * 4;
        c.left = pic.left;
        c.top = pic.top;
        c.right = pic.right;
        c.bottom = pic.bottom;
        c.boxW = boxW;
        c.boxH = boxH;
        textBytes_ += c.bytes;
        freshBytes_ += c.bytes;
        it = texts_.emplace(key, c).first;
        if (scaledCache_) lastText_[look] = {frame_ + 1, key};
    }
    if (preparing_) {
        it->second.lastFrame = frame_;
        return;
    }
    Cached& c = it->second;
    c.lastFrame = frame_;

    // The box (0,0)-(size) holds c.boxW x c.boxH texture pixels; the margins extend it.
    const float kx = c.boxW / size.width, ky = c.boxH / size.height;
    const engine::Vec2 corners[4] = {{-c.left / kx, -c.bottom / ky},
                                     {size.width + c.right / kx, -c.bottom / ky},
                                     {size.width + c.right / kx, size.height + c.top / ky},
                                     {-c.left / kx, size.height + c.top / ky}};
    Quad q;
    for (int i = 0; i < 4; ++i) {
        const engine::Vec2 p = m.apply(corners[i]);
        q.corner[i] = {p.x, p.y};
    }
    const SDL_Color color{255, 255, 255, opacity};
    if (scaledCache_ && near(q.corner[0].y, q.corner[1].y) && near(q.corner[0].x, q.corner[3].x) &&
        q.corner[1].x > q.corner[0].x && q.corner[3].y < q.corner[0].y) {
        SDL_Rect dst{static_cast<int>(std::lround(q.corner[0].x)),
                     static_cast<int>(std::lround(q.corner[3].y)), c.width, c.height};
        if (resized) {
            dst.w = static_cast<int>(std::lround(q.corner[1].x)) - dst.x;
            dst.h = static_cast<int>(std::lround(q.corner[0].y)) - dst.y;
        }
        clearNow();
        SDL_SetTextureAlphaMod(c.texture, opacity);
        copyTexture(c.texture, nullptr, &dst);
        return;
    }
    drawTextured(c.texture, q, 0.0f, 0.0f, 1.0f, 1.0f, color);
}

void SdlRenderer::fillRect(engine::Rect rect, const engine::AffineTransform& toWorld, engine::Color4B color) {
    if (color.a == 0 || rect.size.width <= 0 || rect.size.height <= 0 || preparing_) return;
    if (recording_) {
        Command c;
        c.kind = Command::Kind::Fill;
        c.rect = rect;
        c.toWorld = toWorld;
        c.color = color;
        recorded_.push_back(std::move(c));
        return;
    }
    if (!clips_.empty() && (clips_.back().w <= 0 || clips_.back().h <= 0)) return;
    const engine::AffineTransform m = toPixels(toWorld);
    const engine::Vec2 corners[4] = {{rect.minX(), rect.minY()},
                                     {rect.maxX(), rect.minY()},
                                     {rect.maxX(), rect.maxY()},
                                     {rect.minX(), rect.maxY()}};
    Quad q;
    for (int i = 0; i < 4; ++i) {
        const engine::Vec2 p = m.apply(corners[i]);
        q.corner[i] = {p.x, p.y};
    }
    clearNow();
    // The fill blends over what is drawn: a frame whose clear stood in for
    // a covering picture never ran the clear that sets the blend mode, and
    // a renderer starts out replacing pixels.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    const SDL_FPoint bl = q.corner[0], br = q.corner[1], tl = q.corner[3];
    if (software_ && near(bl.y, br.y) && near(bl.x, tl.x)) {
        SDL_Rect r;
        r.x = static_cast<int>(std::lround(std::min(bl.x, br.x)));
        r.y = static_cast<int>(std::lround(std::min(bl.y, tl.y)));
        r.w = static_cast<int>(std::lround(std::max(bl.x, br.x))) - r.x;
        r.h = static_cast<int>(std::lround(std::max(bl.y, tl.y))) - r.y;
        if (fillDirect(r, SDL_Color{color.r, color.g, color.b, color.a})) return;
        SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
        SDL_RenderFillRect(renderer_, &r);
        return;
    }
    const SDL_Color c{color.r, color.g, color.b, color.a};
    const SDL_Vertex v[4] = {{q.corner[0], c, {0, 0}},
                             {q.corner[1], c, {0, 0}},
                             {q.corner[2], c, {0, 0}},
                             {q.corner[3], c, {0, 0}}};
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, nullptr, v, 4, kIndices, 6);
}

void SdlRenderer::pushClip(engine::Rect worldRect) {
    if (recording_) {
        Command c;
        c.kind = Command::Kind::PushClip;
        c.rect = worldRect;
        recorded_.push_back(std::move(c));
        return;
    }
    const engine::Vec2 a = worldToPixels_.apply({worldRect.minX(), worldRect.maxY()});
    const engine::Vec2 b = worldToPixels_.apply({worldRect.maxX(), worldRect.minY()});
    SDL_Rect r;
    r.x = static_cast<int>(std::lround(std::min(a.x, b.x)));
    r.y = static_cast<int>(std::lround(std::min(a.y, b.y)));
    r.w = std::max(0, static_cast<int>(std::lround(std::max(a.x, b.x))) - r.x);
    r.h = std::max(0, static_cast<int>(std::lround(std::max(a.y, b.y))) - r.y);
    if (!clips_.empty()) {
        SDL_Rect both{};
        if (SDL_IntersectRect(&clips_.back(), &r, &both) == SDL_FALSE) both = SDL_Rect{0, 0, 0, 0};
        r = both;
    }
    clips_.push_back(r);
    applyClip();
}

void SdlRenderer::popClip() {
    if (recording_) {
        Command c;
        c.kind = Command::Kind::PopClip;
        recorded_.push_back(std::move(c));
        return;
    }
    if (!clips_.empty()) clips_.pop_back();
    applyClip();
}

void SdlRenderer::applyClip() {
    // An empty clip is handled by skipping the draws: SDL takes an empty
    // rectangle to mean no clipping on some renderers.
    if (clips_.empty() || clips_.back().w <= 0 || clips_.back().h <= 0)
        SDL_RenderSetClipRect(renderer_, nullptr);
    else
        SDL_RenderSetClipRect(renderer_, &clips_.back());
}

}  // namespace platform
