/*
 * Scrolls content by moving a child container under a clip. Dragging and setContentOffset() both
 * pass their target through clampOffset(), which bounds the scrolling axis only. The two share the
 * container's position, so a new touch inside the view stops a running scroll animation before the
 * drag begins. onEnter() installs the touch handlers, and visit() sets the clip around the drawing
 * of the whole subtree.
 */
#include "engine/ScrollView.h"

#include <algorithm>

#include "engine/Action.h"
#include "engine/Input.h"
#include "engine/Renderer.h"

namespace engine {

namespace {
constexpr int kScrollAnimationTag = 0x5c011;
}

std::shared_ptr<ScrollView> ScrollView::create(Size viewSize, Direction direction) {
    auto v = std::make_shared<ScrollView>();
    v->setViewSize(viewSize);
    v->direction_ = direction;
    return v;
}

ScrollView::ScrollView() {
    auto container = Node::create();
    container_ = addChild(std::move(container));
}

void ScrollView::setViewSize(Size s) {
    viewSize_ = s;
    // Calls the base version because the override in this class resizes the container instead of
    // the view.
    Node::setContentSize(s);
}

void ScrollView::setContentSize(Size s) {
    container_->setContentSize(s);
    // A new size changes the bounds, so the current offset is clamped again.
    container_->setPosition(clampOffset(container_->getPosition()));
}

Size ScrollView::getScrollContentSize() const {
    return container_->getContentSize();
}

Vec2 ScrollView::getContentOffset() const {
    return container_->getPosition();
}

Vec2 ScrollView::minContainerOffset() const {
    const Size c = container_->getContentSize();
    // With a view 300 high and content 1000 high at scale 1, y is -700, which lines up the top
    // edges; offset 0 lines up the bottom edges. Content 200 high gives +100, still the top.
    return {viewSize_.width - c.width * container_->getScaleX(),
            viewSize_.height - c.height * container_->getScaleY()};
}

Vec2 ScrollView::maxContainerOffset() const {
    return {0.0f, 0.0f};
}

Vec2 ScrollView::clampOffset(Vec2 offset) const {
    // Content shorter than the view stays pinned to the view's start: its left
    // edge for a horizontal view, its top for a vertical one.
    const Vec2 lo = minContainerOffset();
    // The test for short content must come first, since std::clamp requires its low bound not to
    // exceed its high one.
    if (direction_ == Direction::Horizontal)
        offset.x = lo.x >= 0.0f ? 0.0f : std::clamp(offset.x, lo.x, 0.0f);
    else
        offset.y = lo.y >= 0.0f ? lo.y : std::clamp(offset.y, lo.y, 0.0f);
    return offset;
}

void ScrollView::setContentOffset(Vec2 offset, float duration) {
    // Stopped even for an immediate move, or the old animation would go on overwriting the
    // position.
    container_->stopActionByTag(kScrollAnimationTag);
    const Vec2 target = clampOffset(offset);
    if (duration > 0.0f) {
        ActionPtr move = moveTo(duration, target);
        move->setTag(kScrollAnimationTag);
        container_->runAction(std::move(move));
    } else {
        container_->setPosition(target);
    }
}

void ScrollView::onEnter() {
    Node::onEnter();
    // The listener is added once, however often the node enters.
    if (listening_) return;
    listening_ = true;
    auto l = std::make_shared<TouchListener>();
    l->onTouchBegan = [this](const Touch& t) {
        if (!touchEnabled_ || !isVisible()) return false;
        const Vec2 p = convertToNodeSpace(t.location);
        if (!Rect(0, 0, viewSize_.width, viewSize_.height).containsPoint(p)) return false;
        container_->stopActionByTag(kScrollAnimationTag);
        dragging_ = true;
        // Kept in the view's own space, so that a drag follows the finger when the view is scaled
        // or rotated.
        lastTouch_ = p;
        return true;
    };
    l->onTouchMoved = [this](const Touch& t) {
        if (!dragging_ || !touchEnabled_) return;
        const Vec2 p = convertToNodeSpace(t.location);
        Vec2 delta = p - lastTouch_;
        lastTouch_ = p;
        if (direction_ == Direction::Horizontal)
            delta.y = 0;
        else
            delta.x = 0;
        container_->setPosition(clampOffset(container_->getPosition() + delta));
    };
    l->onTouchEnded = [this](const Touch&) { dragging_ = false; };
    l->onTouchCancelled = [this](const Touch&) { dragging_ = false; };
    addTouchListener(std::move(l));
}

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!isVisible()) return;
    const AffineTransform toWorld = parentToWorld * getNodeToParentTransform();
    // The clip has to be an axis-aligned world rectangle, so it is the bounding box of the four
    // transformed corners. For a rotated view it is larger than the view itself.
    const Vec2 p[4] = {toWorld.apply({0, 0}), toWorld.apply({viewSize_.width, 0}),
                       toWorld.apply({0, viewSize_.height}),
                       toWorld.apply({viewSize_.width, viewSize_.height})};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    renderer.pushClip(Rect(minX, minY, maxX - minX, maxY - minY));
    // Gets the parent's transform, not toWorld, which already includes this node's own.
    Node::visit(renderer, parentToWorld);
    renderer.popClip();
}

}  // namespace engine
