#pragma once
// GameApplication: the application object. The program creates one, then
// calls applicationDidFinishLaunching() once, and the two background /
// foreground handlers whenever the platform leaves or returns to the app.
//
// Starting the game (what the program's main does, in this order):
//   1. install a backend in engine::Director (the drawing surface, titled
//      "Quillimar", with the attributes of surfaceAttributes());
//   2. Director::setFrameSize(the surface's size in pixels);
//   3. engine::setWritablePath(data dir) and app::openSaveStore(data dir);
//   4. app::installAssetSearchPaths(assets dir);
//   5. app::createGameApplication().applicationDidFinishLaunching();
//   6. run the frame loop (Director::step / drawFrame).

#include <string>

class GameApplication {
  public:
    // Becomes the current application (see getInstance).
    GameApplication();
    ~GameApplication();
    GameApplication(const GameApplication&) = delete;
    GameApplication& operator=(const GameApplication&) = delete;

    // The application created last and still alive, or nullptr.
    static GameApplication* getInstance();

    // What the drawing surface is asked for before it exists.
    struct SurfaceAttributes {
        int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8;
        int depthBits = 24, stencilBits = 8;
    };
    static SurfaceAttributes surfaceAttributes();

    // The launch: screen metrics and the design resolution from the
    // director's frame size, frame interval 1/60 s, content scale 1, the
    // launch-time store writes (first-run defaults, the day stamp), the
    // reward-timer expiry, the stored audio switches, and the splash screen
    // as the first scene (it shows from the next step). Call once, with the
    // store open. Returns true.
    bool applicationDidFinishLaunching();

    // Stops the frame loop and mutes music and effects.
    void applicationDidEnterBackground();
    // Restarts the frame loop; with music on, music 0.6 and effects 1.0
    // (with music off both stay at 0). The reward timers are not touched.
    void applicationWillEnterForeground();

    // The settings' audio switches: the switch = (value != 0), stored under
    // "isMusicOn" / "isSoundOn" and flushed, then the music / effects volume
    // 0.6 when on, 0 when off.
    static void setMusicStatus(float value);
    static void setSoundStatus(float value);
};

namespace app {

// The save database's file name in the data folder.
inline constexpr const char* kSaveFileName = "quillimar.db";

// Opens the key-value store at "<dataDir>/quillimar.db", creating the folder
// if needed. A folder that cannot be created or a file that cannot be used
// is logged by the store, which then runs on a fresh file or in memory; the
// game starts either way. Returns the database path.
std::string openSaveStore(const std::string& dataDir);

// The library's entry: logs one line under the tag "main" and creates the
// process's single application, replacing (and destroying) an earlier one.
// The application lives until the next call or the end of the process.
GameApplication& createGameApplication();

}  // namespace app
