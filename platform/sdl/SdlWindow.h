#pragma once
// The desktop backend: one SDL window with its renderer, SDL2_mixer audio,
// mouse/touch/back-key input, screen capture, the native message box and
// link opening.
//
// The window has the proportions of the device it stands for (the design's
// 640 x 1136 unless a screen size is given), scaled to fit the display; it can
// be resized and keeps the proportions by letterboxing. The frame size
// reported to the director is the device's; the game is drawn at the window's
// own pixel size, into the letterboxed area, so that it is as sharp as the
// window allows whatever the device's size.
//
// The renderer is OpenGL, or SDL's software renderer when OpenGL would only
// rasterise on the CPU (see RendererChoice.h) or cannot be had.

#include <SDL.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Backend.h"
#include "platform/common/FrameLog.h"
#include "platform/common/RendererChoice.h"
#include "platform/sdl/OffscreenRenderer.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/TextRaster.h"

namespace engine {
class Director;
}

namespace platform {

struct WindowConfig {
    std::string title = "Quillimar";
    // The device's pixel size used for the screen metrics; unset: the window's own.
    std::optional<engine::Size> screen;
    // Bits of the drawing surface, asked for before it exists.
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8, depthBits = 24, stencilBits = 8;
    // Automatic: OpenGL on a graphics device, else software. OpenGL: SDL's
    // accelerated renderer whatever it runs on (software when there is none).
    // A renderer named in SDL_RENDER_DRIVER is taken as SDL takes it.
    RendererChoice renderer = RendererChoice::Automatic;
};

class SdlWindow : public engine::Backend {
  public:
    // Starts SDL (video, audio, fonts) and opens the window. Returns nullptr
    // and a one-line reason in `error` when no window can be opened.
    static std::unique_ptr<SdlWindow> open(const WindowConfig& config, std::string& error);
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // The drawing surface's size in pixels at launch; give it to Director::setFrameSize.
    engine::Size frameSize() const { return frame_; }
    // Called when the window is minimised or the app goes to the background,
    // and when it comes back; each transition is reported once.
    void setLifecycleHandlers(std::function<void()> enterBackground, std::function<void()> enterForeground);
    bool isInBackground() const { return background_; }
    // Handles every pending event. Input reaches the director unless
    // `deliverInput` is false (replays ignore the player's hands). Returns
    // false once the window has been closed.
    bool pollEvents(engine::Director& director, bool deliverInput = true);
    // Draws the director's current frame, completes pending captures with
    // this frame (drawn at the frame size in software, so a capture has the
    // device's pixel size whatever the window's), and presents it.
    void present(engine::Director& director);
    // Sleeps until 1/60 s after the previous call, so a loop without vertical
    // sync does not spin.
    void pace();
    // One turn of the main loop, without waiting: events, the fixed 1/60 s
    // steps that real time calls for (none in the background), one drawing.
    // Returns false, without drawing, once the window is closed or the
    // director has ended. A browser calls it once an animation frame.
    bool turn(engine::Director& director);
    // The main loop: turns, paced to 1/60 s, until turn() returns false.
    // `afterFirstFrame` runs once, right after the first frame is presented.
    void run(engine::Director& director, const std::function<void()>& afterFirstFrame = {});

    // Times every frame of run() into `log` (not owned; null: no log).
    void setFrameLog(FrameLog* log) { frameLog_ = log; }
    // Logs every touch and key delivered to the director.
    void setInputLogging(bool on) { input_.setLogging(on); }
    const char* rendererName() const;
    // The OpenGL renderer string (GL_RENDERER) when the window draws with
    // OpenGL, else "".
    const std::string& openGLName() const { return openGLName_; }
    // Where the game's picture lies in the renderer's output, in pixels.
    SDL_Rect drawingArea() const;
    SDL_Window* window() const { return window_; }
    SdlAudio& audio() { return *audio_; }

    // engine::Backend
    std::optional<engine::Size> imageSize(const std::string& path) override;
    void prefetchImage(const std::string& path) override;
    engine::Size measureText(const std::string& text, const engine::TextStyle& style) override;
    void playMusic(const std::string& path, bool loop) override { audio_->playMusic(path, loop); }
    void stopMusic() override { audio_->stopMusic(); }
    void setMusicVolume(float volume) override { audio_->setMusicVolume(volume); }
    void playEffect(const std::string& path) override { audio_->playEffect(path); }
    void setEffectsVolume(float volume) override { audio_->setEffectsVolume(volume); }
    void captureNextFrame(const std::string& path,
                          std::function<void(bool, const std::string&)> done) override;
    bool messageBox(const std::string& title, const std::string& message) override;
    // In the system's browser (http and https links only; see BrowserLink.h).
    bool openURL(const std::string& url) override;
    std::optional<bool> askQuestion(const std::string& title, const std::string& message,
                                    const std::string& yes, const std::string& no) override;
    bool setClipboardText(const std::string& text) override;
    bool hasNetworkRoute() override;

  private:
    SdlWindow() = default;
    bool capture(engine::Director& director, const std::string& path);
    void enterBackground();
    void enterForeground();

    struct Capture {
        std::string path;
        std::function<void(bool, const std::string&)> done;
    };

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRenderer> sdl_;
    std::unique_ptr<SdlAudio> audio_;
    FontCache metricsFonts_;
    SdlInput input_;
    engine::Size frame_;
    std::vector<Capture> captures_;
    std::unique_ptr<OffscreenRenderer> captureTarget_;
    std::function<void()> onBackground_, onForeground_;
    bool background_ = false;
    bool ttf_ = false;
    uint64_t lastPace_ = 0;
    FrameLog* frameLog_ = nullptr;
    std::string openGLName_;
    uint64_t lastTurn_ = 0;      // performance counter at the last turn (0: none yet)
    double pendingSeconds_ = 0;  // real time not yet stepped
};

}  // namespace platform
