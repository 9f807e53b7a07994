#pragma once
// The browser around the SDL window (Emscripten builds only): the main loop
// on the page's animation frames, the save folder kept in IndexedDB, the back
// key from the browser's history, and the browser's own dialog and links.
//
// The page's script (pre.js) mounts the save folder and loads it from
// IndexedDB before main() runs; from then on the folder is an in-memory copy
// that requestSaveSync() writes back.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Backend.h"
#include "engine/Geometry.h"

namespace engine {
class Director;
}

namespace platform {

class SdlWindow;

namespace web {

// Where the page mounts the save folder.
inline constexpr const char* kSaveFolder = "/save";
// Where the packed assets are.
inline constexpr const char* kAssetsFolder = "/assets";

// The frame size for the canvas as it is now: the largest rectangle of the
// design's proportions (640 x 1136) inside its drawing buffer (CSS size times
// the device pixel ratio), at most twice the design size. The window keeps
// it and letterboxes it into the canvas whatever the canvas becomes later
// (rotation, resizing).
engine::Size frameSizeForCanvas();

// Asks the page to write the save folder to IndexedDB. Returns at once; the
// write happens after the current task, so it sees the folder as the flush
// that asked for it left it. Requests made while a write runs are folded
// into one more write after it.
void requestSaveSync();

// The window's services with the browser's dialogs, links and clipboard: a
// message box is a panel over the canvas (closed with its button), a
// question is left to the game's own panel. Everything else is the window's.
class WebBackend : public engine::Backend {
  public:
    explicit WebBackend(SdlWindow& window) : window_(window) {}
    std::optional<engine::Size> imageSize(const std::string& path) override;
    engine::Size measureText(const std::string& text, const engine::TextStyle& style) override;
    void playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void setMusicVolume(float volume) override;
    void playEffect(const std::string& path) override;
    void setEffectsVolume(float volume) override;
    void captureNextFrame(const std::string& path,
                          std::function<void(bool, const std::string&)> done) override;
    bool messageBox(const std::string& title, const std::string& message) override;
    bool openURL(const std::string& url) override;  // a new tab (platform/web/WebBrowserLink.cpp)
    // None: a page cannot wait for an answer without stopping the game, so
    // the caller asks with its own in-game panel.
    std::optional<bool> askQuestion(const std::string& title, const std::string& message,
                                    const std::string& yes, const std::string& no) override;
    // A copy through the page (allowed shortly after the player's tap).
    bool setClipboardText(const std::string& text) override;
    // The browser's online flag.
    bool hasNetworkRoute() override;

  private:
    SdlWindow& window_;
};

// Runs the window's main loop on the page's animation frames and returns at
// once (main() then returns and the page keeps the program alive). The
// browser's back (after the player's first tap) reaches the game as the back
// key; a hidden page is handled at once, even though animation frames stop
// for it. When the game ends the loop stops and the page says so.
// `afterFirstFrame` runs once, after the first frame is shown.
void runMainLoop(SdlWindow& window, engine::Director& director, std::function<void()> afterFirstFrame = {});

// Hands the file at `path` (in the page's file system) to the browser as a
// download named `name`; false when it cannot be read.
bool offerDownload(const std::string& path, const std::string& name, const std::string& mimeType);

// Whether the page's address has `name` among its query options ("?log-input"),
// and the option's value ("" when it has none).
bool pageHasOption(const std::string& name);
std::string pageOption(const std::string& name);

// Shows a one-line message over the page (for a game that cannot start).
void showFatal(const std::string& message);

}  // namespace web
}  // namespace platform
