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
#include <string>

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

    // Inside the virtual display: start the game, wait for its window, focus
    // it (SDL ignores events sent to a window with --window), click at a
    // quarter of its height from the top, then close it.
    const std::string inner =
        "export SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0\n"  // the GL driver's own allocations
                                                                      // outlive us
        + scripted::quoted(QUILLIMAR_BINARY) + " --data-dir " + scripted::quoted((dir / "data").string()) +
        " --screen 640x1136 --log-input 2>" + scripted::quoted(log) +
        " &\n"
        "game=$!\n"
        "wid=$(timeout 30 xdotool search --sync --onlyvisible --name '^Quillimar$' | head -n 1)\n"
        "[ -n \"$wid\" ] || { echo 'no window'; kill $game; exit 3; }\n"
        "xdotool windowfocus --sync $wid\n"
        "eval $(xdotool getwindowgeometry --shell $wid)\n"
        // On a loaded machine a click that comes while the window is still
        // being set up can be lost; one that no touch answers within 3 s is
        // made again (at most five times).
        "for try in 1 2 3 4 5; do\n"
        "  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 4)) click 1\n"
        "  for i in $(seq 60); do grep -q 'touch ended' " +
        scripted::quoted(log) +
        " && break 2; sleep 0.05; done\n"
        "done\n"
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
    // (--screen 640x1136 makes them the window's logical pixels).
    EXPECT_NEAR(x, 320.0f, 4.0f) << gameLog;
    EXPECT_NEAR(y, 852.0f, 4.0f) << gameLog;
    fs::remove_all(dir);
}

}  // namespace
