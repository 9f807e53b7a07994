/*
 * Defines the save-notice flag and puts shared launch globals back.
 */
#include "app/AppState.h"

namespace app {

bool saveProblemTold = false;

void resetAppState() {
    saveProblemTold = false;
    ui::resetScreenMetrics();
    isMusicOn = true;
    isSoundOn = true;
}

}  // namespace app
