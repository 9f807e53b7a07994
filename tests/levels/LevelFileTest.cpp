// The validator of the bundled "LevelInfo.plist": reads it with the game's own
// reader and checks every rule of the content with the word data and solver
// of levels/Content.h (nothing here trusts the generator). A failure names the
// puzzle.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/Globals.h"
#include "game/LevelData.h"
#include "levels/Content.h"
#include "puzzle/PuzzleModel.h"

namespace {

using content::Board;
using content::words;

// Package numbers run from 1 to 5, so index 0 holds an empty name and L can be used as the index
// unchanged.
const char* const kPackages[6] = {"", "Easy", "Normal", "Hard", "Extreme", "Variety"};

// Gathers failures instead of stopping at the first, so one run can name many bad puzzles. A test
// fills a report through the check functions and at its end expects it to be empty, printing
// text() if it is not.
class Report {
  public:
    void fail(const std::string& where, const std::string& what) { failures_.push_back(where + ": " + what); }
    std::string text() const {
        std::string s;
        // The output is cut at 30 lines and the rest is counted: 42 failures print 30 lines and
        // then "... 12 more".
        for (size_t i = 0; i < failures_.size() && i < 30; ++i) s += failures_[i] + "\n";
        if (failures_.size() > 30) s += "... " + std::to_string(failures_.size() - 30) + " more\n";
        return s;
    }
    bool empty() const { return failures_.empty(); }

  private:
    std::vector<std::string> failures_;
};

// The test for an empty string is needed because std::all_of is true on an empty range, which
// would let an empty grid or word pass.
bool allCapitals(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// One puzzle as the puzzle screen parses it, and what the solver finds.
struct Puzzle {
    // A daily leaves L and S at 0 too, so checks that look at p.L must not treat it as a package
    // puzzle; checkListedWords() takes a separate flag for that.
    int L = 0, S = 0, P = 0;  // P 0: a daily, `where` names it
    std::string where;
    std::string grid;
    int n = 0;
    std::vector<std::string> listed, hidden;
    std::string hideString;
    // Kept apart from the text because a present but empty string means something else than no
    // string: a package puzzle must have the key, even if empty, and a daily must not have it.
    bool hasHideString = false;
    // The measures and the difficulty are filled in near the end of readPuzzle(), so they mean
    // nothing while wellFormed is false.
    content::Measure m;
    double difficulty = 0;
    // Set once the grid, the word count and the letter total hold and the measures exist. It does
    // not mean the puzzle is good: one that cannot be cleared, or whose words take too many rows,
    // is reported but still marked, so the later checks look at it as well.
    bool wellFormed = false;
};

// L must be 1 to 5, as it indexes kPackages. P may be 0 when a whole sub-package is meant.
std::string puzzleName(int L, int S, int P) {
    return std::string(kPackages[L]) + " " + Sub_name_head[S] + " " + std::to_string(P) + " (Level_" +
           std::to_string(L) + "/Sub_level_" + std::to_string(S) + "/sub_level_Sub_" + std::to_string(P) +
           ")";
}

// Letters, words and word-box rows; solvability and the measures.
void readPuzzle(const engine::PlistValue& v, Puzzle& p, Report& report) {
    // The steps below go from form to content, and each early return protects the next step: the
    // letter total needs a square grid and a believable word list, and the solver needs words that
    // use up the tiles.
    p.grid = v["Name"].asString();
    puzzle::PuzzleModel model;
    model.string_TO_Char(p.grid);
    model.word_get_Plist(v["Main_name"].asString());
    model.word_get_hide(v["Hide_String"].asString());
    p.n = model.grid_side;
    p.listed = model.words;
    p.hidden = model.hidden_words;
    p.hasHideString = v["Hide_String"].isString();
    p.hideString = v["Hide_String"].asString();
    // The side comes from the model, so the length is compared with its square as well: side 4
    // needs exactly 16 letters. A side of 8 gives 64 tiles, the most that a 64-bit set of removed
    // tiles can cover.
    if (p.n < 2 || p.n > 8 || p.grid.size() != static_cast<size_t>(p.n * p.n) || !allCapitals(p.grid)) {
        report.fail(p.where, "\"Name\" is not N x N letters A-Z with N 2..8: \"" + p.grid + "\"");
        return;
    }
    const std::string mainName = v["Main_name"].asString();
    // The raw text is counted independently of the model: two asterisks separate three entries, so
    // the model must have found three words. An entry that the model left out, or split
    // differently, shows up as a difference.
    if (model.main_word_count < 1 || model.main_word_count > 10 ||
        std::count(mainName.begin(), mainName.end(), '*') + 1 != model.main_word_count) {
        report.fail(p.where, "\"Main_name\" must hold 1 to 10 words: \"" + mainName + "\"");
        return;
    }
    // Clearing a board uses each tile exactly once, so the word lengths must add up to the tile
    // count: four words of 4 letters fill a 4 x 4 grid. With 15 or 17 letters there is nothing
    // worth solving, so the function returns before the measuring.
    size_t letters = 0;
    for (const std::string& word : p.listed) {
        letters += word.size();
        if (!allCapitals(word)) report.fail(p.where, "word \"" + word + "\" is not upper-case A-Z");
        if (static_cast<int>(word.size()) > model.miniBoxCount())
            report.fail(p.where, "word " + word + " is longer than a word-box row");
    }
    if (letters != p.grid.size()) {
        report.fail(p.where, "the words have " + std::to_string(letters) + " letters for " +
                                 std::to_string(p.grid.size()) + " tiles");
        return;
    }
    // Grids up to 6 x 6 may use four rows of word boxes, 7 x 7 and 8 x 8 may use five.
    const int rows = puzzle::miniBoxRowCount(p.listed, model.miniBoxCount());
    if (rows > (p.n <= 6 ? 4 : 5))
        report.fail(p.where, "the word boxes take " + std::to_string(rows) + " rows");
    p.m = content::measure(Board(p.grid, p.n), p.listed);
    // There is no return here: the puzzle goes on to get its difficulty and is marked as well
    // formed, so its words are still checked.
    if (!p.m.winnable) report.fail(p.where, "cannot be cleared under gravity in any word order");
    p.difficulty = content::difficulty(p.m, p.listed, p.n);
    p.wellFormed = true;
}

// The words a puzzle lists: real, familiar words, never offensive, no odd forms.
void checkListedWords(const Puzzle& p, bool daily, Report& report) {
    std::set<std::string> seen;
    for (const std::string& w : p.listed) {
        if (!seen.insert(w).second) report.fail(p.where, "word " + w + " is listed twice");
        // A 2 x 2 board has just four tiles, so two-letter words are accepted there; larger boards
        // need three letters or more.
        if (w.size() < (p.n == 2 ? 2u : 3u)) report.fail(p.where, "word " + w + " is too short");
        // Theme words have their own, looser floor of 5 uses, and the package rules after the
        // continue do not apply to them. HaveFullPoolsOfUsableWords puts the same conditions on
        // the theme lists, so a change here belongs there too.
        if (daily) {
            if (!words().known(w) || words().sizeOf(w) > 50 || words().countOf(w) < 5 ||
                words().neverAccepted.count(w) || words().neverListed.count(w))
                report.fail(p.where, "theme word " + w + " is not a familiar, listable word");
            continue;
        }
        // Both functions return the reason for a refusal, with an empty string meaning that the
        // word is fine. Easy has its own rule; the floor of 30 uses below applies from Normal up.
        const std::string why = p.L == 1 ? words().whyNotEasy(w) : words().whyNotListed(w);
        if (!why.empty()) report.fail(p.where, "word " + w + ": " + why);
        if (p.L >= 2 && words().countOf(w) < 30)
            report.fail(p.where, "word " + w + " is used under 30 times");
        if (words().sizeOf(w) > 50) report.fail(p.where, "word " + w + " is a rare word");
    }
    for (const std::string& a : p.listed) {
        for (const std::string& b : p.listed) {
            // Finds a word listed beside its own plural or past form, such as CAT and CATS, BOX
            // and BOXES, BAKE and BAKED, or WALK and WALKED. The two loops try both orders of a
            // pair, and a word cannot equal itself plus a tail, so the pair of a word with itself
            // needs no special case.
            for (const char* tail : {"S", "ES", "D", "ED"}) {
                if (b == a + tail) report.fail(p.where, "lists both " + a + " and " + b);
            }
        }
    }
}

// The package rules of a fair start.
void checkFairStart(const Puzzle& p, Report& report) {
    // goodStarts holds indexes into the listed words, and 0 is the word in the first word box. A
    // player who simply begins with that box must still be able to clear the board.
    if (!p.m.goodStarts.count(0))
        report.fail(p.where, "the first word box's word " + p.listed[0] + " cannot start a clearing order");
    const double share = p.m.orderShare, win = p.m.randomWin;
    const size_t dead = p.m.deadEndStarts.size();
    auto need = [&](bool ok, const std::string& what) {
        if (!ok) report.fail(p.where, what);
    };
    // The figures are formatted once, before the package is known, so that whichever rule fails
    // can show the same set of numbers.
    char buf[160];
    std::snprintf(buf, sizeof buf, "orders %.4f, random win %.4f, %zu dead-end starts, %llu winning orders",
                  share, win, dead, static_cast<unsigned long long>(p.m.winningOrders));
    // Easy and Normal are judged by the share of orders, the random win rate and at most one
    // dead-end start. For example, a share of 0.10 with a win rate of 0.3 and one dead end passes
    // Normal but fails Easy.
    if (p.L == 1) {
        need(share >= 0.25 && win >= 0.5 && dead <= 1, std::string("not fair enough for Easy: ") + buf);
    } else if (p.L == 2) {
        need(share >= 0.03 && win >= 0.2 && dead <= 1, std::string("not fair enough for Normal: ") + buf);
    } else if (p.L == 3) {
        // From Hard on, an absolute count of at least 20 winning orders replaces the share, and
        // dead-end starts are no longer limited. The random win floor drops to 0.05 here and to
        // 0.02 for Extreme and Variety.
        need(p.m.winningOrders >= 20 && win >= 0.05, std::string("not fair enough for Hard: ") + buf);
    } else {
        need(p.m.winningOrders >= 20 && win >= 0.02, std::string("not fair enough: ") + buf);
    }
}

// Hidden words: gathered over the boards along winning orders, ranked by use
// and length, cut only at the words list's capacity, the start's size-10
// words always kept.
void checkHiddenWords(const Puzzle& p, Report& report) {
    if (!p.hasHideString) report.fail(p.where, "no \"Hide_String\"");
    // Counts the entries in the raw text: two commas make three entries, while an empty string
    // makes none and needs its own case, since it would otherwise count as one. A total that
    // differs from the model's list means the model left some entries out.
    const size_t raw =
        p.hideString.empty()
            ? 0
            : static_cast<size_t>(std::count(p.hideString.begin(), p.hideString.end(), ',')) + 1;
    if (raw != p.hidden.size()) report.fail(p.where, "\"Hide_String\" has empty or listed entries");
    if (p.listed.size() + p.hidden.size() > 200) report.fail(p.where, "more than 200 words in its list");
    const content::Trie& broad = content::broadList();
    // onStart holds what can be traced on the untouched grid, reachable what can be traced on the
    // boards along winning orders. They are kept apart because a start word of size 10 may not be
    // cut, whatever its rank.
    std::set<std::string> onStart, reachable;
    broad.traceable(p.grid, p.n, onStart);
    const Board board(p.grid, p.n);
    std::vector<char> seen(broad.size(), 0);
    std::vector<int> ids;
    // Each winning board is given as the set of tiles already removed; fallen() yields the letters
    // after the remaining tiles have dropped. The seen marks and the ids carry over from board to
    // board, so the result is gathered over all of them.
    for (uint64_t removed : p.m.winningBoards) broad.traceable(board.fallen(removed), p.n, seen, ids);
    for (int id : ids) reachable.insert(broad.word(id));
    const std::set<std::string> listed(p.listed.begin(), p.listed.end());
    std::set<std::string> hidden;
    for (size_t i = 0; i < p.hidden.size(); ++i) {
        const std::string& w = p.hidden[i];
        if (!hidden.insert(w).second) report.fail(p.where, "hidden word " + w + " appears twice");
        if (!words().accepted(w)) report.fail(p.where, "hidden word " + w + " is not in the broad list");
        if (!reachable.count(w))
            report.fail(p.where, "hidden word " + w + " cannot be traced along a winning order");
        // Comparing neighbours is enough to check the order of the whole list. The first entry has
        // no neighbour before it, hence the test on i.
        if (i > 0 && !content::ranksBefore(p.hidden[i - 1], w))
            report.fail(p.where, "hidden word " + w + " is out of order after " + p.hidden[i - 1]);
    }
    // Listed and hidden words share the 200 places: 10 listed words leave room for 190 hidden
    // ones. A reachable word may be left out only when those places are used up.
    const bool full = p.listed.size() + p.hidden.size() == 200;
    // The last hidden word kept on rank alone.
    std::string lastRanked;
    // Start words of size 10 are skipped because they stay in however low they rank, so they say
    // nothing about where the cut fell. The list is in rank order, so the last assignment leaves
    // the lowest-ranked of the others; the string stays empty if there are none.
    for (const std::string& w : p.hidden) {
        if (!(onStart.count(w) && words().sizeOf(w) == 10)) lastRanked = w;
    }
    // Looks at the cut from the other side, at the words that are not in the puzzle. With 150 of
    // 200 places used, any absent word is a failure. With all 200 used, an absent word is accepted
    // if it ranks after lastRanked and reported if it ranks before it, as it should have taken
    // that place.
    for (const std::string& w : reachable) {
        if (listed.count(w) || hidden.count(w)) continue;
        if (onStart.count(w) && words().sizeOf(w) == 10) {
            report.fail(p.where, "the start's everyday word " + w + " is neither listed nor hidden");
        } else if (!full) {
            report.fail(p.where, "traceable word " + w + " is missing from \"Hide_String\"");
        } else if (!lastRanked.empty() && content::ranksBefore(w, lastRanked)) {
            report.fail(p.where, "word " + w + " was left out for " + lastRanked + ", which ranks lower");
        }
    }
}

// Reads and solves the 800 package puzzles once for the whole suite, as measuring them again for
// each test would be wasted work. The tests share the parsed file, the puzzles and the report of
// the reading, and treat them as read-only.
class LevelFile : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        game::resetGameState();
        game::setLevelInfoPath(std::string(QUILLIMAR_ASSETS_DIR) + "/LevelInfo.plist");
        std::string error;
        ASSERT_TRUE(game::loadLevelInfo(&error)) << error;
        root_ = game::levelInfo();
        read_ = std::make_unique<Report>();
        for (int L = 1; L <= 5; ++L) {
            for (int S = 1; S <= 8; ++S) {
                for (int P = 1; P <= 20; ++P) {
                    Puzzle p;
                    p.L = L;
                    p.S = S;
                    p.P = P;
                    p.where = puzzleName(L, S, P);
                    const auto& v = game::levelPuzzle(*root_, L, S, P);
                    // A puzzle that is not a dictionary is reported and stays at its defaults,
                    // with wellFormed false.
                    if (v.isDict())
                        readPuzzle(v, p, *read_);
                    else
                        read_->fail(p.where, "missing");
                    // Stored even when missing or malformed, so each sub-package has exactly 20
                    // entries and puzzle P is at index P - 1. The quest tests and the median in
                    // TheClimbIsSmooth depend on that.
                    packages_[L][S].push_back(std::move(p));
                }
            }
        }
    }
    static void TearDownTestSuite() {
        // Gives up the suite's own hold on the parsed file before the game state is reset.
        root_.reset();
        game::resetGameState();
    }
    static std::shared_ptr<const engine::PlistValue> root_;
    static std::map<int, std::map<int, std::vector<Puzzle>>> packages_;  // L -> S -> puzzles 1..20
    // Written during set-up and looked at by PackagesHoldSolvablePuzzlesOfFamiliarWords, so faults
    // in form are reported there once while the other tests use reports of their own.
    static std::unique_ptr<Report> read_;
};
std::shared_ptr<const engine::PlistValue> LevelFile::root_;
std::map<int, std::map<int, std::vector<Puzzle>>> LevelFile::packages_;
std::unique_ptr<Report> LevelFile::read_;

TEST_F(LevelFile, PackagesHoldSolvablePuzzlesOfFamiliarWords) {
    EXPECT_TRUE(read_->empty()) << read_->text();
    Report report;
    const auto& levels = (*root_)["Levels"].asDict();
    EXPECT_EQ(levels.size(), 5u);
    for (int L = 1; L <= 5; ++L) {
        EXPECT_EQ((*root_)["Levels"]["Level_" + std::to_string(L)].asDict().size(), 9u)
            << kPackages[L] << ": 8 sub-packages and \"size\"";
        for (int S = 1; S <= 8; ++S) {
            // The 0 stands where a puzzle number would be, since the message is about the whole
            // sub-package.
            EXPECT_EQ(game::levelSubPackage(*root_, L, S).asDict().size(), 20u) << puzzleName(L, S, 0);
            for (const Puzzle& p : packages_[L][S]) {
                if (p.wellFormed) checkListedWords(p, false, report);
            }
        }
    }
    EXPECT_TRUE(report.empty()) << report.text();
}

TEST_F(LevelFile, StartsAreFair) {
    Report report;
    for (const auto& [L, subs] : packages_) {
        for (const auto& [S, puzzles] : subs) {
            for (const Puzzle& p : puzzles) {
                if (p.wellFormed) checkFairStart(p, report);
            }
        }
    }
    EXPECT_TRUE(report.empty()) << report.text();
}

TEST_F(LevelFile, HiddenWordsComeFromTheBoardsAlongWinningOrders) {
    Report report;
    for (const auto& [L, subs] : packages_) {
        for (const auto& [S, puzzles] : subs) {
            for (const Puzzle& p : puzzles) {
                if (p.wellFormed) checkHiddenWords(p, report);
            }
        }
    }
    EXPECT_TRUE(report.empty()) << report.text();
}

// The first row reads: Easy, sub-package 1, puzzle 12 needs at least 7 hidden words. These are the
// ten quests of QuestsMatchTheirRules that name a puzzle. The minimum is the quest's firstK value
// where it has one, else its target, so Normal 5, puzzle 2 needs 12 although its target is 11. The
// two tables must change together.
TEST_F(LevelFile, QuestPuzzlesHaveTheHiddenWordsTheQuestsCount) {
    struct Need {
        int L, S, P, minHidden;
    };
    const Need needs[] = {{1, 1, 12, 7}, {1, 3, 6, 1},   {1, 7, 4, 3}, {2, 1, 20, 15}, {2, 3, 6, 1},
                          {2, 5, 2, 12}, {2, 7, 16, 15}, {3, 1, 7, 1}, {3, 4, 16, 1},  {3, 5, 17, 29}};
    for (const Need& need : needs) {
        const Puzzle& p = packages_[need.L][need.S][static_cast<size_t>(need.P - 1)];
        EXPECT_GE(p.hidden.size(), static_cast<size_t>(need.minHidden)) << p.where;
    }
}

// The climb: 40 sub-packages in a row, Easy 1 to Variety 8.
TEST_F(LevelFile, TheClimbIsSmooth) {
    Report report;
    // A lower floor of uses, or a higher scowl size, is a step to rarer words.
    const int countFloors[] = {2000, 1000, 500, 200, 100, 60, 40, 30, 5};
    // The tier is the number of floors that the count lies below: 2500 uses give 0, and 150 uses
    // give 4, being below 2000, 1000, 500 and 200 but not below 100. The loop stops at 8, which
    // keeps the index inside the nine floors and puts everything under 30 uses in one last tier.
    auto countTier = [&](int count) {
        int tier = 0;
        while (tier < 8 && count < countFloors[tier]) ++tier;
        return tier;
    };
    auto sizeTier = [](int size) { return size <= 10 ? 0 : size <= 20 ? 1 : size <= 35 ? 2 : 3; };
    // Takes a copy, so sorting leaves the caller's list in play order. Indexes 9 and 10 are the
    // middle pair of exactly 20 values, the number that set-up stores for each sub-package.
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return (v[9] + v[10]) / 2;
    };
    // Zero for lastSide means that no sub-package has come before, which exempts the very first
    // one from the step rules. These values run on across package borders, so the climb is checked
    // from one package into the next.
    int lastSide = 0, lastCount = 0, lastSize = 0;
    std::map<std::pair<int, int>, double> medians;
    for (int L = 1; L <= 5; ++L) {
        for (int S = 1; S <= 8; ++S) {
            const auto& puzzles = packages_[L][S];
            const std::string where = std::string(kPackages[L]) + " " + Sub_name_head[S];
            // The start value of rarest is higher than a real count should be, so the first word
            // replaces it. A sub-package is judged by its largest grid, its least used word and
            // its highest word size.
            int side = 0, rarest = 1 << 30, rarestSize = 0;
            std::vector<double> difficulties;
            for (size_t i = 0; i < puzzles.size(); ++i) {
                const Puzzle& p = puzzles[i];
                side = std::max(side, p.n);
                for (const auto& w : p.listed) {
                    rarest = std::min(rarest, words().countOf(w));
                    rarestSize = std::max(rarestSize, words().sizeOf(w));
                }
                difficulties.push_back(p.difficulty);
                // Equal difficulty is allowed, and the small margin keeps a rounding difference
                // from being taken for a drop. The comparison stays within one sub-package, so
                // puzzle 1 may be easier than puzzle 20 of the one before.
                if (i > 0 && p.difficulty + 1e-9 < puzzles[i - 1].difficulty)
                    report.fail(p.where, "is easier than the puzzle before it");
            }
            const int countT = countTier(rarest), sizeT = sizeTier(rarestSize);
            if (side < lastSide) report.fail(where, "the grids shrink");
            const bool bigger = side > lastSide && lastSide > 0;
            const bool rarer = (countT > lastCount || sizeT > lastSize) && lastSide > 0;
            // One kind of step at a time: going from 5 x 5 to 6 x 6 with the same word tiers
            // passes, and so do rarer words on an equal grid, but both together fail.
            if (bigger && rarer) report.fail(where, "larger grids and rarer words arrive together");
            lastSide = side;
            // The tiers keep the highest value so far, while the side is simply the latest. After
            // tiers 4, 2 and 4 the third sub-package does not count as rarer, since players have
            // already met such words.
            lastCount = std::max(lastCount, countT);
            lastSize = std::max(lastSize, sizeT);
            medians[{L, S}] = median(difficulties);
            if (L == 3 && S == 8 && side != 8) report.fail(where, "Hard ends short of 8 x 8");
        }
    }
    for (int L = 1; L <= 5; ++L) {
        for (int S = 2; S <= 8; ++S) {
            // Inside a package the median may stay level but not fall.
            if (medians[{L, S}] < medians[{L, S - 1}])
                report.fail(std::string(kPackages[L]) + " " + Sub_name_head[S],
                            "is easier than the sub-package before");
        }
    }
    for (int L = 2; L <= 5; ++L) {
        // Between packages the rule is stricter: the first sub-package must have a higher median
        // than the last of the package before, so an equal one fails.
        if (medians[{L, 1}] <= medians[{L - 1, 8}])
            report.fail(std::string(kPackages[L]) + " " + Sub_name_head[1],
                        std::string("is not harder than the last sub-package of ") + kPackages[L - 1]);
    }
    EXPECT_TRUE(report.empty()) << report.text();
}

TEST_F(LevelFile, SizeTextsAreTrue) {
    Report report;
    for (int L = 1; L <= 5; ++L) {
        for (int S = 1; S <= 8; ++S) {
            // The minimums start above the largest legal values, a side of 8 and 10 words, and the
            // maximums at 0, so the first puzzle replaces them all.
            int nMin = 9, nMax = 0, wMin = 99, wMax = 0;
            for (const Puzzle& p : packages_[L][S]) {
                nMin = std::min(nMin, p.n);
                nMax = std::max(nMax, p.n);
                wMin = std::min(wMin, static_cast<int>(p.listed.size()));
                wMax = std::max(wMax, static_cast<int>(p.listed.size()));
            }
            const std::string where = std::string(kPackages[L]) + " " + Sub_name_head[S];
            // The package screen's row text names the grid sizes and word counts.
            const std::string text = game::levelSizeText(*root_, L, S);
            int a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
            bool ok = false;
            // The forms are told apart by how many numbers sscanf converts, so the order matters.
            // "4x4 to 5x5, 3-6 words" gives six. "4x4 grid, 3-6 words" stops after two in the
            // first form and gives four in the second. "4x4 grid, 4 words" lacks the dash, gives
            // three in the second form and so reaches the last one.
            if (std::sscanf(text.c_str(), "%dx%d to %dx%d, %d-%d words", &a, &b, &c, &d, &e, &f) == 6) {
                // A text that names two grid sizes must have two different ones to name, so "4x4
                // to 4x4" fails even if the numbers are right.
                ok = a == nMin && b == nMin && c == nMax && d == nMax && e == wMin && f == wMax &&
                     nMin != nMax;
            } else if (std::sscanf(text.c_str(), "%dx%d grid, %d-%d words", &a, &b, &e, &f) == 4) {
                ok = a == nMin && b == nMin && nMin == nMax && e == wMin && f == wMax;
            } else if (std::sscanf(text.c_str(), "%dx%d grid, %d word", &a, &b, &e) == 3) {
                ok = a == nMin && nMin == nMax && e == wMin && wMin == wMax;
            }
            if (!ok || text.size() > 24)
                report.fail(where, "\"size\" text \"" + text + "\" is not true or too long");
        }
    }
    EXPECT_TRUE(report.empty()) << report.text();
}

TEST_F(LevelFile, QuestsMatchTheirRules) {
    // The notice values (the targets), rewards and places of the quest table.
    struct Quest {
        int target, reward, package, S, P;
        const char* what;  // a word the texts must use
    };
    // Index 0 is a blank entry so that quest q is quests[q]. The second quest reads: target 7,
    // reward 2 hints, package Easy, sub-package 1, puzzle 12. An S of 0 marks a quest that covers
    // a package instead of naming one puzzle.
    const Quest quests[21] = {{},
                              {1, 1, 1, 0, 0, "medal"},
                              {7, 2, 1, 1, 12, "hidden"},
                              {20, 2, 1, 0, 0, "medal"},
                              {1, 1, 1, 3, 6, "hidden"},
                              {30, 2, 1, 0, 0, "30 s"},
                              {2, 1, 1, 7, 4, "hidden"},
                              {400, 2, 1, 0, 0, "stars"},
                              {15, 3, 2, 1, 20, "hidden"},
                              {20, 3, 2, 0, 0, "medal"},
                              {1, 1, 2, 3, 6, "hidden"},
                              {50, 4, 2, 0, 0, "medal"},
                              {11, 3, 2, 5, 2, "hidden"},
                              {30, 2, 2, 0, 0, "40 s"},
                              {15, 3, 2, 7, 16, "hidden"},
                              {400, 4, 2, 0, 0, "stars"},
                              {1, 4, 3, 1, 7, "hidden"},
                              {20, 4, 3, 0, 0, "medal"},
                              {1, 1, 3, 4, 16, "hidden"},
                              {25, 3, 3, 5, 17, "hidden"},
                              {50, 5, 3, 0, 0, "medal"}};
    // Quests that count only the first k hidden words of their puzzle.
    const std::map<int, int> firstK = {{4, 1}, {6, 3}, {10, 1}, {12, 12}, {16, 1}, {18, 1}, {19, 29}};
    EXPECT_EQ((*root_)["Quest"].asDict().size(), 20u);
    for (int q = 1; q <= 20; ++q) {
        SCOPED_TRACE("Quest_" + std::to_string(q));
        const auto& quest = game::levelQuest(*root_, q);
        const Quest& rule = quests[q];
        EXPECT_TRUE(quest["Number"].isString());
        EXPECT_EQ(quest["Number"].asInt(), rule.target);
        std::string all;
        for (int i = 1; i <= 5; ++i) {
            const std::string s = quest["String_" + std::to_string(i)].asString();
            EXPECT_FALSE(s.empty()) << "String_" << i;
            // String_4 may run to 260 characters, the other four to 42.
            EXPECT_LE(s.size(), i == 4 ? 260u : 42u) << "String_" << i << ": " << s;
            all += s + " | ";
        }
        // The singular is needed for a reward of 1. Both String_3 and String_4 must state the same
        // amount.
        const std::string reward = std::to_string(rule.reward) + (rule.reward == 1 ? " hint" : " hints");
        EXPECT_NE(quest["String_3"].asString().find(reward), std::string::npos) << all;
        EXPECT_NE(quest["String_4"].asString().find(reward), std::string::npos) << all;
        EXPECT_NE(all.find(rule.what), std::string::npos) << all;
        EXPECT_NE(all.find(kPackages[rule.package]), std::string::npos) << all;
        const std::string goal = quest["String_2"].asString();
        // A target of 1 is exempt because a text can say "a hidden word" without the digit.
        if (rule.target > 1) {
            EXPECT_NE(goal.find(std::to_string(rule.target)), std::string::npos) << all;
        }
        // What follows concerns quests tied to one puzzle, whose place must be spelled out in
        // String_3.
        if (!rule.S) continue;
        const std::string place =
            std::string(kPackages[rule.package]) + " " + Sub_name_head[rule.S] + " " + std::to_string(rule.P);
        EXPECT_NE(quest["String_3"].asString().find(place), std::string::npos) << all;
        auto k = firstK.find(q);
        if (k == firstK.end()) continue;
        const Puzzle& p = packages_[rule.package][rule.S][static_cast<size_t>(rule.P - 1)];
        // With more hidden words than count, the texts must say which ones do.
        if (static_cast<int>(p.hidden.size()) > k->second) {
            EXPECT_NE(goal.find("first"), std::string::npos) << all;
        }
    }
}

TEST_F(LevelFile, DailiesUseWholeThemesAndRepeatLittle) {
    Report report;
    // The set holds the keys that three months of 31 days form. Comparing sizes and then looking
    // up each key of the file proves that both hold the same keys, since neither can contain a
    // duplicate.
    std::set<std::string> keys;
    for (int M = 1; M <= 3; ++M) {
        for (int D = 1; D <= 31; ++D) keys.insert(game::dailyDayKey(118, M, D));
    }
    const auto& daily = (*root_)["Daily"].asDict();
    EXPECT_EQ(daily.size(), keys.size());
    for (const auto& [key, day] : daily) {
        if (!keys.count(key)) report.fail("Daily/" + key, "is a key no day forms");
    }
    for (int M = 1; M <= 3; ++M) {
        std::vector<Puzzle> fold;
        for (int D = 1; D <= 31; ++D) {
            const std::string dayKey = game::dailyDayKey(118, M, D);
            if ((*root_)["Daily"][dayKey].asDict().size() != 3)
                report.fail("Daily/" + dayKey, "needs 3 puzzles");
            for (int L = 1; L <= 3; ++L) {
                Puzzle p;
                p.where = "Daily/" + dayKey + "/" + std::to_string(L);
                const auto& v = game::levelDaily(*root_, 118, M, D, L);
                if (!v.isDict()) {
                    report.fail(p.where, "missing");
                    continue;
                }
                readPuzzle(v, p, report);
                if (!p.wellFormed) continue;
                checkListedWords(p, true, report);
                if (p.n < 4 || p.n > 6) report.fail(p.where, "not of medium size");
                // The reverse of the package rule in checkHiddenWords(), where the key is
                // required.
                if (p.hasHideString) report.fail(p.where, "a daily puzzle has no \"Hide_String\"");
                if (!p.m.goodStarts.count(0))
                    report.fail(p.where, "the first word cannot start a clearing order");
                const std::string title = v["Hader_Name"].asString();
                // The title must match a theme name exactly, and each listed word must then be in
                // that theme's list.
                auto theme = words().themes.find(title);
                if (theme == words().themes.end()) {
                    report.fail(p.where, "\"Hader_Name\" \"" + title + "\" names no theme");
                    continue;
                }
                for (const auto& w : p.listed) {
                    if (std::find(theme->second.begin(), theme->second.end(), w) == theme->second.end())
                        report.fail(p.where, w + " is not a word of the theme " + title);
                }
                // Moved last, after the final use of p. Puzzles that were skipped above do not
                // take part in the comparison below.
                fold.push_back(std::move(p));
            }
        }
        // A player of one month fold sees all of its dailies.
        for (size_t i = 0; i < fold.size(); ++i) {
            // Starting j below i compares each pair once and no puzzle with itself.
            for (size_t j = 0; j < i; ++j) {
                size_t shared = 0;
                for (const auto& w : fold[i].listed)
                    shared +=
                        static_cast<size_t>(std::count(fold[j].listed.begin(), fold[j].listed.end(), w));
                // At most a third of the shorter list may be shared, and multiplying avoids
                // rounding. For lists of 6 and 9 words, 2 shared words pass, as 6 is not more than
                // 6, and 3 fail, as 9 is.
                if (shared * 3 > std::min(fold[i].listed.size(), fold[j].listed.size()))
                    report.fail(fold[i].where,
                                "shares " + std::to_string(shared) + " words with " + fold[j].where);
            }
        }
    }
    EXPECT_TRUE(report.empty()) << report.text();
}

// Every theme word is usable, so none goes missing from its theme, and every
// theme has a pool big enough for its dailies to differ.
TEST(DailyThemes, HaveFullPoolsOfUsableWords) {
    // Needs the word data alone, so it stands outside the LevelFile fixture and runs without
    // loading the level file.
    const auto& themes = words().themes;
    EXPECT_GE(themes.size(), 31u);
    for (const auto& [title, list] : themes) {
        std::set<std::string> pool;
        for (const std::string& w : list) {
            // The same conditions as for dailies in checkListedWords(), with the three-letter
            // minimum of their grids, so a theme word that passes here is not refused there.
            if (!words().known(w) || words().sizeOf(w) > 50 || words().countOf(w) < 5 || w.size() < 3 ||
                words().neverAccepted.count(w) || words().neverListed.count(w))
                ADD_FAILURE() << title << ": " << w << " would go missing from the theme";
            // A set, so a word written twice in a theme counts once. Words of more than 8 letters
            // may stay in the list but do not help to reach the 30.
            if (w.size() <= 8) pool.insert(w);
        }
        EXPECT_GE(pool.size(), 30u) << title << ": the words of 3 to 8 letters a daily grid can take";
    }
    // Words that once went missing from their themes.
    for (const auto& [title, word] : std::vector<std::pair<std::string, std::string>>{
             {"Colours", "GREY"}, {"Tools", "AXE"}, {"Animals", "HIPPO"}, {"Travel", "TRAM"}}) {
        // at() throws if the theme itself is gone, which also fails the test.
        const auto& list = themes.at(title);
        EXPECT_NE(std::find(list.begin(), list.end(), word), list.end()) << title << " lacks " << word;
    }
}

}  // namespace
