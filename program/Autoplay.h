#pragma once
// The player bot (`quillimar --headless --autoplay all|N|daily`): plays the
// game through touches only, as a player would, frame by frame in simulated
// time.
//
// From the home screen it presses Play, closes the first-play help, and
// solves each puzzle: the order of the words comes from the level check's
// search under gravity, and each word is dragged through its tiles' current
// positions read from the puzzle screen's scene. Some puzzles it solves with
// a few missed traces first (a tap on one tile), so that every rating comes
// up, and plays a one-star puzzle again at once through the completion
// panel's replay, without a miss. In every tenth puzzle it takes its first
// two words back by Undo, in every tenth other one it restarts by Reset
// after the first word; the board must then stand as it began. It waits out the loading screen, presses
// Next on the completion panel and the package panel's button after a
// sub-package's last puzzle.
//
// The whole route (all): Easy, Normal and Hard until the position wraps back
// to Easy; then the package panel's close, the package screen's back, and
// home's Play, which continues in Extreme; Extreme's last sub-package leads
// on to Variety through the package panel's Next. On entering each of the two
// it goes back once through the puzzle selection to the package screen
// (which must show the package open) and in again by its rows. After
// Variety, back home; Play once more (with every package complete it must
// still open a puzzle) and back home through the puzzle selection and the
// package screen; then the day's daily puzzles on three days in a row (a
// day passes on the simulated clock before the home screen is built again):
// each open daily puzzle once with its gift, and the first of each day again
// (no gift); on the first day daily puzzle 3 is first left unsolved (one
// word, the back key, which does nothing there, and the top back button). N plays N package puzzles from
// Play; daily plays today's open daily puzzles.
//
// Along the way it checks what a player relies on, counted by itself:
//   - every puzzle can be finished (each word of its order found by a drag);
//   - no saved progress key ("level_info_%d", every sub-package's highest
//     unlocked puzzle, the daily ratings of the days played) ever goes back;
//   - the hint balance equals the balance at the start plus the hints the bot
//     earned (a sub-package's first completion, the daily gift) minus those
//     it spent (now and then one hint by the Hints button: paid on a puzzle
//     never completed, free on a replay); a completion with a hint is not
//     hint-free;
//   - the rating of each completion follows its attempts, the star and medal
//     totals are the sum of the bot's own ratings, and the daily rating keys
//     keep the best;
//   - the word total equals the words it found; the achievements of the first
//     completion, of the star, medal and word totals, of reaching a package
//     and of the sub-package panels are sent when their rule is met and never
//     before; the daily gift comes once per daily puzzle and day, at its first
//     solve; a daily puzzle sends no achievement and changes no quest or
//     leaderboard counter.
// Each broken rule is one line in the report.

#include <ostream>
#include <string>
#include <vector>

#include "program/Script.h"

namespace program {

// The `--autoplay daily` run: today's open daily puzzles only.
inline constexpr int kAutoplayDaily = -1;

struct AutoplayReport {
    int puzzles = 0;                  // package puzzles finished for the first time
    int replays = 0;                  // package puzzles finished again (by the panel's replay)
    int subPackages = 0;              // sub-packages finished (their last puzzle)
    int dailies = 0;                  // daily puzzles finished (replays included)
    int days = 0;                     // days whose daily puzzles were played
    int words = 0;                    // listed words found
    double seconds = 0;               // simulated time
    bool wrapped = false;             // the position came back to the first package
    std::vector<std::string> broken;  // one line per broken rule, or why the bot is stuck
};

// Plays from the launch that has just run (the splash showing) with `host`
// driving the frames; `puzzles` = 0 plays the whole route, N > 0 that many
// package puzzles, kAutoplayDaily today's daily puzzles. Progress lines go to
// `log`. True when nothing was broken.
bool runAutoplay(ScriptHost& host, int puzzles, AutoplayReport& report, std::ostream& log);

}  // namespace program
