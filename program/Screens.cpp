// The one place that knows the concrete screen classes: each screen is one
// registration line.

#include "program/Screens.h"

#include "app/Loading_Screen.h"
#include "app/SplashScreen.h"
#include "daily/daily_puzzle.h"
#include "puzzle/play_area.h"
#include "quests/Quest_View.h"
#include "screens/Main_Screen.h"
#include "screens/Setting_view.h"
#include "screens/Shop_Screen.h"
#include "screens/level_Screen.h"
#include "screens/sub_level_Screen.h"
#include "ui/Layout.h"
#include "ui/Navigator.h"

namespace program {

// Pairs each screen name with the makeScene function of one class. The function itself is handed
// over and not called, so registering builds no screen; a class named here only has to fit
// makeScene.
void registerScreens() {
    ui::registerScreen(ui::kSplashScreen, ui::makeScene<SplashScreen>);
    ui::registerScreen(ui::kLoadingScreen, ui::makeScene<Loading_Screen>);
    ui::registerScreen(ui::kHomeScreen, ui::makeScene<Main_Screen>);
    ui::registerScreen(ui::kPuzzleScreen, ui::makeScene<play_area>);
    // The screen names and class names part ways here: the package screen is level_Screen, and the
    // puzzle selection screen below is sub_level_Screen.
    ui::registerScreen(ui::kPackageScreen, ui::makeScene<level_Screen>);
    ui::registerScreen(ui::kPuzzleSelectionScreen, ui::makeScene<sub_level_Screen>);
    ui::registerScreen(ui::kShopScreen, ui::makeScene<Shop_Screen>);
    ui::registerScreen(ui::kSettingsScreen, ui::makeScene<Setting_view>);
    ui::registerScreen(ui::kQuestsScreen, ui::makeScene<Quest_View>);
    ui::registerScreen(ui::kDailyPuzzleScreen, ui::makeScene<daily_puzzle>);
}

}  // namespace program
