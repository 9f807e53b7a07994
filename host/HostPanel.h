#pragma once
// The look of the desktop host's own panels, shown where the platform has no
// dialogs of its own (the exit question, messages to the player): a dimmed
// cover over the running screen, the popup board in the middle with a title,
// a text and a row of yellow buttons. The panel takes every touch while it is
// open; what its buttons do is its owner's.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Layer.h"
#include "engine/Sprite.h"

namespace host {

struct HostPanel {
    std::shared_ptr<engine::Layer> overlay;  // named, not yet added to a scene
    std::vector<engine::Sprite*> buttons;    // in the order of their labels
};

// `title` is shown in capitals on the board's ribbon, and a text too long
// for the board, smaller so that it fits. `onButton(i)` runs when a touch ends on button i.
HostPanel makeHostPanel(const std::string& name, const std::string& title, const std::string& text,
                        const std::vector<std::string>& buttonLabels, std::function<void(size_t)> onButton);

// The running scene's visible child named `name`, or null.
engine::Node* openHostPanel(const std::string& name);
// Hides the panel at once (so the next one may open in the same frame) and
// removes it on the next step (this may run inside its own listener).
void closeHostPanel(engine::Node& panel);

}  // namespace host
