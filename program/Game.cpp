#include "program/Game.h"

#include "app/GameApplication.h"
#include "program/Screens.h"

namespace program {

void openGameStore(const std::string& dataDir) {
    app::openSaveStore(dataDir);
}

void launchGame() {
    registerScreens();
    app::createGameApplication().applicationDidFinishLaunching();
}

void gameDidEnterBackground() {
    if (GameApplication* a = GameApplication::getInstance()) a->applicationDidEnterBackground();
}

void gameWillEnterForeground() {
    if (GameApplication* a = GameApplication::getInstance()) a->applicationWillEnterForeground();
}

}  // namespace program
