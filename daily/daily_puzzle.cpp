// The daily puzzle screen: the puzzle screen's build, play and completion
// with the daily variations, the gift popup of a first completion and the
// completion's day keys.

#include "daily/daily_puzzle.h"

#include <string>
#include <utility>

#include "daily/DailyState.h"
#include "engine/Action.h"
#include "engine/KeyValueStore.h"
#include "engine/Label.h"
#include "engine/Services.h"
#include "engine/Sprite.h"
#include "game/Globals.h"
#include "game/Hints.h"
#include "game/LevelData.h"
#include "game/Progress.h"
#include "ui/Button.h"
#include "ui/Layout.h"
#include "ui/Metrics.h"
#include "ui/Navigator.h"
#include "ui/RewardPoll.h"

namespace {

// The gift popup's code in action_int; Scale_Layer has no action for it.
constexpr int kGiftCode = 70;
// The tag every box carries once one has been chosen.
constexpr int kChosenTag = 10;
// Field 5 of the day's record: the attempts of the day's latest daily completion.
constexpr int kDayAttemptsField = 5;

// Shared by box i and gift i, so a gift rises out of the box it belongs to.
const engine::Vec2 kBoxPlaces[3] = {{153, 390}, {320, 390}, {486, 390}};

engine::KeyValueStore& store() {
    return engine::KeyValueStore::getInstance();
}

// The precision pads with zeros and does not cut: 7 gives "07" and 123 stays "123".
std::string twoDigits(int value) {
    return game::formatKey("%.2d", value);
}

}  // namespace

// The build runs after construction, not in a constructor, so virtual calls made during it reach
// this class's overrides.
std::shared_ptr<daily_puzzle> daily_puzzle::create() {
    auto screen = std::make_shared<daily_puzzle>();
    screen->initScreen();
    return screen;
}

// The new screen reads the daily globals again, so as long as they are unchanged it is the same
// puzzle with fresh gift and completion state.
engine::ScenePtr daily_puzzle::buildAgain() const {
    return ui::makeScene<daily_puzzle>();
}

// --- Build variations ------------------------------------------------------------------------

void daily_puzzle::readPuzzle() {
    // The home screen folds the date the same way; values that arrive
    // unfolded still select the day's puzzles.
    daily_year = 118;
    // Folding twice changes nothing, since 1, 2 and 3 map to themselves; an unfolded 8 becomes 1.
    daily_month = daily::foldMonth(daily_month);
    const engine::PlistValue& data =
        game::levelDaily(*game::levelInfo(), daily_year, daily_month, daily_date, daily_level);
    // A missing puzzle is logged and does not stop the build; the three reads below still run on
    // the value that was returned.
    if (!data.isDict()) {
        engine::log("daily_puzzle: no daily puzzle %d of day %s in the level data", daily_level,
                    game::dailyDayKey(daily_year, daily_month, daily_date).c_str());
    }
    model.string_TO_Char(data["Name"].asString());
    model.word_get_Plist(data["Main_name"].asString());
    header_name = data["Hader_Name"].asString();
}

// Shows header_name, which readPuzzle fills, so the title has to be created after the puzzle is
// read.
void daily_puzzle::createTitle() {
    auto label = engine::Label::createWithTTF(header_name, ui::kFont, 50);
    label->setTextColor({91, 43, 8});
    label->setPosition(ui::viewPointTop(320, 1086));
    hud.titleLabel = addChild(label, 1);
}

int daily_puzzle::readStoredRating() {
    return store().getIntegerForKey(daily::ratingKey(daily_level));
}

// --- The gift ---------------------------------------------------------------------------------

void daily_puzzle::onPraiseTyped() {
    // A daily puzzle never completed before is rewarded with the gift first.
    if (store().getIntegerForKey(daily::ratingKey(daily_level)) == 0 && !gift.popup) {
        // On this route the completion waits: gift_layer_Create opens the popup, giftTouch takes
        // the choice, and get_Btn_Effect finally calls Scale_Layer. The return below keeps action
        // 1 from being scheduled as well.
        ui::later(
            *this, "gift_layer_Create", [this] { gift_layer_Create(); }, 0.2f);
        return;
    }
    // Reached when the puzzle already has a rating or a gift popup exists, so neither case offers
    // a second gift.
    scheduleAction(1, 0.2f);
}

// n must be above 0, because the remainder divides by it.
int daily_puzzle::myrandom(int n) {
    return engine::crand() % n;
}

// Two shuffle passes, each swapping place 1 and then place 2 with a random place at or below it.
// For daily_level 2 the start is 2, 3, 4; draws of 0 and then 1 in the first pass give 3, 2, 4 and
// then 3, 4, 2, which the second pass shuffles again.
void daily_puzzle::Rendom_generated() {
    engine::csrand(static_cast<unsigned>(engine::wallClockNow()));
    int values[3] = {daily_level, daily_level + 1, daily_level + 2};
    for (int i = 1; i <= 2; ++i) std::swap(values[i], values[engine::crand() % (i + 1)]);
    for (int i = 1; i <= 2; ++i) std::swap(values[i], values[myrandom(i + 1)]);
    // Appended, not assigned: values of an earlier popup stay in front, which is why
    // gift_layer_Create counts back three from the end.
    gift_values.insert(gift_values.end(), values, values + 3);
}

void daily_puzzle::gift_layer_Create() {
    // From here routePopupTouch sends touches to giftTouch instead of the puzzle screen's own
    // popups.
    action_int = kGiftCode;
    issubPopupOpen = true;

    // The old popup is removed while its handle still exists; the reset after it clears the sprite
    // pointers and puts chosen back to -1, which lets a box be picked again.
    gift.popup.remove();
    gift = Gift{};
    gift.popup = ui::ParkedPopup::build(*this);
    engine::Layer& layer = *gift.popup.layer();
    ui::addSprite(layer, "Package_complate_2.png", {320, 568});

    auto title = engine::Label::createWithTTF("Congratulations", ui::kFont, 58);
    title->setTextColor({255, 255, 255});
    title->setAnchorPoint({0.5f, 0.5f});
    title->enableShadow({0, 0, 0, 255}, {-2, -1}, 2);
    title->setPosition(320, 900);
    layer.addChild(title);

    gift.bonusLabel = ui::addSprite(layer, "daily_bouns_labal_1.png", {320, 595});
    gift.bonusLabel->setScale(1.5f);
    gift.rewardLabel = ui::addSprite(layer, "gift_hint_labal_1.png", {310, 495});
    gift.rewardLabel->setScale(1.2f);
    gift.rewardLabel->setVisible(false);
    gift.getButton = ui::addSprite(layer, "gift_hint_labal_get.png", {315, 260});
    gift.getButton->setVisible(false);

    Rendom_generated();
    // Needs the Rendom_generated call just above: with fewer than three values the unsigned
    // subtraction would wrap round.
    const size_t first = gift_values.size() - 3;  // this popup's three values
    for (int i = 0; i < 3; ++i) gift.boxes[i] = ui::addSprite(layer, "daily_bouns_box.png", kBoxPlaces[i]);
    for (int i = 0; i < 3; ++i) {
        const int value = gift_values[first + i];
        // The value is also the sprite's tag, from which giftTouch reads how many hints the box
        // holds.
        gift.gifts[i] =
            ui::addSprite(layer, game::formatKey("gift_hint_%d.png", value), kBoxPlaces[i], 0, value);
        // Scale 0 hides the gift until openBox grows it.
        gift.gifts[i]->setScale(0.0f);
    }
    gift.popup.slideIn();
}

// The gift grows and rises 200 units together in half a second after the delay. For the chosen box
// the delay is 0.3, so the motion ends at 0.8 s, the moment giftTouch swaps in the reward label.
void daily_puzzle::openBox(int i, float scale, float delay) {
    gift.boxes[i]->setTexture("daily_bouns_box_1.png");
    gift.gifts[i]->runAction(engine::sequence({
        engine::delayTime(delay),
        engine::spawn({engine::scaleTo(0.5f, scale), engine::moveBy(0.5f, engine::Vec2(0.0f, 200.0f))}),
    }));
}

// Works in two stages told apart by gift.chosen: while it is negative a touch can only pick a box,
// afterwards only the get button reacts.
void daily_puzzle::giftTouch(engine::Vec2 world) {
    if (!gift.popup) return;
    if (gift.chosen < 0) {
        for (int i = 0; i < 3; ++i) {
            engine::Sprite* box = gift.boxes[i];
            if (box->getTag() == kChosenTag || !ui::tapped(touch_lock, box, world)) continue;
            ui::press(touch_lock, box, 2.0f);
            gift.chosen = i;
            // Tagging all three boxes, not just the tapped one, closes the choice for good.
            for (engine::Sprite* b : gift.boxes) b->setTag(kChosenTag);
            const int value = gift.gifts[i]->getTag();
            openBox(i, 1.5f, 0.3f);
            ui::later(
                *this, "gift_reward_label",
                [this, value] {
                    gift.bonusLabel->setVisible(false);
                    gift.rewardLabel->setTexture(game::formatKey("gift_hint_labal_%d.png", value));
                    gift.rewardLabel->setVisible(true);
                },
                0.8f);
            // Counted at the choice, before the get button is pressed, but held on this screen
            // until recordCompletion moves it to the balance.
            gift_hint_count += value;
            ui::later(
                *this, "gift_get_button", [this] { gift.getButton->setVisible(true); }, 2.0f);
            ui::later(
                *this, "gift_other_boxes",
                [this] {
                    // The chosen gift is left out because it has already risen; opening it again
                    // would lift it another 200 units.
                    for (int k = 0; k < 3; ++k)
                        if (k != gift.chosen) openBox(k, 1.0f, 0.0f);
                },
                2.0f);
            return;
        }
        return;
    }
    if (ui::tapped(touch_lock, gift.getButton, world)) {
        ui::press(touch_lock, gift.getButton);
        ui::later(*this, "get_Btn_Effect", [this] { get_Btn_Effect(); });
    }
}

void daily_puzzle::get_Btn_Effect() {
    // The gift code has to be replaced before Scale_Layer runs, and doing it at once also stops
    // further touches from reaching giftTouch during the 0.8 s wait.
    action_int = 1;
    issubPopupOpen = false;
    gift.popup.slideOut();
    ui::later(
        *this, "Scale_Layer", [this] { Scale_Layer(); }, 0.8f);
}

void daily_puzzle::routePopupTouch(engine::Vec2 world) {
    if (action_int == kGiftCode) {
        giftTouch(world);
        return;
    }
    play_area::routePopupTouch(world);
}

// --- The completion ---------------------------------------------------------------------------

void daily_puzzle::recordCompletion() {
    // Runs inside the completion's FlushTogether: the rating, the gift's
    // hints and the day's attempts reach the store in one flush, so a gift
    // is never lost (nor given twice) whenever the process ends.
    const std::string ratingKey = daily::ratingKey(daily_level);
    // Only a better result is written: a stored 2 gives way to 3, while a stored 3 survives a
    // later 1.
    if (store().getIntegerForKey(ratingKey) < completion.star_rating)
        game::storeInt(ratingKey, completion.star_rating);
    if (gift_hint_count > 0) {
        game::addHints(gift_hint_count);
        // Cleared once added, so a second completion on this screen cannot add the same gift
        // again.
        gift_hint_count = 0;
        hint_Chack_Counter();
    }

    issubPopupOpen = true;

    const std::string attemptsKey =
        game::dayRecordKey(daily_year, daily_month, daily_date, kDayAttemptsField);
    completion.attemptLabels[0]->setString(twoDigits(board.attempt_count));
    // The stored count is read before the line below replaces it. With 7 stored and 4 attempts
    // now, the labels show "04" and "07", and 4 is kept for next time.
    completion.attemptLabels[1]->setString(twoDigits(store().getIntegerForKey(attemptsKey)));
    game::storeInt(attemptsKey, board.attempt_count);
}

std::vector<play_area::CompletionButton> daily_puzzle::completionButtons() const {
    return {
        {2, {260, 375}, 0},  // home
        {3, {390, 375}, 4},  // replay: a new daily puzzle screen
    };
}

void daily_puzzle::actionReplay() {
    issubPopupOpen = false;
    ui::openScene(buildAgain(), ui::kFadeSeconds);
}

// --- Video and help ---------------------------------------------------------------------------

bool daily_puzzle::videoPollGivesUp(int) const {
    // The mediation stores 2 there whenever a video attempt fails.
    return store().getIntegerForKey(ui::kReceivedVideoKey) == 2;
}

// Fields not set here keep the defaults of PagedHelpLook.
ui::PagedHelpLook daily_puzzle::helpPagesLook() const {
    ui::PagedHelpLook look;
    look.next = "Next_help_Btn.png";
    look.prevFlipped = true;
    look.nextAt = {490, 226};
    look.prevAt = {140, 226};
    look.closeAt = {580, 933};
    return look;
}
