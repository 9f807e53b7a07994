/*
 * Lays the pages side by side in a scroll view and turns them by moving its content. The
 * constructor sets the arrows for the first page; after that touch() picks the button and turnTo
 * keeps the page number, the arrows and the offset in step.
 */
#include "ui/PagedHelp.h"

#include "ui/Layout.h"

namespace ui {

namespace {
constexpr float kTurnSeconds = 0.25f;
}  // namespace

PagedHelp::PagedHelp(engine::Node& layer, const std::vector<std::string>& pages, const PagedHelpLook& look) {
    board_ = addSprite(layer, look.board, look.boardAt);
    const engine::Size view = board_->getContentSize();
    scroll_ = board_->addChild(engine::ScrollView::create(view, engine::ScrollView::Direction::Horizontal));
    scroll_->setTouchEnabled(false);  // pages turn only through the arrows
    float x = 0.0f;
    for (const std::string& picture : pages) {
        auto* page = scroll_->getContainer()->addChild(engine::Sprite::create(picture));
        const engine::Size size = page->getContentSize();
        // Sprites are placed by their centre, hence the half sizes: two pages 500 wide stand at x
        // = 250 and 750, and the content becomes 1000 wide.
        page->setPosition(x + size.width / 2, size.height / 2);
        x += size.width;
        pages_.push_back(page);
    }
    scroll_->setContentSize({x, view.height});

    next_ = addSprite(layer, look.next, look.nextAt);
    prev_ = addSprite(layer, look.prevFlipped ? look.next : look.prev, look.prevAt);
    prev_->setFlippedX(look.prevFlipped);
    close_ = addSprite(layer, look.close, look.closeAt);
    arrowScale_ = look.arrowScale;
    next_->setScale(arrowScale_);
    prev_->setScale(arrowScale_);
    setEnabled(next_, pageCount() > 1);
    setEnabled(prev_, false);
}

PagedHelp::Tap PagedHelp::touch(TouchLock& lock, engine::Vec2 world) {
    auto pressArrow = [&](engine::Sprite* arrow) {
        lock.take(kLockSeconds);
        arrow->runAction(pressAnimation(arrowScale_));
    };
    if (tapped(lock, next_, world, true)) {
        pressArrow(next_);
        turnTo(page_ + 1);
        return Tap::Next;
    }
    if (tapped(lock, prev_, world, true)) {
        pressArrow(prev_);
        turnTo(page_ - 1);
        return Tap::Prev;
    }
    if (tapped(lock, close_, world)) {
        press(lock, close_);
        return Tap::Close;
    }
    return Tap::None;
}

// Does not clamp the page: the range holds because the arrow that would leave it is disabled. The
// step is the first page's width, so pages must be equally wide; at 500, page 2 gives x = -1000.
void PagedHelp::turnTo(int page) {
    page_ = page;
    setEnabled(next_, page_ < pageCount() - 1);
    setEnabled(prev_, page_ > 0);
    const float width = pages_.empty() ? 0.0f : pages_.front()->getContentSize().width;
    scroll_->setContentOffset({-width * static_cast<float>(page_), scroll_->getContentOffset().y},
                              kTurnSeconds);
}

}  // namespace ui
