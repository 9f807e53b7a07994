#pragma once
// The player bot (`quillimar --headless --autoplay all|N`): plays the game
// through touches only, as a player would, frame by frame in simulated time.
//
// From the home screen it presses Play, closes the first-play help, and
// solves each puzzle: the order of the words comes from the level check's
// search under gravity, and each word is dragged through its tiles' current
// positions read from the puzzle screen's scene. It waits out the loading
// screen, presses Next on the completion panel and the package panel's
// button after a sub-package's last puzzle, and goes on until the position
// has wrapped from the last package the home screen reaches back to the
// first (all), or until N puzzles are finished and the next one is up.
//
// Along the way it checks what a player relies on, counted by itself:
//   - every puzzle can be finished (each word of its order found by a drag);
//   - no saved progress key ("level_info_%d", every sub-package's highest
//     unlocked puzzle) ever goes backwards;
//   - the hint balance equals the balance at the start plus the hints the bot
//     earned minus those it spent (it earns and spends none);
//   - the word total equals the words it found; the achievements of the first
//     completion, of the word totals and of reaching a package are sent when
//     their rule is met and never before.
// Each broken rule is one line in the report.

#include <ostream>
#include <string>
#include <vector>

#include "program/Script.h"

namespace program {

struct AutoplayReport {
    int puzzles = 0;                  // puzzles finished
    int subPackages = 0;              // sub-packages finished (their last puzzle)
    int words = 0;                    // listed words found
    double seconds = 0;               // simulated time
    bool wrapped = false;             // the position came back to the first package
    std::vector<std::string> broken;  // one line per broken rule, or why the bot is stuck
};

// Plays from the launch that has just run (the splash showing) with `host`
// driving the frames; `puzzles` = 0 plays the whole progression. Progress
// lines go to `log`. True when nothing was broken.
bool runAutoplay(ScriptHost& host, int puzzles, AutoplayReport& report, std::ostream& log);

}  // namespace program
