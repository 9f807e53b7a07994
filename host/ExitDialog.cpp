#include "host/ExitDialog.h"

#include <memory>

#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Input.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "ui/Button.h"
#include "ui/Layout.h"

namespace host {
namespace {

engine::Node* openDialog(engine::Scene& scene) {
    for (const auto& child : scene.getChildren())
        if (child->getName() == kExitDialogName && child->isVisible()) return child.get();
    return nullptr;
}

engine::Sprite* addButton(engine::Node& panel, const char* text, engine::Vec2 at) {
    auto button = engine::Sprite::create("yellow_box.png");
    button->setScale(1.35f);
    button->setPosition(at);
    auto label = engine::Label::createWithTTF(text, ui::kFont, 26);
    label->setTextColor(ui::kBrown);
    const engine::Size size = button->getContentSize();
    label->setPosition(size.width / 2, size.height / 2 + 2);
    button->addChild(label);
    return panel.addChild(button);
}

}  // namespace

bool isExitDialogOpen() {
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    return scene && openDialog(*scene);
}

void toggleExitDialog() {
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    if (!scene) return;
    if (engine::Node* open = openDialog(*scene)) {
        // Hidden at once so a second request in the same frame opens a new one;
        // removed on the next step, since this may run inside its own listener.
        open->setVisible(false);
        open->runAction(engine::removeSelf());
        return;
    }

    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    auto overlay = engine::Layer::create();
    overlay->setName(kExitDialogName);
    overlay->addChild(engine::ColorLayer::create(engine::Color4B{0, 0, 0, 150}));

    auto panel = engine::Sprite::create("blank_POPUP.png");
    panel->setPosition(visible.width / 2, visible.height / 2);
    const engine::Size p = panel->getContentSize();

    auto title = engine::Label::createWithTTF("QUIT?", ui::kFont, 40);
    title->enableShadow(engine::Color4B{60, 20, 5, 255}, engine::Vec2(0, -3), 2);
    title->setPosition(p.width / 2, p.height - 54);
    panel->addChild(title);

    auto message =
        engine::Label::createWithTTF("Leave Quillimar now?\nYour progress is saved.", ui::kFont, 30,
                                     engine::Size(p.width - 80, 0), engine::TextHAlign::Center);
    message->setTextColor(ui::kBrown);
    message->setPosition(p.width / 2, p.height * 0.58f);
    panel->addChild(message);

    engine::Sprite* quit = addButton(*panel, "Quit", engine::Vec2(p.width / 2 - 115, p.height * 0.24f));
    engine::Sprite* stay = addButton(*panel, "Play on", engine::Vec2(p.width / 2 + 115, p.height * 0.24f));
    overlay->addChild(panel);

    // The dialog takes every touch while it is open; a button acts on release
    // (a desktop dialog: no press animation and no lock).
    auto listener = std::make_shared<engine::TouchListener>();
    listener->swallowTouches = true;
    listener->onTouchBegan = [](const engine::Touch&) { return true; };
    listener->onTouchEnded = [quit, stay](const engine::Touch& touch) {
        if (ui::hits(quit, touch.getLocation())) {
            engine::Director::getInstance().end();
        } else if (ui::hits(stay, touch.getLocation())) {
            toggleExitDialog();
        }
    };
    overlay->addTouchListener(listener);
    scene->addChild(std::move(overlay), 100000);
}

}  // namespace host
