#include "platform/web/WebPlatform.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/Director.h"
#include "engine/Services.h"
#include "platform/sdl/SdlWindow.h"

// Implemented by the page's script library (quillimar.js).
extern "C" {
void quillimar_web_sync_save();
void quillimar_web_message_box(const char* title, const char* message);
void quillimar_web_first_frame();
void quillimar_web_ended();
void quillimar_web_fatal(const char* message);
int quillimar_web_page_has_option(const char* name);
char* quillimar_web_page_option(const char* name);
int quillimar_web_copy(const char* text);
int quillimar_web_online();
int quillimar_web_download(const char* path, const char* name, const char* type);
}

namespace platform::web {
namespace {

constexpr double kDesignWidth = 640.0;
constexpr double kDesignHeight = 1136.0;
constexpr double kMaxScale = 2.0;

struct Loop {
    SdlWindow* window = nullptr;
    engine::Director* director = nullptr;
    std::function<void()> afterFirstFrame;
    bool shown = false;
};

Loop& loop() {
    static Loop l;
    return l;
}

void turn(void*) {
    Loop& l = loop();
    if (!l.window->turn(*l.director)) {
        emscripten_cancel_main_loop();
        engine::log("web: the game has ended");
        quillimar_web_ended();
        return;
    }
    if (!l.shown && !l.window->isInBackground()) {
        l.shown = true;
        quillimar_web_first_frame();
        if (l.afterFirstFrame) l.afterFirstFrame();
    }
}

// Animation frames stop for a hidden page, so the window would only see its
// hidden event once the player is back. Handled here, at once: the game goes
// to the background (and saves) while the page can still write.
EM_BOOL onVisibilityChange(int, const EmscriptenVisibilityChangeEvent*, void*) {
    Loop& l = loop();
    if (l.window && !l.director->isEndRequested()) l.window->pollEvents(*l.director);
    return EM_FALSE;
}

}  // namespace

engine::Size frameSizeForCanvas() {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size("#canvas", &cssW, &cssH);
    const double ratio = std::max(1.0, emscripten_get_device_pixel_ratio());
    const double w = std::max(1.0, cssW * ratio), h = std::max(1.0, cssH * ratio);
    double width = std::min({w, h * kDesignWidth / kDesignHeight, kDesignWidth * kMaxScale});
    width = std::max(1.0, std::floor(width));
    // The height from the width, so that the frame has the design's
    // proportions to the pixel and the visible area is the design's.
    const double height = std::round(width * kDesignHeight / kDesignWidth);
    return {static_cast<float>(width), static_cast<float>(height)};
}

void requestSaveSync() {
    quillimar_web_sync_save();
}

std::optional<engine::Size> WebBackend::imageSize(const std::string& path) {
    return window_.imageSize(path);
}

engine::Size WebBackend::measureText(const std::string& text, const engine::TextStyle& style) {
    return window_.measureText(text, style);
}

void WebBackend::playMusic(const std::string& path, bool loop) {
    window_.playMusic(path, loop);
}

void WebBackend::stopMusic() {
    window_.stopMusic();
}

void WebBackend::setMusicVolume(float volume) {
    window_.setMusicVolume(volume);
}

void WebBackend::playEffect(const std::string& path) {
    window_.playEffect(path);
}

void WebBackend::setEffectsVolume(float volume) {
    window_.setEffectsVolume(volume);
}

void WebBackend::captureNextFrame(const std::string& path,
                                  std::function<void(bool, const std::string&)> done) {
    window_.captureNextFrame(path, std::move(done));
}

bool WebBackend::messageBox(const std::string& title, const std::string& message) {
    engine::log("message box: %s: %s", title.c_str(), message.c_str());
    quillimar_web_message_box(title.c_str(), message.c_str());
    return true;
}

bool WebBackend::openURL(const std::string& url) {
    return window_.openURL(url);
}

std::optional<bool> WebBackend::askQuestion(const std::string&, const std::string&, const std::string&,
                                            const std::string&) {
    return std::nullopt;
}

bool WebBackend::setClipboardText(const std::string& text) {
    return quillimar_web_copy(text.c_str()) != 0;
}

bool WebBackend::hasNetworkRoute() {
    return quillimar_web_online() != 0;
}

void runMainLoop(SdlWindow& window, engine::Director& director, std::function<void()> afterFirstFrame) {
    Loop& l = loop();
    l.window = &window;
    l.director = &director;
    l.afterFirstFrame = std::move(afterFirstFrame);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibilityChange);
    // On the page's animation frames; false: main() returns, the page keeps running.
    emscripten_set_main_loop_arg(turn, nullptr, 0, false);
}

bool offerDownload(const std::string& path, const std::string& name, const std::string& mimeType) {
    return quillimar_web_download(path.c_str(), name.c_str(), mimeType.c_str()) != 0;
}

bool pageHasOption(const std::string& name) {
    return quillimar_web_page_has_option(name.c_str()) != 0;
}

std::string pageOption(const std::string& name) {
    char* value = quillimar_web_page_option(name.c_str());
    std::string out = value ? value : "";
    std::free(value);
    return out;
}

void showFatal(const std::string& message) {
    quillimar_web_fatal(message.c_str());
}

}  // namespace platform::web

// The browser's back, from the page's history (quillimar.js): the back key,
// through SDL's event queue like every other key, so there is one input path.
extern "C" EMSCRIPTEN_KEEPALIVE void quillimar_web_back() {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = SDLK_AC_BACK;
        e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
        SDL_PushEvent(&e);
    }
}
