/*
 * Asks whether to leave the game and keeps no flag of its own: the dialog counts as open while the
 * running scene has a visible child with its name.
 */
#include "host/ExitDialog.h"

#include "engine/Director.h"
#include "engine/Scene.h"
#include "host/HostPanel.h"

namespace host {

bool isExitDialogOpen() {
    return openHostPanel(kExitDialogName) != nullptr;
}

void toggleExitDialog() {
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    if (!scene) return;
    if (engine::Node* open = openHostPanel(kExitDialogName)) {
        closeHostPanel(*open);
        return;
    }
    // "Quit" ends the frame loop, "Play on" closes the dialog.
    HostPanel dialog =
        makeHostPanel(kExitDialogName, "Quit?", "Leave Quillimar now?\nYour progress is saved.",
                      {"Quit", "Play on"}, [](size_t button) {
                          // The index follows the label order above, so 0 is "Quit". For the other
                          // button the dialog is still visible, so toggling closes it.
                          if (button == 0)
                              engine::Director::getInstance().end();
                          else
                              toggleExitDialog();
                      });
    scene->addChild(std::move(dialog.overlay), 100000);
}

}  // namespace host
