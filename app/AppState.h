#pragma once
// The application shell's process-wide state: the screen metrics fixed at
// launch (declared with the screen kit, ui/Metrics.h, since every screen lays
// itself out from them) and the two audio switches (declared with the other
// shared globals, game/Globals.h, since the host bridge reads them too). Set
// once by GameApplication::applicationDidFinishLaunching, read-only afterwards.

#include "game/Globals.h"
#include "ui/Metrics.h"

namespace app {

// The player has been told in this run that progress cannot be saved (once
// per run, by GameApplication).
extern bool saveProblemTold;

// Puts the screen metrics and the audio switches back to their before-launch values (tests).
void resetAppState();

}  // namespace app
