#pragma once
// The package and puzzle selection screens over a small level file of their
// own (tests/screens/data/Lists.plist), from a fresh installation. The
// quests screen (and, when a test asks, any other screen) is replaced by a
// probe that counts how often it was opened, so a test sees a move by name
// whatever screen is registered there.

#include <map>
#include <memory>
#include <string>

#include "ScreenFixture.h"
#include "engine/Layer.h"
#include "screens/level_Screen.h"
#include "screens/sub_level_Screen.h"

namespace screentest {

// A screen that is nothing but its name.
class ProbeScreen : public engine::Layer {
  public:
    explicit ProbeScreen(std::string name) : name(std::move(name)) {}
    const std::string name;
};

class ListsFixture : public ScreenFixture {
  protected:
    void SetUp() override;

    // Registers a probe under `screenName` in place of the real screen.
    void probe(const std::string& screenName);
    // How often the probed screen was opened.
    int opened(const std::string& screenName) const;
    // The name of the probe on screen, or "" when no probe runs.
    std::string probeOnScreen();

    // A new package screen of package L, on screen.
    level_Screen* openPackage(int L);
    // A new puzzle selection screen of (L, S), on screen.
    sub_level_Screen* openSelection(int L, int S);

    // A finger that goes down at the centre of `node` (a row of a list),
    // moves by (0, dy) and comes up there.
    void drag(const engine::Node* node, float dy, float dx = 0.0f);
    // The world point of the centre of `node`.
    static engine::Vec2 centreOf(const engine::Node* node);

  private:
    std::shared_ptr<std::map<std::string, int>> opened_ = std::make_shared<std::map<std::string, int>>();
};

}  // namespace screentest
