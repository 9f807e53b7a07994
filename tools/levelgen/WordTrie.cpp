/*
 * Stores words as paths of letter nodes and walks the grid and that tree together, giving up a
 * path as soon as no stored word begins with its letters. findAll prepares the neighbour lists and
 * the search number before it calls walk, which reads both from the trie's scratch fields.
 */
#include "tools/levelgen/WordTrie.h"

#include <cstring>

namespace levelgen {

WordTrie::WordTrie() {
    nodes_.push_back(Node{});
    // Filling with 0xFF bytes makes every child -1, meaning absent.
    std::memset(nodes_[0].child, -1, sizeof nodes_[0].child);
    nodes_[0].word = -1;
}

bool WordTrie::insert(std::string_view word, int id) {
    if (word.empty() || id < 0) return false;
    // Checked in full before any node is added, so a refused word leaves the trie unchanged.
    for (char c : word) {
        if (c < 'A' || c > 'Z') return false;
    }
    int32_t node = 0;
    for (char c : word) {
        const int k = c - 'A';
        if (nodes_[static_cast<size_t>(node)].child[k] < 0) {
            Node fresh{};
            std::memset(fresh.child, -1, sizeof fresh.child);
            fresh.word = -1;
            nodes_.push_back(fresh);
            // Indexes again because push_back may have moved the nodes.
            nodes_[static_cast<size_t>(node)].child[k] = static_cast<int32_t>(nodes_.size() - 1);
        }
        node = nodes_[static_cast<size_t>(node)].child[k];
    }
    // Inserting a word again replaces its id.
    nodes_[static_cast<size_t>(node)].word = id;
    if (static_cast<size_t>(id) >= seen_.size()) seen_.resize(static_cast<size_t>(id) + 1, 0);
    return true;
}

void WordTrie::findAll(const char* letters, int n, std::vector<int>& out) const {
    if (n < 1 || n > 8) return;
    // A new number per search makes old marks stale without clearing them; only a wrap to 0 needs
    // the reset.
    if (++search_ == 0) {
        std::fill(seen_.begin(), seen_.end(), 0);
        search_ = 1;
    }
    letters_ = letters;
    n_ = n;
    for (int cell = 0; cell < n * n; ++cell) {
        int count = 0;
        const int r = cell / n, c = cell % n;
        for (int dr = -1; dr <= 1; ++dr) {
            for (int dc = -1; dc <= 1; ++dc) {
                const int rr = r + dr, cc = c + dc;
                if ((dr || dc) && rr >= 0 && rr < n && cc >= 0 && cc < n)
                    neighbours_[cell][count++] = rr * n + cc;
            }
        }
        // A cell has eight neighbours at most, so the -1 end mark fits in nine slots.
        neighbours_[cell][count] = -1;
    }
    for (int cell = 0; cell < n * n; ++cell) {
        const char ch = letters[cell];
        if (ch < 'A' || ch > 'Z') continue;
        const int32_t next = nodes_[0].child[ch - 'A'];
        if (next >= 0) walk(cell, next, uint64_t{1} << cell, out);
    }
}

void WordTrie::walk(int cell, int32_t node, uint64_t used, std::vector<int>& out) const {
    const Node& here = nodes_[static_cast<size_t>(node)];
    if (here.word >= 0 && seen_[static_cast<size_t>(here.word)] != search_) {
        seen_[static_cast<size_t>(here.word)] = search_;
        out.push_back(here.word);
    }
    for (const int* nb = neighbours_[cell]; *nb >= 0; ++nb) {
        if (used & (uint64_t{1} << *nb)) continue;
        const char ch = letters_[*nb];
        if (ch < 'A' || ch > 'Z') continue;
        const int32_t next = here.child[ch - 'A'];
        if (next >= 0) walk(*nb, next, used | (uint64_t{1} << *nb), out);
    }
}

}  // namespace levelgen
