#pragma once
// The game as the program starts it: the save, the launch of the application
// object and its background/foreground handlers.

#include <string>

namespace program {

// Opens the player's save in `dataDir`.
void openGameStore(const std::string& dataDir);
// Installs the desktop host and the desktop stand-in of the game-services
// plug-in, then runs the application's launch sequence (screen metrics from
// the director's frame size, saved-state defaults, the first screen).
void launchGame();
void gameDidEnterBackground();
void gameWillEnterForeground();

}  // namespace program
