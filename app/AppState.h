#pragma once
// The application shell's process-wide state: the screen metrics fixed at
// launch (declared with the screen kit, ui/Metrics.h, since every screen lays
// itself out from them) and the two audio switches. Set once by
// GameApplication::applicationDidFinishLaunching, read-only afterwards.

#include "ui/Metrics.h"

// The audio switches, mirrors of the stored bools "isMusicOn" and "isSoundOn";
// both true before launch. Changed only through GameApplication::setMusicStatus
// and setSoundStatus.
extern bool isMusicOn;
extern bool isSoundOn;

namespace app {

// Puts the screen metrics and the audio switches back to their before-launch values (tests).
void resetAppState();

}  // namespace app
