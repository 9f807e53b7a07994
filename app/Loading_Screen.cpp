#include "app/Loading_Screen.h"

#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Input.h"
#include "engine/Sprite.h"
#include "game/Globals.h"
#include "screens/ScreenLinks.h"
#include "screens/ViewLayout.h"

engine::ProgressBar* buildLoadingPicture(engine::Layer& layer) {
    auto place = [](engine::Node* node, float x, float y) { node->setPosition(screens::viewPoint(x, y)); };
    place(layer.addChild(engine::Sprite::create("Loading_BG.png")), 320, 568);
    place(layer.addChild(engine::Sprite::create("LOADING.png")), 335, 180);
    place(layer.addChild(engine::Sprite::create("Loading_Progress_back.png"), 10), 320, 295);
    auto* bar = layer.addChild(engine::ProgressBar::create("Loading_Progress.png"), 10);
    place(bar, 320, 295);
    bar->setMidpoint({0.0f, 0.5f});
    bar->setBarChangeRate({1.0f, 0.0f});
    bar->setPercentage(0.0f);
    return bar;
}

void swallowAllTouches(engine::Node& node) {
    auto listener = std::make_shared<engine::TouchListener>();
    listener->swallowTouches = true;
    listener->onTouchBegan = [](const engine::Touch&) { return true; };
    node.addTouchListener(std::move(listener));
}

engine::ScenePtr Loading_Screen::createScene() {
    auto scene = engine::Scene::create();
    scene->addChild(create());
    return scene;
}

std::shared_ptr<Loading_Screen> Loading_Screen::create() {
    auto screen = std::make_shared<Loading_Screen>();
    screen->init();
    return screen;
}

bool Loading_Screen::init() {
    swallowAllTouches(*this);
    auto* bar = buildLoadingPicture(*this);
    bar->runAction(engine::sequence(
        {engine::progressFromTo(3.0f, 0.0f, 100.0f), engine::callFunc([this] { loadingDone(); })}));
    return true;
}

void Loading_Screen::loadingDone() {
    if (AdWhichDisplay == 1) {
        screens::openPackageScreen();
    } else {
        engine::Director::getInstance().popScene();
    }
}
