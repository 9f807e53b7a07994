#include "tools/levelgen/Lexicon.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace levelgen {

namespace {

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool allLower(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

bool readOffensive(const std::string& path, std::unordered_set<std::string>& into, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        *error = path + ": cannot open the file";
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        if (!allLower(line)) {
            *error = path + ": \"" + line + "\" is not a lower-case a-z word";
            return false;
        }
        into.insert(upper(line));
    }
    return true;
}

}  // namespace

bool isEverydayTwoLetterWord(const std::string& w) {
    static const std::unordered_set<std::string> kWords = {
        "AM", "AN", "AS", "AT", "BE", "BY", "DO", "GO", "HE", "IF", "IN", "IS", "IT",
        "ME", "MY", "NO", "OF", "OH", "ON", "OR", "SO", "TO", "UP", "US", "WE"};
    return kWords.count(w) != 0;
}

bool Lexicon::load(const std::string& dataDir, std::string* error) {
    const std::string wordsPath = dataDir + "/words.txt";
    std::ifstream in(wordsPath);
    if (!in) {
        *error = wordsPath + ": cannot open the file";
        return false;
    }
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        std::istringstream fields(line);
        std::string word;
        int size = 0;
        if (!(fields >> word >> size) || !allLower(word) || size < 10 || size > 70) {
            *error = wordsPath + ":" + std::to_string(lineNo) + ": expected \"<word> <size>\"";
            return false;
        }
        const std::string w = upper(word);
        if (index_.emplace(w, static_cast<int>(words_.size())).second) {
            words_.push_back(w);
            sizes_.push_back(size);
        }
    }
    if (!readOffensive(dataDir + "/offensive-naughty-words-en.txt", offensive_, error)) return false;
    if (!readOffensive(dataDir + "/offensive-cuss.txt", offensive_, error)) return false;
    if (!readOffensive(dataDir + "/offensive-extra.txt", offensive_, error)) return false;

    const std::string themesPath = dataDir + "/themes.txt";
    std::ifstream themes(themesPath);
    if (!themes) {
        *error = themesPath + ": cannot open the file";
        return false;
    }
    lineNo = 0;
    while (std::getline(themes, line)) {
        ++lineNo;
        if (line.empty() || line[0] == '#') continue;
        const size_t colon = line.find(':');
        if (colon == std::string::npos || colon == 0) {
            *error = themesPath + ":" + std::to_string(lineNo) + ": expected \"Title: word word ...\"";
            return false;
        }
        Theme theme;
        theme.title = line.substr(0, colon);
        std::istringstream fields(line.substr(colon + 1));
        std::string word;
        while (fields >> word) {
            const std::string w = upper(word);
            const int id = find(w);
            if (id < 0 || !isListable(id)) continue;
            if (std::find(theme.words.begin(), theme.words.end(), w) == theme.words.end())
                theme.words.push_back(w);
        }
        themes_.push_back(std::move(theme));
    }
    return true;
}

int Lexicon::find(const std::string& upperWord) const {
    auto it = index_.find(upperWord);
    return it == index_.end() ? -1 : it->second;
}

bool Lexicon::isOffensive(const std::string& w) const {
    if (offensive_.count(w)) return true;
    if (w.size() > 1 && w.back() == 'S' && offensive_.count(w.substr(0, w.size() - 1))) return true;
    if (w.size() > 2 && w.compare(w.size() - 2, 2, "ES") == 0 && offensive_.count(w.substr(0, w.size() - 2)))
        return true;
    return false;
}

bool Lexicon::isComparative(const std::string& w) const {
    auto known = [&](const std::string& stem) { return stem.size() >= 4 && find(stem) >= 0; };
    const size_t n = w.size();
    if (n > 4 && w.compare(n - 4, 4, "IEST") == 0 && known(w.substr(0, n - 4) + "Y")) return true;
    if (n > 3 && w.compare(n - 3, 3, "IER") == 0 && known(w.substr(0, n - 3) + "Y")) return true;
    if (n > 3 && w.compare(n - 3, 3, "EST") == 0) {
        if (known(w.substr(0, n - 3))) return true;                                   // BRIEFEST
        if (n > 5 && w[n - 4] == w[n - 5] && known(w.substr(0, n - 4))) return true;  // FLATTEST
    }
    return false;
}

bool Lexicon::isListable(int id) const {
    const std::string& w = words_[static_cast<size_t>(id)];
    if (sizes_[static_cast<size_t>(id)] > 35 || isOffensive(w) || isComparative(w)) return false;
    return w.size() >= 3 || isEverydayTwoLetterWord(w);
}

}  // namespace levelgen
