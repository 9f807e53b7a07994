#pragma once
// The package screen: one package (difficulty) of puzzles, titled with its
// name, its eight sub-packages as rows of a scrolling list (title, the short
// text of the level data, the star count out of 60, a lock while the row is
// locked). Tapping an unlocked row opens the puzzle selection of that
// sub-package; the award button opens the quests screen; the back button and
// the back key go home.
//
// A package after the first opens only when enough of the one before it has
// been played. Building the screen opens the package when that is so (its
// first sub-package is unlocked then, once); a package still closed is covered
// by the lock view, and 0.5 s later an information panel slides in saying how
// to open it, with a jump board to the package before it.
//
// Whoever opens the screen has set `lavel_int` (the package L, 1 to 5).

#include <memory>

#include "engine/Input.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "ui/ListScreen.h"

class level_Screen : public ui::ListScreen {
  public:
    level_Screen();

    // View codes: where view_Change goes.
    static constexpr int kViewHome = 1;
    static constexpr int kViewPreviousPackage = 2;
    static constexpr int kViewPuzzleSelection = 3;
    static constexpr int kViewQuests = 4;
    // Popup codes of a closed package.
    static constexpr int kLockView = 1;   // the lock view is up
    static constexpr int kInfoPanel = 2;  // the information panel is wanted or up

    static constexpr int kRowCount = 8;
    static constexpr float kRowStep = 160.0f;

    // The package names by L ("Easy" ... "Variety"; "" outside 1 to 5).
    static const char* packageName(int L);
    // How many sub-packages of package p must be unlocked (more than this) for
    // package p + 1 to open: 1, 2, 5, 1 for p = 1 to 4.
    static int unlockThreshold(int p);
    // Whether package L is open by the stored progress (package 1 always is).
    static bool isPackageOpen(int L);

    static engine::ScenePtr createScene();
    static std::shared_ptr<level_Screen> create();

    // Builds everything, in order: input, the package opening, the fixed
    // elements, the rows, the list at its top and, for a closed package, the
    // lock view with the information panel on its way in.
    bool init();

    // Leaves by the view code, through a 0.5 s fade (key "view_Change").
    void view_Change() override;
    // Moves the popups of a closed package by the popup code (key "Scale_Layer").
    void Scale_Layer();
    // The lock view: the dimmed backdrop and the big lock, over the list.
    void lock_layer_Create();
    // The information panel, parked above the screen.
    void lock_penal_layer_Create();
    // Frees the tap lock (key "touch_true").
    void touch_true();
    // Hears the back key again (key "enableKeypad").
    void enableKeypad();

    // --- Read access for tests and scene dumps (and ui::ListScreen's) ---
    int popupCode() const { return popup_code_; }
    bool backKeyEnabled() const { return key_listener_ != nullptr && key_listener_->enabled; }
    // Row S = 1 .. 8.
    engine::Sprite* rowLock(int S) const { return locks_[S - 1]; }
    engine::Label* rowTitle(int S) const { return row_titles_[S - 1]; }
    engine::Label* rowCounter(int S) const { return counters_[S - 1]; }
    engine::Label* rowSizeText(int S) const { return size_texts_[S - 1]; }
    bool isRowLocked(int S) const override { return locks_[S - 1]->isVisible(); }
    engine::Layer* lockLayer() const { return lock_layer_; }
    engine::Sprite* lockPicture() const { return lock_picture_; }
    engine::Layer* infoPanel() const { return info_panel_; }
    engine::Sprite* jumpBoard() const { return jump_board_; }
    engine::Sprite* infoCloseButton() const { return info_close_btn_; }

    const char* typeName() const override { return "level_Screen"; }

  private:
    void onKeyPressed(engine::KeyCode key) override;
    void touchBegan(engine::Vec2 point) override;
    void rowTapped(int S) override;
    // Whatever was still to slide in goes with the screen.
    void onLeave() override;
    void touchPopup(engine::Vec2 point);
    void buildRows();

    int L_ = 1;
    int popup_code_ = 0;
    engine::KeyListener* key_listener_ = nullptr;

    engine::Sprite* locks_[kRowCount] = {};
    engine::Label* row_titles_[kRowCount] = {};
    engine::Label* counters_[kRowCount] = {};
    engine::Label* size_texts_[kRowCount] = {};

    engine::Layer* lock_layer_ = nullptr;
    engine::Sprite* lock_picture_ = nullptr;
    engine::Layer* info_panel_ = nullptr;
    engine::Sprite* jump_board_ = nullptr;
    engine::Sprite* info_close_btn_ = nullptr;
};
