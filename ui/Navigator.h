#pragma once
// The navigator: how a screen moves to another screen without knowing it.
//
// Screens ask for a screen by name (the names below). Only the application
// knows the concrete screen classes: at launch it registers one factory per
// name (a function returning a new scene holding the new, fully built screen,
// usually ui::makeScene<T>). No screen includes another screen's header.
//
//     ui::open(ui::kHomeScreen, 0.5f);   // replaces the running scene, 0.5 s fade
//     ui::push(ui::kShopScreen);         // over the running scene, no transition
//     ui::pop();                         // back to the scene underneath
//
// Like every scene change, the move takes effect at the start of the next
// director step. Asking for a name that has no factory logs one line and
// changes nothing.

#include <functional>
#include <string>

#include "engine/Scene.h"

namespace ui {

// The screens of the game, by the name they are asked for.
inline constexpr const char* kSplashScreen = "SplashScreen";
inline constexpr const char* kLoadingScreen = "Loading_Screen";
inline constexpr const char* kHomeScreen = "Main_Screen";
inline constexpr const char* kPackageScreen = "level_Screen";
inline constexpr const char* kPuzzleSelectionScreen = "sub_level_Screen";
inline constexpr const char* kPuzzleScreen = "play_area";
inline constexpr const char* kDailyPuzzleScreen = "daily_puzzle";
inline constexpr const char* kSettingsScreen = "Setting_view";
inline constexpr const char* kShopScreen = "Shop_Screen";
inline constexpr const char* kQuestsScreen = "Quest_View";

// The usual fade of a move between screens.
inline constexpr float kFadeSeconds = 0.5f;

using ScreenFactory = std::function<engine::ScenePtr()>;

// Registers (or replaces) the factory of the screen `name`.
void registerScreen(const std::string& name, ScreenFactory factory);
// Whether `name` has a factory.
bool hasScreen(const std::string& name);
// Forgets every registration (tests).
void clearScreens();

// A new scene of the screen `name` (nullptr, logged, when it has no factory).
engine::ScenePtr makeScreenScene(const std::string& name);

// The first scene of the game (or a replace without a transition when a scene runs).
void run(const std::string& name);
// Replaces the running scene by a new screen `name`, through a fade of
// `fadeSeconds` (0 = none). The old screen is destroyed.
void open(const std::string& name, float fadeSeconds);
// Replaces the running scene by `scene`: for a screen that builds itself
// again (the puzzle screens' replay and next), the one move by a scene rather
// than a name.
void openScene(engine::ScenePtr scene, float fadeSeconds);
// Pushes a new screen `name` over the running scene, without a transition;
// the screen underneath is paused until pop().
void push(const std::string& name);
// Pops the running scene, showing the one underneath again.
void pop();

}  // namespace ui
