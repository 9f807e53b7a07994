// The puzzle list at its heaviest: a sub-package of twenty 8 x 8 puzzles,
// whose rows draw 20 x 64 miniature cells with a letter each.
//
// Targets: building the screen (the work done in the frame that opens it)
// under 16 ms; a frame of the list being dragged (update plus the headless
// draw) under 4 ms.
//
// Reported time: BM_PuzzleListBuild per build; BM_PuzzleListDragFrame the
// slowest frame of a 1 s drag (manual time), with mean_frame_us.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "app/AppState.h"
#include "app/Assets.h"
#include "engine/Director.h"
#include "engine/KeyValueStore.h"
#include "engine/Services.h"
#include "game/Globals.h"
#include "game/LevelData.h"
#include "platform/headless/HeadlessBackend.h"
#include "screens/sub_level_Screen.h"

namespace {

using Clock = std::chrono::steady_clock;

// A level file of one sub-package of twenty 8 x 8 puzzles.
std::string writeLevelFile() {
    const std::string path = "/tmp/quillimar_bench_lists.plist";
    std::ofstream out(path);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>Levels</key><dict>"
           "<key>Level_1</key><dict><key>Sub_level_1</key><dict>";
    for (int p = 1; p <= 20; ++p) {
        std::string letters;
        for (int k = 0; k < 64; ++k) letters += static_cast<char>('A' + (k * 7 + p) % 26);
        out << "<key>sub_level_Sub_" << p << "</key><dict><key>Name</key><string>" << letters
            << "</string><key>Main_name</key><string>" << letters.substr(0, 8)
            << "</string><key>Hide_String</key><string></string></dict>";
    }
    out << "</dict></dict></dict></dict></plist>\n";
    return path;
}

struct ListBench {
    platform::HeadlessBackend backend;
    sub_level_Screen* screen = nullptr;

    ListBench() {
        engine::Director::reset();
        engine::resetServices();
        auto& d = engine::Director::getInstance();
        d.setBackend(&backend);
        d.setFrameSize({640.0f, 1136.0f});
        d.setDesignResolution({640.0f, 1136.0f}, engine::FitPolicy::FixedWidth);
        app::installAssetSearchPaths(QUILLIMAR_ASSETS_DIR);
        engine::setWallClockStart(1767225600, true);
        engine::setLogSink([](const std::string&) {});
        app::resetAppState();
        game::resetGameState();
        game::setLevelInfoPath(writeLevelFile());
        auto& store = engine::KeyValueStore::getInstance();
        store.open(":memory:");
        store.setIntegerForKey("Save_Format_Int_1_1_1_1001", 21);
        store.flush();
        lavel_int = 1;
        sub_level_int = 1;
    }
    ~ListBench() {
        engine::Director::reset();
        engine::resetServices();
    }

    void frame() {
        engine::Director::getInstance().step(engine::Director::kFrameInterval);
        backend.drawFrame();
    }

    engine::ScenePtr build() {
        auto scene = sub_level_Screen::createScene();
        screen = static_cast<sub_level_Screen*>(scene->getChildren().front().get());
        return scene;
    }
    void show() {
        auto scene = build();
        auto& d = engine::Director::getInstance();
        if (d.getRunningScene())
            d.replaceScene(scene);
        else
            d.runWithScene(scene);
        for (int i = 0; i < 10; ++i) frame();
    }
};

void BM_PuzzleListBuild(benchmark::State& state) {
    ListBench bench;
    bench.show();  // the pictures and the font are loaded once
    for (auto _ : state) {
        auto scene = bench.build();
        benchmark::DoNotOptimize(scene);
    }
}
BENCHMARK(BM_PuzzleListBuild)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_PuzzleListDragFrame(benchmark::State& state) {
    ListBench bench;
    double totalUs = 0.0;
    long frameCount = 0;
    for (auto _ : state) {
        bench.show();
        auto& d = engine::Director::getInstance();
        const engine::Vec2 start{320, 300};
        d.dispatchTouch(engine::TouchPhase::Began, start);
        double slowest = 0.0;
        for (int f = 1; f <= 60; ++f) {
            d.dispatchTouch(engine::TouchPhase::Moved,
                            start + engine::Vec2(0, 40.0f * static_cast<float>(f)));
            const auto t0 = Clock::now();
            bench.frame();
            const double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
            slowest = std::max(slowest, us);
            totalUs += us;
            ++frameCount;
        }
        d.dispatchTouch(engine::TouchPhase::Ended, start + engine::Vec2(0, 2400));
        state.SetIterationTime(slowest / 1e6);
    }
    if (frameCount > 0) state.counters["mean_frame_us"] = totalUs / static_cast<double>(frameCount);
}
BENCHMARK(BM_PuzzleListDragFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(20);

}  // namespace
