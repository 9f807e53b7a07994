#include "app/AppState.h"

namespace app {

void resetAppState() {
    ui::resetScreenMetrics();
    isMusicOn = true;
    isSoundOn = true;
}

}  // namespace app
