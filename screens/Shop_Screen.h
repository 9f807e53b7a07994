#pragma once
// `Shop_Screen`: the shop, pushed over the home screen, a puzzle screen or the
// daily puzzle. It shows the hint balance and offers one hint for a watched
// rewarded video. Leaving it (its back button or the back key) pops it and
// sets `UpdateBool`, so that the screen underneath rebuilds its hint counter;
// `Shop_open` is set while it is shown, and the screens underneath ignore
// touches meanwhile.
//
// Touch downs only (the first touch). While the video popup is open only its
// close and watch buttons react; otherwise the back button and the video box.
// Every press pulses its button (the press animation) and turns touches off
// for a while (0.8 s, 1.5 s after the video box). Watch asks the ad mediation
// for a video 0.5 s later and polls its outcome every frame: a reward adds one
// hint and shows the new balance; a failure changes nothing.

#include <memory>

#include "engine/Layer.h"
#include "engine/Scene.h"
#include "ui/Button.h"
#include "ui/Popup.h"
#include "ui/RewardPoll.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class Shop_Screen : public engine::Layer {
  public:
    // A new scene holding a new shop; the caller pushes it over its own.
    static engine::ScenePtr createScene();
    static std::shared_ptr<Shop_Screen> create();

    Shop_Screen();
    ~Shop_Screen() override;
    const char* typeName() const override { return "Shop_Screen"; }

    // Builds and slides in the video popup; the watch button gets `tag` (1).
    void video_layer_Create(int tag);
    // Asks for a rewarded video and (re)starts the reward poll ("checkIsAdLoad").
    void showRewardAd();
    // Touches on again / off (a touch lock released under "set_touch_on").
    void set_touch_on();
    void set_touch_off();
    bool touchEnabled() const { return !touch_lock.isHeld(); }

    int hint_count = 0;                // the balance shown
    engine::Layer* content = nullptr;  // background, panel and video box
    engine::Sprite* videoBox = nullptr;
    engine::Sprite* header = nullptr;
    engine::Sprite* backButton = nullptr;
    engine::Label* title = nullptr;
    engine::Sprite* balanceBox = nullptr;
    engine::Label* balanceLabel = nullptr;
    ui::ParkedPopup videoPopup;  // rebuilt on each opening
    engine::Sprite* watchButton = nullptr;
    engine::Sprite* closeButton = nullptr;
    ui::RewardPoll video_poll{*this, "checkIsAdLoad"};

  private:
    void initScreen();
    void buildLayout();
    void onTouchDown(engine::Vec2 world);
    void onBackKey();
    // Pops the shop: clears Shop_open and sets UpdateBool; a poll still
    // waiting for a video ends here and is not credited later.
    void leave();
    void onReward();

    ui::TouchLock touch_lock{*this, "set_touch_on"};
    bool left_ = false;  // popped already
};
