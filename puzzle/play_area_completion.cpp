// Completion of a puzzle: the rating, the progress keys, the completion panel
// and the actions that leave the screen.
// Placeholders until the completion lands: each hook does nothing.

#include "puzzle/play_area.h"

void play_area::complate_layer_Create() {}

void play_area::completionPanelTouch(engine::Vec2) {}

void play_area::actionHome() {}

void play_area::actionCompletion() {}

void play_area::actionPuzzleList() {}

void play_area::actionReplay() {}

void play_area::actionNext() {}
