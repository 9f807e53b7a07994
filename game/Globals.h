#pragma once
// The process-wide globals through which the screens pass what they need to
// each other: which puzzle, package, quest or daily puzzle comes next, and the
// flags one screen raises while another is over it or busy. Every screen reads
// and writes them on the main thread; nothing here is saved (the saved state
// lives in the key-value store, see game/Progress.h).

// --- Navigation ------------------------------------------------------------------
// Package L ("Level_%d"), sub-package S ("Sub_level_%d", 1..8) and puzzle P
// ("sub_level_Sub_%d", 1..20) of the puzzle being shown or chosen. Set by the
// selection screens, the home screen's Play and the puzzle screen's next and
// move-on logic.
extern int lavel_int;
extern int sub_level_int;
extern int Sub_level_sub_int;

// Sub-package titles by S; index 0 is the empty text.
extern const char* const Sub_name_head[9];

// Where the loading screen goes when its bar is full: 1 = replace the running
// scene by the package screen of `lavel_int`; any other value = pop the
// loading screen, showing the screen underneath again. Whoever opens the
// loading screen sets it first (1 from the home screen's package buttons, 2
// from the puzzle completion, which pushes it).
extern int AdWhichDisplay;

// Where the quests screen returns to when it closes; set by the screen that
// opens it (0 until then).
extern int Quest_level_int;

// The daily puzzle chosen in the home screen's daily panel, 1 to 3.
extern int daily_level;
// The folded calendar day that selects the daily puzzles and their saved
// ratings: the year is always 118, the month is folded to 1, 2 or 3
// (daily::foldMonth), the date is the day of the month 1 to 31.
extern int daily_year;
extern int daily_month;
extern int daily_date;
// Index 1 to 3: 1 when that daily puzzle is open. Index 1 starts open; the
// home screen only ever opens the others, nothing closes them while the
// process lives.
extern int daily_unlock[4];

// --- Shared flags ------------------------------------------------------------------
// True while a popup (completion panel, words list, help, video offer,
// package panel, a home-screen panel) covers a screen; board and bar touches
// are ignored then.
extern bool issubPopupOpen;
// True while the shop screen is pushed over a puzzle screen; the puzzle
// screen ignores touch downs meanwhile. The shop clears it when it pops.
extern bool Shop_open;
// Set by the shop when the hint balance may have changed; the puzzle screen's
// `UpdateHintLabal` poll clears it and rebuilds the hint counter.
extern bool UpdateBool;
// True while a picture share is under way: set by the puzzle screen when it
// starts one, cleared by CommanBridge::shareDone (the host's end-of-share
// callback). The puzzle and home screens ignore their buttons meanwhile.
extern bool isShareRunning;

// The audio switches, mirrors of the stored bools "isMusicOn" and "isSoundOn";
// both true before launch. Changed only through GameApplication::setMusicStatus
// and setSoundStatus; CommanBridge::volumeOn reads them when the host gives
// the sound back.
extern bool isMusicOn;
extern bool isSoundOn;

namespace game {

// Puts every global above back to its start-up value and drops the cached
// level data with any path override (game/LevelData.h), so that a test starts
// from a fresh process state.
void resetGameState();

}  // namespace game
