/*
 * Shows the loading picture at start-up, then starts the plug-ins and opens the home screen. The
 * bar's fill and the move to gotoHome are separate timers, so changing one duration means changing
 * the other.
 */
#include "app/SplashScreen.h"

#include "app/LoadingPicture.h"
#include "engine/Action.h"
#include "host/CommanBridge.h"
#include "ui/Layout.h"
#include "ui/Navigator.h"

engine::ScenePtr SplashScreen::createScene() {
    return ui::makeScene<SplashScreen>();
}

std::shared_ptr<SplashScreen> SplashScreen::create() {
    auto screen = std::make_shared<SplashScreen>();
    screen->init();
    return screen;
}

bool SplashScreen::init() {
    ui::swallowAllTouches(*this);
    auto* bar = app::buildLoadingPicture(*this);
    bar->runAction(engine::progressFromTo(3.0f, 0.0f, 100.0f));
    // The extra 0.1 s lets the full bar show before the screen changes.
    scheduleOnce([this](float) { gotoHome(); }, 3.1f, "gotoHome");
    return true;
}

void SplashScreen::gotoHome() {
    CommanBridge::getInstance()->initKestrix();
    CommanBridge::getInstance()->loadKestrix();
    ui::open(ui::kHomeScreen, 0.0f);
}
