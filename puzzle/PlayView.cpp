#include "puzzle/PlayView.h"

namespace puzzle {

int barButtonCode(int tag) {
    switch (tag) {
        case 1:
            return 5;  // next puzzle
        case 2:
            return 20;  // undo
        case 3:
            return 30;  // reset
        case 6:
            return 50;  // help chooser
        case 7:
            return 2;  // words list
        default:
            return -1;  // 4 Shop and 5 Hints act at once
    }
}

}  // namespace puzzle
