// The daily gift through the real binary: a replay that opens daily puzzle 1
// from the home screen, solves it, opens the middle gift box and collects.
// The boxes are shuffled from the clock, so a run with the same --now gives
// the same gift whatever the --seed, and other start times give others.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "ProgramRun.h"

namespace scripted {
namespace {

namespace fs = std::filesystem;

class DailyGiftRun : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("quillimar_daily_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
               std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(dir / "gift.script") << script();
    }
    void TearDown() override { fs::remove_all(dir); }

    // The replay at 640 x 1136 (design units = pixels there).
    std::string script() const {
        std::string s = "wait 6.5\n";
        auto tap = [&s](float x, float y, float after) {
            char line[96];
            std::snprintf(line, sizeof line, "down %.1f %.1f\nwait 0.05\nup %.1f %.1f\nwait %g\n", x, y, x, y,
                          after);
            s += line;
        };
        tap(580, 1070, 1.2);  // the home bar's daily button
        tap(320, 580, 3.5);   // daily puzzle 1
        // Its words are the rows of its 3 x 3 grid, traced top row first.
        for (int r = 0; r < 3; ++r) {
            const float y = 520.0f - (r + 0.5f) * 520.0f / 3 + 340.0f;
            char line[64];
            for (int c = 0; c < 3; ++c) {
                const float x = (c + 0.5f) * 524.0f / 3 + 58.0f;
                std::snprintf(line, sizeof line, "%s %.1f %.1f\n", c == 0 ? "down" : "move", x, y);
                s += line;
            }
            std::snprintf(line, sizeof line, "up %.1f %.1f\nwait 1.6\n", (2.5f) * 524.0f / 3 + 58.0f, y);
            s += line;
        }
        s += "wait 3.5\n";
        tap(320, 390, 2.6);  // the middle box
        tap(315, 260, 4.0);  // collect
        return s;
    }
    // The hint balance after a run from a fresh installation started at `now`.
    int balanceAfter(const std::string& now, const std::string& seed) {
        const fs::path data = dir / ("data_" + now + "_" + seed);
        fs::remove_all(data);
        const RunResult play =
            runQuillimar({"--headless", "--data-dir", data.string(), "--level-file", levelFile(), "--now",
                          now, "--seed", seed, "--script", (dir / "gift.script").string()},
                         dir);
        EXPECT_EQ(play.status, 0) << play.err;
        const RunResult dump = runQuillimar({"--data-dir", data.string(), "--dump-store"}, dir);
        EXPECT_EQ(dump.status, 0) << dump.err;
        for (const std::string& line : lines(dump.out))
            if (line.rfind("hint_unit\tint\t", 0) == 0) return std::stoi(line.substr(14));
        ADD_FAILURE() << "no hint_unit in\n" << dump.out;
        return 0;
    }
    static std::string levelFile() {
        return std::string(QUILLIMAR_SOURCE_DIR) + "/tests/screens/data/Daily.plist";
    }

    fs::path dir;
};

TEST_F(DailyGiftRun, TheSameStartTimeGivesTheSameGiftWhateverTheSeed) {
    // 14 January folds to the fixture's day 118114; daily puzzle 1 offers 1, 2 and 3.
    const int first = balanceAfter("2026-01-14T10:00:00", "7");
    EXPECT_GE(first, 11);
    EXPECT_LE(first, 13);
    EXPECT_EQ(balanceAfter("2026-01-14T10:00:00", "7"), first);
    EXPECT_EQ(balanceAfter("2026-01-14T10:00:00", "12345"), first);

    std::set<int> gifts = {first};
    for (const char* now : {"2026-01-14T10:00:01", "2026-01-14T10:00:02", "2026-01-14T10:00:03",
                            "2026-01-14T10:00:04", "2026-01-14T10:00:05"})
        gifts.insert(balanceAfter(now, "7"));
    EXPECT_GT(gifts.size(), 1u) << "the middle box holds the same value at every start time";
}

}  // namespace
}  // namespace scripted
