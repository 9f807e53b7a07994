// Package completion: the move to the next sub-package after the first
// completion of a sub-package's 20th puzzle, the package panel in its
// first-time and repeat forms with its buttons, and the share of a
// screenshot of the panel, rewarded with 10 hints.

#include <cstdio>
#include <memory>
#include <string>

#include "engine/Action.h"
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
#include "ui/Button.h"
#include "ui/Layout.h"
#include "ui/Metrics.h"
#include "ui/Navigator.h"

namespace {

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
    const puzzle::PackagePosition next = puzzle::moveOnFrom({lavel_int, sub_level_int});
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
    quests::unlockAchievementNumber(
        quests::packageAchievementFor(lavel_int, game::unlockedSubPackage(lavel_int)));
}

// --- The package panel -------------------------------------------------------------------------------

void play_area::packege_layer_Create(int form) {
    issubPopupOpen = true;
    action_int = kPackageAction;
    PackagePanel& panel = packagePanel;
    panel.popup.remove();
    panel.popup = ui::ParkedPopup::build(*this);
    panel.popup.slideIn();
    engine::Layer& layer = *panel.popup.layer();

    char image[48];
    std::snprintf(image, sizeof image, "Package_complate_%d.png", form);
    panel.image = ui::addSprite(layer, image, {320, 568});
    panel.share = ui::addSprite(layer, "Package_complate_shar_btn.png", {320, 257});
    panel.share->setVisible(false);

    // At the progression's last puzzle (the repeat form, before it moves on)
    // the level button. The position alone is not enough: a first completion
    // of Hard's seventh sub-package has already moved it to the eighth while
    // the puzzle number is still 20.
    const bool lastPuzzle = lavel_int == 3 && sub_level_int == 8 && Sub_level_sub_int == 20 &&
                            completion.replay_sub_level_int == 8;
    panel.next =
        ui::addSprite(layer, lastPuzzle ? "Package_complate_Level_Btn.png" : "Package_complate_next_btn.png",
                      {320, 485}, 0, lastPuzzle ? kLevelButtonTag : kNextTag);

    auto title = engine::Label::createWithTTF(completedTitle(sub_level_int), ui::kFont, 38);
    title->setAnchorPoint({0.5f, 0.5f});
    title->enableShadow({0, 0, 0, 255}, {-2, -1}, 2);
    title->setPosition(302, 906);
    panel.title = layer.addChild(title);

    panel.close = ui::addSprite(layer, "hidden_word_close_btn.png", {560, 899});

    auto congrats =
        engine::Label::createWithTTF("Congratulations", ui::kFont, 58, {500, 0}, engine::TextHAlign::Left);
    congrats->setPosition(317, 575);
    congrats->setTextColor(ui::kBrown);
    congrats->setVisible(false);
    panel.congrats = layer.addChild(congrats);

    // The first-time form names the sub-package just completed: the position
    // has already moved on (possibly into the next package).
    const int namedPackage = form == 1 ? completion.replay_lavel_int : lavel_int;
    const int namedSubPackage = form == 1 ? completion.replay_sub_level_int : sub_level_int;
    auto complete = engine::Label::createWithTTF(completeText(namedPackage, namedSubPackage), ui::kFont, 55);
    complete->setPosition(320, 447);
    complete->setTextColor(ui::kBrown);
    complete->setVisible(false);
    panel.complete = layer.addChild(complete);

    if (form == 1) {
        panel.share->setVisible(true);
        panel.title->setString(completedTitle(sub_level_int == 1 ? 8 : sub_level_int - 1));
    } else {
        moveOn();
        panel.congrats->setVisible(true);
        panel.complete->setVisible(true);
        panel.next->setPosition(315, 290);
    }
}

void play_area::packagePanelTouch(engine::Vec2 world) {
    PackagePanel& panel = packagePanel;
    if (isShareRunning || !panel.popup) return;

    if (ui::tapped(touch_lock, panel.close, world)) {
        ui::press(touch_lock, panel.close);
        issubPopupOpen = false;
        if (panel.next->getTag() == kNextTag)
            leaveToPackageScreen();
        else
            ui::open(ui::kHomeScreen, ui::kFadeSeconds);
        return;
    }
    if (ui::tapped(touch_lock, panel.share, world)) {
        CommanBridge::getInstance()->showLoadingBar();
        touch_lock.take(ui::kLockSeconds);
        panel.share->runAction(engine::sequence({ui::pressAnimation(), engine::hide()}));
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
    if (ui::tapped(touch_lock, panel.next, world)) {
        if (panel.next->getTag() == kNextTag) {
            ui::press(touch_lock, panel.next);
            scheduleAction(kPackageAction);
        } else {
            touch_lock.take(ui::kLockSeconds);  // the level button leaves at once, without the press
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
        if (packagePanel.share) {
            packagePanel.share->stopAllActions();
            packagePanel.share->setScale(1.0f);
            packagePanel.share->setVisible(true);
        }
        return;
    }
    CommanBridge::getInstance()->SharePhotoPakageComplate(path);
    scheduleOnce([this](float) { Change_After_Sharing(); }, 1.0f, "Change_After_Sharing");
}

void play_area::Change_After_Sharing() {
    game::addHints(10);
    if (!packagePanel.popup.layer()) return;
    packagePanel.image->setTexture("Package_complate_2.png");
    packagePanel.congrats->setVisible(true);
    packagePanel.complete->setVisible(true);
    packagePanel.next->setPosition(315, 290);
}

void play_area::actionNextSubPackage() {
    issubPopupOpen = false;
    Sub_level_sub_int = 1;
    ui::openScene(buildAgain(), ui::kFadeSeconds);
}
