// Completion of a puzzle: the rating and its stars, the progress keys, the
// unlock of the next puzzle, the loading screen after every fifth puzzle, the
// achievements, the completion panel with its four buttons, the actions that
// leave the screen (home, puzzle list, replay, next) and the quest notices.

#include <cstdio>
#include <string>

#include "app/AppState.h"
#include "engine/Action.h"
#include "engine/Director.h"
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
#include "ui/Layout.h"
#include "ui/Navigator.h"

namespace {

constexpr int kStarTag = 10000;
constexpr const char* kFont = "Cubano-Regular.ttf";

// The completion panel's buttons: tag, place in the panel, the code they set.
struct PanelButton {
    int tag;
    float x, y;
    int code;
};
constexpr PanelButton kPanelButtons[] = {
    {1, 160, 375, 8}, {2, 260, 375, 3}, {3, 360, 375, 4}, {4, 460, 375, 5}};

const engine::Vec2 kOutlineStars[3] = {{195, 610}, {325, 640}, {455, 610}};
const engine::Vec2 kFilledStars[3] = {{195, 620}, {325, 630}, {455, 620}};

engine::KeyValueStore& store() {
    return engine::KeyValueStore::getInstance();
}

std::string twoDigits(int value) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.2d", value);
    return buf;
}

std::string numbered(const char* fmt, int n) {
    char buf[48];
    std::snprintf(buf, sizeof buf, fmt, n);
    return buf;
}

}  // namespace

// --- Building the panel ------------------------------------------------------------------------

void play_area::complate_layer_Create() {
    auto layer = engine::Layer::create();
    layer->setPosition(GameLayerPositionX, GameLayerPositionY);
    layer->setScale(0.0f);
    complate_layer = addChild(layer, 10);

    auto backdrop = engine::Sprite::create("blank_bg.png");
    backdrop->setPosition(320, 568);
    backdrop->setScale(1.5f);
    complate_layer->addChild(backdrop);
    auto panel = engine::Sprite::create("level completed_penal.png");
    panel->setPosition(320, 568);
    complate_layer->addChild(panel);

    for (const PanelButton& b : kPanelButtons) {
        auto button = engine::Sprite::create(numbered("level completed_btn_%d.png", b.tag));
        button->setPosition(b.x, b.y);
        button->setOpacity(255);
        complate_buttons[b.tag] = complate_layer->addChild(button, 0, b.tag);
    }

    auto current = engine::Label::createWithTTF("00", kFont, 40);
    current->setPosition(382, 509);
    current->setTextColor({37, 92, 26});
    attempt_labels[0] = complate_layer->addChild(current);
    auto previous = engine::Label::createWithTTF("06", kFont, 40);
    previous->setPosition(496, 463);
    previous->setTextColor({123, 61, 33});
    attempt_labels[1] = complate_layer->addChild(previous);

    replay_lavel_int = lavel_int;
    replay_sub_level_int = sub_level_int;
    replay_Sub_level_sub_int = Sub_level_sub_int;
}

// --- The completion (code 1) -------------------------------------------------------------------

void play_area::actionCompletion() {
    open_next_pending = false;
    unschedule("Timer_Start");

    if (issubPopupOpen) {
        issubPopupOpen = false;
        if (complate_layer) complate_layer->runAction(engine::scaleTo(0.5f, 0.0f));
        completionQuestCheck();
        return;
    }

    star_rating = starRatingFor(attempt_count, model.main_word_count);
    const int shown = starsForRating(star_rating);
    for (int i = 1; i <= shown; ++i) {
        const bool medal = star_rating == 4 && i == 2;
        auto outline = engine::Sprite::create(medal ? std::string("level completed_Star_1_2_1.png")
                                                    : numbered("level completed_Star_1_%d.png", i));
        outline->setPosition(kOutlineStars[i - 1]);
        complate_layer->addChild(outline, 0, kStarTag);
        auto filled = engine::Sprite::create(medal ? std::string("level completed_Star_1_2_2.png")
                                                   : numbered("level completed_Star_2_%d.png", i));
        filled->setPosition(kFilledStars[i - 1]);
        filled->setScale(2.0f);
        filled->setVisible(false);
        complate_stars.push_back(complate_layer->addChild(filled, 2, kStarTag));
    }

    recordCompletion();

    // The panel scales in; the filled stars follow one after the other.
    complate_layer->runAction(engine::scaleTo(0.5f, 1.0f));
    for (size_t n = 0; n < complate_stars.size(); ++n) {
        complate_stars[n]->runAction(engine::sequence({
            engine::delayTime(0.5f * float(n + 1)),
            engine::show(),
            engine::scaleTo(0.3f, 1.0f),
            engine::callFunc([this] {
                ++star_anim_index;
                engine::playEffect("Star_Sound.mp3");
                if (star_anim_index >= 1 && star_anim_index <= 3)
                    partical_Create(kOutlineStars[star_anim_index - 1]);
            }),
        }));
    }

    completionTail();
    scheduleOnce([this](float) { touch_true(); }, 1.0f, "touch_true");
    completionQuestCheck();
}

void play_area::recordCompletion() {
    const int L = lavel_int, S = sub_level_int, P = Sub_level_sub_int;
    const int W = model.main_word_count, H = model.hide_word_count;
    auto K = [&](int index) { return game::puzzleRecordKey(L, S, P, index); };

    const int previousBest = store().getIntegerForKey(K(game::bestRatingIndex(W, H)));
    if (previousBest == 0 && !store().getBoolForKey(game::kHintUsedKey)) {
        if (game::incrementCounter(game::kHintFreeCompletionsKey) == 20) unlockAchievementNumber(2);
    }
    if (P == 20 && previousBest == 0) open_next_pending = true;

    if (previousBest < star_rating) {
        if (star_rating == 4) {
            game::incrementCounter(game::kMedalTotalKey);
            game::incrementCounter(game::packageMedalTotalKey(L));
            const int quest = fastMedalQuestFor(L, elapsed_seconds);
            if (quest != 0 && store().getIntegerForKey(game::questScoreKey(quest)) != kFastMedalQuestCap)
                game::incrementCounter(game::questScoreKey(quest));
        }
        const std::string totalKey = game::subPackageStarsKey(L, S);
        game::storeInt(totalKey, subPackageStarTotalAfter(store().getIntegerForKey(totalKey), previousBest,
                                                          star_rating));
        game::storeInt(K(game::bestRatingIndex(W, H)), star_rating);
    }

    issubPopupOpen = true;

    attempt_labels[0]->setString(twoDigits(attempt_count));
    attempt_labels[1]->setString(twoDigits(store().getIntegerForKey(K(game::lastAttemptsIndex(W, H)))));
    game::storeInt(K(game::lastAttemptsIndex(W, H)), attempt_count);
    game::storeInt(K(game::kWordCountIndex), W + H);

    const std::string unlockKey = game::unlockedPuzzleKey(L, S);
    const int unlocked = store().getIntegerForKey(unlockKey);
    if (unlockedPuzzleAfter(unlocked, P) != unlocked)
        game::storeInt(unlockKey, unlockedPuzzleAfter(unlocked, P));

    if (pushesLoadingScreenAfter(P)) {
        // Takes effect at the next step, after the rest of the completion has run.
        AdWhichDisplay = 2;
        ui::push(ui::kLoadingScreen);
    }

    if (!store().getBoolForKey(game::kFirstCompletionKey)) {
        game::storeBool(game::kFirstCompletionKey, true);
        unlockAchievementNumber(1);
    }
    unlockAchievementNumber(achievementForValue(AchievementRule::StarTotal, game::starCalculator()));
    unlockAchievementNumber(
        achievementForValue(AchievementRule::MedalTotal, store().getIntegerForKey(game::kMedalTotalKey)));
    unlockAchievementNumber(achievementForValue(AchievementRule::HiddenWordTotal,
                                                store().getIntegerForKey(game::kHiddenWordTotalKey)));
    unlockAchievementNumber(
        achievementForValue(AchievementRule::WordTotal, store().getIntegerForKey(game::kWordTotalKey)));
    unlockAchievementNumber(achievementForValue(AchievementRule::GoldenWordTotal,
                                                store().getIntegerForKey(game::kGoldenWordTotalKey)));
}

void play_area::completionTail() {
    if (!open_next_pending) return;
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

void play_area::completionPanelTouch(engine::Vec2 world) {
    if (touch_lock) return;
    for (const PanelButton& b : kPanelButtons) {
        engine::Sprite* button = complate_buttons[b.tag];
        if (!button || !button->isVisible() || button->getOpacity() != 255 || !hits(button, world)) continue;
        pressButton(button);
        if (b.tag == 1) issubPopupOpen = false;  // the words list opens over the panel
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
    lavel_int = replay_lavel_int;
    sub_level_int = replay_sub_level_int;
    Sub_level_sub_int = replay_Sub_level_sub_int;
    issubPopupOpen = false;
    engine::Director::getInstance().replaceScene(play_area::createScene(), 0.5f);
}

void play_area::actionNext() {
    issubPopupOpen = false;
    const int P = Sub_level_sub_int;
    if (P != 20) {
        Sub_level_sub_int = P + 1;
        engine::Director::getInstance().replaceScene(play_area::createScene(), 0.5f);
        return;
    }
    // The marker belongs to the sub-package just completed: the one recorded
    // with the panel. (When the completion has already moved on, that is the
    // sub-package before the current one, also across a change of package.)
    const std::string markerKey =
        game::subPackagePanelKey(open_next_pending ? replay_lavel_int : lavel_int,
                                 open_next_pending ? replay_sub_level_int : sub_level_int);
    if (store().getIntegerForKey(markerKey) != 0) {
        issubPopupOpen = true;
        packege_layer_Create(2);
        return;
    }
    game::storeInt(markerKey, 1);
    if (!open_next_pending) {
        engine::log("Pop_second_time");
        const PackagePosition next = moveOnFrom({lavel_int, sub_level_int});
        lavel_int = next.package;
        sub_level_int = next.subPackage;
    }
    issubPopupOpen = true;
    packege_layer_Create(1);
    if (sub_level_int == 8) unlockAchievementNumber(subPackagePanelAchievementFor(lavel_int, 8));
}

// --- Quest notices ------------------------------------------------------------------------------

void play_area::Quest_Chack(int value) {
    if (value != 1) return;
    const int quest = quests::questNoticeDue();
    if (quest == 0) return;
    Quest_Notifcation_Action(quest);
    quests::markQuestNoticeShown(quest);
}

void play_area::Quest_Notifcation_Action(int q) {
    if (!questNotice) return;
    if (questNoticeLabel) questNoticeLabel->setString(quests::questNoticeText(*game::levelInfo(), q));
    questNotice->stopAllActions();
    questNotice->runAction(engine::sequence({
        engine::easeElasticInOut(engine::moveTo(0.5f, ui::viewPoint(320, 1000)), 0.3f),
        engine::delayTime(1.0f),
        engine::easeElasticInOut(engine::moveTo(0.5f, ui::viewPoint(320, 1500)), 0.3f),
    }));
}
