#pragma once
// The home, splash and loading screens from a fresh process state: the
// engine fixture (headless backend, bundled assets, simulated time), an empty
// in-memory store, every game global at its start-up value, a chosen local
// date, a recording game-services plug-in (signed out) and a recording host.

#include <ctime>
#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "common/RecordingGameServices.h"
#include "common/RecordingHost.h"
#include "engine/Node.h"
#include "screens/Main_Screen.h"

class play_area;

namespace screentest {

class ScreenFixture : public testsupport::EngineFixture {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Restarts the simulated wall clock at local noon of the date (month 1-12).
    static void setToday(int year, int month, int day);

    // Shows a new home screen and waits until its entrance has ended (2.5 s).
    Main_Screen* openHome();
    // Taps the centre of the node's box.
    void tapNode(const engine::Node* node);
    void pressBack();

    // The screen layer of the running scene when it is a T, else nullptr.
    template <class T>
    T* runningScreen() {
        auto* scene = director().getRunningScene();
        if (scene == nullptr || scene->getChildrenCount() == 0) return nullptr;
        return dynamic_cast<T*>(scene->getChildren().front().get());
    }

    static void setInt(const std::string& key, int value);
    static int getInt(const std::string& key);

    // Picture names of the node's sprite children, in order, each with "!"
    // appended when the sprite is hidden.
    static std::vector<std::string> childPictures(const engine::Node* node);

    // Traces every word of the puzzle screen, one found word at a time (in
    // whatever order the grid allows), waiting 2 s after each. Fails the test
    // when no unfound word can be traced on the current grid.
    void solve(play_area* screen);

    RecordingGameServices* services = nullptr;  // owned by PlayServiceBridge
    RecordingHost* host = nullptr;              // owned by the host installation
};

}  // namespace screentest
