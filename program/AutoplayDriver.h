#pragma once
// The player bot's hands and eyes: frames stepped in simulated time, waits
// for a condition or a new screen, taps, drags and the back key, the screen
// on top, and the board read as a player sees it (a tile's place, the paths
// that spell a word through the tiles' current cells). The route
// (Autoplay.cpp) and the walk (AutoplayWalk.cpp) both drive the game
// through it; what goes wrong is one line in the report, prefixed by where
// the bot is.

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Node.h"
#include "program/Autoplay.h"
#include "program/Script.h"

class play_area;

namespace program {

class AutoplayDriver {
  public:
    AutoplayDriver(ScriptHost& host, AutoplayReport& report, std::ostream& log);
    virtual ~AutoplayDriver() = default;
    AutoplayDriver(const AutoplayDriver&) = delete;
    AutoplayDriver& operator=(const AutoplayDriver&) = delete;

  protected:
    // The screen of type T on top of the running scene, or nullptr when
    // another (or none) is. shown<T>: the same, and no scene transition is
    // running.
    template <class T>
    static T* running() {
        return dynamic_cast<T*>(top(true));
    }
    template <class T>
    static T* shown() {
        return dynamic_cast<T*>(top(false));
    }
    static std::string runningType();

    // One frame of 1/60 s, counted in the report's simulated time.
    void frame();
    void wait(double seconds);
    // Frames until `done` holds (true) or `maxSeconds` have passed or the
    // game has stopped (false).
    bool waitUntil(const std::function<bool()>& done, double maxSeconds);
    // A screen of type T is running (a new one, not `old`, which must still
    // be alive here) and has had a second to take touches. Once `old` is gone
    // a new screen may stand at its address: any screen of type T is then a
    // new one.
    template <class T>
    T* waitFor(double maxSeconds, const engine::Node* old = nullptr) {
        const std::weak_ptr<const engine::Node> before =
            old ? old->weak_from_this() : std::weak_ptr<const engine::Node>();
        T* found = nullptr;
        if (!waitUntil(
                [&] {
                    found = running<T>();
                    return found != nullptr && (before.expired() || found != old);
                },
                maxSeconds))
            return nullptr;
        wait(1.0);
        return running<T>() == found ? found : nullptr;
    }

    void tap(engine::Vec2 world);
    void tapNode(const engine::Node* node);  // at the middle of its box
    void drag(const std::vector<engine::Vec2>& points);
    // A drag through the tiles (by index) where they stand now.
    void traceTiles(const play_area& screen, const std::vector<int>& tiles);
    void backKey();

    // Where the bot is, for the report's lines.
    virtual std::string where() const = 0;
    bool stuck(const std::string& why);  // broken(why), false
    void broken(const std::string& what);
    bool brokenAny() const { return !report_.broken.empty(); }

    ScriptHost& host_;
    AutoplayReport& report_;
    std::ostream& log_;

  private:
    static engine::Node* top(bool duringTransition);
};

// Where tile k of the board stands now, in world space.
engine::Vec2 tileAt(const play_area& screen, int k);

}  // namespace program
