// The player bot through the real binary under the sanitizers: a whole
// sub-package of each of the five packages, from a fresh installation for
// Easy and from saves that have just opened the next package (Variety by
// Extreme's last puzzle, whose package panel leads on to it); and the day's
// daily puzzles. The bot itself checks the progress, the hint balance, the
// ratings, the totals, the achievements and the quests along the way (it
// claims each quest it makes claimable: in Easy 1/1 the first medal's and
// the hidden words of 1/1/12, in Normal those of 2/1/20, in Hard that of
// 3/1/7); any broken rule fails the run. From the fresh installation it
// first opens every screen and popup of the menus once, and the first
// puzzle's and first completion's popups.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "ProgramRun.h"
#include "app/GameApplication.h"
#include "engine/KeyValueStore.h"

namespace scripted {
namespace {

namespace fs = std::filesystem;

class AutoplayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Of this process alone: other checkouts may run the same test at the same time.
        dir = fs::temp_directory_path() /
              ("quillimar_autoplay_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
               std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
    }
    void TearDown() override { fs::remove_all(dir); }

    RunResult autoplay(const std::string& what) {
        return runQuillimar({"--headless", "--data-dir", (dir / "data").string(), "--now",
                             "2026-03-01T10:00:00", "--seed", "7", "--autoplay", what},
                            dir);
    }
    // Writes integer keys into the save, as the play before would have.
    void save(const std::vector<std::pair<std::string, int>>& keys) {
        auto& store = engine::KeyValueStore::getInstance();
        app::openSaveStore((dir / "data").string());
        for (const auto& [key, value] : keys) store.setIntegerForKey(key, value);
        store.flush();
        store.close();
    }
    static void expectClean(const RunResult& r, const std::vector<std::string>& lines) {
        EXPECT_EQ(r.status, 0) << r.out << r.err.substr(r.err.size() > 4000 ? r.err.size() - 4000 : 0);
        for (const std::string& line : lines)
            EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
        EXPECT_NE(r.out.find("nothing broken"), std::string::npos) << r.out;
    }

    fs::path dir;
};

TEST_F(AutoplayTest, ASubPackageOfEachPackage) {
    struct Stage {
        const char* name;
        std::vector<std::pair<std::string, int>> save;  // written before the run
        const char* puzzles;
        std::vector<std::string> lines;
    };
    const std::vector<Stage> stages = {
        {"Easy",
         {},
         "20",
         {"sub-package 1/1 done", "autoplay: 20 puzzles (1 sub-packages", "quest 1 claimed",
          "quest 2 claimed", "the menus walked", "quest 2's destination leads to its puzzle",
          "the first puzzle's popups walked", "the completion panel's words list walked"}},
        {"Normal",
         {{"level_info_1", 9}, {"level_info_2", 1}},
         "20",
         {"sub-package 2/1 done", "autoplay: 20 puzzles (1 sub-packages", "quest 8 claimed"}},
        {"Hard",
         {{"level_info_2", 9}, {"level_info_3", 1}},
         "20",
         {"sub-package 3/1 done", "autoplay: 20 puzzles (1 sub-packages", "quest 16 claimed"}},
        // Home's Play continues in Extreme once Hard is complete.
        {"Extreme",
         {{"level_info_3", 9}, {"level_info_4", 1}},
         "20",
         {"sub-package 4/1 done", "autoplay: 20 puzzles (1 sub-packages"}},
        // Play opens Extreme's last puzzle; its package panel's Next leads to Variety.
        {"Variety",
         {{"level_info_4", 8}, {"Save_Format_Int_4_8_1_1001", 20}},
         "21",
         {"sub-package 4/8 done", "package 5 opened by its package screen", "sub-package 5/1 done",
          "autoplay: 21 puzzles (2 sub-packages"}},
    };
    for (const Stage& stage : stages) {
        SCOPED_TRACE(stage.name);
        save(stage.save);
        expectClean(autoplay(stage.puzzles), stage.lines);
    }
}

// Daily puzzle 1 alone on a fresh save (2 and 3 locked), with its gift and a
// replay without one; then, with 2 and 3 opened, the same day again: no gift
// for 1, a gift each for 2 and 3.
TEST_F(AutoplayTest, TheDaysDailyPuzzles) {
    expectClean(autoplay("daily"), {"2 daily puzzles on 1 days"});
    save({{"level_info_2", 2}, {"level_info_3", 3}});
    expectClean(autoplay("daily"), {"4 daily puzzles on 1 days"});
}

TEST_F(AutoplayTest, OptionNeedsHeadlessAndANumber) {
    for (const auto& args : {std::vector<std::string>{"--autoplay", "0", "--headless"},
                             std::vector<std::string>{"--autoplay", "days", "--headless"},
                             std::vector<std::string>{"--autoplay", "x", "--headless"},
                             std::vector<std::string>{"--autoplay", "all", "--data-dir", "."}}) {
        const RunResult r = runQuillimar(args, dir, "env -u DISPLAY");
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_NE(r.err.find("--autoplay"), std::string::npos) << r.err;
    }
}

}  // namespace
}  // namespace scripted
