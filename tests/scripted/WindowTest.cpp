// The real window under a virtual X server: xdotool focuses it and clicks it
// like a player would, and the touch must reach the game once, at the design
// coordinates of the point clicked.
//
// The one test here that waits on real time: a window and an X server live
// on the wall clock. It polls with a bound instead of sleeping a fixed time.

#include <gtest/gtest.h>

#include <unistd.h>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "scripted/LevelFiles.h"
#include "scripted/ProgramRun.h"

namespace {

namespace fs = std::filesystem;

bool onPath(const char* tool) {
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

TEST(WindowTest, AClickReachesTheGameAsOneTouchAtItsDesignPoint) {
    ASSERT_TRUE(onPath("xvfb-run") && onPath("xdotool")) << "xvfb-run and xdotool come with tools/setup.sh";
    const fs::path dir = fs::temp_directory_path() / ("quillimar-window-" + std::to_string(getpid()));
    fs::create_directories(dir / "data");
    const std::string log = (dir / "game.log").string();

    // Inside the virtual display: start the game, wait until its window is
    // complete (the game logs its size once the renderer is made, which on X11
    // can unmap the window and map it again), focus it (SDL ignores events
    // sent to a window with --window), click once at a quarter of its height
    // from the top, wait for the touch to end, then close the game.
    //
    // SDL's X11 backend drops a click it reads within 10 ms of a focus change,
    // taking it for the click that focused the window. The click here comes
    // after the focus, but a game slowed by a loaded machine reads both in one
    // go and lost it in about one run in four; the click-through hint makes SDL
    // deliver it whenever it is read.
    const std::string quotedLog = scripted::quoted(log);
    const std::string inner =
        "export SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0\n"  // the GL driver's own allocations
                                                                      // outlive us
        "export SDL_MOUSE_FOCUS_CLICKTHROUGH=1\n" +
        scripted::quoted(QUILLIMAR_BINARY) + " --data-dir " + scripted::quoted((dir / "data").string()) +
        " --screen 640x1136 --log-input 2>" + quotedLog +
        " &\n"
        "game=$!\n"
        "for i in $(seq 600); do grep -q 'pixels, frame' " +
        quotedLog +
        " && break; sleep 0.05; done\n"
        "wid=$(timeout 30 xdotool search --sync --onlyvisible --name '^Quillimar$' | head -n 1)\n"
        "[ -n \"$wid\" ] || { echo 'no window'; kill $game; exit 3; }\n"
        "xdotool windowfocus --sync $wid\n"
        "eval $(xdotool getwindowgeometry --shell $wid)\n"
        "xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 4)) click 1\n"
        "for i in $(seq 600); do grep -q 'touch ended' " +
        quotedLog +
        " && break; sleep 0.05; done\n"
        "kill -TERM $game\n"
        "wait $game\n";
    const std::string script = (dir / "inner.sh").string();
    {
        std::FILE* f = std::fopen(script.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(inner.c_str(), f);
        std::fclose(f);
    }
    const auto r =
        scripted::runShell("xvfb-run -a -s '-screen 0 1280x1024x24' sh " + scripted::quoted(script), dir);
    const std::string gameLog = scripted::slurp(log);
    EXPECT_EQ(r.status, 0) << r.out << r.err << gameLog;

    // The game ran, heard the click exactly once, and ended on SIGTERM like a closed window.
    int began = 0, ended = 0;
    float x = -1, y = -1;
    for (const auto& line : scripted::lines(gameLog)) {
        if (line.find("input: touch began") != std::string::npos) {
            ++began;
            std::sscanf(line.c_str() + line.find(" at ("), " at (%f, %f)", &x, &y);
        }
        if (line.find("input: touch ended") != std::string::npos) ++ended;
    }
    EXPECT_EQ(began, 1) << gameLog;
    EXPECT_EQ(ended, 1) << gameLog;
    // Half the width, three quarters of the height up, in design units
    // (--screen 640x1136 makes them the device's pixels).
    EXPECT_NEAR(x, 320.0f, 4.0f) << gameLog;
    EXPECT_NEAR(y, 852.0f, 4.0f) << gameLog;
    fs::remove_all(dir);
}

// A player's first minute in a real window with a window manager (openbox):
// the splash, Play on the home screen, the first-play help closed, the first
// word traced with the mouse; the window closed by the window manager; a
// second start that is closed the same way; and the save read back with
// --dump-store. Every step waits on what the game has saved (read with
// --dump-store while it runs) or on its window, never a fixed time, and is
// made again when a loaded machine lost it.
TEST(WindowTest, TheFirstWordTracedWithTheMouseIsSavedAcrossWindowManagerCloses) {
    ASSERT_TRUE(onPath("xvfb-run") && onPath("xdotool") && onPath("openbox") && onPath("wmctrl"))
        << "xvfb-run, xdotool, openbox and wmctrl come with tools/setup.sh";
    const fs::path dir = fs::temp_directory_path() / ("quillimar-window-wm-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    const std::string levels = (dir / "levels.plist").string();
    std::ofstream(levels) << scripted::oneBoardLevels(5);
    const std::string game = scripted::quoted(QUILLIMAR_BINARY) + " --data-dir " +
                             scripted::quoted((dir / "data").string()) + " --level-file " +
                             scripted::quoted(levels);
    const std::string log = scripted::quoted((dir / "game.log").string());

    // The board's tiles at 640 x 1136: O (189, 730), T (451, 730), S (189, 470), M (451, 470).
    const std::string inner =
        "export SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0\n"
        "openbox >/dev/null 2>&1 &\n"
        "wm=$!\n"
        "for i in $(seq 200); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.05; done\n"
        "saved() { " +
        game +
        " --dump-store 2>/dev/null | grep -q \"^$1\"; }\n"
        "until_saved() { for i in $(seq $2); do saved \"$1\" && return 0; sleep 0.05; done; return 1; }\n"
        "start() {\n"
        "  " +
        game + " --screen 640x1136 --log-input 2>>" + log +
        " &\n"
        "  pid=$!\n"
        "  wid=$(timeout 60 xdotool search --sync --onlyvisible --name '^Quillimar$' | head -n 1)\n"
        "  [ -n \"$wid\" ] || { echo 'no window'; kill $pid; exit 3; }\n"
        "  xdotool windowactivate --sync $wid 2>/dev/null || xdotool windowfocus --sync $wid\n"
        "  eval $(xdotool getwindowgeometry --shell $wid)\n"
        "}\n"
        // Design units (origin bottom left) to the screen's pixels.
        "at() { echo $((X + $1 * WIDTH / 640)) $((Y + (1136 - $2) * HEIGHT / 1136)); }\n"
        "click() { xdotool mousemove $(at $1 $2) click 1; }\n"
        "trace() {\n"
        "  xdotool mousemove $(at 451 470) mousedown 1\n"
        "  for p in '320 600' '189 730' '189 600' '189 470' '320 600' '451 730'; do\n"
        "    xdotool mousemove $(at $p); sleep 0.05\n"
        "  done\n"
        "  xdotool mouseup 1\n"
        "}\n"
        "close_window() {\n"
        "  wmctrl -c Quillimar\n"
        "  for i in $(seq 600); do kill -0 $pid 2>/dev/null || break; sleep 0.05; done\n"
        "  wait $pid || { echo \"the game ended with $?\"; exit 4; }\n"
        "}\n"
        "start\n"
        // Through the splash and the home screen: Play until the puzzle opened (its first play is saved).
        "for try in $(seq 60); do click 320 525; until_saved 'Fist_time_User\tbool\ttrue' 10 && break; done\n"
        "saved 'Fist_time_User\tbool\ttrue' || { echo 'Play opened no puzzle'; exit 5; }\n"
        // The first-play help over the board: close it, trace MOST, until the word is saved.
        "for try in $(seq 10); do click 557 924; trace; until_saved 'Leaderboard_Word\tint\t1' 20 && break; "
        "done\n"
        "saved 'Leaderboard_Word\tint\t1' || { echo 'the word was not found'; exit 6; }\n"
        "until_saved 'Save_Format_Int_1_1_1_1001\tint\t2' 100 || { echo 'the puzzle was not saved'; exit 7; "
        "}\n"
        "close_window\n"
        "start\n"
        "close_window\n"
        "kill $wm\n";
    const std::string script = (dir / "inner.sh").string();
    std::ofstream(script) << inner;
    const auto r =
        scripted::runShell("xvfb-run -a -s '-screen 0 1280x1024x24' sh " + scripted::quoted(script), dir);
    const std::string gameLog = scripted::slurp(dir / "game.log");
    ASSERT_EQ(r.status, 0) << r.out << r.err
                           << gameLog.substr(gameLog.size() > 3000 ? gameLog.size() - 3000 : 0);

    // Two starts, each closed by the window manager; the save holds the play.
    const auto dump = scripted::runQuillimar(
        {"--data-dir", (dir / "data").string(), "--level-file", levels, "--dump-store"}, dir);
    ASSERT_EQ(dump.status, 0) << dump.err;
    for (const char* line :
         {"Fist_time_User\tbool\ttrue", "Leaderboard_Word\tint\t1", "Save_Format_Int_1_1_1_1001\tint\t2",
          "Achievement_1\tbool\ttrue", "hint_unit\tint\t10"})
        EXPECT_NE(("\n" + dump.out).find(std::string("\n") + line + "\n"), std::string::npos) << line << "\n"
                                                                                              << dump.out;
    fs::remove_all(dir);
}

}  // namespace
