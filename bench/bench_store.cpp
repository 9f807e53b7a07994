// The cost of saving a puzzle's completion: about 60 keys, each set and then
// flushed, on a store that already holds 12,000 keys (800 puzzles' records).
//
// Targets: the 60 set+flush pairs under 3 ms in all, and the 99th percentile of
// a single flush under 2 ms (a WAL checkpoint must not stall a frame). The same
// work is measured, in the same run, on a settings file that is rewritten
// whole at every flush (what frameworks' XML settings stores do).
//
// Counters: p99_flush_us / max_flush_us over every flush of the run, and for
// the side-by-side case xml_over_sqlite, the ratio of the two totals.
// The database lives in the system's temporary folder.

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/KeyValueStore.h"
#include "game/Progress.h"

namespace {

constexpr int kStoredKeys = 12000;
constexpr int kKeysPerCompletion = 60;

// 800 puzzle records of 15 keys each: package 1-5, sub-package 1-8, puzzle 1-20.
std::vector<std::string> recordKeys() {
    std::vector<std::string> keys;
    keys.reserve(kStoredKeys);
    for (int l = 1; l <= 5 && keys.size() < kStoredKeys; ++l)
        for (int s = 1; s <= 8; ++s)
            for (int p = 1; p <= 20; ++p)
                for (int i = 0; i < 15; ++i) keys.push_back(game::puzzleRecordKey(l, s, p, i));
    keys.resize(kStoredKeys);
    return keys;
}

// The keys one completion writes: the puzzle's own record plus the shared
// totals and quest counters, so that some pages are hot and some are not.
std::vector<std::string> completionKeys(const std::vector<std::string>& all, int puzzle) {
    std::vector<std::string> keys;
    const size_t first = static_cast<size_t>(puzzle % 800) * 15;
    for (size_t i = 0; i < 15; ++i) keys.push_back(all[first + i]);
    for (int q = 1; keys.size() < kKeysPerCompletion; ++q) {
        keys.push_back(game::questScoreKey(q));
        if (keys.size() < kKeysPerCompletion) keys.push_back(game::packageStarTotalKey(q % 5 + 1));
    }
    return keys;
}

// The completions of all 800 puzzles in turn, built before timing starts.
std::vector<std::vector<std::string>> completionPlan(const std::vector<std::string>& all) {
    std::vector<std::vector<std::string>> plan;
    for (int p = 0; p < 800; ++p) plan.push_back(completionKeys(all, p));
    return plan;
}

std::filesystem::path freshDir(const char* name) {
    auto dir =
        std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// A settings store that rewrites one XML file at every flush.
class XmlRewriteStore {
  public:
    explicit XmlRewriteStore(std::filesystem::path file) : file_(std::move(file)) {}
    void setInteger(const std::string& key, int value) { values_[key] = std::to_string(value); }
    void flush() {
        std::string doc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<userDefaultRoot>\n";
        for (const auto& [k, v] : values_) {
            doc += "<";
            doc += k;
            doc += ">";
            doc += v;
            doc += "</";
            doc += k;
            doc += ">\n";
        }
        doc += "</userDefaultRoot>\n";
        std::FILE* f = std::fopen(file_.c_str(), "wb");
        if (!f) return;
        std::fwrite(doc.data(), 1, doc.size(), f);
        std::fclose(f);
    }

  private:
    std::filesystem::path file_;
    std::map<std::string, std::string> values_;
};

using Clock = std::chrono::steady_clock;

double micros(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())));
    return v[i];
}

struct SqliteFixture {
    std::filesystem::path dir = freshDir("quillimar-bench-store");
    std::vector<std::string> keys = recordKeys();
    SqliteFixture() {
        auto& store = engine::KeyValueStore::getInstance();
        store.open((dir / "quillimar.db").string());
        for (size_t i = 0; i < keys.size(); ++i) store.setIntegerForKey(keys[i], static_cast<int>(i % 7));
        store.flush();
    }
    ~SqliteFixture() {
        engine::KeyValueStore::getInstance().close();
        std::filesystem::remove_all(dir);
    }
};

// Returns the total time of one completion's 60 set+flush pairs; each flush's
// own duration is appended to `flushes`.
double sqliteCompletion(const std::vector<std::string>& keys, int value, std::vector<double>& flushes) {
    auto& store = engine::KeyValueStore::getInstance();
    const auto start = Clock::now();
    for (const std::string& key : keys) {
        store.setIntegerForKey(key, value);
        const auto before = Clock::now();
        store.flush();
        flushes.push_back(micros(Clock::now() - before));
    }
    return micros(Clock::now() - start);
}

double xmlCompletion(XmlRewriteStore& xml, const std::vector<std::string>& keys, int value) {
    const auto start = Clock::now();
    for (const std::string& key : keys) {
        xml.setInteger(key, value);
        xml.flush();
    }
    return micros(Clock::now() - start);
}

void reportFlushes(benchmark::State& state, const std::vector<double>& flushes) {
    state.counters["p99_flush_us"] = percentile(flushes, 0.99);
    state.counters["max_flush_us"] = percentile(flushes, 1.0);
    state.counters["flushes"] = static_cast<double>(flushes.size());
    state.counters["flushes_over_2ms"] = static_cast<double>(
        std::count_if(flushes.begin(), flushes.end(), [](double us) { return us > 2000.0; }));
}

// Completions back to back, with no pause at all: the worst case for the log,
// which the checkpoint worker can never catch up with.
void BM_SqliteStore_Completion(benchmark::State& state) {
    SqliteFixture fx;
    const auto plan = completionPlan(fx.keys);
    std::vector<double> flushes;
    int puzzle = 0;
    for (auto _ : state) {
        sqliteCompletion(plan[static_cast<size_t>(puzzle) % plan.size()], puzzle, flushes);
        ++puzzle;
    }
    reportFlushes(state, flushes);
}
BENCHMARK(BM_SqliteStore_Completion)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Completions as a player makes them: each followed by some play (20 ms
// here, seconds in the game, untimed), in which the store's worker runs its
// checkpoints (it waits for 10 ms without commits).
void BM_SqliteStore_CompletionThenPlay(benchmark::State& state) {
    SqliteFixture fx;
    const auto plan = completionPlan(fx.keys);
    std::vector<double> flushes;
    int puzzle = 0;
    for (auto _ : state) {
        sqliteCompletion(plan[static_cast<size_t>(puzzle) % plan.size()], puzzle, flushes);
        ++puzzle;
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        state.ResumeTiming();
    }
    reportFlushes(state, flushes);
}
BENCHMARK(BM_SqliteStore_CompletionThenPlay)->Unit(benchmark::kMillisecond)->Iterations(300);

void BM_XmlRewriteStore_Completion(benchmark::State& state) {
    const auto dir = freshDir("quillimar-bench-xml");
    const auto keys = recordKeys();
    XmlRewriteStore xml(dir / "UserDefault.xml");
    for (size_t i = 0; i < keys.size(); ++i) xml.setInteger(keys[i], static_cast<int>(i % 7));
    xml.flush();
    const auto plan = completionPlan(keys);
    int puzzle = 0;
    for (auto _ : state) {
        xmlCompletion(xml, plan[static_cast<size_t>(puzzle) % plan.size()], puzzle);
        ++puzzle;
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_XmlRewriteStore_Completion)->Unit(benchmark::kMillisecond);

// Both stores, interleaved in each iteration so that they see the same machine state.
void BM_SideBySide_Completion(benchmark::State& state) {
    SqliteFixture fx;
    const auto dir = freshDir("quillimar-bench-xml2");
    XmlRewriteStore xml(dir / "UserDefault.xml");
    for (size_t i = 0; i < fx.keys.size(); ++i) xml.setInteger(fx.keys[i], static_cast<int>(i % 7));
    xml.flush();
    std::vector<double> flushes;
    double sqliteTotal = 0.0;
    double xmlTotal = 0.0;
    int puzzle = 0;
    const auto plan = completionPlan(fx.keys);
    for (auto _ : state) {
        const auto& keys = plan[static_cast<size_t>(puzzle) % plan.size()];
        sqliteTotal += sqliteCompletion(keys, puzzle, flushes);
        xmlTotal += xmlCompletion(xml, keys, puzzle);
        ++puzzle;
    }
    const double n = static_cast<double>(std::max(puzzle, 1));
    state.counters["sqlite_us_per_completion"] = sqliteTotal / n;
    state.counters["xml_us_per_completion"] = xmlTotal / n;
    state.counters["xml_over_sqlite"] = sqliteTotal > 0.0 ? xmlTotal / sqliteTotal : 0.0;
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SideBySide_Completion)->Unit(benchmark::kMillisecond);

}  // namespace
