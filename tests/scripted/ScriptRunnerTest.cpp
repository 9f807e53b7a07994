// The replay script format, in process: parsing (with the line numbers of
// malformed lines), what each command does to the game, and the dumps.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "common/EngineFixture.h"
#include "engine/KeyValueStore.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "program/Dumps.h"
#include "program/Script.h"

namespace {

using program::ScriptCommand;
using program::ScriptError;

// Records what a script asks of the program, one line per call.
class RecordingHost : public program::ScriptHost {
  public:
    // Frames are only counted here; flushFrames() turns the count into an entry when another call
    // arrives, so a long wait doesn't fill the list.
    void frame() override {
        ++frames;
        // Once set, stop stays set. A limit of 0 means the host never stops the script by itself.
        if (stopAfterFrames > 0 && frames >= stopAfterFrames) stop = true;
    }
    void touch(engine::TouchPhase phase, engine::Vec2 p) override {
        // Indexed by the numeric value of the phase, so the order of these names must match the
        // values of engine::TouchPhase.
        static const char* const kNames[] = {"down", "move", "up", "cancel"};
        // Must come before the push_back: the frames that ran before this touch then stand ahead
        // of it in calls. The other recording methods do the same.
        flushFrames();
        char buf[64];
        // %g drops trailing zeros, so 10.0f is recorded as "10" and the expected lists can use
        // plain whole numbers.
        std::snprintf(buf, sizeof buf, "%s %g %g", kNames[static_cast<int>(phase)], p.x, p.y);
        calls.push_back(buf);
    }
    void key(engine::KeyCode k, bool pressed) override {
        flushFrames();
        calls.push_back("key " + std::to_string(static_cast<int>(k)) + (pressed ? " pressed" : " released"));
    }
    bool screenshot(const std::string& path, std::string& error) override {
        flushFrames();
        calls.push_back("screenshot " + path);
        // The error text is set only on failure; runScript() is expected to hand it on as
        // ScriptError::message.
        if (!screenshotWorks) error = "disk full";
        return screenshotWorks;
    }
    void background() override {
        flushFrames();
        calls.push_back("background");
    }
    void foreground() override {
        flushFrames();
        calls.push_back("foreground");
    }
    bool stopped() const override { return stop; }

    // Frames since the last other call, as one "frames N" entry.
    void flushFrames() {
        // With frames at 66 and reported at 6 this adds "frames 60"; with no new frames it adds
        // nothing, so calling it twice is harmless.
        if (frames > reported) calls.push_back("frames " + std::to_string(frames - reported));
        reported = frames;
    }

    std::vector<std::string> calls;
    // The total of all frames, and how many of them already appear in calls; reported never
    // exceeds frames.
    int frames = 0, reported = 0;
    int stopAfterFrames = 0;
    bool stop = false;
    bool screenshotWorks = true;
};

// For scripts that are meant to be valid. A parse error fails the test but still returns an empty
// list, because an ASSERT cannot be used in a function that returns a value.
std::vector<ScriptCommand> parse(const std::string& source) {
    ScriptError error;
    auto commands = program::parseScript(source, error);
    EXPECT_TRUE(commands.has_value()) << "line " << error.line << ": " << error.message;
    return commands.value_or(std::vector<ScriptCommand>{});
}

TEST(ScriptParse, MalformedLinesFailWithTheirLineNumber) {
    using namespace std::string_view_literals;
    // The source is a string_view because one case holds a NUL character; a plain C string would
    // end there and hide the rest of the line.
    const struct {
        std::string_view source;
        int line;
        const char* message;
    } cases[] = {
        {"wait", 1, "wait needs one number of seconds"},
        {"# a comment\n\nwait two", 3, "'two' is not a number"},
        {"wait 1\nwait 2\njump 3 4", 3, "unknown command 'jump'"},
        {"wait -1", 1, "wait wants 0 to 86400 seconds"},
        {"wait 1e9", 1, "wait wants 0 to 86400 seconds"},
        {"wait nan", 1, "'nan' is not a number"},
        {"wait 1s", 1, "'1s' is not a number"},
        {"down 1", 1, "down needs X Y"},
        {"move 1 2 3", 1, "move needs X Y"},
        {"up x 2", 1, "'x' is not a number"},
        {"drag 1 2", 1, "drag needs two or more points"},
        {"drag 1 2 3 4 5", 1, "drag needs two or more points"},
        {"key home", 1, "key knows only 'key back'"},
        {"key", 1, "key knows only 'key back'"},
        {"screenshot", 1, "screenshot needs a FILE"},
        {"dump-scene   # no file", 1, "dump-scene needs a FILE"},
        {"background now", 1, "background takes nothing after it"},
        {"Wait 1", 1, "unknown command 'Wait'"},
        // Characters the splitting does not know as separators.
        {"wait 1\n\v\nwait 2", 2, "control character U+000B"},
        {"\f", 1, "control character U+000C"},
        {"wait 1\r\r\n", 1, "control character U+000D"},
        {"wait 1\rwait 2", 1, "control character U+000D"},
        {"down 1\0 2"sv, 1, "control character U+0000"},
        {"# comment \x1b[31m", 1, "control character U+001B"},
        // Numbers: the whole word, finite, and coordinates on or near the screen.
        {"drag 0 0 1e30 0", 1, "'1e30' is off the screen"},
        {"drag 0 0 400000000 0", 1, "'400000000' is off the screen"},
        {"down -10000.5 0", 1, "'-10000.5' is off the screen"},
        {"up 1e999 0", 1, "'1e999' is not a number"},
        {"move inf 0", 1, "'inf' is not a number"},
        {"move 0x10 0", 1, "'0x10' is not a number"},
        {"move 1.5.2 0", 1, "'1.5.2' is not a number"},
        {"move +3 0", 1, "'+3' is not a number"},
        {"wait 1e-999", 1, "'1e-999' is not a number"},
        // A drag's moves are bounded: 10,000 units back and forth 17 times.
        {"drag -10000 0 10000 0 -10000 0 10000 0 -10000 0 10000 0 -10000 0 10000 0 -10000 0 10000 0 "
         "-10000 0 10000 0 -10000 0 10000 0 -10000 0 10000 0 -10000 0 10000 0",
         1, "drag is too long"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        ScriptError error;
        // The string is built from the view with its full length, so the embedded NUL reaches the
        // parser.
        EXPECT_FALSE(program::parseScript(std::string(c.source), error).has_value());
        EXPECT_EQ(error.line, c.line);
        // The table holds only a part of each message, so wording added after that part doesn't
        // break a case.
        EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
    }
}

TEST(ScriptParse, CommentsBlanksAndLineEndings) {
    const auto commands = parse(
        "# replay of a bug report\r\n"
        "\r\n"
        "   wait 0.5   # half a second\r\n"
        "wait 0.01\n"
        "wait 0\n"
        "screenshot shots/home #1.png\n"
        "screenshot shots/a#1.png\n"
        "dump-store my store.txt\n"
        "\tkey back\n");
    // Nine source lines, less the comment and the blank one. The ASSERT ends the test here if the
    // count is off, before the indexing below could run past the end.
    ASSERT_EQ(commands.size(), 7u);
    // Waits are counted at 60 frames a second: 0.5 s gives 30, and 0.01 s gives 0.6, which becomes
    // 1.
    EXPECT_EQ(commands[0].frames, 30);
    EXPECT_EQ(commands[0].line, 3);
    EXPECT_EQ(commands[1].frames, 1);  // rounded to whole frames
    EXPECT_EQ(commands[2].frames, 0);
    EXPECT_EQ(commands[3].path, "shots/home");  // '#' after a blank starts a comment
    EXPECT_EQ(commands[4].path, "shots/a#1.png");
    // The file name is the rest of the line, so blanks inside it are kept.
    EXPECT_EQ(commands[5].path, "my store.txt");
    EXPECT_EQ(commands[6].kind, ScriptCommand::Kind::KeyBack);
}

TEST(ScriptDrag, StepsOfAtMostFourUnitsThroughEveryPoint) {
    // The first stretch is 10 units, which needs three steps of 3.33; the repeated point adds
    // none; the last is 8 units, two steps of 4. With the starting point that makes six positions.
    const auto path = program::dragPath({{0, 0}, {10, 0}, {10, 0}, {10, 8}});
    const std::vector<engine::Vec2> expected = {{0, 0},  {10.0f / 3, 0}, {20.0f / 3, 0},
                                                {10, 0}, {10, 4},        {10, 8}};
    ASSERT_EQ(path.size(), expected.size());
    for (size_t i = 0; i < path.size(); ++i) {
        // Thirds have no exact float value, so the positions are compared with a tolerance.
        EXPECT_NEAR(path[i].x, expected[i].x, 1e-4f) << i;
        EXPECT_NEAR(path[i].y, expected[i].y, 1e-4f) << i;
    }
}

TEST(ScriptRun, CommandsReachTheProgramInOrder) {
    RecordingHost host;
    ScriptError error;
    // The drag covers 6 units, so it becomes two moves of 3 between a down at its first point and
    // an up at its last. A single "key back" gives both a press and a release.
    ASSERT_TRUE(program::runScript(parse("wait 0.1\n"
                                         "down 10 20\n"
                                         "move 11 21\n"
                                         "up 12 22\n"
                                         "drag 0 0 6 0\n"
                                         "key back\n"
                                         "background\n"
                                         "wait 1\n"
                                         "foreground\n"
                                         "screenshot a.png\n"),
                                   host, error));
    // Frames run after the last command would still be waiting in the counter; flushing them makes
    // the comparison below notice them.
    host.flushFrames();
    EXPECT_EQ(host.calls,
              (std::vector<std::string>{"frames 6", "down 10 20", "move 11 21", "up 12 22", "down 0 0",
                                        "move 3 0", "move 6 0", "up 6 0", "key 6 pressed", "key 6 released",
                                        "background", "frames 60", "foreground", "screenshot a.png"}));
}

TEST(ScriptRun, AFailingCommandStopsTheScriptAtItsLine) {
    RecordingHost host;
    host.screenshotWorks = false;
    ScriptError error;
    EXPECT_FALSE(
        program::runScript(parse("wait 0.05\n# shoot\nscreenshot /x/y.png\nkey back\n"), host, error));
    EXPECT_EQ(error.line, 3);
    EXPECT_EQ(error.text, "screenshot /x/y.png");
    EXPECT_EQ(error.message, "disk full");
    EXPECT_EQ(host.calls.back(), "screenshot /x/y.png");  // the key was never pressed
}

TEST(ScriptRun, AClosedWindowEndsTheScriptEarlyWithoutError) {
    RecordingHost host;
    host.stopAfterFrames = 2;
    ScriptError error;
    // The wait asks for 600 frames, but the host reports stopped after 2. That counts as success,
    // and the key command after it is not run.
    EXPECT_TRUE(program::runScript(parse("wait 10\nkey back\n"), host, error));
    EXPECT_EQ(host.frames, 2);
    host.flushFrames();
    EXPECT_EQ(host.calls, std::vector<std::string>{"frames 2"});
}

class ScriptFileTest : public testsupport::EngineFixture {
  protected:
    std::string write(const std::string& name, const std::string& content) {
        // Plain concatenation, so writableDir() has to end with a separator for the file to land
        // inside the folder.
        const std::string path = writableDir() + name;
        // The temporary stream is closed at the end of this statement, so the whole content is in
        // the file before a script run opens it.
        std::ofstream(path) << content;
        return path;
    }
    static std::string read(const std::string& path) {
        std::ifstream in(path);
        std::stringstream s;
        // A file that is missing or empty gives an empty string, so the caller can't tell the two
        // apart.
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(ScriptFileTest, ErrorsNameTheFileLineAndText) {
    RecordingHost host;
    std::string message;
    const std::string path = write("bug.txt", "wait 1\n\n  drag 1 2   # short\n");
    EXPECT_FALSE(program::runScriptFile(path, host, message));
    // The format is path, line, message, then the text of the line: its leading blanks are gone,
    // but its trailing comment is kept.
    EXPECT_EQ(message, path + ":3: drag needs two or more points: X1 Y1 X2 Y2 ...: drag 1 2   # short");
    EXPECT_EQ(host.frames, 0);  // nothing runs before the whole script has been read

    EXPECT_FALSE(program::runScriptFile(writableDir() + "none.txt", host, message));
    EXPECT_EQ(message, "cannot read script '" + writableDir() + "none.txt'");
}

TEST_F(ScriptFileTest, DumpSceneWritesTheTreeIndentedByDepth) {
    auto scene = engine::Scene::create();
    auto sprite = engine::Sprite::create("missing-picture.png");
    sprite->setTag(7);
    sprite->addChild(engine::Label::createWithTTF("two\nlines", "Cubano-Regular.ttf", 20));
    scene->addChild(sprite, 3);
    // The script run is given no scene, so the tree has to be on show before dump-scene runs.
    show(scene);
    RecordingHost host;
    std::string message;
    const std::string out = writableDir() + "scene.txt";
    ASSERT_TRUE(program::runScriptFile(write("s.txt", "dump-scene " + out + "\n"), host, message)) << message;
    std::istringstream lines(read(out));
    std::vector<std::string> l;
    for (std::string s; std::getline(lines, s);) l.push_back(s);
    ASSERT_EQ(l.size(), 3u);
    // rfind() with position 0 can only match at the very start, so these checks are "starts with"
    // tests and cover the indentation of two blanks per level.
    EXPECT_EQ(l[0].rfind("Scene ", 0), 0u);
    EXPECT_EQ(l[1].rfind("  Sprite tag=7 z=3 ", 0), 0u) << l[1];
    EXPECT_NE(l[1].find("picture=missing-picture.png"), std::string::npos);
    EXPECT_EQ(l[2].rfind("    Label ", 0), 0u) << l[2];
    EXPECT_NE(l[2].find("two\\nlines"), std::string::npos);  // one node, one line
}

TEST_F(ScriptFileTest, DumpStoreListsEveryKeySortedWithTypeAndValue) {
    auto& store = engine::KeyValueStore::getInstance();
    // The store is one shared instance, so this test opens it on a file of its own and closes it
    // at the end.
    store.open(writableDir() + "save.db");
    store.setIntegerForKey("hint_unit", 10);
    store.setBoolForKey("isMusicOn", true);
    store.setFloatForKey("AdScaleRatio", 1.5f);
    store.setStringForKey("note", "tab\there\nand a \\ backslash");
    store.flush();
    // Tabs separate key, type and value, so a tab, newline or backslash within a value is escaped
    // to keep each entry on one line. Capitals sort before small letters, which puts AdScaleRatio
    // first.
    EXPECT_EQ(program::dumpStore(),
              "AdScaleRatio\tfloat\t1.5\n"
              "hint_unit\tint\t10\n"
              "isMusicOn\tbool\ttrue\n"
              "note\ttext\ttab\\there\\nand a \\\\ backslash\n");

    RecordingHost host;
    std::string message;
    const std::string out = writableDir() + "store.txt";
    ASSERT_TRUE(program::runScriptFile(write("s.txt", "dump-store " + out + "\n"), host, message)) << message;
    EXPECT_EQ(read(out), program::dumpStore());

    EXPECT_FALSE(program::runScriptFile(
        write("t.txt", "wait 0\ndump-store " + writableDir() + "no/such/dir/x\n"), host, message));
    EXPECT_NE(message.find("t.txt:2: cannot write"), std::string::npos) << message;
    store.close();
}

}  // namespace
