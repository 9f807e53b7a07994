#include "app/Loading_Screen.h"

#include "engine/Action.h"
#include "game/Globals.h"
#include "ui/Layout.h"
#include "ui/Navigator.h"

engine::ProgressBar* buildLoadingPicture(engine::Layer& layer) {
    ui::addSprite(layer, "Loading_BG.png", ui::viewPoint(320, 568));
    ui::addSprite(layer, "LOADING.png", ui::viewPoint(335, 180));
    ui::addSprite(layer, "Loading_Progress_back.png", ui::viewPoint(320, 295), 10);
    auto* bar = layer.addChild(engine::ProgressBar::create("Loading_Progress.png"), 10);
    bar->setPosition(ui::viewPoint(320, 295));
    bar->setMidpoint({0.0f, 0.5f});
    bar->setBarChangeRate({1.0f, 0.0f});
    bar->setPercentage(0.0f);
    return bar;
}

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
    auto* bar = buildLoadingPicture(*this);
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
