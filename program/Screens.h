#pragma once
// The screens of the game, registered with the navigator (ui/Navigator.h).

namespace program {

// Registers a factory for every screen name of ui/Navigator.h. The launch
// calls it before the first screen; tests that move between screens call it
// in their set-up. Calling it again changes nothing.
void registerScreens();

}  // namespace program
