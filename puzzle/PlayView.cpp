#include "puzzle/PlayView.h"

#include "app/AppState.h"

namespace puzzle {

engine::Vec2 viewPoint(float x, float y) {
    return {ViewResolutionSize.width / 640.0f * x, ViewResolutionSize.height / 1136.0f * y};
}

engine::Vec2 viewPointTop(float x, float y) {
    return viewPoint(x, y) - engine::Vec2(0.0f, LongdeviceScaleYDiff);
}

engine::Vec2 viewPointTopHalf(float x, float y) {
    return viewPoint(x, y) - engine::Vec2(0.0f, LongdeviceScaleYDiff / 2.0f);
}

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
