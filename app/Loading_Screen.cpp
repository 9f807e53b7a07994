/*
 * Shows the loading picture for three seconds, then either opens the package screen or pops back.
 * Two timers start together in init: at 2 s the package scene may be built into next_, and at 3 s
 * loadingDone uses it. Each reads AdWhichDisplay for itself, so the value may change in between.
 */
#include "app/Loading_Screen.h"

#include "app/LoadingPicture.h"
#include "engine/Action.h"
#include "engine/Director.h"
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
    // The package screen is built a second ahead, so that its pictures are
    // ready when it replaces this one at once.
    scheduleOnce(
        [this](float) {
            if (AdWhichDisplay != 1) return;
            next_ = ui::makeScreenScene(ui::kPackageScreen);
            engine::Director::getInstance().prepareScene(next_);
        },
        2.0f, "buildAhead");
    return true;
}

void Loading_Screen::loadingDone() {
    if (AdWhichDisplay == 1) {
        // next_ is still empty if AdWhichDisplay became 1 after the 2 s check; the screen is then
        // opened by name.
        if (next_)
            ui::openScene(std::move(next_), 0.0f);
        else
            ui::open(ui::kPackageScreen, 0.0f);
    } else {
        ui::pop();
    }
}
