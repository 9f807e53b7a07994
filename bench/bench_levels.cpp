// Level data: generating the whole file, finding every traceable word on a
// 5 x 5 grid, a cold parse of "LevelInfo.plist" (ours on pugixml, and Debian's
// libplist on the same file for comparison), and what a screen build pays for
// the level data once the tree is cached.

#include <benchmark/benchmark.h>

#include <plist/plist.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Plist.h"
#include "game/Globals.h"
#include "game/LevelData.h"
#include "puzzle/PuzzleModel.h"
#include "tools/levelgen/Lexicon.h"
#include "tools/levelgen/PuzzleMaker.h"
#include "tools/levelgen/WordTrie.h"

namespace {

const std::string kLevelFile = std::string(QUILLIMAR_ASSETS_DIR) + "/LevelInfo.plist";

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The whole file, generated once by the real tool on two worker threads (its
// budget is 60 s on 2 cores: run it under taskset -c 0,1 to check that).
void BM_GenerateWholeFile(benchmark::State& state) {
    const std::string out = "/tmp/bench_levels_LevelInfo.plist";
    const std::string command = std::string(LEVEL_GENERATOR_PATH) + " --jobs 2 --out " + out + " >/dev/null";
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("level_generator failed");
            return;
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["identical_to_committed"] = readFile(out) == readFile(kLevelFile) ? 1 : 0;
    std::remove(out.c_str());
}
BENCHMARK(BM_GenerateWholeFile)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// Every word of the hidden-word list traceable on one 5 x 5 grid.
void BM_TraceAllWords5x5(benchmark::State& state) {
    static levelgen::Lexicon lexicon;
    static levelgen::WordTrie trie;
    static bool loaded = false;
    if (!loaded) {
        std::string error;
        if (!lexicon.load(LEVELGEN_DATA_DIR, &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        for (int id = 0; id < static_cast<int>(lexicon.words().size()); ++id) {
            const std::string& w = lexicon.words()[static_cast<size_t>(id)];
            if (w.size() >= 3 && lexicon.sizeOf(id) <= levelgen::kHiddenMaxSize && !lexicon.isOffensive(w))
                trie.insert(w, id);
        }
        loaded = true;
    }
    // The 5 x 5 grids of the file's Easy Proficient sub-package.
    const auto parsed = engine::parsePlistFile(kLevelFile);
    std::vector<std::string> grids;
    for (int P = 1; P <= 20; ++P)
        grids.push_back(game::levelPuzzle(*parsed.root, 1, 6, P)["Name"].asString());
    std::vector<int> found;
    size_t i = 0, words = 0;
    for (auto _ : state) {
        found.clear();
        trie.findAll(grids[i++ % grids.size()].c_str(), 5, found);
        words += found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["words_per_grid"] = static_cast<double>(words) / static_cast<double>(state.iterations());
    state.counters["trie_nodes"] = static_cast<double>(trie.nodeCount());
}
BENCHMARK(BM_TraceAllWords5x5)->Unit(benchmark::kMicrosecond);

// A cold parse: read the file and build the whole tree.
void BM_ColdParse_Ours(benchmark::State& state) {
    for (auto _ : state) {
        auto result = engine::parsePlistFile(kLevelFile);
        if (!result.root) state.SkipWithError(result.error.c_str());
        benchmark::DoNotOptimize(result.root.get());
    }
    state.counters["bytes"] = static_cast<double>(readFile(kLevelFile).size());
}
BENCHMARK(BM_ColdParse_Ours)->Unit(benchmark::kMillisecond);

void BM_ColdParse_Libplist(benchmark::State& state) {
    for (auto _ : state) {
        const std::string text = readFile(kLevelFile);
        plist_t root = nullptr;
        plist_from_xml(text.data(), static_cast<uint32_t>(text.size()), &root);
        if (!root) state.SkipWithError("libplist could not parse the file");
        benchmark::DoNotOptimize(root);
        plist_free(root);
    }
}
BENCHMARK(BM_ColdParse_Libplist)->Unit(benchmark::kMillisecond);

// A puzzle screen build: the cached tree, the walk to the puzzle and the
// parsing of its three strings (an 8 x 8 puzzle with a full hidden-word list).
void BM_ScreenBuildLevelData(benchmark::State& state) {
    game::resetGameState();
    game::setLevelInfoPath(kLevelFile);
    std::string error;
    if (!game::loadLevelInfo(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    int hidden = 0;
    for (auto _ : state) {
        const auto root = game::levelInfo();
        const engine::PlistValue& puzzle = game::levelPuzzle(*root, 4, 8, 20);
        puzzle::PuzzleModel model;
        model.string_TO_Char(puzzle["Name"].asString());
        model.word_get_Plist(puzzle["Main_name"].asString());
        model.word_get_hide(puzzle["Hide_String"].asString());
        // What the package screen reads besides.
        for (int S = 1; S <= 8; ++S) benchmark::DoNotOptimize(game::levelSizeText(*root, 4, S));
        hidden = model.hide_word_count;
        benchmark::DoNotOptimize(model.cell_count);
    }
    state.counters["hidden_words"] = hidden;
    game::resetGameState();
}
BENCHMARK(BM_ScreenBuildLevelData)->Unit(benchmark::kMicrosecond);

}  // namespace
