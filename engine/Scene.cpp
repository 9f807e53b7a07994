/*
 * Builds scenes sized to the director's visible area, and asks the director whether one is running
 * outside a transition.
 */
#include "engine/Scene.h"

#include "engine/Director.h"

namespace engine {

std::shared_ptr<Scene> Scene::create() {
    return std::make_shared<Scene>();
}

Scene::Scene() {
    setContentSize(Director::getInstance().getVisibleSize());
}

bool Scene::isActive() const {
    const Director& d = Director::getInstance();
    return d.getRunningScene() == this && !d.isInTransition();
}

}  // namespace engine
