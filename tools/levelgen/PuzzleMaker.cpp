#include "tools/levelgen/PuzzleMaker.h"

#include <algorithm>

#include "tools/levelgen/GravityBuilder.h"

namespace levelgen {

int wordBoxRowCapacity(int n) {
    if (n == 2 || n == 3) return n * n;
    if (n == 4 || n == 5) return 10;
    if (n == 6 || n == 7) return 14;
    if (n == 8) return 16;
    return 0;
}

int wordBoxRows(const std::vector<std::string>& words, int capacity) {
    int rows = 0;
    for (size_t i = 0; i < words.size(); ++rows)
        i += (i + 1 < words.size() && words[i].size() + words[i + 1].size() <= static_cast<size_t>(capacity))
                 ? 2
                 : 1;
    return rows;
}

PuzzleMaker::PuzzleMaker(const Lexicon& lexicon) : lexicon_(lexicon), usage_(lexicon.words().size(), 0) {
    const auto& words = lexicon.words();
    for (int id = 0; id < static_cast<int>(words.size()); ++id) {
        const std::string& w = words[static_cast<size_t>(id)];
        if (w.size() >= 3 && lexicon.sizeOf(id) <= kHiddenMaxSize && !lexicon.isOffensive(w))
            hiddenTrie_.insert(w, id);
        if (!lexicon.isListable(id)) continue;
        if (byLength_.size() <= w.size()) byLength_.resize(w.size() + 1);
        byLength_[w.size()].push_back(id);
    }
    for (auto& ids : byLength_) {
        std::stable_sort(ids.begin(), ids.end(),
                         [&](int a, int b) { return lexicon.sizeOf(a) < lexicon.sizeOf(b); });
    }
}

std::vector<std::string> PuzzleMaker::hiddenWordsOf(const std::string& grid, int n,
                                                    const std::vector<std::string>& listed,
                                                    size_t limit) const {
    std::vector<int> found;
    hiddenTrie_.findAll(grid.c_str(), n, found);
    found.erase(std::remove_if(found.begin(), found.end(),
                               [&](int id) {
                                   const std::string& w = lexicon_.words()[static_cast<size_t>(id)];
                                   return std::find(listed.begin(), listed.end(), w) != listed.end();
                               }),
                found.end());
    // Commonest first; ids follow alphabetical order within a size.
    std::sort(found.begin(), found.end(), [&](int a, int b) {
        const int sa = lexicon_.sizeOf(a), sb = lexicon_.sizeOf(b);
        return sa != sb ? sa < sb : a < b;
    });
    if (found.size() > limit) found.resize(limit);
    std::vector<std::string> out;
    out.reserve(found.size());
    for (int id : found) out.push_back(lexicon_.words()[static_cast<size_t>(id)]);
    return out;
}

bool PuzzleMaker::chooseLengths(const PuzzleSpec& plan, Rng& rng, std::vector<int>& lengths) const {
    const int total = plan.n * plan.n;
    lengths.clear();
    if (plan.n == 2) {
        // One four-letter word, or two everyday two-letter words.
        if (rng.below(3) == 0) {
            lengths = {2, 2};
        } else {
            lengths = {4};
        }
        return true;
    }
    const int lo = std::max(1, (total + plan.maxLen - 1) / plan.maxLen);
    const int hi = std::min(10, total / plan.minLen);
    if (lo > hi) return false;
    const int count = rng.between(lo, hi);
    lengths.assign(static_cast<size_t>(count), plan.minLen);
    int extra = total - count * plan.minLen;
    while (extra > 0) {
        const size_t k = static_cast<size_t>(rng.below(count));
        if (lengths[k] < plan.maxLen) {
            ++lengths[k];
            --extra;
        }
    }
    return true;
}

bool PuzzleMaker::chooseWords(const PuzzleSpec& plan, Rng& rng, std::vector<std::string>& words) const {
    std::vector<int> lengths;
    if (!chooseLengths(plan, rng, lengths)) return false;
    words.clear();
    for (int len : lengths) {
        if (static_cast<size_t>(len) >= byLength_.size()) return false;
        const auto& ids = byLength_[static_cast<size_t>(len)];
        // The commonest-first list cut at the package's size.
        size_t limit = 0;
        while (limit < ids.size() && lexicon_.sizeOf(ids[limit]) <= plan.maxSize) ++limit;
        if (limit == 0) return false;
        int best = -1;
        for (int tries = 0; tries < 8; ++tries) {
            const int id = ids[static_cast<size_t>(rng.below(static_cast<int>(limit)))];
            const std::string& w = lexicon_.words()[static_cast<size_t>(id)];
            if (len == 2 && !isEverydayTwoLetterWord(w)) continue;
            if (std::find(words.begin(), words.end(), w) != words.end()) continue;
            if (best < 0 || usage_[static_cast<size_t>(id)] < usage_[static_cast<size_t>(best)]) best = id;
        }
        if (best < 0) return false;
        words.push_back(lexicon_.words()[static_cast<size_t>(best)]);
    }
    return true;
}

bool PuzzleMaker::chooseThemeWords(const PuzzleSpec& plan, Rng& rng, std::vector<std::string>& words) const {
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
            if (left < 0 || (left > 0 && left < plan.minLen)) continue;
            if (words.size() == 9 && left != 0) continue;
            words.push_back(w);
            sum += len;
            if (sum == total) return true;
        }
        // Loosen the order a little and try again.
        for (size_t i = 0; i + 1 < pool.size(); ++i) {
            if (rng.below(3) == 0) std::swap(pool[i], pool[i + 1]);
        }
    }
    return false;
}

bool PuzzleMaker::arrangeForDisplay(const PuzzleSpec& plan, Rng& rng, std::vector<std::string>& words) const {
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
    while (i < j) {
        if (j - i >= 2 && sorted[i].size() + sorted[j - 1].size() <= static_cast<size_t>(capacity)) {
            pairs.emplace_back(sorted[i], sorted[j - 1]);
            ++i;
        } else {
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

bool PuzzleMaker::make(const PuzzleSpec& plan, Rng& rng, Puzzle& out) {
    const size_t hiddenLimit = 200;
    for (int attempt = 0; attempt < 400; ++attempt) {
        std::vector<std::string> words;
        const bool chosen = plan.theme ? chooseThemeWords(plan, rng, words) : chooseWords(plan, rng, words);
        if (!chosen || !arrangeForDisplay(plan, rng, words)) continue;
        for (int order = 0; order < 6; ++order) {
            std::vector<std::string> solve = words;
            rng.shuffle(solve);
            std::string grid = buildGravityGrid(solve, plan.n, rng, 20000);
            if (grid.empty()) continue;
            std::vector<std::string> hidden;
            if (plan.hiddenWords) {
                hidden = hiddenWordsOf(grid, plan.n, words, hiddenLimit - words.size());
                if (static_cast<int>(hidden.size()) < plan.minHidden) break;
            }
            out.grid = std::move(grid);
            out.words = std::move(words);
            out.solveOrder = std::move(solve);
            out.hidden = std::move(hidden);
            for (const auto& w : out.words) ++usage_[static_cast<size_t>(lexicon_.find(w))];
            return true;
        }
    }
    return false;
}

}  // namespace levelgen
