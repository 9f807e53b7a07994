#pragma once
// The level data file "LevelInfo.plist": where it is read from, the parsed
// tree shared by every screen, and the lookups of its puzzles ("Levels"),
// quests ("Quest") and daily puzzles ("Daily"). The navigation globals that
// select a puzzle are in game/Globals.h.

#include <memory>
#include <string>

#include "engine/Plist.h"

namespace game {

// Where the level data is read from: "" (the default) means the bundled
// "LevelInfo.plist" found through engine::fullPathForFilename. Setting it
// (tests, the --level-file option) drops the cached tree.
void setLevelInfoPath(const std::string& path);

// Drops the cached tree and any path override (part of resetGameState).
void dropLevelInfo();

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

}  // namespace game
