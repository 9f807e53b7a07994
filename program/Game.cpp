/*
 * Opens the save, starts the game and passes background and foreground changes on to the
 * application object. The program opens the save first and then launches.
 */
#include "program/Game.h"

#include <memory>

#include "app/GameApplication.h"
#include "host/DesktopHost.h"
#include "host/HostActivity.h"
#include "program/Screens.h"
#include "quests/LocalPlayServices.h"
#include "quests/PlayServiceBridge.h"

namespace program {

void openGameStore(const std::string& dataDir) {
    app::openSaveStore(dataDir);
}

void launchGame(std::unique_ptr<host::HostActivity> hostActivity) {
    // The host, the screens and the game services are all in place before the launch sequence
    // runs, since that sequence brings up the first screen.
    host::setHostActivity(hostActivity ? std::move(hostActivity) : std::make_unique<host::DesktopHost>());
    registerScreens();
    // The desktop's game services are the local stand-in.
    PlayServiceBridge::getInstance()->setPlugin(std::make_unique<quests::LocalPlayServices>());
    app::createGameApplication().applicationDidFinishLaunching();
}

void gameDidEnterBackground() {
    // Without an application object the event is dropped.
    if (GameApplication* a = GameApplication::getInstance()) a->applicationDidEnterBackground();
}

void gameWillEnterForeground() {
    if (GameApplication* a = GameApplication::getInstance()) a->applicationWillEnterForeground();
}

}  // namespace program
