/*
 * Defines the shared globals and the function that restores them. Each start-up value of a mutable
 * global stands twice, in its definition and in resetGameState, so a new global or a changed
 * default must be entered in both places to keep tests starting from the launch state.
 */
#include "game/Globals.h"

#include "game/LevelData.h"

int lavel_int = 0;
int sub_level_int = 0;
int Sub_level_sub_int = 0;

const char* const Sub_name_head[9] = {"",          "Learner",    "Moderator",  "Smart", "Intelligent",
                                      "Brillient", "Proficient", "Specialist", "Genius"};

int AdWhichDisplay = 0;
int Quest_level_int = 0;

int daily_level = 0;
int daily_year = 0;
int daily_month = 0;
int daily_date = 0;
int daily_unlock[4] = {0, 1, 0, 0};

bool issubPopupOpen = false;
bool Shop_open = false;
bool UpdateBool = false;
bool isShareRunning = false;
bool isMusicOn = true;
bool isSoundOn = true;

namespace game {

void resetGameState() {
    lavel_int = 0;
    sub_level_int = 0;
    Sub_level_sub_int = 0;
    AdWhichDisplay = 0;
    Quest_level_int = 0;
    daily_level = 0;
    daily_year = 0;
    daily_month = 0;
    daily_date = 0;
    // Set element by element because a built-in array cannot be assigned as a whole.
    daily_unlock[0] = 0;
    daily_unlock[1] = 1;
    daily_unlock[2] = 0;
    daily_unlock[3] = 0;
    issubPopupOpen = false;
    Shop_open = false;
    UpdateBool = false;
    isShareRunning = false;
    isMusicOn = true;
    isSoundOn = true;
    dropLevelInfo();
}

}  // namespace game
