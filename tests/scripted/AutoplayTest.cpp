// The player bot through the real binary under the sanitizers: a whole
// sub-package of each package the home screen reaches, from a fresh
// installation for Easy and from a save that has just opened Normal and
// Hard. The bot itself checks the progress, the hint balance, the word total
// and the achievements along the way; any broken rule fails the run.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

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

    RunResult autoplay(int puzzles) {
        return runQuillimar({"--headless", "--data-dir", (dir / "data").string(), "--now",
                             "2026-03-01T10:00:00", "--seed", "7", "--autoplay", std::to_string(puzzles)},
                            dir);
    }
    // Opens the next package as its first completion would have.
    void openPackage(int package) {
        auto& store = engine::KeyValueStore::getInstance();
        app::openSaveStore((dir / "data").string());
        for (int L = 1; L < package; ++L) store.setIntegerForKey("level_info_" + std::to_string(L), 9);
        store.setIntegerForKey("level_info_" + std::to_string(package), 1);
        store.flush();
        store.close();
    }

    fs::path dir;
};

TEST_F(AutoplayTest, ASubPackageOfEachPackage) {
    struct Stage {
        int package;
        const char* done;
    };
    for (const Stage stage : {Stage{1, "sub-package 1/1 done"}, Stage{2, "sub-package 2/1 done"},
                              Stage{3, "sub-package 3/1 done"}}) {
        SCOPED_TRACE(stage.package);
        if (stage.package > 1) openPackage(stage.package);
        const RunResult r = autoplay(20);
        EXPECT_EQ(r.status, 0) << r.out << r.err.substr(r.err.size() > 4000 ? r.err.size() - 4000 : 0);
        EXPECT_NE(r.out.find(stage.done), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("autoplay: 20 puzzles (1 sub-packages"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("nothing broken"), std::string::npos) << r.out;
    }
}

TEST_F(AutoplayTest, OptionNeedsHeadlessAndANumber) {
    for (const auto& args : {std::vector<std::string>{"--autoplay", "0", "--headless"},
                             std::vector<std::string>{"--autoplay", "x", "--headless"},
                             std::vector<std::string>{"--autoplay", "all", "--data-dir", "."}}) {
        const RunResult r = runQuillimar(args, dir, "env -u DISPLAY");
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_NE(r.err.find("--autoplay"), std::string::npos) << r.err;
    }
}

}  // namespace
}  // namespace scripted
