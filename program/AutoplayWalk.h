#pragma once
// The bot's walk beside its route through the puzzles: every screen and
// popup once, and the quests (touches and the back key only, like the route;
// nothing here writes a key).
//
// The walk: from a fresh installation, before Play, home's panels and bar
// buttons, settings and its help pages, the shop, the exit question, the
// three package screens (Normal and Hard closed), the quests screen with its
// help and a quest's detail, a puzzle list and its quests, daily puzzle 1;
// then the first puzzle's help chooser, help pages, words list and shop, and
// the first completion's words list. Each tap must open what it names and
// each way back must lead back.
//
// The quests: it keeps its own account of every quest's counter from what
// it did: the medals and stars it won in each package (from the ratings its
// attempts give), its medals won fast (in Easy within 30 s, in Normal within
// 40 s, each counter stopping at 30) and the hidden words it traced in the
// ten puzzles that advance a quest (it traces every hidden word of those
// puzzles that the board shows, so the index ranges and caps are tried too).
// From that account it checks:
//   - each quest counter in the save, after every completion;
//   - the notices: at the end of a completion or a new hidden word, the first
//     quest not claimed whose counter equals its target exactly gets its
//     notice, once, and the puzzle screen's notice shows that quest's text;
//   - on the quests screen: the row of every quest (claimable exactly when
//     its counter has reached its target, done once claimed, in progress
//     otherwise), the order of the list, the counters copied from the package
//     totals and the destination buttons' open flags;
//   - each claim: the reward panel offers the quest's reward, and the claim
//     adds exactly that to the hint balance (the route's ledger counts it).
// When a quest is claimable it leaves the finished puzzle by the puzzle list,
// opens the quests screen by the award button, claims each claimable quest
// (each claim returns to the list) and comes back by the package screen, home
// and Play. When the next puzzle is a puzzle quest's, whose place has just
// opened, it goes there by that quest's detail and its destination button.

#include <array>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <tuple>

#include "program/Autoplay.h"
#include "program/AutoplayDriver.h"
#include "program/Script.h"

class Main_Screen;
class Quest_View;
class play_area;

namespace program {

class AutoplayWalk : public AutoplayDriver {
  public:
    AutoplayWalk(ScriptHost& host, AutoplayReport& report, std::ostream& log);

    // Reads the quest state the save holds at the start (the home screen is
    // up). On a fresh installation it then walks every screen and popup the
    // menus lead to, once, and back home. Returns the home screen it ends
    // on, or nullptr when a tap led nowhere.
    Main_Screen* start();

    // Hints earned by claims so far.
    int hintsEarned() const { return earned_; }

    // With the board still, before a listed word: on the first puzzle, once,
    // its popups (help chooser and pages, words list, shop); then each
    // hidden word of a quest puzzle that can be traced on the board as it
    // stands and was not traced yet. False when the game stops answering.
    bool beforeWord(play_area& screen);

    // After the completion panel is up, with the rating the bot's attempts
    // give and the puzzle's best rating before: the medal, stars and fast
    // medal in the account, then the counters and notices checked.
    void afterCompletion(play_area& screen, int rating, int before);

    enum class Detour { None, Moved, Stuck };
    // After a completion: when a quest is claimable (and the puzzle is not a
    // sub-package's last, whose panel leads on), claims every claimable
    // quest and opens the next puzzle by home and Play (`next`). With `last`
    // it claims whatever is claimable and stays on the puzzle list.
    Detour claimDue(play_area& screen, play_area*& next, bool last = false);

  private:
    bool tourMenus();
    bool tourPackages();
    bool tourPuzzle(play_area& screen);
    bool traceHiddenWords(play_area& screen);
    void tourCompletion(play_area& screen);
    // The check of one step of the walk: `acted` must become true within
    // `seconds`; else `what` is reported.
    template <class F>
    bool expect(F acted, double seconds, const std::string& what);
    void tapPopup(float x, float y);
    Main_Screen* home(bool entrance = true);

    int counter(int quest) const;
    bool claimable(int quest) const { return !done_[quest] && counter(quest) >= target(quest); }
    static int target(int quest);
    // The notice rule, after a completion or a new hidden word on `screen`.
    void noticeCheck(const play_area& screen);
    bool anyClaimable() const;
    void checkStore();
    bool claimOnQuestsScreen();
    // The puzzle quest whose puzzle comes next and whose place is open (0: none).
    int questAhead() const;
    Detour toDestination(Quest_View& view, int quest, play_area*& next);
    void checkQuestsScreen();
    bool backToPlay(play_area*& next);

    std::string where() const override;
    Detour lost(const std::string& why);

    std::array<int, 6> medals_{}, stars_{};  // by package 1..5
    std::array<int, 21> own_{};              // "Quest_Complate_Score%d" of the quests with their own counter
    std::array<bool, 21> done_{}, notified_{};
    std::map<std::string, std::string> reported_;  // differences in the save already reported
    std::set<int> refused_;
    std::set<int> wentAhead_;  // puzzle quests whose destination the bot followed  // quests whose row showed
                               // otherwise than counted (reported once)
    std::set<std::tuple<int, int, int, int>>
        traced_;  // hidden words traced: package, sub-package, puzzle, index
    int earned_ = 0;
    bool walking_ = false;  // the walk through every screen and popup is under way
    bool puzzleToured_ = false, completionToured_ = false;
    int at_[3] = {};  // the puzzle last completed
};

}  // namespace program
