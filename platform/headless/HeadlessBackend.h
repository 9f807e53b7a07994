#pragma once
// The backend for runs without a display: tests, scripted runs and
// screenshots. Picture sizes come from the real files, text metrics from the
// real fonts (SDL_ttf needs no display). Audio, dialogs and links are not
// played or shown but recorded, so a test can see what the game asked for.
// Captures complete when the next frame is drawn through drawFrame().

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Backend.h"

namespace platform {

class OffscreenRenderer;

class HeadlessBackend : public engine::Backend {
  public:
    HeadlessBackend();
    ~HeadlessBackend() override;
    HeadlessBackend(const HeadlessBackend&) = delete;
    HeadlessBackend& operator=(const HeadlessBackend&) = delete;

    // --- engine::Backend ---
    std::optional<engine::Size> imageSize(const std::string& path) override;
    // Only while every frame is drawn: captures draw now and then.
    void prefetchImage(const std::string& path) override;
    engine::Size measureText(const std::string& text, const engine::TextStyle& style) override;
    void playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void setMusicVolume(float volume) override;
    void playEffect(const std::string& path) override;
    void setEffectsVolume(float volume) override;
    void captureNextFrame(const std::string& path,
                          std::function<void(bool, const std::string&)> done) override;
    bool messageBox(const std::string& title, const std::string& message) override;
    bool openURL(const std::string& url) override;
    std::optional<bool> askQuestion(const std::string& title, const std::string& message,
                                    const std::string& yes, const std::string& no) override;
    bool setClipboardText(const std::string& text) override;
    bool hasNetworkRoute() override { return networkRoute_; }

    // --- The headless frame ---
    // Draws the director's current frame: to nothing, or, when a capture is
    // pending or every frame is drawn, to a picture that is written to each pending capture's file;
    // then the captures' callbacks run.
    void drawFrame();
    bool hasPendingCapture() const { return !captures_.empty(); }
    // Whether drawFrame() draws every frame in software at the frame size
    // (as a window would, so that frame costs are real) rather than only
    // frames a capture asks for.
    void setDrawEveryFrame(bool on) { drawEveryFrame_ = on; }
    // Draws the current frame in software at the frame size, as the window
    // would show it, and writes it to the PNG file `path`. On failure returns
    // false with one line in *error.
    bool writeFrame(const std::string& path, std::string* error);
    // Draws the current frame in software at the frame size; returns whether it could.
    bool renderFrame() { return drawOffscreen(false) != nullptr; }

    // --- What the game asked for ---
    struct AudioState {
        std::string music;  // full path of the music last started ("" = none)
        bool musicLooping = false;
        bool musicPlaying = false;
        float musicVolume = 1.0f;
        float effectsVolume = 1.0f;
        std::vector<std::string> effects;  // every effect played, in order (full paths)
    };
    const AudioState& audio() const { return audio_; }
    void clearAudioLog() { audio_.effects.clear(); }
    // Every message box asked for, as (title, message), shown or not.
    const std::vector<std::pair<std::string, std::string>>& messageBoxes() const { return messageBoxes_; }
    // Whether message boxes count as shown (true by default; false: as a
    // platform that cannot show them, so the game's fallback shows them).
    void setMessageBoxesShown(bool shown) { messageBoxesShown_ = shown; }
    const std::vector<std::string>& openedURLs() const { return openedURLs_; }
    // What openURL answers (true by default).
    void setOpenURLResult(bool ok) { openURLResult_ = ok; }
    // Every question asked, as (title, message); each is answered with the
    // set answer (no by default; nothing: as a platform without dialogs), so
    // a replay never waits for a player.
    const std::vector<std::pair<std::string, std::string>>& questions() const { return questions_; }
    void setQuestionAnswer(std::optional<bool> yes) { questionAnswer_ = yes; }
    // The text last put on the clipboard.
    const std::string& clipboardText() const { return clipboard_; }
    // What hasNetworkRoute answers (true by default): a headless run never
    // depends on the machine's network.
    void setNetworkRoute(bool available) { networkRoute_ = available; }
    // Files written by captures, in order.
    const std::vector<std::string>& capturedFiles() const { return capturedFiles_; }

  private:
    struct Capture {
        std::string path;
        std::function<void(bool, const std::string&)> done;
    };
    struct Fonts;
    std::unordered_map<std::string, std::optional<engine::Size>> imageSizes_;
    std::unique_ptr<Fonts> fonts_;
    AudioState audio_;
    std::vector<std::pair<std::string, std::string>> messageBoxes_;
    bool messageBoxesShown_ = true;
    std::vector<std::string> openedURLs_;
    bool openURLResult_ = true;
    std::vector<std::pair<std::string, std::string>> questions_;
    std::optional<bool> questionAnswer_ = false;
    std::string clipboard_;
    bool networkRoute_ = true;
    bool drawEveryFrame_ = false;
    std::vector<Capture> captures_;
    std::vector<std::string> capturedFiles_;
    std::unique_ptr<OffscreenRenderer> offscreen_;  // made on the first capture
    // Draws the current frame into offscreen_ (`still`: a capture, see
    // SdlRenderer::setStillFrames); null when it cannot draw.
    OffscreenRenderer* drawOffscreen(bool still);
};

}  // namespace platform
