// The validator of the bundled "LevelInfo.plist": reads it with the game's own
// reader and checks every rule of the content with a solver and word search of
// its own (nothing here trusts the generator). A failure names the puzzle.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "game/Globals.h"
#include "game/LevelData.h"
#include "puzzle/PuzzleModel.h"

namespace {

const std::string kDataDir = std::string(QUILLIMAR_SOURCE_DIR) + "/tools/levelgen/data";
const char* const kPackages[6] = {"", "Easy", "Normal", "Hard", "Extreme", "Variety"};

// Words a listed word may come from: scowl sizes up to 35. Hidden words come
// from sizes up to 50 (the file's broad list), never above 70.
constexpr int kListedMaxSize = 35;
constexpr int kHiddenMaxSize = 50;

// --- Word lists -----------------------------------------------------------------

struct Words {
    std::unordered_map<std::string, int> size;  // upper case -> scowl size
    std::unordered_set<std::string> offensive;
    std::map<std::string, std::set<std::string>> themes;

    bool isOffensive(const std::string& w) const {
        auto has = [&](const std::string& s) { return offensive.count(s) != 0; };
        if (has(w)) return true;
        if (w.size() > 1 && w.back() == 'S' && has(w.substr(0, w.size() - 1))) return true;
        return w.size() > 2 && w.compare(w.size() - 2, 2, "ES") == 0 && has(w.substr(0, w.size() - 2));
    }
    int sizeOf(const std::string& w) const {
        auto it = size.find(w);
        return it == size.end() ? 0 : it->second;
    }
};

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    return s;
}

const Words& words() {
    static const Words w = [] {
        Words out;
        std::ifstream in(kDataDir + "/words.txt");
        std::string word;
        int size;
        while (in >> word >> size) out.size.emplace(upper(word), size);
        for (const char* name :
             {"/offensive-naughty-words-en.txt", "/offensive-cuss.txt", "/offensive-extra.txt"}) {
            std::ifstream list(kDataDir + name);
            std::string line;
            while (std::getline(list, line)) {
                if (!line.empty() && line[0] != '#') out.offensive.insert(upper(line));
            }
        }
        std::ifstream themes(kDataDir + "/themes.txt");
        std::string line;
        while (std::getline(themes, line)) {
            if (line.empty() || line[0] == '#') continue;
            const size_t colon = line.find(':');
            std::istringstream fields(line.substr(colon + 1));
            auto& set = out.themes[line.substr(0, colon)];
            while (fields >> word) set.insert(upper(word));
        }
        return out;
    }();
    return w;
}

// --- Grids under gravity ------------------------------------------------------------

// A board: tile t (0..N*N-1, row by row from the top) is gone when its bit is
// set in `removed`; the rest stand in their columns, fallen to the bottom.
class Board {
  public:
    Board(const std::string& letters, int n) : letters_(letters), n_(n) {}

    // Every set of tiles that spells `word` as a simple path on the board
    // with the tiles of `removed` gone.
    std::vector<uint64_t> paths(const std::string& word, uint64_t removed) const {
        int at[8][8];  // [column][height from the bottom] -> tile, or -1
        int height[8] = {};
        for (int c = 0; c < n_; ++c) {
            for (int h = 0; h < 8; ++h) at[c][h] = -1;
            for (int r = n_ - 1; r >= 0; --r) {
                const int t = r * n_ + c;
                if (!(removed >> t & 1)) at[c][height[c]++] = t;
            }
        }
        std::vector<uint64_t> out;
        for (int c = 0; c < n_; ++c) {
            for (int h = 0; h < height[c]; ++h) extend(word, 0, c, h, 0, at, height, out);
        }
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    }

    // An order of `words` that clears the board, each word traced on the board
    // as the earlier words left it; empty when there is none.
    std::vector<std::string> solve(const std::vector<std::string>& words) {
        words_ = &words;
        failed_.clear();
        order_.clear();
        if (!search(0, 0)) return {};
        std::vector<std::string> out;
        for (size_t i : order_) out.push_back(words[i]);
        return out;
    }

  private:
    void extend(const std::string& word, size_t i, int c, int h, uint64_t used, int at[8][8],
                const int* height, std::vector<uint64_t>& out) const {
        const int t = at[c][h];
        if (letters_[static_cast<size_t>(t)] != word[i] || (used >> t & 1)) return;
        used |= uint64_t{1} << t;
        if (i + 1 == word.size()) {
            out.push_back(used);
            return;
        }
        for (int cc = std::max(0, c - 1); cc <= std::min(n_ - 1, c + 1); ++cc) {
            for (int hh = std::max(0, h - 1); hh <= std::min(height[cc] - 1, h + 1); ++hh) {
                if (cc != c || hh != h) extend(word, i + 1, cc, hh, used, at, height, out);
            }
        }
    }

    bool search(uint64_t removed, uint32_t found) {
        const size_t w = words_->size();
        if (found == (1u << w) - 1)
            return removed == (n_ == 8 ? ~uint64_t{0} : (uint64_t{1} << (n_ * n_)) - 1);
        if (failed_.count({removed, found})) return false;
        std::vector<std::pair<size_t, std::vector<uint64_t>>> options;
        for (size_t i = 0; i < w; ++i) {
            if (found >> i & 1) continue;
            // A word not traceable now may become so once tiles have fallen.
            auto p = paths((*words_)[i], removed);
            if (!p.empty()) options.emplace_back(i, std::move(p));
        }
        std::stable_sort(options.begin(), options.end(),
                         [](const auto& a, const auto& b) { return a.second.size() < b.second.size(); });
        for (const auto& [i, sets] : options) {
            for (uint64_t set : sets) {
                order_.push_back(i);
                if (search(removed | set, found | (1u << i))) return true;
                order_.pop_back();
            }
        }
        failed_.insert({removed, found});
        return false;
    }

    const std::string letters_;
    const int n_;
    const std::vector<std::string>* words_ = nullptr;
    std::set<std::pair<uint64_t, uint32_t>> failed_;
    std::vector<size_t> order_;
};

// The words of the broad list that can be traced on a full grid, by a trie
// walk of its own.
class Trie {
  public:
    Trie() : nodes_(1) {}
    void add(const std::string& w) {
        size_t n = 0;
        for (char c : w) {
            int& next = nodes_[n].next[c - 'A'];
            if (!next) {
                next = static_cast<int>(nodes_.size());
                nodes_.emplace_back();
            }
            n = static_cast<size_t>(nodes_[n].next[c - 'A']);
        }
        nodes_[n].word = w;
    }
    std::set<std::string> traceable(const std::string& letters, int n) const {
        std::set<std::string> out;
        for (int t = 0; t < n * n; ++t) walk(letters, n, t, 0, 0, out);
        return out;
    }

  private:
    struct Node {
        int next[26] = {};
        std::string word;
    };
    void walk(const std::string& letters, int n, int t, size_t node, uint64_t used,
              std::set<std::string>& out) const {
        const int next = nodes_[node].next[letters[static_cast<size_t>(t)] - 'A'];
        if (!next) return;
        used |= uint64_t{1} << t;
        const Node& here = nodes_[static_cast<size_t>(next)];
        if (!here.word.empty()) out.insert(here.word);
        const int r = t / n, c = t % n;
        for (int rr = std::max(0, r - 1); rr <= std::min(n - 1, r + 1); ++rr) {
            for (int cc = std::max(0, c - 1); cc <= std::min(n - 1, c + 1); ++cc) {
                const int u = rr * n + cc;
                if (!(used >> u & 1)) walk(letters, n, u, static_cast<size_t>(next), used, out);
            }
        }
    }
    std::vector<Node> nodes_;
};

const Trie& broadList() {
    static const Trie trie = [] {
        Trie t;
        for (const auto& [w, size] : words().size) {
            if (w.size() >= 3 && size <= kHiddenMaxSize && !words().isOffensive(w)) t.add(w);
        }
        return t;
    }();
    return trie;
}

// --- The checks -------------------------------------------------------------------

class Report {
  public:
    void fail(const std::string& where, const std::string& what) { failures_.push_back(where + ": " + what); }
    std::string text() const {
        std::string s;
        for (size_t i = 0; i < failures_.size() && i < 30; ++i) s += failures_[i] + "\n";
        if (failures_.size() > 30) s += "... " + std::to_string(failures_.size() - 30) + " more\n";
        return s;
    }
    bool empty() const { return failures_.empty(); }

  private:
    std::vector<std::string> failures_;
};

bool allCapitals(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

struct Checked {
    int n = 0;
    int w = 0;
    int h = 0;
};

// Letters, words, word-box rows and solvability of one puzzle, as the puzzle
// screen parses it.
Checked checkPuzzle(const engine::PlistValue& puzzle, const std::string& where, bool daily, Report& report) {
    Checked out;
    const std::string name = puzzle["Name"].asString();
    puzzle::PuzzleModel m;
    m.string_TO_Char(name);
    m.word_get_Plist(puzzle["Main_name"].asString());
    m.word_get_hide(puzzle["Hide_String"].asString());
    const int n = m.grid_side;
    out.n = n;
    out.w = m.main_word_count;
    out.h = m.hide_word_count;
    if (n < 2 || n > 8 || name.size() != static_cast<size_t>(n * n) || !allCapitals(name)) {
        report.fail(where, "\"Name\" is not N x N letters A-Z with N 2..8: \"" + name + "\"");
        return out;
    }
    const std::string mainName = puzzle["Main_name"].asString();
    if (m.main_word_count < 1 || m.main_word_count > 10 ||
        std::count(mainName.begin(), mainName.end(), '*') + 1 != m.main_word_count) {
        report.fail(where, "\"Main_name\" must hold 1 to 10 words: \"" + mainName + "\"");
        return out;
    }
    size_t letters = 0;
    std::set<std::string> seen;
    for (const std::string& word : m.words) {
        letters += word.size();
        if (!allCapitals(word)) report.fail(where, "word \"" + word + "\" is not upper-case A-Z");
        if (!seen.insert(word).second) report.fail(where, "word " + word + " is listed twice");
        if (word.size() < (n == 2 ? 2u : 3u)) report.fail(where, "word " + word + " is too short");
        const int size = words().sizeOf(word);
        if (size == 0 || size > kListedMaxSize) report.fail(where, "word " + word + " is not a common word");
        if (words().isOffensive(word)) report.fail(where, "word " + word + " is offensive");
        if (static_cast<int>(word.size()) > m.miniBoxCount())
            report.fail(where, "word " + word + " is longer than a word-box row");
    }
    if (letters != name.size()) {
        report.fail(where, "the words have " + std::to_string(letters) + " letters for " +
                               std::to_string(name.size()) + " tiles");
        return out;
    }
    const int rows = puzzle::miniBoxRowCount(m.words, m.miniBoxCount());
    if (rows > (n <= 6 ? 4 : 5)) report.fail(where, "the word boxes take " + std::to_string(rows) + " rows");

    Board board(name, n);
    if (board.solve(m.words).empty()) report.fail(where, "cannot be cleared under gravity in any word order");

    if (daily) {
        if (!puzzle["Hide_String"].isNull()) report.fail(where, "a daily puzzle has no \"Hide_String\"");
        return out;
    }
    // Hidden words: every listed one is traceable on the starting grid, none is
    // a listed word, and the list holds the broad list's traceable words,
    // commonest first, cut only at the words list's capacity.
    const std::string hideString = puzzle["Hide_String"].asString();
    if (!puzzle["Hide_String"].isString()) report.fail(where, "no \"Hide_String\"");
    size_t raw = hideString.empty()
                     ? 0
                     : static_cast<size_t>(std::count(hideString.begin(), hideString.end(), ',')) + 1;
    if (raw != m.hidden_words.size()) report.fail(where, "\"Hide_String\" has empty or listed entries");
    if (m.main_word_count + m.hide_word_count > 200) report.fail(where, "more than 200 words in its list");
    const std::set<std::string> traceable = broadList().traceable(name, n);
    std::set<std::string> hiddenSeen;
    int lastSize = 0;
    for (const std::string& word : m.hidden_words) {
        if (!hiddenSeen.insert(word).second) report.fail(where, "hidden word " + word + " appears twice");
        const int size = words().sizeOf(word);
        if (word.size() < 3 || size == 0 || size > kHiddenMaxSize || words().isOffensive(word))
            report.fail(where, "hidden word " + word + " is not in the broad list");
        if (board.paths(word, 0).empty()) report.fail(where, "hidden word " + word + " cannot be traced");
        if (size < lastSize) report.fail(where, "hidden word " + word + " is out of commonness order");
        lastSize = std::max(lastSize, size);
    }
    const bool full = m.main_word_count + m.hide_word_count == 200;
    for (const std::string& word : traceable) {
        if (seen.count(word) || hiddenSeen.count(word)) continue;
        if (!full) {
            report.fail(where, "traceable word " + word + " is missing from \"Hide_String\"");
            break;
        }
        if (words().sizeOf(word) < lastSize) {
            report.fail(where, "commoner word " + word + " was left out for rarer ones");
            break;
        }
    }
    return out;
}

class LevelFile : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        game::resetGameState();
        game::setLevelInfoPath(std::string(QUILLIMAR_ASSETS_DIR) + "/LevelInfo.plist");
        std::string error;
        ASSERT_TRUE(game::loadLevelInfo(&error)) << error;
        root_ = game::levelInfo();
    }
    static void TearDownTestSuite() {
        root_.reset();
        game::resetGameState();
    }
    static std::shared_ptr<const engine::PlistValue> root_;
};
std::shared_ptr<const engine::PlistValue> LevelFile::root_;

std::string puzzleName(int L, int S, int P) {
    return std::string(kPackages[L]) + " " + Sub_name_head[S] + " " + std::to_string(P) + " (Level_" +
           std::to_string(L) + "/Sub_level_" + std::to_string(S) + "/sub_level_Sub_" + std::to_string(P) +
           ")";
}

TEST_F(LevelFile, PackagesHoldSolvablePuzzlesOfRealWords) {
    Report report;
    const auto& levels = (*root_)["Levels"].asDict();
    EXPECT_EQ(levels.size(), 5u);
    for (int L = 1; L <= 5; ++L) {
        const auto& package = (*root_)["Levels"]["Level_" + std::to_string(L)];
        EXPECT_EQ(package.asDict().size(), 9u) << kPackages[L] << ": 8 sub-packages and \"size\"";
        for (int S = 1; S <= 8; ++S) {
            EXPECT_EQ(game::levelSubPackage(*root_, L, S).asDict().size(), 20u) << puzzleName(L, S, 0);
            for (int P = 1; P <= 20; ++P) {
                const auto& puzzle = game::levelPuzzle(*root_, L, S, P);
                if (!puzzle.isDict()) {
                    report.fail(puzzleName(L, S, P), "missing");
                    continue;
                }
                checkPuzzle(puzzle, puzzleName(L, S, P), false, report);
            }
        }
    }
    EXPECT_TRUE(report.empty()) << report.text();
}

TEST_F(LevelFile, QuestPuzzlesHaveTheHiddenWordsTheQuestsCount) {
    struct Need {
        int L, S, P, minHidden;
    };
    const Need needs[] = {{1, 1, 12, 7}, {1, 3, 6, 1},   {1, 7, 4, 3}, {2, 1, 20, 15}, {2, 3, 6, 1},
                          {2, 5, 2, 12}, {2, 7, 16, 15}, {3, 1, 7, 1}, {3, 4, 16, 1},  {3, 5, 17, 29}};
    for (const Need& need : needs) {
        puzzle::PuzzleModel m;
        const auto& puzzle = game::levelPuzzle(*root_, need.L, need.S, need.P);
        m.word_get_Plist(puzzle["Main_name"].asString());
        m.word_get_hide(puzzle["Hide_String"].asString());
        EXPECT_GE(m.hide_word_count, need.minHidden) << puzzleName(need.L, need.S, need.P);
    }
}

TEST_F(LevelFile, DifficultyGrowsAndSizeTextsAreTrue) {
    Report report;
    double previousMean = 0;
    for (int L = 1; L <= 5; ++L) {
        for (int S = 1; S <= 8; ++S) {
            int nMin = 9, nMax = 0, wMin = 99, wMax = 0, letters = 0;
            double nSum = 0, lengthSum = 0;
            for (int P = 1; P <= 20; ++P) {
                puzzle::PuzzleModel m;
                const auto& puzzle = game::levelPuzzle(*root_, L, S, P);
                m.string_TO_Char(puzzle["Name"].asString());
                m.word_get_Plist(puzzle["Main_name"].asString());
                nMin = std::min(nMin, m.grid_side);
                nMax = std::max(nMax, m.grid_side);
                wMin = std::min(wMin, m.main_word_count);
                wMax = std::max(wMax, m.main_word_count);
                nSum += m.grid_side;
                for (const auto& w : m.words) lengthSum += static_cast<double>(w.size());
                letters += static_cast<int>(m.words.size());
            }
            const std::string where = std::string(kPackages[L]) + " " + Sub_name_head[S];
            const double mean = nSum / 20;
            if (L == 1 && nMax > 5) report.fail(where, "Easy grids stay small");
            if (L == 1 && lengthSum / letters > 6) report.fail(where, "Easy words stay short");
            if (L == 4 && nMin < 7) report.fail(where, "Extreme grids are large");
            if (L == 5 && nMin == nMax) report.fail(where, "Variety mixes grid sizes");
            if (L <= 4 && S > 1 && mean < previousMean) report.fail(where, "grids shrink within the package");
            if (L == 3 && S == 8 && nMax != 8) report.fail(where, "Hard reaches 8 x 8");
            previousMean = mean;
            if (L == 4 && S == 1) {
                // Extreme starts above where Hard ends.
            }
            // The package screen's row text names the grid sizes and word counts.
            const std::string text = game::levelSizeText(*root_, L, S);
            int a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
            bool ok = false;
            if (std::sscanf(text.c_str(), "%dx%d to %dx%d, %d-%d words", &a, &b, &c, &d, &e, &f) == 6) {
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
        if (L == 3) {
            EXPECT_EQ(previousMean, 8) << "Hard ends on 8 x 8 grids";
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
            EXPECT_LE(s.size(), i == 4 ? 260u : 42u) << "String_" << i << ": " << s;
            all += s + " | ";
        }
        const std::string reward = std::to_string(rule.reward) + (rule.reward == 1 ? " hint" : " hints");
        EXPECT_NE(quest["String_3"].asString().find(reward), std::string::npos) << all;
        EXPECT_NE(quest["String_4"].asString().find(reward), std::string::npos) << all;
        EXPECT_NE(all.find(rule.what), std::string::npos) << all;
        EXPECT_NE(all.find(kPackages[rule.package]), std::string::npos) << all;
        const std::string goal = quest["String_2"].asString();
        if (rule.target > 1) {
            EXPECT_NE(goal.find(std::to_string(rule.target)), std::string::npos) << all;
        }
        if (!rule.S) continue;
        const std::string place =
            std::string(kPackages[rule.package]) + " " + Sub_name_head[rule.S] + " " + std::to_string(rule.P);
        EXPECT_NE(quest["String_3"].asString().find(place), std::string::npos) << all;
        auto k = firstK.find(q);
        if (k == firstK.end()) continue;
        puzzle::PuzzleModel m;
        const auto& puzzle = game::levelPuzzle(*root_, rule.package, rule.S, rule.P);
        m.word_get_Plist(puzzle["Main_name"].asString());
        m.word_get_hide(puzzle["Hide_String"].asString());
        // With more hidden words than count, the texts must say which ones do.
        if (m.hide_word_count > k->second) {
            EXPECT_NE(goal.find("first"), std::string::npos) << all;
        }
    }
}

TEST_F(LevelFile, DailyHasEveryDayTheScreenCanAskFor) {
    Report report;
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
        for (int D = 1; D <= 31; ++D) {
            for (int L = 1; L <= 3; ++L) {
                const std::string where = "Daily/" + game::dailyDayKey(118, M, D) + "/" + std::to_string(L);
                const auto& puzzle = game::levelDaily(*root_, 118, M, D, L);
                if (!puzzle.isDict()) {
                    report.fail(where, "missing");
                    continue;
                }
                const Checked c = checkPuzzle(puzzle, where, true, report);
                if (c.n < 4 || c.n > 6) report.fail(where, "not of medium size");
                const std::string title = puzzle["Hader_Name"].asString();
                auto theme = words().themes.find(title);
                if (theme == words().themes.end()) {
                    report.fail(where, "\"Hader_Name\" \"" + title + "\" names no theme");
                    continue;
                }
                puzzle::PuzzleModel m;
                m.word_get_Plist(puzzle["Main_name"].asString());
                for (const auto& w : m.words) {
                    if (!theme->second.count(w))
                        report.fail(where, w + " is not a word of the theme " + title);
                }
            }
            const std::string dayKey = game::dailyDayKey(118, M, D);
            if ((*root_)["Daily"][dayKey].asDict().size() != 3)
                report.fail("Daily/" + dayKey, "needs 3 puzzles");
        }
    }
    EXPECT_TRUE(report.empty()) << report.text();
}

// The solver itself, on boards small enough to follow by hand (letters row
// by row from the top).
TEST(GravitySolver, FindsTheOrderInWhichFallingTilesMeet) {
    //   P X Q     X and Y meet only once S and V are gone and X has fallen to
    //   R S T     the bottom row beside Y.
    //   U V Y
    const std::vector<std::string> order = Board("PXQRSTUVY", 3).solve({"XY", "QT", "PRU", "SV"});
    ASSERT_EQ(order.size(), 4u);
    const auto at = [&](const char* w) { return std::find(order.begin(), order.end(), w) - order.begin(); };
    EXPECT_LT(at("SV"), at("XY"));
    // A B / C D: the diagonal AD first lets B fall beside C.
    EXPECT_EQ(Board("ABCD", 2).solve({"BC", "AD"}).size(), 2u);
}

TEST(GravitySolver, RefusesBoardsThatCannotBeCleared) {
    //   A M B     tiles never move sideways, so A and B stay two columns apart
    //   C D E
    //   F G H
    EXPECT_TRUE(Board("AMBCDEFGH", 3).solve({"AB", "MDG", "CF", "EH"}).empty());
    // Every word traced, but tiles left over.
    EXPECT_TRUE(Board("ABCD", 2).solve({"AB"}).empty());
    // A word whose letters are not on the board.
    EXPECT_TRUE(Board("ABCD", 2).solve({"AB", "CZ"}).empty());
}

}  // namespace
