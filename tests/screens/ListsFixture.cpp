/*
 * Prepares the list screens for a test, opens them and touches them. Setup runs the base fixture
 * first, then sets the level file, the first-run defaults and the quests probe. The open helpers
 * write the global package and sub-package numbers before they create the scene, then return
 * whatever screen of that type is running.
 */
#include "ListsFixture.h"

#include "app/SavedState.h"
#include "engine/Scene.h"
#include "game/Globals.h"
#include "game/LevelData.h"
#include "ui/Navigator.h"

namespace screentest {

void ListsFixture::SetUp() {
    ScreenFixture::SetUp();
    game::setLevelInfoPath(std::string(QUILLIMAR_TEST_DATA_DIR) + "/Lists.plist");
    app::writeFirstRunDefaults();
    probe(ui::kQuestsScreen);
}

void ListsFixture::probe(const std::string& screenName) {
    // The lambda keeps its own shared pointer, so the counts stay valid even if the registration
    // outlives this fixture.
    auto counts = opened_;
    ui::registerScreen(screenName, [counts, screenName] {
        ++(*counts)[screenName];
        auto scene = engine::Scene::create();
        scene->addChild(std::make_shared<ProbeScreen>(screenName));
        return scene;
    });
}

int ListsFixture::opened(const std::string& screenName) const {
    auto it = opened_->find(screenName);
    // A screen never opened has no entry and counts as 0.
    return it == opened_->end() ? 0 : it->second;
}

std::string ListsFixture::probeOnScreen() {
    auto* screen = runningScreen<ProbeScreen>();
    return screen == nullptr ? "" : screen->name;
}

level_Screen* ListsFixture::openPackage(int L) {
    lavel_int = L;
    show(level_Screen::createScene());
    return runningScreen<level_Screen>();
}

sub_level_Screen* ListsFixture::openSelection(int L, int S) {
    lavel_int = L;
    sub_level_int = S;
    show(sub_level_Screen::createScene());
    return runningScreen<sub_level_Screen>();
}

engine::Vec2 ListsFixture::centreOf(const engine::Node* node) {
    const engine::Rect box = node->getBoundingBox();
    // The bounding box is in the parent's coordinates, so the parent converts it; the node must
    // have one.
    return node->getParent()->convertToWorldSpace({box.midX(), box.midY()});
}

void ListsFixture::drag(const engine::Node* node, float dy, float dx) {
    const engine::Vec2 from = centreOf(node);
    const engine::Vec2 to = from + engine::Vec2(dx, dy);
    touchDown(from);
    touchMove(to);
    touchUp(to);
}

}  // namespace screentest
