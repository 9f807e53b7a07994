#pragma once
// The level tests' own reading of the word data (tools/levelgen/data/) and
// their own solver: nothing here trusts the generator. The usage counts come
// from the committed extract data/frequencies.txt, so no test needs npm or
// the network.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace content {

std::string upper(std::string s);

struct Words {
    std::unordered_map<std::string, int> size;   // upper case -> scowl size (words and variants)
    std::unordered_set<std::string> variants;    // COLOUR, GREY: accepted, listed only by themes
    std::unordered_map<std::string, int> count;  // uses in the subtitle corpus
    std::unordered_set<std::string> neverAccepted, neverListed, function;
    std::unordered_set<std::string> clipped;  // SECS, PROF: read as abbreviations, never accepted
    std::map<std::string, std::vector<std::string>> themes;  // title -> words as written

    int sizeOf(const std::string& w) const;
    int countOf(const std::string& w) const;
    bool known(const std::string& w) const { return size.count(w) != 0; }
    // A word the words list may accept: in the lists (size 50 or below), 3+
    // letters, not plainly offensive, not a clipped form.
    bool accepted(const std::string& w) const;
    // Why `w` may not be listed anywhere, or "" when it may.
    std::string whyNotListed(const std::string& w) const;
    // Why `w` may not be listed in Easy (size 10, 200+ uses, a content word).
    std::string whyNotEasy(const std::string& w) const;
    // The bases of an inflected form that are words of the lists.
    std::vector<std::string> basesOf(const std::string& w) const;
};

const Words& words();

// A board under gravity: tile t (0..N*N-1, row by row from the top) is gone
// when its bit is set; the rest stand in their columns, fallen to the bottom.
class Board {
  public:
    Board(std::string letters, int n) : letters_(std::move(letters)), n_(n) {}

    // Every set of tiles that spells `word` as a simple path on the board.
    std::vector<uint64_t> paths(const std::string& word, uint64_t removed) const;
    // The board as an N x N grid, '.' where tiles are gone.
    std::string fallen(uint64_t removed) const;
    uint64_t all() const { return n_ == 8 ? ~uint64_t{0} : (uint64_t{1} << (n_ * n_)) - 1; }
    int n() const { return n_; }
    const std::string& letters() const { return letters_; }

  private:
    std::string letters_;
    int n_;
};

// What the exact solver finds for a puzzle.
struct Measure {
    bool winnable = false;
    uint64_t winningOrders = 0;   // word orders in which each word can be traced so the rest still clears
    double orderShare = 0;        // of W!
    double randomWin = 0;         // a player taking a random traceable word (and path) each time
    std::set<int> deadEndStarts;  // traceable first words whose every path cannot clear
    std::set<int> goodStarts;     // first words that can start a clear
    std::vector<uint64_t> winningBoards;  // boards on some winning line, the start first
};

Measure measure(const Board& board, const std::vector<std::string>& listed);

// The difficulty the sub-packages are ordered by (the same formula the
// generator documents in docs/content.md).
double difficulty(const Measure& m, const std::vector<std::string>& listed, int n);

// Words of the broad list traceable on a grid ('.' for empty cells).
class Trie {
  public:
    void add(const std::string& w);
    void traceable(const std::string& grid, int n, std::set<std::string>& out) const;
    // The same as word numbers, each once: `seen` (one flag per word,
    // all 0 at first) marks those already in `out`.
    void traceable(const std::string& grid, int n, std::vector<char>& seen, std::vector<int>& out) const;
    size_t size() const { return words_.size(); }
    const std::string& word(int id) const { return words_[static_cast<size_t>(id)]; }

  private:
    struct Node {
        int next[26] = {};
        int word = -1;
    };
    void walk(const std::string& grid, int n, int t, size_t node, uint64_t used, std::vector<char>& seen,
              std::vector<int>& out) const;
    std::vector<Node> nodes_{1};
    std::vector<std::string> words_;
};

// Accepted words of scowl size 50 or below, variants included.
const Trie& broadList();

// Ranking of the hidden words: most used first, then longer, then A-Z.
bool ranksBefore(const std::string& a, const std::string& b);

}  // namespace content
