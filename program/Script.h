#pragma once
// Replay scripts: one command a line, driving the game frame by frame. They
// are how bugs are reported and reproduced, so the format stays stable (it is
// documented in the README):
//
//   wait SECONDS           advance simulated time, frame by frame at 1/60 s
//   down X Y | move X Y | up X Y   one touch, in design units, origin bottom left
//   drag X1 Y1 X2 Y2 ...   down at the first point, moves of at most 4 units
//                          through every point, up at the last
//   key back               the back key, pressed and released
//   screenshot FILE        the current frame as a PNG file
//   dump-scene FILE        the running scene's node tree
//   dump-store FILE        every saved key, as --dump-store prints it
//   background | foreground   the application's background/foreground events
//
// Coordinates are finite decimal numbers from -10000 to 10000 (the whole
// word: "1.5" but not "1.5x", "inf" or "0x10"); one drag makes at most 80,000
// moves. A control character anywhere in a line (other than a tab, or the
// carriage return of a CRLF line end) is an error of that line.
// '#' at the start of a line or after a blank starts a comment. Input
// commands take no simulated time; only `wait` advances it. File names are
// the rest of the line and may contain spaces; relative ones are relative to
// the working folder.

#include <optional>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Input.h"

namespace program {

struct ScriptCommand {
    enum class Kind {
        Wait,
        Down,
        Move,
        Up,
        Drag,
        KeyBack,
        Screenshot,
        DumpScene,
        DumpStore,
        Background,
        Foreground
    };
    Kind kind = Kind::Wait;
    int line = 0;                      // 1-based line in the script
    std::string text;                  // the line as written, for messages
    int frames = 0;                    // wait: the seconds as whole frames of 1/60 s
    std::vector<engine::Vec2> points;  // down/move/up: one; drag: two or more
    std::string path;                  // screenshot, dump-scene, dump-store
};

struct ScriptError {
    int line = 0;
    std::string text;     // the failing line as written
    std::string message;  // what is wrong with it
};

// Parses a whole script before anything runs, so that a typo late in a
// script does not leave a half-played game. Stops at the first malformed line.
std::optional<std::vector<ScriptCommand>> parseScript(const std::string& source, ScriptError& error);

// The points a drag visits: the first point, then steps of at most
// `maxStep` units along each segment, ending exactly on every given point.
std::vector<engine::Vec2> dragPath(const std::vector<engine::Vec2>& points, float maxStep = 4.0f);

// What a script drives. The touch and key defaults go to the director.
class ScriptHost {
  public:
    virtual ~ScriptHost() = default;
    // One frame of 1/60 s: the director's step (a window also draws and shows it).
    virtual void frame() = 0;
    virtual void touch(engine::TouchPhase phase, engine::Vec2 location);
    virtual void key(engine::KeyCode key, bool pressed);
    // Draws the current frame as the window would and writes it to `path` as
    // PNG. False with a reason when the file cannot be written.
    virtual bool screenshot(const std::string& path, std::string& error) = 0;
    virtual void background() = 0;
    virtual void foreground() = 0;
    // True once the program has to stop (the window was closed); the rest of
    // the script is skipped.
    virtual bool stopped() const { return false; }
};

// Runs parsed commands in order. False with the failing line in `error` when
// a command cannot be carried out (a file that cannot be written).
bool runScript(const std::vector<ScriptCommand>& commands, ScriptHost& host, ScriptError& error);

// Reads and parses the script file at `path`. On failure returns nullopt and
// one line in `message`: "FILE:LINE: what is wrong: the line", or why the
// file cannot be read.
std::optional<std::vector<ScriptCommand>> loadScriptFile(const std::string& path, std::string& message);

// Runs commands loaded from `path`; on failure false with the same one-line form.
bool runScriptCommands(const std::string& path, const std::vector<ScriptCommand>& commands, ScriptHost& host,
                       std::string& message);

// loadScriptFile, then runScriptCommands.
bool runScriptFile(const std::string& path, ScriptHost& host, std::string& message);

}  // namespace program
