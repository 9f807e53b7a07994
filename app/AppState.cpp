#include "app/AppState.h"

bool isMusicOn = true;
bool isSoundOn = true;

namespace app {

void resetAppState() {
    ui::resetScreenMetrics();
    isMusicOn = true;
    isSoundOn = true;
}

}  // namespace app
