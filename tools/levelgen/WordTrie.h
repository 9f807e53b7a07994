#pragma once
// A trie of upper-case words and the search for every word that can be traced
// on a letter grid as a simple path of neighbouring cells (eight neighbours).

#include <cstdint>
#include <string_view>
#include <vector>

namespace levelgen {

class WordTrie {
  public:
    WordTrie();

    // Adds an upper-case A-Z word under `id` (>= 0). Other characters are refused.
    bool insert(std::string_view word, int id);

    // Appends to `out` the id of every word traceable on the n x n grid
    // `letters` (row by row, upper case), each id once, in no fixed order.
    // Not thread-safe: the search keeps scratch state in the trie.
    void findAll(const char* letters, int n, std::vector<int>& out) const;

    size_t nodeCount() const { return nodes_.size(); }

  private:
    struct Node {
        int32_t child[26];
        int32_t word;
    };

    void walk(int cell, int32_t node, uint64_t used, std::vector<int>& out) const;

    std::vector<Node> nodes_;
    mutable std::vector<uint32_t> seen_;  // per word id: the search that last reported it
    mutable uint32_t search_ = 0;
    // Scratch of the running search.
    mutable const char* letters_ = nullptr;
    mutable int n_ = 0;
    mutable int neighbours_[64][9] = {};
};

}  // namespace levelgen
