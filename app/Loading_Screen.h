#pragma once
// The loading interlude: the loading picture with its bar filling in 3 s, then
// on by `AdWhichDisplay`. It swallows every touch and has no back-key handler.
// When the move is to the package screen, that screen is built a second
// before it shows, so that the renderer has it ready.

#include <memory>

#include "engine/Layer.h"
#include "engine/Scene.h"

class Loading_Screen : public engine::Layer {
  public:
    // A new scene holding a new, fully built loading screen. With
    // `AdWhichDisplay` = 1 the caller replaces the running scene by it
    // through a 0.5 s fade; otherwise it pushes it without a transition.
    static engine::ScenePtr createScene();
    static std::shared_ptr<Loading_Screen> create();

    // Builds the screen and starts the bar: 0 % to 100 % in 3 s, then the
    // move chosen by `AdWhichDisplay` as it reads at that moment.
    bool init();

    const char* typeName() const override { return "Loading_Screen"; }

  private:
    void loadingDone();
    engine::ScenePtr next_;  // the package screen, built ahead
};
