/*
 * Builds a clean engine around each test and lets the test drive it by hand. SetUp constructs an
 * EngineEnvironment and TearDown destroys it, so the shared engine state is reset on both sides of
 * a test. That state is reached through singletons and global setters, so two environments must
 * not be alive at once. Frames, scenes and touches go through the one director, and sending a
 * touch does not step a frame.
 */
#include "common/EngineFixture.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

#include "app/Assets.h"
#include "engine/KeyValueStore.h"
#include "engine/Settings.h"
#include "host/HostActivity.h"
#include "program/Screens.h"

namespace testsupport {

namespace {
std::string makeTempDir() {
    static std::atomic<int> counter{0};
    const auto base = std::filesystem::temp_directory_path();
    for (;;) {
        auto dir = base / ("quillimar-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::error_code ec;
        // An existing folder makes create_directory return false, so a leftover from an earlier
        // process with the same id is passed over and the next number tried: "-4321-0", then
        // "-4321-1". The trailing slash lets callers append a file name directly.
        if (std::filesystem::create_directory(dir, ec)) return dir.string() + "/";
    }
}
}  // namespace

EngineEnvironment::EngineEnvironment() : logLines_(std::make_shared<std::vector<std::string>>()) {
    engine::Director::reset();
    engine::resetServices();
    engine::KeyValueStore::getInstance().close();  // an empty in-memory store
    engine::Settings::getInstance().clear();
    backend_ = std::make_unique<platform::HeadlessBackend>();
    engine::Director& d = engine::Director::getInstance();
    d.setBackend(backend_.get());
    d.setFrameSize({640.0f, 1136.0f});
    d.setDesignResolution({640.0f, 1136.0f}, engine::FitPolicy::FixedWidth);
    app::installAssetSearchPaths(QUILLIMAR_ASSETS_DIR);
    program::registerScreens();
    writableDir_ = makeTempDir();
    engine::setWritablePath(writableDir_);
    // Shared pictures land in the test's own folder, never in the real home.
    setenv("XDG_PICTURES_DIR", (writableDir_ + "Pictures").c_str(), 1);
    host::setHostActivity(nullptr);
    engine::setWallClockStart(kTestEpoch, true);
    engine::seedRandom(12345);
    // The sink holds its own share of the vector, so it does not depend on this object staying
    // alive.
    auto lines = logLines_;
    engine::setLogSink([lines](const std::string& line) { lines->push_back(line); });
}

EngineEnvironment::~EngineEnvironment() {
    // The director was given a raw pointer to the backend, so it is reset before the backend is
    // destroyed.
    engine::Director::reset();
    host::setHostActivity(nullptr);
    engine::KeyValueStore::getInstance().close();
    engine::Settings::getInstance().clear();
    engine::resetServices();
    backend_.reset();
    std::error_code ec;
    std::filesystem::remove_all(writableDir_, ec);
}

bool EngineEnvironment::logged(const std::string& part) const {
    for (const auto& l : *logLines_)
        if (l.find(part) != std::string::npos) return true;
    return false;
}

void EngineFixture::SetUp() {
    env_ = std::make_unique<EngineEnvironment>();
}

void EngineFixture::TearDown() {
    env_.reset();
}

void EngineFixture::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        director().step(engine::Director::kFrameInterval);
        backend().drawFrame();
    }
}

int EngineFixture::stepUntil(const std::function<bool()>& done, double maxWallSeconds) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxWallSeconds);
    int frames = 0;
    // A condition that already holds returns 0 without stepping a frame.
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) {
            ADD_FAILURE() << "gave up waiting after " << maxWallSeconds << " s of real time";
            break;
        }
        step();
        ++frames;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return frames;
}

void EngineFixture::advance(double seconds) {
    // Rounded, since cutting off a quotient a hair below a whole number would lose a frame: 0.5 s
    // gives 30 frames, and 0.01 s, or 0.6 of a frame, gives 1.
    step(static_cast<int>(std::lround(seconds / engine::Director::kFrameInterval)));
}

engine::Scene* EngineFixture::show(engine::ScenePtr scene) {
    // Taken before the moves below give the scene away; the caller gets no ownership.
    engine::Scene* raw = scene.get();
    if (director().getRunningScene())
        director().replaceScene(std::move(scene));
    else
        director().runWithScene(std::move(scene));
    step();
    return raw;
}

void EngineFixture::touchDown(engine::Vec2 p) {
    director().dispatchTouch(engine::TouchPhase::Began, p);
}
void EngineFixture::touchMove(engine::Vec2 p) {
    director().dispatchTouch(engine::TouchPhase::Moved, p);
}
void EngineFixture::touchUp(engine::Vec2 p) {
    director().dispatchTouch(engine::TouchPhase::Ended, p);
}
void EngineFixture::tap(engine::Vec2 p) {
    touchDown(p);
    touchUp(p);
}

void EngineFixture::trace(const std::vector<engine::Vec2>& points) {
    if (points.empty()) return;
    touchDown(points.front());
    for (size_t i = 1; i < points.size(); ++i) touchMove(points[i]);
    touchUp(points.back());
}

}  // namespace testsupport
