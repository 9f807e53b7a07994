#pragma once
// The desktop host's own exit dialog, for a platform that cannot show a
// native one: a small panel over the running screen that asks whether to
// leave the game. "Quit" ends the frame loop (the save is
// already committed: every write of the game is flushed when it is made);
// "Play on", or asking for the dialog again (the back key), closes it.

namespace host {

// Name of the dialog's node among the running scene's children.
inline constexpr const char* kExitDialogName = "ExitDialog";

// Opens the dialog over the running scene, or closes it when it is open.
void toggleExitDialog();
bool isExitDialogOpen();

}  // namespace host
