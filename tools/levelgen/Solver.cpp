/*
 * Searches the ways a word list can be traced off a grid whose letters fall, and measures how
 * often the grid ends up empty. Walker keys its table on the removed tiles plus the found words;
 * board() lists the moves of such a state once, and the other searches draw on those lists.
 * analyzePuzzle runs them in turn on one Walker and tests the overflow flag between them, because
 * a search cut short returns zero or false without having decided anything.
 */
#include "tools/levelgen/Solver.h"

#include <algorithm>
#include <map>
#include <unordered_map>

namespace levelgen {

namespace {

struct Columns {
    int at[8][8];  // [column][height from the bottom] -> tile
    int height[8];
};

// Reads each column from the bottom row up and packs the tiles that remain. With n = 3 and tile 7
// removed, column 1 holds tiles 4 and 1 and has height 2.
Columns columnsOf(int n, uint64_t removed) {
    Columns cols{};
    for (int c = 0; c < n; ++c) {
        cols.height[c] = 0;
        for (int r = n - 1; r >= 0; --r) {
            const int t = r * n + c;
            if (!(removed >> t & 1)) cols.at[c][cols.height[c]++] = t;
        }
    }
    return cols;
}

// Traces word[i..] depth-first from column c, height h, which must hold a tile. `used` is passed
// by value, so a branch has nothing to undo on return.
void extend(const std::string& grid, int n, const Columns& cols, const std::string& word, size_t i, int c,
            int h, uint64_t used, std::vector<uint64_t>& out) {
    const int t = cols.at[c][h];
    if (grid[static_cast<size_t>(t)] != word[i] || (used >> t & 1)) return;
    used |= uint64_t{1} << t;
    if (i + 1 == word.size()) {
        out.push_back(used);
        return;
    }
    // Neighbours are sought in fallen positions, so tiles apart on the starting grid can touch. An
    // empty column is bounded by -1 and skipped.
    for (int cc = std::max(0, c - 1); cc <= std::min(n - 1, c + 1); ++cc) {
        for (int hh = std::max(0, h - 1); hh <= std::min(cols.height[cc] - 1, h + 1); ++hh) {
            if (cc != c || hh != h) extend(grid, n, cols, word, i + 1, cc, hh, used, out);
        }
    }
}

// The distinct tile sets of `word` on the board `cols`, sorted.
void pathsOn(const std::string& grid, int n, const Columns& cols, const std::string& word,
             std::vector<uint64_t>& out) {
    if (word.empty()) return;
    for (int c = 0; c < n; ++c) {
        for (int h = 0; h < cols.height[c]; ++h) {
            if (grid[static_cast<size_t>(cols.at[c][h])] == word[0])
                extend(grid, n, cols, word, 0, c, h, 0, out);
        }
    }
    // A palindrome can be traced from either end over the same tiles; that is one move, because
    // the board left behind is the same.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

// Shifting a 64-bit value by 64 is undefined, hence the separate case for n = 8.
uint64_t fullMask(int n) {
    return n == 8 ? ~uint64_t{0} : (uint64_t{1} << (n * n)) - 1;
}

class Walker {
  public:
    Walker(const std::string& grid, int n, const std::vector<std::string>& words, size_t maxBoards)
        : grid_(grid), n_(n), words_(words), maxBoards_(maxBoards), all_((1u << words.size()) - 1) {}

    struct Move {
        int word;
        uint64_t mask;
    };
    struct Board {
        std::vector<Move> moves;  // grouped by word, in word order
        int8_t win = -1;
        bool probKnown = false;
        double prob = 0;
    };

    bool overflow = false;

    Board* board(uint64_t removed, uint32_t found) {
        const Key key{removed, found};
        auto it = table_.find(key);
        if (it != table_.end()) return &it->second;
        if (table_.size() >= maxBoards_) {
            overflow = true;
            return nullptr;
        }
        Board b;
        const Columns cols = columnsOf(n_, removed);
        std::vector<uint64_t> paths;
        for (size_t w = 0; w < words_.size(); ++w) {
            if (found >> w & 1) continue;
            paths.clear();
            pathsOn(grid_, n_, cols, words_[w], paths);
            for (uint64_t m : paths) b.moves.push_back({static_cast<int>(w), m});
        }
        return &table_.emplace(key, std::move(b)).first->second;
    }

    bool win(uint64_t removed, uint32_t found) {
        // Finished games never enter the table. Finding every word is not enough: tiles left over
        // make it a loss.
        if (found == all_) return removed == fullMask(n_);
        Board* b = board(removed, found);
        if (!b) return false;
        if (b->win >= 0) return b->win != 0;
        bool result = false;
        const std::vector<Move> moves = b->moves;
        for (const Move& m : moves) {
            if (win(removed | m.mask, found | (1u << m.word))) {
                result = true;
                break;
            }
            // Leaves before the result is stored, so an unfinished search is not remembered as a
            // loss.
            if (overflow) return false;
        }
        b = board(removed, found);
        b->win = result ? 1 : 0;
        return result;
    }

    // Averages over the tile sets of each word first, then over the traceable words, so a word
    // with many paths weighs no more than one with a single path. If A has one sure win and one
    // sure loss, and B has one sure win, the chance is (0.5 + 1) / 2 = 0.75, not 2/3.
    double prob(uint64_t removed, uint32_t found) {
        if (found == all_) return removed == fullMask(n_) ? 1.0 : 0.0;
        Board* b = board(removed, found);
        if (!b) return 0;
        if (b->probKnown) return b->prob;
        const std::vector<Move> moves = b->moves;
        double sum = 0;
        int wordsTraceable = 0;
        for (size_t i = 0; i < moves.size();) {
            size_t j = i;
            double wordSum = 0;
            while (j < moves.size() && moves[j].word == moves[i].word) {
                wordSum += prob(removed | moves[j].mask, found | (1u << moves[j].word));
                if (overflow) return 0;
                ++j;
            }
            sum += wordSum / static_cast<double>(j - i);
            ++wordsTraceable;
            i = j;
        }
        const double p = wordsTraceable ? sum / wordsTraceable : 0.0;
        b = board(removed, found);
        b->probKnown = true;
        b->prob = p;
        return p;
    }

    // Winning orders from a set of boards that share their found words: an
    // order counts once when it wins from any of them.
    uint64_t orders(const std::vector<uint64_t>& boards, uint32_t found) {
        // Callers pass only boards that can still be cleared, so reaching the last word means one
        // complete winning order.
        if (found == all_) return 1;
        std::vector<uint64_t> key = boards;
        // The boards are sorted and free of duplicates, so equal sets give equal keys; the found
        // words go last.
        key.push_back(found);
        auto it = orderMemo_.find(key);
        if (it != orderMemo_.end()) return it->second;
        uint64_t total = 0;
        for (size_t w = 0; w < words_.size(); ++w) {
            if (found >> w & 1) continue;
            const uint32_t next = found | (1u << w);
            std::vector<uint64_t> after;
            for (uint64_t removed : boards) {
                Board* b = board(removed, found);
                if (!b) return 0;
                const std::vector<Move> moves = b->moves;
                for (const Move& m : moves) {
                    if (m.word != static_cast<int>(w)) continue;
                    if (win(removed | m.mask, next)) after.push_back(removed | m.mask);
                    if (overflow) return 0;
                }
            }
            if (after.empty()) continue;
            std::sort(after.begin(), after.end());
            after.erase(std::unique(after.begin(), after.end()), after.end());
            // The boards go on as one set, so two winning ways to trace a word add its later
            // orders once, not twice.
            total += orders(after, next);
            if (overflow) return 0;
        }
        if (orderMemo_.size() < maxBoards_) orderMemo_.emplace(std::move(key), total);
        return total;
    }

    // Expects a start that can be cleared, since it records the board before testing anything. A
    // mask can appear twice in `out` when different words removed the same tiles, as anagrams can.
    void collectWinning(uint64_t removed, uint32_t found, std::vector<uint64_t>& out) {
        if (!visited_.emplace(Key{removed, found}, 1).second) return;
        out.push_back(removed);
        if (found == all_) return;
        Board* b = board(removed, found);
        if (!b) return;
        const std::vector<Move> moves = b->moves;
        for (const Move& m : moves) {
            if (win(removed | m.mask, found | (1u << m.word)))
                collectWinning(removed | m.mask, found | (1u << m.word), out);
        }
    }

    size_t size() const { return table_.size(); }

  private:
    struct Key {
        uint64_t removed;
        uint32_t found;
        bool operator==(const Key& o) const { return removed == o.removed && found == o.found; }
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            uint64_t h = k.removed * 0x9E3779B97F4A7C15ull ^ (static_cast<uint64_t>(k.found) << 32 | k.found);
            return static_cast<size_t>(h ^ (h >> 29));
        }
    };

    // The grid and the words are held by reference and must outlive the Walker.
    const std::string& grid_;
    const int n_;
    const std::vector<std::string>& words_;
    const size_t maxBoards_;
    const uint32_t all_;
    std::unordered_map<Key, Board, KeyHash> table_;
    std::unordered_map<Key, char, KeyHash> visited_;
    std::map<std::vector<uint64_t>, uint64_t> orderMemo_;
};

}  // namespace

// Masks number tiles by their starting cell even after a fall, so a result can be OR-ed into
// `removed` for the next move.
std::vector<uint64_t> tracePaths(const std::string& grid, int n, uint64_t removed, const std::string& word) {
    std::vector<uint64_t> out;
    pathsOn(grid, n, columnsOf(n, removed), word, out);
    return out;
}

std::string fallenGrid(const std::string& grid, int n, uint64_t removed) {
    std::string out(static_cast<size_t>(n * n), '.');
    const Columns cols = columnsOf(n, removed);
    for (int c = 0; c < n; ++c) {
        for (int h = 0; h < cols.height[c]; ++h)
            out[static_cast<size_t>((n - 1 - h) * n + c)] = grid[static_cast<size_t>(cols.at[c][h])];
    }
    return out;
}

Analysis analyzePuzzle(const std::string& grid, int n, const std::vector<std::string>& words,
                       size_t maxBoards, double minRandomWin, double maxRandomWin) {
    Analysis a;
    // A tile mask has 64 bits, which caps n at 8. Refused input comes back unmeasured, as an
    // overflow does.
    if (n < 1 || n > 8 || grid.size() != static_cast<size_t>(n * n) || words.empty() || words.size() > 16)
        return a;
    Walker walker(grid, n, words, maxBoards);
    a.winnable = walker.win(0, 0);
    if (walker.overflow) return a;
    // win stops at the first success but prob follows every move, so without an overflow here the
    // table holds every reachable board with words left, and the steps below add none.
    a.randomWin = walker.prob(0, 0);
    if (walker.overflow) return a;
    if (a.randomWin < minRandomWin || a.randomWin > maxRandomWin) {
        // Out of the range asked for: the rest is not worth measuring.
        a.boards = walker.size();
        a.measured = true;
        return a;
    }
    if (a.winnable) {
        a.winningOrders = walker.orders({0}, 0);
        if (walker.overflow) return a;
        walker.collectWinning(0, 0, a.winningBoards);
    }
    double permutations = 1;
    for (size_t k = 2; k <= words.size(); ++k) permutations *= static_cast<double>(k);
    a.orderShare = static_cast<double>(a.winningOrders) / permutations;
    const Walker::Board* start = walker.board(0, 0);
    if (!start || walker.overflow) return a;
    const std::vector<Walker::Move> moves = start->moves;
    // Relies on the moves being grouped by word. A word that cannot be traced at the start lands
    // in neither list.
    for (size_t i = 0; i < moves.size();) {
        size_t j = i;
        bool good = false;
        while (j < moves.size() && moves[j].word == moves[i].word) {
            good = good || walker.win(moves[j].mask, 1u << moves[j].word);
            ++j;
        }
        (good ? a.goodStarts : a.deadEndStarts).push_back(moves[i].word);
        i = j;
    }
    a.boards = walker.size();
    a.measured = !walker.overflow;
    return a;
}

}  // namespace levelgen
