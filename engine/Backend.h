#pragma once
// The platform interface: everything the engine needs from the machine. The
// libraries under platform/ implement it (SDL window, headless). Exactly one
// backend is installed in the Director at start-up.

#include <functional>
#include <optional>
#include <string>

#include "engine/Geometry.h"
#include "engine/Text.h"

namespace engine {

class Backend {
  public:
    virtual ~Backend() = default;

    // --- Resources (work without a display) ---
    // Pixel size of the picture file at `path`, or nullopt if it is not a readable picture.
    virtual std::optional<Size> imageSize(const std::string& path) = 0;
    // A picture a node is going to draw: the platform may start decoding it
    // now, off the main thread. A hint only; drawing never needs it.
    virtual void prefetchImage(const std::string& path) { (void)path; }
    // Natural size of `text` set in `style` (font path already resolved in style.fontFile).
    virtual Size measureText(const std::string& text, const TextStyle& style) = 0;

    // --- Audio (paths already resolved) ---
    virtual void playMusic(const std::string& path, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void setMusicVolume(float volume) = 0;  // 0..1
    virtual void playEffect(const std::string& path) = 0;
    virtual void setEffectsVolume(float volume) = 0;  // 0..1

    // --- Services ---
    // Captures the next drawn frame to the PNG file `path`; `done(success, path)`
    // is called on the main thread after that frame.
    virtual void captureNextFrame(const std::string& path,
                                  std::function<void(bool, const std::string&)> done) = 0;
    // Shows a message in the platform's own box; returns whether it could
    // (false: no dialog can be shown here, and the player has not seen it).
    virtual bool messageBox(const std::string& title, const std::string& message) = 0;
    // Returns whether the platform could open the link.
    virtual bool openURL(const std::string& url) = 0;
    // A question with two answers, shown as the platform's own dialog;
    // returns true for `yes`, false for `no`, and nothing when no dialog can
    // be shown (the caller then asks its own way). Waits for the answer.
    virtual std::optional<bool> askQuestion(const std::string& title, const std::string& message,
                                            const std::string& yes, const std::string& no) = 0;
    // Puts `text` on the system clipboard; returns whether it could.
    virtual bool setClipboardText(const std::string& text) = 0;
    // Whether the machine has a usable route to the network outside it
    // (decided without sending anything).
    virtual bool hasNetworkRoute() = 0;
};

}  // namespace engine
