// The real binary with the ad settings: quillimar.conf in the data folder,
// --ad-server, a server that never answers while the game quits, and secrets
// that never appear in its output.

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/LoopbackServer.h"
#include "scripted/ProgramRun.h"

namespace {

namespace fs = std::filesystem;
using testsupport::LoopbackServer;

// Each test writes a configuration and a script into its own folder, runs the program headless on
// them and judges it by exit status, output and dumped store. run does the writing and starts the
// program, so its files must stay in place until it returns; TearDown then removes the folder.
class AdsProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        // The counter separates tests within one process and the process id separates parallel
        // runs, so no two share a folder.
        static std::atomic<int> counter{0};
        dir_ = fs::temp_directory_path() /
               ("quillimar-ads-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        fs::create_directories(dir_ / "data");
    }
    void TearDown() override { fs::remove_all(dir_); }
    scripted::RunResult run(const std::string& conf, const std::string& scriptText,
                            std::vector<std::string> extra = {}) {
        std::ofstream(dir_ / "data" / "quillimar.conf") << conf;
        std::ofstream(dir_ / "script.txt") << scriptText;
        std::vector<std::string> args = {"--headless", "--data-dir", (dir_ / "data").string(), "--script",
                                         (dir_ / "script.txt").string()};
        // Extra options go after the standard ones.
        args.insert(args.end(), extra.begin(), extra.end());
        return scripted::runQuillimar(args, dir_);
    }
    fs::path dir_;
};

// The recognisable prefix lets the checks below find even a key that was printed cut short.
const std::string kFakeKey = "FAKEsdkKEY-" + std::string(64, 'q') + "-0123456789";

TEST_F(AdsProgram, QuittingWhileTheServerIsSilentNeitherWaitsNorLeaksTheSecrets) {
    LoopbackServer silent("", LoopbackServer::Mode::NeverAnswer);
    // The file names the silent server; a malformed line (holding the key) is reported by number only.
    const auto r = run(
        "ads.server = http://127.0.0.1:1\napp.package = org.quillimar.test\napplovin.sdk_key = " + kFakeKey +
            "\n" + kFakeKey + "\nstartapp.id = FAKE-STARTAPP-ID\n",
        "wait 30\n", {"--ad-server", silent.url()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("quillimar.conf:4: not a `key = value` line; ignored"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("FAKEsdkKEY"), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("FAKEsdkKEY"), std::string::npos) << r.out;
    EXPECT_EQ(r.err.find("FAKE-STARTAPP-ID"), std::string::npos);
    EXPECT_EQ(r.err.find("127.0.0.1:1/"), std::string::npos) << "--ad-server did not override the file";
}

TEST_F(AdsProgram, WithoutAServerTheStartIsAFailureAndTheDefaultsAreStored) {
    // The configuration is empty and no server option is given; the store is dumped after the
    // wait, once the defaults are in it.
    const auto r = run("", "wait 5\ndump-store " + (dir_ / "store.txt").string() + "\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Failed\n"), std::string::npos) << r.out;
    const std::string store = scripted::slurp(dir_ / "store.txt");
    EXPECT_NE(store.find("rewardAdSequence_counter\tint\t3"), std::string::npos) << store;
    EXPECT_NE(store.find("AD_SHOW_COUNTER\tint\t25"), std::string::npos) << store;
}

}  // namespace
