/*
 * Builds a panel as one tree, the dimmed cover first and the board after it, with a single touch
 * listener on the overlay that turns the place of a release into a button index. The caller adds
 * the overlay to a scene. From then on the panel is found by its name among the scene's visible
 * children, so hiding it already counts as closing it.
 */
#include "host/HostPanel.h"

#include <algorithm>
#include <cctype>

#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Input.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "ui/Button.h"
#include "ui/Layout.h"

namespace host {

HostPanel makeHostPanel(const std::string& name, const std::string& title, const std::string& text,
                        const std::vector<std::string>& buttonLabels, std::function<void(size_t)> onButton) {
    HostPanel made;
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    made.overlay = engine::Layer::create();
    made.overlay->setName(name);
    made.overlay->addChild(engine::ColorLayer::create(engine::Color4B{0, 0, 0, 150}));

    auto panel = engine::Sprite::create("blank_POPUP.png");
    panel->setPosition(visible.width / 2, visible.height / 2);
    const engine::Size p = panel->getContentSize();

    std::string capitals = title;
    // toupper is undefined for negative values other than EOF, so the bytes go through unsigned
    // char.
    std::transform(capitals.begin(), capitals.end(), capitals.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    auto heading = engine::Label::createWithTTF(capitals, ui::kFont, 40);
    heading->enableShadow(engine::Color4B{60, 20, 5, 255}, engine::Vec2(0, -3), 2);
    heading->setPosition(p.width / 2, p.height - 54);
    // On one line within the ribbon's face.
    constexpr float kRibbonFace = 250.0f;
    const float width = heading->getContentSize().width;
    // This only shrinks: a heading 500 wide gets scale 0.5, one 200 wide stays as it is.
    if (width > kRibbonFace) heading->setScale(kRibbonFace / width);
    panel->addChild(heading);

    // The text stands between the title and the buttons.
    const float top = p.height - 100, bottom = p.height * 0.24f + 45;
    auto message = engine::Label::createWithTTF(text, ui::kFont, 30, engine::Size(p.width - 80, 0),
                                                engine::TextHAlign::Center);
    message->setTextColor(ui::kBrown);
    const float height = message->getContentSize().height;
    // The text is already wrapped to the board's width, so a tall one is scaled as a whole. On a
    // board 500 high the space runs from 165 to 400, and a text 470 high gets 235 / 470 = 0.5.
    if (height > top - bottom) message->setScale((top - bottom) / height);
    message->setPosition(p.width / 2, (top + bottom) / 2);
    panel->addChild(message);

    const float n = static_cast<float>(buttonLabels.size());
    for (size_t i = 0; i < buttonLabels.size(); ++i) {
        auto button = engine::Sprite::create("yellow_box.png");
        button->setScale(1.35f);
        // Spreads the row evenly around the middle: two buttons stand at -115 and +115 from it, a
        // single one exactly on it.
        button->setPosition(p.width / 2 + (static_cast<float>(i) - (n - 1) / 2) * 230.0f, p.height * 0.24f);
        auto label = engine::Label::createWithTTF(buttonLabels[i], ui::kFont, 26);
        label->setTextColor(ui::kBrown);
        const engine::Size size = button->getContentSize();
        label->setPosition(size.width / 2, size.height / 2 + 2);
        button->addChild(label);
        made.buttons.push_back(panel->addChild(button));
    }
    made.overlay->addChild(panel);

    // Every touch is the panel's; the buttons act on release (a desktop
    // dialog: no press animation and no lock).
    auto listener = std::make_shared<engine::TouchListener>();
    listener->swallowTouches = true;
    listener->onTouchBegan = [](const engine::Touch&) { return true; };
    // Plain pointers are enough, since the buttons live in the tree that carries this listener. A
    // shared pointer to the overlay could make the overlay keep itself alive.
    listener->onTouchEnded = [buttons = made.buttons,
                              onButton = std::move(onButton)](const engine::Touch& touch) {
        for (size_t i = 0; i < buttons.size(); ++i)
            if (ui::hits(buttons[i], touch.getLocation())) {
                onButton(i);
                return;
            }
    };
    made.overlay->addTouchListener(listener);
    return made;
}

engine::Node* openHostPanel(const std::string& name) {
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    if (!scene) return nullptr;
    // Looks at direct children only, and skips a panel that is hidden but not yet removed.
    for (const auto& child : scene->getChildren())
        if (child->getName() == name && child->isVisible()) return child.get();
    return nullptr;
}

void closeHostPanel(engine::Node& panel) {
    panel.setVisible(false);
    // Removing the node right here could destroy the listener whose handler is still running.
    panel.runAction(engine::removeSelf());
}

}  // namespace host
