#include "program/Game.h"

#include "engine/Director.h"
#include "engine/KeyValueStore.h"
#include "engine/Scene.h"

namespace program {

void openGameStore(const std::string& dataDir) {
    engine::KeyValueStore::getInstance().open(dataDir + "/save.db");
}

void launchGame() {
    engine::Director& d = engine::Director::getInstance();
    d.setDesignResolution(engine::Size(640.0f, 1136.0f), engine::FitPolicy::FixedWidth);
    d.runWithScene(engine::Scene::create());
}

void gameDidEnterBackground() { engine::Director::getInstance().stopAnimation(); }

void gameWillEnterForeground() { engine::Director::getInstance().startAnimation(); }

}  // namespace program
