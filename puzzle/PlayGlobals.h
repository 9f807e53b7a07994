#pragma once
// Process-wide state of the puzzle screens that other screens read or write:
// the popup flag of the action dispatcher and the shop handshake.

// True while a popup (completion panel, words list, help, video offer,
// package panel) covers a puzzle screen; board and bar touches are ignored then.
extern bool issubPopupOpen;
// True while the shop screen is pushed over a puzzle screen; the puzzle
// screen ignores touch downs meanwhile. The shop clears it when it pops.
extern bool Shop_open;
// Set by the shop when the hint balance may have changed; the puzzle screen's
// `UpdateHintLabal` poll clears it and rebuilds the hint counter.
extern bool UpdateBool;

// Puts the three globals back to their start-up values (false), so that a
// test can start from a fresh process state.
void resetPlayGlobals();
