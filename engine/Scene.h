#pragma once
// The root of a screen's tree. The director runs one scene at a time; every
// screen of the game is one layer alone in its own scene.

#include <memory>

#include "engine/Node.h"

namespace engine {

class Scene : public Node {
  public:
    static std::shared_ptr<Scene> create();
    Scene();
    // True while the scene is the top of the director's stack and no transition runs.
    bool isActive() const;
    const char* typeName() const override { return "Scene"; }
};

using ScenePtr = std::shared_ptr<Scene>;

}  // namespace engine
