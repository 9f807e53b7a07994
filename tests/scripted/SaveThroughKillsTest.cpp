// The save through the real `quillimar` binary: a clean exit leaves one
// database file, and a chain of SIGKILLs at random moments of scripted play
// never loses a flushed key, never damages the file and never lets a
// progress key go backwards.
//
// The game plays a fixture level file in which every puzzle is the same 2 x 2
// board, so one replay script solves whatever puzzle a run starts at. With
// QUILLIMAR_FLUSH_LOG the store appends every committed flush to a pipe: the
// keys it wrote, then "flushed".

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "engine/KeyValueStore.h"
#include "scripted/LevelFiles.h"
#include "scripted/ProgramRun.h"

namespace {

namespace fs = std::filesystem;

// From the splash through Play into the player's current puzzle, then
// `puzzles` times: trace MOST, wait for the completion (and the loading screen
// after puzzles 5, 10, 15, 20), press Next, and press the package panel's next
// button in case the puzzle was a sub-package's last. The first puzzle ever
// opens the help pages by itself: their close button (nothing is there on a
// later puzzle).
std::string playScript(int puzzles) {
    std::string s = "wait 5.8\ndown 320 525\nup 320 525\nwait 4\ndown 557 924\nup 557 924\nwait 1.5\n";
    for (int i = 0; i < puzzles; ++i)
        s += "down 451 470\nmove 189 730\nmove 189 470\nmove 451 730\nup 451 730\n"
             "wait 8\n"
             "down 460 375\nup 460 375\nwait 2\n"
             "down 315 485\nup 315 485\nwait 3\n";
    return s;
}

// Keys that only ever grow in play (counters, unlocks, best ratings, totals).
bool isProgressKey(const std::string& key) {
    static const std::regex progress(
        "Leaderboard_(Word|Hidden_Word|Golden_Word|Star|Medal)|Achievement_2|level_info_\\d+|"
        "level_Total_(Star|Madel)_\\d+|Quest_Complate_Score\\d+|Save_Format_Int_\\d+_\\d+_1010|"
        "Save_Format_Int_\\d+_\\d+_1_1001|Save_Format_Int_\\d+_\\d+_\\d+_(0|3|1457)");
    return std::regex_match(key, progress);
}

using Values = std::map<std::string, std::string>;

// `--dump-store` output: key -> value.
Values parseDump(const std::string& text) {
    Values out;
    for (const std::string& line : scripted::lines(text)) {
        const size_t a = line.find('\t'), b = line.find('\t', a + 1);
        if (a != std::string::npos && b != std::string::npos) out[line.substr(0, a)] = line.substr(b + 1);
    }
    return out;
}

long number(const std::string& s) {
    return std::strtol(s.c_str(), nullptr, 10);
}

class SaveThroughKillsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        dir_ = fs::temp_directory_path() /
               ("quillimar-kills-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        fs::create_directories(dir_ / "data");
        std::ofstream(levels()) << scripted::oneBoardLevels(2);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string levels() const { return (dir_ / "levels.plist").string(); }
    std::string data() const { return (dir_ / "data").string(); }
    std::string writeScript(int puzzles) const {
        const std::string p = (dir_ / "play.txt").string();
        std::ofstream(p) << playScript(puzzles);
        return p;
    }
    std::vector<std::string> gameArgs(const std::string& script) const {
        return {"--headless", "--data-dir", data(),  "--level-file",       levels(),
                "--script",   script,       "--now", "2024-05-14T12:00:00"};
    }
    Values dump() const {
        const auto r = scripted::runQuillimar(
            {"--headless", "--data-dir", data(), "--level-file", levels(), "--dump-store"}, dir_);
        EXPECT_EQ(r.status, 0) << r.err;
        return parseDump(r.out);
    }

    fs::path dir_;
};

TEST_F(SaveThroughKillsTest, ACleanExitLeavesTheSaveAsOneFile) {
    const std::string script = writeScript(3);
    const auto r = scripted::runQuillimar(gameArgs(script), dir_);
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(data())) files.push_back(e.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"quillimar.db"});
    EXPECT_EQ(number(dump()["Save_Format_Int_1_1_1_1001"]), 4);
}

// One run of the game, killed after `flushes` committed flushes plus a short
// delay (or ending on its own first). Returns every key of the flushes that
// were reported, with its last reported value.
Values runAndKill(const std::vector<std::string>& args, int flushes, unsigned delay, bool& killed) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        const std::string log = "/dev/fd/" + std::to_string(fds[1]);
        ::setenv("QUILLIMAR_FLUSH_LOG", log.c_str(), 1);
        std::vector<char*> argv;
        const std::string binary = QUILLIMAR_BINARY;
        argv.push_back(const_cast<char*>(binary.c_str()));
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execv(binary.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(fds[1]);

    Values reported, pending;
    std::string partial;
    int seen = 0;
    bool signalled = false;
    auto consume = [&](const char* data, size_t n) {
        partial.append(data, n);
        size_t start = 0;
        for (size_t nl; (nl = partial.find('\n', start)) != std::string::npos; start = nl + 1) {
            const std::string line = partial.substr(start, nl - start);
            if (line == "flushed") {
                for (auto& [k, v] : pending) reported[k] = v;
                pending.clear();
                ++seen;
            } else if (const size_t tab = line.find('\t'); tab != std::string::npos) {
                pending[line.substr(0, tab)] = line.substr(tab + 1);
            }
        }
        partial.erase(0, start);
    };
    char buf[4096];
    for (;;) {
        const ssize_t got = ::read(fds[0], buf, sizeof buf);
        if (got <= 0 && errno == EINTR) continue;
        if (got <= 0) break;
        consume(buf, static_cast<size_t>(got));
        if (!signalled && seen >= flushes) {
            volatile unsigned sink = 0;
            for (unsigned i = 0; i < delay; ++i) sink = i;
            (void)sink;
            ::kill(child, SIGKILL);
            signalled = true;
        }
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    return reported;
}

TEST_F(SaveThroughKillsTest, AChainOfKillsNeverLosesAFlushedKeyOrProgress) {
    const std::string script = writeScript(8);
    std::mt19937 rng(18);
    constexpr int kKills = 100;
    Values previous;
    int kills = 0;
    for (int round = 0; round < kKills; ++round) {
        SCOPED_TRACE("run " + std::to_string(round + 1));
        bool killed = false;
        // A run of eight puzzles makes some 45 flushes (the first run 100 more,
        // for the first-run defaults).
        const Values flushed =
            runAndKill(gameArgs(script), 1 + static_cast<int>(rng() % 46), rng() % 300000, killed);
        kills += killed;

        const Values stored = dump();
        {
            auto& store = engine::KeyValueStore::getInstance();
            store.open((fs::path(data()) / "quillimar.db").string());
            ASSERT_EQ(store.movedAsidePath(), "");
            ASSERT_TRUE(store.integrityCheck());
            store.close();
        }
        for (const auto& [key, value] : flushed) {
            const auto it = stored.find(key);
            ASSERT_NE(it, stored.end()) << key << " was flushed and is lost";
            if (isProgressKey(key)) {
                ASSERT_GE(number(it->second), number(value)) << key << " is below a value flushed for it";
            }
        }
        for (const auto& [key, value] : previous) {
            if (!isProgressKey(key)) continue;
            const auto it = stored.find(key);
            ASSERT_NE(it, stored.end()) << key << " is gone since the last reopen";
            ASSERT_GE(number(it->second), number(value)) << key << " went backwards";
        }
        // Play always has a puzzle to go to: a sub-package whose last puzzle is
        // done (U = 21) has its successor open.
        const std::regex unlockKey("Save_Format_Int_(\\d+)_(\\d+)_1_1001");
        for (const auto& [key, value] : stored) {
            std::smatch m;
            if (!std::regex_match(key, m, unlockKey) || number(value) < 21) continue;
            const int L = std::stoi(m[1]), S = std::stoi(m[2]);
            const long opened = number(stored.count("level_info_" + std::to_string(L))
                                           ? stored.at("level_info_" + std::to_string(L))
                                           : "0");
            ASSERT_TRUE(opened > S || S == 8) << key << " = 21 but level_info_" << L << " = " << opened;
        }
        previous = stored;
    }
    EXPECT_GE(kills, kKills * 3 / 4) << "most runs are killed, not ended by the script";
    EXPECT_GE(number(previous["Leaderboard_Star"]), 60) << "the chain makes progress";
}

}  // namespace
