#pragma once
// engine::Renderer on any SDL_Renderer: the window's hardware renderer, or a
// software renderer drawing into a surface (screenshots, headless runs).
//
// World space (0..visible size in design units, y up) maps onto the
// renderer's output (0..target pixels, y down). Pictures are drawn as two
// textured triangles, so any nested affine transform (scale, rotation, skew,
// flips) is exact. Pictures and set texts are cached as textures.
//
// Software renderers scale slowly and without filtering, so on them an
// axis-aligned picture drawn at another size than its own is scaled once
// (bilinear) into a cached texture and then copied pixel for pixel. A picture
// whose size changes from frame to frame (an animation) is scaled on the fly
// by the blitter instead. Opaque pictures are copied without blending, and one
// that covers the whole target replaces the frame's clear. Where the target's
// pixels can be written (setTargetPixels), copies pixel for pixel and
// translucent fills go straight into them by our own loops (PixelBlend.h). A scene about to
// be shown (Renderer::prepares) has its pictures decoded and its copies and
// texts made over the frames before it shows, a screenful at most a frame.
//
// Needs TTF_Init for as long as it lives (texts). Main thread only.

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Renderer.h"
#include "platform/common/WorkerPool.h"
#include "platform/sdl/TextRaster.h"

namespace platform {

class SdlRenderer : public engine::Renderer {
  public:
    // Rows of a picture in bands, each with the columns [opaqueLeft,
    // opaqueRight) where every pixel of the band has full alpha. Those are
    // copied without blending: the same pixels, several times cheaper.
    struct Band {
        int top = 0, height = 0;
        int opaqueLeft = 0, opaqueRight = 0;
    };
    using Bands = std::vector<Band>;

    // `renderer` is not owned and must outlive this object.
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Starts a frame: clears the target to black, drops any clip, and maps
    // world (0,0)-(visibleSize) onto target pixels (0,0)-(targetPixels) of the
    // renderer's (logical) output.
    void beginFrame(engine::Size visibleSize, engine::Size targetPixels);
    // Ends a frame (does not present): keeps the caches of set texts and
    // scaled copies within budgets of a few screenfuls of the target's pixels,
    // and drops cached textures unused for a while (set texts and scaled
    // copies after 3 s, pictures after 10 s, so the pictures of a screen left
    // behind do not pile up).
    void endFrame();

    void drawImage(const std::string& path, engine::Rect source, engine::Rect dest,
                   const engine::AffineTransform& toWorld, uint8_t opacity, engine::Color3B tint, bool flipX,
                   bool flipY) override;
    void drawText(const std::string& text, const engine::TextStyle& style, engine::Size size,
                  const engine::AffineTransform& toWorld, uint8_t opacity) override;
    void fillRect(engine::Rect rect, const engine::AffineTransform& toWorld, engine::Color4B color) override;
    void pushClip(engine::Rect worldRect) override;
    void popClip() override;
    // Outside captures: a scene about to be shown gets its pictures decoded
    // ahead and, within what the frame may still make, its texts set and
    // (software renderers) its scaled copies made.
    bool prepares() const override { return !stillFrames_; }
    void beginPreparing() override;
    void endPreparing() override;

    // Whether the first drawing of a frame may replace the clear when it is an
    // opaque picture covering the whole target. Only for targets whose every
    // pixel is drawn by the frame (not a window with letterbox bars).
    void setSkipsCoveredClear(bool on) { skipCoveredClear_ = on; }
    // Frames looked at one at a time (captures): a picture whose size is
    // being animated is drawn by the exact textured triangles instead of the
    // blitter's cheaper scaling, whatever it costs.
    void setStillFrames(bool on) { stillFrames_ = on; }
    // Software renderers: the pixels the renderer draws into (its surface,
    // or the window's), asked for at each copy. Pictures copied pixel for
    // pixel then go onto them by our own loops: SDL's pixels, faster.
    // Without it, SDL copies.
    void setTargetPixels(std::function<SDL_Surface*()> target) { targetPixels_ = std::move(target); }
    // Whether the scaled-picture cache is in use (true on software renderers).
    bool usesScaledCache() const { return scaledCache_; }
    void setUsesScaledCache(bool on) { scaledCache_ = on; }
    // Counts of cached textures, for tests and benchmarks.
    size_t pictureCount() const { return pictures_.size(); }
    size_t textCount() const { return texts_.size(); }
    size_t scaledCount() const { return scaled_.size(); }
    size_t scaledBytes() const { return scaledBytes_; }
    // Asks for the picture at `path` to be decoded on a worker thread (when
    // there are workers and it is not decoded yet), for a frame soon to draw
    // it; the decoding starts at the end of this frame or a following one.
    void prefetch(const std::string& path);
    // Pictures asked for and not drawn yet (queued or being decoded), for tests.
    size_t prefetchingCount() const { return prefetching_.size() + prefetchQueue_.size(); }
    // Drops every cached texture and font.
    void clearCaches();

  private:
    struct Picture {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        uint64_t lastFrame = 0;
        bool opaque = false;   // every pixel has full alpha
        bool uniform = false;  // every pixel is `pixel`
        uint32_t pixel = 0;
        bool readable = false;  // its pixels can be read (software renderers), for scaling
        Bands bands;            // software renderers only
    };
    struct Cached {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        size_t bytes = 0;
        bool opaque = false;
        bool tile = false;  // one of the tiles of a picture larger than the target
        Bands bands;        // scaled copies on software renderers
        uint64_t lastFrame = 0;
        // Text only: where the text box sits in the texture, and its size there.
        int left = 0, top = 0, right = 0, bottom = 0;
        int boxW = 0, boxH = 0;
    };
    struct Quad {
        SDL_FPoint corner[4];  // bottom-left, bottom-right, top-right, top-left of the node's rectangle
    };

    // The picture at `path`, decoded on first use; null if it cannot be.
    Picture* picture(const std::string& path);
    bool isMissing(const std::string& path) const;
    // A picture being decoded: begun and finished on the main thread,
    // decoded on any (its texture is locked in between).
    struct NewPicture {
        std::string path;
        SDL_Texture* texture = nullptr;  // software renderers: decoded straight into it
        uint8_t* pixels = nullptr;
        int pitch = 0, width = 0, height = 0;
        SDL_Surface* surface = nullptr;  // otherwise: decoded into this
        bool decoded = false;
        bool opaque = false, uniform = false;
        uint32_t pixel = 0;
        Bands bands;
        std::string error;
        std::shared_ptr<WorkerPool::Task> task;  // prefetched: its decoding
        uint64_t since = 0;                      // prefetched: the frame it was asked for
    };
    void beginPicture(NewPicture& fresh);
    void decodePicture(NewPicture& fresh) const;
    // What the decoded pixels (`view`: the texture's, or the surface) are like; frees a view of the texture.
    void scanPicture(NewPicture& fresh, SDL_Surface* view) const;
    // Keeps the decoded picture; null (and reported once) if it could not be decoded.
    Picture* finishPicture(NewPicture& fresh);
    // Decodes the pictures side by side on the worker threads.
    void decodeTogether(const std::vector<std::string>& paths);

    // A frame that needs pictures not decoded yet is drawn in two steps: from
    // the first such picture on, its drawing is written down; at its end the
    // pictures it needs are decoded together, and what was written down is
    // drawn in order. The same pixels, the decoding shared among the workers.
    struct Command {
        enum class Kind { Image, Text, Fill, PushClip, PopClip };
        Kind kind = Kind::Image;
        std::string what;           // the picture's path, or the text
        engine::Rect source, rect;  // the picture's part, and where it (or a fill, or a clip) goes
        engine::AffineTransform toWorld;
        engine::TextStyle style;
        engine::Size size;
        uint8_t opacity = 255;
        engine::Color3B tint;
        engine::Color4B color;
        bool flipX = false, flipY = false;
    };
    // Draws what the frame wrote down, its new pictures decoded first.
    void drawRecorded();
    std::string resolveFont(const std::string& name);
    engine::AffineTransform toPixels(const engine::AffineTransform& toWorld) const;
    // Draws the texture's part (u0,v0)-(u1,v1) (v down) over the quad.
    void drawTextured(SDL_Texture* texture, const Quad& quad, float u0, float v0, float u1, float v1,
                      SDL_Color color);
    // Software path for axis-aligned pictures; false when the quad is not axis-aligned.
    bool drawAxisAligned(const std::string& path, Picture& pic, SDL_Rect src, const Quad& quad, bool flipX,
                         bool flipY, SDL_Color color);
    void applyClip();
    // Copies the part `from` of the texture onto `to` (the same size),
    // blending only outside the bands' opaque columns.
    void copyInBands(SDL_Texture* texture, const Bands& bands, SDL_Rect from, SDL_Rect to);
    // A texture of the surface's pixels (not freed); one copyDirect can
    // read where it draws.
    SDL_Texture* textureOf(SDL_Surface* surface);
    // SDL_RenderCopy with the texture's colour, opacity and blend mode:
    // straight into the target's pixels where copyDirect can.
    void copyTexture(SDL_Texture* texture, const SDL_Rect* from, const SDL_Rect* to);
    // The copy done by our loops when it is pixel for pixel, of a streaming
    // ARGB8888 texture, onto target pixels they know; false (nothing done)
    // otherwise.
    bool copyDirect(SDL_Texture* texture, const SDL_Rect* from, const SDL_Rect* to);
    // A translucent fill of `rect` (blended) by our loops, as copyDirect.
    bool fillDirect(SDL_Rect rect, SDL_Color color);
    // The target's pixels when drawing can go straight into them (null
    // otherwise), with `shown` the part of `rect` (in the renderer's
    // viewport) that drawing changes there, in the target's pixels (empty:
    // none); `origin`, if given, gets where the viewport starts there.
    SDL_Surface* directTarget(SDL_Rect rect, SDL_Rect& shown, SDL_Point* origin = nullptr);
    // Clears the target if the frame's clear is still pending.
    void clearNow();
    // Copies the texture's part `from` (all of it if null) onto `dst`: opaque
    // parts without blending; the first drawing of a frame that covers the
    // whole target stands in for its clear.
    void blit(SDL_Texture* texture, const Bands& bands, bool opaque, const SDL_Rect* from, SDL_Rect dst,
              SDL_Color color);
    // A picture drawn scaled or mirrored in a frame that is not a capture:
    // from a cached copy, from cached tiles when larger than the target, or
    // scaled on the fly while its size is being animated.
    bool drawScaledLive(const std::string& path, Picture& pic, SDL_Rect src, SDL_Rect dst, bool flipX,
                        bool flipY, SDL_Color color);
    // A picture whose pixels are all the same, at any size: one shared tile of
    // that pixel copied over the part on the target, the same pixels as a
    // scaled copy without its memory.
    bool drawUniform(const Picture& pic, SDL_Rect dst, SDL_Color color);
    void drawOnTheFly(Picture& pic, SDL_Rect src, SDL_Rect dst, bool flipX, bool flipY, SDL_Color color);
    // The bytes of new pixels a frame makes before it stops readying more.
    size_t freshRoom() const;
    // Preparing: whether this frame may still make `bytes` of new pixels,
    // besides `made` bytes it is about to make.
    bool roomToPrepare(size_t bytes, size_t made = 0) const;
    // Any other picture outside captures: each shown pixel takes the picture
    // pixel under its centre (nearest), through a scratch strip, blended.
    // False when the picture cannot be read.
    bool drawTransformed(Picture& pic, SDL_Rect src, const Quad& quad, bool flipX, bool flipY,
                         SDL_Color color);
    // Makes and caches under `key` the picture's part `src` scaled to w x h.
    std::unordered_map<std::string, Cached>::iterator makeScaledCopy(const std::string& key, Picture& pic,
                                                                     SDL_Rect src, int w, int h, bool flipX,
                                                                     bool flipY);
    // Makes a w x h texture, has `fill` write its pixels, and caches it under
    // `key`; end() if it could not.
    std::unordered_map<std::string, Cached>::iterator makeCached(
        const std::string& key, int w, int h, bool opaque, const std::function<bool(uint8_t*, int)>& fill);
    // Caches the surface (freed) as a texture under `key`; end() if it could not.
    std::unordered_map<std::string, Cached>::iterator keepScaled(const std::string& key, SDL_Surface* out,
                                                                 bool opaque);
    // Reads the part `src` of the picture, scaled (bilinear) to fill `out`.
    bool scalePicture(Picture& pic, SDL_Rect src, SDL_Surface* out);
    // Keeps the decoded pictures within their budget.
    void trimPictures();
    // The bytes of that many screenfuls of the target (with a floor).
    size_t budget(size_t screens) const;
    // Outside captures on software renderers: drops the least recently drawn
    // scaled copies (not the last two frames') so that `bytes` more fit the budget.
    void makeRoom(size_t bytes);
    // Drops cached textures not drawn for a while.
    void expire(std::unordered_map<std::string, Cached>& cache, size_t& bytes);
    // When the cache's bytes exceed `budget`, drops the least recently drawn
    // cached textures (not those of the last `spared` frames) until they are
    // within `downTo`.
    void trim(std::unordered_map<std::string, Cached>& cache, size_t& bytes, size_t budget, size_t downTo,
              uint64_t spared = 1);

    SDL_Renderer* renderer_;
    std::function<SDL_Surface*()> targetPixels_;
    bool software_ = false;     // the renderer rasterises on the CPU
    bool scaledCache_ = false;  // axis-aligned pictures go through the scaled-copy cache
    bool skipCoveredClear_ = false;
    bool stillFrames_ = false;
    bool preparing_ = false;     // drawing shows nothing: caches are made ready
    bool clearPending_ = false;  // the frame's clear waits for its first drawing
    engine::AffineTransform worldToPixels_;
    SDL_Rect target_{0, 0, 0, 0};  // the whole output, in the renderer's (logical) pixels
    uint64_t frame_ = 0;
    size_t freshBytes_ = 0;      // bytes of new pixels made this frame
    bool decodesAhead_ = false;  // there are workers to decode a frame's new pictures
    bool recording_ = false;
    std::vector<Command> recorded_;
    std::unordered_map<std::string, Picture> pictures_;
    // Pictures asked for ahead, not started yet, and those being decoded.
    std::deque<std::string> prefetchQueue_;
    // Starts decoding asked-for pictures, a few megabytes of them a frame.
    void startPrefetches();
    std::unordered_map<std::string, std::shared_ptr<NewPicture>> prefetching_;
    // Waits for the prefetched picture's decoding and keeps it; null if it is not prefetched or failed.
    Picture* finishPrefetched(const std::string& path);
    // Waits for the prefetched picture's decoding and drops it.
    void dropPrefetched(NewPicture& fresh);
    // Preparing: the picture if it is decoded (or has just been decoded
    // ahead); otherwise null, and it is asked for.
    Picture* preparedPicture(const std::string& path);
    // Whether drawing the picture now would have to decode it first.
    bool needsDecoding(const std::string& path) const;
    std::vector<std::string> missing_;
    std::unordered_map<std::string, Cached> texts_;
    std::unordered_map<std::string, Cached> scaled_;
    std::unordered_map<std::string, uint64_t> lastScaled_;  // picture part -> frame + 1 of its last new copy
    // Outside captures: picture part -> the sizes it was drawn at in the
    // frame `frame` and in the frame before.
    struct LiveSize {
        uint64_t frame = 0;
        std::vector<std::pair<int, int>> current, previous;
    };
    std::unordered_map<std::string, LiveSize> liveSizes_;
    SDL_Texture* scratch_ = nullptr;  // pictures scaled on the fly, before they are blended
    int scratchW_ = 0;
    // A text's look without its size -> frame + 1 of its last setting, and that setting's key.
    std::unordered_map<std::string, std::pair<uint64_t, std::string>> lastText_;
    size_t textBytes_ = 0;
    size_t scaledBytes_ = 0;
    std::unordered_map<std::string, std::string> fontPaths_;
    FontCache fonts_;
    std::vector<SDL_Rect> clips_;
};

}  // namespace platform
