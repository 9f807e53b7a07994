/*
 * Shows the hint balance and trades a watched video for one hint. The video box opens the popup,
 * its watch button schedules showRewardAd(), and the poll started there calls onReward() when the
 * reward arrives. The global issubPopupOpen switches touches and the back key between the popup
 * and the shop itself. Both the back button and the back key end in leave(), which resets the
 * shared flags before popping the scene.
 */
#include "screens/Shop_Screen.h"

#include <cstdio>
#include <string>

#include "ads/AdNetwork.h"
#include "engine/Action.h"
#include "engine/Input.h"
#include "engine/KeyValueStore.h"
#include "engine/Label.h"
#include "engine/Services.h"
#include "engine/Sprite.h"
#include "game/Globals.h"
#include "game/Hints.h"
#include "ui/Layout.h"
#include "ui/Metrics.h"
#include "ui/Navigator.h"

namespace {

constexpr engine::Color3B kBoxTextColour{103, 40, 18};
constexpr float kVideoBoxLockSeconds = 1.5f;

// The format must use exactly one int. A balance of 5 gives "05" with "%.2d" and "5" with "%d";
// snprintf cuts off whatever would not fit the buffer.
std::string formatBalance(const char* format, int value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

engine::ScenePtr Shop_Screen::createScene() {
    return ui::makeScene<Shop_Screen>();
}

std::shared_ptr<Shop_Screen> Shop_Screen::create() {
    auto screen = std::make_shared<Shop_Screen>();
    screen->initScreen();
    return screen;
}

Shop_Screen::Shop_Screen() = default;
Shop_Screen::~Shop_Screen() = default;

void Shop_Screen::initScreen() {
    auto keys = std::make_shared<engine::KeyListener>();
    keys->onKeyPressed = [this](engine::KeyCode key) {
        if (key == engine::KeyCode::Back) onBackKey();
    };
    addKeyListener(keys);
    ui::listenForTouches(*this, ui::EventTouch::First,
                         {.began = [this](engine::Vec2 point) { onTouchDown(point); }});

    // onTouchDown() ignores touches while this flag is false, so the shop has to set it for
    // itself.
    Shop_open = true;
    // Read before buildLayout(), which prints this value on the balance label.
    hint_count = game::hintBalance();
    buildLayout();
}

void Shop_Screen::buildLayout() {
    content = addChild(engine::Layer::create(), 10);
    content->setPosition(GameLayerPositionX, GameLayerPositionY);
    ui::addSprite(*content, "Setting_Bg.png", {320, 568});
    ui::addSprite(*content, "LevelScaleLayer.png", {320, 510});
    // Both texts are added as children of the box, so they follow it when the press animation
    // plays on it.
    videoBox = ui::addSprite(*content, "Shop_Box_1.png", {320, 810});
    auto boxTitle = engine::Label::createWithTTF("Hints X 1", ui::kFont, 45, engine::Size(),
                                                 engine::TextHAlign::Center, engine::TextVAlign::Center);
    boxTitle->setTextColor(kBoxTextColour);
    boxTitle->setPosition(270, 77);
    videoBox->addChild(boxTitle);
    auto boxAction = engine::Label::createWithTTF("Watch \n Video", ui::kFont, 35, engine::Size(),
                                                  engine::TextHAlign::Center, engine::TextVAlign::Center);
    boxAction->setTextColor(kBoxTextColour);
    boxAction->setPosition(482, 75);
    videoBox->addChild(boxAction);

    // The top of the screen, moved down on long devices (the tablet header stays).
    header = isPad ? ui::addSprite(*this, "IPADUPSERRN.png", ui::viewPoint(320, 1076), 10)
                   : ui::addSprite(*this, "LevelUPScreen.png", ui::viewPointTop(320, 1076), 10);
    backButton = ui::addSprite(*this, "back_btn.png", ui::viewPointTop(63, 1076), 10);
    auto heading = engine::Label::createWithTTF("Shop", ui::kFont, 60, engine::Size(),
                                                engine::TextHAlign::Center, engine::TextVAlign::Center);
    heading->setTextColor(ui::kBrown);
    heading->setPosition(ui::viewPointTop(320, 1080));
    title = addChild(heading, 10);
    balanceBox = ui::addSprite(*this, "Hint_Popup_Shop.png", ui::viewPointTop(535, 1080), 10);
    auto balance =
        engine::Label::createWithTTF(formatBalance("%.2d", hint_count), ui::kFont, 33, engine::Size(),
                                     engine::TextHAlign::Center, engine::TextVAlign::Center);
    balance->setTextColor(engine::Color3B::white());
    balance->setPosition(100, 34);
    balanceLabel = balanceBox->addChild(balance);
}

// --- Touches -----------------------------------------------------------------------------

void Shop_Screen::set_touch_on() {
    touch_lock.release();
}

void Shop_Screen::set_touch_off() {
    touch_lock.take();
}

void Shop_Screen::onTouchDown(engine::Vec2 world) {
    if (!Shop_open || touch_lock.isHeld()) return;
    if (issubPopupOpen) {
        if (ui::tapped(touch_lock, closeButton, world)) {
            ui::press(touch_lock, closeButton);
            // Cleared at once, not when the slide ends, so the next touch or back key is already
            // meant for the shop and not for a popup on its way out.
            issubPopupOpen = false;
            videoPopup.slideOut();
        } else if (ui::tapped(touch_lock, watchButton, world)) {
            ui::press(touch_lock, watchButton);
            issubPopupOpen = false;
            // Back to its parked place: at a lower height the dimmed backdrop
            // would still cover the top of a long screen.
            videoPopup.slideOut();
            ui::later(*this, "showRewardAd", [this] { showRewardAd(); });
        }
        // A touch that misses both buttons ends here too, so the back button and the video box
        // cannot react under the open popup.
        return;
    }
    if (ui::tapped(touch_lock, backButton, world)) {
        // The lock is taken by hand because leave() must follow the pulse in the same sequence;
        // the scene is popped only after the animation has played.
        touch_lock.take(ui::kLockSeconds);
        backButton->runAction(
            engine::sequence({ui::pressAnimation(), engine::callFunc([this] { leave(); })}));
        return;
    }
    if (ui::tapped(touch_lock, videoBox, world, true)) {
        ui::press(touch_lock, videoBox, kVideoBoxLockSeconds);
        engine::playEffect("tap button.mp3");
        video_layer_Create(1);
    }
}

// Takes one step back at a time: the first press closes an open popup, the next one leaves the
// shop. The touch lock is not asked here, so this can run while a button is still pulsing.
void Shop_Screen::onBackKey() {
    if (issubPopupOpen) {
        issubPopupOpen = false;
        videoPopup.slideOut();
        return;
    }
    leave();
}

void Shop_Screen::leave() {
    // Without this guard the shop would ask for a second pop, although only its own scene is meant
    // to go.
    if (left_) return;  // the back key during the back button's pulse
    left_ = true;
    Shop_open = false;
    issubPopupOpen = false;
    UpdateBool = true;
    // A video is still awaited. Stopping the poll drops its callbacks, which use this screen, and
    // the stored result is set to 0 and flushed so that a later reader finds no reward left over.
    // With no poll running the stored value is not touched.
    if (video_poll.isRunning()) {
        video_poll.stop();
        auto& store = engine::KeyValueStore::getInstance();
        store.setIntegerForKey(ui::kReceivedVideoKey, 0);
        store.flush();
    }
    ui::pop();
}

// --- Video popup and reward ----------------------------------------------------------------

void Shop_Screen::video_layer_Create(int tag) {
    // Removes the popup of an earlier opening. watchButton and closeButton point into that popup,
    // so both are set again below for the new one.
    videoPopup.remove();
    issubPopupOpen = true;
    videoPopup = ui::ParkedPopup::build(*this);
    engine::Layer& layer = *videoPopup.layer();
    ui::addSprite(layer, "watch_vedio_popup.png", {320, 568});
    watchButton = ui::addSprite(layer, "Watch_Now_Btn.png", {215, 425}, 0, tag);
    closeButton = ui::addSprite(layer, "Watch_Close_Btn.png", {435, 425});
    videoPopup.slideIn();
}

// Each request starts the poll with two callbacks: the first reads the ad's state, the second
// credits the reward. No callback for a failure is passed, so the balance then stays as it is.
void Shop_Screen::showRewardAd() {
    AdNetwork::getInstance()->showRewardAd();
    video_poll.start([] { return AdNetwork::getInstance()->getRewardAdState(); }, [this] { onReward(); });
}

void Shop_Screen::onReward() {
    hint_count = game::addHints(1);
    balanceLabel->setString(formatBalance("%d", hint_count));
    // The watch press has already closed the popup, but the player may have opened it again while
    // the video was pending, so it is closed once more.
    issubPopupOpen = false;
    videoPopup.slideOut();
}
