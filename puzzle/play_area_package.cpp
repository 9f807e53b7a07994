// Package completion: the move to the next sub-package and the package panel.
// Placeholders until the package completion lands: each hook does nothing.

#include "puzzle/play_area.h"

void play_area::packagePanelTouch(engine::Vec2) {}

void play_area::actionNextSubPackage() {}
