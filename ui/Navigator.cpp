/*
 * Maps screen names to factories and hands the scenes they make to the director. Every move by
 * name goes through makeScreenScene, whose null result makes the move a no-op, so the running
 * scene stays.
 */
#include "ui/Navigator.h"

#include <map>

#include "engine/Director.h"
#include "engine/Services.h"

namespace ui {

namespace {

// A function-local static is built on first use, so registration works however early it happens.
std::map<std::string, ScreenFactory>& factories() {
    static std::map<std::string, ScreenFactory> table;
    return table;
}

}  // namespace

void registerScreen(const std::string& name, ScreenFactory factory) {
    factories()[name] = std::move(factory);
}

bool hasScreen(const std::string& name) {
    return factories().count(name) != 0;
}

void clearScreens() {
    factories().clear();
}

engine::ScenePtr makeScreenScene(const std::string& name) {
    auto it = factories().find(name);
    // An empty factory counts as missing here, because calling an empty std::function throws;
    // hasScreen looks only at the name.
    if (it == factories().end() || !it->second) {
        engine::log("navigator: no screen named %s", name.c_str());
        return nullptr;
    }
    return it->second();
}

void run(const std::string& name) {
    if (auto scene = makeScreenScene(name)) engine::Director::getInstance().runWithScene(std::move(scene));
}

void open(const std::string& name, float fadeSeconds) {
    if (auto scene = makeScreenScene(name))
        engine::Director::getInstance().replaceScene(std::move(scene), fadeSeconds);
}

void openScene(engine::ScenePtr scene, float fadeSeconds) {
    if (scene) engine::Director::getInstance().replaceScene(std::move(scene), fadeSeconds);
}

void push(const std::string& name) {
    if (auto scene = makeScreenScene(name)) engine::Director::getInstance().pushScene(std::move(scene));
}

void pop() {
    engine::Director::getInstance().popScene();
}

}  // namespace ui
