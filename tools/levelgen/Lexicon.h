#pragma once
// The word lists the generator reads from tools/levelgen/data/: the scowl
// extract (word and commonness size), the offensive-word lists and the daily
// themes.

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace levelgen {

struct Theme {
    std::string title;
    std::vector<std::string> words;  // upper case, usable as listed words
};

class Lexicon {
  public:
    // Reads words.txt, offensive-*.txt and themes.txt from `dataDir`. Returns
    // false with a one-line message naming the file and the fault.
    bool load(const std::string& dataDir, std::string* error);

    // Every word of the extract, upper case, in file (alphabetical) order, and
    // its scowl size (10 = most common ... 70).
    const std::vector<std::string>& words() const { return words_; }
    int sizeOf(int id) const { return sizes_[static_cast<size_t>(id)]; }
    // The id of an upper-case word, or -1.
    int find(const std::string& upperWord) const;

    // A whole-word match against the offensive lists, also catching the plain
    // plural of a listed entry (entry + "S" / "ES").
    bool isOffensive(const std::string& upperWord) const;

    // A comparative or superlative of a known stem (BRIEFEST, NATTIEST,
    // PRIVIER): real words, but odd as answers, so never listed.
    bool isComparative(const std::string& upperWord) const;

    // A word that may be a listed puzzle word: scowl size 35 or below, not
    // offensive, no comparative, at least 3 letters (2-letter words come only
    // from a short list of everyday words, for the 2 x 2 grids).
    bool isListable(int id) const;

    const std::vector<Theme>& themes() const { return themes_; }

  private:
    std::vector<std::string> words_;
    std::vector<int> sizes_;
    std::unordered_map<std::string, int> index_;
    std::unordered_set<std::string> offensive_;
    std::vector<Theme> themes_;
};

// Everyday two-letter words allowed on 2 x 2 grids.
bool isEverydayTwoLetterWord(const std::string& upperWord);

}  // namespace levelgen
