// The engine's frame cost: one Director::step over a scene of 500 nodes, each
// running a three-step sequence (target: under 100 us a frame), and the
// traversal that draws such a scene.

#include <benchmark/benchmark.h>

#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Services.h"
#include "engine/Sprite.h"
#include "platform/headless/HeadlessBackend.h"

namespace {

constexpr int kNodes = 500;

// A running scene of kNodes nodes under a few layers, as a screen has them.
// Each node repeats move, scale, fade so every step has work for all of them.
struct BusyScene {
    platform::HeadlessBackend backend;
    engine::ScenePtr scene;

    explicit BusyScene(bool sprites) {
        engine::Director::reset();
        engine::resetServices();
        engine::Director& d = engine::Director::getInstance();
        d.setBackend(&backend);
        engine::addResourceSearchPath(QUILLIMAR_SOURCE_DIR "/tests/engine/data");
        scene = engine::Scene::create();
        engine::Node* layers[5];
        for (auto& l : layers) l = scene->addChild(engine::Node::create());
        for (int i = 0; i < kNodes; ++i) {
            engine::NodePtr n =
                sprites ? engine::NodePtr(engine::Sprite::create("red_30x20.png")) : engine::Node::create();
            n->setPosition(static_cast<float>(i % 20) * 30.0f, static_cast<float>(i / 20) * 40.0f);
            n->runAction(engine::repeatForever(
                engine::sequence({engine::moveBy(0.4f, {10.0f, 0.0f}), engine::scaleTo(0.3f, 1.2f),
                                  engine::fadeTo(0.3f, 128)})));
            layers[i % 5]->addChild(std::move(n), i % 3);
        }
        d.runWithScene(scene);
        d.step();
    }
    ~BusyScene() {
        engine::Director::reset();
        engine::resetServices();
    }
};

void BM_FrameUpdate500Sequences(benchmark::State& state) {
    BusyScene busy(false);
    engine::Director& d = engine::Director::getInstance();
    for (auto _ : state) d.step(engine::Director::kFrameInterval);
    state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_FrameUpdate500Sequences)->Unit(benchmark::kMicrosecond);

void BM_FrameDraw500Sprites(benchmark::State& state) {
    BusyScene busy(true);
    engine::Director& d = engine::Director::getInstance();
    engine::NullRenderer renderer;
    for (auto _ : state) {
        d.step(engine::Director::kFrameInterval);
        d.drawFrame(renderer);
    }
    state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_FrameDraw500Sprites)->Unit(benchmark::kMicrosecond);

}  // namespace
