#pragma once
// The first screen of the game: the loading picture with its bar filling in
// 3 s; 3.1 s after it is built it starts the plug-ins and hands over to the
// home screen. It swallows every touch and has no back-key handler.

#include <memory>

#include "engine/Layer.h"
#include "engine/Scene.h"

class SplashScreen : public engine::Layer {
  public:
    // A new scene holding a new, fully built splash screen; the application
    // runs it as the first scene.
    static engine::ScenePtr createScene();
    static std::shared_ptr<SplashScreen> create();

    // Builds the screen: the swallowing touch handler, the common loading
    // picture, the bar's 3 s fill and `gotoHome` once after 3.1 s.
    bool init();

    // Starts the plug-ins through the host bridge (`initKestrix`, then
    // `loadKestrix`) and replaces the running scene by the home screen
    // without a transition. Scheduled once under the key "gotoHome".
    void gotoHome();

    const char* typeName() const override { return "SplashScreen"; }
};
