#pragma once
// The settings screen: one switch for all audio (music and sound effects
// together), a help of five pages and the link that rates the game in the
// store. Its back button returns to the home screen; the back key does
// nothing here.
//
// An item acts when the finger is lifted (wherever that is), on the item
// pressed at touch down; pressing dims it until then. A touch the system
// cancels undoes the press without acting.

#include <memory>
#include <optional>

#include "engine/Input.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "ui/Button.h"
#include "ui/PagedHelp.h"
#include "ui/Popup.h"

class Setting_view : public engine::Layer {
  public:
    // The items, 1 to 3.
    static constexpr int kAudioItem = 1;
    static constexpr int kHelpItem = 2;
    static constexpr int kRateItem = 3;
    static constexpr int kHelpPages = 5;
    // Opacity of the item under the finger.
    static constexpr uint8_t kPressedOpacity = 200;

    // A new scene holding a new, fully built settings screen; the home screen
    // replaces its scene by it with a 0.5 s fade.
    static engine::ScenePtr createScene();
    static std::shared_ptr<Setting_view> create();

    // Builds the screen: touch handlers, backdrop, the panel with the title
    // and the three items (sliding into place in 0.5 s), the check mark of the
    // audio switch and the back button.
    bool init();

    // Back to the home screen through a 0.5 s fade (key "view_Change").
    void view_Change();
    // Builds the help at its first page (removing one left from before) and
    // slides it in.
    void help_layer_Create();
    // Frees the tap lock (key "touch_true").
    void touch_true();

    // --- Read access for tests and scene dumps ---
    engine::Layer* panel() const { return panel_; }
    engine::Sprite* item(int i) const { return items_[i - 1]; }  // i = 1..3
    engine::Sprite* checkMark() const { return check_mark_; }
    engine::Sprite* backButton() const { return back_btn_; }
    engine::Label* title() const { return title_; }
    int selectedItem() const { return selected_item_; }
    bool tapLocked() const { return tap_lock_.isHeld(); }
    // The help's layer and pages; nullptr / empty before the first opening.
    engine::Layer* helpLayer() const { return help_popup_.layer(); }
    const ui::PagedHelp* help() const { return help_ ? &*help_ : nullptr; }

    const char* typeName() const override { return "Setting_view"; }

  private:
    void touchBegan(engine::Vec2 point);
    void touchEnded();
    void touchCancelled();
    void deselect();
    void touchHelp(engine::Vec2 point);
    void switchAudio();

    ui::TouchLock tap_lock_{*this, "touch_true"};
    engine::Layer* panel_ = nullptr;
    engine::Sprite* items_[3] = {};
    engine::Sprite* check_mark_ = nullptr;
    engine::Sprite* back_btn_ = nullptr;
    engine::Label* title_ = nullptr;
    int selected_item_ = 0;
    ui::ParkedPopup help_popup_;  // rebuilt on every opening
    std::optional<ui::PagedHelp> help_;
};
