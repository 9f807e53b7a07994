#include "app/GameApplication.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "app/AppState.h"
#include "app/SavedState.h"
#include "app/ScreenMetrics.h"
#include "app/SplashScreen.h"
#include "engine/Director.h"
#include "engine/KeyValueStore.h"
#include "engine/Services.h"
#include "timers/RewardTimers.h"
#include "ui/Layout.h"

namespace {

GameApplication* current = nullptr;

constexpr float kMusicVolumeOn = 0.6f;
constexpr float kSwitchedEffectsVolumeOn = 0.6f;
constexpr float kForegroundEffectsVolume = 1.0f;

// The player hears of a save that cannot be written once per run, however
// often it fails; the store keeps the changes and retries by itself.
void tellSaveProblem(const std::string& why) {
    if (app::saveProblemTold || why.empty()) return;
    app::saveProblemTold = true;
    engine::messageBox("Progress cannot be saved",
                       "Your progress cannot be saved: " + why +
                           ". The game keeps it while it runs and saves it as soon as it can.");
}

}  // namespace

GameApplication::GameApplication() {
    current = this;
}

GameApplication::~GameApplication() {
    if (current == this) current = nullptr;
}

GameApplication* GameApplication::getInstance() {
    return current;
}

GameApplication::SurfaceAttributes GameApplication::surfaceAttributes() {
    return {};
}

bool GameApplication::applicationDidFinishLaunching() {
    engine::Director& director = engine::Director::getInstance();

    // Metrics from the surface as it is before any design resolution. The
    // surface itself (titled "Quillimar") is installed by the program.
    const engine::FitPolicy fit = app::computeScreenMetrics(director.getFrameSize());
    director.setAnimationInterval(1.0f / 60.0f);
    director.setDesignResolution({app::kDesignWidth, app::kDesignHeight}, fit);
    director.setContentScaleFactor(1.0f);

    // The save was opened before the launch: a problem found then is told now.
    auto& saved = engine::KeyValueStore::getInstance();
    saved.setSaveProblemListener(tellSaveProblem);
    tellSaveProblem(saved.saveProblem());

    app::writeLaunchKeys();
    timers::expireRewardTimersAtLaunch();

    auto& store = engine::KeyValueStore::getInstance();
    isMusicOn = store.getBoolForKey("isMusicOn");
    setMusicStatus(isMusicOn ? 1.0f : 0.0f);
    isSoundOn = store.getBoolForKey("isSoundOn");
    setSoundStatus(isSoundOn ? 1.0f : 0.0f);

    director.runWithScene(ui::makeScene<SplashScreen>());
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    // A process in the background may be killed without notice: everything
    // goes into the database file, and the log is left empty.
    engine::KeyValueStore::getInstance().checkpoint();
    engine::Director::getInstance().stopAnimation();
    engine::setBackgroundMusicVolume(0.0f);
    engine::setEffectsVolume(0.0f);
}

void GameApplication::applicationWillEnterForeground() {
    engine::Director::getInstance().startAnimation();
    if (isMusicOn) {
        engine::setBackgroundMusicVolume(kMusicVolumeOn);
        engine::setEffectsVolume(kForegroundEffectsVolume);
    }
}

void GameApplication::setMusicStatus(float value) {
    isMusicOn = value != 0.0f;
    auto& store = engine::KeyValueStore::getInstance();
    store.setBoolForKey("isMusicOn", isMusicOn);
    store.flush();
    engine::setBackgroundMusicVolume(isMusicOn ? kMusicVolumeOn : 0.0f);
}

void GameApplication::setSoundStatus(float value) {
    isSoundOn = value != 0.0f;
    auto& store = engine::KeyValueStore::getInstance();
    store.setBoolForKey("isSoundOn", isSoundOn);
    store.flush();
    engine::setEffectsVolume(isSoundOn ? kSwitchedEffectsVolumeOn : 0.0f);
}

namespace app {

std::string openSaveStore(const std::string& dataDir) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec)
        engine::log("GameApplication: cannot create the data folder %s (%s)", dataDir.c_str(),
                    ec.message().c_str());
    const std::string path = (std::filesystem::path(dataDir) / kSaveFileName).string();
    engine::KeyValueStore::getInstance().open(path);
    return path;
}

GameApplication& createGameApplication() {
    static std::unique_ptr<GameApplication> application;
    engine::log("main: creating the application");
    auto next = std::make_unique<GameApplication>();
    application = std::move(next);
    return *application;
}

}  // namespace app
