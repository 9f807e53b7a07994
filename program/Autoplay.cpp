#include "program/Autoplay.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "app/Loading_Screen.h"
#include "engine/Director.h"
#include "engine/KeyValueStore.h"
#include "engine/Services.h"
#include "engine/Sprite.h"
#include "game/Globals.h"
#include "game/Hints.h"
#include "game/Progress.h"
#include "puzzle/LevelCheck.h"
#include "puzzle/play_area.h"
#include "quests/Achievements.h"
#include "screens/Main_Screen.h"
#include "ui/Metrics.h"

namespace program {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kPackagesFromHome = 3;
constexpr int kSubPackages = 8;

// Every progress key that must never go backwards, with its value.
std::map<std::string, int> progressSnapshot() {
    std::map<std::string, int> keys;
    for (int L = 1; L <= 5; ++L) {
        keys[game::levelInfoKey(L)] = game::unlockedSubPackage(L);
        for (int S = 1; S <= kSubPackages; ++S)
            keys[game::unlockedPuzzleKey(L, S)] = game::unlockedPuzzle(L, S);
    }
    return keys;
}

class Bot {
  public:
    Bot(ScriptHost& host, AutoplayReport& report, std::ostream& log)
        : host_(host), report_(report), log_(log) {
        engine::setLogSink([this](const std::string& line) { onLogLine(line); });
    }
    ~Bot() { engine::setLogSink(nullptr); }

    bool play(int limit) {
        if (!waitUntil([&] { return running<Main_Screen>() != nullptr; }, 30)) return stuck("no home screen");
        wait(2.5);  // the home screen's entrance
        baseHints_ = game::hintBalance();
        wordTotalAtStart_ = store().getIntegerForKey(game::kWordTotalKey);
        firstCompletionDone_ = store().getBoolForKey(game::kFirstCompletionKey);
        hintFreeAtStart_ = store().getIntegerForKey(game::kHintFreeCompletionsKey);
        progress_ = progressSnapshot();
        startPackage_ = 0;
        auto* home = running<Main_Screen>();
        if (!home) return stuck("the home screen went away");
        tapNode(home->playButton());
        play_area* screen = nullptr;
        if (!waitUntil([&] { return (screen = running<play_area>()) != nullptr; }, 5))
            return stuck("Play opened no puzzle");
        startPackage_ = lavel_int;
        bool leftFirstPackage = false;
        while (true) {
            if (!solve(screen)) return false;
            if (!finish(screen)) return false;
            if (limit > 0 && report_.puzzles >= limit) return !brokenAny();
            play_area* next = nullptr;
            if (!moveOn(screen, next)) return false;
            screen = next;
            if (lavel_int != startPackage_) leftFirstPackage = true;
            if (limit == 0 && leftFirstPackage && lavel_int == startPackage_) {
                report_.wrapped = true;
                log_ << "autoplay: the position is back in package " << lavel_int << " after "
                     << report_.puzzles << " puzzles\n";
                return !brokenAny();
            }
        }
    }

  private:
    static engine::KeyValueStore& store() { return engine::KeyValueStore::getInstance(); }

    template <class T>
    T* running() {
        auto* scene = engine::Director::getInstance().getRunningScene();
        if (scene == nullptr || scene->getChildrenCount() == 0) return nullptr;
        return dynamic_cast<T*>(scene->getChildren().front().get());
    }

    void frame() {
        host_.frame();
        report_.seconds += kFrame;
    }
    void wait(double seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds * 60)); i < n && !host_.stopped(); ++i)
            frame();
    }
    bool waitUntil(const std::function<bool()>& done, double maxSeconds) {
        for (int i = 0, n = static_cast<int>(maxSeconds * 60); i < n; ++i) {
            if (done()) return true;
            if (host_.stopped()) return false;
            frame();
        }
        return done();
    }

    void tapNode(const engine::Node* node) {
        const engine::Rect box = node->getBoundingBox();
        const engine::Vec2 p = node->getParent()->convertToWorldSpace({box.midX(), box.midY()});
        host_.touch(engine::TouchPhase::Began, p);
        host_.touch(engine::TouchPhase::Ended, p);
    }
    void drag(const std::vector<engine::Vec2>& points) {
        const std::vector<engine::Vec2> path = dragPath(points);
        host_.touch(engine::TouchPhase::Began, path.front());
        for (size_t i = 1; i < path.size(); ++i) host_.touch(engine::TouchPhase::Moved, path[i]);
        host_.touch(engine::TouchPhase::Ended, path.back());
    }

    std::string where() const {
        std::ostringstream s;
        s << "puzzle " << at_[0] << "/" << at_[1] << "/" << at_[2];
        return s.str();
    }
    bool stuck(const std::string& why) {
        report_.broken.push_back(where() + ": " + why);
        log_ << "autoplay: " << report_.broken.back() << "\n";
        return false;
    }
    void broken(const std::string& what) {
        report_.broken.push_back(where() + ": " + what);
        log_ << "autoplay: " << report_.broken.back() << "\n";
    }
    bool brokenAny() const { return !report_.broken.empty(); }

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

    // Every path of tiles (by index) over neighbouring cells spelling `word`
    // on the board as it now stands.
    static std::vector<std::vector<int>> tracePaths(const play_area& screen, const std::string& word) {
        const int n = screen.model.grid_side;
        std::vector<int> tileAt(static_cast<size_t>(n * n + 1), 0);
        for (int k = 1; k <= n * n; ++k) {
            const auto& tile = screen.board.tiles[static_cast<size_t>(k)];
            if (tile.state != play_area::TileState::Removed)
                tileAt[static_cast<size_t>(tile.currentCell)] = k;
        }
        auto letterAt = [&](int cell) {
            const int k = tileAt[static_cast<size_t>(cell)];
            return k == 0 ? '\0'
                          : static_cast<char>(
                                std::toupper(screen.board.tiles[static_cast<size_t>(k)].letterChar));
        };
        std::vector<std::vector<int>> paths;
        std::vector<int> cells;
        std::function<void(int)> extend = [&](int cell) {
            if (paths.size() >= 256) return;
            if (letterAt(cell) != std::toupper(static_cast<unsigned char>(word[cells.size()]))) return;
            for (int used : cells)
                if (used == cell) return;
            cells.push_back(cell);
            if (cells.size() == word.size()) {
                std::vector<int> tiles;
                for (int c : cells) tiles.push_back(tileAt[static_cast<size_t>(c)]);
                paths.push_back(tiles);
            } else {
                const int row = (cell - 1) / n, col = (cell - 1) % n;
                for (int dr = -1; dr <= 1; ++dr)
                    for (int dc = -1; dc <= 1; ++dc) {
                        const int r = row + dr, c = col + dc;
                        if ((dr != 0 || dc != 0) && r >= 0 && r < n && c >= 0 && c < n) extend(r * n + c + 1);
                    }
            }
            cells.pop_back();
        };
        for (int start = 1; start <= n * n; ++start) extend(start);
        return paths;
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
            for (const std::vector<int>& p : tracePaths(screen, words[j])) {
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

    bool solve(play_area* screen) {
        at_[0] = lavel_int;
        at_[1] = sub_level_int;
        at_[2] = Sub_level_sub_int;
        // The first-play help covers the very first puzzle.
        auto helpShown = [&] {
            const engine::Layer* layer = screen->popups.helpPages.layer();
            return issubPopupOpen && screen->action_int == 42 && screen->popups.help && layer &&
                   layer->getNumberOfRunningActions() == 0 &&
                   std::fabs(layer->getPositionY() - GameLayerPositionY) < 1 && !screen->touch_lock.isHeld();
        };
        for (int tries = 0; tries < 3; ++tries) {
            if (!waitUntil([&] { return settled(*screen) || helpShown(); }, 8) || !helpShown()) break;
            tapNode(screen->popups.help->closeButton());
            wait(0.1);
        }
        if (!waitUntil([&] { return settled(*screen); }, 5))
            return stuck("the board never takes touches (lock " +
                         std::to_string(screen->touch_lock.isHeld()) + ", popup " +
                         std::to_string(issubPopupOpen) + ", action " + std::to_string(screen->action_int) +
                         ")");
        const std::vector<std::string>& words = screen->model.words;
        bool exhausted = false;
        const std::vector<std::string> order =
            puzzle::solveOrder(screen->model.letter_text, words, 2000000, &exhausted);
        if (order.size() != words.size())
            return stuck(exhausted ? "the search for an order ran out"
                                   : "no order of the words clears the board");
        for (size_t found = 0; found < words.size(); ++found) {
            if (!waitUntil([&] { return settled(*screen); }, 5)) return stuck("the board does not settle");
            size_t j = 0;
            std::vector<int> path;
            if (!nextMove(*screen, order, j, path))
                return stuck("no word left can be traced so that the rest can follow");
            const std::string& word = words[j];
            std::vector<engine::Vec2> points;
            for (int k : path) {
                const auto* box = screen->board.tiles[static_cast<size_t>(k)].box;
                points.push_back(box->getParent()->convertToWorldSpace(box->getPosition()));
            }
            drag(points);
            if (!waitUntil([&] { return screen->board.wordFound[j]; }, 2))
                return stuck("dragging " + word + " did not find it");
            ++report_.words;
        }
        return true;
    }

    // After the last word: the loading screen (when it comes) and the
    // completion panel; then the checks of the finished puzzle.
    bool finish(play_area* screen) {
        engine::Scene* scene = engine::Director::getInstance().getRunningScene();
        auto panelUp = [&] {
            if (engine::Director::getInstance().getRunningScene() != scene || running<Loading_Screen>())
                return false;
            const engine::Layer* layer = screen->completion.layer;
            return layer && layer->isVisible() && layer->getScale() >= 0.999f &&
                   layer->getNumberOfRunningActions() == 0 && screen->completion.buttons[4] != nullptr;
        };
        if (!waitUntil(panelUp, 30)) return stuck("the completion panel does not come up");
        wait(1.0);
        ++report_.puzzles;
        ++hintFree_;  // the bot takes no hints and plays only puzzles never completed
        // A sub-package's last puzzle, completed for the first time, gives ten hints.
        if (at_[2] == 20 && progress_[game::unlockedPuzzleKey(at_[0], at_[1])] <= 20) {
            earned_ += 10;
            ++report_.subPackages;
            log_ << "autoplay: sub-package " << at_[0] << "/" << at_[1] << " done, " << report_.puzzles
                 << " puzzles so far\n";
        }
        checkAfterCompletion();
        return true;
    }

    bool moveOn(play_area* screen, play_area*& next) {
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
        if (!next || next == screen) {
            wait(0.5);
            tapNode(screen->packagePanel.next);
            if (!waitUntil(newPuzzle, 8)) {
                auto* scene = engine::Director::getInstance().getRunningScene();
                const char* type =
                    scene && scene->getChildrenCount() ? scene->getChildren().front()->typeName() : "?";
                return stuck(std::string("the package panel's button leads to ") + type + ", not a puzzle");
            }
        }
        checkProgress();
        return true;
    }

    void checkProgress() {
        const auto now = progressSnapshot();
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
        if (hints != baseHints_ + earned_ - spent_)
            broken("the hint balance is " + std::to_string(hints) + ", the bot counts " +
                   std::to_string(baseHints_ + earned_ - spent_));
        checkPackageAchievements();
    }

    void checkAfterCompletion() {
        checkProgress();
        const int wordTotal = store().getIntegerForKey(game::kWordTotalKey);
        if (wordTotal != wordTotalAtStart_ + report_.words)
            broken("the word total is " + std::to_string(wordTotal) + ", the bot found " +
                   std::to_string(wordTotalAtStart_ + report_.words));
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
        // The word totals' achievements: the one whose range holds the total.
        for (const quests::AchievementRow& row : quests::kAchievements) {
            if (row.rule != quests::AchievementRule::WordTotal) continue;
            const bool due = wordTotal >= row.low && wordTotal <= row.high;
            if (due && !sent(row.number))
                broken(std::string("no \"") + row.name + "\" at a word total of " +
                       std::to_string(wordTotal));
            if (!due && sent(row.number))
                broken(std::string("\"") + row.name + "\" at a word total of " + std::to_string(wordTotal));
        }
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

    bool sent(int number) const { return sent_.count(number) != 0; }

    void onLogLine(const std::string& line) {
        int n = 0;
        char tail[16] = {};
        if (std::sscanf(line.c_str(), "achievement_%d unlock%15s", &n, tail) == 1 && n >= 1 && n <= 25) {
            sent_.insert(n);
            sentEver_.insert(n);
        }
    }

    ScriptHost& host_;
    AutoplayReport& report_;
    std::ostream& log_;
    std::map<std::string, int> progress_;
    std::vector<std::pair<std::string, int>> packageMoves_;
    std::set<int> sent_, sentEver_;
    int baseHints_ = 0, earned_ = 0, spent_ = 0;
    int wordTotalAtStart_ = 0;
    int hintFreeAtStart_ = 0, hintFree_ = 0;
    bool firstCompletionDone_ = false;
    int startPackage_ = 0;
    int at_[3] = {};  // the puzzle being played: package, sub-package, puzzle
};

}  // namespace

bool runAutoplay(ScriptHost& host, int puzzles, AutoplayReport& report, std::ostream& log) {
    Bot bot(host, report, log);
    const bool ok = bot.play(puzzles);
    log << "autoplay: " << report.puzzles << " puzzles (" << report.subPackages << " sub-packages, "
        << report.words << " words) in " << static_cast<long>(report.seconds) << " s of game time; "
        << (report.broken.empty() ? "nothing broken" : std::to_string(report.broken.size()) + " broken")
        << "\n";
    return ok && report.broken.empty();
}

}  // namespace program
