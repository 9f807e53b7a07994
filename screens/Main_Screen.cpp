/*
 * Builds the home screen and turns taps and the back key into a screen change, a service call or a
 * panel sliding in or out. A touch goes to the home buttons or to the open panel depending on the
 * flag issubPopupOpen, while popup_code_ says which panel or action is meant. Taps that concern a
 * panel mostly set popup_code_ and schedule Scale_Layer, which reads the code when it fires, so
 * the code must be set by then. Two guards work side by side: the touch listener's enabled flag,
 * and the tap lock for the bar and panel buttons.
 */
#include "screens/Main_Screen.h"

#include <algorithm>
#include <cstdio>

#include "daily/DailyState.h"
#include "engine/Action.h"
#include "engine/KeyValueStore.h"
#include "engine/Services.h"
#include "game/Globals.h"
#include "game/Progress.h"
#include "host/CommanBridge.h"
#include "host/HostSettings.h"
#include "quests/PlayServiceBridge.h"
#include "ui/Layout.h"
#include "ui/Navigator.h"

namespace {

constexpr const char* kSparkle = "particle_sparkle.mp3";
// Daily and lock panels wait at this height above the screen, the services panel at the one below,
// until slideIn brings them into view.
constexpr float kParkedAbove = 2336.0f;
constexpr float kParkedBelow = -2500.0f;

// The home screen's squeeze of a tapped button or title.
engine::ActionPtr squeeze() {
    // The scales are absolute, so the sprite ends at 1.0 after 0.4 s whatever its scale was
    // before.
    return engine::sequence({engine::scaleTo(0.2f, 0.9f), engine::scaleTo(0.2f, 1.0f)});
}

using ui::addSprite;
using ui::hits;

}  // namespace

engine::ScenePtr Main_Screen::createScene() {
    return ui::makeScene<Main_Screen>();
}

std::shared_ptr<Main_Screen> Main_Screen::create() {
    auto screen = std::make_shared<Main_Screen>();
    screen->init();
    return screen;
}

// Order matters here: the daily unlock has to precede daily_layer_Create, which reads daily_unlock
// once, and the touch listener must exist before set_touch_on is scheduled.
bool Main_Screen::init() {
    using engine::Vec2;
    using ui::viewPoint;

    // 1. Input. Touches stay off for the first second.
    auto keys = std::make_shared<engine::KeyListener>();
    // The one-second touch delay does not cover the keys: the back key answers as soon as the
    // screen is built.
    keys->onKeyPressed = [this](engine::KeyCode key) { onKeyPressed(key); };
    addKeyListener(std::move(keys));
    // The pointer is kept because set_touch_on and disableTouch switch this listener through it.
    touch_listener_ = ui::listenForTouches(*this, ui::EventTouch::Last,
                                           {.began = [this](engine::Vec2 point) { touchBegan(point); }});
    touch_listener_->enabled = false;

    // 2. Daily unlock by package progress.
    daily::applyUnlock(game::unlockedSubPackage(2), game::unlockedSubPackage(3));

    // 3. Backdrop and bar panel.
    addSprite(*this, "main_screen_bg.png", viewPoint(320, 568));
    addSprite(*this, isPad ? "IPADButton_Penal.png" : "Button_Penal.png", viewPoint(318, 95));

    // 4. Bar buttons: 1 to 6 rise into place one after the other; 7 is parked
    // off-screen; 8 is the daily button near the top.
    static constexpr float kBarX[6] = {55, 160, 265, 370, 475, 580};
    for (int j = 1; j <= 8; ++j) {
        char picture[40];
        std::snprintf(picture, sizeof picture, "main_screen_btn_%d.png", j);
        auto* button = addSprite(*this, picture, {});
        bar_btn_[j - 1] = button;
        // Each button starts 300 units under its place and waits 0.1 s longer than its left
        // neighbour: button 1 starts at 1.1 s, button 6 at 1.6 s and arrives at 1.9 s.
        if (j <= 6) {
            const Vec2 place = viewPoint(kBarX[j - 1], 105);
            button->setPosition(place - Vec2(0, 300));
            button->runAction(engine::sequence(
                {engine::delayTime(1.0f + 0.1f * static_cast<float>(j)), engine::moveTo(0.3f, place)}));
        } else {
            const float x = j == 7 ? -200.0f : 580.0f;
            button->setPosition(ui::viewPointTop(x, 1070));
        }
    }
    // Index 7 is button 8, the daily one; the picture is its child and so moves and squeezes with
    // it.
    addSprite(*bar_btn_[7], "daily_set.png", {80, 75});

    // 5. Package buttons with the number of completed sub-packages.
    static constexpr Vec2 kPackageStart[3] = {{-500, 365}, {1140, 365}, {310, 365}};
    for (int i = 1; i <= 3; ++i) {
        char picture[24];
        std::snprintf(picture, sizeof picture, "level_%d.png", i);
        auto* button = addSprite(*this, picture, viewPoint(kPackageStart[i - 1].x, kPackageStart[i - 1].y));
        package_btn_[i - 1] = button;
        // The saved value is the highest unlocked sub-package, so the completed count is one less:
        // 4 shows "3/8", 9 shows "8/8", and 0 shows "0/8" instead of a negative count.
        const int unlocked = game::unlockedSubPackage(i);
        char text[24];
        std::snprintf(text, sizeof text, "%d/%d", unlocked > 0 ? unlocked - 1 : 0, 8);
        auto* label = button->addChild(engine::Label::createWithTTF(text, ui::kFont, 33));
        label->setTextColor(engine::Color3B::white());
        label->setPosition(207, 57);
        package_text_[i - 1] = label;
    }
    // Packages 1 and 2 start beyond the left and right edges and slide in; the third starts in the
    // middle, so it is hidden by its scale until Entery_Effect grows it.
    package_btn_[2]->setScale(0.0f);

    // 6. Titles pop in: title_1 after 1 s, the other after 1.5 s.
    title_ = addSprite(*this, "main_screen_title.png", viewPoint(370, 795));
    title_1_ = addSprite(*this, "main_screen_title_1.png", viewPoint(270, 950));
    // Scale 0 hides a title during its delay; the zero-length step then jumps it to double size,
    // from where it shrinks to normal in 0.5 s.
    for (auto [sprite, delay] : {std::pair{title_1_, 1.0f}, std::pair{title_, 1.5f}}) {
        sprite->setScale(0.0f);
        sprite->runAction(engine::sequence({engine::delayTime(delay), engine::scaleTo(0.0f, 2.0f),
                                            engine::easeBackIn(engine::scaleTo(0.5f, 1.0f))}));
    }

    // 7. Play.
    play_btn_ = addSprite(*this, "mainscreen_play.png", viewPoint(320, 365));
    play_btn_->setScale(0.0f);

    // 8. Entrance and touch after 1 s.
    scheduleOnce([this](float) { Entery_Effect(); }, 1.0f, "Entery_Effect");
    // Touch comes on as the entrance begins, not when it ends.
    scheduleOnce([this](float) { set_touch_on(); }, 1.0f, "set_touch_on");

    // 9. The music starts silent; only the audio switch, the return to the
    // foreground or the host's volume-on raise it.
    engine::playBackgroundMusic("bg_music.mp3", true);
    engine::setBackgroundMusicVolume(0.0f);

    // 10, 11. Day stamp and the daily date globals.
    const std::tm today = engine::localTimeOf(engine::wallClockNow());
    // Both calls get the same clock reading, so the stamp and the daily date cannot fall on
    // different sides of midnight.
    game::stampDay(today);
    daily::setDate(today);

    // 12. Panels and the sign-button check.
    daily_layer_Create();
    // The check uses sign_btn_ without a null test. That holds because its first run is 0.05 s
    // away and Play_pop_Open creates the button before init returns.
    schedule([this](float) { Conection_Chack(); }, 0.05f, engine::Node::kRepeatForever, 0.05f,
             "Conection_Chack");
    Play_pop_Open();
    return true;
}

void Main_Screen::Entery_Effect() {
    using engine::Vec2;
    using ui::viewPoint;
    // Play rises from y 365 to 525 while growing from nothing, and is in place 0.8 s after this
    // call.
    play_btn_->runAction(engine::sequence(
        {engine::delayTime(0.5f),
         engine::spawn({engine::moveTo(0.3f, viewPoint(320, 525)), engine::scaleTo(0.3f, 1.0f)})}));
    auto pulse = engine::sequence({engine::scaleTo(0.3f, 0.7f), engine::scaleTo(0.3f, 1.0f)});
    // This runs beside the entrance above. Its first wait of 1.2 s outlasts those 0.8 s, so the
    // two never change the scale at the same time. One round takes 3.4 s: 1.2 waiting, two pulses
    // of 0.6, then 1.0 waiting.
    play_btn_->runAction(engine::repeatForever(
        engine::sequence({engine::delayTime(1.2f), engine::repeat(pulse, 2), engine::delayTime(1.0f)})));

    // The heights equal the starting ones, so these two packages move only sideways.
    const Vec2 packageEnd[2] = {viewPoint(155, 365), viewPoint(490, 365)};
    for (int i = 0; i < 2; ++i) {
        package_btn_[i]->runAction(engine::sequence(
            {engine::delayTime(0.3f), engine::easeElasticOut(engine::moveTo(1.0f, packageEnd[i]), 0.3f)}));
    }
    package_btn_[2]->runAction(engine::sequence(
        {engine::delayTime(0.5f),
         engine::spawn({engine::moveTo(0.3f, viewPoint(310, 255)), engine::scaleTo(0.3f, 1.0f)})}));
}

void Main_Screen::set_touch_on() {
    touch_listener_->enabled = true;
}

// Only a title tap schedules touch to come back. After Play or a package button it stays off, as
// another screen is being opened.
void Main_Screen::disableTouch() {
    touch_listener_->enabled = false;
}

// The listener is null until init has run, which counts as disabled.
bool Main_Screen::touchEnabled() const {
    return touch_listener_ != nullptr && touch_listener_->enabled;
}

void Main_Screen::touch_bool() {
    tap_lock_.release();
}

// Counts up from 1 for each package whose saved value has passed 8. With values 9, 4 and 1,
// lavel_int becomes 2 and sub_level_int 4.
void Main_Screen::Chack_Layer() {
    lavel_int = 1;
    for (int i = 1; i <= 3; ++i) {
        if (game::unlockedSubPackage(i) > 8) ++lavel_int;
    }
    // Saved values pick the puzzle: kept within the packages' 8 x 20.
    sub_level_int = std::clamp(game::unlockedSubPackage(lavel_int), 1, 8);
    // Needs the two globals set just above, so it must come last. The clamp turns a saved 0 into 1
    // and a 21 into 20.
    Sub_level_sub_int = std::clamp(game::unlockedPuzzle(lavel_int, sub_level_int), 1, 20);
}

void Main_Screen::startPlay() {
    Chack_Layer();
    ui::open(ui::kPuzzleScreen, ui::kFadeSeconds);
}

// An open shop swallows the touch before either branch. The lock panel lies over the daily panel
// with issubPopupOpen still true, so its taps go to touchPanel too.
void Main_Screen::touchBegan(engine::Vec2 point) {
    if (Shop_open) return;
    if (issubPopupOpen) {
        touchPanel(point);
    } else {
        touchHome(point);
    }
}

void Main_Screen::touchHome(engine::Vec2 point) {
    if (hits(title_, point) || hits(title_1_, point)) {
        disableTouch();
        // Touch stays off for 0.6 s, longer than the 0.4 s squeeze, so a second tap cannot start
        // another squeeze over a running one.
        scheduleOnce([this](float) { set_touch_on(); }, 0.6f, "set_touch_on");
        title_->runAction(squeeze());
        title_1_->runAction(squeeze());
        return;
    }
    if (hits(play_btn_, point)) {
        disableTouch();
        engine::playEffect(kSparkle);
        play_btn_->runAction(squeeze());
        startPlay();
        return;
    }
    for (int i = 1; i <= 3; ++i) {
        if (!hits(package_btn_[i - 1], point)) continue;
        disableTouch();
        engine::playEffect(kSparkle);
        package_btn_[i - 1]->runAction(squeeze());
        // The package number is set before the loading screen opens, since that screen change
        // carries no argument for it.
        lavel_int = i;
        AdWhichDisplay = 1;
        ui::open(ui::kLoadingScreen, ui::kFadeSeconds);
        return;
    }
    // Stands below the title, Play and package tests on purpose of order: those still react while
    // the lock is held or a share is running, and just the bar buttons are blocked.
    if (tap_lock_ || isShareRunning) return;
    for (int j = 1; j <= 8; ++j) {
        // Button 7 is parked off-screen and barAction has no case for it.
        if (j == 7 || !hits(bar_btn_[j - 1], point)) continue;
        // One second outlasts both the squeeze and the 0.3 s wait before the daily panel opens.
        // Scale_Layer toggles that panel, so a second tap in between could undo the first.
        tap_lock_.take(1.0f);
        engine::playEffect(kSparkle);
        bar_btn_[j - 1]->runAction(squeeze());
        barAction(j);
        return;
    }
}

void Main_Screen::barAction(int j) {
    auto& bridge = *CommanBridge::getInstance();
    switch (j) {
        case 1:
            ui::open(ui::kSettingsScreen, ui::kFadeSeconds);
            break;
        case 2:
            bridge.showMoreApps();
            break;
        case 3:
            bridge.LikeFaceBookPage();
            break;
        case 4:
            bridge.openShareGameLink(host::storePage());
            PlayServiceBridge::getInstance()->unlockAchievement("Share It");
            break;
        case 5:
            // Scale_Layer picks the panel by this code, so it is set before the call is scheduled.
            popup_code_ = kServicesPanel;
            ui::later(*this, "Scale_Layer", [this] { Scale_Layer(); });
            break;
        case 6:
            ui::push(ui::kShopScreen);
            break;
        case 8:
            popup_code_ = kDailyPanel;
            ui::later(
                *this, "Scale_Layer", [this] { Scale_Layer(); }, 0.3f);
            break;
        default:
            break;
    }
}

void Main_Screen::touchPanel(engine::Vec2 point) {
    // Every panel button: the convention's press (lock for 0.8 s, animation).
    auto pressed = [this, point](engine::Sprite* button) {
        // A hit also takes the lock and starts the animation, so call this just for buttons whose
        // hit is then handled. The callers stop at the first hit.
        if (!ui::tapped(tap_lock_, button, point)) return false;
        ui::press(tap_lock_, button);
        return true;
    };
    auto closeLater = [this] { ui::later(*this, "Scale_Layer", [this] { Scale_Layer(); }); };
    switch (popup_code_) {
        case kDailyPanel:
            if (pressed(daily_close_btn_)) {
                closeLater();
                return;
            }
            for (int k = 1; k <= 3; ++k) {
                auto* button = daily_btn_[k - 1];
                if (!pressed(button)) continue;
                // Buttons 2 and 3 can lead to the lock panel, which makes kDailyLock the current
                // code; the next tap is then tested against its OK button.
                if (k >= 2 && button->getTag() == kLockedTag) {
                    daily_lock_Create(k);
                } else {
                    // Changing the code first makes the delayed Scale_Layer open the puzzle
                    // instead of closing the panel.
                    popup_code_ = kOpenDaily;
                    daily_level = k;
                    closeLater();
                }
                return;
            }
            break;
        case kDailyLock:
            if (pressed(daily_lock_ok_btn_)) closeLater();
            break;
        case kServicesPanel: {
            auto& services = *PlayServiceBridge::getInstance();
            if (pressed(sign_btn_)) {
                // The tag, kept current by Conection_Chack, decides between connecting and
                // disconnecting. The panel stays open, and the button changes once a later check
                // sees the new status.
                if (sign_btn_->getTag() == kSignedOutTag) {
                    services.connect();
                } else {
                    services.disconnect();
                }
            } else if (pressed(achievements_btn_)) {
                services.showAchievements();
            } else if (pressed(leaderboards_btn_)) {
                services.showAllLeaderboards();
            } else if (pressed(play_pop_close_btn_)) {
                closeLater();
            }
            break;
        }
        default:
            break;
    }
}

void Main_Screen::Scale_Layer() {
    switch (popup_code_) {
        case kOpenDaily:
            // The flag is not a member of this class and can outlive the screen; left true, a new
            // home screen would send its touches to touchPanel.
            issubPopupOpen = false;
            ui::open(ui::kDailyPuzzleScreen, ui::kFadeSeconds);
            break;
        case kDailyPanel:
            // One code serves for opening and closing: the flag flips first, and its new value
            // chooses the direction.
            issubPopupOpen = !issubPopupOpen;
            if (issubPopupOpen) {
                daily_panel_.slideIn();
            } else {
                daily_panel_.slideOut();
            }
            break;
        case kDailyLock:
            // The daily panel is still open underneath, so the code goes back to it and
            // issubPopupOpen stays true. The next close tap then flips it to false.
            popup_code_ = kDailyPanel;
            daily_lock_panel_.slideOut();
            break;
        case kServicesPanel:
            issubPopupOpen = !issubPopupOpen;
            if (issubPopupOpen) {
                services_panel_.slideIn();
            } else {
                services_panel_.slideOut();
            }
            break;
        default:
            break;
    }
}

void Main_Screen::daily_layer_Create() {
    auto& store = engine::KeyValueStore::getInstance();
    daily_panel_ = ui::ParkedPopup::build(*this, kParkedAbove);
    engine::Layer& panel = *daily_panel_.layer();
    addSprite(panel, "daily_level_board.png", {320, 568});
    daily_close_btn_ = addSprite(panel, "hidden_word_close_btn.png", {555, 860});
    static constexpr float kButtonY[3] = {580, 450, 320};
    static constexpr float kStarX[3] = {250, 325, 400};
    for (int k = 1; k <= 3; ++k) {
        char picture[32];
        std::snprintf(picture, sizeof picture, "daily_level_%d.png", k);
        auto* button = addSprite(panel, picture, {320, kButtonY[k - 1]});
        button->setTag(k);
        daily_btn_[k - 1] = button;
        const engine::Size size = button->getContentSize();
        // The unlock state is read once, while building. A locked button gets a lock, a dark cover
        // and kLockedTag in place of its number, and no stars.
        if (daily_unlock[k] != 1) {
            auto* lock = addSprite(*button, "LOCK.png", {300, 65});
            lock->setAnchorPoint({0.0f, 0.5f});
            auto* cover = addSprite(*button, "daily_level_black.png", {size.width / 2, size.height / 2});
            cover->setOpacity(170);
            button->setTag(kLockedTag);
            continue;
        }
        // A rating of 2 shows three empty stars with the first two filled; a rating of 4 fills all
        // three and uses the medal pictures in the middle. With 0 just the empty ones are added.
        const int rating = store.getIntegerForKey(daily::ratingKey(k));
        for (int slot = 1; slot <= 3; ++slot) {
            const bool medal = rating == 4 && slot == 2;
            const float x = kStarX[slot - 1];
            addSprite(*button, medal ? "level_penal_star_1_1.png" : "level_penal_star.png", {x, 70})
                ->setScale(0.5f);
            if (rating == 0) continue;
            auto* filled =
                addSprite(*button, medal ? "level_penal_star_1_2.png" : "level_penal_star_1.png", {x, 60});
            filled->setScale(0.5f);
            filled->setVisible(rating >= slot);
        }
    }
}

void Main_Screen::daily_lock_Create(int level) {
    popup_code_ = kDailyLock;
    // The OK button slides the old lock panel out without removing it, so it is removed here;
    // otherwise one more would remain after each tap on a locked button.
    daily_lock_panel_.remove();
    daily_lock_panel_ = ui::ParkedPopup::build(*this, kParkedAbove);
    char picture[32];
    std::snprintf(picture, sizeof picture, "daily_lock_%d.png", level);
    addSprite(*daily_lock_panel_.layer(), picture, {320, 568});
    daily_lock_ok_btn_ = addSprite(*daily_lock_panel_.layer(), "daily_lock_ok_btn.png", {315, 443});
    daily_lock_panel_.slideIn();
}

void Main_Screen::Play_pop_Open() {
    services_panel_ = ui::ParkedPopup::build(*this, kParkedBelow);
    engine::Layer& panel = *services_panel_.layer();
    addSprite(panel, "play_popup.png", {320, 568});
    // Starts as signed out; the first connection check corrects picture and tag if the player is
    // already signed in.
    sign_btn_ = addSprite(panel, "Sign-in_Btn.png", {325, 722}, 0, kSignedOutTag);
    achievements_btn_ = addSprite(panel, "achivements_btn.png", {317, 533});
    leaderboards_btn_ = addSprite(panel, "laderboard_btn.png", {317, 350});
    play_pop_close_btn_ = addSprite(panel, "hidden_word_close_btn.png", {555, 865});
}

void Main_Screen::Conection_Chack() {
    const bool signedIn = PlayServiceBridge::getInstance()->getConnectStatus();
    const char* picture = signedIn ? "Sign-Out_Btn.png" : "Sign-in_Btn.png";
    // Changing the picture looks it up again; only do it on a change.
    if (sign_btn_->getTextureName() != picture) sign_btn_->setTexture(picture);
    // Written on each run, unlike the picture, because touchPanel reads the tag to choose its
    // action.
    sign_btn_->setTag(signedIn ? kSignedInTag : kSignedOutTag);
}

void Main_Screen::onKeyPressed(engine::KeyCode key) {
    if (key != engine::KeyCode::Back) return;
    // With a panel open, the back key acts like its close or OK button: Scale_Layer follows the
    // current code, so from the lock panel it returns to the daily panel. It does not consult the
    // tap lock.
    if (issubPopupOpen) {
        ui::later(*this, "Scale_Layer2", [this] { Scale_Layer(); });
    } else {
        CommanBridge::getInstance()->showExitDialog();
    }
}
