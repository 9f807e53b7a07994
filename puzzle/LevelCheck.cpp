/*
 * Decides whether a puzzle's words can all be traced on its letter grid, by a backtracking search
 * that removes the tiles of each found word and lets the rest fall. Board turns a 64-bit mask of
 * removed tiles into columns and lists the tile sets that spell one word; Solver tries words and
 * sets in turn until all words are found, the choices run out or its budget is spent. solveOrder
 * and clearableFrom check and upper-case their input, then run one Solver. puzzleProblems searches
 * only when the texts themselves raised no problem, and levelDataProblems applies it across the
 * level tree.
 */
#include "puzzle/LevelCheck.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <set>
#include <utility>

namespace puzzle {
namespace {

constexpr int kMaxWords = 10;
// A valid board has at most 64 letters, so this limit decides only when the board size is itself
// wrong and there is no letter count to compare with.
constexpr size_t kMaxWordLength = 67;
// Tile sets kept per word and board: boards with many repeated letters have
// thousands of ways to trace a word, of which a handful decide anything.
constexpr size_t kMaxPathsPerWord = 256;

bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

std::string upperCase(std::string s) {
    for (char& c : s) c = upper(c);
    return s;
}

// The first character of `s` that is not a letter, as text for a message.
std::string firstNonLetter(const std::string& s) {
    // Read as unsigned so that bytes from 0x80 up stay positive: 0xC3 prints as "byte 0xC3" rather
    // than as a sign-extended int.
    for (unsigned char c : s) {
        if (isLetter(static_cast<char>(c))) continue;
        char buf[16];
        if (c >= 0x20 && c < 0x7f)
            std::snprintf(buf, sizeof buf, "'%c'", c);
        else
            std::snprintf(buf, sizeof buf, "byte 0x%02X", c);
        return buf;
    }
    return {};
}

std::vector<std::string> split(const std::string& text, char separator) {
    // Starts with one empty piece, so n separators give n + 1 pieces and empty ones are kept:
    // "A**B" gives "A", "" and "B", which is how puzzleProblems can report an empty word.
    std::vector<std::string> out(1);
    for (char c : text) {
        if (c == separator)
            out.emplace_back();
        else
            out.back().push_back(c);
    }
    return out;
}

// The board under gravity: tile t (0..N*N-1, row by row from the top) is
// gone when bit t of `removed` is set; the others stand in their columns,
// fallen to the bottom.
class Board {
  public:
    // `letters` must be upper-case already and hold side * side characters, since words are
    // compared with it byte by byte. A side above 8 would overrun both the 8 x 8 arrays and the 64
    // mask bits.
    Board(std::string letters, int side) : letters_(std::move(letters)), n_(side) {}

    // Every set of tiles that spells `word` along neighbouring tiles with the
    // tiles of `removed` gone (at most kMaxPathsPerWord of them).
    // Sets *capped when some were left out.
    std::vector<uint64_t> paths(const std::string& word, uint64_t removed, bool* capped = nullptr) const {
        int at[8][8];  // [column][height from the bottom] -> tile, or -1
        int height[8] = {};
        for (int c = 0; c < n_; ++c) {
            for (int h = 0; h < 8; ++h) at[c][h] = -1;
            // Going from the bottom row up packs the remaining tiles without gaps. On a 3 x 3
            // board with tile 7 removed, column 1 holds tile 4 at height 0 and tile 1 at height 1.
            for (int r = n_ - 1; r >= 0; --r) {
                const int t = r * n_ + c;
                if (!(removed >> t & 1)) at[c][height[c]++] = t;
            }
        }
        // Keyed by tile mask, because only which tiles vanish matters for the next board: the same
        // tiles traced in another order, such as a palindrome read from its other end, count once.
        std::set<uint64_t> found;
        for (int c = 0; c < n_; ++c)
            for (int h = 0; h < height[c] && found.size() < kMaxPathsPerWord; ++h)
                extend(word, 0, c, h, 0, at, height, found);
        // Reaching the limit is enough to set this, so it means that the list may be incomplete,
        // not that something was certainly dropped.
        if (capped && found.size() >= kMaxPathsPerWord) *capped = true;
        return {found.begin(), found.end()};
    }

  private:
    // Tries to match word[i] at column c, height h. The word must not be empty and h must be below
    // height[c]. `used` is passed by value, so backing out of a branch needs no undo.
    void extend(const std::string& word, size_t i, int c, int h, uint64_t used, const int (&at)[8][8],
                const int (&height)[8], std::set<uint64_t>& out) const {
        if (out.size() >= kMaxPathsPerWord) return;
        const int t = at[c][h];
        if (letters_[static_cast<size_t>(t)] != word[i] || (used >> t & 1)) return;
        used |= uint64_t{1} << t;
        if (i + 1 == word.size()) {
            out.insert(used);
            return;
        }
        // Neighbours are judged by height after the fall, not by original row. The bound
        // height[cc] - 1 keeps the walk off empty places, and an emptied column gives no steps at
        // all.
        for (int cc = std::max(0, c - 1); cc <= std::min(n_ - 1, c + 1); ++cc)
            for (int hh = std::max(0, h - 1); hh <= std::min(height[cc] - 1, h + 1); ++hh)
                if (cc != c || hh != h) extend(word, i + 1, cc, hh, used, at, height, out);
    }

    std::string letters_;
    int n_;
};

// Depth-first search over states made of the found words and the removed tiles. It keeps
// references to the board and words, which must outlive it, and its budget and order carry over
// between calls, so each search needs a fresh Solver.
class Solver {
  public:
    Solver(const Board& board, const std::vector<std::string>& words, int budget)
        : board_(board), words_(words), budget_(budget) {}

    bool search(uint32_t found, uint64_t removed) {
        // Bit i of `found` stands for words_[i]: with three words the goal is binary 111, or 7.
        // The callers' limit of 10 words keeps the shift within 32 bits.
        if (found == (1u << words_.size()) - 1) return true;
        // Each state entered costs one unit, including one that turns out to be in failed_ just
        // below.
        if (budget_-- <= 0) {
            exhausted_ = true;
            return false;
        }
        // Different orders can lead to the same found words and the same removed tiles. What can
        // follow depends on nothing else, so a state that failed once need not be tried again.
        if (failed_.count({found, removed})) return false;
        for (size_t i = 0; i < words_.size() && !exhausted_; ++i) {
            if (found >> i & 1) continue;
            for (uint64_t path : board_.paths(words_[i], removed, &capped_)) {
                // On success the entries stay in place, leaving the full order for order(); on
                // failure each is taken off before the next path is tried.
                order_.push_back(i);
                if (search(found | 1u << i, removed | path)) return true;
                order_.pop_back();
                if (exhausted_) return false;
            }
        }
        // Reached only after the choices for this state were tried to the end. A search cut short
        // by the budget returns above, so an undecided state is not recorded as failed.
        failed_.insert({found, removed});
        return false;
    }
    const std::vector<size_t>& order() const { return order_; }
    bool exhausted() const { return exhausted_; }
    // Whether some word had more ways to be traced than were tried.
    bool capped() const { return capped_; }

  private:
    const Board& board_;
    const std::vector<std::string>& words_;
    int budget_;
    bool exhausted_ = false;
    bool capped_ = false;
    std::set<std::pair<uint32_t, uint64_t>> failed_;
    std::vector<size_t> order_;
};

// Gives the side for a square letter count (25 gives 5) and 0 for other counts (10 gives 0);
// callers treat 0 as an unusable board.
int sideOf(size_t letters) {
    for (int n = 2; n <= 8; ++n)
        if (letters == static_cast<size_t>(n * n)) return n;
    return 0;
}

}  // namespace

std::vector<std::string> solveOrder(const std::string& name, const std::vector<std::string>& words,
                                    int searchBudget, bool* exhausted) {
    // Cleared before the early returns, so an empty result for bad input does not look like a
    // spent budget.
    if (exhausted) *exhausted = false;
    const int side = sideOf(name.size());
    if (side == 0 || words.empty() || words.size() > static_cast<size_t>(kMaxWords)) return {};
    std::vector<std::string> upperWords;
    for (const std::string& w : words) {
        if (w.empty()) return {};
        upperWords.push_back(upperCase(w));
    }
    const Board board(upperCase(name), side);
    Solver solver(board, upperWords, searchBudget);
    if (!solver.search(0, 0)) {
        if (exhausted) *exhausted = solver.exhausted();
        return {};
    }
    std::vector<std::string> out;
    // The search ran on upper-case copies; the indices bring back the caller's own spelling.
    for (size_t i : solver.order()) out.push_back(words[i]);
    return out;
}

Clearable clearableFrom(const std::string& name, const std::vector<std::string>& words, uint64_t removed,
                        int searchBudget) {
    const int side = sideOf(name.size());
    if (side == 0 || words.size() > static_cast<size_t>(kMaxWords)) return Clearable::Unknown;
    // With nothing left to find the board counts as cleared, whereas solveOrder gives an empty
    // list for no words.
    if (words.empty()) return Clearable::Yes;
    std::vector<std::string> upperWords;
    for (const std::string& w : words) {
        if (w.empty()) return Clearable::Unknown;
        upperWords.push_back(upperCase(w));
    }
    const Board board(upperCase(name), side);
    Solver solver(board, upperWords, searchBudget);
    if (solver.search(0, removed)) return Clearable::Yes;
    // A success is proof by itself, but a failure proves something only when neither the budget
    // nor the path limit cut the search short.
    return solver.exhausted() || solver.capped() ? Clearable::Unknown : Clearable::No;
}

std::vector<std::string> puzzleProblems(const std::string& name, const std::string& mainName,
                                        const std::string& hideString, int searchBudget) {
    std::vector<std::string> problems;
    const int side = sideOf(name.size());
    if (side == 0)
        problems.push_back("the board has " + std::to_string(name.size()) +
                           (name.size() == 1 ? " letter" : " letters") +
                           "; it needs 4, 9, 16, 25, 36, 49 or 64");
    if (const std::string bad = firstNonLetter(name); !bad.empty())
        problems.push_back("the board holds " + bad + ", not a letter A-Z");

    std::vector<std::string> words;
    if (mainName.empty()) {
        problems.push_back("there are no words to find");
    } else {
        words = split(mainName, '*');
        if (words.size() > static_cast<size_t>(kMaxWords))
            problems.push_back(std::to_string(words.size()) + " words; a puzzle holds at most 10");
        for (size_t i = 0; i < words.size(); ++i) {
            const std::string& w = words[i];
            const std::string which = "word " + std::to_string(i + 1);
            if (w.empty()) {
                problems.push_back(which + " is empty");
            } else if (const std::string bad = firstNonLetter(w); !bad.empty()) {
                problems.push_back(which + " (" + w + ") holds " + bad + ", not a letter A-Z");
            } else if (w.size() > kMaxWordLength || (side && w.size() > name.size())) {
                problems.push_back(which + " (" + w + ") is longer than the board has letters");
            }
        }
    }
    if (!hideString.empty()) {
        // Hidden words are checked for their letters only, not for being on the board, and the
        // loop stops at the first bad one, so a puzzle gets at most one such line.
        for (const std::string& w : split(hideString, ',')) {
            if (w.empty()) continue;
            if (const std::string bad = firstNonLetter(w); !bad.empty()) {
                problems.push_back("hidden word " + w + " holds " + bad + ", not a letter A-Z");
                break;
            }
        }
    }
    // The search needs a valid side and 1 to 10 words that are not empty. Without this return,
    // solveOrder's empty answer for bad input would be reported as words that cannot be traced.
    if (!problems.empty()) return problems;

    bool exhausted = false;
    if (solveOrder(name, words, searchBudget, &exhausted).empty() && !exhausted) {
        // Name the words that cannot even be traced on the starting board.
        const Board board(upperCase(name), side);
        std::string untraceable;
        // This list is a hint, not the proof: falling tiles can bring together a word that is not
        // traceable at the start.
        for (const std::string& w : words) {
            if (board.paths(upperCase(w), 0).empty()) untraceable += (untraceable.empty() ? "" : ", ") + w;
        }
        problems.push_back(
            untraceable.empty()
                ? "the words cannot all be traced in any order"
                : "the words cannot all be traced in any order (not on the board: " + untraceable + ")");
    }
    return problems;
}

std::vector<std::string> levelDataProblems(const engine::PlistValue& root) {
    std::vector<std::string> out;
    const engine::PlistValue& levels = root["Levels"];
    if (!levels.isDict()) {
        out.push_back("the root dictionary has no \"Levels\" dictionary");
        return out;
    }
    for (int L = 1; L <= 5; ++L) {
        const std::string package = "Level_" + std::to_string(L);
        const engine::PlistValue& pkg = levels[package];
        if (!pkg.isDict()) {
            out.push_back(package + ": missing");
            continue;
        }
        for (int S = 1; S <= 8; ++S) {
            const std::string sub = package + "/Sub_level_" + std::to_string(S);
            const engine::PlistValue& subPackage = pkg["Sub_level_" + std::to_string(S)];
            if (!subPackage.isDict()) {
                out.push_back(sub + ": missing");
                continue;
            }
            for (int P = 1; P <= 20; ++P) {
                const std::string where = sub + "/sub_level_Sub_" + std::to_string(P);
                const engine::PlistValue& puzzle = subPackage["sub_level_Sub_" + std::to_string(P)];
                if (!puzzle.isDict()) {
                    out.push_back(where + ": missing");
                    continue;
                }
                // Both keys are checked before the puzzle is skipped, so one that lacks both gets
                // two lines.
                bool complete = true;
                for (const char* key : {"Name", "Main_name"}) {
                    if (!puzzle[key].isString()) {
                        out.push_back(where + ": no \"" + key + "\" string");
                        complete = false;
                    }
                }
                if (!complete) continue;
                for (const std::string& p :
                     puzzleProblems(puzzle["Name"].asString(), puzzle["Main_name"].asString(),
                                    puzzle["Hide_String"].asString()))
                    out.push_back(where + ": " + p);
            }
        }
    }
    return out;
}

}  // namespace puzzle
