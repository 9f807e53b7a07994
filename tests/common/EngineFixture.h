#pragma once
// The common start of a test: a fresh director and services, an empty
// in-memory key-value store, a headless backend with a 640 x 1136 frame and
// design resolution (fixed width), the bundled assets on the search path, a
// temporary writable folder, a fixed simulated wall clock and a seeded random
// generator, and the game's screens registered with the navigator as the
// launch registers them. Time moves only when the test steps it. The host
// activity is one without any methods, and shared pictures go to the
// temporary folder's "Pictures" (XDG_PICTURES_DIR). Game globals are not
// touched: reset them with their subsystem's reset function.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/Services.h"
#include "platform/headless/HeadlessBackend.h"

namespace testsupport {

// The wall clock the fixture starts at: 2026-01-01 00:00:00 UTC.
inline constexpr int64_t kTestEpoch = 1767225600;

// Everything the fixture does, for tests that need their own fixture class.
// install() resets the engine and installs `backend`; uninstall() resets again.
class EngineEnvironment {
  public:
    EngineEnvironment();
    ~EngineEnvironment();
    EngineEnvironment(const EngineEnvironment&) = delete;
    EngineEnvironment& operator=(const EngineEnvironment&) = delete;

    platform::HeadlessBackend& backend() { return *backend_; }
    // A folder of its own for this test, removed afterwards (ends with '/').
    const std::string& writableDir() const { return writableDir_; }
    // Every line logged since the start.
    const std::vector<std::string>& logLines() const { return *logLines_; }
    bool logged(const std::string& part) const;

  private:
    std::unique_ptr<platform::HeadlessBackend> backend_;
    std::string writableDir_;
    std::shared_ptr<std::vector<std::string>> logLines_;
};

class EngineFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    engine::Director& director() { return engine::Director::getInstance(); }
    platform::HeadlessBackend& backend() { return env_->backend(); }
    const std::string& writableDir() const { return env_->writableDir(); }
    const std::vector<std::string>& logLines() const { return env_->logLines(); }
    bool logged(const std::string& part) const { return env_->logged(part); }

    // Frames of 1/60 s: each steps the director and draws the frame headless
    // (which also completes pending captures).
    void step(int frames = 1);
    // As many frames as make up `seconds` (rounded to the nearest frame).
    void advance(double seconds);
    // Steps frames until done() holds, for work that happens outside the game
    // (a server answering on loopback): between frames it gives the other
    // threads a millisecond of real time. Gives up after maxWallSeconds of real
    // time (a failure, never a normal outcome). Returns the frames stepped.
    int stepUntil(const std::function<bool()>& done, double maxWallSeconds = 60.0);
    // Runs (or replaces without fade) the scene and steps once so it is on screen.
    engine::Scene* show(engine::ScenePtr scene);

    // One touch (id 0) in world coordinates.
    void touchDown(engine::Vec2 p);
    void touchMove(engine::Vec2 p);
    void touchUp(engine::Vec2 p);
    void tap(engine::Vec2 p);  // down and up at p, without stepping between
    // Down at the first point, a move to each next one, up at the last, without
    // stepping between (a traced word). Does nothing for no points.
    void trace(const std::vector<engine::Vec2>& points);

  private:
    std::unique_ptr<EngineEnvironment> env_;
};

}  // namespace testsupport
