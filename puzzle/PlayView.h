#pragma once
// The fixed look of the puzzle screens' bottom bar: its table of buttons.
// (Placing, fonts and colours come from the screen kit, ui/Layout.h.)

#include "engine/Geometry.h"

namespace puzzle {

// One button of the bottom bar (numbers 1..5 along the bottom, 7 the words
// button at the top). Its tag is its number; button 1 turns into the help
// button (tag 6).
struct BarButtonSpec {
    int number;
    const char* label;
    float x, y;                  // design place (view-scaled; the words button also minus LD)
    engine::Vec2 labelPosition;  // in the button's space
};
inline constexpr BarButtonSpec kBarButtons[] = {
    {1, "Next", 75, 50, {45, 110}},  {2, "Undo", 195, 50, {45, 110}},  {3, "Reset", 315, 50, {45, 110}},
    {4, "Shop", 435, 50, {45, 110}}, {5, "Hints", 555, 50, {25, 110}}, {7, "", 575, 1075, {45, 110}},
};
inline constexpr int kHelpButtonTag = 6;

// The dispatcher code a bar button's tag sets, or -1 for the buttons that act
// at once (4 Shop, 5 Hints).
int barButtonCode(int tag);

}  // namespace puzzle
