#pragma once
// Messages to the player where the platform cannot show its own message box
// (no dialogs under this display): the game's own panel over the running
// screen, in the look of the exit dialog (host/HostPanel.h), with the title,
// the message and an "OK" button. OK, the back key or Return closes it; the
// keys are the panel's while it is open. A message that comes while one is
// open waits behind it and shows when it is closed. A message stays until
// the player closes it: one that comes before the first screen shows over it,
// and one whose screen goes away shows again over the next.

#include <string>

namespace host {

// Name of the panel's node among the running scene's children.
inline constexpr const char* kMessagePanelName = "MessagePanel";

void showMessagePanel(const std::string& title, const std::string& message);
bool isMessagePanelOpen();

}  // namespace host
