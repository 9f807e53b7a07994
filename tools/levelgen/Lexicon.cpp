/*
 * Reads word lists into parallel arrays indexed by word id, joins counts, offensive classes,
 * function words and themes to them, and judges which words may be listed. The files are lower
 * case, while words are kept and looked up in upper case. The order in load matters: words come
 * before variants, so that a word in both is no variant, and the counts and the offensive review
 * come before the themes, whose words are checked against them. The first line that cannot be read
 * stops the load with a message.
 */
#include "tools/levelgen/Lexicon.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <sstream>

namespace levelgen {

namespace {

std::string upper(std::string s) {
    // The cast is needed because toupper is undefined for a negative char other than EOF.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool allLower(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// The word must be longer than the tail, so cutting the tail off leaves at least one letter: "ED"
// does not end with "ED" here.
bool endsWith(const std::string& s, const char* tail) {
    const size_t n = std::char_traits<char>::length(tail);
    return s.size() > n && s.compare(s.size() - n, n, tail) == 0;
}

bool isVowel(char c) {
    return c == 'A' || c == 'E' || c == 'I' || c == 'O' || c == 'U';
}

// Hands each line of `path` and its number (from 1) to `read`, until it
// returns false (having set *error). False with "PATH: cannot open the file"
// when the file does not open.
bool forEachLine(const std::string& path, std::string* error,
                 const std::function<bool(const std::string& line, int lineNo)>& read) {
    std::ifstream in(path);
    if (!in) {
        *error = path + ": cannot open the file";
        return false;
    }
    std::string line;
    for (int lineNo = 1; std::getline(in, line); ++lineNo) {
        if (!read(line, lineNo)) return false;
    }
    return true;
}

// "PATH:LINE: what", the message of a line that cannot be read.
std::string lineError(const std::string& path, int lineNo, const std::string& what) {
    return path + ":" + std::to_string(lineNo) + ": " + what;
}

// One lower-case word a line; '#' starts a comment line.
bool readWordList(const std::string& path, std::unordered_set<std::string>& into, std::string* error) {
    return forEachLine(path, error, [&](const std::string& line, int lineNo) {
        if (line.empty() || line[0] == '#') return true;
        if (!allLower(line)) {
            *error = lineError(path, lineNo, "\"" + line + "\" is not a lower-case a-z word");
            return false;
        }
        into.insert(upper(line));
        return true;
    });
}

}  // namespace

// The arguments may come in either order. BAKE and BAKED pass with the tail D; BABY and BABIES
// fail because the shorter is no prefix of the longer, and two equal words fail because their tail
// is empty.
bool isPlainInflectionPair(const std::string& a, const std::string& b) {
    const std::string& shortW = a.size() <= b.size() ? a : b;
    const std::string& longW = a.size() <= b.size() ? b : a;
    if (longW.compare(0, shortW.size(), shortW) != 0) return false;
    const std::string tail = longW.substr(shortW.size());
    return tail == "S" || tail == "ES" || tail == "D" || tail == "ED";
}

bool Lexicon::addWords(const std::string& path, bool variant, std::string* error) {
    return forEachLine(path, error, [&](const std::string& line, int lineNo) {
        std::istringstream fields(line);
        std::string word;
        int size = 0;
        if (!(fields >> word >> size) || !allLower(word) || size < 10 || size > 70) {
            *error = lineError(path, lineNo, "expected \"<word> <size>\"");
            return false;
        }
        const std::string w = upper(word);
        // emplace refuses a known word, so the first entry keeps its size and variant flag. The id
        // is the array length before the pushes, so the four arrays must grow together.
        if (index_.emplace(w, static_cast<int>(words_.size())).second) {
            words_.push_back(w);
            sizes_.push_back(size);
            counts_.push_back(0);
            variant_.push_back(variant ? 1 : 0);
        }
        return true;
    });
}

bool Lexicon::load(const std::string& dataDir, std::string* error) {
    if (!addWords(dataDir + "/words.txt", false, error)) return false;
    if (!addWords(dataDir + "/variants.txt", true, error)) return false;

    const std::string countsPath = dataDir + "/frequencies.txt";
    const bool countsRead = forEachLine(countsPath, error, [&](const std::string& line, int lineNo) {
        std::istringstream fields(line);
        std::string word;
        long count = 0;
        // The upper bound lets the count fit the int it is cast to below.
        if (!(fields >> word >> count) || !allLower(word) || count < 0 || count > 100000000) {
            *error = lineError(countsPath, lineNo, "expected \"<word> <count>\"");
            return false;
        }
        const int id = find(upper(word));
        // A word outside the lists is skipped, one without a line here keeps the 0 from addWords,
        // and a repeated word takes its last count.
        if (id >= 0) counts_[static_cast<size_t>(id)] = static_cast<int>(count);
        return true;
    });
    if (!countsRead) return false;

    // The offensive lists, then our review of their entries.
    std::unordered_set<std::string> listed;
    if (!readWordList(dataDir + "/offensive-naughty-words-en.txt", listed, error)) return false;
    if (!readWordList(dataDir + "/offensive-cuss.txt", listed, error)) return false;
    const std::string reviewPath = dataDir + "/offensive-review.txt";
    const bool reviewRead = forEachLine(reviewPath, error, [&](const std::string& line, int lineNo) {
        if (line.empty() || line[0] == '#') return true;
        std::istringstream fields(line);
        std::string word, cls;
        if (!(fields >> word >> cls) || !allLower(word) ||
            (cls != "clear" && cls != "mild" && cls != "never")) {
            *error = lineError(reviewPath, lineNo, "expected \"<word> clear|mild|never\"");
            return false;
        }
        const std::string w = upper(word);
        // A reviewed word leaves the set whatever its class, so that what remains is unreviewed;
        // "clear" then adds it to neither of the sets below.
        listed.erase(w);
        if (cls == "mild") neverListed_.insert(w);
        if (cls == "never") neverAccepted_.insert(w);
        return true;
    });
    if (!reviewRead) return false;
    // Entries without a review count as "never". This has to follow the review, or the words it
    // cleared would be caught too.
    neverAccepted_.insert(listed.begin(), listed.end());
    if (!readWordList(dataDir + "/function-words.txt", function_, error)) return false;

    const std::string themesPath = dataDir + "/themes.txt";
    return forEachLine(themesPath, error, [&](const std::string& line, int lineNo) {
        if (line.empty() || line[0] == '#') return true;
        const size_t colon = line.find(':');
        if (colon == std::string::npos || colon == 0) {
            *error = lineError(themesPath, lineNo, "expected \"Title: word word ...\"");
            return false;
        }
        Theme theme;
        theme.title = line.substr(0, colon);
        std::istringstream fields(line.substr(colon + 1));
        std::string word;
        while (fields >> word) {
            const std::string w = upper(word);
            const int id = find(w);
            std::string why;
            // The id test comes first because the next two index by id. Only the first reason that
            // applies is reported, and the word is left out of the theme without failing the load.
            if (id < 0)
                why = "not in the word lists";
            else if (sizeOf(id) > 50)
                why = "scowl size " + std::to_string(sizeOf(id));
            else if (countOf(id) < kMinListedCount)
                why = "used " + std::to_string(countOf(id)) + " times";
            else if (isNeverListed(w))
                why = "never listed";
            else if (w.size() < 3)
                why = "too short";
            if (!why.empty()) {
                themeProblems_.push_back(theme.title + ": " + w + " (" + why + ")");
                continue;
            }
            if (std::find(theme.words.begin(), theme.words.end(), w) == theme.words.end())
                theme.words.push_back(w);
        }
        // A theme is kept even when all its words were left out.
        themes_.push_back(std::move(theme));
        return true;
    });
}

int Lexicon::find(const std::string& upperWord) const {
    auto it = index_.find(upperWord);
    return it == index_.end() ? -1 : it->second;
}

// An unknown word gives 0, the same as a known word without a count.
int Lexicon::countOf(const std::string& upperWord) const {
    const int id = find(upperWord);
    return id < 0 ? 0 : countOf(id);
}

// Collects the known words that w could be an inflection of, judged by spelling alone. Each ending
// that fits is cut off and several bases are tried: RUNNING gives RUNN, RUNNE and RUN, and TRIES
// gives TRI, TRIE and TRY through ES. Those found in the index are returned, each once.
std::vector<std::string> Lexicon::basesOf(const std::string& w) const {
    std::vector<std::string> out;
    auto add = [&](const std::string& base) {
        if (base.size() >= 2 && base != w && find(base) >= 0 &&
            std::find(out.begin(), out.end(), base) == out.end())
            out.push_back(base);
    };
    const size_t n = w.size();
    // suffix: the ending; the base is the rest, with E put back, a doubled
    // consonant undone or I turned back to Y.
    auto stems = [&](const char* suffix) {
        if (!endsWith(w, suffix)) return;
        const std::string stem = w.substr(0, n - std::char_traits<char>::length(suffix));
        if (stem.empty()) return;
        add(stem);
        add(stem + "E");
        // Vowels are excluded so that SEEING leads to SEE but not to SE.
        if (stem.size() >= 2 && stem.back() == stem[stem.size() - 2] && !isVowel(stem.back()))
            add(stem.substr(0, stem.size() - 1));
        if (stem.back() == 'I') add(stem.substr(0, stem.size() - 1) + "Y");
    };
    stems("S");
    stems("ES");
    stems("ED");
    stems("D");
    stems("ING");
    stems("ER");
    stems("R");
    stems("EST");
    stems("ST");
    return out;
}

// A word is rare when its count is below kRareInflectionCount and at least one base is used more
// than kRareInflectionRatio times as often. A word without a known base is not rare here, however
// low its count.
bool Lexicon::isRareInflection(const std::string& w) const {
    const int count = countOf(w);
    if (count >= kRareInflectionCount) return false;
    for (const std::string& base : basesOf(w)) {
        if (static_cast<long>(count) * kRareInflectionRatio < countOf(base)) return true;
    }
    return false;
}

// The length test keeps two-letter words such as AS and IS from being cut to a single letter.
bool Lexicon::isInflectedFunctionWord(const std::string& w) const {
    return w.size() > 2 && w.back() == 'S' && function_.count(w.substr(0, w.size() - 1)) != 0;
}

// The id indexes the arrays directly, so the -1 that find returns for an unknown word must be
// ruled out by the caller.
bool Lexicon::isListable(int id) const {
    const std::string& w = words_[static_cast<size_t>(id)];
    if (isVariant(id) || isNeverListed(w) || countOf(id) < kMinListedCount) return false;
    if (isRareInflection(w) || isInflectedFunctionWord(w)) return false;
    return w.size() >= 3;
}

// A rule can only narrow the general test: it adds a cap on size, a floor on the count and, with
// contentOnly, the exclusion of function words.
bool Lexicon::isListable(int id, const WordRule& rule) const {
    if (!isListable(id) || sizeOf(id) > rule.maxSize || countOf(id) < rule.minCount) return false;
    const std::string& w = words_[static_cast<size_t>(id)];
    return !rule.contentOnly || !isFunctionWord(w);
}

}  // namespace levelgen
