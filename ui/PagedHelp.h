#pragma once
// Paged help: a board holding pictures side by side in a horizontal scroll
// view, turned one page at a time by the NEXT and PREV arrows, with a close
// button. The arrows are drawn at opacity 150 where they lead nowhere (PREV on
// the first page, NEXT on the last). Each screen passes its own pages and, if
// it differs, its own look; the help is built into a layer the screen owns
// (usually a ParkedPopup's layer) and starts on the first page.
//
// The screen routes its touch downs to touch() while the help is open:
//
//     switch (help->touch(lock, world)) {
//         case ui::PagedHelp::Tap::Close:           // lock taken, press played
//             ui::later(*this, "Scale_Layer", [this] { Scale_Layer(); });
//             break;
//         default:                                  // pages turn by themselves
//             break;
//     }

#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Node.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "ui/Button.h"

namespace ui {

// Pictures and places of the help, in design units of the layer it is built in.
struct PagedHelpLook {
    std::string board = "help_second_Bord.png";
    engine::Vec2 boardAt{320, 568};
    std::string next = "NEXT.png";
    std::string prev = "PREV.png";
    bool prevFlipped = false;  // PREV drawn as the NEXT picture mirrored
    engine::Vec2 nextAt{415, 235};
    engine::Vec2 prevAt{200, 235};
    float arrowScale = 1.0f;  // both arrows are drawn (and pressed) at this scale
    std::string close = "hidden_word_close_btn.png";
    engine::Vec2 closeAt{557, 924};
};

class PagedHelp {
  public:
    // Builds the board, the pages (pictures in order) and the buttons into `layer`.
    PagedHelp(engine::Node& layer, const std::vector<std::string>& pages, const PagedHelpLook& look = {});

    enum class Tap { None, Next, Prev, Close };
    // A touch down at `world` (world space). With the lock free: an enabled
    // NEXT or PREV takes the lock (released after 0.8 s), turns one page
    // (the content moves to x = -(first page width x page) in 0.25 s), sets
    // both arrows' opacity and plays the press on the arrow; Close takes the
    // lock and plays its press, and the screen closes the help. A disabled
    // arrow, a held lock or a point on nothing does nothing.
    Tap touch(TouchLock& lock, engine::Vec2 world);

    int page() const { return page_; }  // 0-based
    int pageCount() const { return static_cast<int>(pages_.size()); }

    engine::Sprite* board() const { return board_; }
    engine::ScrollView* scrollView() const { return scroll_; }
    engine::Sprite* nextButton() const { return next_; }
    engine::Sprite* prevButton() const { return prev_; }
    engine::Sprite* closeButton() const { return close_; }
    const std::vector<engine::Sprite*>& pages() const { return pages_; }

  private:
    void turnTo(int page);

    engine::Sprite* board_ = nullptr;
    engine::ScrollView* scroll_ = nullptr;
    engine::Sprite* next_ = nullptr;
    engine::Sprite* prev_ = nullptr;
    engine::Sprite* close_ = nullptr;
    std::vector<engine::Sprite*> pages_;
    int page_ = 0;
    float arrowScale_ = 1.0f;
};

}  // namespace ui
