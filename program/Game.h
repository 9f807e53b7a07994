#pragma once
// The game as the program starts it: the save, the launch of the application
// object and its background/foreground handlers.

#include <memory>
#include <string>

#include "host/HostActivity.h"

namespace program {

// Opens the player's save in `dataDir`.
void openGameStore(const std::string& dataDir);
// Installs the host (the desktop host unless another is given) and the
// desktop stand-in of the game-services plug-in, then runs the application's
// launch sequence (screen metrics from the director's frame size, saved-state
// defaults, the first screen).
void launchGame(std::unique_ptr<host::HostActivity> hostActivity = nullptr);
void gameDidEnterBackground();
void gameWillEnterForeground();

}  // namespace program
