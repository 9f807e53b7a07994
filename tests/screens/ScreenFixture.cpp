#include "ScreenFixture.h"

#include <memory>

#include "app/AppState.h"
#include "app/Loading_Screen.h"
#include "daily/DailyState.h"
#include "engine/KeyValueStore.h"
#include "engine/Services.h"
#include "engine/Sprite.h"
#include "host/CommanBridge.h"
#include "puzzle/LevelData.h"
#include "puzzle/PlayGlobals.h"
#include "quests/PlayServiceBridge.h"

namespace screentest {

namespace {

void resetGlobals() {
    app::resetAppState();
    resetPlayGlobals();
    resetLevelData();
    daily::resetGlobals();
    resetLoadingGlobals();
    resetPlayServiceBridge();
    isShareRunning = false;
    engine::KeyValueStore::getInstance().open(":memory:");
}

}  // namespace

void ScreenFixture::SetUp() {
    EngineFixture::SetUp();
    resetGlobals();
    auto plugin = std::make_unique<RecordingGameServices>(false);
    services = plugin.get();
    PlayServiceBridge::getInstance()->setPlugin(std::move(plugin));
    setToday(2024, 5, 14);
}

void ScreenFixture::TearDown() {
    EngineFixture::TearDown();
    services = nullptr;
    resetGlobals();
}

void ScreenFixture::setToday(int year, int month, int day) {
    std::tm date{};
    date.tm_year = year - 1900;
    date.tm_mon = month - 1;
    date.tm_mday = day;
    date.tm_hour = 12;
    date.tm_isdst = -1;
    engine::setWallClockStart(static_cast<int64_t>(std::mktime(&date)), true);
}

Main_Screen* ScreenFixture::openHome() {
    show(Main_Screen::createScene());
    advance(2.5);
    return runningScreen<Main_Screen>();
}

void ScreenFixture::tapNode(const engine::Node* node) {
    const engine::Rect box = node->getBoundingBox();
    tap(node->getParent()->convertToWorldSpace({box.midX(), box.midY()}));
}

void ScreenFixture::pressBack() {
    director().dispatchKey(engine::KeyCode::Back, true);
    director().dispatchKey(engine::KeyCode::Back, false);
}

void ScreenFixture::setInt(const std::string& key, int value) {
    auto& store = engine::KeyValueStore::getInstance();
    store.setIntegerForKey(key, value);
    store.flush();
}

int ScreenFixture::getInt(const std::string& key) {
    return engine::KeyValueStore::getInstance().getIntegerForKey(key);
}

std::vector<std::string> ScreenFixture::childPictures(const engine::Node* node) {
    std::vector<std::string> out;
    for (const auto& child : node->getChildren()) {
        if (auto* sprite = dynamic_cast<const engine::Sprite*>(child.get())) {
            out.push_back(sprite->getTextureName() + (sprite->isVisible() ? "" : "!"));
        }
    }
    return out;
}

}  // namespace screentest
