/*
 * Walks the menus and popups by touch and keeps its own count of medals, stars, quest counters,
 * notices and claims to hold against what the game saves and shows. start() loads the counts and
 * tours the menus on a fresh save. Around each puzzle, beforeWord() traces the hidden words that
 * quests count, afterCompletion() adds the rating and compares with the store, and claimDue()
 * visits the quests screen and finds the way back to a puzzle. A counter has to be raised here on
 * the same events as in the game, and before noticeCheck() runs, or differences are reported.
 */
#include "program/AutoplayWalk.h"

#include <algorithm>
#include <map>
#include <vector>

#include "app/Loading_Screen.h"
#include "daily/daily_puzzle.h"
#include "engine/Director.h"
#include "engine/KeyValueStore.h"
#include "engine/Plist.h"
#include "engine/Sprite.h"
#include "game/Globals.h"
#include "game/Hints.h"
#include "game/LevelData.h"
#include "game/Progress.h"
#include "platform/headless/HeadlessBackend.h"
#include "puzzle/BoardPaths.h"
#include "puzzle/play_area.h"
#include "quests/LocalPlayServices.h"
#include "quests/QuestTable.h"
#include "quests/Quest_View.h"
#include "screens/Main_Screen.h"
#include "screens/Setting_view.h"
#include "screens/Shop_Screen.h"
#include "screens/level_Screen.h"
#include "screens/sub_level_Screen.h"
#include "ui/Layout.h"
#include "ui/Metrics.h"

namespace program {
namespace {

// The quests as a player is promised them, written down here on their own
// so that a fault in the game's quest table shows as a difference.
enum class Count { Medals, Stars, Own };
// For Medals and Stars the counter is the total of `package`. An Own quest has a counter of its
// own, raised by kHiddenRules or kFastRules, and its package is 0.
struct Promise {
    Count count;
    int package;  // of the medals or stars counted
    int target;
    int reward;
};
// The index is the quest's number, so entry 0 is a filler and a new entry in the middle would
// shift the quests after it. Entry 7, {Stars, 1, 400, 2}, promises 2 hints for 400 stars in
// package 1.
constexpr std::array<Promise, 21> kPromises{{
    {Count::Own, 0, 0, 0},  // unused
    {Count::Medals, 1, 1, 1},  {Count::Own, 0, 7, 2},  {Count::Medals, 1, 20, 2}, {Count::Own, 0, 1, 1},
    {Count::Own, 0, 30, 2},    {Count::Own, 0, 2, 1},  {Count::Stars, 1, 400, 2}, {Count::Own, 0, 15, 3},
    {Count::Medals, 2, 20, 3}, {Count::Own, 0, 1, 1},  {Count::Medals, 2, 50, 4}, {Count::Own, 0, 11, 3},
    {Count::Own, 0, 30, 2},    {Count::Own, 0, 15, 3}, {Count::Stars, 2, 400, 4}, {Count::Own, 0, 1, 4},
    {Count::Medals, 3, 20, 4}, {Count::Own, 0, 1, 1},  {Count::Own, 0, 25, 3},    {Count::Medals, 3, 50, 5},
}};

// The hidden words that advance a quest: hidden word j of the puzzle with
// low <= j <= high adds one to the quest's counter unless it stands at cap.
struct HiddenRule {
    // low and high are indexes into the puzzle's hidden words, from 0, both included. A cap of 0
    // means no cap. So {1, 7, 4, 0, 2, 6, 0} lets words 0, 1 and 2 of puzzle 1/7/4 raise quest 6,
    // which may take its counter past the target of 2.
    int package, subPackage, puzzle, low, high, quest, cap;
};
// An upper bound far beyond the length of a puzzle's hidden word list, so that it excludes no
// word.
constexpr int kAny = 1 << 20;
constexpr HiddenRule kHiddenRules[] = {
    {1, 1, 12, 0, kAny, 2, 0},   {1, 3, 6, 0, 0, 4, 0},  {1, 7, 4, 0, 2, 6, 0},
    {2, 1, 20, 0, kAny, 8, 15},  {2, 3, 6, 0, 0, 10, 0}, {2, 5, 2, 0, 11, 12, 11},
    {2, 7, 16, 0, kAny, 14, 15}, {3, 1, 7, 0, 0, 16, 0}, {3, 4, 16, 0, 0, 18, 0},
    {3, 5, 17, 0, 28, 19, 25},
};

// Fast medals: in the package, won within the seconds, the counter stopping at 30.
struct FastRule {
    // The medal has to be an improvement on the puzzle's former rating, since afterCompletion()
    // reads these rules inside that case. A win in exactly `seconds` still counts.
    int package, seconds, quest;
};
constexpr FastRule kFastRules[] = {{1, 30, 5}, {2, 40, 13}};
// The same number as the targets of quests 5 and 13 in kPromises, so their counters come to rest
// at the target.
constexpr int kFastCap = 30;

engine::KeyValueStore& store() {
    return engine::KeyValueStore::getInstance();
}

// When the destination of quest q is open, from the unlocked puzzles and packages.
bool destinationOpen(int quest) {
    auto U = [](int L, int S) { return game::unlockedPuzzle(L, S); };
    // These gates come on top of the puzzle conditions below: a quest of the second or third
    // package stays closed until its package is open, whatever its puzzle counter says.
    const bool second = game::unlockedSubPackage(1) > 1, third = game::unlockedSubPackage(2) > 2;
    switch (quest) {
        case 1:
        case 3:
        case 5:
        case 7:
            return true;
        case 2:
            // Quest 2 is played in puzzle 1/1/12 (kHiddenRules), so its place is open once the
            // highest unlocked puzzle there is at least 12.
            return U(1, 1) > 11;
        case 4:
            return U(1, 3) > 5;
        case 6:
            return U(1, 7) > 3;
        case 8:
            return second && U(2, 1) > 9;
        case 9:
        case 11:
        case 13:
        case 15:
            return second;
        case 10:
            return second && U(2, 3) > 5;
        case 12:
            return second && U(2, 5) > 1;
        case 14:
            return second && U(2, 7) > 15;
        case 16:
            return third && U(3, 1) > 6;
        case 17:
        case 20:
            return third;
        case 18:
            return third && U(3, 4) > 15;
        case 19:
            return third && U(3, 5) > 16;
        default:
            // Numbers outside 1 to 20 have no destination.
            return false;
    }
}

// The board takes a trace: no lock, no popup, no tile moving.
bool still(const play_area& screen) {
    // traceHiddenWords() waits for this before it traces and again afterwards, so that the next
    // drag does not start while the board is locked or covered.
    if (screen.touch_lock.isHeld() || issubPopupOpen) return false;
    // Tiles are looked at from index 1; entry 0 is left out.
    for (size_t k = 1; k < screen.board.tiles.size(); ++k) {
        const auto& t = screen.board.tiles[k];
        // A removed tile may still run an action without holding up the board; the others must be
        // at rest, because a drag goes through the places where the tiles stand at that moment.
        if (t.state != play_area::TileState::Removed && t.box->getNumberOfRunningActions() != 0) return false;
    }
    return true;
}

}  // namespace

AutoplayWalk::AutoplayWalk(ScriptHost& host, AutoplayReport& report, std::ostream& log)
    : AutoplayDriver(host, report, log) {}

// Takes the saved totals, counters and flags as the starting point, so a save with earlier play
// fits too: later comparisons then cover what this run adds. A null result means that no home
// screen came up or that a tour got stuck.
Main_Screen* AutoplayWalk::start() {
    for (int L = 1; L <= 5; ++L) {
        medals_[static_cast<size_t>(L)] = store().getIntegerForKey(game::packageMedalTotalKey(L));
        stars_[static_cast<size_t>(L)] = store().getIntegerForKey(game::packageStarTotalKey(L));
    }
    for (int q = 1; q <= 20; ++q) {
        own_[static_cast<size_t>(q)] = store().getIntegerForKey(game::questScoreKey(q));
        done_[static_cast<size_t>(q)] = store().getBoolForKey(game::questDoneKey(q));
        notified_[static_cast<size_t>(q)] = store().getBoolForKey(game::questNoticeKey(q));
        // The level data gives each quest the target the player is promised.
        const int number = game::levelQuest(*game::levelInfo(), q)["Number"].asInt();
        // A wrong target is reported but does not end the run; the bot goes on with the promised
        // one from kPromises.
        if (number != target(q))
            broken("quest " + std::to_string(q) + "'s target in the level data is " + std::to_string(number) +
                   ", not " + std::to_string(target(q)));
    }
    // A save with a completion or a found word is not fresh. The tour's expectations, such as
    // packages that are still closed, belong to a new save, so the bot goes straight to the home
    // screen.
    if (store().getBoolForKey(game::kFirstCompletionKey) ||
        store().getIntegerForKey(game::kWordTotalKey) != 0)
        return home(false);
    // Stays set after the menus: beforeWord() and afterCompletion() read it to tour the first
    // puzzle's popups and the first completion panel as well.
    walking_ = true;
    if (!tourMenus() || !tourPackages()) return nullptr;
    log_ << "autoplay: the menus walked: home's panels, links and share, settings, shop, exit question, the "
            "three packages, quests, puzzle list, daily puzzle\n";
    return home();
}

template <class F>
bool AutoplayWalk::expect(F acted, double seconds, const std::string& what) {
    // A failure is reported here, but the caller decides what it means. The tours mostly give up,
    // because their next tap would land on the wrong screen, while tourCompletion() ends without
    // stopping the run.
    if (waitUntil(acted, seconds)) return true;
    broken(what);
    return false;
}

void AutoplayWalk::tapPopup(float x, float y) {
    // x and y count from the game layer's origin; its offset makes them the world point that tap()
    // expects.
    tap({GameLayerPositionX + x, GameLayerPositionY + y});
}

// The home screen on top, after its entrance (touches from 1 s on).
Main_Screen* AutoplayWalk::home(bool entrance) {
    // Allows 8 s for the screen and its transition. The result is null after that, and callers
    // treat it as stuck.
    if (!waitUntil([&] { return shown<Main_Screen>() != nullptr; }, 8)) return nullptr;
    if (entrance) wait(2.5);
    // Looked up again, since the pointer must belong to the screen that stands there after the
    // wait.
    return shown<Main_Screen>();
}

// Home's panels and the screens of its bar: each tap must open what it
// names, and each way back must lead home again.
bool AutoplayWalk::tourMenus() {
    // Zero makes where() say "the menus" in the report's lines until a puzzle is finished.
    at_[0] = at_[1] = at_[2] = 0;
    Main_Screen* h = home(false);
    if (!h) return stuck("no home screen");
    auto panel = [&](int code) {
        // h is held by reference because it is assigned anew after the settings; a copy would keep
        // asking the former home screen. The lock is part of the condition, as a tap sent while
        // the panel still holds it could be lost.
        return [&h, code] { return issubPopupOpen && h->popupCode() == code && !h->tapLocked(); };
    };
    auto closed = [&] { return !issubPopupOpen && !h->tapLocked(); };
    // The daily panel, the lock panel of a locked daily puzzle over it; the back key closes it.
    tapNode(h->barButton(8));
    if (!expect(panel(Main_Screen::kDailyPanel), 2, "home's daily button opens no daily panel")) return false;
    // The lock panel can be tried only while daily puzzle 2 is locked; otherwise this part is
    // passed over without a report.
    if (h->dailyButton(2)->getTag() == Main_Screen::kLockedTag) {
        tapNode(h->dailyButton(2));
        if (!expect(panel(Main_Screen::kDailyLock), 2, "a locked daily puzzle shows no lock panel"))
            return false;
        tapNode(h->dailyLockOkButton());
        if (!expect(panel(Main_Screen::kDailyPanel), 2,
                    "the lock panel's OK does not return to the daily panel"))
            return false;
    }
    wait(0.5);
    backKey();
    if (!expect(closed, 2, "the back key does not close the daily panel")) return false;
    // The game services: sign in, the achievements and the leaderboards (each a
    // list over the screen that a tap closes), sign out, close.
    tapNode(h->barButton(5));
    if (!expect(panel(Main_Screen::kServicesPanel), 2, "home's services button opens no panel")) return false;
    auto overlay = [&](bool shown) {
        // The returned check runs after this call has ended, so it takes its own copy of the flag.
        return [shown] {
            // The list is a child of the scene beside the screen, so it is sought by name here;
            // shown<T>() looks at the first child and would still find the home screen.
            engine::Scene* scene = engine::Director::getInstance().getRunningScene();
            bool found = false;
            for (const auto& child : scene->getChildren())
                found = found || child->getName() == quests::LocalPlayServices::kOverlayName;
            return found == shown;
        };
    };
    tapNode(h->signButton());
    if (!expect([&] { return h->signButton()->getTag() == Main_Screen::kSignedInTag && !h->tapLocked(); }, 2,
                "the sign-in button does not sign in"))
        return false;
    // Both buttons go through the same steps, and the list must be gone before the next tap, or
    // that tap would close the list instead of pressing a button.
    for (engine::Sprite* button : {h->achievementsButton(), h->leaderboardsButton()}) {
        tapNode(button);
        if (!expect(overlay(true), 1, "the services panel's achievements or leaderboards show nothing"))
            return false;
        wait(0.9);
        tap(ui::viewPoint(320, 568));
        if (!expect(overlay(false), 1, "a tap does not close the achievements or leaderboards")) return false;
        wait(0.5);
    }
    tapNode(h->signButton());
    if (!expect([&] { return h->signButton()->getTag() == Main_Screen::kSignedOutTag && !h->tapLocked(); }, 2,
                "the sign-out button does not sign out"))
        return false;
    tapNode(h->servicesCloseButton());
    if (!expect(closed, 2, "the services panel's close does not close it")) return false;
    wait(0.5);
    // More games, the maker's page (each opens a link) and share (the link
    // to the store page, handed to the host: a message on the desktop).
    auto* backend = dynamic_cast<platform::HeadlessBackend*>(&engine::Director::getInstance().getBackend());
    if (!backend) return stuck("the walk needs the headless backend");
    for (int j = 2; j <= 4; ++j) {
        const size_t links = backend->openedURLs().size(), messages = backend->messageBoxes().size();
        tapNode(h->barButton(j));
        wait(1.1);
        // The record must grow by exactly one. Buttons 2 and 3 add a link and button 4 adds a
        // message; no reaction and a double reaction both fail.
        const bool acted = j < 4 ? backend->openedURLs().size() == links + 1
                                 : backend->messageBoxes().size() == messages + 1;
        if (!acted)
            broken("home's bar button " + std::to_string(j) + (j < 4 ? " opens no link" : " shares nothing"));
    }
    // Settings: the audio switch twice, the help pages, back home.
    tapNode(h->barButton(1));
    if (!expect([&] { return shown<Setting_view>() != nullptr; }, 3, "home's settings button opens nothing"))
        return false;
    wait(1.0);
    Setting_view* settings = shown<Setting_view>();
    const bool music = isMusicOn;
    // With the music on, the first tap must turn it off and the second on again. Each pass
    // compares with the state before its own tap, and the pair leaves the setting as it was found.
    for (int i = 0; i < 2; ++i) {
        tapPopup(320, 650);
        wait(0.2);
        if (isMusicOn == (i == 0 ? music : !music)) broken("the settings' audio switch does not switch");
    }
    tapPopup(320, 510);
    if (!expect([&] { return settings->help() != nullptr && issubPopupOpen && !settings->tapLocked(); }, 2,
                "the settings' help opens no pages"))
        return false;
    // page() counts from 0 and the report from 1. With three pages the loop presses NEXT twice and
    // expects page() to be 1, then 2. A page that fails to turn is reported and the walk goes on.
    for (int page = 1; page < settings->help()->pageCount(); ++page) {
        tapNode(settings->help()->nextButton());
        wait(0.9);
        if (settings->help()->page() != page)
            broken("the help's NEXT does not turn to page " + std::to_string(page + 1));
    }
    tapNode(settings->help()->closeButton());
    if (!expect([&] { return !issubPopupOpen && !settings->tapLocked(); }, 2,
                "the help's close does not close it"))
        return false;
    tapNode(settings->backButton());
    // Going back from the settings brings a home screen whose address may differ, so h is renewed;
    // panel and closed read it from here on.
    if (!(h = home())) return stuck("the settings' back does not go home");
    // The shop over home: its video box's popup, closed; back pops the shop.
    tapNode(h->barButton(6));
    if (!expect([&] { return shown<Shop_Screen>() != nullptr && Shop_open; }, 3,
                "home's shop button opens no shop"))
        return false;
    wait(0.5);
    tapPopup(320, 810);
    if (!expect([&] { return issubPopupOpen; }, 2, "the shop's video box opens no popup")) return false;
    // The condition above sees only that the popup is open, not whether it takes touches yet, so a
    // fixed wait precedes the tap that closes it.
    wait(1.6);
    tapPopup(435, 425);
    if (!expect([&] { return !issubPopupOpen; }, 2, "the shop's video popup does not close")) return false;
    wait(1.0);
    tap(ui::viewPointTop(63, 1076));
    // The shop lies over the home screen, so the very same screen must come back, unlike after the
    // settings. The pointer h stays in use below.
    if (!expect([&] { return shown<Main_Screen>() == h && !Shop_open; }, 3,
                "the shop's back does not return home"))
        return false;
    wait(1.2);
    // The exit question: the back key asks it (answered "Play on" headless).
    const size_t asked = backend->questions().size();
    backKey();
    wait(0.2);
    if (backend->questions().size() != asked + 1 || shown<Main_Screen>() != h)
        broken("the back key at home does not ask whether to leave");
    wait(0.5);
    // Daily puzzle 1 from the daily panel, and its back button home.
    tapNode(h->barButton(8));
    if (!expect(panel(Main_Screen::kDailyPanel), 2, "home's daily button opens no daily panel")) return false;
    tapNode(h->dailyButton(1));
    if (!expect([&] { return shown<daily_puzzle>() != nullptr; }, 4, "daily puzzle 1 does not open"))
        return false;
    wait(1.5);
    tapNode(shown<daily_puzzle>()->hud.backButton);
    if (!home()) return stuck("the daily puzzle's back does not go home");
    return true;
}

// The package buttons: Easy's package screen, its quests screen (help and a
// quest's detail), a puzzle list and its quests screen, back home; Normal and
// Hard while they are closed: the information panel, the lock view, the jump
// to an open package, the back key.
bool AutoplayWalk::tourPackages() {
    Main_Screen* h = home(false);
    auto package = [&](const char* title) {
        // The packages share the type level_Screen, so the title tells them apart. A check of the
        // type alone would already pass on the former package's screen, for instance when Normal's
        // jump leads to Easy.
        return [this, title] {
            auto* screen = shown<level_Screen>();
            return screen && screen->title()->getString() == title;
        };
    };
    tapNode(h->packageButton(1));
    if (!expect(package("Easy"), 8, "home's Easy button opens no Easy package screen")) return false;
    wait(1.1);
    tapNode(shown<level_Screen>()->awardButton());
    if (!expect([&] { return shown<Quest_View>() != nullptr; }, 3,
                "the package screen's award opens no quests"))
        return false;
    wait(1.2);
    Quest_View* view = shown<Quest_View>();
    // Compares the rows with the counts loaded by start(), before anything has been played or
    // claimed.
    checkQuestsScreen();
    tapNode(view->helpButton());
    if (!expect([&] { return view->panelOkButton() != nullptr && !view->tapLocked(); }, 2,
                "the quests screen's help opens no panel"))
        return false;
    tapNode(view->panelOkButton());
    if (!expect([&] { return !issubPopupOpen && !view->tapLocked(); }, 3,
                "the quest help's OK does not close it"))
        return false;
    // The quest in the top row, whose row is in view without scrolling. With nothing claimable or
    // claimed, the order expected by checkQuestsScreen() puts quest 1 here.
    const int q = view->order()[0];
    tapNode(view->row(q));
    if (!expect([&] { return view->destinationButton() != nullptr && !view->tapLocked(); }, 2,
                "quest " + std::to_string(q) + "'s row opens no detail"))
        return false;
    // Both sides are truth values, so this reports an active button with a closed destination as
    // well as the reverse.
    if ((view->destinationButton()->getTag() != Quest_View::kInactiveTag) != destinationOpen(q))
        broken("quest " + std::to_string(q) + "'s destination button is " +
               (destinationOpen(q) ? "inactive" : "active") + " on a fresh start");
    tapNode(view->panelCloseButton());
    if (!expect([&] { return !issubPopupOpen && !view->tapLocked(); }, 3,
                "the quest detail's close does not close it"))
        return false;
    tapNode(view->backButton());
    if (!expect(package("Easy"), 8, "the quests screen's back does not return to Easy")) return false;
    wait(1.1);
    // Once more, and this time the open destination of a package quest: its package screen.
    tapNode(shown<level_Screen>()->awardButton());
    if (!expect([&] { return shown<Quest_View>() != nullptr; }, 3,
                "the package screen's award opens no quests"))
        return false;
    wait(1.2);
    view = shown<Quest_View>();
    const int first = view->order()[0];
    // The package quests (medals, stars, fast medals) lead to their package: 1 to 7 Easy, 8 to 15 Normal,
    // 16 to 20 Hard.
    const bool packageQuest =
        kPromises[static_cast<size_t>(first)].count != Count::Own || first == 5 || first == 13;
    const int destination = first <= 7 ? 1 : first <= 15 ? 2 : 3;
    // The other quests lead to a puzzle, as toDestination() shows, and the tour must not enter one
    // here; for those the back button is pressed instead. Either way a package screen is on top
    // afterwards, which the tap on its first row needs.
    if (packageQuest && destinationOpen(first)) {
        tapNode(view->row(first));
        if (!expect([&] { return view->destinationButton() != nullptr && !view->tapLocked(); }, 2,
                    "quest " + std::to_string(first) + "'s row opens no detail"))
            return false;
        tapNode(view->destinationButton());
        // destination starts at 1, so name 0 is a filler.
        const char* names[] = {"", "Easy", "Normal", "Hard"};
        if (!expect(package(names[destination]), 8,
                    "quest " + std::to_string(first) + "'s destination does not open its package screen"))
            return false;
    } else {
        tapNode(view->backButton());
        if (!expect(package("Easy"), 8, "the quests screen's back does not return to Easy")) return false;
    }
    wait(1.5);
    tapNode(shown<level_Screen>()->row(1));
    if (!expect([&] { return shown<sub_level_Screen>() != nullptr; }, 3,
                "Easy's first row opens no puzzle list"))
        return false;
    wait(1.2);
    tapNode(shown<sub_level_Screen>()->awardButton());
    if (!expect([&] { return shown<Quest_View>() != nullptr; }, 3, "the puzzle list's award opens no quests"))
        return false;
    wait(1.2);
    tapNode(shown<Quest_View>()->backButton());
    if (!expect([&] { return shown<sub_level_Screen>() != nullptr; }, 3,
                "the quests screen's back does not return to the puzzle list"))
        return false;
    wait(1.2);
    tapNode(shown<sub_level_Screen>()->backButton());
    if (!expect(package("Easy"), 8, "the puzzle list's back does not return to Easy")) return false;
    wait(1.5);
    tapNode(shown<level_Screen>()->backButton());
    if (!(h = home())) return stuck("Easy's back does not go home");
    // Normal, closed: its information panel, the lock view and back, the jump to Easy.
    tapNode(h->packageButton(2));
    if (!expect(package("Normal"), 8, "home's Normal button opens no Normal package screen")) return false;
    wait(1.1);
    level_Screen* normal = shown<level_Screen>();
    // When Normal is already open there is no lock layer, and only the way home is tried.
    if (normal->lockLayer() != nullptr) {
        // No tap asks for this panel: a closed package brings it up on entering. From there the
        // steps are panel, lock view, panel again through the lock picture, then the jump, which
        // is tapped while the panel is open.
        if (!expect([&] { return normal->popupCode() == level_Screen::kInfoPanel && !normal->tapLocked(); },
                    2, "closed Normal shows no information panel"))
            return false;
        tapNode(normal->infoCloseButton());
        if (!expect([&] { return normal->popupCode() == level_Screen::kLockView && !normal->tapLocked(); }, 2,
                    "the information panel's close shows no lock view"))
            return false;
        tapNode(normal->lockPicture());
        if (!expect([&] { return normal->popupCode() == level_Screen::kInfoPanel && !normal->tapLocked(); },
                    2, "the lock does not bring the information panel back"))
            return false;
        tapNode(normal->jumpBoard());
        if (!expect(package("Easy"), 8, "Normal's jump does not lead to Easy")) return false;
        wait(1.5);
    }
    // Asked for anew, because after the jump Easy's screen is on top and `normal` no longer is.
    tapNode(shown<level_Screen>()->backButton());
    if (!(h = home())) return stuck("the package screen's back does not go home");
    // Hard, closed: the back key closes its panel, then goes home.
    tapNode(h->packageButton(3));
    if (!expect(package("Hard"), 8, "home's Hard button opens no Hard package screen")) return false;
    wait(1.1);
    level_Screen* hard = shown<level_Screen>();
    if (hard->lockLayer() != nullptr) {
        // While the panel is open the back key closes only the panel. That is why closed Hard
        // takes two presses to get home and an open one takes a single press, the one below.
        backKey();
        if (!expect([&] { return hard->popupCode() == level_Screen::kLockView; }, 2,
                    "the back key does not close Hard's information panel"))
            return false;
        wait(0.5);
    }
    backKey();
    if (!home()) return stuck("the back key on Hard's package screen does not go home");
    return true;
}

// The first puzzle's popups: the help chooser and a topic's pages over it,
// the words list (closed by the back key), the shop over the puzzle.
bool AutoplayWalk::tourPuzzle(play_area& screen) {
    // Set before the first tap, so that beforeWord() does not start the tour again at the next
    // word, however this one ends.
    puzzleToured_ = true;
    auto code = [&](int action) {
        // action_int tells which popup is on top: 50 is the chooser, 40 a topic's pages, 8 the
        // words list over the completion panel and 1 that panel itself. The touch lock must be
        // free too, or the next tap could be lost.
        return [&screen, action] { return screen.action_int == action && !screen.touch_lock.isHeld(); };
    };
    tapNode(screen.hud.barButtons[1]);
    if (!expect(code(50), 2, "the puzzle's Help opens no chooser")) return false;
    tapNode(screen.popups.topicButtons[0]);
    // The pages' object is part of the condition because the next step taps its close button
    // through this pointer.
    if (!expect([&] { return screen.action_int == 40 && screen.popups.help && !screen.touch_lock.isHeld(); },
                2, "the help chooser's first topic opens no pages"))
        return false;
    wait(0.6);
    tapNode(screen.popups.help->closeButton());
    if (!expect(code(50), 2, "the help pages' close does not return to the chooser")) return false;
    wait(0.6);
    tapNode(screen.popups.chooserClose);
    if (!expect([&] { return !issubPopupOpen && !screen.touch_lock.isHeld(); }, 2,
                "the help chooser does not close"))
        return false;
    tapNode(screen.hud.barButtons[7]);
    if (!expect([&] { return issubPopupOpen && !screen.touch_lock.isHeld(); }, 2,
                "the words button opens no list"))
        return false;
    wait(0.6);
    backKey();
    if (!expect([&] { return !issubPopupOpen && !screen.touch_lock.isHeld(); }, 2,
                "the back key does not close the words list"))
        return false;
    tapNode(screen.hud.barButtons[4]);
    if (!expect([&] { return shown<Shop_Screen>() != nullptr; }, 3, "the puzzle's Shop opens no shop"))
        return false;
    wait(0.5);
    tap(ui::viewPointTop(63, 1076));
    // It must be the same puzzle screen and not a new one: the caller holds a reference to it and
    // goes on solving with it.
    if (!expect([&] { return shown<play_area>() == &screen && !Shop_open; }, 3,
                "the shop's back does not return to the puzzle"))
        return false;
    wait(1.0);
    log_ << "autoplay: the first puzzle's popups walked: help chooser, help pages, words list, shop\n";
    return true;
}

// The first completion's words list, closed again over the panel.
void AutoplayWalk::tourCompletion(play_area& screen) {
    // Set first, so the list is tried at one completion only, even when it does not open.
    completionToured_ = true;
    tapNode(screen.completion.buttons[1]);
    if (!expect([&] { return screen.action_int == 8 && !screen.touch_lock.isHeld(); }, 2,
                "the completion panel's words button opens no list"))
        return;
    wait(0.6);
    tapNode(screen.wordsList.close);
    // The result is left unused: a failure is reported and the run goes on.
    expect([&] { return screen.action_int == 1 && !screen.touch_lock.isHeld(); }, 2,
           "the words list's close does not return to the completion panel");
    wait(0.6);
    log_ << "autoplay: the completion panel's words list walked\n";
}

bool AutoplayWalk::beforeWord(play_area& screen) {
    // False tells the caller that the bot is stuck. The tour comes before the hidden words, and it
    // leaves the puzzle screen without a popup, which still() asks for before a trace.
    if (walking_ && !puzzleToured_ && !tourPuzzle(screen)) return false;
    return traceHiddenWords(screen);
}

int AutoplayWalk::target(int quest) {
    return kPromises[static_cast<size_t>(quest)].target;
}

// Quests on the same package share one total. Quests 1 and 3 both read medals_[1], so the first
// medal brings quest 1 to its target of 1 while quest 3 stands at 1 of 20.
int AutoplayWalk::counter(int quest) const {
    const Promise& p = kPromises[static_cast<size_t>(quest)];
    switch (p.count) {
        case Count::Medals:
            return medals_[static_cast<size_t>(p.package)];
        case Count::Stars:
            return stars_[static_cast<size_t>(p.package)];
        default:
            return own_[static_cast<size_t>(quest)];
    }
}

// Quests in refused_ showed another state on the quests screen than the bot counted. They are left
// out, or claimDue() would go to that screen after each puzzle for a row it cannot claim.
bool AutoplayWalk::anyClaimable() const {
    for (int q = 1; q <= 20; ++q)
        if (claimable(q) && !refused_.count(q)) return true;
    return false;
}

// The notice: the first quest not claimed whose counter stands exactly at
// its target, and whose notice was not shown yet.
void AutoplayWalk::noticeCheck(const play_area& screen) {
    // At most one notice a call: a second quest at its target waits for the next call. The counter
    // has to equal the target, so stars that go from 398 to 401 give no notice for quest 7 and its
    // 400.
    for (int q = 1; q <= 20; ++q)
        if (!done_[static_cast<size_t>(q)] && counter(q) == target(q) && !notified_[static_cast<size_t>(q)]) {
            // Marked before the label is compared, so a wrong text is reported once and the flag
            // still agrees with a saved notice.
            notified_[static_cast<size_t>(q)] = true;
            // The notice on the puzzle screen tells this quest.
            const std::string text = game::levelQuest(*game::levelInfo(), q)["String_5"].asString();
            if (screen.hud.questNoticeLabel == nullptr || screen.hud.questNoticeLabel->getString() != text)
                broken(
                    "quest " + std::to_string(q) + "'s notice shows \"" +
                    (screen.hud.questNoticeLabel ? screen.hud.questNoticeLabel->getString() : std::string()) +
                    "\"");
            return;
        }
}

// Does its work only in puzzles named in kHiddenRules. True means that the board is ready for the
// next listed word, even when a hidden word was not found; false means that the board did not
// settle.
bool AutoplayWalk::traceHiddenWords(play_area& screen) {
    const int L = lavel_int, S = sub_level_int, P = Sub_level_sub_int;
    const bool questPuzzle = std::any_of(
        std::begin(kHiddenRules), std::end(kHiddenRules),
        [&](const HiddenRule& r) { return r.package == L && r.subPackage == S && r.puzzle == P; });
    if (!questPuzzle) return true;
    const std::vector<std::string>& hidden = screen.model.hidden_words;
    for (int j = 0; j < static_cast<int>(hidden.size()); ++j) {
        // The key holds puzzle and word, so neither a later call in this puzzle nor a replay
        // traces the word again and counts it twice.
        if (traced_.count({L, S, P, j})) continue;
        const std::vector<std::vector<int>> paths =
            puzzle::boardPaths(screen, hidden[static_cast<size_t>(j)], 1);
        // Not marked as traced, so the next call looks for it again.
        if (paths.empty()) continue;  // perhaps once letters have fallen
        if (!waitUntil([&] { return still(screen); }, 5))
            return stuck("the board does not settle for a hidden word");
        // Kept before the drag, since success is seen only by this number going up by one.
        const int before = screen.board.new_hidden_found;
        traceTiles(screen, paths.front());
        // Marked whether or not the trace succeeds; a word that fails is reported once and not
        // tried again before each later word.
        traced_.insert({L, S, P, j});
        if (!waitUntil([&] { return screen.board.new_hidden_found == before + 1; }, 2)) {
            broken("tracing the hidden word " + hidden[static_cast<size_t>(j)] + " found nothing");
            continue;
        }
        for (const HiddenRule& r : kHiddenRules) {
            // The index must lie within the rule's range: in puzzle 2/5/2, words 0 to 11 raise
            // quest 12 and word 12 would not.
            if (r.package != L || r.subPackage != S || r.puzzle != P || j < r.low || j > r.high) continue;
            int& c = own_[static_cast<size_t>(r.quest)];
            // Without a cap each word counts. With one the counter rests there: quest 8 at 15
            // stays at 15.
            if (r.cap == 0 || c != r.cap) ++c;
        }
        // Asked after each single word, because the next one could carry the counter past the
        // exact target that the notice needs.
        noticeCheck(screen);
        if (!waitUntil([&] { return still(screen); }, 10))
            return stuck("the board does not settle after a hidden word");
    }
    return true;
}

// `rating` is the new result, 4 being a medal, and `before` the puzzle's best so far. Counts are
// raised first, then the notice is worked out, then the store is compared.
void AutoplayWalk::afterCompletion(play_area& screen, int rating, int before) {
    // The puzzle just finished, read from the numbers that the completion panel keeps for its
    // replay. where(), claimDue() and questAhead() rely on them afterwards.
    at_[0] = screen.completion.replay_lavel_int;
    at_[1] = screen.completion.replay_sub_level_int;
    at_[2] = screen.completion.replay_Sub_level_sub_int;
    // Held within 1 to 5, the indexes that start() fills and checkStore() compares.
    const size_t L = static_cast<size_t>(std::clamp(at_[0], 1, 5));
    // Only a better rating counts: its stars over the former ones, and a medal
    // (a fast one too) when it is one.
    if (rating > before) {
        // A medal is worth three stars. From 2 to 4 this adds 3 - 2 = 1 star and below one medal;
        // from 3 to 4 it adds no star, only the medal.
        stars_[L] += std::min(rating, 3) - std::min(before, 3);
        if (rating == 4) {
            ++medals_[L];
            for (const FastRule& f : kFastRules) {
                if (f.package != at_[0]) continue;
                int& c = own_[static_cast<size_t>(f.quest)];
                if (screen.elapsed_seconds <= f.seconds && c != kFastCap) ++c;
            }
        }
    }
    // Must come before checkStore(), which compares the notice flags set here with the saved ones.
    noticeCheck(screen);
    checkStore();
    if (walking_ && !completionToured_) tourCompletion(screen);
}

void AutoplayWalk::checkStore() {
    // Each difference once, until the key agrees again.
    auto differs = [&](const std::string& key, int saved, int counted) {
        // The pair of numbers is remembered by key. Saved 3 against counted 4 is reported once,
        // however often it is checked; a change to 4 against 5 is a new line, and once both agree
        // the key is forgotten.
        const std::string seen = std::to_string(saved) + "/" + std::to_string(counted);
        if (saved == counted) {
            reported_.erase(key);
        } else if (reported_[key] != seen) {
            reported_[key] = seen;
            broken("the saved " + key + " is " + std::to_string(saved) + ", the bot counts " +
                   std::to_string(counted));
        }
    };
    for (int L = 1; L <= 5; ++L) {
        differs(game::packageMedalTotalKey(L), store().getIntegerForKey(game::packageMedalTotalKey(L)),
                medals_[static_cast<size_t>(L)]);
        differs(game::packageStarTotalKey(L), store().getIntegerForKey(game::packageStarTotalKey(L)),
                stars_[static_cast<size_t>(L)]);
    }
    for (int q = 1; q <= 20; ++q) {
        // Quests on medals or stars are left out: their counter is a package total, compared
        // above, and the copy under the quest's own key is checked by checkQuestsScreen().
        if (kPromises[static_cast<size_t>(q)].count == Count::Own)
            differs(game::questScoreKey(q), store().getIntegerForKey(game::questScoreKey(q)),
                    own_[static_cast<size_t>(q)]);
        // The flags pass as 0 or 1, so the report shows them as numbers.
        differs(game::questNoticeKey(q), store().getBoolForKey(game::questNoticeKey(q)),
                notified_[static_cast<size_t>(q)]);
        differs(game::questDoneKey(q), store().getBoolForKey(game::questDoneKey(q)),
                done_[static_cast<size_t>(q)]);
    }
}

// None means that there was nothing to do and the bot has not left the puzzle. Moved means that it
// has: `next` is then the new puzzle screen, except with `last`, where the bot stays on the puzzle
// list and `next` is not set. Stuck has already been reported.
AutoplayWalk::Detour AutoplayWalk::claimDue(play_area& screen, play_area*& next, bool last) {
    // A sub-package's last puzzle leads on by its panel; home's Play reaches no further than Extreme.
    if (!last && (at_[2] == 20 || at_[0] > 4)) return Detour::None;
    // The quest whose puzzle is the next one and has just opened: its destination button leads there.
    const int ahead = last ? 0 : questAhead();
    if (!anyClaimable() && ahead == 0) return Detour::None;
    // To the puzzle list: the completion panel's list button, or the bar's back button.
    const bool finished = screen.completion.layer && screen.completion.layer->isVisible();
    // After a completion the way leads through the panel's list button; without a visible panel
    // the bar's back button does the same.
    tapNode(finished ? screen.completion.buttons[2] : screen.hud.backButton);
    if (!waitUntil([&] { return shown<sub_level_Screen>() != nullptr; }, 8))
        return lost("the puzzle list does not open");
    // A claim leads back to the puzzle list, so each round opens the quests screen again and
    // claims one quest. The loop ends when claimOnQuestsScreen() returns false, normally with the
    // quests screen still on top for the steps below.
    while (true) {
        wait(1.2);
        auto* list = shown<sub_level_Screen>();
        if (!list) return lost("the quests screen did not return to the puzzle list");
        tapNode(list->awardButton());
        if (!waitUntil([&] { return shown<Quest_View>() != nullptr; }, 8))
            return lost("the award button opens no quests screen");
        wait(1.2);
        checkQuestsScreen();
        if (!claimOnQuestsScreen()) break;
        if (!waitUntil([&] { return shown<sub_level_Screen>() != nullptr; }, 8))
            return lost("the claim does not return to the puzzle list");
        checkStore();
    }
    auto* quests = shown<Quest_View>();
    if (!quests) return lost("the quests screen went away");
    if (ahead != 0 && !claimable(ahead)) {
        // None comes back when the quest's row is out of sight. Nothing has been tapped then, so
        // the usual way back below still works.
        const Detour way = toDestination(*quests, ahead, next);
        if (way != Detour::None) return way;
    }
    // No claimable row left: back to the list.
    tapNode(quests->backButton());
    if (!waitUntil([&] { return shown<sub_level_Screen>() != nullptr; }, 8))
        return lost("the quests screen's back button does not return to the puzzle list");
    // With `last` the caller gets no new puzzle; the bot stops on the puzzle list.
    if (last) return Detour::Moved;
    return backToPlay(next) ? Detour::Moved : Detour::Stuck;
}

// After puzzle 1/1/11 the rule for 1/1/12 matches and gives quest 2, provided that it is
// unclaimed, not yet claimable, open, and was not visited this way before. Zero means that there
// is no such quest.
int AutoplayWalk::questAhead() const {
    for (const HiddenRule& r : kHiddenRules)
        if (r.package == at_[0] && r.subPackage == at_[1] && r.puzzle == at_[2] + 1 &&
            !done_[static_cast<size_t>(r.quest)] && !claimable(r.quest) && destinationOpen(r.quest) &&
            !wentAhead_.count(r.quest))
            return r.quest;
    return 0;
}

// The detail of puzzle quest q, in progress with its place open, and its
// destination button: the puzzle screen of q's puzzle. None when its row is
// out of the list's sight.
AutoplayWalk::Detour AutoplayWalk::toDestination(Quest_View& view, int quest, play_area*& next) {
    // Noted before anything can fail, so questAhead() offers this quest once, even when its row
    // turns out to be out of sight.
    wentAhead_.insert(quest);
    engine::Sprite* row = view.row(quest);
    const engine::Rect box = row->getBoundingBox();
    const engine::Vec2 mid = row->getParent()->convertToWorldSpace({box.midX(), box.midY()});
    // The row's middle in the list's own coordinates. Below 0 or above the view's height it is
    // scrolled out, and a tap there would not reach the row; the bot does not scroll.
    const engine::Vec2 inView = view.list()->convertToNodeSpace(mid);
    if (inView.y < 0 || inView.y > view.list()->getViewSize().height) return Detour::None;
    tapNode(row);
    if (!waitUntil([&] { return view.destinationButton() != nullptr && !view.tapLocked(); }, 2))
        return lost("quest " + std::to_string(quest) + "'s row opens no detail");
    // An active destination button carries its quest's number as its tag. Another tag is reported,
    // and the button is tapped all the same, so the check below shows where it leads.
    if (view.destinationButton()->getTag() != quest)
        broken("quest " + std::to_string(quest) + "'s destination button is not active with its puzzle open");
    tapNode(view.destinationButton());
    for (const HiddenRule& r : kHiddenRules) {
        // kHiddenRules names each quest once, so this picks out the one puzzle that the button has
        // to open.
        if (r.quest != quest) continue;
        // The condition itself fills `next`, which stays null while another screen is on top.
        if (!waitUntil([&] { return (next = shown<play_area>()) != nullptr; }, 8))
            return lost("quest " + std::to_string(quest) + "'s destination opens no puzzle");
        if (lavel_int != r.package || sub_level_int != r.subPackage || Sub_level_sub_int != r.puzzle)
            return lost("quest " + std::to_string(quest) + "'s destination opens puzzle " +
                        std::to_string(lavel_int) + "/" + std::to_string(sub_level_int) + "/" +
                        std::to_string(Sub_level_sub_int));
    }
    log_ << "autoplay: quest " << quest << "'s destination leads to its puzzle\n";
    return Detour::Moved;
}

// Compares rows, copied counters, destinations and order with the bot's own counts. It taps
// nothing, so it can run at any visit before a claim.
void AutoplayWalk::checkQuestsScreen() {
    auto* view = shown<Quest_View>();
    if (!view) return;
    std::vector<int> claimableQuests, inProgress, doneQuests;
    bool rowsAsCounted = true;
    for (int q = 1; q <= 20; ++q) {
        // Claimed is asked first, because a claimed quest can still have its counter at the
        // target.
        const int tag = done_[static_cast<size_t>(q)] ? Quest_View::kDoneTag
                        : claimable(q)                ? Quest_View::kClaimableTag
                                                      : Quest_View::kInProgressTag;
        (tag == Quest_View::kDoneTag        ? doneQuests
         : tag == Quest_View::kClaimableTag ? claimableQuests
                                            : inProgress)
            .push_back(q);
        if (view->row(q)->getTag() != tag) rowsAsCounted = false;
        // insert() tells whether the quest is new to the set, so each is reported once. Being in
        // the set also keeps it from causing further trips through anyClaimable().
        if (view->row(q)->getTag() != tag && refused_.insert(q).second)
            broken("quest " + std::to_string(q) + " shows as " + std::to_string(view->row(q)->getTag()) +
                   " with its counter at " + std::to_string(counter(q)) + " of " + std::to_string(target(q)) +
                   (done_[static_cast<size_t>(q)] ? ", claimed" : ""));
        // This screen copies the medal and star totals into the quests' own keys, so those keys
        // can be compared here, while it is open.
        if (kPromises[static_cast<size_t>(q)].count != Count::Own &&
            store().getIntegerForKey(game::questScoreKey(q)) != counter(q))
            broken("the quests screen copied " +
                   std::to_string(store().getIntegerForKey(game::questScoreKey(q))) + " into quest " +
                   std::to_string(q) + "'s counter, the bot counts " + std::to_string(counter(q)));
        // Quest 13's destination has no rule of its own: it opens with Normal here.
        const bool open = destinationOpen(q);
        // The game marks an open destination with 1 in this entry; it must agree with the bot's
        // own rule, destinationOpen().
        if ((Quest_level_Entry[q][2] == 1) != open)
            broken("quest " + std::to_string(q) + "'s destination is " + (open ? "closed" : "open") +
                   " where it should be " + (open ? "open" : "closed"));
    }
    // Claimed quests stand at the end with the highest number first. With 3 claimable and 1 and 4
    // claimed, the expected order is 3, then 2 and 5 to 20, then 4 and 1.
    std::reverse(doneQuests.begin(), doneQuests.end());
    std::vector<int> order = claimableQuests;
    order.insert(order.end(), inProgress.begin(), inProgress.end());
    order.insert(order.end(), doneQuests.begin(), doneQuests.end());
    // (A row shown otherwise is reported above, once.)
    if (rowsAsCounted && !std::equal(order.begin(), order.end(), view->order().begin()))
        broken("the quests screen's order is not claimable, in progress, done");
}

// Claims the quest in the top row. False when that row is not claimable, which ends the loop in
// claimDue(), and also when the screen is gone or no reward panel opens.
bool AutoplayWalk::claimOnQuestsScreen() {
    auto* view = shown<Quest_View>();
    if (!view) return false;
    // Claimable rows come first, so when the top one is not claimable there is none further down.
    const int q = view->order()[0];
    if (view->row(q)->getTag() != Quest_View::kClaimableTag) return false;
    tapNode(view->row(q));
    const int reward = kPromises[static_cast<size_t>(q)].reward;
    auto panelIn = [&] {
        const engine::Layer* panel = view->panel();
        // The panel must have stopped moving, since tapNode() aims at the place where the button
        // stands at that moment.
        return panel && view->claimButton() && panel->getNumberOfRunningActions() == 0 && !view->tapLocked();
    };
    if (!waitUntil(panelIn, 4)) {
        stuck("quest " + std::to_string(q) + "'s row opens no reward panel");
        return false;
    }
    // The panel's index is kRewardPanel plus the hints on offer, so a reward of 3 must show index
    // kRewardPanel + 3; the difference is what the report names.
    if (view->panelIndex() != Quest_View::kRewardPanel + reward)
        broken("quest " + std::to_string(q) + "'s reward panel offers " +
               std::to_string(view->panelIndex() - Quest_View::kRewardPanel) + " hints, not " +
               std::to_string(reward));
    const int before = game::hintBalance();
    tapNode(view->claimButton());
    // The balance is read a moment after the tap, against the value taken just before it, so only
    // this claim lies between the two.
    wait(0.2);
    if (game::hintBalance() != before + reward)
        broken("claiming quest " + std::to_string(q) + " took the hints from " + std::to_string(before) +
               " to " + std::to_string(game::hintBalance()) + ", its reward is " + std::to_string(reward));
    // Counted as claimed with the promised reward even if the balance differed, which has been
    // reported above. It also keeps the next round from expecting the quest to be claimable.
    done_[static_cast<size_t>(q)] = true;
    earned_ += reward;
    log_ << "autoplay: quest " << q << " claimed (" << reward << " hints)\n";
    return true;
}

// Puzzle list, package screen, home, Play: the puzzle is whichever one Play opens. The bot must be
// on the puzzle list when this starts, and each wait lets a screen finish its entrance before the
// next tap.
bool AutoplayWalk::backToPlay(play_area*& next) {
    auto* list = shown<sub_level_Screen>();
    if (!list) return stuck("no puzzle list to leave");
    wait(1.2);
    tapNode(list->backButton());
    if (!waitUntil([&] { return shown<level_Screen>() != nullptr; }, 10))
        return stuck("the puzzle list's back button leads to no package screen");
    wait(1.5);
    tapNode(shown<level_Screen>()->backButton());
    if (!waitUntil([&] { return shown<Main_Screen>() != nullptr; }, 8))
        return stuck("the package screen's back button does not go home");
    wait(2.5);  // the home screen's entrance
    tapNode(shown<Main_Screen>()->playButton());
    // `next` is set by the condition; when the time runs out it is null and the result is false.
    if (!waitUntil([&] { return (next = shown<play_area>()) != nullptr; }, 5))
        return stuck("Play opened no puzzle");
    return true;
}

std::string AutoplayWalk::where() const {
    // No puzzle has been finished yet, so there are no numbers to name.
    if (at_[0] == 0) return "the menus";
    return "puzzle " + std::to_string(at_[0]) + "/" + std::to_string(at_[1]) + "/" + std::to_string(at_[2]);
}

// The counterpart of stuck() for methods that return a Detour.
AutoplayWalk::Detour AutoplayWalk::lost(const std::string& why) {
    broken(why);
    return Detour::Stuck;
}

}  // namespace program
