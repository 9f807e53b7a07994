// The real `quillimar` binary without a display: exit statuses, the store
// dump, and replay scripts running the game headless from a fresh data folder.

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/common/PngInfo.h"
#include "scripted/LevelFiles.h"
#include "scripted/ProgramRun.h"

namespace {

namespace fs = std::filesystem;
using scripted::lines;
using scripted::runQuillimar;

// Starts the real binary as a child process and judges it by its exit status, its two output
// streams and the files it leaves behind. SetUp gives a test its own folder with an empty data
// folder inside, and TearDown removes both. A replay goes through headless(), which writes the
// text with script() and passes the file to runQuillimar; other command lines call runQuillimar
// directly. Runs within one test share data(), so a later run starts from the save an earlier one
// left, and several tests depend on that.
class ProgramTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Static, because the fixture object is built anew for each test. The counter keeps tests
        // of one process apart, and the process id keeps apart test processes that run at the same
        // time.
        static std::atomic<int> counter{0};
        dir_ = fs::temp_directory_path() /
               ("quillimar-program-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        fs::create_directories(dir_ / "data");
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    std::string data() const { return path("data"); }
    // The name is the same on each call, so a new script replaces the last one, and the expected
    // error texts can say script.txt. The temporary stream closes at the end of its statement, so
    // the text is on disk before the program starts.
    std::string script(const std::string& text) {
        const std::string p = path("script.txt");
        std::ofstream(p) << text;
        return p;
    }
    // The extra arguments follow the fixed ones. The data folder is not emptied between calls.
    scripted::RunResult headless(const std::string& scriptText, std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--headless", "--data-dir", data(), "--script", script(scriptText)};
        args.insert(args.end(), extra.begin(), extra.end());
        return runQuillimar(args, dir_);
    }

    fs::path dir_;
};

TEST_F(ProgramTest, BadOptionsExitTwoWithOneLine) {
    const std::vector<std::vector<std::string>> cases = {
        {"--fullscreen"},
        {"--screen", "wide"},
        {"--seed", "-3"},
        {"--now", "yesterday"},
        {"--headless", "--data-dir", data(), "--script", path("no-such-script.txt")},
        {"--headless", "--data-dir", data(), "--assets", path("no-such-folder")},
        {"--headless", "--data-dir", data()},  // nothing to do without a window
        {"--renderer", "fast"},
        {"--headless", "--data-dir", data(), "--first-frame-exit", "--renderer", "gl"},  // no window to draw
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args[0] + " " + (args.size() > 1 ? args.back() : ""));
        const auto r = runQuillimar(args, dir_);
        EXPECT_EQ(r.status, 2);
        ASSERT_EQ(lines(r.err).size(), 1u) << r.err;
        // rfind with position 0 can match only at the very start, so this is a test for the
        // prefix.
        EXPECT_EQ(r.err.rfind("quillimar: ", 0), 0u) << r.err;
    }
}

TEST_F(ProgramTest, ABadRendererInTheSettingsFileIsOneLineAndTheWindowStillOpens) {
    std::ofstream(dir_ / "data" / "quillimar.conf") << "[window]\nrenderer = fast\n";
    // SDL's dummy drivers let the window open on a machine with neither display nor sound.
    const std::string dummy = "env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy";
    auto r = runQuillimar({"--first-frame-exit", "--data-dir", data()}, dir_, dummy);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("first frame at "), std::string::npos) << r.out;
    const auto errors = lines(r.err);
    // Counts lines, so that a complaint repeated each time the setting is read would fail here.
    EXPECT_EQ(
        std::count_if(errors.begin(), errors.end(),
                      [](const std::string& l) { return l.find("window.renderer") != std::string::npos; }),
        1)
        << r.err;
    EXPECT_NE(
        r.err.find("quillimar.conf: window.renderer wants auto, gl or software, got 'fast'; auto is used"),
        std::string::npos)
        << r.err;
    // The command line's choice goes first: the file's value is not looked at.
    r = runQuillimar({"--first-frame-exit", "--data-dir", data(), "--renderer", "software"}, dir_, dummy);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("window.renderer"), std::string::npos) << r.err;
}

TEST_F(ProgramTest, HelpAndVersion) {
    auto r = runQuillimar({"--help"}, dir_);
    EXPECT_EQ(r.status, 0);
    for (const char* option : {"--headless", "--script", "--data-dir", "--assets", "--level-file", "--screen",
                               "--now", "--seed", "--dump-store", "--check-level-file", "--version"})
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
    r = runQuillimar({"--version"}, dir_);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("quillimar ", 0), 0u);
}

// The validator for content authors: one line per problem, exit 1; a file
// without problems says so, exit 0; a file that is no property list is one
// line on standard error.
TEST_F(ProgramTest, CheckLevelFileReportsEachProblemInOneLine) {
    const std::string bad = std::string(QUILLIMAR_TEST_DATA_DIR) + "/unplayable_levels.plist";
    auto r = runQuillimar({"--check-level-file", bad}, dir_);
    EXPECT_EQ(r.status, 1);
    const auto out = lines(r.out);
    // Guards the fixed indexes 0 to 2 below; stopping here is better than reading past the end.
    ASSERT_GE(out.size(), 3u);
    // The accepted counts are the squares of 2 to 8, one for each board size from 2 x 2 to 8 x 8.
    EXPECT_EQ(out[0],
              bad +
                  ": Level_1/Sub_level_1/sub_level_Sub_1: the board has 1 letter; it needs 4, 9, 16, 25, "
                  "36, 49 or 64");
    EXPECT_EQ(out[1],
              bad + ": Level_1/Sub_level_1/sub_level_Sub_2: the words cannot all be traced in any order");
    EXPECT_EQ(out[2], bad + ": Level_1/Sub_level_1/sub_level_Sub_4: missing");
    EXPECT_EQ(out.back(), bad + ": Level_5: missing");

    const std::string good = path("good.plist");
    // Five packages are needed: the bad file above is faulted for a missing Level_5.
    std::ofstream(good) << scripted::oneBoardLevels(5);
    r = runQuillimar({"--check-level-file", good}, dir_);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, good + ": ok\n");

    const std::string notPlist = path("not.plist");
    std::ofstream(notPlist) << "Name = OTSM\n";
    r = runQuillimar({"--check-level-file", notPlist}, dir_);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(lines(r.err).size(), 1u);
    EXPECT_NE(r.err.find("not a property list"), std::string::npos) << r.err;
}

TEST_F(ProgramTest, WithoutADisplayTheWindowSaysSoInOneLine) {
    const auto r =
        runQuillimar({"--data-dir", data()}, dir_, "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_EQ(r.status, 1);
    ASSERT_EQ(lines(r.err).size(), 1u) << r.err;
    EXPECT_NE(r.err.find("--headless"), std::string::npos);
    EXPECT_NE(r.err.find("xvfb-run"), std::string::npos);
}

TEST_F(ProgramTest, AScriptPlaysTheGameAndWritesItsFiles) {
    // The first dump comes at 0.5 s, while the splash is up, and the second at 4.5 s, after it has
    // gone.
    const auto r = headless(
        "wait 0.5\n"
        "screenshot " +
            path("splash.png") +
            "\n"
            "dump-scene " +
            path("splash.txt") +
            "\n"
            "wait 4   # the home screen follows the splash\n"
            "dump-scene " +
            path("home.txt") +
            "\n"
            "dump-store " +
            path("store.txt") + "\n",
        {"--now", "2026-07-04T12:00:00"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(platform::readPngSize(path("splash.png")), engine::Size(640, 1136));
    EXPECT_NE(scripted::slurp(path("splash.txt")).find("SplashScreen"), std::string::npos);
    const std::string home = scripted::slurp(path("home.txt"));
    EXPECT_EQ(home.rfind("Scene ", 0), 0u);
    EXPECT_EQ(home.find("SplashScreen"), std::string::npos);

    // The store as --dump-store prints it, sorted, three fields a line; the
    // launch stamped the day given by --now (years since 1900, month 0-11, day).
    const auto entries = lines(scripted::slurp(path("store.txt")));
    // An empty dump would pass the sorting check and the loop below without testing anything.
    ASSERT_FALSE(entries.empty());
    EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end()));
    for (const auto& e : entries) EXPECT_EQ(std::count(e.begin(), e.end(), '\t'), 2) << e;
    // 2026-07-04 gives year 126, month 6 and day 4, which written one after another make 12664.
    EXPECT_NE(std::find(entries.begin(), entries.end(), "Last_Date_12664_0\tint\t1"), entries.end());

    // The save outlives the process: a new run prints the same store.
    const auto dump = runQuillimar({"--data-dir", data(), "--dump-store"}, dir_);
    // The dump run must leave the entries as they are: its output has to equal the file byte for
    // byte.
    EXPECT_EQ(dump.status, 0) << dump.err;
    EXPECT_EQ(dump.out, scripted::slurp(path("store.txt")));
}

TEST_F(ProgramTest, ScreenshotsHaveTheScreenSize) {
    const auto r = headless("wait 0.1\nscreenshot " + path("tall.png") + "\n", {"--screen", "1080x2340"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(platform::readPngSize(path("tall.png")), engine::Size(1080, 2340));
}

TEST_F(ProgramTest, TheFrameLogHasALineForEveryFrameWithTheFingerState) {
    // 10 frames, a touch down for the 5 frames between down and up.
    const auto r = headless("wait 0.05\ndown 320 500\nwait 0.0833\nup 320 500\nwait 0.0333\n",
                            {"--frame-log", path("frames.log"), "--draw-every-frame", "--screen", "64x114"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto rows = lines(scripted::slurp(path("frames.log")));
    // One header line and ten frames.
    ASSERT_EQ(rows.size(), 11u);
    EXPECT_EQ(rows[0], "# frame poll_us update_us draw_us down");
    std::string downs;
    for (size_t i = 1; i < rows.size(); ++i) {
        long long frame = -1, poll = -1, update = -1, draw = -1;
        int down = -1;
        ASSERT_EQ(
            std::sscanf(rows[i].c_str(), "%lld %lld %lld %lld %d", &frame, &poll, &update, &draw, &down), 5)
            << rows[i];
        // Frames count from 0 while row 0 is the header, so row i holds frame i - 1.
        EXPECT_EQ(frame, static_cast<long long>(i - 1));
        // Timings differ from run to run, so only their sign can be checked.
        EXPECT_GE(poll, 0);
        EXPECT_GE(update, 0);
        EXPECT_GE(draw, 0);
        downs += std::to_string(down);
    }
    EXPECT_EQ(downs, "0001111100");
}

TEST_F(ProgramTest, FrameOptionsWithoutTheirUseAreRefused) {
    const auto inWindow = runQuillimar({"--draw-every-frame", "--data-dir", data()}, dir_);
    EXPECT_EQ(inWindow.status, 2);
    EXPECT_NE(inWindow.err.find("--draw-every-frame needs --headless"), std::string::npos) << inWindow.err;
    // The log's folder does not exist. This counts as a bad option with status 2, whereas a
    // screenshot that cannot be written during a replay ends with 1.
    const auto unwritable = headless("wait 0.1\n", {"--frame-log", path("no/such/folder/f.log")});
    EXPECT_EQ(unwritable.status, 2);
    EXPECT_NE(unwritable.err.find("cannot write frame log"), std::string::npos) << unwritable.err;
}

TEST_F(ProgramTest, InTheBackgroundTimeStandsStill) {
    // Backgrounded at 0.5 s, the splash screen's 3.1 s never run out.
    auto r = headless("wait 0.5\nbackground\nwait 5\ndump-scene " + path("a.txt") + "\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(scripted::slurp(path("a.txt")).find("SplashScreen"), std::string::npos);
    // Here 0.5 s and 3 s in the foreground add up to 3.5 s, just past the splash's 3.1 s, so the
    // time before the pause must be kept.
    r = headless("wait 0.5\nbackground\nwait 5\nforeground\nwait 3\ndump-scene " + path("b.txt") + "\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(scripted::slurp(path("b.txt")).find("SplashScreen"), std::string::npos);
}

TEST_F(ProgramTest, AMalformedLineFailsBeforeAnythingRuns) {
    const auto r = headless("dump-store " + path("early.txt") + "\nwait 1\nclick 10 10\n");
    EXPECT_EQ(r.status, 1);
    ASSERT_EQ(lines(r.err).size(), 1u) << r.err;
    EXPECT_NE(r.err.find("script.txt:3: unknown command 'click': click 10 10"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(path("early.txt")));

    const auto w = headless("wait 0.1\nscreenshot " + path("no/such/folder/x.png") + "\n");
    EXPECT_EQ(w.status, 1);
    EXPECT_NE(w.err.find("script.txt:2: cannot write"), std::string::npos) << w.err;
}

TEST_F(ProgramTest, ABrokenLevelFileStopsTheGameAndLeavesTheSaveAlone) {
    // A good run first, so that there is a save to compare with.
    ASSERT_EQ(headless("wait 4\n").status, 0);
    const auto before = runQuillimar({"--dump-store", "--data-dir", data()}, dir_);
    ASSERT_EQ(before.status, 0);
    ASSERT_FALSE(before.out.empty());

    // One file breaks off inside its XML, one is plain text and one has no content.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"truncated.plist", "<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict><key>Levels</key><dict>"},
        {"not-a-plist.plist", "Name=ABCD\n"},
        {"empty.plist", ""},
    };
    for (const auto& [name, text] : files) {
        SCOPED_TRACE(name);
        std::ofstream(path(name)) << text;
        const auto r = headless("wait 4\n", {"--level-file", path(name)});
        EXPECT_EQ(r.status, 1);
        ASSERT_EQ(lines(r.err).size(), 1u) << r.err;
        EXPECT_NE(r.err.find(name), std::string::npos) << r.err;
        // Compared after each bad file, so a failed start may not change even one stored entry.
        EXPECT_EQ(runQuillimar({"--dump-store", "--data-dir", data()}, dir_).out, before.out);
    }
}

}  // namespace
