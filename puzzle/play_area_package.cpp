// Package completion: the move to the next sub-package after the first
// completion of a sub-package's 20th puzzle, the package panel in its
// first-time and repeat forms with its buttons, and the share of a
// screenshot of the panel, rewarded with 10 hints.

#include <cstdio>
#include <memory>
#include <string>

#include "app/AppState.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Services.h"
#include "engine/Sprite.h"
#include "game/Globals.h"
#include "game/Hints.h"
#include "game/Progress.h"
#include "host/CommanBridge.h"
#include "puzzle/CompletionRules.h"
#include "puzzle/play_area.h"
#include "quests/Achievements.h"
#include "ui/Navigator.h"

namespace {

constexpr const char* kFont = "Cubano-Regular.ttf";
constexpr engine::Color3B kPanelBrown{91, 43, 8};
constexpr float kParkedY = 2600.0f;
constexpr int kNextTag = 0;
constexpr int kLevelButtonTag = 200;
constexpr int kPackageAction = 60;
constexpr const char* kPackageNames[] = {"", "Easy", "Normal", "Hard", "Extreme", "Variety"};

const char* packageName(int package) {
    return package >= 1 && package <= 5 ? kPackageNames[package] : "";
}
const char* subPackageTitle(int subPackage) {
    return subPackage >= 0 && subPackage <= 8 ? Sub_name_head[subPackage] : "";
}

std::string completedTitle(int subPackage) {
    return std::string(subPackageTitle(subPackage)) + " Completed";
}

std::string completeText(int package, int subPackage) {
    return std::string("Complete ") + packageName(package) + " \n     " + subPackageTitle(subPackage);
}

void moveOn() {
    const PackagePosition next = moveOnFrom({lavel_int, sub_level_int});
    lavel_int = next.package;
    sub_level_int = next.subPackage;
}

// The loading screen (which goes on to the package screen), replacing this one.
void leaveToPackageScreen() {
    AdWhichDisplay = 1;
    ui::open(ui::kLoadingScreen, ui::kFadeSeconds);
}

}  // namespace

// --- Moving on ------------------------------------------------------------------------------------

void play_area::Open_Next_Package() {
    const int L = lavel_int, S = sub_level_int;
    if (game::unlockedSubPackage(L) <= S) game::storeInt(game::levelInfoKey(L), S + 1);
    moveOn();
    unlockAchievementNumber(packageAchievementFor(lavel_int, game::unlockedSubPackage(lavel_int)));
}

// --- The package panel -------------------------------------------------------------------------------

void play_area::packege_layer_Create(int form) {
    issubPopupOpen = true;
    action_int = kPackageAction;
    if (packege_layer) packege_layer->removeFromParent();

    auto layer = engine::Layer::create();
    layer->setPosition(GameLayerPositionX, kParkedY);
    packege_layer = addChild(layer, 10);
    packege_layer->runAction(engine::moveTo(0.5f, {GameLayerPositionX, GameLayerPositionY}));

    auto backdrop = engine::Sprite::create("blank_bg.png");
    backdrop->setPosition(320, 568);
    backdrop->setScale(BackgroundScale);
    packege_layer->addChild(backdrop);
    char image[48];
    std::snprintf(image, sizeof image, "Package_complate_%d.png", form);
    auto panel = engine::Sprite::create(image);
    panel->setPosition(320, 568);
    packege_image = packege_layer->addChild(panel);

    auto share = engine::Sprite::create("Package_complate_shar_btn.png");
    share->setPosition(320, 257);
    share->setVisible(false);
    packege_share_btn = packege_layer->addChild(share);

    const bool lastPuzzle = lavel_int == 3 && sub_level_int == 8 && Sub_level_sub_int == 20;
    auto next = engine::Sprite::create(lastPuzzle ? "Package_complate_Level_Btn.png"
                                                  : "Package_complate_next_btn.png");
    next->setPosition(320, 485);
    packege_next_btn = packege_layer->addChild(next, 0, lastPuzzle ? kLevelButtonTag : kNextTag);

    auto title = engine::Label::createWithTTF(completedTitle(sub_level_int), kFont, 38);
    title->setAnchorPoint({0.5f, 0.5f});
    title->enableShadow({0, 0, 0, 255}, {-2, -1}, 2);
    title->setPosition(302, 906);
    packege_title = packege_layer->addChild(title);

    auto close = engine::Sprite::create("hidden_word_close_btn.png");
    close->setPosition(560, 899);
    packege_close_btn = packege_layer->addChild(close);

    auto congrats =
        engine::Label::createWithTTF("Congratulations", kFont, 58, {500, 0}, engine::TextHAlign::Left);
    congrats->setPosition(317, 575);
    congrats->setTextColor(kPanelBrown);
    congrats->setVisible(false);
    packege_congrats = packege_layer->addChild(congrats);

    // The first-time form names the sub-package just completed: the position
    // has already moved on (possibly into the next package).
    const int namedPackage = form == 1 ? replay_lavel_int : lavel_int;
    const int namedSubPackage = form == 1 ? replay_sub_level_int : sub_level_int;
    auto complete = engine::Label::createWithTTF(completeText(namedPackage, namedSubPackage), kFont, 55);
    complete->setPosition(320, 447);
    complete->setTextColor(kPanelBrown);
    complete->setVisible(false);
    packege_complete = packege_layer->addChild(complete);

    if (form == 1) {
        packege_share_btn->setVisible(true);
        packege_title->setString(completedTitle(sub_level_int == 1 ? 8 : sub_level_int - 1));
    } else {
        moveOn();
        packege_congrats->setVisible(true);
        packege_complete->setVisible(true);
        packege_next_btn->setPosition(315, 290);
    }
}

void play_area::packagePanelTouch(engine::Vec2 world) {
    if (touch_lock || isShareRunning || !packege_layer) return;
    auto takeLock = [this] {
        touch_lock = true;
        scheduleOnce([this](float) { touch_true(); }, 0.8f, "touch_true");
    };

    if (hits(packege_close_btn, world)) {
        takeLock();
        playPressAnimation(packege_close_btn);
        issubPopupOpen = false;
        if (packege_next_btn->getTag() == kNextTag)
            leaveToPackageScreen();
        else
            ui::open(ui::kHomeScreen, ui::kFadeSeconds);
        return;
    }
    if (packege_share_btn->isVisible() && hits(packege_share_btn, world)) {
        CommanBridge::getInstance()->showLoadingBar();
        takeLock();
        engine::Sprite* share = packege_share_btn;
        share->runAction(engine::sequence({
            engine::scaleTo(0.1f, 0.9f, 1.0f),
            engine::scaleTo(0.1f, 1.0f, 0.9f),
            engine::scaleTo(0.1f, 1.0f),
            engine::hide(),
        }));
        // The capture may finish after this screen has gone: it then does nothing.
        std::weak_ptr<engine::Node> self = shared_from_this();
        isShareRunning = true;
        engine::captureScreen(
            [self](bool succeeded, const std::string& path) {
                if (auto screen = self.lock())
                    static_cast<play_area*>(screen.get())->afterCaptured(succeeded, path);
            },
            "Saved_Image.png");
        return;
    }
    if (hits(packege_next_btn, world)) {
        takeLock();
        if (packege_next_btn->getTag() == kNextTag) {
            playPressAnimation(packege_next_btn);
            scheduleAction(kPackageAction);
        } else {
            issubPopupOpen = false;
            leaveToPackageScreen();
        }
    }
}

// --- Sharing -------------------------------------------------------------------------------------------

void play_area::afterCaptured(bool succeeded, const std::string& path) {
    if (!succeeded) {
        // Nothing to share and nothing earned: the sharing state ends and the
        // panel's buttons work again, the share button included.
        CommanBridge::getInstance()->shareDone();
        if (packege_share_btn) {
            packege_share_btn->stopAllActions();
            packege_share_btn->setScale(1.0f);
            packege_share_btn->setVisible(true);
        }
        return;
    }
    CommanBridge::getInstance()->SharePhotoPakageComplate(path);
    scheduleOnce([this](float) { Change_After_Sharing(); }, 1.0f, "Change_After_Sharing");
}

void play_area::Change_After_Sharing() {
    game::addHints(10);
    if (!packege_layer) return;
    packege_image->setTexture("Package_complate_2.png");
    packege_congrats->setVisible(true);
    packege_complete->setVisible(true);
    packege_next_btn->setPosition(315, 290);
}

void play_area::actionNextSubPackage() {
    issubPopupOpen = false;
    Sub_level_sub_int = 1;
    engine::Director::getInstance().replaceScene(play_area::createScene(), 0.5f);
}
