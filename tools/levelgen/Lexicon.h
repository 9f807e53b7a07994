#pragma once
// The word lists the generator reads from tools/levelgen/data/: the scowl
// extract (word and commonness size) and its spelling variants, the usage
// counts of the subtitle corpus, the offensive-word lists with our review of
// them, the function and archaic words, and the daily themes.

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace levelgen {

struct Theme {
    std::string title;
    std::vector<std::string> words;  // upper case, usable as listed words
};

// What a listed word must meet in one stretch of the climb.
struct WordRule {
    int maxSize = 35;          // rarest scowl size
    int minCount = 30;         // fewest uses in the subtitle corpus
    bool contentOnly = false;  // no function or archaic words (Easy)
};

// The listing rules every listed word meets, whatever the package.
constexpr int kMinListedCount = 5;
// An inflected form this rare, and rarer than its base by this factor, is not listed.
constexpr int kRareInflectionCount = 50;
constexpr int kRareInflectionRatio = 100;

class Lexicon {
  public:
    // Reads the files of `dataDir`. Returns false with a one-line message
    // naming the file and the fault.
    bool load(const std::string& dataDir, std::string* error);

    // Every word of the extract and its variants, upper case, and its scowl
    // size (10 = most common ... 70).
    const std::vector<std::string>& words() const { return words_; }
    int sizeOf(int id) const { return sizes_[static_cast<size_t>(id)]; }
    // Uses in the subtitle corpus (0 when the corpus lacks the word).
    int countOf(int id) const { return counts_[static_cast<size_t>(id)]; }
    int countOf(const std::string& upperWord) const;
    // A spelling variant (COLOUR, GREY): accepted when traced, listed only by a daily theme.
    bool isVariant(int id) const { return variant_[static_cast<size_t>(id)] != 0; }
    // The id of an upper-case word, or -1.
    int find(const std::string& upperWord) const;

    // Plainly offensive: never listed and never accepted (whole words only).
    bool isOffensive(const std::string& upperWord) const { return neverAccepted_.count(upperWord) != 0; }
    // Mild or double-meaning (ASS, TIT, SPIT): accepted when traced, never listed.
    bool isNeverListed(const std::string& upperWord) const {
        return isOffensive(upperWord) || neverListed_.count(upperWord) != 0;
    }
    bool isFunctionWord(const std::string& upperWord) const { return function_.count(upperWord) != 0; }

    // The bases an inflected form may come from (-S, -ES, -ED, -ING, -ER,
    // -EST, with a doubled consonant, a dropped E or Y turned to I), those of
    // them that are words of the extract.
    std::vector<std::string> basesOf(const std::string& upperWord) const;
    // An inflected form used fewer than 50 times and under 1/100 as often as
    // its commonest base (MANS, PAYED, PRETTIED); NICER and FEWER are not.
    bool isRareInflection(const std::string& upperWord) const;
    // A function word with -S added (WHATS, YOUS, HES).
    bool isInflectedFunctionWord(const std::string& upperWord) const;

    // The rules every listed word meets: not a variant, not offensive or
    // never listed, used at least 5 times, no rare inflection, no inflected
    // function word, 3+ letters.
    bool isListable(int id) const;
    // isListable and the rule of one stretch of the climb.
    bool isListable(int id, const WordRule& rule) const;

    const std::vector<Theme>& themes() const { return themes_; }
    // Theme words the rules turned away, "Theme: WORD (why)"; the generator refuses to run with any.
    const std::vector<std::string>& themeProblems() const { return themeProblems_; }

  private:
    bool addWords(const std::string& path, bool variant, std::string* error);

    std::vector<std::string> words_;
    std::vector<int> sizes_;
    std::vector<int> counts_;
    std::vector<char> variant_;
    std::unordered_map<std::string, int> index_;
    std::unordered_set<std::string> neverAccepted_;
    std::unordered_set<std::string> neverListed_;
    std::unordered_set<std::string> function_;
    std::vector<Theme> themes_;
    std::vector<std::string> themeProblems_;
};

// A is B with S, ES, D or ED added: a puzzle never lists both.
bool isPlainInflectionPair(const std::string& a, const std::string& b);

}  // namespace levelgen
