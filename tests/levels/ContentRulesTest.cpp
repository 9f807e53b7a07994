// The rules the level validator applies, on words and boards small enough to
// check by hand: the listing rules on the words that once slipped through or
// were wrongly kept out, the offensive lists' whole-word matching, the clipped
// forms left out, and the exact solver's counts.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "levels/Content.h"

namespace {

using content::Board;
using content::words;

TEST(ListingRules, TurnAwayOddFormsAndKeepOrdinaryOnes) {
    struct Case {
        const char* word;
        bool listable;  // in some package
        bool easy;      // in Easy
    };
    const Case cases[] = {
        // Too rarely used (under 5 times).
        {"ANCIENTER", false, false},
        {"HUSBANDED", false, false},
        {"WOULDS", false, false},
        {"PROPERER", false, false},
        {"CARPENTERED", false, false},
        {"OCULARS", false, false},
        {"INSANER", false, false},
        // Rare inflections of common words.
        {"MANS", false, false},
        {"PAYED", false, false},
        {"PRETTIED", false, false},
        {"RIGHTED", false, false},
        {"WRONGER", false, false},
        {"PIGGED", false, false},
        {"OFFS", false, false},
        // Inflected function words.
        {"WHATS", false, false},
        {"YOUS", false, false},
        {"HES", false, false},
        // Function, archaic and rarer words: not in Easy.
        {"NOR", true, false},
        {"TILL", true, false},
        {"WAS", true, false},
        {"HER", true, false},
        {"ITS", false, false},
        {"SEEKS", true, false},
        {"ERR", true, false},
        {"VIA", true, false},
        {"ENTITY", true, false},
        // Ordinary words and comparatives stay.
        {"NICER", true, true},
        {"FEWER", true, false},   // used 152 times: not in Easy
        {"APPLES", true, false},  // scowl size 35: not in Easy
        {"HOUSE", true, true},
        // Spelling variants are accepted, never listed in a package.
        {"COLOUR", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(words().whyNotListed(c.word).empty(), c.listable)
            << c.word << ": " << words().whyNotListed(c.word);
        EXPECT_EQ(words().whyNotEasy(c.word).empty(), c.easy) << c.word << ": " << words().whyNotEasy(c.word);
    }
    // REND is archaic: on the function and archaic list, so never in Easy.
    EXPECT_TRUE(words().function.count("REND"));
}

TEST(OffensiveLists, MatchWholeWordsOnly) {
    struct Case {
        const char* word;
        bool accepted;  // may be a hidden word
        bool listed;    // may be a listed word
    };
    const Case cases[] = {
        // Mild or double-meaning: accepted when traced, never listed.
        {"ASS", true, false},
        {"TIT", true, false},
        {"SPIT", true, false},
        {"NIP", true, false},
        {"TANG", true, false},
        {"LOSER", true, false},
        {"ESCORT", true, false},
        {"TINKER", true, false},
        {"SOOTY", true, false},
        // Ordinary words that only contain or extend a listed entry.
        {"WELFARE", true, true},
        {"CHUNKY", true, true},
        {"PRICES", true, true},
        {"SPICES", true, true},
        {"SPIKES", true, true},
        {"ASSESS", true, true},
        // Plainly offensive: never accepted.
        {"SHIT", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(words().accepted(c.word), c.accepted) << c.word;
        EXPECT_EQ(words().whyNotListed(c.word).empty(), c.listed)
            << c.word << ": " << words().whyNotListed(c.word);
    }
}

TEST(ClippedForms, AbbreviationsAreLeftOutAndEverydayClippingsStay) {
    struct Case {
        const char* word;
        bool accepted;
    };
    const Case cases[] = {
        {"SECS", false}, {"PROF", false}, {"PROFS", false}, {"TECHS", false}, {"LAB", true},
        {"GYM", true},   {"EXAM", true},  {"MEMO", true},   {"INFO", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(words().accepted(c.word), c.accepted) << c.word;
        EXPECT_EQ(words().whyNotListed(c.word).empty(), c.accepted)
            << c.word << ": " << words().whyNotListed(c.word);
    }
    // The extracts themselves hold none of them (extract_words.sh leaves them out).
    for (const std::string& w : words().clipped) EXPECT_FALSE(words().known(w)) << w;
}

TEST(HiddenWordList, AcceptsTheCommonSpellingVariants) {
    for (const char* w : {"COLOR", "COLOUR", "CENTER", "CENTRE", "GRAY", "GREY", "TSAR", "CZAR"})
        EXPECT_TRUE(words().accepted(w)) << w;
    // Ranked by use, then length.
    EXPECT_TRUE(content::ranksBefore("THE", "APPLE"));
    EXPECT_TRUE(words().countOf("COLOR") > words().countOf("COLOUR"));
    EXPECT_TRUE(content::ranksBefore("COLOR", "COLOUR"));
}

// The solver on boards small enough to follow by hand (letters row by row
// from the top).
TEST(GravitySolver, FindsTheOrderInWhichFallingTilesMeet) {
    //   P X Q     X and Y meet only once S and V are gone and X has fallen to
    //   R S T     the bottom row beside Y.
    //   U V Y
    const Board board("PXQRSTUVY", 3);
    const std::vector<std::string> listed = {"XY", "QT", "PRU", "SV"};
    const content::Measure m = content::measure(board, listed);
    EXPECT_TRUE(m.winnable);
    // Every order with SV before XY clears: 12 of 24.
    EXPECT_EQ(m.winningOrders, 12u);
    EXPECT_DOUBLE_EQ(m.orderShare, 0.5);
    // XY cannot be traced at the start, so it is no starting word at all;
    // the player never gets stuck.
    EXPECT_EQ(m.deadEndStarts, std::set<int>{});
    EXPECT_EQ(m.goodStarts, (std::set<int>{1, 2, 3}));
    EXPECT_DOUBLE_EQ(m.randomWin, 1.0);
    // A B / C D: the diagonal AD first lets B fall beside C.
    EXPECT_TRUE(content::measure(Board("ABCD", 2), {"BC", "AD"}).winnable);
}

// Brute force over every order and every path, without any table: the
// solver's counts must agree on small boards cleared by random tracings.
struct Brute {
    const Board& board;
    const std::vector<std::string>& listed;

    // Can `order` (word indexes) from position i clear the board?
    bool orderWins(const std::vector<int>& order, size_t i, uint64_t removed) const {
        if (i == order.size()) return removed == board.all();
        for (uint64_t p : board.paths(listed[static_cast<size_t>(order[i])], removed)) {
            if (orderWins(order, i + 1, removed | p)) return true;
        }
        return false;
    }
    double randomWin(uint32_t found, uint64_t removed) const {
        if (found == (1u << listed.size()) - 1) return removed == board.all() ? 1 : 0;
        double sum = 0;
        int choices = 0;
        for (size_t w = 0; w < listed.size(); ++w) {
            if (found >> w & 1) continue;
            const auto paths = board.paths(listed[w], removed);
            if (paths.empty()) continue;
            double s = 0;
            for (uint64_t p : paths) s += randomWin(found | (1u << w), removed | p);
            sum += s / static_cast<double>(paths.size());
            ++choices;
        }
        return choices ? sum / choices : 0;
    }
};

TEST(GravitySolver, AgreesWithBruteForceOnRandomBoards) {
    uint64_t seed = 12345;
    auto next = [&](int n) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<int>((seed >> 33) % static_cast<uint64_t>(n));
    };
    int checked = 0, withDeadEnds = 0, partial = 0;
    for (int round = 0; round < 300; ++round) {
        // A 3 x 3 board of few letters (so words have several paths), cleared
        // by tracing random paths of 2 to 4 tiles: those are the words.
        std::string letters;
        for (int t = 0; t < 9; ++t) letters += static_cast<char>('A' + next(3));
        const Board board(letters, 3);
        std::vector<std::string> listed;
        uint64_t removed = 0;
        bool ok = true;
        while (removed != board.all() && ok) {
            const std::string fallen = board.fallen(removed);
            std::vector<uint64_t> options;
            std::vector<std::string> spelled;
            // Every word of up to 4 letters over the standing tiles.
            for (int len = 2; len <= 4; ++len) {
                for (int tries = 0; tries < 20; ++tries) {
                    std::string w;
                    for (int k = 0; k < len; ++k) w += static_cast<char>('A' + next(3));
                    auto paths = board.paths(w, removed);
                    if (!paths.empty()) {
                        options.push_back(paths[static_cast<size_t>(next(static_cast<int>(paths.size())))]);
                        spelled.push_back(w);
                    }
                }
            }
            const int left = 9 - __builtin_popcountll(removed);
            if (left <= 4 && left >= 2) {
                // Take the rest in one word when it can be traced.
                for (size_t i = 0; i < options.size(); ++i) {
                    if ((options[i] | removed) == board.all()) {
                        options = {options[i]};
                        spelled = {spelled[i]};
                        break;
                    }
                }
            }
            if (options.empty()) {
                ok = false;
                break;
            }
            const size_t pick = static_cast<size_t>(next(static_cast<int>(options.size())));
            if (std::find(listed.begin(), listed.end(), spelled[pick]) != listed.end() ||
                listed.size() == 5) {
                ok = false;
                break;
            }
            listed.push_back(spelled[pick]);
            removed |= options[pick];
        }
        if (!ok) continue;
        const content::Measure m = content::measure(board, listed);
        const Brute brute{board, listed};
        std::vector<int> order(listed.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
        uint64_t wins = 0;
        do {
            wins += brute.orderWins(order, 0, 0) ? 1 : 0;
        } while (std::next_permutation(order.begin(), order.end()));
        ASSERT_TRUE(m.winnable) << letters;
        EXPECT_EQ(m.winningOrders, wins) << letters;
        EXPECT_NEAR(m.randomWin, brute.randomWin(0, 0), 1e-12) << letters;
        for (int w : m.deadEndStarts) {
            for (uint64_t p : board.paths(listed[static_cast<size_t>(w)], 0)) {
                std::vector<int> rest;
                for (int k = 0; k < static_cast<int>(listed.size()); ++k) {
                    if (k != w) rest.push_back(k);
                }
                bool any = false;
                do {
                    std::vector<int> full = {w};
                    full.insert(full.end(), rest.begin(), rest.end());
                    // The first word on this path, the rest in any order.
                    any = any || brute.orderWins(std::vector<int>(full.begin() + 1, full.end()), 0, p);
                } while (std::next_permutation(rest.begin(), rest.end()));
                EXPECT_FALSE(any) << letters << ": dead end " << listed[static_cast<size_t>(w)] << " wins";
            }
        }
        ++checked;
        withDeadEnds += m.deadEndStarts.empty() ? 0 : 1;
        partial += m.randomWin < 1 ? 1 : 0;
    }
    // The random boards must exercise the interesting cases.
    EXPECT_GT(checked, 50);
    EXPECT_GT(withDeadEnds, 0);
    EXPECT_GT(partial, 0);
}

TEST(GravitySolver, RefusesBoardsThatCannotBeCleared) {
    //   A M B     tiles never move sideways, so A and B stay two columns apart
    //   C D E
    //   F G H
    EXPECT_FALSE(content::measure(Board("AMBCDEFGH", 3), {"AB", "MDG", "CF", "EH"}).winnable);
    // Every word traced, but tiles left over.
    EXPECT_FALSE(content::measure(Board("ABCD", 2), {"AB"}).winnable);
    // A word whose letters are not on the board.
    const content::Measure m = content::measure(Board("ABCD", 2), {"AB", "CZ"});
    EXPECT_FALSE(m.winnable);
    EXPECT_DOUBLE_EQ(m.randomWin, 0.0);
    EXPECT_EQ(m.winningOrders, 0u);
}

}  // namespace
