#include "platform/sdl/SdlWindow.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/Director.h"
#include "engine/Services.h"
#include "platform/common/BrowserLink.h"
#include "platform/common/NetworkRoute.h"
#include "platform/common/PngInfo.h"
#include "platform/common/TextMetrics.h"

namespace platform {
namespace {

constexpr float kDesignWidth = 640.0f;
constexpr float kDesignHeight = 1136.0f;
// The window takes at most this share of the display's usable area.
constexpr float kDisplayShare = 0.92f;

bool isSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// Whether the X server lets its clients render on the graphics device
// (DRI3, DRI2, or NVIDIA's own GLX); without that Mesa's OpenGL can only
// rasterise on the CPU (Xvfb, most VNC servers). Asked over a connection of
// its own, through the X library SDL itself uses; nullopt when it cannot be.
std::optional<bool> xServerRendersDirectly() {
    void* x11 = SDL_LoadObject("libX11.so.6");
    if (!x11) return std::nullopt;
    using OpenDisplay = void* (*)(const char*);
    using CloseDisplay = int (*)(void*);
    using QueryExtension = int (*)(void*, const char*, int*, int*, int*);
    auto open = reinterpret_cast<OpenDisplay>(SDL_LoadFunction(x11, "XOpenDisplay"));
    auto close = reinterpret_cast<CloseDisplay>(SDL_LoadFunction(x11, "XCloseDisplay"));
    auto query = reinterpret_cast<QueryExtension>(SDL_LoadFunction(x11, "XQueryExtension"));
    std::optional<bool> direct;
    if (void* display = open && close && query ? open(nullptr) : nullptr) {
        direct = false;
        for (const char* extension : {"DRI3", "DRI2", "NV-GLX"}) {
            int opcode = 0, event = 0, error = 0;
            if (query(display, extension, &opcode, &event, &error)) direct = true;
        }
        close(display);
    }
    SDL_UnloadObject(x11);
    return direct;
}

// Why OpenGL could only rasterise on the CPU here, told before trying it
// (creating a GL renderer on llvmpipe takes a tenth of a second or more and
// maps its shader compiler for good); "" when it may have a device.
std::string cpuOnlyOpenGL(const std::string& videoDriver) {
    if (const char* v = std::getenv("LIBGL_ALWAYS_SOFTWARE"); v && *v && std::string(v) != "0")
        return "LIBGL_ALWAYS_SOFTWARE is set";
    if (videoDriver != "x11" && videoDriver != "wayland" && videoDriver != "kmsdrm") return "";
    // On Linux a graphics device is a DRM node (Mesa and most drivers) or
    // NVIDIA's own device.
    std::error_code ec;
    bool device = std::filesystem::exists("/dev/nvidiactl", ec);
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = entry.path().filename().string();
        device = device || name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0;
    }
    if (!device) return "no graphics device in /dev/dri";
    if (videoDriver == "x11" && xServerRendersDirectly() == false)
        return "the X server offers neither DRI3 nor DRI2";
    return "";
}

// GL_RENDERER of the renderer's current OpenGL context, or "".
std::string openGLRendererString(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::string(info.name).rfind("opengl", 0) != 0)
        return "";
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned kGlRenderer = 0x1F01;
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

// The window's renderer as `choice` asks; `openGL` gets its GL_RENDERER.
SDL_Renderer* createRenderer(SDL_Window* window, RendererChoice choice, const std::string& videoDriver,
                             std::string& openGL) {
    // A renderer named in SDL_RENDER_DRIVER is SDL's choice and stays so.
    const bool automatic = choice == RendererChoice::Automatic && !isSet("SDL_RENDER_DRIVER");
    if (automatic) {
        const std::string why = cpuOnlyOpenGL(videoDriver);
        if (!why.empty()) {
            engine::log("window: OpenGL would rasterise on the CPU (%s); drawing in software", why.c_str());
            choice = RendererChoice::Software;
        }
    }
    SDL_Renderer* renderer = nullptr;
    if (choice != RendererChoice::Software) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!renderer) engine::log("window: no hardware renderer (%s); drawing in software", SDL_GetError());
        openGL = renderer ? openGLRendererString(renderer) : "";
        // (A page's WebGL is all a browser offers it, whatever it runs on.)
        if (renderer && automatic && videoDriver != "emscripten" && isCpuRasterizer(openGL)) {
            engine::log("window: OpenGL is %s, which rasterises on the CPU; drawing in software",
                        openGL.c_str());
            SDL_DestroyRenderer(renderer);
            renderer = nullptr;
            openGL.clear();
        }
    }
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    return renderer;
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(const WindowConfig& config, std::string& error) {
    // One input path: no mouse events made from touches, no touches made from the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // Should the window draw in software, its pixels go to the display as
    // they are: SDL would otherwise present them through an OpenGL texture,
    // loading a whole GL driver (with llvmpipe, 60 MiB of LLVM) for a copy.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    const char* forced = std::getenv("SDL_VIDEODRIVER");
    if (!isSet("SDL_VIDEODRIVER") && !isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY")) {
        error = "no display to open a window on (DISPLAY is not set)";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no display to open a window on (") + SDL_GetError() + ")";
        return nullptr;
    }
    // SDL falls back to its invisible drivers when no display answers; a
    // window nobody can see is not what the player asked for.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !(forced && driver == forced)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        error = "no display to open a window on";
        return nullptr;
    }
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) engine::log("audio: %s", SDL_GetError());
    w->audio_ = std::make_unique<SdlAudio>();
    w->ttf_ = TTF_Init() == 0;

    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, config.redBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, config.greenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, config.blueBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, config.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, config.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, config.stencilBits);

    const float aspect =
        config.screen ? config.screen->width / config.screen->height : kDesignWidth / kDesignHeight;
    float baseH = kDesignHeight, baseW = kDesignHeight * aspect;
    SDL_Rect usable{0, 0, 1280, 1024};
    SDL_GetDisplayUsableBounds(0, &usable);
    const float fit = std::min({1.0f, kDisplayShare * usable.h / baseH, kDisplayShare * usable.w / baseW});
    const int winW = std::max(1, static_cast<int>(std::lround(baseW * fit)));
    const int winH = std::max(1, static_cast<int>(std::lround(baseH * fit)));
    w->window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, winW,
                                  winH, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window_) {
        error = std::string("cannot open a window (") + SDL_GetError() + ")";
        return nullptr;
    }
    w->renderer_ = createRenderer(w->window_, config.renderer, driver, w->openGLName_);
    if (!w->renderer_) {
        error = std::string("cannot draw into the window (") + SDL_GetError() + ")";
        return nullptr;
    }
    int outW = winW, outH = winH;
    SDL_GetRendererOutputSize(w->renderer_, &outW, &outH);
    w->frame_ =
        config.screen ? *config.screen : engine::Size(static_cast<float>(outW), static_cast<float>(outH));
    w->sdl_ = std::make_unique<SdlRenderer>(w->renderer_);
    // A software renderer draws into the window's own pixels (made anew
    // when the window's size changes, so asked for at each copy).
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(w->renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0)
        w->sdl_->setTargetPixels([window = w->window_] { return SDL_GetWindowSurface(window); });
    const SDL_Rect area = w->drawingArea();
    engine::log("window: %dx%d pixels, frame %gx%g drawn at %dx%d, %s renderer%s%s", outW, outH,
                w->frame_.width, w->frame_.height, area.w, area.h, w->rendererName(),
                w->openGLName_.empty() ? "" : " on ", w->openGLName_.c_str());
    return w;
}

SDL_Rect SdlWindow::drawingArea() const {
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    if (outW <= 0 || outH <= 0 || frame_.width <= 0 || frame_.height <= 0) return SDL_Rect{0, 0, outW, outH};
    const float scale = std::min(outW / frame_.width, outH / frame_.height);
    const int w = std::clamp(static_cast<int>(std::lround(frame_.width * scale)), 1, outW);
    const int h = std::clamp(static_cast<int>(std::lround(frame_.height * scale)), 1, outH);
    return SDL_Rect{(outW - w) / 2, (outH - h) / 2, w, h};
}

SdlWindow::~SdlWindow() {
    captureTarget_.reset();
    sdl_.reset();  // textures and fonts go before their renderer and TTF
    metricsFonts_.clear();
    audio_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (ttf_) TTF_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

const char* SdlWindow::rendererName() const {
    static SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer_, &info) == 0 ? info.name : "?";
}

void SdlWindow::setLifecycleHandlers(std::function<void()> enterBackground,
                                     std::function<void()> enterForeground) {
    onBackground_ = std::move(enterBackground);
    onForeground_ = std::move(enterForeground);
}

void SdlWindow::enterBackground() {
    if (background_) return;
    background_ = true;
    if (onBackground_) onBackground_();
}

void SdlWindow::enterForeground() {
    if (!background_) return;
    background_ = false;
    if (onForeground_) onForeground_();
}

bool SdlWindow::pollEvents(engine::Director& director, bool deliverInput) {
    // Window coordinates are the output's pixels on most systems, and points
    // on high-density displays.
    int winW = 0, winH = 0, outW = 0, outH = 0;
    SDL_GetWindowSize(window_, &winW, &winH);
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    const float kx = outW > 0 ? static_cast<float>(winW) / outW : 1.0f;
    const float ky = outH > 0 ? static_cast<float>(winH) / outH : 1.0f;
    const SDL_Rect area = drawingArea();
    input_.setViewport(engine::Rect(area.x * kx, area.y * ky, area.w * kx, area.h * ky),
                       director.getVisibleSize());
    const InputSink sink = deliverInput ? directorInputSink(director) : InputSink{};
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                enterBackground();
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                enterForeground();
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                sdl_->clearCaches();  // the textures went with the device
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        input_.cancelAll(sink);
                        enterBackground();
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        enterForeground();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        input_.cancelAll(sink);
                        break;
                    default:
                        break;
                }
                break;
            default:
                input_.handle(e, sink);
                break;
        }
    }
    return open;
}

void SdlWindow::present(engine::Director& director) {
    // Drawn at the window's pixel size: the clear blacks the bars around the area.
    const SDL_Rect area = drawingArea();
    SDL_RenderSetViewport(renderer_, &area);
    sdl_->beginFrame(director.getVisibleSize(),
                     engine::Size(static_cast<float>(area.w), static_cast<float>(area.h)));
    director.drawFrame(*sdl_);
    sdl_->endFrame();
    std::vector<Capture> done;
    done.swap(captures_);  // a callback asking for another capture gets the next frame
    std::vector<bool> results;
    for (const Capture& c : done) results.push_back(capture(director, c.path));
    SDL_RenderPresent(renderer_);
    for (size_t i = 0; i < done.size(); ++i)
        if (done[i].done) done[i].done(results[i], done[i].path);
}

bool SdlWindow::capture(engine::Director& director, const std::string& path) {
    // Drawn again by the software renderer at the frame size rather than read
    // back from the window: the same picture at the device's pixel size
    // whatever the window's size, without the letterbox, and clear of SDL's
    // read-back of scaled OpenGL output, which overruns its own buffer.
    const int w = static_cast<int>(frame_.width), h = static_cast<int>(frame_.height);
    if (!captureTarget_ || captureTarget_->width() != w || captureTarget_->height() != h) {
        captureTarget_ = std::make_unique<OffscreenRenderer>(w, h);
        if (captureTarget_->ok()) captureTarget_->sdl().setStillFrames(true);
    }
    std::string error = "cannot draw offscreen";
    bool ok = captureTarget_->ok();
    if (ok) {
        captureTarget_->drawFrame(director);
        ok = captureTarget_->savePng(path, &error);
    }
    if (!ok) engine::log("capture: cannot write '%s': %s", path.c_str(), error.c_str());
    return ok;
}

void SdlWindow::pace() {
    const uint64_t freq = SDL_GetPerformanceFrequency();
    const uint64_t frame = freq / 60;
    const uint64_t now = SDL_GetPerformanceCounter();
    if (lastPace_ != 0 && now - lastPace_ < frame) {
        const uint64_t waitMs = (frame - (now - lastPace_)) * 1000 / freq;
        if (waitMs > 0) SDL_Delay(static_cast<Uint32>(waitMs));
        lastPace_ += frame;
        // After a long stall, catch up with the clock rather than race.
        if (SDL_GetPerformanceCounter() - lastPace_ > frame) lastPace_ = SDL_GetPerformanceCounter();
    } else {
        lastPace_ = now;
    }
}

bool SdlWindow::turn(engine::Director& director) {
    FrameLog none;
    FrameLog& log = frameLog_ ? *frameLog_ : none;
    log.start();
    if (director.isEndRequested() || !pollEvents(director)) return false;
    log.lap();
    const double dt = engine::Director::kFrameInterval;
    const uint64_t now = SDL_GetPerformanceCounter();
    if (lastTurn_ == 0)
        pendingSeconds_ = dt;  // the first scene is set up by a step, so the first frame steps once
    else                       // a stall does not fast-forward the game
        pendingSeconds_ += std::min(
            static_cast<double>(now - lastTurn_) / static_cast<double>(SDL_GetPerformanceFrequency()), 0.25);
    lastTurn_ = now;
    if (background_) {
        pendingSeconds_ = 0;
        return true;
    }
    while (pendingSeconds_ >= dt) {
        director.step(static_cast<float>(dt));
        pendingSeconds_ -= dt;
    }
    log.lap();
    present(director);
    log.lap();
    log.finish(director.isTouchDown());
    return true;
}

void SdlWindow::run(engine::Director& director, const std::function<void()>& afterFirstFrame) {
    bool first = true;
    while (turn(director)) {
        if (background_) {
            SDL_WaitEventTimeout(nullptr, 100);
            continue;
        }
        if (first) {
            first = false;
            if (afterFirstFrame) afterFirstFrame();
        }
        pace();
    }
}

std::optional<engine::Size> SdlWindow::imageSize(const std::string& path) {
    return readPngSize(path);
}

void SdlWindow::prefetchImage(const std::string& path) {
    if (sdl_) sdl_->prefetch(path);
}

engine::Size SdlWindow::measureText(const std::string& text, const engine::TextStyle& style) {
    // Measured in design units: the font opened at the style's size.
    TTF_Font* font = metricsFonts_.get(style.fontFile, static_cast<int>(std::lround(style.fontSize)));
    return font ? measureTextLines(font, text, style) : engine::Size();
}

void SdlWindow::captureNextFrame(const std::string& path,
                                 std::function<void(bool, const std::string&)> done) {
    captures_.push_back({path, std::move(done)});
}

bool SdlWindow::messageBox(const std::string& title, const std::string& message) {
    engine::log("message box: %s: %s", title.c_str(), message.c_str());
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), message.c_str(), window_) == 0)
        return true;
    engine::log("message box: cannot show \"%s\" (%s)", title.c_str(), SDL_GetError());
    return false;
}

bool SdlWindow::openURL(const std::string& url) {
    return openInBrowser(url);
}

std::optional<bool> SdlWindow::askQuestion(const std::string& title, const std::string& message,
                                           const std::string& yes, const std::string& no) {
    // Escape answers no, Return yes. SDL's X11 dialog needs the X core
    // fonts (xfonts-base); without a dialog the caller asks its own way.
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, no.c_str()},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, yes.c_str()},
    };
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION;
    box.window = window_;
    box.title = title.c_str();
    box.message = message.c_str();
    box.numbuttons = 2;
    box.buttons = buttons;
    int chosen = 0;
    if (SDL_ShowMessageBox(&box, &chosen) != 0) {
        engine::log("question: cannot show \"%s\" (%s)", title.c_str(), SDL_GetError());
        return std::nullopt;
    }
    return chosen == 1;
}

bool SdlWindow::setClipboardText(const std::string& text) {
    return SDL_SetClipboardText(text.c_str()) == 0;
}

bool SdlWindow::hasNetworkRoute() {
    return hasUsableNetworkRoute();
}

}  // namespace platform
