#pragma once
// The level data: the navigation globals that select a puzzle, the
// sub-package titles, the process-wide parsed "LevelInfo.plist", and the
// puzzle model that one puzzle's "Name", "Main_name" and "Hide_String" are
// parsed into.

#include <memory>
#include <string>
#include <vector>

#include "engine/Plist.h"

// --- Navigation globals -------------------------------------------------------
// Package L ("Level_%d"), sub-package S ("Sub_level_%d", 1..8) and puzzle P
// ("sub_level_Sub_%d", 1..20) of the puzzle being shown or chosen. Set by the
// selection screens and the puzzle screen's next-puzzle logic.
extern int lavel_int;
extern int sub_level_int;
extern int Sub_level_sub_int;

// Sub-package titles by S; index 0 is the empty text.
extern const char* const Sub_name_head[9];

// Puts the navigation globals back to their start-up values (all 0) and drops
// the cached level data and any path override (tests).
void resetLevelData();

// --- The level data file ----------------------------------------------------------
// Where the level data is read from: "" (the default) means the bundled
// "LevelInfo.plist" found through engine::fullPathForFilename. Setting it
// (tests, the --level-file option) drops the cached tree.
void setLevelInfoPath(const std::string& path);

// Parses the level data now unless it is already cached. Returns false with a
// one-line message naming the file and the fault (missing, not a plist,
// truncated, not level data) in *error. The game cannot run without it: the
// program calls this at start and stops with the message.
bool loadLevelInfo(std::string* error);

// The parsed level data, kept for the life of the process (the file is
// read-only) and shared by every screen; loads it on first use. Never null:
// when the file cannot be read it is an empty value, so every lookup reads as
// missing (""/0) and nothing crashes.
std::shared_ptr<const engine::PlistValue> levelInfo();

// Lookups in a level data tree; each gives a null value when a step is missing.
// "Levels" -> "Level_%d" (L) -> "Sub_level_%d" (S) -> "sub_level_Sub_%d" (P).
const engine::PlistValue& levelPuzzle(const engine::PlistValue& root, int L, int S, int P);
// "Levels" -> "Level_%d" (L) -> "Sub_level_%d" (S): one sub-package's puzzles.
const engine::PlistValue& levelSubPackage(const engine::PlistValue& root, int L, int S);
// "Levels" -> "Level_%d" (L) -> "size" -> "%d" (S): the package screen's row text.
std::string levelSizeText(const engine::PlistValue& root, int L, int S);
// "Quest" -> "Quest_%d" (q).
const engine::PlistValue& levelQuest(const engine::PlistValue& root, int q);
// The "Daily" day key "%d%d%d" of (Y, M, D), e.g. 118214 for (118, 2, 14).
std::string dailyDayKey(int Y, int M, int D);
// "Daily" -> dailyDayKey(Y, M, D) -> "%d" (L).
const engine::PlistValue& levelDaily(const engine::PlistValue& root, int Y, int M, int D, int L);

// --- One puzzle ---------------------------------------------------------------
// The in-memory model of one puzzle. The puzzle screen fills a fresh model with
// string_TO_Char, word_get_Plist and word_get_hide, in this order, once per build.
struct PuzzleModel {
    static constexpr int kLetterBuffer = 68;  // letters kept of "Name"
    static constexpr int kMaxWords = 10;      // word slots
    static constexpr int kMaxEntries = 200;   // listed + hidden words the words list holds

    std::string letter_text;                         // "Name" as read
    char letters[kLetterBuffer] = {};                // its first 68 characters
    int grid_side = 0;                               // N; 0 until a supported "Name" is read
    int cell_count = 0;                              // N x N, set by the caller
    std::vector<std::string> words;                  // listed words in file order, index 0..W-1
    char word_slots[kMaxWords][kLetterBuffer] = {};  // the same words, at most 67 characters each
    int main_word_count = 0;                         // W
    std::vector<std::string> hidden_words;  // hidden words in file order, none equal to a listed word
    int hide_word_count = 0;                // H

    // Keeps "Name", copies up to 68 characters and sets N for lengths 1, 4, 9,
    // ..., 64. Any other length (including 81 and 100, which the letter buffer
    // cannot hold) leaves N as it was.
    void string_TO_Char(const std::string& text);
    // Splits "Main_name" at "*" into the words; W = number of "*" + 1 (an empty
    // text gives W = 0). Only the first 10 words are kept, the number of slots.
    void word_get_Plist(const std::string& text);
    // Splits "Hide_String" at "," into the hidden words, dropping any equal to
    // a listed word (ignoring case) and empty ones, so an empty text gives
    // H = 0. Keeps at most 200 - W of them, the words list's capacity.
    void word_get_hide(const std::string& text);

    // The row capacity handed to the word-box builder: N = 2 or 3 gives N x N,
    // 4 or 5 gives 10, 6 or 7 gives 14, 8 gives 16, any other N gives 0.
    int miniBoxCount() const;
    // The tile picture number 1..26 of cell k (1..N x N), 0 when cell k holds
    // no letter A-Z/a-z.
    int letterNumber(int k) const;
};

// The tile picture number of a character: 1..26 for A-Z and a-z, else 0.
int letterNumberOf(char c);

// The number of rows the word-box builder lays the words out in: each row takes
// the next word and also the one after it when their lengths add up to at most
// `perRow`.
int miniBoxRowCount(const std::vector<std::string>& words, int perRow);
