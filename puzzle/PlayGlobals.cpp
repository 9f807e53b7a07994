/*
 * Holds the three flags the puzzle screens share and clears them together.
 */
#include "puzzle/PlayGlobals.h"

bool issubPopupOpen = false;
bool Shop_open = false;
bool UpdateBool = false;

void resetPlayGlobals() {
    issubPopupOpen = false;
    Shop_open = false;
    UpdateBool = false;
}
