/*
 * Plays two quarter-second moves in sequence on a node and checks that it ends idle at (100, 100),
 * then checks that a label outside the scene still measures its text from the font.
 */
#include "common/EngineFixture.h"
#include "engine/Action.h"
#include "engine/Label.h"
#include "engine/Sprite.h"

using namespace engine;

class Smoke : public testsupport::EngineFixture {};

TEST_F(Smoke, MovesAndMeasures) {
    auto scene = Scene::create();
    auto* n = scene->addChild(Node::create());
    n->runAction(sequence({moveTo(0.25f, {100, 0}), moveTo(0.25f, {100, 100})}));
    show(scene);
    step(29);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(n->getPosition(), Vec2(100, 100));
    auto label = Label::createWithTTF("Hello", "Cubano-Regular.ttf", 40);
    EXPECT_GT(label->getContentSize().width, 50);
    EXPECT_GT(label->getContentSize().height, 30);
}
