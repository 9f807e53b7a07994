#include "app/SplashScreen.h"

#include "app/Loading_Screen.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "host/CommanBridge.h"
#include "screens/Main_Screen.h"

engine::ScenePtr SplashScreen::createScene() {
    auto scene = engine::Scene::create();
    scene->addChild(create());
    return scene;
}

std::shared_ptr<SplashScreen> SplashScreen::create() {
    auto screen = std::make_shared<SplashScreen>();
    screen->init();
    return screen;
}

bool SplashScreen::init() {
    swallowAllTouches(*this);
    auto* bar = buildLoadingPicture(*this);
    bar->runAction(engine::progressFromTo(3.0f, 0.0f, 100.0f));
    scheduleOnce([this](float) { gotoHome(); }, 3.1f, "gotoHome");
    return true;
}

void SplashScreen::gotoHome() {
    CommanBridge::getInstance()->initKestrix();
    CommanBridge::getInstance()->loadKestrix();
    engine::Director::getInstance().replaceScene(Main_Screen::createScene());
}
