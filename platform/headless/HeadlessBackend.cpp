/*
 * Stands in for a real platform: requests for sound, dialogs, links and the clipboard only change
 * members that a test reads back, while image and text sizes are worked out from files and cached.
 * Both drawFrame() and writeFrame() reach the software picture through drawOffscreen(), which
 * keeps one renderer for as long as the frame size stays the same. Captures wait in a queue until
 * drawFrame() draws one picture for the whole queue, whereas writeFrame() draws and saves at once
 * and leaves that queue alone.
 */
#include "platform/headless/HeadlessBackend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/Director.h"
#include "engine/Renderer.h"
#include "engine/Services.h"
#include "platform/common/PngInfo.h"
#include "platform/common/TextMetrics.h"
#include "platform/sdl/OffscreenRenderer.h"
#include "platform/sdl/SdlRenderer.h"

namespace platform {

// Fonts opened by (path, pixel size), kept for the backend's lifetime.
struct HeadlessBackend::Fonts {
    bool started = false;
    std::map<std::pair<std::string, int>, TTF_Font*> open;
    std::vector<std::string> failed;

    Fonts() { started = TTF_Init() == 0; }
    // The fonts must be closed while SDL_ttf is still running, so TTF_Quit comes last, and only to
    // match a TTF_Init that succeeded.
    ~Fonts() {
        for (auto& [key, font] : open) TTF_CloseFont(font);
        if (started) TTF_Quit();
    }
    // The cache keeps ownership of the font. Use the pointer before the next call, because opening
    // another font may empty the cache and close this one.
    TTF_Font* get(const std::string& path, int size) {
        if (!started || path.empty()) return nullptr;
        const auto key = std::make_pair(path, size);
        if (auto it = open.find(key); it != open.end()) return it->second;
        // Failures are remembered by path alone: once a file fails at one size, sizes not already
        // open are refused too, and the log gets one line per file.
        if (std::find(failed.begin(), failed.end(), path) != failed.end()) return nullptr;
        TTF_Font* f = TTF_OpenFont(path.c_str(), size);
        if (!f) {
            engine::log("headless: cannot open font \"%s\": %s", path.c_str(), TTF_GetError());
            failed.push_back(path);
            return nullptr;
        }
        // Keep the cache bounded when actions scale texts through many sizes.
        if (open.size() >= 64) {
            // The new font is not in the map yet, so it survives the clearing: with 64 open, the
            // next new one closes those 64 and becomes the only entry.
            for (auto& [k, font] : open) TTF_CloseFont(font);
            open.clear();
        }
        open.emplace(key, f);
        return f;
    }
};

HeadlessBackend::HeadlessBackend() : fonts_(std::make_unique<Fonts>()) {}

// Defined here because the header only declares Fonts and OffscreenRenderer, and the unique_ptr
// members need the complete types to delete them.
HeadlessBackend::~HeadlessBackend() = default;

std::optional<engine::Size> HeadlessBackend::imageSize(const std::string& path) {
    if (auto it = imageSizes_.find(path); it != imageSizes_.end()) return it->second;
    std::optional<engine::Size> size = readPngSize(path);
    if (!size) {
        // Not a PNG: let SDL_image decode whatever else it knows.
        if (SDL_Surface* s = IMG_Load(path.c_str())) {
            size = engine::Size(static_cast<float>(s->w), static_cast<float>(s->h));
            SDL_FreeSurface(s);
        }
    }
    // An empty result is stored as well, so an unreadable file is tried once, and a file that
    // changes later keeps its first answer.
    imageSizes_.emplace(path, size);
    return size;
}

void HeadlessBackend::prefetchImage(const std::string& path) {
    // The renderer exists only after a first offscreen draw, so earlier requests are dropped.
    if (drawEveryFrame_ && offscreen_ && offscreen_->ok()) offscreen_->sdl().prefetch(path);
}

engine::Size HeadlessBackend::measureText(const std::string& text, const engine::TextStyle& style) {
    if (text.empty()) return {};
    // Fonts open at whole pixel sizes of at least 1: 15.6 becomes 16, and 0.3 rounds to 0 and is
    // raised to 1.
    const int px = std::max(1, static_cast<int>(std::lround(style.fontSize)));
    TTF_Font* font = fonts_->get(style.fontFile, px);
    if (!font) return {};
    return measureTextLines(font, text, style);
}

void HeadlessBackend::playMusic(const std::string& path, bool loop) {
    audio_.music = path;
    audio_.musicLooping = loop;
    audio_.musicPlaying = true;
}

void HeadlessBackend::stopMusic() {
    audio_.musicPlaying = false;
}

void HeadlessBackend::setMusicVolume(float volume) {
    audio_.musicVolume = volume;
}

void HeadlessBackend::playEffect(const std::string& path) {
    audio_.effects.push_back(path);
}

void HeadlessBackend::setEffectsVolume(float volume) {
    audio_.effectsVolume = volume;
}

void HeadlessBackend::captureNextFrame(const std::string& path,
                                       std::function<void(bool, const std::string&)> done) {
    captures_.push_back({path, std::move(done)});
}

bool HeadlessBackend::messageBox(const std::string& title, const std::string& message) {
    messageBoxes_.emplace_back(title, message);
    return messageBoxesShown_;
}

bool HeadlessBackend::openURL(const std::string& url) {
    openedURLs_.push_back(url);
    return openURLResult_;
}

std::optional<bool> HeadlessBackend::askQuestion(const std::string& title, const std::string& message,
                                                 const std::string&, const std::string&) {
    questions_.emplace_back(title, message);
    return questionAnswer_;
}

bool HeadlessBackend::setClipboardText(const std::string& text) {
    clipboard_ = text;
    return true;
}

OffscreenRenderer* HeadlessBackend::drawOffscreen(bool still) {
    engine::Director& director = engine::Director::getInstance();
    const engine::Size frame = director.getFrameSize();
    const int w = std::max(1, static_cast<int>(std::lround(frame.width)));
    const int h = std::max(1, static_cast<int>(std::lround(frame.height)));
    // A new frame size replaces the renderer, so a pointer returned by an earlier call is then
    // dangling.
    if (!offscreen_ || offscreen_->width() != w || offscreen_->height() != h)
        offscreen_ = std::make_unique<OffscreenRenderer>(w, h);
    if (!offscreen_->ok()) return nullptr;
    offscreen_->sdl().setStillFrames(still);
    offscreen_->drawFrame(director);
    return offscreen_.get();
}

void HeadlessBackend::drawFrame() {
    if (captures_.empty() && drawEveryFrame_) {
        drawOffscreen(false);
        return;
    }
    if (captures_.empty()) {
        // The director still goes through its whole frame here; only the output is discarded.
        engine::NullRenderer none;
        engine::Director::getInstance().drawFrame(none);
        return;
    }
    std::vector<Capture> captures;
    // The queue is emptied before any callback runs, so a callback may ask for another capture: it
    // joins the next frame and does not disturb the loop below.
    captures.swap(captures_);
    OffscreenRenderer* drawn = drawOffscreen(true);
    for (Capture& c : captures) {
        // This text stays in place when there is no picture, since savePng is then not called to
        // replace it.
        std::string error = "cannot draw offscreen";
        const bool ok = drawn && drawn->savePng(c.path, &error);
        if (ok)
            capturedFiles_.push_back(c.path);
        else
            engine::log("headless: capture to \"%s\" failed: %s", c.path.c_str(), error.c_str());
        // The callback also runs after a failure, with false, so a caller waiting for it is not
        // left hanging.
        if (c.done) c.done(ok, c.path);
    }
}

bool HeadlessBackend::writeFrame(const std::string& path, std::string* error) {
    OffscreenRenderer* drawn = drawOffscreen(true);
    if (!drawn) {
        if (error) *error = "cannot draw offscreen";
        return false;
    }
    std::string why;
    if (drawn->savePng(path, &why)) return true;
    if (error) *error = "cannot write '" + path + "': " + why;
    return false;
}

}  // namespace platform
