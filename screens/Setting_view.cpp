/*
 * Runs the settings screen, where a press and its effect are split between touch down and touch
 * up. Touch down dims an item, takes the tap lock and keeps the item's number in selected_item_;
 * touch up acts on that number and deselect() undoes the press. The global issubPopupOpen decides
 * who gets a touch down: while it is set the help takes them all, otherwise the back button and
 * the items do.
 */
#include "screens/Setting_view.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "engine/Action.h"
#include "game/Globals.h"
#include "host/CommanBridge.h"
#include "ui/Layout.h"
#include "ui/Metrics.h"
#include "ui/Navigator.h"

namespace {

// Where the panel waits before it slides in, and where the help waits before
// its first opening and after it closes.
constexpr float kPanelStartY = 2336.0f;
constexpr float kHelpParkedY = 2336.0f;
constexpr float kHelpClosedY = 2360.0f;
constexpr float kSlideSeconds = 0.5f;

}  // namespace

engine::ScenePtr Setting_view::createScene() {
    return ui::makeScene<Setting_view>();
}

std::shared_ptr<Setting_view> Setting_view::create() {
    auto screen = std::make_shared<Setting_view>();
    screen->init();
    return screen;
}

bool Setting_view::init() {
    using ui::addSprite;

    // 1. Touches (the first touch of an event); no back-key handler.
    ui::listenForTouches(*this, ui::EventTouch::First,
                         {.began = [this](engine::Vec2 point) { touchBegan(point); },
                          .ended = [this](engine::Vec2) { touchEnded(); },
                          .cancelled = [this](engine::Vec2) { touchCancelled(); }});

    // 2. Backdrop.
    addSprite(*this, "Setting_Bg.png", ui::viewPoint(320, 568));

    // 3. The panel, sliding into place.
    panel_ = addChild(engine::Layer::create(), 5);
    panel_->setPosition(GameLayerPositionX, kPanelStartY);
    panel_->runAction(engine::moveTo(kSlideSeconds, {GameLayerPositionX, GameLayerPositionY}));
    addSprite(*panel_, "blank_POPUP.png", {320, 568});
    title_ = panel_->addChild(engine::Label::createWithTTF("SETTINGS", ui::kFont, 50));
    title_->setTextColor(engine::Color3B::white());
    title_->enableShadow({0, 0, 0, 255}, {-2, -1}, 2);
    title_->setPosition(320, 805);
    static constexpr float kItemY[3] = {650, 510, 370};
    for (int i = 1; i <= 3; ++i) {
        char picture[32];
        std::snprintf(picture, sizeof picture, "srtting_item_%d.png", i);
        // Items are numbered from 1 in the picture names, the tags and selected_item_, but stored
        // from 0, hence the i - 1 here and in every later lookup.
        items_[i - 1] = addSprite(*panel_, picture, {320, kItemY[i - 1]}, 0, i);
    }

    // 4. The audio switch's check mark.
    check_mark_ = addSprite(*items_[kAudioItem - 1], "srtting_item_rigth.png", {284, 64});
    check_mark_->setVisible(isMusicOn);

    // 5. Back button, near the top.
    back_btn_ = addSprite(*this, "back_btn.png", ui::viewPointTop(57, 1083));
    return true;
}

void Setting_view::touch_true() {
    tap_lock_.release();
}

void Setting_view::view_Change() {
    ui::open(ui::kHomeScreen, ui::kFadeSeconds);
}

void Setting_view::touchBegan(engine::Vec2 point) {
    if (issubPopupOpen) {
        touchHelp(point);
        return;
    }
    if (ui::tapped(tap_lock_, back_btn_, point)) {
        issubPopupOpen = false;
        ui::pressToLeave(*this, tap_lock_, back_btn_, [this] { view_Change(); });
        return;
    }
    for (int i = 1; i <= 3; ++i) {
        engine::Sprite* item = items_[i - 1];
        if (!ui::tapped(tap_lock_, item, point)) continue;
        item->setOpacity(kPressedOpacity);
        // Taken without a time: deselect() gives the lock back when the finger is lifted or the
        // touch is cancelled.
        tap_lock_.take();
        selected_item_ = i;
        return;
    }
}

void Setting_view::touchEnded() {
    // The touch may have begun on the back button, on the help or on nothing. Returning here also
    // keeps deselect() from running with item 0, which would index before the array.
    if (selected_item_ == 0) return;
    switch (selected_item_) {
        case kAudioItem:
            switchAudio();
            break;
        case kHelpItem:
            help_layer_Create();
            break;
        case kRateItem:
            CommanBridge::getInstance()->giveRate();
            break;
        default:
            break;
    }
    // Runs after the action, so the lock is released again by the time the newly opened help gets
    // its first touch.
    deselect();
}

void Setting_view::touchCancelled() {
    if (selected_item_ != 0) deselect();
}

// Needs selected_item_ to be 1 to 3, which both callers check first.
void Setting_view::deselect() {
    items_[selected_item_ - 1]->setOpacity(ui::kEnabledOpacity);
    selected_item_ = 0;
    tap_lock_.release();
}

void Setting_view::switchAudio() {
    // Music and sound effects always switch together.
    const float value = isMusicOn ? 0.0f : 1.0f;
    // The value is worked out once, before either call, so music and sound get the same setting
    // even if isMusicOn changes in between. The check mark then reads the flag afresh instead of
    // trusting that value.
    GameApplication::setMusicStatus(value);
    GameApplication::setSoundStatus(value);
    check_mark_->setVisible(isMusicOn);
}

void Setting_view::help_layer_Create() {
    issubPopupOpen = true;
    // The old pages were built on the old popup's layer, so they are dropped before that layer is
    // removed. The new pages are likewise created only once the new layer exists.
    help_.reset();
    help_popup_.remove();
    help_popup_ = ui::ParkedPopup::build(*this, kHelpParkedY);
    std::vector<std::string> pages;
    for (int i = 1; i <= kHelpPages; ++i) {
        char picture[40];
        std::snprintf(picture, sizeof picture, "help_second_Bord_item_%d.png", i);
        pages.emplace_back(picture);
    }
    ui::PagedHelpLook look;
    look.arrowScale = 0.5f;
    help_.emplace(*help_popup_.layer(), pages, look);
    help_popup_.slideIn();
}

void Setting_view::touchHelp(engine::Vec2 point) {
    if (!help_) return;
    // Any result other than Close needs nothing more from this screen. After a close, help_ and
    // its layer stay in place until the next opening rebuilds them.
    if (help_->touch(tap_lock_, point) != ui::PagedHelp::Tap::Close) return;
    // The lock is taken (released after 0.8 s) and the press plays; the help
    // leaves and waits above until it is opened again.
    issubPopupOpen = false;
    help_popup_.slideTo(kHelpClosedY);
}
