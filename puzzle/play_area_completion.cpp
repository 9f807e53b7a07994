// Completion of a puzzle: the rating and its stars, the progress keys, the
// unlock of the next puzzle, the loading screen after every fifth puzzle, the
// achievements, the completion panel with its four buttons, the actions that
// leave the screen (home, puzzle list, replay, next) and the quest notices.

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/Action.h"
#include "engine/KeyValueStore.h"
#include "engine/Label.h"
#include "engine/Services.h"
#include "engine/Sprite.h"
#include "game/Globals.h"
#include "game/Hints.h"
#include "game/LevelData.h"
#include "game/Progress.h"
#include "puzzle/CompletionRules.h"
#include "puzzle/PlayView.h"
#include "puzzle/play_area.h"
#include "quests/Achievements.h"
#include "quests/QuestTable.h"
#include "ui/Button.h"
#include "ui/Layout.h"
#include "ui/Metrics.h"
#include "ui/Navigator.h"
#include "ui/Popup.h"

namespace {

// Turns a solved puzzle into a rating, saved progress and a result panel, then moves the player
// on. complate_layer_Create has to run first, because actionCompletion places its stars and
// numbers on the layer built there. The completion then runs in a fixed order: rating,
// recordCompletion, completionTail, quest check. The flag open_next_pending carries a first
// completion of puzzle 20 from recordCompletion to completionTail and later to actionNext. The
// shared flag issubPopupOpen decides whether the completion code opens the panel or closes it, so
// the button actions clear or set it before they go on.
constexpr int kStarTag = 10000;

// Indexed by star number minus one. The outline positions also place the particle burst of each
// star, so moving an outline moves its burst too.
const engine::Vec2 kOutlineStars[3] = {{195, 610}, {325, 640}, {455, 610}};
const engine::Vec2 kFilledStars[3] = {{195, 620}, {325, 630}, {455, 620}};

engine::KeyValueStore& store() {
    return engine::KeyValueStore::getInstance();
}

// The precision in "%.2d" pads with zeros to two digits and does not cut longer numbers: 7 gives
// "07", 123 gives "123".
std::string twoDigits(int value) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.2d", value);
    return buf;
}

// The format must hold exactly one int conversion, as in "level completed_btn_%d.png" with 3,
// which gives "level completed_btn_3.png". A result over 47 characters would be cut and name the
// wrong image.
std::string numbered(const char* fmt, int n) {
    char buf[48];
    std::snprintf(buf, sizeof buf, fmt, n);
    return buf;
}

}  // namespace

// --- Building the panel ------------------------------------------------------------------------

void play_area::complate_layer_Create() {
    // Not parked: it stands in place and scales in and out.
    auto layer = engine::Layer::create();
    layer->setPosition(GameLayerPositionX, GameLayerPositionY);
    // At scale 0 the panel exists but cannot be seen, so it can be built ahead of time;
    // actionCompletion scales it to 1.
    layer->setScale(0.0f);
    completion.layer = addChild(layer, ui::kPopupZOrder);
    ui::addBackdrop(*completion.layer, 1.5f);
    ui::addSprite(*completion.layer, "level completed_penal.png", {320, 568});

    completion.table = completionButtons();
    for (const CompletionButton& b : completion.table) {
        // The tag serves as the index into completion.buttons and as the number in the image name,
        // so a table row outside 1 to 4 gets no sprite.
        if (b.tag < 1 || b.tag > 4) continue;
        completion.buttons[b.tag] =
            ui::addSprite(*completion.layer, numbered("level completed_btn_%d.png", b.tag), b.at, 0, b.tag);
    }

    // Both texts are placeholders; recordCompletion writes the attempt counts of this run and of
    // the previous one over them before the panel scales in.
    auto current = engine::Label::createWithTTF("00", ui::kFont, 40);
    current->setPosition(382, 509);
    current->setTextColor({37, 92, 26});
    completion.attemptLabels[0] = completion.layer->addChild(current);
    auto previous = engine::Label::createWithTTF("06", ui::kFont, 40);
    previous->setPosition(496, 463);
    previous->setTextColor({123, 61, 33});
    completion.attemptLabels[1] = completion.layer->addChild(previous);

    // Keeps the position of this puzzle, because the globals may already point to the next
    // sub-package when a button is pressed. actionReplay restores the position from here, and
    // actionNext takes its marker key from it.
    completion.replay_lavel_int = lavel_int;
    completion.replay_sub_level_int = sub_level_int;
    completion.replay_Sub_level_sub_int = Sub_level_sub_int;
}

// --- The completion (code 1) -------------------------------------------------------------------

void play_area::actionCompletion() {
    // Cleared on each run, so that a value left from an earlier completion cannot grant the hints
    // and the next sub-package again. recordCompletion sets it when they are due.
    completion.open_next_pending = false;
    unschedule("Timer_Start");

    // With the flag set the panel is already up, so the same code now means close. This branch
    // returns before anything is rated or stored, which keeps one solved puzzle from being
    // recorded twice.
    if (issubPopupOpen) {
        issubPopupOpen = false;
        if (completion.layer) completion.layer->runAction(engine::scaleTo(0.5f, 0.0f));
        completionQuestCheck();
        return;
    }

    // The rating must be set before recordCompletion, which compares it with the saved best.
    completion.star_rating = puzzle::starRatingFor(board.attempt_count, model.main_word_count);
    const int shown = puzzle::starsForRating(completion.star_rating);
    for (int i = 1; i <= shown; ++i) {
        // Rating 4 swaps the middle star, i == 2, for the medal images; the other places keep
        // their numbered star images.
        const bool medal = completion.star_rating == 4 && i == 2;
        auto outline = engine::Sprite::create(medal ? std::string("level completed_Star_1_2_1.png")
                                                    : numbered("level completed_Star_1_%d.png", i));
        outline->setPosition(kOutlineStars[i - 1]);
        completion.layer->addChild(outline, 0, kStarTag);
        auto filled = engine::Sprite::create(medal ? std::string("level completed_Star_1_2_2.png")
                                                   : numbered("level completed_Star_2_%d.png", i));
        filled->setPosition(kFilledStars[i - 1]);
        // A filled star waits hidden at double size, so that it shrinks onto its outline when its
        // turn comes.
        filled->setScale(2.0f);
        filled->setVisible(false);
        completion.stars.push_back(completion.layer->addChild(filled, 2, kStarTag));
    }

    // Everything the completion stores (rating, totals, unlock, and at a
    // sub-package's end the reward and the next sub-package) is one flush.
    game::FlushTogether together;
    recordCompletion();

    // The panel scales in; the filled stars follow one after the other.
    completion.layer->runAction(engine::scaleTo(0.5f, 1.0f));
    for (size_t n = 0; n < completion.stars.size(); ++n) {
        // The delays grow by half a second: the first star shows at 0.5 s, the second at 1.0 s and
        // the third at 1.5 s, each shrinking for 0.3 s.
        completion.stars[n]->runAction(engine::sequence({
            engine::delayTime(0.5f * float(n + 1)),
            engine::show(),
            engine::scaleTo(0.3f, 1.0f),
            engine::callFunc([this] {
                // The callbacks run in star order, so this running count tells which star has just
                // landed. The range check keeps the lookup inside the three positions.
                ++completion.star_anim_index;
                engine::playEffect("Star_Sound.mp3");
                if (completion.star_anim_index >= 1 && completion.star_anim_index <= 3)
                    partical_Create(kOutlineStars[completion.star_anim_index - 1]);
            }),
        }));
    }

    // Has to follow recordCompletion, which decides whether the next sub-package is to be opened.
    completionTail();
    touch_lock.releaseAfter(1.0f);
    completionQuestCheck();
}

// Saves the result of this run. The old values are read before they are overwritten, since the
// totals, the unlock and the label for the previous attempts all depend on them. The achievements
// come last, so that they see the updated totals.
void play_area::recordCompletion() {
    const int L = lavel_int, S = sub_level_int, P = Sub_level_sub_int;
    const int W = model.main_word_count, H = model.hide_word_count;
    auto K = [&](int index) { return game::puzzleRecordKey(L, S, P, index); };

    // The best rating as saved, read as 0..4 (it decides the totals below).
    const int previousBest = std::clamp(store().getIntegerForKey(K(game::bestRatingIndex(W, H))), 0, 4);
    // Counts first completions only, and only while no hint use is on record. The comparison with
    // exactly 20 makes the achievement call once, as the counter passes that value.
    if (previousBest == 0 && !store().getBoolForKey(game::kHintUsedKey)) {
        if (game::incrementCounter(game::kHintFreeCompletionsKey) == 20) quests::unlockAchievementNumber(2);
    }
    // A saved rating above 0 means puzzle 20 was completed before, so replaying it brings no
    // second reward.
    if (P == 20 && previousBest == 0) completion.open_next_pending = true;

    // Only a better rating changes the totals. A medal is therefore counted once per puzzle: after
    // a saved 4, another 4 skips this block.
    if (previousBest < completion.star_rating) {
        if (completion.star_rating == 4) {
            game::incrementCounter(game::kMedalTotalKey);
            game::incrementCounter(game::packageMedalTotalKey(L));
            const int quest = puzzle::fastMedalQuestFor(L, elapsed_seconds);
            // Quest 0 means that no quest fits this package and time. A score that has reached the
            // cap is left alone, so it does not run past it.
            if (quest != 0 &&
                store().getIntegerForKey(game::questScoreKey(quest)) != puzzle::kFastMedalQuestCap)
                game::incrementCounter(game::questScoreKey(quest));
        }
        // The total is adjusted from the previous best to the new rating, so this must come before
        // the new best is stored and must use the old value read at the top.
        const std::string totalKey = game::subPackageStarsKey(L, S);
        game::storeInt(totalKey, puzzle::subPackageStarTotalAfter(store().getIntegerForKey(totalKey),
                                                                  previousBest, completion.star_rating));
        game::storeInt(K(game::bestRatingIndex(W, H)), completion.star_rating);
    }

    // Marks the panel as open; the next run of actionCompletion will close it.
    issubPopupOpen = true;

    completion.attemptLabels[0]->setString(twoDigits(board.attempt_count));
    // Shows the count saved by the previous run, so it has to be read before the next line
    // replaces it with the current one.
    completion.attemptLabels[1]->setString(
        twoDigits(store().getIntegerForKey(K(game::lastAttemptsIndex(W, H)))));
    game::storeInt(K(game::lastAttemptsIndex(W, H)), board.attempt_count);
    game::storeInt(K(game::kWordCountIndex), W + H);

    const std::string unlockKey = game::unlockedPuzzleKey(L, S);
    const int unlocked = store().getIntegerForKey(unlockKey);
    // Writes only when the value changes, so replaying a puzzle that unlocks nothing new leaves
    // the key untouched.
    if (puzzle::unlockedPuzzleAfter(unlocked, P) != unlocked)
        game::storeInt(unlockKey, puzzle::unlockedPuzzleAfter(unlocked, P));

    if (puzzle::pushesLoadingScreenAfter(P)) {
        // Takes effect at the next step, after the rest of the completion has run.
        AdWhichDisplay = 2;
        ui::push(ui::kLoadingScreen);
    }

    if (!store().getBoolForKey(game::kFirstCompletionKey)) {
        game::storeBool(game::kFirstCompletionKey, true);
        quests::unlockAchievementNumber(1);
    }
    quests::unlockAchievementNumber(
        quests::achievementForValue(quests::AchievementRule::StarTotal, game::starCalculator()));
    quests::unlockAchievementNumber(quests::achievementForValue(
        quests::AchievementRule::MedalTotal, store().getIntegerForKey(game::kMedalTotalKey)));
    quests::unlockAchievementNumber(quests::achievementForValue(
        quests::AchievementRule::HiddenWordTotal, store().getIntegerForKey(game::kHiddenWordTotalKey)));
    quests::unlockAchievementNumber(quests::achievementForValue(
        quests::AchievementRule::WordTotal, store().getIntegerForKey(game::kWordTotalKey)));
    quests::unlockAchievementNumber(quests::achievementForValue(
        quests::AchievementRule::GoldenWordTotal, store().getIntegerForKey(game::kGoldenWordTotalKey)));
}

void play_area::completionTail() {
    // Without the pending flag there is nothing to do, as after a replay of puzzle 20 or after any
    // other puzzle.
    if (!completion.open_next_pending) return;
    game::addHints(10);
    Open_Next_Package();
}

void play_area::completionQuestCheck() {
    Quest_Chack(1);
}

int play_area::starCalculator() {
    return game::starCalculator();
}

// --- The completion panel's buttons -----------------------------------------------------------

std::vector<play_area::CompletionButton> play_area::completionButtons() const {
    // Each row holds tag, position, action code and, for the first, the mark that its popup opens
    // over the panel. The tag picks image and sprite, while the code is what gets scheduled, so
    // the two need not match: tag 3 sends code 4.
    return {
        {1, {160, 375}, 8, true},  // the words list, over the panel
        {2, {260, 375}, 3},        // the puzzle selection
        {3, {360, 375}, 4},        // replay
        {4, {460, 375}, 5},        // next
    };
}

// The first button hit takes the touch and ends the loop, so one touch schedules at most one
// action.
void play_area::completionPanelTouch(engine::Vec2 world) {
    for (const CompletionButton& b : completion.table) {
        engine::Sprite* button = completion.buttons[b.tag];
        if (!ui::tapped(touch_lock, button, world, true)) continue;
        ui::press(touch_lock, button);
        // The words list opens when issubPopupOpen is false. The panel has set it to true, so
        // without this reset code 8 would try to close a list that is not open.
        if (b.opensOverPanel) issubPopupOpen = false;
        scheduleAction(b.code);
        return;
    }
}

// --- Leaving the screen ---------------------------------------------------------------------------

void play_area::actionHome() {
    issubPopupOpen = false;
    ui::open(ui::kHomeScreen, ui::kFadeSeconds);
}

void play_area::actionPuzzleList() {
    issubPopupOpen = false;
    ui::open(ui::kPuzzleSelectionScreen, ui::kFadeSeconds);
}

void play_area::actionReplay() {
    // Puts back the position recorded with the panel before the scene is built, since completing a
    // sub-package may have moved the globals on.
    lavel_int = completion.replay_lavel_int;
    sub_level_int = completion.replay_sub_level_int;
    Sub_level_sub_int = completion.replay_Sub_level_sub_int;
    issubPopupOpen = false;
    ui::openScene(buildAgain(), ui::kFadeSeconds);
}

// Goes to the next puzzle within the sub-package: 7 leads to 8. After puzzle 20 it shows the
// package panel instead, in form 1 the first time and form 2 once the marker is set.
void play_area::actionNext() {
    issubPopupOpen = false;
    const int P = Sub_level_sub_int;
    if (P != 20) {
        Sub_level_sub_int = P + 1;
        ui::openScene(buildAgain(), ui::kFadeSeconds);
        return;
    }
    // The marker belongs to the sub-package just completed: the one recorded
    // with the panel. (When the completion has already moved on, that is the
    // sub-package before the current one, also across a change of package.)
    const std::string markerKey = game::subPackagePanelKey(
        completion.open_next_pending ? completion.replay_lavel_int : lavel_int,
        completion.open_next_pending ? completion.replay_sub_level_int : sub_level_int);
    if (store().getIntegerForKey(markerKey) != 0) {
        issubPopupOpen = true;
        packege_layer_Create(2);
        return;
    }
    game::storeInt(markerKey, 1);
    // With the flag pending the completion has already moved on, and a second step would skip a
    // sub-package. The marker key was built above, before this changes the globals.
    if (!completion.open_next_pending) {
        engine::log("Pop_second_time");
        const puzzle::PackagePosition next = puzzle::moveOnFrom({lavel_int, sub_level_int});
        lavel_int = next.package;
        sub_level_int = next.subPackage;
    }
    issubPopupOpen = true;
    packege_layer_Create(1);
    // Tests the position after the move, so 8 here is the sub-package being entered, not the one
    // just finished.
    if (sub_level_int == 8)
        quests::unlockAchievementNumber(quests::subPackagePanelAchievementFor(lavel_int, 8));
}

// --- Quest notices ------------------------------------------------------------------------------

void play_area::Quest_Chack(int value) {
    // Only the value 1 asks for a check. At most one notice is shown per call, and quest 0 means
    // none is due.
    if (value != 1) return;
    const int quest = quests::questNoticeDue();
    if (quest == 0) return;
    Quest_Notifcation_Action(quest);
    quests::markQuestNoticeShown(quest);
}

void play_area::Quest_Notifcation_Action(int q) {
    if (!hud.questNotice) return;
    if (hud.questNoticeLabel) hud.questNoticeLabel->setString(quests::questNoticeText(*game::levelInfo(), q));
    // Stops a slide still under way, so two sequences do not pull the notice in different
    // directions. The new one takes 2 seconds: 0.5 in, 1.0 at rest, 0.5 out.
    hud.questNotice->stopAllActions();
    hud.questNotice->runAction(engine::sequence({
        engine::easeElasticInOut(engine::moveTo(0.5f, ui::viewPoint(320, 1000)), 0.3f),
        engine::delayTime(1.0f),
        engine::easeElasticInOut(engine::moveTo(0.5f, ui::viewPoint(320, 1500)), 0.3f),
    }));
}
