#pragma once
// The quests screen: the 20 quests with their progress, claimable quests
// first, then the quests in progress, then the done ones. A claimable row
// opens its reward panel, whose button adds the hints; a row in progress opens
// its detail panel with the button that jumps to where the quest is advanced
// (inactive while that place is locked). The screen is rebuilt from the store
// each time it opens and returns to the screen named by `Quest_level_int`.
//
// Rows act when the finger is lifted, unless it moved 10 units or more up or
// down (a scroll of the list); the back and help buttons act at touch down.

#include <array>
#include <memory>

#include "engine/Input.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "ui/Button.h"

class Quest_View : public engine::Layer {
  public:
    // Row tags.
    static constexpr int kInProgressTag = 0;
    static constexpr int kClaimableTag = 10;
    static constexpr int kDoneTag = 20;
    // The destination button's tag while its place is locked.
    static constexpr int kInactiveTag = 20;
    // Panel indexes: 0 the help, 1 to 20 a quest's detail, 100 + n the reward of n hints.
    static constexpr int kHelpPanel = 0;
    static constexpr int kRewardPanel = 100;
    // The list: one slot every 160 units, 90 more above the first.
    static constexpr float kSlotHeight = 160.0f;
    static constexpr float kListTopMargin = 90.0f;
    // A finger that moved this far up or down scrolled the list: no row acts.
    static constexpr float kScrollSlop = 10.0f;

    // A new scene holding a new, fully built quests screen; other screens
    // replace their scene by it with a 0.5 s fade.
    static engine::ScenePtr createScene();
    static std::shared_ptr<Quest_View> create();

    // Builds the screen from the store: the open flags and counter copies
    // (quests::Quest_Chack, quests::Quest_Value_Get), the fixed elements, the
    // done counter and the 20 rows in their order. The back key answers after 1 s.
    bool init();

    // Builds and slides in the panel chosen by the panel index (key "Help_layer_Create").
    void Help_layer_Create();
    // Leaves by `Quest_level_int` (key "view_Change"): 2 the puzzle
    // selection; 1 the package screen of `lavel_int` through the loading
    // screen; 3, 4, 5 that of package 1, 2, 3; 10 the puzzle screen of the
    // navigation globals; any other value a new quests screen. 0.5 s fade.
    void view_Change();
    // Frees the tap lock (key "touch_true").
    void touch_true();

    // --- Read access for tests and scene dumps ---
    // The quests from the top of the list to the bottom.
    const std::array<int, 20>& order() const { return order_; }
    engine::Sprite* row(int quest) const { return rows_[quest]; }  // quest 1..20
    int slotOf(int quest) const;                                   // 1..20
    int doneCount() const { return done_count_; }
    int claimableCount() const { return claimable_count_; }
    engine::Label* doneCounter() const { return done_counter_; }
    engine::ScrollView* list() const { return list_; }
    engine::Sprite* backButton() const { return back_btn_; }
    engine::Sprite* helpButton() const { return help_btn_; }
    int panelIndex() const { return panel_index_; }
    int claimingQuest() const { return claiming_quest_; }
    bool tapLocked() const { return tap_lock_.isHeld(); }
    bool backKeyEnabled() const;
    // The open panel's layer and buttons (nullptr when none of its kind is open).
    engine::Layer* panel() const { return panel_; }
    engine::Sprite* panelOkButton() const { return ok_btn_; }
    engine::Sprite* panelCloseButton() const { return close_btn_; }
    engine::Sprite* destinationButton() const { return destination_btn_; }
    engine::Sprite* claimButton() const { return claim_btn_; }

    const char* typeName() const override { return "Quest_View"; }

  private:
    void buildFixedElements();
    void buildRows();
    engine::Sprite* buildRow(int quest, int slot);
    void touchBegan(engine::Vec2 point);
    void touchEnded(engine::Vec2 point);
    void onKeyPressed(engine::KeyCode key);
    void touchPanel(engine::Vec2 point);
    void tapRow(int quest);
    int rowAt(engine::Vec2 world) const;
    void openPanel(int index);
    void closePanel(float toY);
    void claim();

    ui::TouchLock tap_lock_{*this, "touch_true"};
    engine::KeyListener* keys_ = nullptr;
    std::array<int, 20> order_{};
    std::array<engine::Sprite*, 21> rows_{};  // by quest; [0] unused
    int done_count_ = 0;
    int claimable_count_ = 0;
    engine::Label* done_counter_ = nullptr;
    engine::ScrollView* list_ = nullptr;
    engine::Sprite* back_btn_ = nullptr;
    engine::Sprite* help_btn_ = nullptr;
    int panel_index_ = kHelpPanel;
    int claiming_quest_ = 0;
    engine::Vec2 touch_start_;
    engine::Layer* panel_ = nullptr;
    engine::Node* panel_backdrop_ = nullptr;
    engine::Sprite* ok_btn_ = nullptr;
    engine::Sprite* close_btn_ = nullptr;
    engine::Sprite* destination_btn_ = nullptr;
    engine::Sprite* claim_btn_ = nullptr;
};
