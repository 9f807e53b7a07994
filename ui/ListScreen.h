#pragma once
// A list screen: the package screen and the puzzle selection screen are built
// alike. The wooden backdrop holds a header with a back button, a title and
// the award button with its spinning halo, and a panel with the list frame, a
// vertical scroll view of rows. A touch that comes up where it went down (it
// travelled less than 10 design units vertically) taps the row under it; one
// that travelled further is a scroll. Every accepted tap leaves the screen:
// it takes the tap lock for good, plays the press, keeps a view code and runs
// view_Change 0.5 s later, which opens the next screen through the fade, once.
//
// The screen hands in the flag that says one of its popups is up (the game's
// `issubPopupOpen`): while it is set no row hears a tap, and leaving clears it.

#include <vector>

#include "engine/Geometry.h"
#include "engine/Input.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Node.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "ui/Button.h"

namespace ui {

// How far a finger may travel vertically between touch down and touch up and
// still tap a row: less than this.
inline constexpr float kTapSlop = 10.0f;

// The backdrop "Setting_Bg.png", the header ("IPADUPSERRN.png" on a tablet,
// else "LevelUPScreen.png", moved down by LongdeviceScaleYDiff) and the panel
// "LevelScaleLayer.png".
void addListBackdrop(engine::Node& screen);

// "back_Circle.png" at `position` (already placed), scale 0.35, turning two
// full turns every 10 s for as long as the screen lives.
engine::Sprite* addHalo(engine::Node& screen, engine::Vec2 position, int z);

// The list frame "level_thum.png" at (320, 507) and the vertical scroll view
// inside it: view size = the frame's size, content `contentHeight` high,
// opened at its top.
struct SelectionList {
    engine::Sprite* frame = nullptr;
    engine::ScrollView* scroll = nullptr;

    static SelectionList build(engine::Node& screen, float contentHeight);

    // Whether a touch that went down at `down` and comes up at `up` (world
    // points) taps the list: it travelled less than kTapSlop vertically, the
    // list is visible and the point lies inside its visible rectangle.
    bool isTap(engine::Vec2 down, engine::Vec2 up) const;
    // The world point in the scrolled content's space (where the rows are).
    engine::Vec2 contentPoint(engine::Vec2 world) const;
    // Puts the list back at its top.
    void scrollToTop() const;
};

// What differs between the headers of the list screens (design points, moved
// down like every element near the top edge).
struct ListHeader {
    const char* title;  // at (310, titleY), size 60, brown, z 10
    float titleY;
    float haloY;  // the halo at (570, haloY), behind the award button at (574, 1075)
    int awardZ;   // z order of the halo and the award button
};

class ListScreen : public engine::Layer {
  public:
    // Leaves by the view code (key "view_Change").
    virtual void view_Change() = 0;

    // --- Read access for tests and scene dumps ---
    int viewCode() const { return view_code_; }
    bool tapLocked() const { return tap_lock_.isHeld(); }
    engine::Sprite* backButton() const { return back_btn_; }
    engine::Sprite* awardButton() const { return award_btn_; }
    engine::Sprite* halo() const { return halo_; }
    engine::Label* title() const { return title_; }
    const SelectionList& list() const { return list_; }
    // Row n = 1 .. the row count, row 1 at the top of the list.
    engine::Sprite* row(int n) const { return rows_[static_cast<size_t>(n - 1)]; }
    // Whether row n hears no tap.
    virtual bool isRowLocked(int n) const = 0;

  protected:
    explicit ListScreen(bool& popupOpen) : popup_open_(popupOpen) {}

    // Hears the keys (onKeyPressed) and the touches: the first touch of each
    // event, kept as where the touch went down and handed to touchBegan, and
    // where it comes up, which taps a row (rowTapped) when the list takes it
    // as a tap, no popup is up, the tap lock is free and the row is not
    // locked. Returns the key listener, so that the screen can mute it.
    engine::KeyListener* listenForInput();
    virtual void onKeyPressed(engine::KeyCode key) = 0;
    virtual void touchBegan(engine::Vec2 point) = 0;
    virtual void rowTapped(int n) = 0;

    // The backdrop and the header: back button, title, halo, award button.
    void addHeader(const ListHeader& header);
    // The list of `rowCount` rows, `rowStep` high each, opened at its top.
    // Returns the scrolled content, to which the screen adds row n and which
    // it hands to setRow.
    engine::Node& buildList(int rowCount, float rowStep);
    void setRow(int n, engine::Sprite* row) { rows_[static_cast<size_t>(n - 1)] = row; }
    int rowCount() const { return static_cast<int>(rows_.size()); }

    // A tap that leaves the screen: keeps the tap lock, presses `button`,
    // clears the popup flag, sets the view code and runs view_Change 0.5 s later.
    void leaveLater(engine::Sprite* button, int viewCode);
    // Opens `name` through the fade, once: a screen on its way out asks for
    // no other screen. onLeave runs first, and the popup flag is cleared.
    void leaveTo(const char* name);
    virtual void onLeave() {}
    bool leaving() const { return leaving_; }
    bool popupOpen() const { return popup_open_; }

    // Never released by the list: every accepted tap leaves the screen (a
    // screen that stays frees it under "touch_true").
    TouchLock tap_lock_{*this, "touch_true"};
    engine::Sprite* back_btn_ = nullptr;
    engine::Sprite* award_btn_ = nullptr;
    SelectionList list_;

  private:
    void touchEnded(engine::Vec2 point);

    bool& popup_open_;
    int view_code_ = 0;
    bool leaving_ = false;
    engine::Vec2 touch_start_;
    engine::Sprite* halo_ = nullptr;
    engine::Label* title_ = nullptr;
    std::vector<engine::Sprite*> rows_;
};

}  // namespace ui
