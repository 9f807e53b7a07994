/*
 * Builds the parts that list screens share and turns touches into row taps and a single exit. A
 * touch down is remembered; the matching touch up is judged in world space by isTap, then
 * converted into content space and compared with the rows' bounding boxes. A derived screen calls
 * buildList first and then setRow for each row, because hit testing dereferences every row it
 * reaches. The popup flag and the tap lock both hold back row taps.
 */
#include "ui/ListScreen.h"

#include <cmath>
#include <memory>

#include "engine/Action.h"
#include "ui/Layout.h"
#include "ui/Metrics.h"
#include "ui/Navigator.h"

namespace ui {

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

// The offset places the content's bottom edge relative to the view's, with y growing upward, so
// showing the top means moving tall content down. Content 2000 high in a view 800 high gives
// hidden = 1200 and an offset of -1200.
void SelectionList::scrollToTop() const {
    const float hidden = scroll->getScrollContentSize().height - scroll->getViewSize().height;
    scroll->setContentOffset({0.0f, -hidden});
}

bool SelectionList::isTap(engine::Vec2 down, engine::Vec2 up) const {
    // Only vertical travel counts: 9.9 units is still a tap, 10 is a scroll, and sideways drift is
    // ignored.
    if (std::fabs(up.y - down.y) >= kTapSlop) return false;
    if (!scroll->isVisible() || !frame->isVisible()) return false;
    // Rows scrolled out of view keep their bounding boxes, so without this rectangle test a touch
    // outside the frame could tap a hidden row.
    const engine::Vec2 inFrame = frame->convertToNodeSpace(up);
    const engine::Vec2 origin = scroll->getPosition();
    const engine::Size view = scroll->getViewSize();
    return engine::Rect(origin.x, origin.y, view.width, view.height).containsPoint(inFrame);
}

engine::Vec2 SelectionList::contentPoint(engine::Vec2 world) const {
    // The container moves with the scrolling, so its space matches the rows' bounding boxes at any
    // scroll offset.
    return scroll->getContainer()->convertToNodeSpace(world);
}

engine::KeyListener* ListScreen::listenForInput() {
    auto keys = std::make_shared<engine::KeyListener>();
    keys->onKeyPressed = [this](engine::KeyCode key) { onKeyPressed(key); };
    engine::KeyListener* keyListener = addKeyListener(std::move(keys));
    TouchPoints points;
    points.began = [this](engine::Vec2 point) {
        // Stored before the hook runs, since touchEnded measures the travel from it. No cancelled
        // handler is set, so a cancelled touch taps nothing.
        touch_start_ = point;
        touchBegan(point);
    };
    points.ended = [this](engine::Vec2 point) { touchEnded(point); };
    listenForTouches(*this, EventTouch::First, std::move(points));
    return keyListener;
}

void ListScreen::touchEnded(engine::Vec2 point) {
    if (popup_open_ || tap_lock_ || !list_.isTap(touch_start_, point)) return;
    const engine::Vec2 inContent = list_.contentPoint(point);
    for (int n = 1; n <= rowCount(); ++n) {
        // A locked row is passed over rather than ending the search; where rows overlap, the
        // lowest unlocked number wins.
        if (!row(n)->getBoundingBox().containsPoint(inContent) || isRowLocked(n)) continue;
        rowTapped(n);
        return;
    }
}

void ListScreen::addHeader(const ListHeader& header) {
    addListBackdrop(*this);
    back_btn_ = addSprite(*this, "back_btn.png", viewPointTop(55, 1075), 10);
    auto title = engine::Label::createWithTTF(header.title, kFont, 60);
    title->setTextColor(kBrown);
    title->setPosition(viewPointTop(310, header.titleY));
    title_ = addChild(title, 10);
    halo_ = addHalo(*this, viewPointTop(570, header.haloY), header.awardZ);
    award_btn_ = addSprite(*this, "level_aword_Box.png", viewPointTop(574, 1075), header.awardZ);
}

engine::Node& ListScreen::buildList(int rowCount, float rowStep) {
    list_ = SelectionList::build(*this, static_cast<float>(rowCount) * rowStep);
    // Slots stay null until setRow fills them, and rowCount must not be negative, as the cast
    // would make it huge.
    rows_.assign(static_cast<size_t>(rowCount), nullptr);
    return *list_.scroll->getContainer();
}

void ListScreen::leaveLater(engine::Sprite* button, int viewCode) {
    view_code_ = viewCode;
    popup_open_ = false;
    pressToLeave(*this, tap_lock_, button, [this] { view_Change(); });
}

void ListScreen::leaveTo(const char* name) {
    if (leaving_) return;
    // Set before onLeave, so that a nested call from that hook returns at once.
    leaving_ = true;
    onLeave();
    popup_open_ = false;
    open(name, kFadeSeconds);
}

}  // namespace ui
