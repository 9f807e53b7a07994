#include "screens/ScreenLinks.h"

#include "engine/Director.h"
#include "puzzle/play_area.h"
#include "screens/Main_Screen.h"

namespace screens {

namespace {

void replaceBy(engine::ScenePtr scene, float fadeSeconds) {
    engine::Director::getInstance().replaceScene(std::move(scene), fadeSeconds);
}

}  // namespace

// Stand-in: the package screen (level_Screen) does not exist yet; the
// loading screen ends on the home screen instead.
void openPackageScreen() { openHomeScreen(0.0f); }

// Stand-in: the settings screen (Setting_view) does not exist yet.
void openSettingsScreen() { openHomeScreen(0.5f); }

// Stand-in: the shop (Shop_Screen) does not exist yet. Pushing a second home
// screen would leave a home screen underneath that nothing pops, so the
// stand-in replaces the home screen by a new one instead.
void pushShopScreen() { openHomeScreen(0.5f); }

// Stand-in: the daily puzzle screen (daily_puzzle) does not exist yet.
void openDailyPuzzle() { openHomeScreen(0.5f); }

void openPuzzleScreen() { replaceBy(play_area::createScene(), 0.5f); }

void openHomeScreen(float fadeSeconds) { replaceBy(Main_Screen::createScene(), fadeSeconds); }

std::string storePageAddress() {
    // Stand-in until the host's link settings exist: the store page of the application.
    return "https://play.google.com/store/apps/details?id=com.quillimar.game";
}

}  // namespace screens
