/*
 * Builds the backdrop, the halo and the scrolling list on a given screen, then answers questions
 * about touches on that list. The struct from build() holds plain pointers to nodes in the
 * screen's tree, so it may be used only while those nodes live.
 */
#include "screens/SelectionList.h"

#include <cmath>

#include "engine/Action.h"
#include "ui/Layout.h"
#include "ui/Metrics.h"

namespace screens {

void addListBackdrop(engine::Node& screen) {
    ui::addSprite(screen, "Setting_Bg.png", ui::viewPoint(320, 568));
    if (isPad) {
        ui::addSprite(screen, "IPADUPSERRN.png", ui::viewPoint(320, 1076));
    } else {
        ui::addSprite(screen, "LevelUPScreen.png", ui::viewPointTop(320, 1076));
    }
    ui::addSprite(screen, "LevelScaleLayer.png", ui::viewPoint(320, 510));
}

engine::Sprite* addHalo(engine::Node& screen, engine::Vec2 position, int z) {
    auto* halo = ui::addSprite(screen, "back_Circle.png", position, z);
    halo->setScale(0.35f);
    // Two turns in 10 s, again and again (a turn *to* 720 degrees would be no
    // turn at all: that angle is where the halo already stands).
    halo->runAction(engine::repeatForever(engine::rotateBy(10.0f, 720.0f)));
    return halo;
}

SelectionList SelectionList::build(engine::Node& screen, float contentHeight) {
    SelectionList list;
    list.frame = ui::addSprite(screen, "level_thum.png", ui::viewPoint(320, 507));
    const engine::Size view = list.frame->getContentSize();
    auto scroll = engine::ScrollView::create(view, engine::ScrollView::Direction::Vertical);
    scroll->setPosition(0, 0);
    list.scroll = list.frame->addChild(scroll);
    list.scroll->setContentSize({view.width, contentHeight});
    list.scrollToTop();
    return list;
}

// The content is measured from its bottom edge, so offset 0 would show the last rows. With content
// 900 high in a view 600 high, 300 is hidden and the offset becomes -300, which brings the top
// edge into view.
void SelectionList::scrollToTop() const {
    const float hidden = scroll->getScrollContentSize().height - scroll->getViewSize().height;
    scroll->setContentOffset({0.0f, -hidden});
}

bool SelectionList::isTap(engine::Vec2 down, engine::Vec2 up) const {
    if (std::fabs(up.y - down.y) >= kTapSlop) return false;
    if (!scroll->isVisible() || !frame->isVisible()) return false;
    // The scroll view's position is given in the frame's space, so the world point is converted to
    // that space before the comparison. Only the lifting point is tested against the rectangle.
    const engine::Vec2 inFrame = frame->convertToNodeSpace(up);
    const engine::Vec2 origin = scroll->getPosition();
    const engine::Size view = scroll->getViewSize();
    return engine::Rect(origin.x, origin.y, view.width, view.height).containsPoint(inFrame);
}

engine::Vec2 SelectionList::contentPoint(engine::Vec2 world) const {
    return scroll->getContainer()->convertToNodeSpace(world);
}

}  // namespace screens
