#pragma once
// The ways out of the home and loading screens, in one place. Each opens its
// target screen the way the game moves there (replace with or without a fade,
// or push). Targets that do not exist yet lead to the home screen instead
// (through a 0.5 s fade): the package screen, the settings screen, the shop
// and the daily puzzle. Each such stand-in is marked where it is defined.

#include <string>

#include "engine/Scene.h"

namespace screens {

// The package screen of `lavel_int`, replacing the running scene without a
// transition (the end of the loading screen).
void openPackageScreen();
// The settings screen, replacing the running scene through a 0.5 s fade.
void openSettingsScreen();
// The shop, pushed over the running scene without a transition.
void pushShopScreen();
// The daily puzzle of `daily_level` on the day of the daily globals,
// replacing the running scene through a 0.5 s fade.
void openDailyPuzzle();
// The puzzle screen at the navigation globals, replacing the running scene
// through a 0.5 s fade.
void openPuzzleScreen();
// A new home screen, replacing the running scene (fade seconds, 0 = none).
void openHomeScreen(float fadeSeconds);

// The application's store page, the text that the home screen shares.
std::string storePageAddress();

}  // namespace screens
