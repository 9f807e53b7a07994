// The busiest frames of puzzle play: an 8 x 8 puzzle right after a 10-letter
// word is found. Its ten tiles spin away one after the other, the tiles above
// them fall (from 1.0 s), and the word's ten boxes fill in.
//
// Target: update (Director::step) plus the headless draw of the busiest such
// frame under 1 ms.
//
// Reported time: per iteration, the slowest frame of the 1.6 s after the find
// (manual time). Counters: mean_frame_us over those frames, fall_frame_us for
// the frame in which the fall starts.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "app/AppState.h"
#include "app/Assets.h"
#include "engine/Director.h"
#include "engine/KeyValueStore.h"
#include "engine/Services.h"
#include "game/Globals.h"
#include "game/LevelData.h"
#include "platform/headless/HeadlessBackend.h"
#include "puzzle/play_area.h"

namespace {

using Clock = std::chrono::steady_clock;

struct PlayBench {
    platform::HeadlessBackend backend;
    play_area* screen = nullptr;

    PlayBench() {
        engine::Director::reset();
        engine::resetServices();
        auto& d = engine::Director::getInstance();
        d.setBackend(&backend);
        d.setFrameSize({640.0f, 1136.0f});
        d.setDesignResolution({640.0f, 1136.0f}, engine::FitPolicy::FixedWidth);
        app::installAssetSearchPaths(QUILLIMAR_ASSETS_DIR);
        engine::setWallClockStart(1767225600, true);
        engine::seedRandom(12345);
        engine::setLogSink([](const std::string&) {});
        app::resetAppState();
        game::resetGameState();
        // The test fixture's level file holds the 8 x 8 puzzle 1/1/3.
        game::setLevelInfoPath(std::string(QUILLIMAR_SOURCE_DIR) + "/tests/puzzle/data/LevelInfo.plist");
        auto& store = engine::KeyValueStore::getInstance();
        store.open(":memory:");
        store.setIntegerForKey("hint_unit", 10);
        store.setIntegerForKey("Rendum_Word", 1);
        store.setBoolForKey("Fist_time_User", true);
        store.flush();
    }
    ~PlayBench() {
        engine::Director::reset();
        engine::resetServices();
    }

    void frame() {
        engine::Director::getInstance().step(engine::Director::kFrameInterval);
        backend.drawFrame();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }

    // A fresh screen of puzzle 1/1/3, fully laid out and playable.
    void build() {
        lavel_int = 1;
        sub_level_int = 1;
        Sub_level_sub_int = 3;
        auto scene = play_area::createScene();
        screen = static_cast<play_area*>(scene->getChildren().front().get());
        auto& d = engine::Director::getInstance();
        if (d.getRunningScene())
            d.replaceScene(scene);
        else
            d.runWithScene(scene);
        frames(300);  // 5 s: every tile is in, the bar has arrived
    }

    engine::Vec2 cell(int q) const {
        return screen->board.layer->convertToWorldSpace(screen->board.homePositions[q]);
    }

    // BASKETBALL: the bottom row (cells 57..64), then up to 56 and 55.
    void findTenLetterWord() {
        auto& d = engine::Director::getInstance();
        const int path[] = {57, 58, 59, 60, 61, 62, 63, 64, 56, 55};
        d.dispatchTouch(engine::TouchPhase::Began, cell(path[0]));
        for (int i = 1; i < 10; ++i) d.dispatchTouch(engine::TouchPhase::Moved, cell(path[i]));
        d.dispatchTouch(engine::TouchPhase::Ended, cell(path[9]));
    }
};

void BM_BusiestPlayFrame(benchmark::State& state) {
    PlayBench bench;
    double totalUs = 0.0, fallUs = 0.0;
    long frameCount = 0, iterations = 0;
    for (auto _ : state) {
        bench.build();
        bench.findTenLetterWord();
        if (bench.screen->board.found_word_count != 1) {
            state.SkipWithError("the 10-letter word was not found");
            break;
        }
        double slowest = 0.0;
        for (int f = 1; f <= 96; ++f) {  // 1.6 s after the find
            const auto t0 = Clock::now();
            bench.frame();
            const double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
            slowest = std::max(slowest, us);
            totalUs += us;
            ++frameCount;
            if (f == 60) fallUs += us;  // the fall runs at 1.0 s
        }
        ++iterations;
        state.SetIterationTime(slowest / 1e6);
    }
    if (frameCount > 0) {
        state.counters["mean_frame_us"] = totalUs / static_cast<double>(frameCount);
        state.counters["fall_frame_us"] = fallUs / static_cast<double>(iterations);
    }
}
BENCHMARK(BM_BusiestPlayFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(40);

}  // namespace
