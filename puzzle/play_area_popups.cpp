// The popups of play: the rewarded-video offer (one hint per watched video),
// the help chooser, the help pages, and the back key that closes the popup on
// top. Each opens and closes through Scale_Layer; action_int says which
// popup's buttons are active and issubPopupOpen that one covers the board.

#include <string>
#include <vector>

#include "ads/AdNetwork.h"
#include "engine/Action.h"
#include "game/Globals.h"
#include "game/Hints.h"
#include "puzzle/play_area.h"
#include "ui/Layout.h"
#include "ui/Metrics.h"

namespace {

constexpr float kTopicScale = 1.5f;
constexpr float kOfferLockSeconds = 2.0f;

// The press animation of a button drawn at `scale`: the same squeeze, around
// its own size (the kit's animation ends at scale 1).
engine::ActionPtr pressAround(float scale) {
    return engine::sequence({
        engine::scaleTo(0.1f, 0.9f * scale, scale),
        engine::scaleTo(0.1f, scale, 0.9f * scale),
        engine::scaleTo(0.1f, scale),
    });
}

}  // namespace

// --- Rewarded-video offer ------------------------------------------------------------------

void play_area::Video_Popup_Create() {
    popups.videoOffer.remove();
    popups.videoOffer = ui::ParkedPopup::build(*this);
    engine::Layer& layer = *popups.videoOffer.layer();
    ui::addSprite(layer, "watch_vedio_popup.png", {320, 568});
    popups.watchButton = ui::addSprite(layer, "Watch_Now_Btn.png", {215, 425});
    popups.watchCloseButton = ui::addSprite(layer, "Watch_Close_Btn.png", {435, 425});
    popups.videoOffer.slideIn();
}

void play_area::videoOfferTouch(engine::Vec2 world) {
    const bool watch = ui::tapped(touch_lock, popups.watchButton, world);
    if (!watch && !ui::tapped(touch_lock, popups.watchCloseButton, world)) return;
    ui::press(touch_lock, watch ? popups.watchButton : popups.watchCloseButton, kOfferLockSeconds);
    if (watch) ui::later(*this, "showRewardAd", [this] { showRewardAd(); });
    scheduleAction(101);
}

void play_area::showRewardAd() {
    AdNetwork::getInstance()->showRewardAd();
    video_poll.start([] { return AdNetwork::getInstance()->getRewardAdState(); },
                     [this] { grantVideoHint(); }, [this](int state) { return videoPollGivesUp(state); });
}

void play_area::grantVideoHint() {
    game::addHints(1);
    hint_Chack_Counter();
}

bool play_area::videoPollGivesUp(int state) const {
    return ui::RewardPoll::defaultGiveUp(state);
}

void play_area::actionVideoOffer() {
    if (!issubPopupOpen) {
        issubPopupOpen = true;
        Video_Popup_Create();
        return;
    }
    action_int = 0;
    issubPopupOpen = false;
    popups.videoOffer.slideOut();
}

// --- Help chooser ----------------------------------------------------------------------------

void play_area::help1_layer_Create() {
    popups.helpChooser = ui::ParkedPopup::build(*this);
    engine::Layer& layer = *popups.helpChooser.layer();
    ui::addSprite(layer, "help_penal.png", {320, 568});
    const engine::Vec2 places[2] = {{320, 590}, {320, 410}};
    for (int tag = 1; tag <= 2; ++tag) {
        engine::Sprite* topic =
            ui::addSprite(layer, "help_penal_item_" + std::to_string(tag) + ".png", places[tag - 1], 0, tag);
        topic->setScale(kTopicScale);
        popups.topicButtons[tag - 1] = topic;
    }
    popups.chooserClose = ui::addSprite(layer, "hidden_word_close_btn.png", {553, 804});
}

void play_area::helpChooserTouch(engine::Vec2 world) {
    if (ui::tapped(touch_lock, popups.chooserClose, world)) {
        ui::press(touch_lock, popups.chooserClose);
        scheduleAction(50);
        return;
    }
    for (int tag = 1; tag <= 2; ++tag) {
        engine::Sprite* topic = popups.topicButtons[tag - 1];
        if (!ui::tapped(touch_lock, topic, world)) continue;
        // The pages open over the chooser as a popup of their own.
        issubPopupOpen = false;
        touch_lock.take(ui::kLockSeconds);
        topic->runAction(pressAround(kTopicScale));
        scheduleAction(tag == 1 ? 40 : 41);
        return;
    }
}

void play_area::actionHelpChooser() {
    if (!popups.helpChooser) return;
    if (!issubPopupOpen) {
        issubPopupOpen = true;
        popups.helpChooser.slideIn();
        return;
    }
    issubPopupOpen = false;
    popups.helpChooser.slideOut();
}

// --- Help pages ------------------------------------------------------------------------------

void play_area::help_layer_Create() {
    help_page_offset = action_int == 41 ? 5 : 0;
    help_page_count = action_int == 40 ? 5 : action_int == 41 ? 3 : 8;
    help_page_index = 0;

    popups.help.reset();
    popups.helpPages.remove();
    popups.helpPages = ui::ParkedPopup::build(*this);
    std::vector<std::string> pages;
    for (int n = help_page_offset + 1; n <= help_page_offset + help_page_count; ++n)
        pages.push_back("help_second_Bord_item_" + std::to_string(n) + ".png");
    popups.help = std::make_unique<ui::PagedHelp>(*popups.helpPages.layer(), pages, helpPagesLook());
    popups.helpPages.slideIn();
}

ui::PagedHelpLook play_area::helpPagesLook() const {
    return {};
}

void play_area::helpPagesTouch(engine::Vec2 world) {
    if (!popups.help) return;
    const ui::PagedHelp::Tap tap = popups.help->touch(touch_lock, world);
    help_page_index = popups.help->page();
    if (tap == ui::PagedHelp::Tap::Close) scheduleAction(action_int);
}

void play_area::actionHelpPages() {
    if (!issubPopupOpen) {
        issubPopupOpen = true;
        help_layer_Create();
        return;
    }
    if (action_int == 42) {
        issubPopupOpen = false;
    } else {
        action_int = 50;  // the chooser underneath is active again
    }
    popups.helpPages.slideOut();
}

// --- Back key ------------------------------------------------------------------------------

void play_area::onBackKey() {
    if (!issubPopupOpen) {
        actionPuzzleList();  // leave to the puzzle selection
        return;
    }
    if (action_int == 1) return;  // the completion panel stays
    scheduleAction(action_int);
}
