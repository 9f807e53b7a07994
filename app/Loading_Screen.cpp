#include "app/Loading_Screen.h"

#include "app/LoadingPicture.h"
#include "engine/Action.h"
#include "game/Globals.h"
#include "ui/Layout.h"
#include "ui/Navigator.h"

engine::ScenePtr Loading_Screen::createScene() {
    return ui::makeScene<Loading_Screen>();
}

std::shared_ptr<Loading_Screen> Loading_Screen::create() {
    auto screen = std::make_shared<Loading_Screen>();
    screen->init();
    return screen;
}

bool Loading_Screen::init() {
    ui::swallowAllTouches(*this);
    auto* bar = app::buildLoadingPicture(*this);
    bar->runAction(engine::sequence(
        {engine::progressFromTo(3.0f, 0.0f, 100.0f), engine::callFunc([this] { loadingDone(); })}));
    return true;
}

void Loading_Screen::loadingDone() {
    if (AdWhichDisplay == 1) {
        ui::open(ui::kPackageScreen, 0.0f);
    } else {
        ui::pop();
    }
}
