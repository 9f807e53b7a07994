// level_generator: writes the game's level data file "LevelInfo.plist" (the
// five packages of puzzles, the quests and the daily puzzles) from the word
// lists in tools/levelgen/data/. The same data and seed give the same bytes.
//
//   level_generator --out FILE [--seed N] [--data DIR]

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tools/levelgen/Lexicon.h"
#include "tools/levelgen/PuzzleMaker.h"
#include "tools/levelgen/Random.h"
#include "tools/levelgen/Report.h"
#include "tools/levelgen/Text.h"

#ifndef LEVELGEN_DATA_DIR
#define LEVELGEN_DATA_DIR "tools/levelgen/data"
#endif

namespace levelgen {
namespace {

const char* const kPackageNames[6] = {"", "Easy", "Normal", "Hard", "Extreme", "Variety"};
const char* const kSubNames[9] = {"",          "Learner",    "Moderator",  "Smart", "Intelligent",
                                  "Brillient", "Proficient", "Specialist", "Genius"};
constexpr uint64_t kDefaultSeed = 20240601;

// --- The difficulty curve ----------------------------------------------------------

// One sub-package's settings. The 40 sub-packages are one climb: the grid side
// never shrinks, and a larger grid and rarer words (a lower count floor or a
// higher scowl size) never arrive in the same sub-package.
struct Band {
    int side;
    int minLen, maxLen;  // listed word lengths
    int minWords, maxWords;
    int minCount;         // fewest uses in the subtitle corpus of a listed word
    int maxSize;          // scowl size of the rarest listed word
    double maxRandomWin;  // ceiling on the random-order player's win chance, so the climb goes on
};

// Rows are sub-packages 1..8 of each package.
const Band kCurve[5][8] = {
    // Easy: small grids, short everyday words (scowl size 10, used 200+ times).
    {{3, 3, 5, 1, 10, 2000, 10, 1.0},
     {3, 3, 5, 1, 10, 1000, 10, 1.0},
     {4, 3, 5, 1, 10, 1000, 10, 1.0},
     {4, 3, 6, 1, 10, 500, 10, 1.0},
     {4, 4, 6, 1, 10, 500, 10, 1.0},
     {5, 4, 6, 1, 10, 500, 10, 1.0},
     {5, 4, 6, 1, 10, 200, 10, 1.0},
     {5, 4, 7, 1, 10, 200, 10, 1.0}},
    // Normal: from 5 x 5 to 7 x 7, words of scowl size 20 used 40+ times.
    {{5, 4, 7, 1, 10, 100, 20, 1.0},
     {5, 4, 8, 1, 10, 100, 20, 1.0},
     {6, 4, 7, 1, 10, 100, 20, 1.0},
     {6, 4, 8, 1, 10, 60, 20, 1.0},
     {6, 5, 8, 1, 10, 60, 20, 1.0},
     {6, 5, 9, 1, 10, 60, 20, 1.0},
     {7, 6, 9, 1, 10, 60, 20, 1.0},
     {7, 6, 10, 1, 10, 40, 20, 1.0}},
    // Hard: 8 x 8 from the third sub-package, scowl size 35 from the fourth.
    {{7, 5, 9, 1, 10, 30, 20, 1.0},
     {7, 6, 10, 1, 10, 30, 20, 1.0},
     {8, 6, 10, 1, 10, 30, 20, 1.0},
     {8, 6, 10, 1, 10, 30, 35, 1.0},
     {8, 6, 11, 1, 10, 30, 35, 1.0},
     {8, 7, 11, 1, 10, 30, 35, 1.0},
     {8, 7, 12, 1, 10, 30, 35, 1.0},
     {8, 7, 12, 1, 10, 30, 35, 1.0}},
    // Extreme: 8 x 8 with long words, scowl size 50, and fewer easy wins.
    {{8, 7, 12, 1, 10, 30, 50, 0.07},
     {8, 7, 13, 1, 10, 30, 50, 0.065},
     {8, 7, 13, 1, 10, 30, 50, 0.06},
     {8, 7, 13, 1, 10, 30, 50, 0.055},
     {8, 7, 14, 1, 10, 30, 50, 0.05},
     {8, 7, 14, 1, 10, 30, 50, 0.05},
     {8, 7, 15, 1, 10, 30, 50, 0.045},
     {8, 7, 16, 1, 10, 30, 50, 0.045}},
    // Variety: 8 x 8 mixing short and long words, many of them.
    {{8, 3, 14, 6, 10, 30, 50, 0.04},
     {8, 3, 14, 6, 10, 30, 50, 0.04},
     {8, 3, 15, 7, 10, 30, 50, 0.035},
     {8, 3, 15, 7, 10, 30, 50, 0.035},
     {8, 3, 16, 7, 10, 30, 50, 0.03},
     {8, 3, 16, 8, 10, 30, 50, 0.03},
     {8, 3, 16, 8, 10, 30, 50, 0.025},
     {8, 3, 16, 8, 10, 30, 50, 0.025}},
};

FairRule fairRuleFor(int L, const Band& band) {
    FairRule f;
    if (L == 1) {
        f.minOrderShare = 0.25;
        f.minRandomWin = 0.5;
        f.maxDeadEndStarts = 1;
    } else if (L == 2) {
        f.minOrderShare = 0.03;
        f.minRandomWin = 0.2;
        f.maxDeadEndStarts = 1;
    } else if (L == 3) {
        f.minWinningOrders = 20;
        f.minRandomWin = 0.05;
    } else {
        f.minWinningOrders = 20;
        f.minRandomWin = 0.02;
    }
    f.maxRandomWin = band.maxRandomWin;
    return f;
}

int maxRowsFor(int n) {
    return n <= 3 ? 2 : n <= 6 ? 4 : 5;
}

// Hidden words the quests need, by puzzle.
struct QuestNeed {
    int L, S, P, minHidden;
};
const QuestNeed kQuestNeeds[] = {{1, 1, 12, 7}, {1, 3, 6, 1},   {1, 7, 4, 3}, {2, 1, 20, 15}, {2, 3, 6, 1},
                                 {2, 5, 2, 12}, {2, 7, 16, 15}, {3, 1, 7, 1}, {3, 4, 16, 1},  {3, 5, 17, 29}};

int questMinHidden(int L, int S, int P) {
    for (const auto& q : kQuestNeeds) {
        if (q.L == L && q.S == S && q.P == P) return q.minHidden;
    }
    return 0;
}

// --- The quests ------------------------------------------------------------------

enum class QuestKind { Medals, FastMedals, Stars, HiddenAny, HiddenFirst };

struct QuestRow {
    int q;
    QuestKind kind;
    int target;   // "Number": the notice value of the quest table
    int package;  // where it is played
    int S, P;     // the puzzle, for hidden-word quests
    int firstK;   // HiddenFirst: only hidden words 0..firstK-1 count
    int seconds;  // FastMedals: the time limit
    int reward;   // hints
    const char* title;
};

const QuestRow kQuests[20] = {
    {1, QuestKind::Medals, 1, 1, 0, 0, 0, 0, 1, "First Medal"},
    {2, QuestKind::HiddenAny, 7, 1, 1, 12, 0, 0, 2, "Word Seeker"},
    {3, QuestKind::Medals, 20, 1, 0, 0, 0, 0, 2, "Easy Medals"},
    {4, QuestKind::HiddenFirst, 1, 1, 3, 6, 1, 0, 1, "Hidden Gem"},
    {5, QuestKind::FastMedals, 30, 1, 0, 0, 0, 30, 2, "Quick Thinker"},
    {6, QuestKind::HiddenFirst, 2, 1, 7, 4, 3, 0, 1, "Sharp Eyes"},
    {7, QuestKind::Stars, 400, 1, 0, 0, 0, 0, 2, "Easy Stars"},
    {8, QuestKind::HiddenAny, 15, 2, 1, 20, 0, 0, 3, "Word Hunter"},
    {9, QuestKind::Medals, 20, 2, 0, 0, 0, 0, 3, "Normal Medals"},
    {10, QuestKind::HiddenFirst, 1, 2, 3, 6, 1, 0, 1, "Lucky Find"},
    {11, QuestKind::Medals, 50, 2, 0, 0, 0, 0, 4, "Medal Collector"},
    {12, QuestKind::HiddenFirst, 11, 2, 5, 2, 12, 0, 3, "Word Digger"},
    {13, QuestKind::FastMedals, 30, 2, 0, 0, 0, 40, 2, "Fast Fingers"},
    {14, QuestKind::HiddenAny, 15, 2, 7, 16, 0, 0, 3, "Word Tracker"},
    {15, QuestKind::Stars, 400, 2, 0, 0, 0, 0, 4, "Normal Stars"},
    {16, QuestKind::HiddenFirst, 1, 3, 1, 7, 1, 0, 4, "Secret Word"},
    {17, QuestKind::Medals, 20, 3, 0, 0, 0, 0, 4, "Hard Medals"},
    {18, QuestKind::HiddenFirst, 1, 3, 4, 16, 1, 0, 1, "Keen Eye"},
    {19, QuestKind::HiddenFirst, 25, 3, 5, 17, 29, 0, 3, "Word Master"},
    {20, QuestKind::Medals, 50, 3, 0, 0, 0, 0, 5, "Medal Champion"},
};

std::string hintsText(int n) {
    return format("%d hint%s", n, n == 1 ? "" : "s");
}

// The five texts of a quest: its name, its goal and where with the reward (the
// lines of its row), the text of its detail panel and its notice. They say
// what advances the counter: `hiddenCount` is the number of hidden words of
// the quest's puzzle (hidden-word quests).
std::vector<std::string> questTexts(const QuestRow& row, int hiddenCount) {
    const char* pkg = kPackageNames[row.package];
    const std::string puzzle = format("%s %s %d", pkg, kSubNames[row.S], row.P);
    const std::string reward = hintsText(row.reward);
    const char* medalRule = "A medal is won by finding all the words of a puzzle with no wrong try";
    std::string goal, where, detail;
    switch (row.kind) {
        case QuestKind::Medals:
            goal = row.target == 1 ? format("Win a medal in %s", pkg)
                                   : format("Win %d medals in %s", row.target, pkg);
            where = "Reward: " + reward;
            detail = format(
                "Win %s in %s puzzles. %s; each puzzle gives one medal at most, and medals won "
                "before count.",
                row.target == 1 ? "a medal" : format("%d medals", row.target).c_str(), pkg, medalRule);
            break;
        case QuestKind::FastMedals:
            goal = format("Win %d fast medals in %s", row.target, pkg);
            where = format("Within %d s each - reward: %s", row.seconds, reward.c_str());
            detail = format(
                "Win the medal of %d %s puzzles, each within %d seconds of the puzzle starting. %s; "
                "only a puzzle's first medal counts.",
                row.target, pkg, row.seconds, medalRule);
            break;
        case QuestKind::Stars:
            goal = format("Collect %d stars in %s", row.target, pkg);
            where = "Reward: " + reward;
            detail = format(
                "Collect %d stars in %s puzzles. Each puzzle counts its best result, up to 3 stars; "
                "fewer wrong tries give more stars.",
                row.target, pkg);
            break;
        case QuestKind::HiddenAny:
            goal = format("Find %d hidden words", row.target);
            where = format("In %s - reward: %s", puzzle.c_str(), reward.c_str());
            detail = format(
                "Besides its listed words, %s hides %d more words. Trace %d of them; a word counts "
                "the first time you find it. The words list shows them.",
                puzzle.c_str(), hiddenCount, row.target);
            break;
        case QuestKind::HiddenFirst:
            where = format("In %s - reward: %s", puzzle.c_str(), reward.c_str());
            if (hiddenCount == row.firstK) {
                goal = row.target == 1 ? std::string("Find the hidden word")
                                       : format("Find %d of its %d hidden words", row.target, row.firstK);
                detail =
                    format("Besides its listed words, %s hides %s. Trace %s; the words list shows %s.",
                           puzzle.c_str(),
                           row.firstK == 1 ? "one more word" : format("%d more words", row.firstK).c_str(),
                           row.target == 1 ? "it" : format("%d of them", row.target).c_str(),
                           row.firstK == 1 ? "it" : "them");
            } else if (row.firstK == 1) {
                goal = "Find the first hidden word";
                detail = format(
                    "Besides its listed words, %s hides %d more words. Trace the first hidden word "
                    "of its words list.",
                    puzzle.c_str(), hiddenCount);
            } else {
                goal = format("Find %d of the first %d hidden words", row.target, row.firstK);
                detail = format(
                    "Besides its listed words, %s hides %d more words. Trace %d of the first %d "
                    "hidden words of its words list; the others do not count.",
                    puzzle.c_str(), hiddenCount, row.target, row.firstK);
            }
            break;
    }
    return {row.title, goal, where, detail + " Reward: " + reward + ".",
            format("Quest complete: %s!", row.title)};
}

// --- The property list writer ---------------------------------------------------------

class PlistWriter {
  public:
    PlistWriter() {
        out_ +=
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
            "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
            "<plist version=\"1.0\">\n";
    }
    void openDict(const std::string& key = std::string()) {
        if (!key.empty()) writeKey(key);
        indent();
        out_ += "<dict>\n";
        ++depth_;
    }
    void closeDict() {
        --depth_;
        indent();
        out_ += "</dict>\n";
    }
    void string(const std::string& key, const std::string& value) {
        writeKey(key);
        indent();
        out_ += "<string>" + escape(value) + "</string>\n";
    }
    std::string finish() { return out_ + "</plist>\n"; }

  private:
    void writeKey(const std::string& key) {
        indent();
        out_ += "<key>" + escape(key) + "</key>\n";
    }
    void indent() { out_.append(static_cast<size_t>(depth_), '\t'); }
    static std::string escape(const std::string& s) {
        std::string r;
        for (char c : s) {
            if (c == '&')
                r += "&amp;";
            else if (c == '<')
                r += "&lt;";
            else if (c == '>')
                r += "&gt;";
            else
                r += c;
        }
        return r;
    }
    std::string out_;
    int depth_ = 0;
};

std::string sizeText(const std::vector<Puzzle>& puzzles) {
    int nMin = 99, nMax = 0, wMin = 99, wMax = 0;
    for (const auto& p : puzzles) {
        int n = 1;
        while (n * n < static_cast<int>(p.grid.size())) ++n;
        nMin = std::min(nMin, n);
        nMax = std::max(nMax, n);
        wMin = std::min(wMin, static_cast<int>(p.words.size()));
        wMax = std::max(wMax, static_cast<int>(p.words.size()));
    }
    const std::string words =
        wMin == wMax ? format("%d word%s", wMin, wMin == 1 ? "" : "s") : format("%d-%d words", wMin, wMax);
    if (nMin == nMax) return format("%dx%d grid, %s", nMin, nMin, words.c_str());
    return format("%dx%d to %dx%d, %s", nMin, nMin, nMax, nMax, words.c_str());
}

// The plan of puzzle P of sub-package S of package L: grid side, word lengths, counts.
PuzzlePlan planFor(int L, int S, int P) {
    const Band& band = kCurve[L - 1][S - 1];
    PuzzlePlan plan;
    plan.n = band.side;
    plan.minLen = band.minLen;
    plan.maxLen = band.maxLen;
    plan.minWords = band.minWords;
    plan.maxWords = band.maxWords;
    // The first puzzles of all open on 2 x 2 grids.
    if (L == 1 && S == 1 && P <= 4) {
        plan.n = 2;
        plan.minLen = plan.maxLen = 4;
    }
    plan.words.maxSize = band.maxSize;
    plan.words.minCount = band.minCount;
    plan.words.contentOnly = L == 1;
    plan.fair = fairRuleFor(L, band);
    plan.maxRows = maxRowsFor(plan.n);
    // The 8 x 8 grids cost the most to measure: three of them are compared.
    if (plan.n == 8) plan.candidates = 3;
    return plan;
}

double medianDifficulty(const std::vector<Puzzle>& puzzles) {
    return (puzzles[9].difficulty + puzzles[10].difficulty) / 2;
}

// Puts a sub-package's 20 puzzles easiest first, makes its easiest ones again
// until its median difficulty reaches `floor`, and makes the quest puzzles
// again until each quest's position holds the hidden words it counts (no
// easier than the puzzle replaced). `pass` picks fresh random streams.
bool settle(PuzzleMaker& maker, uint64_t seed, int L, int S, int pass, std::vector<Puzzle>& puzzles,
            double floor, std::string& error) {
    auto byDifficulty = [](const Puzzle& a, const Puzzle& b) { return a.difficulty < b.difficulty; };
    std::stable_sort(puzzles.begin(), puzzles.end(), byDifficulty);
    Rng raiseRng(mixSeed(seed, 200 + 10 * static_cast<uint64_t>(pass) + static_cast<uint64_t>(L),
                         static_cast<uint64_t>(S)));
    for (int attempt = 0; medianDifficulty(puzzles) < floor; ++attempt) {
        PuzzlePlan plan = planFor(L, S, 20);
        plan.minDifficulty = floor;
        Puzzle puzzle;
        if (attempt == 60 || !maker.make(plan, raiseRng, puzzle)) {
            error = format("%s %s stays easier than the sub-package before", kPackageNames[L], kSubNames[S]);
            return false;
        }
        puzzles[0] = std::move(puzzle);
        std::stable_sort(puzzles.begin(), puzzles.end(), byDifficulty);
    }
    for (int P = 1; P <= 20; ++P) {
        const int need = questMinHidden(L, S, P);
        if (!need) continue;
        Rng rng(mixSeed(seed, 100 + 10 * static_cast<uint64_t>(pass) + static_cast<uint64_t>(L),
                        static_cast<uint64_t>(S), static_cast<uint64_t>(P)));
        for (int attempt = 0;; ++attempt) {
            auto& slot = puzzles[static_cast<size_t>(P - 1)];
            if (static_cast<int>(slot.hidden.size()) >= need) break;
            PuzzlePlan plan = planFor(L, S, P);
            plan.minHidden = need;
            plan.minDifficulty = slot.difficulty;
            Puzzle puzzle;
            if (attempt == 40 || !maker.make(plan, rng, puzzle)) {
                error = format("no puzzle with %d hidden words for %s %s %d", need, kPackageNames[L],
                               kSubNames[S], P);
                return false;
            }
            slot = std::move(puzzle);
            std::stable_sort(puzzles.begin(), puzzles.end(), byDifficulty);
        }
    }
    return true;
}

// One package's 8 x 20 puzzles, easiest first within each sub-package, each
// sub-package no easier than the one before. `log` gets a line per
// sub-package; false with `error` set when a puzzle could not be made.
bool makePackage(const Lexicon& lexicon, uint64_t seed, int L, std::vector<std::vector<Puzzle>>& subs,
                 std::string& log, std::string& error) {
    PuzzleMaker maker(lexicon);
    subs.assign(8, {});
    for (int S = 1; S <= 8; ++S) {
        const auto started = std::chrono::steady_clock::now();
        auto& puzzles = subs[static_cast<size_t>(S - 1)];
        for (int P = 1; P <= 20; ++P) {
            PuzzlePlan plan = planFor(L, S, P);
            Rng rng(
                mixSeed(seed, static_cast<uint64_t>(L), static_cast<uint64_t>(S), static_cast<uint64_t>(P)));
            Puzzle puzzle;
            if (!maker.make(plan, rng, puzzle)) {
                error = format("no puzzle found for %s %s %d", kPackageNames[L], kSubNames[S], P);
                return false;
            }
            puzzles.push_back(std::move(puzzle));
        }
        const double floor = S == 1 ? 0 : medianDifficulty(subs[static_cast<size_t>(S - 2)]);
        if (!settle(maker, seed, L, S, 0, puzzles, floor, error)) return false;
        double share = 0, win = 0, down = 0;
        for (const auto& p : puzzles) {
            share += p.analysis.orderShare;
            win += p.analysis.randomWin;
            down += p.turnedDown;
        }
        log += format("%s %s: %.2f s, orders %.3f, random win %.3f, turned down %.1f\n", kPackageNames[L],
                      kSubNames[S],
                      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(),
                      share / 20, win / 20, down / 20);
    }
    return true;
}

struct Daily {
    std::string key;
    std::vector<std::pair<const Theme*, Puzzle>> puzzles;
};

// The 31 days of month fold M: three dailies a day, each on its own theme. The
// themes come in a new order in each fold, and no two dailies of a fold share
// more than a third of their words.
bool makeDailyFold(const Lexicon& lexicon, uint64_t seed, int M, std::vector<Daily>& days,
                   std::string& error) {
    PuzzleMaker maker(lexicon);
    const auto& themes = lexicon.themes();
    std::vector<size_t> themeOrder(themes.size());
    for (size_t i = 0; i < themeOrder.size(); ++i) themeOrder[i] = i;
    Rng themeRng(mixSeed(seed, 7000, static_cast<uint64_t>(M)));
    themeRng.shuffle(themeOrder);
    std::vector<std::vector<std::string>> fold;  // the words of this fold's dailies so far
    days.clear();
    for (int D = 1; D <= 31; ++D) {
        Daily day;
        day.key = format("%d%d%d", 118, M, D);
        for (int L = 1; L <= 3; ++L) {
            const Theme& theme = themes[themeOrder[static_cast<size_t>((D - 1) * 3 + L - 1) % themes.size()]];
            PuzzlePlan plan;
            plan.n = L == 3 ? 6 : 5;
            plan.minLen = 3;
            plan.maxLen = 8;
            plan.maxRows = maxRowsFor(plan.n);
            plan.hiddenWords = false;
            plan.theme = &theme;
            plan.siblings = &fold;
            plan.fair.minRandomWin = 0.2;
            plan.fair.maxDeadEndStarts = 1;
            // Small grids are quick to measure: more of them are compared.
            plan.candidates = 6;
            Rng rng(mixSeed(seed, 5000 + static_cast<uint64_t>(M), static_cast<uint64_t>(D),
                            static_cast<uint64_t>(L)));
            Puzzle puzzle;
            if (!maker.make(plan, rng, puzzle)) {
                error = format("no daily puzzle found for %s/%d (theme %s)", day.key.c_str(), L,
                               theme.title.c_str());
                return false;
            }
            fold.push_back(puzzle.words);
            day.puzzles.emplace_back(&theme, std::move(puzzle));
        }
        days.push_back(std::move(day));
    }
    return true;
}

// Says on stderr what stopped the generator; returns the exit code.
int fail(const std::string& message, int code = 1) {
    std::fprintf(stderr, "level_generator: %s\n", message.c_str());
    return code;
}

int run(int argc, char** argv) {
    std::string outPath;
    std::string reportPath;
    std::string dataDir = LEVELGEN_DATA_DIR;
    uint64_t seed = kDefaultSeed;
    bool verbose = false;
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    const char* usage =
        "usage: level_generator --out FILE [--report FILE] [--seed N] [--data DIR] [--jobs N] [--verbose]\n";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--out" || arg == "--seed" || arg == "--data" || arg == "--report" || arg == "--jobs") &&
            i + 1 >= argc) {
            return fail(arg + " needs a value", 2);
        }
        if (arg == "--out") {
            outPath = argv[++i];
        } else if (arg == "--report") {
            reportPath = argv[++i];
        } else if (arg == "--verbose") {
            verbose = true;
        } else if (arg == "--data") {
            dataDir = argv[++i];
        } else if (arg == "--seed" || arg == "--jobs") {
            char* end = nullptr;
            const char* text = argv[++i];
            const unsigned long long value = std::strtoull(text, &end, 10);
            if (end == text || *end || (arg == "--jobs" && (value < 1 || value > 64)))
                return fail(format("%s wants a whole number, not \"%s\"", arg.c_str(), text), 2);
            if (arg == "--seed")
                seed = value;
            else
                jobs = static_cast<unsigned>(value);
        } else {
            std::fprintf(stderr, "%s", usage);
            return 2;
        }
    }
    if (outPath.empty()) {
        std::fprintf(stderr, "%s", usage);
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    Lexicon lexicon;
    std::string error;
    if (!lexicon.load(dataDir, &error)) return fail(error);
    if (!lexicon.themeProblems().empty()) return fail(dataDir + "/themes.txt: " + lexicon.themeProblems()[0]);
    if (lexicon.themes().size() < 31) return fail(dataDir + "/themes.txt needs at least 31 themes");

    // Eight pieces of work, each with its own random streams and word usage,
    // so that the bytes do not depend on how many run at once: the five
    // packages (the slow ones first) and the three month folds of the dailies.
    std::map<int, std::vector<std::vector<Puzzle>>> levels;  // L -> S-1 -> P-1
    for (int L = 1; L <= 5; ++L) levels[L];
    std::vector<std::vector<Daily>> folds(3);
    const int order[8] = {2, 3, 4, 5, 1, -1, -2, -3};
    std::vector<std::string> logs(8), errors(8);
    std::atomic<int> next{0};
    auto worker = [&] {
        for (int k; (k = next++) < 8;) {
            const int unit = order[k];
            const bool ok = unit > 0
                                ? makePackage(lexicon, seed, unit, levels[unit], logs[static_cast<size_t>(k)],
                                              errors[static_cast<size_t>(k)])
                                : makeDailyFold(lexicon, seed, -unit, folds[static_cast<size_t>(-unit - 1)],
                                                errors[static_cast<size_t>(k)]);
            if (!ok && errors[static_cast<size_t>(k)].empty()) errors[static_cast<size_t>(k)] = "failed";
        }
    };
    std::vector<std::thread> threads;
    for (unsigned t = 1; t < std::min(jobs, 8u); ++t) threads.emplace_back(worker);
    worker();
    for (auto& t : threads) t.join();
    for (int k = 0; k < 8; ++k) {
        if (verbose) std::fprintf(stderr, "%s", logs[static_cast<size_t>(k)].c_str());
        if (!errors[static_cast<size_t>(k)].empty()) return fail(errors[static_cast<size_t>(k)]);
    }
    // Each package must start above where the one before ends. The packages
    // are made side by side, so one that does not is settled again here, and
    // its later sub-packages with it where they fall behind.
    for (int L = 2; L <= 5; ++L) {
        std::unique_ptr<PuzzleMaker> maker;
        for (int S = 1; S <= 8; ++S) {
            auto& puzzles = levels[L][static_cast<size_t>(S - 1)];
            const double floor = S == 1 ? medianDifficulty(levels[L - 1][7]) + 1e-6
                                        : medianDifficulty(levels[L][static_cast<size_t>(S - 2)]);
            if (medianDifficulty(puzzles) >= floor) {
                if (S == 1) break;
                continue;
            }
            if (!maker) maker = std::make_unique<PuzzleMaker>(lexicon);
            if (!settle(*maker, seed, L, S, 1, puzzles, floor, error)) return fail(error);
        }
    }
    std::vector<Daily> days;
    for (auto& fold : folds) {
        for (auto& day : fold) days.push_back(std::move(day));
    }

    // The file.
    PlistWriter w;
    w.openDict();
    w.openDict("Daily");
    for (const auto& day : days) {
        w.openDict(day.key);
        for (size_t L = 1; L <= day.puzzles.size(); ++L) {
            const auto& [theme, puzzle] = day.puzzles[L - 1];
            w.openDict(std::to_string(L));
            w.string("Hader_Name", theme->title);
            w.string("Main_name", join(puzzle.words, "*"));
            w.string("Name", puzzle.grid);
            w.closeDict();
        }
        w.closeDict();
    }
    w.closeDict();
    w.openDict("Levels");
    for (int L = 1; L <= 5; ++L) {
        w.openDict(format("Level_%d", L));
        for (int S = 1; S <= 8; ++S) {
            const auto& puzzles = levels[L][static_cast<size_t>(S - 1)];
            w.openDict(format("Sub_level_%d", S));
            for (int P = 1; P <= 20; ++P) {
                const Puzzle& p = puzzles[static_cast<size_t>(P - 1)];
                w.openDict(format("sub_level_Sub_%d", P));
                w.string("Hide_String", join(p.hidden, ","));
                w.string("Main_name", join(p.words, "*"));
                w.string("Name", p.grid);
                w.closeDict();
            }
            w.closeDict();
        }
        w.openDict("size");
        for (int S = 1; S <= 8; ++S)
            w.string(std::to_string(S), sizeText(levels[L][static_cast<size_t>(S - 1)]));
        w.closeDict();
        w.closeDict();
    }
    w.closeDict();
    w.openDict("Quest");
    for (const QuestRow& row : kQuests) {
        int hiddenCount = 0;
        if (row.S)
            hiddenCount = static_cast<int>(
                levels[row.package][static_cast<size_t>(row.S - 1)][static_cast<size_t>(row.P - 1)]
                    .hidden.size());
        const auto texts = questTexts(row, hiddenCount);
        w.openDict(format("Quest_%d", row.q));
        w.string("Number", std::to_string(row.target));
        for (size_t i = 0; i < texts.size(); ++i) w.string(format("String_%zu", i + 1), texts[i]);
        w.closeDict();
    }
    w.closeDict();
    w.closeDict();
    const std::string text = w.finish();

    if (!writeFile(outPath, text)) return 1;
    if (!reportPath.empty()) {
        std::vector<std::vector<std::vector<Puzzle>>> packages;
        for (int L = 1; L <= 5; ++L) packages.push_back(levels[L]);
        std::vector<DailyReport> dailies;
        for (const auto& day : days) {
            for (size_t L = 1; L <= day.puzzles.size(); ++L)
                dailies.push_back({day.key, static_cast<int>(L), day.puzzles[L - 1].first->title,
                                   &day.puzzles[L - 1].second});
        }
        const std::string report = contentReport(lexicon, seed, packages, dailies, kPackageNames, kSubNames);
        if (!writeFile(reportPath, report)) return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf(
        "level_generator: wrote %s (%zu bytes, 800 puzzles, %zu daily puzzles, seed %llu) in %.2f s\n",
        outPath.c_str(), text.size(), days.size() * 3, static_cast<unsigned long long>(seed), seconds);
    return 0;
}

}  // namespace
}  // namespace levelgen

int main(int argc, char** argv) {
    return levelgen::run(argc, argv);
}
