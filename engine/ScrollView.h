#pragma once
// A clipped view onto a larger container that the player drags. The view
// rectangle is (0,0)-(view size) in the scroll view's space; the container's
// position is the content offset. Bounded: the offset is kept between
// (view - content) and 0 on the scrolling axis; content smaller than the
// view stays pinned to the view's top (vertical) or left edge (horizontal). Dragging a touch that starts
// inside the view scrolls it (the touch is not swallowed, so entries can still react).

#include <memory>

#include "engine/Node.h"

namespace engine {

class ScrollView : public Node {
  public:
    enum class Direction { Vertical, Horizontal };
    static std::shared_ptr<ScrollView> create(Size viewSize, Direction direction);
    ScrollView();

    void setViewSize(Size s);
    Size getViewSize() const { return viewSize_; }
    void setDirection(Direction d) { direction_ = d; }
    Direction getDirection() const { return direction_; }
    // The node that holds the scrolled content; add entries to it.
    Node* getContainer() const { return container_; }
    // The size of the scrolled content (the container's content size).
    void setContentSize(Size s) override;
    Size getScrollContentSize() const;
    // Moves the content (kept within the bounds); with a duration > 0 the move
    // is animated and a later call replaces a running animation.
    void setContentOffset(Vec2 offset, float duration = 0.0f);
    Vec2 getContentOffset() const;
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;
    void setTouchEnabled(bool e) { touchEnabled_ = e; }
    bool isTouchEnabled() const { return touchEnabled_; }
    // Kept for callers that set it; the view never scrolls past its bounds.
    void setBounceable(bool b) { bounceable_ = b; }

    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;
    void onEnter() override;
    const char* typeName() const override { return "ScrollView"; }

  private:
    Vec2 clampOffset(Vec2 offset) const;
    Size viewSize_;
    Direction direction_ = Direction::Vertical;
    Node* container_ = nullptr;
    bool touchEnabled_ = true;
    bool bounceable_ = false;
    bool dragging_ = false;
    bool listening_ = false;
    Vec2 lastTouch_;
};

}  // namespace engine
