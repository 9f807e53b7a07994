/*
 * Turns a plan and a random stream into one finished puzzle by drawing, testing and comparing
 * candidates. Control runs from the choice of words, by length or from a theme, through their
 * packing into display rows, a grid built for one clearing order and the solver's analysis, to the
 * fairness and difficulty tests. Candidates that pass are scored by the common words they leave
 * unlisted, and the lowest score wins. Only the winner's words raise the usage counts, which steer
 * later choices, so the order in which puzzles are made affects their words. The lexicon must be
 * loaded before the maker is built, because the tries and tables are filled from it once.
 */
#include "tools/levelgen/PuzzleMaker.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "tools/levelgen/GravityBuilder.h"

namespace levelgen {

// A side outside 2 to 8 gives 0, and arrangeForDisplay then turns down any non-empty word.
int wordBoxRowCapacity(int n) {
    if (n == 2 || n == 3) return n * n;
    if (n == 4 || n == 5) return 10;
    if (n == 6 || n == 7) return 14;
    if (n == 8) return 16;
    return 0;
}

// Rows are filled greedily from left to right, so the order of the words matters. With capacity
// 10, lengths 3, 7, 3, 7 take two rows, but 3, 3, 7, 7 take three.
int wordBoxRows(const std::vector<std::string>& words, int capacity) {
    int rows = 0;
    for (size_t i = 0; i < words.size(); ++rows)
        i += (i + 1 < words.size() && words[i].size() + words[i + 1].size() <= static_cast<size_t>(capacity))
                 ? 2
                 : 1;
    return rows;
}

// Example: side 4, randomWin 0.25, orderShare 0.5 and counts 999 and 99 give 2 + 0.5 + 0.5 * 2.5 +
// 2 = 5.75.
double difficultyOf(const Analysis& a, const std::vector<int>& counts, int n) {
    // The floor of 1e-6 keeps the logarithm finite for a chance of zero and caps this term at
    // about 19.9.
    const double loss = -std::log2(std::max(a.randomWin, 1e-6));
    const double orderLoss = 1.0 - a.orderShare;
    double rarity = 0;
    // The added 1 avoids a division by zero: a word with no uses scores 5, one with 999 uses
    // scores 2.
    for (int c : counts) rarity += std::log10(100000.0 / (c + 1.0));
    if (!counts.empty()) rarity /= static_cast<double>(counts.size());
    // Words used more than 100000 times have a negative logarithm. A mean below zero counts as
    // zero, so very common words can't pull the difficulty down.
    return loss + orderLoss + 0.5 * std::max(0.0, rarity) + (n - 2);
}

namespace {

// Words ranked for the words list: the most used first, then the longer, then A-Z.
struct Ranked {
    int count;
    std::string word;
    // The last comparison by spelling leaves no ties between different words, so the unstable
    // std::sort still gives one fixed order.
    bool operator<(const Ranked& o) const {
        if (count != o.count) return count > o.count;
        if (word.size() != o.word.size()) return word.size() > o.word.size();
        return word < o.word;
    }
};

}  // namespace

// Builds two separate indexes over the same ids: the trie for words that may be found in a grid,
// and the length table for words that may be listed. A word can be in one and not the other. The
// lexicon is kept by reference and must outlive the maker.
PuzzleMaker::PuzzleMaker(const Lexicon& lexicon) : lexicon_(lexicon), usage_(lexicon.words().size(), 0) {
    const auto& words = lexicon.words();
    for (int id = 0; id < static_cast<int>(words.size()); ++id) {
        const std::string& w = words[static_cast<size_t>(id)];
        if (w.size() >= 3 && lexicon.sizeOf(id) <= kHiddenMaxSize && !lexicon.isOffensive(w))
            hiddenTrie_.insert(w, id);
        if (!lexicon.isListable(id)) continue;
        // The table is indexed by the length itself, so a word of 5 letters needs 6 slots.
        if (byLength_.size() <= w.size()) byLength_.resize(w.size() + 1);
        byLength_[w.size()].push_back(id);
    }
    for (auto& ids : byLength_) {
        // Stable, so words with equal counts keep the lexicon's order. chooseWords draws by
        // position, so this order is part of what makes a seed repeatable.
        std::stable_sort(ids.begin(), ids.end(),
                         [&](int a, int b) { return lexicon.countOf(a) > lexicon.countOf(b); });
    }
}

// Searches the starting grid and the grid left by each later winning board, then splits the words
// into those that must be kept and those that compete for the remaining room. The result can
// exceed `limit` when the must-keep words alone do, so the caller has to check its size.
std::vector<std::string> PuzzleMaker::hiddenWordsOf(const std::string& grid, int n,
                                                    const std::vector<uint64_t>& boards,
                                                    const std::vector<std::string>& listed, size_t limit,
                                                    std::vector<std::string>* turnedDown,
                                                    int* onStartCount) const {
    std::vector<int> found;
    hiddenTrie_.findAll(grid.c_str(), n, found);
    // Marked before the later boards are searched, while `found` holds the starting grid's words
    // alone.
    std::vector<char> onStart(lexicon_.words().size(), 0);
    for (int id : found) onStart[static_cast<size_t>(id)] = 1;
    // Starts at 1 because the starting grid, which needs no fall, has just been searched.
    for (size_t b = 1; b < boards.size(); ++b) {
        const std::string fallen = fallenGrid(grid, n, boards[b]);
        hiddenTrie_.findAll(fallen.c_str(), n, found);
    }
    // The same word can be traceable on several boards; sorting by id brings its repeats together
    // for removal.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    std::vector<Ranked> must, rest;
    for (int id : found) {
        const std::string& w = lexicon_.words()[static_cast<size_t>(id)];
        if (std::find(listed.begin(), listed.end(), w) != listed.end()) continue;
        Ranked r{lexicon_.countOf(id), w};
        (onStart[static_cast<size_t>(id)] && lexicon_.sizeOf(id) == 10 ? must : rest).push_back(r);
    }
    std::sort(rest.begin(), rest.end());
    std::vector<Ranked> kept = must;
    // After the filling loop, k stands at the first word that got no room, and the turned-down
    // pass goes on from there.
    size_t k = 0;
    while (kept.size() < limit && k < rest.size()) kept.push_back(rest[k++]);
    if (turnedDown) {
        turnedDown->clear();
        // The count is reset and filled only when `turnedDown` is given too; otherwise it is left
        // as it was.
        if (onStartCount) *onStartCount = 0;
        for (; k < rest.size(); ++k) {
            const int id = lexicon_.find(rest[k].word);
            // Rarer words that found no room are dropped without being reported.
            if (lexicon_.sizeOf(id) > kCommonMaxSize) continue;
            turnedDown->push_back(rest[k].word);
            if (onStartCount && onStart[static_cast<size_t>(id)]) ++*onStartCount;
        }
    }
    // The must-keep words were put in front unsorted, so the merged list is ranked once more.
    std::sort(kept.begin(), kept.end());
    std::vector<std::string> out;
    out.reserve(kept.size());
    for (const Ranked& r : kept) out.push_back(r.word);
    return out;
}

int PuzzleMaker::commonUnlisted(const std::string& grid, int n,
                                const std::vector<std::string>& listed) const {
    std::vector<int> found;
    hiddenTrie_.findAll(grid.c_str(), n, found);
    int count = 0;
    for (int id : found) {
        const std::string& w = lexicon_.words()[static_cast<size_t>(id)];
        if (lexicon_.sizeOf(id) <= kCommonMaxSize &&
            std::find(listed.begin(), listed.end(), w) == listed.end())
            ++count;
    }
    return count;
}

// Picks a word count and lengths that add up to exactly n * n, since the listed words must fill
// the grid. minLen and maxLen must be positive.
bool PuzzleMaker::chooseLengths(const PuzzlePlan& plan, Rng& rng, std::vector<int>& lengths) const {
    const int total = plan.n * plan.n;
    lengths.clear();
    // The plan's limits on length and word count are not consulted for this side.
    if (plan.n == 2) {
        // One four-letter word: the first puzzles of all are sure wins, and
        // easier than any 3 x 3 one.
        lengths = {4};
        return true;
    }
    // The fewest words that can fill the grid, rounded up, and below it the most, rounded down.
    // For side 4 with lengths 3 to 5, lo is (16 + 4) / 5 = 4 and hi is 16 / 3 = 5.
    const int lo = std::max({1, plan.minWords, (total + plan.maxLen - 1) / plan.maxLen});
    const int hi = std::min({10, plan.maxWords, total / plan.minLen});
    if (lo > hi) return false;
    const int count = rng.between(lo, hi);
    lengths.assign(static_cast<size_t>(count), plan.minLen);
    int extra = total - count * plan.minLen;
    // Hands out the remaining letters one at a time. Four words of 3 leave 4 letters over, which
    // may end as 5, 4, 4, 3. The loop ends because lo guarantees that count * maxLen is at least
    // the total.
    while (extra > 0) {
        const size_t k = static_cast<size_t>(rng.below(count));
        if (lengths[k] < plan.maxLen) {
            ++lengths[k];
            --extra;
        }
    }
    return true;
}

// Fills each chosen length with one listable word. Any failure gives up the whole set, and make
// starts again with new lengths.
bool PuzzleMaker::chooseWords(const PuzzlePlan& plan, Rng& rng, std::vector<std::string>& words) const {
    std::vector<int> lengths;
    if (!chooseLengths(plan, rng, lengths)) return false;
    words.clear();
    for (int len : lengths) {
        if (static_cast<size_t>(len) >= byLength_.size()) return false;
        auto key = std::make_tuple(plan.words.maxSize, plan.words.minCount, plan.words.contentOnly,
                                   static_cast<size_t>(len));
        // The filtered list is built on first use and shared by plans with the same word rule, so
        // the lexicon isn't asked again for each puzzle.
        auto it = ruleCache_.find(key);
        if (it == ruleCache_.end()) {
            std::vector<int> ids;
            for (int id : byLength_[static_cast<size_t>(len)]) {
                if (lexicon_.isListable(id, plan.words)) ids.push_back(id);
            }
            it = ruleCache_.emplace(key, std::move(ids)).first;
        }
        const auto& ids = it->second;
        if (ids.empty()) return false;
        int best = -1;
        // Takes the least used of eight random draws that don't clash with the words so far; on a
        // tie the earlier draw stays. This spreads the words without always taking the same least
        // used one.
        for (int tries = 0; tries < 8; ++tries) {
            const int id = ids[static_cast<size_t>(rng.below(static_cast<int>(ids.size())))];
            const std::string& w = lexicon_.words()[static_cast<size_t>(id)];
            bool clash = false;
            for (const auto& other : words) clash = clash || other == w || isPlainInflectionPair(other, w);
            if (clash) continue;
            if (best < 0 || usage_[static_cast<size_t>(id)] < usage_[static_cast<size_t>(best)]) best = id;
        }
        if (best < 0) return false;
        words.push_back(lexicon_.words()[static_cast<size_t>(best)]);
    }
    return true;
}

// Packs theme words greedily until their letters fill the grid exactly, retrying with changed
// orders. The plan must have a theme, and its words must be in the lexicon, because their ids
// index the usage table.
bool PuzzleMaker::chooseThemeWords(const PuzzlePlan& plan, Rng& rng, std::vector<std::string>& words) const {
    const int total = plan.n * plan.n;
    std::vector<std::string> pool;
    for (const auto& w : plan.theme->words) {
        if (static_cast<int>(w.size()) >= plan.minLen && static_cast<int>(w.size()) <= plan.maxLen)
            pool.push_back(w);
    }
    // Less used words first, in a random order within the same use.
    rng.shuffle(pool);
    std::stable_sort(pool.begin(), pool.end(), [&](const std::string& a, const std::string& b) {
        return usage_[static_cast<size_t>(lexicon_.find(a))] < usage_[static_cast<size_t>(lexicon_.find(b))];
    });
    for (int attempt = 0; attempt < 200; ++attempt) {
        // After the preferred orders, any order of the theme will do.
        if (attempt >= 50) rng.shuffle(pool);
        words.clear();
        int sum = 0;
        for (const auto& w : pool) {
            const int len = static_cast<int>(w.size());
            const int left = total - sum - len;
            // Skips a word that overflows the grid or leaves a gap too small for another word.
            // With 16 cells, 10 filled and minLen 3, a word of 4 would leave 2 and is passed over,
            // while one of 3 leaves 3.
            if (left < 0 || (left > 0 && left < plan.minLen)) continue;
            // The tenth word is taken only if it completes the grid, which keeps the set to ten
            // words.
            if (words.size() == 9 && left != 0) continue;
            bool clash = false;
            for (const auto& other : words) clash = clash || isPlainInflectionPair(other, w);
            if (clash) continue;
            words.push_back(w);
            sum += len;
            if (sum == total) break;
        }
        if (sum == total && plan.siblings) {
            for (const auto& sibling : *plan.siblings) {
                size_t shared = 0;
                for (const auto& w : words) shared += std::count(sibling.begin(), sibling.end(), w);
                // Compared in whole numbers against the smaller set: with 6 and 8 words, 2 shared
                // words pass and 3 do not. Setting sum to 0 marks the attempt as failed, so the
                // order is changed and tried again.
                if (shared * 3 > std::min(words.size(), sibling.size())) {
                    sum = 0;
                    break;
                }
            }
        }
        if (sum == total) return true;
        // Loosen the order a little and try again.
        for (size_t i = 0; i + 1 < pool.size(); ++i) {
            // Swapping neighbours keeps the less used words near the front, though one word can be
            // carried several places in a single pass.
            if (rng.below(3) == 0) std::swap(pool[i], pool[i + 1]);
        }
    }
    return false;
}

// Reorders the words so that they take few rows, with random variety in the order of rows and
// within pairs. On failure `words` may already be reordered.
bool PuzzleMaker::arrangeForDisplay(const PuzzlePlan& plan, Rng& rng, std::vector<std::string>& words) const {
    const int capacity = wordBoxRowCapacity(plan.n);
    for (const auto& w : words) {
        if (static_cast<int>(w.size()) > capacity) return false;
    }
    // The fewest rows: pair the longest word with the shortest one it fits with.
    std::vector<std::string> sorted = words;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const std::string& a, const std::string& b) { return a.size() < b.size(); });
    std::vector<std::pair<std::string, std::string>> pairs;
    std::vector<std::string> singles;
    size_t i = 0, j = sorted.size();
    // Example with capacity 10 and lengths 3, 4, 5, 6, 8: 8 doesn't fit with 3 and stays single,
    // then 3 pairs with 6 and 4 with 5, three rows in all.
    while (i < j) {
        if (j - i >= 2 && sorted[i].size() + sorted[j - 1].size() <= static_cast<size_t>(capacity)) {
            pairs.emplace_back(sorted[i], sorted[j - 1]);
            ++i;
        } else {
            // If the longest word left doesn't fit with the shortest, it fits with no other
            // either.
            singles.push_back(sorted[j - 1]);
        }
        --j;
    }
    rng.shuffle(pairs);
    rng.shuffle(singles);
    words.clear();
    for (auto& p : pairs) {
        if (rng.below(2)) std::swap(p.first, p.second);
        words.push_back(p.first);
        words.push_back(p.second);
    }
    // No two singles fit together, so they take a row each after the pairs.
    for (auto& s : singles) words.push_back(s);
    return wordBoxRows(words, capacity) <= plan.maxRows;
}

// The limits are inclusive. At least one good start is required because startWithGoodWord needs a
// word to put first.
bool PuzzleMaker::fair(const PuzzlePlan& plan, const Analysis& a) const {
    if (!a.measured || !a.winnable) return false;
    if (a.orderShare < plan.fair.minOrderShare || a.randomWin < plan.fair.minRandomWin) return false;
    if (a.randomWin > plan.fair.maxRandomWin) return false;
    if (a.winningOrders < plan.fair.minWinningOrders) return false;
    if (static_cast<int>(a.deadEndStarts.size()) > plan.fair.maxDeadEndStarts) return false;
    return !a.goodStarts.empty();
}

namespace {

// Puts a word that can start a win first, with its row partner, keeping the
// rows within `maxRows`; false when no such order exists.
bool startWithGoodWord(std::vector<std::string>& words, const std::vector<int>& goodStarts, int capacity,
                       int maxRows, Rng& rng) {
    // The indexes refer to the present order, so they are turned into words before anything moves.
    std::vector<std::string> good;
    for (int g : goodStarts) good.push_back(words[static_cast<size_t>(g)]);
    if (std::find(good.begin(), good.end(), words[0]) != good.end()) return true;
    rng.shuffle(good);
    for (const std::string& g : good) {
        // The row the word sits in, as the word-box builder fills rows.
        std::vector<std::vector<std::string>> rows;
        for (size_t i = 0; i < words.size();) {
            const bool two = i + 1 < words.size() &&
                             words[i].size() + words[i + 1].size() <= static_cast<size_t>(capacity);
            rows.push_back(two ? std::vector<std::string>{words[i], words[i + 1]}
                               : std::vector<std::string>{words[i]});
            i += two ? 2 : 1;
        }
        for (size_t r = 0; r < rows.size(); ++r) {
            auto at = std::find(rows[r].begin(), rows[r].end(), g);
            if (at == rows[r].end()) continue;
            std::iter_swap(rows[r].begin(), at);
            // Brings row r to the front and moves the rows before it down by one: A B C D with r =
            // 2 becomes C A B D.
            std::rotate(rows.begin(), rows.begin() + static_cast<long>(r),
                        rows.begin() + static_cast<long>(r) + 1);
            break;
        }
        std::vector<std::string> order;
        for (const auto& row : rows) order.insert(order.end(), row.begin(), row.end());
        // Counted afresh because the greedy fill may pair words across the old rows: with capacity
        // 10, rows (2, 8) and (7) become 7, 2, 8, which fills as (7, 2) and (8).
        if (wordBoxRows(order, capacity) <= maxRows) {
            words = std::move(order);
            return true;
        }
    }
    return false;
}

}  // namespace

// Compares up to `candidates` accepted puzzles within 600 attempts. `out` is written only when a
// candidate is accepted as the best so far, so it stays unchanged when the result is false.
bool PuzzleMaker::make(const PuzzlePlan& plan, Rng& rng, Puzzle& out) {
    bool have = false;
    int accepted = 0;
    for (int attempt = 0; attempt < 600 && accepted < plan.candidates; ++attempt) {
        std::vector<std::string> words;
        const bool chosen = plan.theme ? chooseThemeWords(plan, rng, words) : chooseWords(plan, rng, words);
        if (!chosen || !arrangeForDisplay(plan, rng, words)) continue;
        for (int order = 0; order < 3; ++order) {
            // The grid is built for this separate order, while `words` keeps the display order
            // that the analysis numbers its starts by.
            std::vector<std::string> solve = words;
            rng.shuffle(solve);
            std::string grid = buildGravityGrid(solve, plan.n, rng, 4000);
            if (grid.empty()) continue;
            Analysis a = analyzePuzzle(grid, plan.n, words, kMaxBoards, plan.fair.minRandomWin,
                                       plan.fair.maxRandomWin);
            if (!fair(plan, a)) continue;
            std::vector<std::string> shown = words;
            if (!startWithGoodWord(shown, a.goodStarts, wordBoxRowCapacity(plan.n), plan.maxRows, rng))
                continue;
            // The analysis numbers the words as chosen: renumber them as shown.
            if (shown != words) {
                // With words A, B, C shown as C, A, B, the indexes 0 and 2 become 1 and 0, then
                // are sorted. The report looks up dead-end starts in the shown words, so stale
                // indexes would name the wrong ones.
                auto remap = [&](std::vector<int>& indexes) {
                    for (int& i : indexes)
                        i = static_cast<int>(
                            std::find(shown.begin(), shown.end(), words[static_cast<size_t>(i)]) -
                            shown.begin());
                    std::sort(indexes.begin(), indexes.end());
                };
                remap(a.goodStarts);
                remap(a.deadEndStarts);
            }
            std::vector<int> counts;
            for (const auto& w : shown) counts.push_back(lexicon_.countOf(w));
            const double difficulty = difficultyOf(a, counts, plan.n);
            if (difficulty < plan.minDifficulty) continue;
            Puzzle p;
            p.grid = std::move(grid);
            p.words = std::move(shown);
            p.solveOrder = std::move(solve);
            p.difficulty = difficulty;
            if (plan.hiddenWords) {
                // The limit leaves room for the listed words, at most ten, so the subtraction
                // can't wrap below zero.
                p.hidden = hiddenWordsOf(p.grid, plan.n, a.winningBoards, p.words,
                                         kWordsListCapacity - p.words.size(), &p.turnedDownWords,
                                         &p.turnedDownOnStart);
                // A rejection here comes before the candidate is counted, so it uses up a solve
                // order but not one of the candidates.
                if (static_cast<int>(p.hidden.size()) < plan.minHidden) continue;
                // More everyday words on the start than the words list holds.
                if (p.hidden.size() + p.words.size() > kWordsListCapacity) continue;
                p.turnedDown = static_cast<int>(p.turnedDownWords.size());
            } else {
                p.offTheme = commonUnlisted(p.grid, plan.n, p.words);
            }
            // Moved last, because the difficulty and the hidden words are worked out from the
            // analysis above.
            p.analysis = std::move(a);
            ++accepted;
            const int score = plan.hiddenWords ? p.turnedDown : p.offTheme;
            const int bestScore = plan.hiddenWords ? out.turnedDown : out.offTheme;
            // `out` is compared only once it holds a candidate from this call; on equal scores the
            // earlier one stays.
            if (!have || score < bestScore) {
                out = std::move(p);
                have = true;
            }
            // One accepted grid per set of words, so the candidates come from separate draws.
            break;
        }
    }
    if (!have) return false;
    for (const auto& w : out.words) ++usage_[static_cast<size_t>(lexicon_.find(w))];
    return true;
}

}  // namespace levelgen
