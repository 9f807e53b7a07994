#include "screens/ScreenLinks.h"

#include "engine/Director.h"
#include "game/Globals.h"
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
void openPackageScreen() {
    openHomeScreen(0.0f);
}

// Stand-in: the settings screen (Setting_view) does not exist yet.
void openSettingsScreen() {
    openHomeScreen(0.5f);
}

// Stand-in: the shop (Shop_Screen) does not exist yet. An empty scene is
// pushed and pops itself on its first frame, clearing `Shop_open` as the shop
// does when it closes, so the screen underneath (the home screen, or the
// puzzle screen that set the flag) comes back as it was and takes touches again.
void pushShopScreen() {
    auto scene = engine::Scene::create();
    scene->scheduleOnce(
        [](float) {
            Shop_open = false;
            engine::Director::getInstance().popScene();
        },
        0.0f, "Shop_Screen");
    engine::Director::getInstance().pushScene(std::move(scene));
}

// Stand-in: the daily puzzle screen (daily_puzzle) does not exist yet.
void openDailyPuzzle() {
    openHomeScreen(0.5f);
}

void openPuzzleScreen() {
    replaceBy(play_area::createScene(), 0.5f);
}

void openHomeScreen(float fadeSeconds) {
    replaceBy(Main_Screen::createScene(), fadeSeconds);
}

std::string storePageAddress() {
    // Stand-in until the host's link settings exist: the store page of the application.
    return "https://play.google.com/store/apps/details?id=com.quillimar.game";
}

}  // namespace screens
