#include "ads/DemoAds.h"

#include <cmath>
#include <string>

#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Input.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Services.h"
#include "engine/Settings.h"
#include "engine/Sprite.h"

namespace ads {

namespace {

constexpr const char* kFont = "Cubano-Regular.ttf";
constexpr const char* kFrame = "demo_video_frame.png";
constexpr const char* kCloseButton = "hidden_word_close_btn.png";

std::string countdownText(int seconds) {
    return "Reward in " + std::to_string(seconds) + " s";
}

// The overlay: a dark cover over the whole screen, the picture, the countdown
// and the close button. It ends once: by the countdown or by a close.
class DemoVideo : public engine::Layer {
  public:
    explicit DemoVideo(std::function<void(bool)> ended) : ended_(std::move(ended)) {}

    void build() {
        // openVideo recognises the overlay by this name, so without it a second video could be
        // opened on top.
        setName(kDemoVideoName);
        const engine::Size visible = engine::Director::getInstance().getVisibleSize();
        addChild(engine::ColorLayer::create(engine::Color4B{8, 12, 20, 238}, visible.width, visible.height));

        auto frame = engine::Sprite::create(kFrame);
        frame->setPosition(visible.width / 2, visible.height / 2 + 40);
        addChild(frame);

        auto title = engine::Label::createWithTTF("Sponsored video (demo)", kFont, 34);
        title->setAnchorPoint({0.5f, 0.5f});
        title->setPosition(visible.width / 2, visible.height / 2 + 290);
        addChild(title);

        auto countdown =
            engine::Label::createWithTTF(countdownText(static_cast<int>(kDemoVideoSeconds)), kFont, 30);
        countdown->setAnchorPoint({0.5f, 0.5f});
        countdown->setTextColor(engine::Color3B{255, 214, 90});
        countdown->setPosition(visible.width / 2, visible.height / 2 - 190);
        countdown_ = addChild(countdown);

        auto hint = engine::Label::createWithTTF(
            "Watch to the end for your reward. Closing it early earns nothing.", kFont, 22,
            engine::Size(visible.width - 120, 0), engine::TextHAlign::Center);
        hint->setAnchorPoint({0.5f, 0.5f});
        hint->setTextColor(engine::Color3B{200, 210, 225});
        hint->setPosition(visible.width / 2, visible.height / 2 - 250);
        addChild(hint);

        auto close = engine::Sprite::create(kCloseButton);
        close->setPosition(visible.width - 60, visible.height - 60);
        close_ = addChild(close);

        // Every touch is the overlay's; the close button acts on release.
        auto listener = std::make_shared<engine::TouchListener>();
        listener->swallowTouches = true;
        listener->onTouchBegan = [](const engine::Touch&) { return true; };
        listener->onTouchEnded = [this](const engine::Touch& touch) {
            // The touch is converted to this layer's space, the one in which the button's position
            // is set, before it is compared with the button's box.
            const engine::Vec2 at = convertToNodeSpace(touch.getLocation());
            if (close_->getBoundingBox().containsPoint(at)) finish(false);
        };
        addTouchListener(listener);

        // The keys are the overlay's too, as a video player's are: the back
        // key closes the video early, like the close button, and the screen
        // underneath never hears it.
        auto keys = std::make_shared<engine::KeyListener>();
        keys->swallowKeys = true;
        keys->onKeyPressed = [this](engine::KeyCode key) {
            if (key == engine::KeyCode::Back) finish(false);
        };
        keys_ = addKeyListener(keys);

        // Every frame, so the countdown follows the frames (simulated time in replays).
        schedule(
            [this](float dt) {
                elapsed_ += dt;
                const float left = kDemoVideoSeconds - elapsed_;
                // The small tolerance absorbs rounding in the summed frame times. Without it, a
                // remainder such as 0.00005 s would keep the video open for one more frame.
                if (left <= 1e-4f) {
                    finish(true);
                    return;
                }
                // Rounds up, so 2.4 s left reads "3 s" and the text does not show 0 before the
                // end. The tolerance keeps 3.00005 from jumping to 4.
                countdown_->setString(countdownText(static_cast<int>(std::ceil(left - 1e-4f))));
            },
            0.0f, "countdown");
    }

    engine::Vec2 closeButtonWorld() const { return convertToWorldSpace(close_->getPosition()); }

    // Covers a scene change during the video, so the callback still runs and the attempt does not
    // hang. After an ordinary end, finish has already set done_ and this call does nothing.
    void onExit() override {
        Layer::onExit();
        finish(false);  // the screen under it went away: ended early
    }

    const char* typeName() const override { return "DemoVideo"; }

  private:
    void finish(bool completed) {
        // The countdown, the button, the back key and onExit can each get here. The flag is set
        // before anything else happens, so a nested or later call cannot report a second result.
        if (done_) return;
        done_ = true;
        unschedule("countdown");
        if (keys_) keys_->enabled = false;  // closed: the next key is the screen's again
        // Hidden at once, removed on the next step (this may run in its own listener).
        setVisible(false);
        // The action needs a layer that is still running; when finish comes from onExit, the layer
        // is already leaving its scene.
        if (isRunning()) runAction(engine::removeSelf());
        // The callback is moved out and called last. By then the layer is hidden, so openVideo no
        // longer counts it and the callback may start another video.
        auto ended = std::move(ended_);
        if (ended) ended(completed);
    }

    std::function<void(bool)> ended_;
    engine::Label* countdown_ = nullptr;
    engine::Sprite* close_ = nullptr;
    engine::KeyListener* keys_ = nullptr;
    float elapsed_ = 0.0f;
    bool done_ = false;
};

DemoVideo* openVideo() {
    // A finished video stays a child until its remove action runs, which is why visibility is
    // tested along with the name. The cast trusts the name alone, so no other kind of node in the
    // scene may use kDemoVideoName.
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    if (!scene) return nullptr;
    for (const auto& child : scene->getChildren())
        if (child->getName() == kDemoVideoName && child->isVisible())
            return static_cast<DemoVideo*>(child.get());
    return nullptr;
}

// The plug-ins' events go to their listener only while the plug-in exists:
// a video still open when its plug-in is dropped reports to nobody.
template <class Listener>
struct Link {
    // The plug-in holds the Link by shared_ptr and the video's callback only by weak_ptr.
    // Destroying the plug-in thus ends the Link, while a listener changed during the video is
    // still picked up.
    Listener* listener = nullptr;
};

class DemoAdMob : public AdMobPlugin {
  public:
    void init() override { engine::log("AdMob (desktop stand-in): %s", ready() ? "ready" : "unavailable"); }
    void setListener(AdMobListener* listener) override { link_->listener = listener; }
    void cache(const std::string&) override {}
    bool isAvailable(const std::string& name) override {
        return name == "rewarded" && ready() && !isDemoVideoOpen();
    }
    void show(const std::string& name) override {
        // Checked again because time may have passed since the caller asked, and another video may
        // be open by now.
        if (!isAvailable(name)) return;
        std::weak_ptr<Link<AdMobListener>> weak = link_;
        const bool started = playDemoVideo([weak, name](bool completed) {
            auto link = weak.lock();
            if (!link || !link->listener) return;
            // The reward must go out before the two dismiss events. AdNetwork queues them in this
            // order, and onAdMobDismissed would record a failure if it did not find state 1.
            if (completed) link->listener->reward(name, "hint", 1);
            link->listener->adViewWillDismissScreen(name);
            link->listener->adViewDidDismissScreen(name);
        });
        if (started && link_->listener) link_->listener->adViewWillPresentScreen(name);
    }

  private:
    // AdMob is the only network that is ready without a setting; Unity, AppLovin and StartApp need
    // theirs set to "ready".
    static bool ready() { return demoNetworkReady("ads.admob", true); }
    std::shared_ptr<Link<AdMobListener>> link_ = std::make_shared<Link<AdMobListener>>();
};

class DemoUnityAds : public UnityAdsPlugin {
  public:
    void init() override {
        engine::log("Unity Ads (desktop stand-in): %s", ready() ? "ready" : "unavailable");
    }
    void setListener(UnityAdsListener* listener) override { link_->listener = listener; }
    bool isReady(const std::string& placement) override {
        return placement == "rewardedVideo" && ready() && !isDemoVideoOpen();
    }
    void show(const std::string& placement) override {
        if (!isReady(placement)) return;
        std::weak_ptr<Link<UnityAdsListener>> weak = link_;
        const bool started = playDemoVideo([weak, placement](bool completed) {
            auto link = weak.lock();
            // Both tests are needed: the first fails when the plug-in is gone, the second when no
            // listener was set or it was cleared.
            if (!link || !link->listener) return;
            link->listener->unityAdsDidFinish(
                placement, completed ? UnityAdsFinishState::Completed : UnityAdsFinishState::Skipped);
        });
        if (started && link_->listener) link_->listener->unityAdsDidStart(placement);
    }

  private:
    static bool ready() { return demoNetworkReady("ads.unity", false); }
    std::shared_ptr<Link<UnityAdsListener>> link_ = std::make_shared<Link<UnityAdsListener>>();
};

class DemoPushNotifications : public PushNotificationsPlugin {
  public:
    void init() override { engine::log("Push notifications (desktop stand-in): started, nothing is sent"); }
};

class DemoAdHost : public AdHost {
  public:
    bool showApplovinRewardAd() override { return play("ads.applovin"); }
    bool showStartAppRewardAd() override { return play("ads.startapp"); }

  private:
    static bool play(const char* key) {
        // False makes AdNetwork go on to the next network at once. A video closed early instead
        // reports failure through the callback, which also leads to the next network, but in a
        // later frame.
        if (!demoNetworkReady(key, false)) return false;
        return playDemoVideo([](bool completed) {
            if (completed)
                rewardAdSuccessCallback();
            else
                rewardAdFailedCallback();
        });
    }
};

}  // namespace

bool demoNetworkReady(const char* key, bool readyByDefault) {
    // Only the exact text "ready" counts; any other value, "Ready" included, makes the network
    // unavailable.
    return engine::Settings::getInstance().get(key, readyByDefault ? "ready" : "unavailable") == "ready";
}

bool playDemoVideo(std::function<void(bool completed)> ended) {
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    // On false, ended is dropped without being called, so the caller must act on the return value.
    if (!scene || openVideo()) return false;
    auto video = std::make_shared<DemoVideo>(std::move(ended));
    // The children are built before the layer joins the scene, because the frame callback and the
    // touch handler use countdown_ and close_ without a null check.
    video->build();
    scene->addChild(std::move(video), 200000);
    return true;
}

bool isDemoVideoOpen() {
    return openVideo() != nullptr;
}

engine::Vec2 demoVideoCloseButtonPosition() {
    DemoVideo* v = openVideo();
    // Without an open video the result is a default Vec2, so callers that need a real position
    // should ask isDemoVideoOpen first.
    return v ? v->closeButtonWorld() : engine::Vec2();
}

std::unique_ptr<AdMobPlugin> makeDemoAdMob() {
    return std::make_unique<DemoAdMob>();
}
std::unique_ptr<UnityAdsPlugin> makeDemoUnityAds() {
    return std::make_unique<DemoUnityAds>();
}
std::unique_ptr<PushNotificationsPlugin> makeDemoPushNotifications() {
    return std::make_unique<DemoPushNotifications>();
}
std::unique_ptr<AdHost> makeDemoAdHost() {
    return std::make_unique<DemoAdHost>();
}

}  // namespace ads
