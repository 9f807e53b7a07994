/*
 * Turns the text of a replay script into a list of commands and plays that list through a
 * ScriptHost. The two passes are separate: loadScriptFile reads the file and parseScript checks it
 * line by line through parseLine, then runScript carries out the result. The runner relies on what
 * the parser has established, such as the number of points and their bounds, and indexes them
 * without checking again. A failure in either pass travels as a ScriptError, which becomes one
 * line of text with the script's path in front.
 */
#include "program/Script.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/Director.h"
#include "program/Dumps.h"

namespace program {
namespace {

// A day of simulated time is far more than any replay needs; anything
// longer is a typo (a missing decimal point) that would hang the run.
constexpr double kMaxWaitSeconds = 24 * 60 * 60;
// Touch points lie on the screen, a few thousand design units at most; the
// bound keeps every coordinate finite and exact as a float.
constexpr double kMaxCoordinate = 10000;
// Moves one drag may make (steps of at most 4 units): 320,000 units of
// path, far more than any trace on the screen, and bounded in time and memory.
constexpr size_t kMaxDragSteps = 80000;
// Shared by the length check in parseLine and the replay in runScript, so the moves counted are
// the moves made. The text of the "too long" error and the default argument of dragPath spell out
// the 4 themselves and have to change with it.
constexpr float kDragStep = 4.0f;

std::string trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t");
    // A string of nothing but blanks ends here; otherwise both searches are sure to find a
    // character.
    if (a == std::string::npos) return "";
    const size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

// Drops a comment: '#' at the start or after a blank.
std::string withoutComment(const std::string& line) {
    // A '#' inside a word is kept, so "screenshot a#1.png" names a#1.png, while "screenshot a
    // #1.png" is cut to "screenshot a " and leaves its last blank for trim.
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) return line.substr(0, i);
    return line;
}

// Runs of blanks give no empty words. The stream would also split at a form feed or vertical tab,
// which parseScript has refused by then.
std::vector<std::string> words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// The whole word must be a finite decimal number: no trailing text, no
// "inf" or "nan", nothing out of the double range.
bool number(const std::string& s, double& out, std::string& error) {
    const char* end = s.data() + s.size();
    // from_chars ignores the locale and accepts neither a leading '+' nor a hex prefix: "0x10"
    // stops after the 0, so p falls short of end. "1e3" is accepted as 1000. "inf" and "nan" do
    // parse, which is why isfinite is tested as well.
    auto [p, ec] = std::from_chars(s.data(), end, out, std::chars_format::general);
    if (ec != std::errc() || p != end || !std::isfinite(out)) {
        error = "'" + s + "' is not a number";
        return false;
    }
    return true;
}

bool coordinate(const std::string& s, double& out, std::string& error) {
    if (!number(s, out, error)) return false;
    // The bound is inclusive, so 10000 and -10000 both pass.
    if (std::fabs(out) > kMaxCoordinate) {
        error = "'" + s + "' is off the screen (coordinates are -10000 to 10000)";
        return false;
    }
    return true;
}

// Reads the words in pairs and would pass over an odd last one in silence, so callers check the
// count first. On failure the points before the bad one stay in `out`; the caller then drops the
// whole command.
bool points(const std::vector<std::string>& args, std::vector<engine::Vec2>& out, std::string& error) {
    for (size_t i = 0; i + 1 < args.size(); i += 2) {
        double x = 0, y = 0;
        if (!coordinate(args[i], x, error) || !coordinate(args[i + 1], y, error)) return false;
        out.emplace_back(static_cast<float>(x), static_cast<float>(y));
    }
    return true;
}

// Moves of one drag segment from a to b in steps of at most maxStep.
size_t segmentSteps(engine::Vec2 a, engine::Vec2 b, float maxStep) {
    // The small subtraction keeps float rounding from adding a move: a distance of 8.0001 with
    // maxStep 4 gives 2.000025, which would round up to 3 but now gives 2. A distance of 10 gives
    // 2.5 and so 3 moves; two equal points give 0. maxStep must be above zero.
    return static_cast<size_t>(std::ceil(a.distance(b) / maxStep - 1e-4f));
}

// A character a text editor would not show (a line break inside a line, a
// form feed, a NUL), as "U+000B".
std::string controlCharacterIn(const std::string& line) {
    // Unsigned, so that the bytes of UTF-8 text count as 0x80 and up; as a signed char they would
    // be negative and pass for control characters.
    for (unsigned char c : line) {
        if ((c < 0x20 && c != '\t') || c == 0x7f) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
            return buf;
        }
    }
    return {};
}

// The line as the error message shows it: control characters written as \xNN.
std::string printable(const std::string& line) {
    std::string out;
    for (unsigned char c : line) {
        // The same test as in controlCharacterIn, so the character being reported is visible in
        // the quoted line and cannot break the one-line message.
        if ((c < 0x20 && c != '\t') || c == 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned>(c));
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

bool writeFile(const std::string& path, const std::string& content, std::string& error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out << content;
    // Closing flushes the buffer while its failure can still be seen; left to the destructor, a
    // full disk could go unnoticed.
    if (out) out.close();
    if (!out) {
        error = "cannot write '" + path + "'";
        return false;
    }
    return true;
}

// Parses one non-empty line (comment already removed).
bool parseLine(const std::string& body, ScriptCommand& cmd, std::string& error) {
    using Kind = ScriptCommand::Kind;
    // The body is trimmed and not empty, so there is at least one word and w[0] exists.
    const std::vector<std::string> w = words(body);
    const std::string& name = w[0];
    const std::vector<std::string> args(w.begin() + 1, w.end());
    // The rest of the line after the command word, for file names.
    const std::string rest = trim(body.substr(body.find(name) + name.size()));

    if (name == "wait") {
        if (args.size() != 1) {
            error = "wait needs one number of seconds";
            return false;
        }
        double s = 0;
        if (!number(args[0], s, error)) return false;
        if (s < 0 || s > kMaxWaitSeconds) {
            error = "wait wants 0 to 86400 seconds";
            return false;
        }
        cmd.kind = Kind::Wait;
        // Rounds to the nearest frame: 0.5 s is 30 frames, 0.01 s is 1 and 0.005 s is 0. The
        // longest wait, 86400 s, is 5,184,000 frames, which fits an int.
        cmd.frames = static_cast<int>(std::lround(s / engine::Director::kFrameInterval));
        return true;
    }
    if (name == "down" || name == "move" || name == "up") {
        if (args.size() != 2) {
            error = name + " needs X Y";
            return false;
        }
        cmd.kind = name == "down" ? Kind::Down : name == "move" ? Kind::Move : Kind::Up;
        return points(args, cmd.points, error);
    }
    if (name == "drag") {
        // Four words are the two points a drag needs at least; an odd count means an X without its
        // Y.
        if (args.size() < 4 || args.size() % 2 != 0) {
            error = "drag needs two or more points: X1 Y1 X2 Y2 ...";
            return false;
        }
        cmd.kind = Kind::Drag;
        if (!points(args, cmd.points, error)) return false;
        // Summed over all segments before any path is built, so an overlong drag is refused
        // without allocating its points. A segment of 100 units adds 25.
        size_t steps = 0;
        for (size_t i = 1; i < cmd.points.size(); ++i)
            steps += segmentSteps(cmd.points[i - 1], cmd.points[i], kDragStep);
        if (steps > kMaxDragSteps) {
            error = "drag is too long (more than " + std::to_string(kMaxDragSteps) + " moves of 4 units)";
            return false;
        }
        return true;
    }
    if (name == "key") {
        if (args.size() != 1 || args[0] != "back") {
            error = "key knows only 'key back'";
            return false;
        }
        cmd.kind = Kind::KeyBack;
        return true;
    }
    if (name == "screenshot" || name == "dump-scene" || name == "dump-store") {
        if (rest.empty()) {
            error = name + " needs a FILE";
            return false;
        }
        cmd.kind = name == "screenshot"   ? Kind::Screenshot
                   : name == "dump-scene" ? Kind::DumpScene
                                          : Kind::DumpStore;
        // Taken from the line and not from args, so a name with two blanks in a row keeps both.
        cmd.path = rest;
        return true;
    }
    if (name == "background" || name == "foreground") {
        if (!args.empty()) {
            error = name + " takes nothing after it";
            return false;
        }
        cmd.kind = name == "background" ? Kind::Background : Kind::Foreground;
        return true;
    }
    error = "unknown command '" + name + "'";
    return false;
}

}  // namespace

void ScriptHost::touch(engine::TouchPhase phase, engine::Vec2 location) {
    engine::Director::getInstance().dispatchTouch(phase, location);
}

void ScriptHost::key(engine::KeyCode key, bool pressed) {
    engine::Director::getInstance().dispatchKey(key, pressed);
}

std::optional<std::vector<ScriptCommand>> parseScript(const std::string& source, ScriptError& error) {
    std::vector<ScriptCommand> commands;
    std::istringstream in(source);
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        // getline leaves the '\r' of a CRLF line end. One is removed; another one anywhere in the
        // line is reported as U+000D.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Checked before anything else: the splitting below knows only
        // blanks and tabs as separators.
        if (const std::string c = controlCharacterIn(line); !c.empty()) {
            error = {lineNo, printable(trim(line)), "control character " + c + " in the line"};
            return std::nullopt;
        }
        // The comment goes first, so that trim also takes the blanks before it: "wait 1  # pause"
        // becomes "wait 1".
        const std::string body = trim(withoutComment(line));
        // Blank and comment lines make no command but have been counted, so reported numbers match
        // the file.
        if (body.empty()) continue;
        ScriptCommand cmd;
        cmd.line = lineNo;
        cmd.text = trim(line);
        std::string why;
        if (!parseLine(body, cmd, why)) {
            error = {lineNo, cmd.text, why};
            return std::nullopt;
        }
        commands.push_back(std::move(cmd));
    }
    return commands;
}

// From (0,0) to (10,0) with maxStep 4 there are 3 steps: the path is x = 0, 3.33, 6.67 and 10. The
// inner loop stops one short and the given point itself is appended, so rounding never moves a
// corner. A repeated point has 0 steps and adds nothing.
std::vector<engine::Vec2> dragPath(const std::vector<engine::Vec2>& pts, float maxStep) {
    std::vector<engine::Vec2> path;
    if (pts.empty()) return path;
    path.push_back(pts[0]);
    for (size_t i = 1; i < pts.size(); ++i) {
        const engine::Vec2 a = pts[i - 1], b = pts[i];
        const size_t steps = segmentSteps(a, b, maxStep);
        for (size_t k = 1; k < steps; ++k)
            path.push_back(a + (b - a) * (static_cast<float>(k) / static_cast<float>(steps)));
        if (steps > 0) path.push_back(b);
    }
    return path;
}

bool runScript(const std::vector<ScriptCommand>& commands, ScriptHost& host, ScriptError& error) {
    using Kind = ScriptCommand::Kind;
    using engine::TouchPhase;
    for (const ScriptCommand& cmd : commands) {
        // Being stopped counts as success: the remaining commands are skipped and no error is set.
        // A long wait makes the same test before each frame.
        if (host.stopped()) return true;
        std::string why;
        bool ok = true;
        switch (cmd.kind) {
            case Kind::Wait:
                for (int i = 0; i < cmd.frames && !host.stopped(); ++i) host.frame();
                break;
            case Kind::Down:
                host.touch(TouchPhase::Began, cmd.points[0]);
                break;
            case Kind::Move:
                host.touch(TouchPhase::Moved, cmd.points[0]);
                break;
            case Kind::Up:
                host.touch(TouchPhase::Ended, cmd.points[0]);
                break;
            case Kind::Drag: {
                const std::vector<engine::Vec2> path = dragPath(cmd.points, kDragStep);
                // parseLine guarantees two points or more, so the path is not empty. If they all
                // coincide, it holds one point and the touch begins and ends there with no move.
                host.touch(TouchPhase::Began, path.front());
                for (size_t i = 1; i < path.size(); ++i) host.touch(TouchPhase::Moved, path[i]);
                host.touch(TouchPhase::Ended, path.back());
                break;
            }
            case Kind::KeyBack:
                host.key(engine::KeyCode::Back, true);
                host.key(engine::KeyCode::Back, false);
                break;
            case Kind::Screenshot:
                ok = host.screenshot(cmd.path, why);
                break;
            case Kind::DumpScene:
                ok = writeFile(cmd.path, dumpScene(engine::Director::getInstance().getRunningScene()), why);
                break;
            case Kind::DumpStore:
                ok = writeFile(cmd.path, dumpStore(), why);
                break;
            case Kind::Background:
                host.background();
                break;
            case Kind::Foreground:
                host.foreground();
                break;
        }
        // Only the three commands that write a file can clear ok; the first failure ends the run.
        if (!ok) {
            error = {cmd.line, cmd.text, why};
            return false;
        }
    }
    return true;
}

namespace {
// For example "a.txt:3: wait needs one number of seconds: wait".
std::string located(const std::string& path, const ScriptError& e) {
    return path + ":" + std::to_string(e.line) + ": " + e.message + ": " + e.text;
}
}  // namespace

std::optional<std::vector<ScriptCommand>> loadScriptFile(const std::string& path, std::string& message) {
    // Binary mode, so line ends reach parseScript as they are in the file on every platform.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        message = "cannot read script '" + path + "'";
        return std::nullopt;
    }
    std::ostringstream source;
    // An empty file inserts nothing and sets source's failbit, but str() still gives an empty
    // text, which parses to an empty list.
    source << in.rdbuf();
    ScriptError error;
    auto commands = parseScript(source.str(), error);
    if (!commands) message = located(path, error);
    return commands;
}

// The path only labels the message; the file is not read again.
bool runScriptCommands(const std::string& path, const std::vector<ScriptCommand>& commands, ScriptHost& host,
                       std::string& message) {
    ScriptError error;
    if (runScript(commands, host, error)) return true;
    message = located(path, error);
    return false;
}

bool runScriptFile(const std::string& path, ScriptHost& host, std::string& message) {
    const auto commands = loadScriptFile(path, message);
    // When loading fails the host is not touched, and the message from loadScriptFile stands.
    return commands && runScriptCommands(path, *commands, host, message);
}

}  // namespace program
