#include "program/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

#include "app/Loading_Screen.h"
#include "daily/DailyState.h"
#include "daily/daily_puzzle.h"
#include "engine/Director.h"
#include "engine/KeyValueStore.h"
#include "engine/Services.h"
#include "engine/Sprite.h"
#include "game/Globals.h"
#include "game/Hints.h"
#include "game/Progress.h"
#include "program/AutoplayDriver.h"
#include "program/AutoplayWalk.h"
#include "puzzle/BoardPaths.h"
#include "puzzle/LevelCheck.h"
#include "puzzle/PlayRules.h"
#include "puzzle/play_area.h"
#include "quests/Achievements.h"
#include "quests/QuestTable.h"
#include "screens/Main_Screen.h"
#include "screens/level_Screen.h"
#include "screens/sub_level_Screen.h"
#include "ui/Metrics.h"

namespace program {
namespace {

constexpr int kPackages = 5;
constexpr int kSubPackages = 8;
constexpr int kDailyPerDay = 3;
constexpr int kDaysOfDailies = 3;
constexpr int kGiftCode = 70;

// Every progress key that must never go backwards, with its value: the
// packages' and sub-packages' unlocks, and the daily ratings of the days
// played so far.
std::map<std::string, int> progressSnapshot(const std::set<std::string>& dailyKeys) {
    auto& store = engine::KeyValueStore::getInstance();
    std::map<std::string, int> keys;
    for (int L = 1; L <= kPackages; ++L) {
        keys[game::levelInfoKey(L)] = game::unlockedSubPackage(L);
        for (int S = 1; S <= kSubPackages; ++S)
            keys[game::unlockedPuzzleKey(L, S)] = game::unlockedPuzzle(L, S);
    }
    for (const std::string& key : dailyKeys) keys[key] = store.getIntegerForKey(key);
    return keys;
}

// The counters a daily puzzle must leave alone: quests, leaderboards, the
// achievement flags and the package totals.
std::map<std::string, int> packageCounters() {
    auto& store = engine::KeyValueStore::getInstance();
    std::map<std::string, int> keys;
    for (int q = 1; q <= 20; ++q) {
        keys[game::questScoreKey(q)] = store.getIntegerForKey(game::questScoreKey(q));
        keys[game::questNoticeKey(q)] = store.getBoolForKey(game::questNoticeKey(q));
    }
    for (const char* key :
         {game::kStarTotalKey, game::kMedalTotalKey, game::kWordTotalKey, game::kHiddenWordTotalKey,
          game::kGoldenWordTotalKey, game::kHintFreeCompletionsKey})
        keys[key] = store.getIntegerForKey(key);
    keys[game::kFirstCompletionKey] = store.getBoolForKey(game::kFirstCompletionKey);
    for (int L = 1; L <= kPackages; ++L) {
        keys[game::packageStarTotalKey(L)] = store.getIntegerForKey(game::packageStarTotalKey(L));
        keys[game::packageMedalTotalKey(L)] = store.getIntegerForKey(game::packageMedalTotalKey(L));
    }
    return keys;
}

// The rating a completion earns, told from the attempts as a player reads
// the rules: no miss is three stars and a medal (4), one miss three stars,
// up to fourteen misses two, more one.
int expectedRating(int attempts, int words) {
    if (attempts <= words) return 4;
    if (attempts == words + 1) return 3;
    if (attempts <= words + 14) return 2;
    return 1;
}

// Missed traces before a package puzzle's first word, by how many puzzles
// came before it: mostly none, so that most ratings carry a medal, now and
// then one, two or fifteen, so that every rating comes up. A puzzle rated
// one star is played again at once, without a miss.
int missesForPuzzle(int index) {
    if (index % 40 == 17) return 15;
    if (index % 10 == 3) return 1;
    if (index % 10 == 7) return 2;
    return 0;
}

// Hidden words traced before a package puzzle's first word: all of them in
// a puzzle that holds few (a golden word when they are all found in one
// play), two in every fifth of the others (which hold a hundred or more).
int hiddenForPuzzle(int index, int hiddenWords) {
    if (hiddenWords <= 8) return hiddenWords;
    return index % 5 == 1 ? 2 : 0;
}

class Bot : AutoplayDriver {
  public:
    Bot(ScriptHost& host, AutoplayReport& report, std::ostream& log)
        : AutoplayDriver(host, report, log), walk_(host, report, log) {
        engine::setLogSink([this](const std::string& line) { onLogLine(line); });
    }
    ~Bot() override { engine::setLogSink(nullptr); }

    bool play(int limit) {
        Main_Screen* home = waitHome();
        if (!home) return stuck("no home screen");
        baseHints_ = game::hintBalance();
        wordTotalAtStart_ = store().getIntegerForKey(game::kWordTotalKey);
        starsAtStart_ = store().getIntegerForKey(game::kStarTotalKey);
        medalsAtStart_ = store().getIntegerForKey(game::kMedalTotalKey);
        hiddenAtStart_ = store().getIntegerForKey(game::kHiddenWordTotalKey);
        goldenAtStart_ = store().getIntegerForKey(game::kGoldenWordTotalKey);
        firstCompletionDone_ = store().getBoolForKey(game::kFirstCompletionKey);
        hintFreeAtStart_ = store().getIntegerForKey(game::kHintFreeCompletionsKey);
        progress_ = progressSnapshot(dailyKeys_);
        if (!(home = walk_.start())) return stuck("the walk through the menus did not come back home");
        if (limit == kAutoplayDaily) return playDays(1) && !brokenAny();

        play_area* screen = playFromHome(home);
        if (!screen) return false;
        while (true) {
            if (!solve(*screen, missesForPuzzle(report_.puzzles),
                       hiddenForPuzzle(report_.puzzles, screen->model.hide_word_count),
                       report_.puzzles % 25 == 12 ? 1 : 0, takeBackForPuzzle(report_.puzzles)))
                return false;
            if (!finish(*screen)) return false;
            if (rating_ == 1 && at_[2] != 20 && !(screen = replay(screen))) return false;
            if (limit > 0 && report_.puzzles >= limit) return claimLast(*screen);
            const int from = at_[0];
            play_area* next = nullptr;
            bool done = false;
            const AutoplayWalk::Detour detour = walk_.claimDue(*screen, next);
            if (detour == AutoplayWalk::Detour::Stuck) return false;
            if (detour == AutoplayWalk::Detour::Moved) {
                checkProgress();
            } else if (!moveOn(screen, limit == 0, next, done)) {
                return false;
            }
            if (done) break;
            screen = next;
            // Extreme and Variety: once each, out to the package screen and in again.
            if (lavel_int != from && lavel_int >= 4 && !(screen = throughPackageScreen(screen))) return false;
        }
        report_.wrapped = true;
        log_ << "autoplay: the position is back in package 1 after " << report_.puzzles << " puzzles\n";
        if (!playWhenAllIsDone()) return false;
        return playDays(kDaysOfDailies) && !brokenAny();
    }

  private:
    // The quests still claimable at the end are claimed too.
    bool claimLast(play_area& screen) {
        play_area* none = nullptr;
        if (walk_.claimDue(screen, none, true) == AutoplayWalk::Detour::Moved) checkProgress();
        return !brokenAny();
    }

    static engine::KeyValueStore& store() { return engine::KeyValueStore::getInstance(); }

    Main_Screen* waitHome() {
        if (!waitUntil([&] { return running<Main_Screen>() != nullptr; }, 30)) return nullptr;
        wait(2.5);  // the home screen's entrance
        return running<Main_Screen>();
    }

    std::string where() const override { return where_; }

    // --- Puzzles -------------------------------------------------------------------------------

    // The board holds still: every tile that is left stands on its cell's
    // place with no action running, and the screen takes touches.
    static bool settled(const play_area& screen) {
        if (screen.touch_lock.isHeld() || issubPopupOpen) return false;
        if (screen.board.tiles.size() < 2) return false;
        for (size_t k = 1; k < screen.board.tiles.size(); ++k) {
            const play_area::Tile& t = screen.board.tiles[k];
            if (t.state == play_area::TileState::Removed) continue;
            if (t.box->getNumberOfRunningActions() != 0) return false;
            const engine::Vec2 home = screen.board.homePositions[static_cast<size_t>(t.currentCell)];
            if (std::fabs(t.box->getPosition().x - home.x) > 0.5f ||
                std::fabs(t.box->getPosition().y - home.y) > 0.5f)
                return false;
        }
        return true;
    }

    // The next word to trace and its path: the first word of the solver's
    // order, traced along a path after which the words still to find can
    // all be found (the level check's search over the board that is left).
    bool nextMove(const play_area& screen, const std::vector<std::string>& order, size_t& word,
                  std::vector<int>& path) {
        const std::vector<std::string>& words = screen.model.words;
        uint64_t removed = 0;
        for (size_t k = 1; k < screen.board.tiles.size(); ++k)
            if (screen.board.tiles[k].state == play_area::TileState::Removed)
                removed |= uint64_t{1} << (k - 1);
        std::vector<size_t> candidates;
        for (const std::string& w : order)
            for (size_t j = 0; j < words.size(); ++j)
                if (!screen.board.wordFound[j] && words[j] == w &&
                    std::find(candidates.begin(), candidates.end(), j) == candidates.end()) {
                    candidates.push_back(j);
                    break;
                }
        for (size_t j : candidates) {
            std::vector<std::string> rest;
            for (size_t i = 0; i < words.size(); ++i)
                if (i != j && !screen.board.wordFound[i]) rest.push_back(words[i]);
            for (const std::vector<int>& p : puzzle::boardPaths(screen, words[j])) {
                uint64_t after = removed;
                for (int k : p) after |= uint64_t{1} << (k - 1);
                if (rest.empty() || puzzle::clearableFrom(screen.model.letter_text, rest, after, 200000) !=
                                        puzzle::Clearable::No) {
                    word = j;
                    path = p;
                    return true;
                }
            }
        }
        return false;
    }

    // One missed trace: a tap on a single tile, whose letter alone is no word.
    bool miss(play_area& screen) {
        const int before = screen.board.attempt_count;
        for (size_t k = 1; k < screen.board.tiles.size(); ++k) {
            const play_area::Tile& t = screen.board.tiles[k];
            const std::string letter(1, t.letterChar);
            if (t.state == play_area::TileState::Removed ||
                puzzle::findWord(letter, screen.model.words) >= 0 ||
                puzzle::findWord(letter, screen.model.hidden_words) >= 0)
                continue;
            drag({tileAt(screen, static_cast<int>(k))});
            if (!waitUntil([&] { return screen.board.attempt_count == before + 1; }, 1))
                return stuck("a tap on one tile counted no attempt");
            return waitUntil([&] { return settled(screen); }, 5) || stuck("the board does not settle");
        }
        return stuck("no tile to miss with");
    }

    // The hidden words of the puzzle being played that the save holds as found.
    int hiddenSaved(const play_area& screen) const {
        int found = 0;
        for (int j = 0; j < screen.model.hide_word_count; ++j)
            found += store().getIntegerForKey(game::puzzleRecordKey(at_[0], at_[1], at_[2],
                                                                    screen.model.main_word_count + j)) != 0;
        return found;
    }

    // Up to `count` hidden words never found before, traced on the board as
    // it stands: each counts no attempt and is saved as found. The puzzles
    // whose hidden words advance a quest are left to the quest walk.
    bool traceHidden(play_area& screen, int count) {
        for (const quests::HiddenWordQuestRow& row : quests::kHiddenWordQuests)
            if (row.package == at_[0] && row.subPackage == at_[1] && row.puzzle == at_[2]) return true;
        const int W = screen.model.main_word_count, H = screen.model.hide_word_count;
        for (int j = 0; j < H && count > 0; ++j) {
            const std::string& word = screen.model.hidden_words[static_cast<size_t>(j)];
            const std::string key = game::puzzleRecordKey(at_[0], at_[1], at_[2], W + j);
            if (store().getIntegerForKey(key) != 0 || puzzle::findWord(word, screen.model.words) >= 0)
                continue;
            const std::vector<std::vector<int>> paths = puzzle::boardPaths(screen, word);
            if (paths.empty()) continue;
            const int attempts = screen.board.attempt_count;
            traceTiles(screen, paths.front());
            if (!waitUntil([&] { return store().getIntegerForKey(key) == 1; }, 2))
                return stuck("tracing the hidden word " + word + " did not find it");
            if (screen.board.attempt_count != attempts)
                broken("the hidden word " + word + " counted an attempt");
            if (!waitUntil([&] { return settled(screen); }, 8)) return stuck("the board does not settle");
            --count;
        }
        return true;
    }

    std::string position(int L, int S, int P) {
        std::ostringstream s;
        s << "puzzle " << L << "/" << S << "/" << P;
        return s.str();
    }

    // One hint by the Hints button: one more letter revealed, paid with one
    // hint only while the puzzle has never been completed (rated).
    bool takeHint(play_area& screen) {
        auto revealed = [&] {
            int n = 0;
            for (int r : screen.board.revealedLetters) n += r;
            return n;
        };
        const int letters = revealed(), balance = game::hintBalance();
        const int cost = screen.storedRating == 0 ? 1 : 0;
        tapNode(screen.hud.barButtons[5]);
        if (!waitUntil([&] { return revealed() == letters + 1; }, 3))
            return stuck("the Hints button revealed no letter");
        spent_ += cost;
        tookHint_ = true;
        if (game::hintBalance() != balance - cost)
            broken("a hint took the balance from " + std::to_string(balance) + " to " +
                   std::to_string(game::hintBalance()) +
                   (cost ? " on a puzzle never completed" : " on a completed one"));
        return waitUntil([&] { return settled(screen); }, 5) || stuck("the board does not settle");
    }

    enum class TakeBack { None, UndoTwo, Reset };
    // Every tenth package puzzle takes its first two words back by Undo,
    // every tenth other one restarts by Reset after its first word.
    static TakeBack takeBackForPuzzle(int index) {
        if (index % 10 == 5) return TakeBack::UndoTwo;
        if (index % 10 == 9) return TakeBack::Reset;
        return TakeBack::None;
    }

    bool solve(play_area& screen, int misses, int hidden = 0, int hints = 0,
               TakeBack takeBack = TakeBack::None) {
        const bool daily = dynamic_cast<daily_puzzle*>(&screen) != nullptr;
        if (!daily) {
            at_[0] = lavel_int;
            at_[1] = sub_level_int;
            at_[2] = Sub_level_sub_int;
            where_ = position(at_[0], at_[1], at_[2]);
        }
        // The first-play help covers the very first puzzle.
        auto helpShown = [&] {
            const engine::Layer* layer = screen.popups.helpPages.layer();
            return issubPopupOpen && screen.action_int == 42 && screen.popups.help && layer &&
                   layer->getNumberOfRunningActions() == 0 &&
                   std::fabs(layer->getPositionY() - GameLayerPositionY) < 1 && !screen.touch_lock.isHeld();
        };
        for (int tries = 0; tries < 3; ++tries) {
            if (!waitUntil([&] { return settled(screen) || helpShown(); }, 8) || !helpShown()) break;
            tapNode(screen.popups.help->closeButton());
            wait(0.1);
        }
        if (!waitUntil([&] { return settled(screen); }, 5))
            return stuck("the board never takes touches (lock " + std::to_string(screen.touch_lock.isHeld()) +
                         ", popup " + std::to_string(issubPopupOpen) + ", action " +
                         std::to_string(screen.action_int) + ")");
        const std::vector<std::string>& words = screen.model.words;
        bool exhausted = false;
        const std::vector<std::string> order =
            puzzle::solveOrder(screen.model.letter_text, words, 2000000, &exhausted);
        if (order.size() != words.size())
            return stuck(exhausted ? "the search for an order ran out"
                                   : "no order of the words clears the board");
        for (int m = 0; m < misses; ++m)
            if (!miss(screen)) return false;
        tookHint_ = false;
        for (int h = 0; h < hints; ++h)
            if (!takeHint(screen)) return false;
        if (!daily) hiddenBefore_ = hiddenSaved(screen);
        if (hidden > 0 && !traceHidden(screen, hidden)) return false;
        const std::vector<int> startCells = cellsOf(screen);
        int attempts = misses;
        bool takenBack = takeBack == TakeBack::None;
        for (int guard = 0; screen.board.found_word_count < static_cast<int>(words.size()); ++guard) {
            if (guard > 3 * static_cast<int>(words.size())) return stuck("the words never run out");
            if (!waitUntil([&] { return settled(screen); }, 5)) return stuck("the board does not settle");
            if (!daily && !walk_.beforeWord(screen)) return false;
            if (!waitUntil([&] { return settled(screen); }, 5)) return stuck("the board does not settle");
            size_t j = 0;
            std::vector<int> path;
            if (!nextMove(screen, order, j, path))
                return stuck("no word left can be traced so that the rest can follow");
            const std::string& word = words[j];
            // The word total counts a puzzle's word at its first find only.
            const bool newWord = !daily && store().getIntegerForKey(game::puzzleRecordKey(
                                               at_[0], at_[1], at_[2], static_cast<int>(j))) == 0;
            traceTiles(screen, path);
            if (!waitUntil([&] { return screen.board.wordFound[j]; }, 2))
                return stuck("dragging " + word + " did not find it");
            ++report_.words;
            ++attempts;
            if (newWord) ++newWords_;
            // Undo the first two words, or reset after the first: the board
            // must stand as it began. Undo keeps the attempts, reset clears them.
            const int found = screen.board.found_word_count, left = static_cast<int>(words.size()) - found;
            if (!takenBack && takeBack == TakeBack::UndoTwo && found == 2 && left > 0) {
                if (!undo(screen) || !undo(screen)) return false;
                checkBoardAsItBegan(screen, startCells, "two undos");
                takenBack = true;
            } else if (!takenBack && takeBack == TakeBack::Reset && found == 1 && left > 0) {
                if (!resetBoard(screen)) return false;
                checkBoardAsItBegan(screen, startCells, "the reset");
                if (screen.board.attempt_count != 0)
                    broken("the reset left " + std::to_string(screen.board.attempt_count) + " attempts");
                attempts = 0;
                takenBack = true;
            }
        }
        rating_ = expectedRating(attempts, static_cast<int>(words.size()));
        return true;
    }

    static std::vector<int> cellsOf(const play_area& screen) {
        std::vector<int> cells;
        for (const play_area::Tile& t : screen.board.tiles) cells.push_back(t.currentCell);
        return cells;
    }

    // Every tile back in its first cell, on its place, none removed, no word
    // found, the Undo button disabled.
    void checkBoardAsItBegan(const play_area& screen, const std::vector<int>& startCells, const char* after) {
        if (cellsOf(screen) != startCells || screen.board.found_word_count != 0 ||
            std::count(screen.board.wordFound.begin(), screen.board.wordFound.end(), true) != 0)
            broken(std::string("after ") + after + " the board is not as it began");
        for (size_t k = 1; k < screen.board.tiles.size(); ++k)
            if (screen.board.tiles[k].state != play_area::TileState::Normal) {
                broken(std::string("after ") + after + " tile " + std::to_string(k) + " is not back");
                break;
            }
        if (screen.hud.barButtons[2]->getOpacity() != 150)
            broken(std::string("after ") + after + " the Undo button is still enabled");
    }

    bool undo(play_area& screen) {
        if (!waitUntil([&] { return settled(screen); }, 5)) return stuck("the board does not settle");
        const int found = screen.board.found_word_count;
        tapNode(screen.hud.barButtons[2]);
        if (!waitUntil([&] { return screen.board.found_word_count == found - 1 && settled(screen); }, 5))
            return stuck("Undo took no word back");
        return true;
    }

    bool resetBoard(play_area& screen) {
        if (!waitUntil([&] { return settled(screen); }, 5)) return stuck("the board does not settle");
        tapNode(screen.hud.barButtons[3]);
        if (!waitUntil([&] { return screen.board.found_word_count == 0 && settled(screen); }, 8))
            return stuck("Reset did not restart the puzzle");
        wait(1.0);  // the tiles pop in again
        return waitUntil([&] { return settled(screen); }, 5) || stuck("the board does not settle");
    }

    // The completion panel is fully in (no loading screen over it) with its
    // button `tag`.
    bool completionUp(play_area& screen, engine::Scene* scene, int tag) {
        if (engine::Director::getInstance().getRunningScene() != scene || running<Loading_Screen>())
            return false;
        const engine::Layer* layer = screen.completion.layer;
        return layer && layer->isVisible() && layer->getScale() >= 0.999f &&
               layer->getNumberOfRunningActions() == 0 && screen.completion.buttons[tag] != nullptr;
    }

    // The stars the completion panel shows for the rating it gave.
    void checkRatingShown(const play_area& screen) {
        if (screen.completion.star_rating != rating_)
            broken("rated " + std::to_string(screen.completion.star_rating) + ", the attempts give " +
                   std::to_string(rating_));
        const size_t stars = static_cast<size_t>(std::min(rating_, 3));
        const bool medal = screen.completion.stars.size() > 1 &&
                           screen.completion.stars[1]->getTextureName() == "level completed_Star_1_2_2.png";
        if (screen.completion.stars.size() != stars || medal != (rating_ == 4))
            broken("the panel shows " + std::to_string(screen.completion.stars.size()) + " stars" +
                   (medal ? " with the medal" : "") + " for a rating of " + std::to_string(rating_));
    }

    // After the last word: the loading screen (when it comes) and the
    // completion panel; then the checks of the finished puzzle.
    bool finish(play_area& screen) {
        engine::Scene* scene = engine::Director::getInstance().getRunningScene();
        if (!waitUntil([&] { return completionUp(screen, scene, 4); }, 30))
            return stuck("the completion panel does not come up");
        wait(1.0);
        const bool first = screen.storedRating == 0;
        ++(first ? report_.puzzles : report_.replays);
        checkRatingShown(screen);
        // Hidden words found in this play (by whatever traced them): a golden
        // word when they were all found in it.
        const int hiddenAfter = hiddenSaved(screen);
        hiddenFound_ += hiddenAfter - hiddenBefore_;
        if (hiddenBefore_ == 0 && hiddenAfter > 0 && hiddenAfter == screen.model.hide_word_count) ++golden_;
        if (first && !tookHint_) ++hintFree_;
        if (rating_ > screen.storedRating) {
            stars_ += std::min(rating_, 3) - std::min(screen.storedRating, 3);
            if (rating_ == 4) ++medals_;
        }
        const int best = std::max(rating_, screen.storedRating);
        const int stored = store().getIntegerForKey(game::puzzleRecordKey(
            at_[0], at_[1], at_[2],
            game::bestRatingIndex(screen.model.main_word_count, screen.model.hide_word_count)));
        if (stored != best)
            broken("the best rating saved is " + std::to_string(stored) + ", not " + std::to_string(best));
        // A sub-package's last puzzle, completed for the first time, gives ten hints.
        if (at_[2] == 20 && first) {
            earned_ += 10;
            ++report_.subPackages;
            log_ << "autoplay: sub-package " << at_[0] << "/" << at_[1] << " done, " << report_.puzzles
                 << " puzzles so far (" << hiddenFound_ << " hidden words, " << golden_ << " golden)\n";
        }
        checkAfterCompletion();
        walk_.afterCompletion(screen, rating_, screen.storedRating);
        return true;
    }

    // The completion panel's replay: the same puzzle again, solved without a
    // miss; the better rating must replace the old one in the totals.
    play_area* replay(play_area* screen) {
        tapNode(screen->completion.buttons[3]);
        play_area* again = nullptr;
        if (!waitUntil(
                [&] {
                    again = running<play_area>();
                    return again != nullptr && again != screen;
                },
                8)) {
            stuck("the completion panel's replay leads to " + runningType());
            return nullptr;
        }
        if (lavel_int != at_[0] || sub_level_int != at_[1] || Sub_level_sub_int != at_[2]) {
            stuck("the replay opened " + position(lavel_int, sub_level_int, Sub_level_sub_int));
            return nullptr;
        }
        if (!solve(*again, 0, 0, 1) || !finish(*again)) return nullptr;  // the hint is free now
        return again;
    }

    // Next on the completion panel, and after a sub-package's last puzzle
    // the package panel's Next, to the next puzzle. When the position has
    // wrapped back to Easy on the whole route, the package panel's close
    // and the package screen's back lead home instead: after Hard, home's
    // Play goes on (in Extreme); after Variety the route is `done`.
    bool moveOn(play_area* screen, bool wholeRoute, play_area*& next, bool& done) {
        tapNode(screen->completion.buttons[4]);
        auto newPuzzle = [&] {
            next = running<play_area>();
            return next != nullptr && next != screen;
        };
        auto panelOpen = [&] {
            const engine::Layer* panel = screen->packagePanel.popup.layer();
            return running<play_area>() == screen && panel && screen->packagePanel.next &&
                   panel->getNumberOfRunningActions() == 0 &&
                   std::fabs(panel->getPositionY() - GameLayerPositionY) < 1;
        };
        if (!waitUntil([&] { return newPuzzle() || panelOpen(); }, 8)) return stuck("Next leads nowhere");
        if (next && next != screen) {
            checkProgress();
            return true;
        }
        checkPanelAchievement();
        if (screen->packagePanel.next->getTag() != 0)
            broken("the package panel offers the level button after a first completion, not Next");
        wait(0.5);
        if (wholeRoute && lavel_int == 1 && at_[0] != 1) {
            checkProgress();
            Main_Screen* home = homeFromPackagePanel(*screen);
            if (!home) return false;
            if (at_[0] == 5) {
                done = true;
                return true;
            }
            next = playFromHome(home);
            if (!next) return false;
            if (lavel_int != 4) broken("home's Play after Hard opens package " + std::to_string(lavel_int));
            return true;
        }
        const int from = at_[0];
        tapNode(screen->packagePanel.next);
        if (!waitUntil(newPuzzle, 8)) return stuck("the package panel's Next leads to " + runningType());
        if (from == 4 && at_[1] == 8 && lavel_int != 5)
            broken("Extreme's last sub-package leads on to package " + std::to_string(lavel_int));
        checkProgress();
        return true;
    }

    // --- Ways through the menus ----------------------------------------------------------------

    play_area* playFromHome(Main_Screen* home) {
        tapNode(home->playButton());
        play_area* screen = waitFor<play_area>(5, home);
        if (!screen) stuck("Play opened " + runningType() + ", not a puzzle");
        return screen;
    }

    // With every package complete, Play still opens a puzzle (the last of the
    // last package it counts); the puzzle's back, the puzzle selection's back
    // and the package screen's back lead home again.
    bool playWhenAllIsDone() {
        Main_Screen* home = running<Main_Screen>();
        play_area* screen = home ? playFromHome(home) : nullptr;
        if (!screen) return false;
        where_ = position(lavel_int, sub_level_int, Sub_level_sub_int);
        log_ << "autoplay: with every package complete, Play opens " << where_ << "\n";
        if (!waitUntil([&] { return settled(*screen); }, 8)) return stuck("the board never takes touches");
        tapNode(screen->hud.backButton);
        sub_level_Screen* list = waitFor<sub_level_Screen>(5);
        if (!list) return stuck("the puzzle's back leads to " + runningType() + ", not the puzzle selection");
        tapNode(list->backButton());
        level_Screen* package = waitFor<level_Screen>(10);
        if (!package) return stuck("the puzzle selection's back leads to " + runningType());
        tapNode(package->backButton());
        if (!waitFor<Main_Screen>(5)) return stuck("the package screen's back leads to " + runningType());
        if (!waitHome()) return stuck("home went away");
        checkProgress();
        return true;
    }

    // The package panel's close: through the loading screen to the package
    // screen, whose back leads home.
    Main_Screen* homeFromPackagePanel(play_area& screen) {
        tapNode(screen.packagePanel.close);
        level_Screen* package = waitFor<level_Screen>(10);
        if (!package) {
            stuck("the package panel's close leads to " + runningType() + ", not the package screen");
            return nullptr;
        }
        tapNode(package->backButton());
        if (!waitFor<Main_Screen>(5)) {
            stuck("the package screen's back leads to " + runningType() + ", not home");
            return nullptr;
        }
        return waitHome();
    }

    // On entering Extreme or Variety: the puzzle's back to the puzzle
    // selection, its back through the loading screen to the package screen,
    // which must show the package open (and have opened its first
    // sub-package), then the first row and the first puzzle again.
    play_area* throughPackageScreen(play_area* screen) {
        const int L = lavel_int, S = sub_level_int, P = Sub_level_sub_int;
        if (!waitUntil([&] { return settled(*screen); }, 8)) {
            stuck("the board never takes touches");
            return nullptr;
        }
        tapNode(screen->hud.backButton);
        sub_level_Screen* list = waitFor<sub_level_Screen>(5);
        if (!list) {
            stuck("the puzzle's back leads to " + runningType() + ", not the puzzle selection");
            return nullptr;
        }
        tapNode(list->backButton());
        level_Screen* package = waitFor<level_Screen>(10);
        if (!package) {
            stuck("the puzzle selection's back leads to " + runningType() + ", not the package screen");
            return nullptr;
        }
        if (lavel_int != L || package->lockLayer() != nullptr || package->isRowLocked(S) ||
            game::unlockedSubPackage(L) < S)
            broken("package " + std::to_string(L) + "'s screen shows it locked (\"level_info_" +
                   std::to_string(L - 1) + "\" = " + std::to_string(game::unlockedSubPackage(L - 1)) + ")");
        tapNode(package->row(S));
        list = waitFor<sub_level_Screen>(5);
        if (!list) {
            stuck("package " + std::to_string(L) + "'s row " + std::to_string(S) + " leads to " +
                  runningType());
            return nullptr;
        }
        tapNode(list->row(P));
        play_area* again = waitFor<play_area>(5);  // the old screen is long gone: its address may come again
        if (!again || lavel_int != L || sub_level_int != S || Sub_level_sub_int != P) {
            stuck("the puzzle selection's row " + std::to_string(P) + " leads to " + runningType());
            return nullptr;
        }
        log_ << "autoplay: package " << L << " opened by its package screen\n";
        checkProgress();
        return again;
    }

    // --- Daily puzzles -------------------------------------------------------------------------

    // The day the daily globals select, as the level data names it.
    static std::string dayName() {
        return "day " + std::to_string(daily_year) + std::to_string(daily_month) + std::to_string(daily_date);
    }

    bool playDays(int days) {
        for (int day = 0; day < days; ++day) {
            Main_Screen* home = running<Main_Screen>();
            if (!home) return stuck("the day does not start at home");
            const bool open[kDailyPerDay + 1] = {false, true, game::unlockedSubPackage(2) > 1,
                                                 game::unlockedSubPackage(3) > 2};
            where_ = "the daily panel of " + dayName();
            int last = 0;
            for (int k = 1; k <= kDailyPerDay; ++k) {
                const bool locked = home->dailyButton(k)->getTag() == Main_Screen::kLockedTag;
                if (locked == open[k])
                    broken("daily puzzle " + std::to_string(k) + (locked ? " is locked" : " is open") +
                           " with \"level_info_2\" = " + std::to_string(game::unlockedSubPackage(2)) +
                           " and \"level_info_3\" = " + std::to_string(game::unlockedSubPackage(3)));
                if (open[k]) last = k;
            }
            for (int k = 1; k <= last; ++k) {
                if (!open[k]) continue;
                home = running<Main_Screen>();
                if (!home) return stuck("daily puzzle " + std::to_string(k) + " does not start at home");
                if (!playDaily(*home, k, day, /*lastOfDay=*/k == last && day + 1 < days)) return false;
            }
            ++report_.days;
            log_ << "autoplay: the daily puzzles of day " << day + 1 << " done, " << report_.dailies
                 << " daily puzzles so far\n";
        }
        return true;
    }

    // Daily puzzle k from home's daily panel: solved (with the gift when it is
    // the day's first solve), the first of a day again by the panel's replay
    // (no gift, a worse rating that must not be kept), then home.
    // Home's daily button, the daily panel's button k: the daily puzzle screen.
    daily_puzzle* openDaily(Main_Screen& home, int k) {
        tapNode(home.barButton(8));
        if (!waitUntil(
                [&] {
                    const engine::Layer* panel = home.dailyPanel();
                    return home.popupCode() == Main_Screen::kDailyPanel && issubPopupOpen &&
                           !home.tapLocked() && panel && panel->getNumberOfRunningActions() == 0 &&
                           std::fabs(panel->getPositionY() - GameLayerPositionY) < 1;
                },
                3)) {
            stuck("the daily button opens no daily panel");
            return nullptr;
        }
        tapNode(home.dailyButton(k));
        daily_puzzle* screen = waitFor<daily_puzzle>(5);
        if (!screen) {
            stuck("daily puzzle " + std::to_string(k) + " opens " + runningType());
            return nullptr;
        }
        if (daily_level != k)
            broken("daily puzzle " + std::to_string(daily_level) + " opened, not " + std::to_string(k));
        return screen;
    }

    // A daily puzzle left unsolved: one word found, the back key (which does
    // nothing here), then the top back button home. Nothing of it is kept.
    bool leaveUnsolved(daily_puzzle& screen) {
        if (!waitUntil([&] { return settled(screen); }, 8)) return stuck("the board never takes touches");
        bool exhausted = false;
        const std::vector<std::string> order =
            puzzle::solveOrder(screen.model.letter_text, screen.model.words, 2000000, &exhausted);
        size_t j = 0;
        std::vector<int> path;
        if (order.empty() || !nextMove(screen, order, j, path)) return stuck("no word to begin with");
        traceTiles(screen, path);
        if (!waitUntil([&] { return screen.board.wordFound[j] && settled(screen); }, 5))
            return stuck("dragging " + screen.model.words[j] + " did not find it");
        ++report_.words;
        backKey();
        wait(1.5);
        if (running<daily_puzzle>() != &screen || issubPopupOpen)
            return stuck("the back key acted on the daily puzzle");
        tapNode(screen.hud.backButton);
        if (!waitHome()) return stuck("the daily puzzle's back button leads to " + runningType());
        return true;
    }

    bool playDaily(Main_Screen& home, int k, int day, bool lastOfDay) {
        where_ = "daily puzzle " + std::to_string(k) + " of " + dayName();
        daily_puzzle* screen = openDaily(home, k);
        if (!screen) return false;
        // On the first day, daily puzzle 3 is left unsolved first: its gift
        // must still come at its solve.
        if (day == 0 && k == 3) {
            if (!leaveUnsolved(*screen)) return false;
            Main_Screen* again = running<Main_Screen>();
            if (!again || !(screen = openDaily(*again, k))) return false;
        }
        const std::string ratingKey = daily::ratingKey(k);
        dailyKeys_.insert(ratingKey);
        for (int round = 0; round < (k == 1 ? 2 : 1); ++round) {
            const bool again = round == 1;
            // A hint in daily puzzle 2 (paid) and in the replay (free).
            if (!solveDaily(*screen, k, (day + k + round) % 3 + (again ? 15 : 0), again || k == 2 ? 1 : 0))
                return false;
            if (!again && k == 1) {
                tapNode(screen->completion.buttons[3]);
                daily_puzzle* replay = waitFor<daily_puzzle>(5, screen);
                if (!replay) return stuck("the daily panel's replay opens " + runningType());
                screen = replay;
            }
        }
        // A day passes before the home screen is built again: it reads the date.
        if (lastOfDay) engine::advanceWallClock(24 * 60 * 60);
        tapNode(screen->completion.buttons[2]);
        Main_Screen* back = waitHome();
        if (!back) return stuck("the daily completion's home button leads to " + runningType());
        checkDailyStars(*back, k);
        return true;
    }

    // The home screen's daily button k shows the day's best rating: min(R, 3)
    // filled stars, with the medal pair in the middle at R = 4.
    void checkDailyStars(const Main_Screen& home, int k) {
        const int best = store().getIntegerForKey(daily::ratingKey(k));
        int filled = 0;
        bool medal = false;
        for (const auto& child : home.dailyButton(k)->getChildren()) {
            const auto* star = dynamic_cast<const engine::Sprite*>(child.get());
            if (!star || !star->isVisible()) continue;
            const std::string& picture = star->getTextureName();
            if (picture == "level_penal_star_1.png" || picture == "level_penal_star_1_2.png") ++filled;
            if (picture == "level_penal_star_1_2.png") medal = true;
        }
        if (filled != std::min(best, 3) || medal != (best == 4))
            broken("home's daily button " + std::to_string(k) + " shows " + std::to_string(filled) +
                   " stars" + (medal ? " with the medal" : "") + " for a best rating of " +
                   std::to_string(best));
    }

    bool solveDaily(daily_puzzle& screen, int k, int misses, int hints) {
        const std::string ratingKey = daily::ratingKey(k);
        const int before = store().getIntegerForKey(ratingKey);
        const std::map<std::string, int> counters = packageCounters();
        sent_.clear();
        if (!solve(screen, misses, 0, hints)) return false;
        engine::Scene* scene = engine::Director::getInstance().getRunningScene();
        auto giftUp = [&] {
            const engine::Layer* layer = screen.gift.popup.layer();
            return screen.action_int == kGiftCode && layer && layer->getNumberOfRunningActions() == 0 &&
                   std::fabs(layer->getPositionY() - GameLayerPositionY) < 1 && !screen.touch_lock.isHeld();
        };
        if (!waitUntil([&] { return giftUp() || completionUp(screen, scene, 2); }, 10))
            return stuck("neither the gift nor the completion comes up");
        int gift = 0;
        if (giftUp()) {
            const int box = (k + report_.days) % 3;
            tapNode(screen.gift.boxes[box]);
            if (!waitUntil([&] { return screen.gift.getButton->isVisible() && !screen.touch_lock.isHeld(); },
                           4))
                return stuck("the gift's get button does not come");
            gift = screen.gift.gifts[box]->getTag();
            if (gift < k || gift > k + 2)
                broken("daily puzzle " + std::to_string(k) + "'s gift is " + std::to_string(gift) + " hints");
            tapNode(screen.gift.getButton);
            if (!waitUntil([&] { return completionUp(screen, scene, 2); }, 10))
                return stuck("the completion does not follow the gift");
        }
        wait(1.0);
        ++report_.dailies;
        if ((gift > 0) != (before == 0))
            broken(gift > 0 ? "a gift at a solve after the first of the day"
                            : "no gift at the day's first solve of daily puzzle " + std::to_string(k));
        earned_ += gift;
        log_ << "autoplay: " << where_ << ": rated " << rating_ << ", gift "
             << (gift > 0 ? std::to_string(gift) + " hints" : "none") << "\n";
        checkRatingShown(screen);
        const int stored = store().getIntegerForKey(ratingKey);
        if (stored != std::max(before, rating_))
            broken("\"" + ratingKey + "\" is " + std::to_string(stored) + " after a rating of " +
                   std::to_string(rating_) + " over " + std::to_string(before));
        const int attempts =
            store().getIntegerForKey(game::dayRecordKey(daily_year, daily_month, daily_date, 5));
        if (attempts != screen.board.attempt_count)
            broken("the day's attempts are saved as " + std::to_string(attempts) + ", not " +
                   std::to_string(screen.board.attempt_count));
        for (const auto& [key, value] : packageCounters())
            if (counters.at(key) != value)
                broken("a daily puzzle changed \"" + key + "\" from " + std::to_string(counters.at(key)) +
                       " to " + std::to_string(value));
        for (int n : sent_) broken("a daily puzzle sent achievement " + std::to_string(n));
        sent_.clear();
        checkProgress();
        return true;
    }

    // --- Checks --------------------------------------------------------------------------------

    void checkProgress() {
        const auto now = progressSnapshot(dailyKeys_);
        for (const auto& [key, value] : now) {
            const int before = progress_[key];
            if (value < before)
                broken("the saved " + key + " went back from " + std::to_string(before) + " to " +
                       std::to_string(value));
        }
        for (const auto& [key, value] : now)
            if (key.rfind("level_info_", 0) == 0 && value > progress_[key])
                packageMoves_.push_back({key, value});
        progress_ = now;
        const int hints = game::hintBalance();
        const int counted = baseHints_ + earned_ + walk_.hintsEarned() - spent_;
        if (hints != counted)
            broken("the hint balance is " + std::to_string(hints) + ", the bot counts " +
                   std::to_string(counted));
        checkPackageAchievements();
    }

    // A range achievement (star, medal, word totals) is sent at every
    // completion while `value` lies in its range, and only then. The ranges
    // as the player is promised them, kept here apart from the game's table.
    struct Range {
        int number, low, high;
    };
    static constexpr int kNoBound = 1 << 30;
    static constexpr Range kStarRanges[] = {{3, 60, 179}, {4, 180, 299}, {5, 300, 479}, {6, 480, kNoBound}};
    static constexpr Range kMedalRanges[] = {{7, 20, 99}, {8, 100, 299}, {9, 300, 479}, {10, 480, kNoBound}};
    static constexpr Range kHiddenRanges[] = {{24, 50, kNoBound}};
    static constexpr Range kGoldenRanges[] = {{25, 50, kNoBound}};
    static constexpr Range kWordRanges[] = {
        {11, 100, 199}, {12, 200, 499}, {13, 500, 999}, {14, 1000, kNoBound}};
    template <size_t N>
    void checkRange(const Range (&ranges)[N], int value, const char* what) {
        for (const Range& r : ranges) {
            const bool due = value >= r.low && value <= r.high;
            if (due != sent(r.number))
                broken(std::string(due ? "no \"" : "\"") + quests::achievementRow(r.number)->name +
                       "\" at a " + what + " of " + std::to_string(value));
        }
    }

    void checkAfterCompletion() {
        checkProgress();
        const int wordTotal = store().getIntegerForKey(game::kWordTotalKey);
        const int found = wordTotalAtStart_ + newWords_;
        if (wordTotal != found)
            broken("the word total is " + std::to_string(wordTotal) + ", the bot found " +
                   std::to_string(found));
        const int hiddenTotal = store().getIntegerForKey(game::kHiddenWordTotalKey);
        const int goldenTotal = store().getIntegerForKey(game::kGoldenWordTotalKey);
        if (hiddenTotal != hiddenAtStart_ + hiddenFound_)
            broken("the hidden word total is " + std::to_string(hiddenTotal) + ", the bot found " +
                   std::to_string(hiddenAtStart_ + hiddenFound_));
        if (goldenTotal != goldenAtStart_ + golden_)
            broken("the golden word total is " + std::to_string(goldenTotal) + ", the bot found " +
                   std::to_string(goldenAtStart_ + golden_));
        const int starTotal = store().getIntegerForKey(game::kStarTotalKey);
        const int medalTotal = store().getIntegerForKey(game::kMedalTotalKey);
        if (starTotal != starsAtStart_ + stars_)
            broken("the star total is " + std::to_string(starTotal) + ", the bot's ratings give " +
                   std::to_string(starsAtStart_ + stars_));
        if (medalTotal != medalsAtStart_ + medals_)
            broken("the medal total is " + std::to_string(medalTotal) + ", the bot won " +
                   std::to_string(medalsAtStart_ + medals_));
        // The first completion's achievement: at the first completion only.
        if (!firstCompletionDone_) {
            if (!sent(1)) broken("no \"My First Word\" after the first completion");
            firstCompletionDone_ = true;
        } else if (sent(1)) {
            broken("\"My First Word\" again after a later completion");
        }
        // "On My Own": the twentieth completion without a hint.
        if ((hintFreeAtStart_ + hintFree_ == 20) != sent(2))
            broken(std::string(sent(2) ? "" : "no ") + "\"On My Own\" after " +
                   std::to_string(hintFreeAtStart_ + hintFree_) + " completions without a hint");
        checkRange(kStarRanges, starTotal, "star total");
        checkRange(kMedalRanges, medalTotal, "medal total");
        checkRange(kWordRanges, wordTotal, "word total");
        checkRange(kHiddenRanges, hiddenTotal, "hidden word total");
        checkRange(kGoldenRanges, goldenTotal, "golden word total");
        for (int n = 19; n <= 23; ++n)
            if (sent(n))
                broken(std::string("\"") + quests::achievementRow(n)->name +
                       "\" at a completion, not at the panel");
        sent_.clear();
    }

    // Reaching a package's sub-package (15..18) is sent at the move on.
    void checkPackageAchievements() {
        for (const auto& move : packageMoves_) {
            const int expected =
                quests::packageAchievementFor(lavel_int, game::unlockedSubPackage(lavel_int));
            if (expected != 0 && !sentEver_.count(expected))
                broken("no \"" + std::string(quests::achievementRow(expected)->name) + "\" after " +
                       move.first + " became " + std::to_string(move.second));
        }
        for (int n = 15; n <= 18; ++n) {
            if (!sent(n)) continue;
            const int expected =
                quests::packageAchievementFor(lavel_int, game::unlockedSubPackage(lavel_int));
            if (expected != n)
                broken("\"" + std::string(quests::achievementRow(n)->name) + "\" sent in package " +
                       std::to_string(lavel_int) + " at sub-package " +
                       std::to_string(game::unlockedSubPackage(lavel_int)));
            sent_.erase(n);
        }
        packageMoves_.clear();
    }

    // The first sub-package-complete panel sends the achievement of the
    // position it then shows (19..23 for sub-package 8 of packages 1..5).
    void checkPanelAchievement() {
        const int expected = quests::subPackagePanelAchievementFor(lavel_int, sub_level_int);
        for (int n = 19; n <= 23; ++n)
            if (sent(n) != (n == expected))
                broken(std::string(sent(n) ? "\"" : "no \"") + quests::achievementRow(n)->name +
                       "\" at the package panel in package " + std::to_string(lavel_int) + ", sub-package " +
                       std::to_string(sub_level_int));
        for (int n = 19; n <= 23; ++n) sent_.erase(n);
    }

    bool sent(int number) const { return sent_.count(number) != 0; }

    void onLogLine(const std::string& line) {
        int n = 0;
        char tail[16] = {};
        if (std::sscanf(line.c_str(), "achievement_%d unlock%15s", &n, tail) == 1 && n >= 1 && n <= 25) {
            sent_.insert(n);
            sentEver_.insert(n);
        }
    }

    AutoplayWalk walk_;  // the quests
    std::map<std::string, int> progress_;
    std::set<std::string> dailyKeys_;  // the daily rating keys of the days played
    std::vector<std::pair<std::string, int>> packageMoves_;
    std::set<int> sent_, sentEver_;
    int baseHints_ = 0, earned_ = 0, spent_ = 0;
    int wordTotalAtStart_ = 0, newWords_ = 0;
    int starsAtStart_ = 0, medalsAtStart_ = 0, stars_ = 0, medals_ = 0;
    int hiddenAtStart_ = 0, goldenAtStart_ = 0, hiddenFound_ = 0, golden_ = 0;
    int hiddenBefore_ = 0;  // hidden words of the puzzle being played found before this play
    int hintFreeAtStart_ = 0, hintFree_ = 0;
    bool firstCompletionDone_ = false;
    bool tookHint_ = false;  // the puzzle being played had a hint
    int rating_ = 0;         // the rating the last solve's attempts give
    int at_[3] = {};         // the package puzzle being played: package, sub-package, puzzle
    std::string where_ = "home";
};

}  // namespace

bool runAutoplay(ScriptHost& host, int puzzles, AutoplayReport& report, std::ostream& log) {
    Bot bot(host, report, log);
    const bool ok = bot.play(puzzles);
    log << "autoplay: " << report.puzzles << " puzzles (" << report.subPackages << " sub-packages, "
        << report.words << " words, " << report.replays << " replayed), " << report.dailies
        << " daily puzzles on " << report.days << " days, in " << static_cast<long>(report.seconds)
        << " s of game time; "
        << (report.broken.empty() ? "nothing broken" : std::to_string(report.broken.size()) + " broken")
        << "\n";
    return ok && report.broken.empty();
}

}  // namespace program
