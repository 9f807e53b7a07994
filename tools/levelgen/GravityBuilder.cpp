/*
 * Fills an empty board with words by randomised backtracking. buildGravityGrid checks the sizes,
 * then hands the words to one Builder, which keeps the board as columns of letters and places a
 * word letter by letter, undoing a letter when the rest cannot follow. All words draw on one step
 * budget, and a placed word is not tried elsewhere, so one that finds no room fails the whole
 * build.
 */
#include "tools/levelgen/GravityBuilder.h"

#include <algorithm>
#include <cstdlib>

namespace levelgen {

namespace {

class Builder {
  public:
    explicit Builder(int n) : n_(n), cols_(static_cast<size_t>(n)) {}

    // On false the board is as it was before the call, since place takes back its letters. A word
    // may have at most 72 letters, one slot of candidates_ each.
    bool insert(const std::string& word, Rng& rng, int& budget) {
        word_ = &word;
        path_.clear();
        return place(0, rng, budget);
    }

    std::string letters() const {
        std::string out(static_cast<size_t>(n_ * n_), '?');
        for (int c = 0; c < n_; ++c) {
            const auto& col = cols_[static_cast<size_t>(c)];
            for (size_t r = 0; r < col.size(); ++r) {
                // Columns count from the bottom, the result from the top: with n_ = 4, r = 0
                // becomes row 3, so column 1 lands at index 13.
                const int rowFromTop = n_ - 1 - static_cast<int>(r);
                out[static_cast<size_t>(rowFromTop * n_ + c)] = col[r];
            }
        }
        return out;
    }

  private:
    struct Cell {
        int col, row;
    };

    // Inserts letter i of the word; on success the tiles of letters 0..i form
    // a path on the board as it now stands.
    bool place(size_t i, Rng& rng, int& budget) {
        if (i == word_->size()) return true;
        candidates_[i].clear();
        auto& cands = candidates_[i];
        if (i == 0) {
            for (int c = 0; c < n_; ++c) {
                const int h = height(c);
                if (h >= n_) continue;
                // r == h puts the tile on top of the column. With below(8) giving 0 to 7, the
                // jitter can outweigh one row of height but not two: heights 2, 3 and 4 give keys
                // 8..15, 12..19 and 16..23.
                for (int r = 0; r <= h; ++r) cands.push_back({c, r, h * 4 + rng.below(8)});
            }
        } else {
            const Cell prev = path_[i - 1];
            for (int c = std::max(0, prev.col - 1); c <= std::min(n_ - 1, prev.col + 1); ++c) {
                const int h = height(c);
                if (h >= n_) continue;
                for (int r = std::max(0, prev.row - 1); r <= std::min(h, prev.row + 1); ++r)
                    cands.push_back({c, r, h * 4 + rng.below(8)});
            }
        }
        // Lower columns first keeps the board level, so the last words still
        // find room; the jitter keeps the paths from looking the same.
        // (An insertion sort: stable, and quick on these few candidates.)
        for (size_t k = 1; k < cands.size(); ++k) {
            const Candidate c = cands[k];
            size_t j = k;
            for (; j > 0 && c.key < cands[j - 1].key; --j) cands[j] = cands[j - 1];
            cands[j] = c;
        }
        for (const Candidate& cand : cands) {
            if (--budget < 0) return false;
            // Inserted before the push, so that the shift moves the earlier letters but not the
            // new cell.
            insertAt(cand.col, cand.row, (*word_)[i]);
            path_.push_back({cand.col, cand.row});
            // The whole path is checked, since an insertion can also part earlier letters: with
            // letters at column 0 row 2 and column 1 row 1, a third at column 0 row 0 lifts the
            // first to row 3, two rows from the second.
            if (pathConnected() && place(i + 1, rng, budget)) return true;
            path_.pop_back();
            removeAt(cand.col, cand.row);
        }
        return false;
    }

    int height(int c) const { return static_cast<int>(cols_[static_cast<size_t>(c)].size()); }

    void insertAt(int c, int r, char letter) {
        auto& col = cols_[static_cast<size_t>(c)];
        col.insert(col.begin() + r, letter);
        for (Cell& p : path_) {
            if (p.col == c && p.row >= r) ++p.row;
        }
    }

    // The exact reverse of insertAt: a cell that was at r or above now sits above r, hence > here
    // and >= there.
    void removeAt(int c, int r) {
        auto& col = cols_[static_cast<size_t>(c)];
        col.erase(col.begin() + r);
        for (Cell& p : path_) {
            if (p.col == c && p.row > r) --p.row;
        }
    }

    bool pathConnected() const {
        for (size_t k = 1; k < path_.size(); ++k) {
            if (std::abs(path_[k].col - path_[k - 1].col) > 1 ||
                std::abs(path_[k].row - path_[k - 1].row) > 1)
                return false;
        }
        return true;
    }

    struct Candidate {
        int col, row, key;
    };

    int n_;
    std::vector<std::string> cols_;  // letters of each column, bottom first
    const std::string* word_ = nullptr;
    std::vector<Cell> path_;
    std::vector<Candidate> candidates_[72];
};

}  // namespace

std::string buildGravityGrid(const std::vector<std::string>& solveOrder, int n, Rng& rng, int nodeBudget) {
    size_t total = 0;
    for (const auto& w : solveOrder) {
        if (w.empty() || w.size() > 64) return "";
        total += w.size();
    }
    // n is bounded before n * n is formed, and the exact total means a finished board has no '?'
    // left.
    if (n < 1 || n > 8 || total != static_cast<size_t>(n * n)) return "";
    Builder builder(n);
    int budget = nodeBudget;
    for (auto it = solveOrder.rbegin(); it != solveOrder.rend(); ++it) {
        if (!builder.insert(*it, rng, budget)) return "";
    }
    return builder.letters();
}

}  // namespace levelgen
