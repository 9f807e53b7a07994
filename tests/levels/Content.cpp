/*
 * Loads the word lists once into a shared table, decides from it which words may be listed or
 * accepted, and solves letter boards whose tiles fall as words are removed. The solver works on
 * bit masks: Board::paths turns a word into sets of tiles, and measure joins those sets to the
 * removed mask, recursing with memo tables until each listed word is found. Separately, the trie
 * holds the accepted words and finds those traceable on a plain grid such as Board::fallen
 * returns. The first call to words() reads the files; the ranking, difficulty and trie functions
 * all draw on that table.
 */
#include "levels/Content.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>

namespace content {

namespace {

const std::string kDataDir = std::string(QUILLIMAR_SOURCE_DIR) + "/tools/levelgen/data";

// Blank lines and lines starting with '#' are dropped. A file that cannot be opened gives an empty
// list, not an error.
std::vector<std::string> lines(const std::string& name) {
    std::ifstream in(kDataDir + "/" + name);
    std::vector<std::string> out;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] != '#') out.push_back(line);
    }
    return out;
}

// The comparison is strictly greater, so a word equal to the suffix does not match. basesOf relies
// on this: its stem is never empty when it reads the last letter.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() > tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

std::string upper(std::string s) {
    // Only a to z change; other bytes, such as those of UTF-8 letters, pass through untouched.
    for (char& c : s) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    return s;
}

int Words::sizeOf(const std::string& w) const {
    auto it = size.find(w);
    return it == size.end() ? 0 : it->second;
}

int Words::countOf(const std::string& w) const {
    auto it = count.find(w);
    return it == count.end() ? 0 : it->second;
}

bool Words::accepted(const std::string& w) const {
    // known() has to be asked as well as the size, because sizeOf gives 0 for an unknown word and
    // 0 would pass the limit of 50. Variants are not tested here, so they are accepted like other
    // words.
    return w.size() >= 3 && known(w) && sizeOf(w) <= 50 && !neverAccepted.count(w) && !clipped.count(w);
}

// Strips each suffix in turn and proposes spellings the base could have had; add keeps a candidate
// only if it is a known word of two or more letters, not w itself and not found already. Suffixes
// overlap on purpose: NICER yields NICE both from ER plus E and from R alone.
std::vector<std::string> Words::basesOf(const std::string& w) const {
    std::vector<std::string> out;
    auto add = [&](const std::string& b) {
        if (b.size() >= 2 && b != w && known(b) && std::find(out.begin(), out.end(), b) == out.end())
            out.push_back(b);
    };
    for (const char* suffix : {"S", "ES", "ED", "D", "ING", "ER", "R", "EST", "ST"}) {
        if (!endsWith(w, suffix)) continue;
        const std::string stem = w.substr(0, w.size() - std::string(suffix).size());
        add(stem);
        add(stem + "E");
        const char last = stem.back();
        // Undoes a doubled consonant: PIGGED leaves PIGG, which proposes PIG. Doubled vowels are
        // left alone.
        if (stem.size() >= 2 && last == stem[stem.size() - 2] &&
            std::string("AEIOU").find(last) == std::string::npos)
            add(stem.substr(0, stem.size() - 1));
        // Undoes Y turned to I: PRETTIED leaves PRETTI, which proposes PRETTY.
        if (last == 'I') add(stem.substr(0, stem.size() - 1) + "Y");
    }
    return out;
}

// The first rule that matches supplies the reason, so the order matters for the message. Clipped
// forms come before the known() test because the word lists need not hold them, and they would
// otherwise be reported as merely missing.
std::string Words::whyNotListed(const std::string& w) const {
    static const std::set<std::string> kTwoLetter = {"AM", "AN", "AS", "AT", "BE", "BY", "DO", "GO", "HE",
                                                     "IF", "IN", "IS", "IT", "ME", "MY", "NO", "OF", "OH",
                                                     "ON", "OR", "SO", "TO", "UP", "US", "WE"};
    if (clipped.count(w)) return "a clipped form";
    if (!known(w)) return "not in the word lists";
    if (variants.count(w)) return "a spelling variant";
    if (neverAccepted.count(w) || neverListed.count(w)) return "on an offensive list";
    if (w.size() < 3 && !kTwoLetter.count(w)) return "too short";
    const int c = countOf(w);
    if (c < 5) return "used " + std::to_string(c) + " times";
    // From 5 to 49 uses, a form is turned away when a base is used more than 100 times as often.
    // With 20 uses, a base used 2000 times still passes and one used 2001 times does not. At 50
    // uses or more the bases are not consulted.
    if (c < 50) {
        for (const std::string& b : basesOf(w)) {
            if (static_cast<long>(c) * 100 < countOf(b)) return "a rare inflection of " + b;
        }
    }
    if (w.size() > 2 && w.back() == 'S' && function.count(w.substr(0, w.size() - 1)))
        return "an inflected function word";
    return "";
}

// Easy adds its limits on top of the general ones, so a word that cannot be listed at all returns
// that reason first. The size must be exactly 10, and two-letter words are exempt from the
// function word test.
std::string Words::whyNotEasy(const std::string& w) const {
    const std::string why = whyNotListed(w);
    if (!why.empty()) return why;
    if (sizeOf(w) != 10) return "scowl size " + std::to_string(sizeOf(w));
    if (countOf(w) < 200) return "used " + std::to_string(countOf(w)) + " times";
    if (w.size() > 2 && function.count(w)) return "a function or archaic word";
    return "";
}

const Words& words() {
    // A function-local static, filled on the first call and constant afterwards, so references
    // into it stay valid for later callers.
    static const Words w = [] {
        Words out;
        for (const char* file : {"words.txt", "variants.txt"}) {
            for (const std::string& line : lines(file)) {
                std::istringstream f(line);
                std::string word;
                int size = 0;
                f >> word >> size;
                const std::string u = upper(word);
                // emplace keeps the first size seen. As words.txt is read first, a word present in
                // both files keeps its size from there and is not marked as a variant.
                if (out.size.emplace(u, size).second && std::string(file) == "variants.txt")
                    out.variants.insert(u);
            }
        }
        for (const std::string& line : lines("frequencies.txt")) {
            std::istringstream f(line);
            std::string word;
            int count = 0;
            f >> word >> count;
            // Counts are added, not overwritten, so entries that differ only in case are merged
            // into one total.
            out.count[upper(word)] += count;
        }
        std::unordered_set<std::string> npm;
        for (const char* file : {"offensive-naughty-words-en.txt", "offensive-cuss.txt"}) {
            for (const std::string& line : lines(file)) npm.insert(upper(line));
        }
        for (const std::string& line : lines("offensive-review.txt")) {
            std::istringstream f(line);
            std::string word, cls;
            f >> word >> cls;
            const std::string u = upper(word);
            // A reviewed word leaves the raw set whatever its class, so the review overrides the
            // two lists. A class other than mild or never puts the word in neither set.
            npm.erase(u);
            if (cls == "mild") out.neverListed.insert(u);
            if (cls == "never") out.neverAccepted.insert(u);
        }
        // Whatever the review did not mention stays barred, so this must run after the review has
        // been read.
        out.neverAccepted.insert(npm.begin(), npm.end());
        for (const std::string& line : lines("function-words.txt")) out.function.insert(upper(line));
        for (const std::string& line : lines("clipped-forms.txt")) out.clipped.insert(upper(line));
        for (const std::string& line : lines("themes.txt")) {
            const size_t colon = line.find(':');
            std::istringstream f(line.substr(colon + 1));
            auto& list = out.themes[line.substr(0, colon)];
            std::string word;
            while (f >> word) list.push_back(upper(word));
        }
        return out;
    }();
    return w;
}

// --- Boards -------------------------------------------------------------------

std::vector<uint64_t> Board::paths(const std::string& word, uint64_t removed) const {
    // Rebuilds the columns as they stand after the fall: at[c][h] is the original number of the
    // tile at height h from the bottom. On the 2 x 2 board ABCD, removing A and D (tiles 0 and 3,
    // mask 9) leaves C and B both at height 0, side by side, so BC can be traced. The arrays and
    // the 64-bit masks limit n to 8.
    int at[8][8];
    int height[8] = {};
    for (int c = 0; c < n_; ++c) {
        for (int r = n_ - 1; r >= 0; --r) {
            const int t = r * n_ + c;
            if (!(removed >> t & 1)) at[c][height[c]++] = t;
        }
    }
    std::vector<uint64_t> out;
    // Depth-first search from one standing tile. Callers must pass h below height[c], since the
    // cells above that are never filled in. The mask holds original tile numbers, not fallen
    // positions, so a result can be joined directly to removed.
    std::function<void(size_t, int, int, uint64_t)> step = [&](size_t i, int c, int h, uint64_t used) {
        const int t = at[c][h];
        if (letters_[static_cast<size_t>(t)] != word[i] || (used >> t & 1)) return;
        used |= uint64_t{1} << t;
        if (i + 1 == word.size()) {
            out.push_back(used);
            return;
        }
        for (int cc = std::max(0, c - 1); cc <= std::min(n_ - 1, c + 1); ++cc) {
            for (int hh = std::max(0, h - 1); hh <= std::min(height[cc] - 1, h + 1); ++hh) {
                if (cc != c || hh != h) step(i + 1, cc, hh, used);
            }
        }
    };
    if (!word.empty()) {
        for (int c = 0; c < n_; ++c) {
            for (int h = 0; h < height[c]; ++h) step(0, c, h, 0);
        }
    }
    // Different tracings over the same tiles give the same mask, as when ABA is read from either
    // end. They leave the same board, so they count as one path.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

std::string Board::fallen(uint64_t removed) const {
    std::string out(static_cast<size_t>(n_ * n_), '.');
    for (int c = 0; c < n_; ++c) {
        // row is the next free cell from the bottom; it moves up only when a standing tile is
        // placed, which keeps the tiles of a column in order.
        int row = n_ - 1;
        for (int r = n_ - 1; r >= 0; --r) {
            const int t = r * n_ + c;
            if (!(removed >> t & 1))
                out[static_cast<size_t>(row-- * n_ + c)] = letters_[static_cast<size_t>(t)];
        }
    }
    return out;
}

Measure measure(const Board& board, const std::vector<std::string>& listed) {
    // One bit for each listed word, so the list must stay below 32 words. A state needs both
    // masks, because the same tiles can be cleared by different words.
    const uint32_t all = (1u << listed.size()) - 1;
    using State = std::pair<uint64_t, uint32_t>;
    std::map<State, std::vector<std::pair<int, uint64_t>>> movesMemo;
    // Returns a reference into the memo, which callers keep using while their recursion adds
    // entries. That works because inserting into a std::map does not move its elements; a
    // container that relocates them would break the loops.
    auto moves = [&](uint64_t removed, uint32_t found) -> const std::vector<std::pair<int, uint64_t>>& {
        auto it = movesMemo.find({removed, found});
        if (it != movesMemo.end()) return it->second;
        std::vector<std::pair<int, uint64_t>> out;
        for (size_t w = 0; w < listed.size(); ++w) {
            if (found >> w & 1) continue;
            for (uint64_t p : board.paths(listed[w], removed)) out.emplace_back(static_cast<int>(w), p);
        }
        return movesMemo.emplace(State{removed, found}, std::move(out)).first->second;
    };
    std::map<State, bool> winMemo;
    std::function<bool(uint64_t, uint32_t)> win = [&](uint64_t removed, uint32_t found) {
        // A win needs both every word found and every tile gone. The recursion ends because each
        // move sets one more bit of found.
        if (found == all) return removed == board.all();
        auto it = winMemo.find({removed, found});
        if (it != winMemo.end()) return it->second;
        bool result = false;
        for (const auto& [w, p] : moves(removed, found)) {
            if (win(removed | p, found | (1u << w))) {
                result = true;
                break;
            }
        }
        winMemo[{removed, found}] = result;
        return result;
    };
    std::map<State, double> probMemo;
    std::function<double(uint64_t, uint32_t)> prob = [&](uint64_t removed, uint32_t found) {
        if (found == all) return removed == board.all() ? 1.0 : 0.0;
        auto it = probMemo.find({removed, found});
        if (it != probMemo.end()) return it->second;
        // Grouped by word because the random player picks a word first and then one of its paths,
        // each evenly. If one word wins on one of two paths and another always wins, the chance is
        // (0.5 + 1) / 2 = 0.75, not the 2/3 that pooling the paths would give.
        std::map<int, std::vector<uint64_t>> byWord;
        for (const auto& [w, p] : moves(removed, found)) byWord[w].push_back(p);
        double sum = 0;
        for (const auto& [w, ps] : byWord) {
            double s = 0;
            for (uint64_t p : ps) s += prob(removed | p, found | (1u << w));
            sum += s / static_cast<double>(ps.size());
        }
        const double result = byWord.empty() ? 0.0 : sum / static_cast<double>(byWord.size());
        probMemo[{removed, found}] = result;
        return result;
    };
    // Orders that win from any board of a set (all with the same words found).
    std::map<std::pair<std::vector<uint64_t>, uint32_t>, uint64_t> orderMemo;
    // Counts word orders, not tracings: all boards reachable by the same order are carried
    // together, so an order that wins along several paths adds only one. Taking them from a
    // std::set puts them in sorted order, which gives equal sets the same memo key.
    std::function<uint64_t(const std::vector<uint64_t>&, uint32_t)> orders =
        [&](const std::vector<uint64_t>& boards, uint32_t found) -> uint64_t {
        // No board check is needed here, because only boards that pass win are put into the next
        // set. The starting set must be winnable too, hence the condition at the call.
        if (found == all) return 1;
        auto it = orderMemo.find({boards, found});
        if (it != orderMemo.end()) return it->second;
        uint64_t total = 0;
        for (size_t w = 0; w < listed.size(); ++w) {
            if (found >> w & 1) continue;
            std::set<uint64_t> next;
            for (uint64_t removed : boards) {
                for (const auto& [mw, p] : moves(removed, found)) {
                    if (mw == static_cast<int>(w) && win(removed | p, found | (1u << w)))
                        next.insert(removed | p);
                }
            }
            if (!next.empty())
                total += orders(std::vector<uint64_t>(next.begin(), next.end()), found | (1u << w));
        }
        orderMemo[{boards, found}] = total;
        return total;
    };

    Measure m;
    m.winnable = win(0, 0);
    m.randomWin = prob(0, 0);
    m.winningOrders = m.winnable ? orders({0}, 0) : 0;
    double perms = 1;
    for (size_t k = 2; k <= listed.size(); ++k) perms *= static_cast<double>(k);
    m.orderShare = static_cast<double>(m.winningOrders) / perms;
    std::map<int, bool> startGood;
    // A word gets an entry once it has a path, and the entry turns true if any path can win. Words
    // that cannot be traced at the start therefore land in neither set.
    for (const auto& [w, p] : moves(0, 0)) startGood[w] = startGood[w] || win(p, 1u << w);
    for (const auto& [w, good] : startGood) (good ? m.goodStarts : m.deadEndStarts).insert(w);
    if (m.winnable) {
        // Walks every state on a winning line once. Boards are recorded per state, so a mask
        // reached with different words found can appear more than once.
        std::set<State> seen;
        std::vector<State> todo = {{0, 0}};
        while (!todo.empty()) {
            const State s = todo.back();
            todo.pop_back();
            if (!seen.insert(s).second) continue;
            m.winningBoards.push_back(s.first);
            if (s.second == all) continue;
            for (const auto& [w, p] : moves(s.first, s.second)) {
                if (win(s.first | p, s.second | (1u << w)))
                    todo.push_back({s.first | p, s.second | (1u << w)});
            }
        }
    }
    return m;
}

// Adds the surprise of a random win in bits, the share of losing orders, half the mean word rarity
// and the board size above 2. A random win of 0.25 adds 2, and the floor of 1e-6 caps that term
// near 20. The + 1 keeps unused words finite: 0 uses give a rarity of 5, 999 uses give 2. The list
// must not be empty, as the mean divides by its length.
double difficulty(const Measure& m, const std::vector<std::string>& listed, int n) {
    double rarity = 0;
    for (const std::string& w : listed) rarity += std::log10(100000.0 / (words().countOf(w) + 1.0));
    rarity /= static_cast<double>(listed.size());
    return -std::log2(std::max(m.randomWin, 1e-6)) + (1.0 - m.orderShare) + 0.5 * std::max(0.0, rarity) +
           (n - 2);
}

// --- Tracing words -------------------------------------------------------------------

void Trie::add(const std::string& w) {
    // Nodes are linked by index, since emplace_back may move the vector. Index 0 is the root,
    // which is nobody's child, so 0 in next can mean no branch. Words must be A to Z only.
    size_t node = 0;
    for (char c : w) {
        if (!nodes_[node].next[c - 'A']) {
            nodes_[node].next[c - 'A'] = static_cast<int>(nodes_.size());
            nodes_.emplace_back();
        }
        node = static_cast<size_t>(nodes_[node].next[c - 'A']);
    }
    nodes_[node].word = static_cast<int>(words_.size());
    words_.push_back(w);
}

void Trie::traceable(const std::string& grid, int n, std::set<std::string>& out) const {
    std::vector<char> seen(words_.size(), 0);
    std::vector<int> ids;
    traceable(grid, n, seen, ids);
    for (int id : ids) out.insert(words_[static_cast<size_t>(id)]);
}

// Neither array is cleared, so a caller can pass the same pair for several grids and collect each
// word once over all of them.
void Trie::traceable(const std::string& grid, int n, std::vector<char>& seen, std::vector<int>& out) const {
    for (int t = 0; t < n * n; ++t) walk(grid, n, t, 0, 0, seen, out);
}

void Trie::walk(const std::string& grid, int n, int t, size_t node, uint64_t used, std::vector<char>& seen,
                std::vector<int>& out) const {
    const char c = grid[static_cast<size_t>(t)];
    // Empty cells, marked '.', end the path here.
    if (c < 'A' || c > 'Z') return;
    const int next = nodes_[node].next[c - 'A'];
    if (!next) return;
    used |= uint64_t{1} << t;
    const Node& here = nodes_[static_cast<size_t>(next)];
    // Finding a word does not stop the walk, because longer words may continue through this node.
    if (here.word >= 0 && !seen[static_cast<size_t>(here.word)]) {
        seen[static_cast<size_t>(here.word)] = 1;
        out.push_back(here.word);
    }
    const int r = t / n, col = t % n;
    for (int rr = std::max(0, r - 1); rr <= std::min(n - 1, r + 1); ++rr) {
        for (int cc = std::max(0, col - 1); cc <= std::min(n - 1, col + 1); ++cc) {
            const int u = rr * n + cc;
            // used is passed by value, so backing out of a path needs no undo. It already contains
            // t, which keeps the walk from stepping onto its own cell.
            if (!(used >> u & 1)) walk(grid, n, u, static_cast<size_t>(next), used, seen, out);
        }
    }
}

const Trie& broadList() {
    static const Trie trie = [] {
        Trie t;
        std::vector<std::string> all;
        for (const auto& [w, size] : words().size) {
            if (words().accepted(w)) all.push_back(w);
        }
        // The table is unordered, so sorting makes the word numbers the same on every run, in A-Z
        // order.
        std::sort(all.begin(), all.end());
        for (const auto& w : all) t.add(w);
        return t;
    }();
    return trie;
}

// A strict order, false for two equal words, so it can serve as a sort comparison. Words without a
// count rank as 0 uses.
bool ranksBefore(const std::string& a, const std::string& b) {
    const int ca = words().countOf(a), cb = words().countOf(b);
    if (ca != cb) return ca > cb;
    if (a.size() != b.size()) return a.size() > b.size();
    return a < b;
}

}  // namespace content
