#pragma once
// The home screen: Play (continue at the player's progress point), the three
// package buttons with their progress, the bottom bar, the daily panel with
// the day's three daily puzzles, and the game-services panel. Building it
// also starts the background music (at volume 0), stamps the day and fixes
// the daily date globals.

#include <memory>
#include <string>

#include "engine/Input.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "ui/Button.h"
#include "ui/Popup.h"

class Main_Screen : public engine::Layer {
  public:
    // What is open or pending: the popup code.
    static constexpr int kOpenDaily = 1;       // a daily puzzle is about to open
    static constexpr int kDailyPanel = 8;      // the daily panel
    static constexpr int kDailyLock = 10;      // the lock panel over the daily panel
    static constexpr int kServicesPanel = 50;  // the game-services panel
    // Tags of the daily buttons and of the sign button.
    static constexpr int kLockedTag = 100;
    static constexpr int kSignedOutTag = 10;
    static constexpr int kSignedInTag = 20;

    // A new scene holding a new, fully built home screen. The splash screen
    // replaces its scene by it without a transition, the others with a 0.5 s fade.
    static engine::ScenePtr createScene();
    static std::shared_ptr<Main_Screen> create();

    // Builds everything, in order: input handlers (touch off for 1 s), the
    // daily unlock, backdrop and bar, the buttons and titles with their
    // entrance, the music at volume 0, the day stamp and the daily date, the
    // daily and services panels and the 0.05 s connection check.
    bool init();

    // The entrance of Play and the package buttons (key "Entery_Effect", once, 1 s after building).
    void Entery_Effect();
    // Enables touch handling (key "set_touch_on").
    void set_touch_on();
    // Frees the tap lock (key "touch_bool").
    void touch_bool();
    // Sets `lavel_int`, `sub_level_int` and `Sub_level_sub_int` to the puzzle
    // Play continues with: the first package not completed, its highest
    // unlocked sub-package and that sub-package's highest unlocked puzzle.
    void Chack_Layer();
    // Opens, closes or acts by the popup code (keys "Scale_Layer" and, from
    // the back key, "Scale_Layer2").
    void Scale_Layer();
    // The daily panel, built once with the screen and parked above it.
    void daily_layer_Create();
    // Replaces any lock panel by a new one for daily puzzle `level` and slides it in.
    void daily_lock_Create(int level);
    // The game-services panel, built once with the screen and parked below it.
    void Play_pop_Open();
    // Shows "Sign-Out_Btn.png" (tag 20) while signed in, "Sign-in_Btn.png"
    // (tag 10) otherwise; runs every 0.05 s.
    void Conection_Chack();

    // --- Read access for tests and scene dumps ---
    int popupCode() const { return popup_code_; }
    bool tapLocked() const { return tap_lock_.isHeld(); }
    bool touchEnabled() const;
    engine::Sprite* playButton() const { return play_btn_; }
    engine::Sprite* packageButton(int i) const { return package_btn_[i - 1]; }  // i = 1..3
    engine::Label* packageProgress(int i) const { return package_text_[i - 1]; }
    engine::Sprite* barButton(int j) const { return bar_btn_[j - 1]; }  // j = 1..8
    engine::Sprite* title() const { return title_; }
    engine::Sprite* title1() const { return title_1_; }
    engine::Layer* dailyPanel() const { return daily_panel_.layer(); }
    engine::Sprite* dailyButton(int k) const { return daily_btn_[k - 1]; }  // k = 1..3
    engine::Sprite* dailyCloseButton() const { return daily_close_btn_; }
    engine::Layer* dailyLockPanel() const { return daily_lock_panel_.layer(); }
    engine::Sprite* dailyLockOkButton() const { return daily_lock_ok_btn_; }
    engine::Layer* servicesPanel() const { return services_panel_.layer(); }
    engine::Sprite* signButton() const { return sign_btn_; }
    engine::Sprite* achievementsButton() const { return achievements_btn_; }
    engine::Sprite* leaderboardsButton() const { return leaderboards_btn_; }
    engine::Sprite* servicesCloseButton() const { return play_pop_close_btn_; }

    const char* typeName() const override { return "Main_Screen"; }

  private:
    void touchBegan(engine::Vec2 point);
    void onKeyPressed(engine::KeyCode key);
    void touchHome(engine::Vec2 point);
    void touchPanel(engine::Vec2 point);
    void barAction(int j);
    void startPlay();
    void disableTouch();

    engine::MultiTouchListener* touch_listener_ = nullptr;
    int popup_code_ = 0;
    ui::TouchLock tap_lock_{*this, "touch_bool"};

    engine::Sprite* play_btn_ = nullptr;
    engine::Sprite* package_btn_[3] = {};
    engine::Label* package_text_[3] = {};
    engine::Sprite* bar_btn_[8] = {};
    engine::Sprite* title_ = nullptr;
    engine::Sprite* title_1_ = nullptr;
    ui::ParkedPopup daily_panel_;  // parked above, at y 2336
    engine::Sprite* daily_btn_[3] = {};
    engine::Sprite* daily_close_btn_ = nullptr;
    ui::ParkedPopup daily_lock_panel_;  // rebuilt for each locked daily button
    engine::Sprite* daily_lock_ok_btn_ = nullptr;
    ui::ParkedPopup services_panel_;  // parked below, at y -2500
    engine::Sprite* sign_btn_ = nullptr;
    engine::Sprite* achievements_btn_ = nullptr;
    engine::Sprite* leaderboards_btn_ = nullptr;
    engine::Sprite* play_pop_close_btn_ = nullptr;
};
