// The puzzle screen: its build in order, the touch routing, the buttons'
// common tap handling and the action dispatcher `Scale_Layer`.

#include "puzzle/play_area.h"

#include <array>

#include "engine/Action.h"
#include "engine/Input.h"
#include "engine/KeyValueStore.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "game/Globals.h"
#include "game/Hints.h"
#include "game/Progress.h"
#include "puzzle/PlayView.h"
#include "ui/Button.h"
#include "ui/Layout.h"
#include "ui/Metrics.h"

namespace {

// What `Scale_Layer` runs for each `action_int` code. Codes 40, 41 and 42 all
// open or close the help pages (the code tells which pages).
struct ActionEntry {
    int code;
    void (play_area::*run)();
};
// The array size must match the number of entries: spare ones would have code 0 and a null method.
// Calls through these pointers still reach a derived screen's override of a virtual handler.
constexpr std::array<ActionEntry, 15> kActions = {{
    {0, &play_area::actionHome},
    {1, &play_area::actionCompletion},
    {2, &play_area::actionWordsList},
    {3, &play_area::actionPuzzleList},
    {4, &play_area::actionReplay},
    {5, &play_area::actionNext},
    {8, &play_area::actionWordsListFromPanel},
    {20, &play_area::actionUndo},
    {30, &play_area::actionReset},
    {40, &play_area::actionHelpPages},
    {41, &play_area::actionHelpPages},
    {42, &play_area::actionHelpPages},
    {50, &play_area::actionHelpChooser},
    {60, &play_area::actionNextSubPackage},
    {101, &play_area::actionVideoOffer},
}};

}  // namespace

engine::ScenePtr play_area::createScene() {
    return ui::makeScene<play_area>();
}

engine::ScenePtr play_area::buildAgain() const {
    return ui::makeScene<play_area>();
}

std::shared_ptr<play_area> play_area::create() {
    auto screen = std::make_shared<play_area>();
    // Runs after construction because the build calls virtual methods, which would resolve to this
    // class's own versions inside the constructor.
    screen->initScreen();
    return screen;
}

play_area::play_area() = default;
play_area::~play_area() = default;

// The order matters: the bar and board layer come first because level_Create puts its parts into
// them, and the popups are built before any touch can open them.
void play_area::initScreen() {
    auto& store = engine::KeyValueStore::getInstance();
    buildPackageStart();

    auto touches = std::make_shared<engine::MultiTouchListener>();
    // Returns a pointer into the event's own vector, so it is valid only during that callback.
    auto followed = [this](const std::vector<engine::Touch>& ts) -> const engine::Touch* {
        for (const auto& t : ts)
            if (t.id == activeTouchId) return &t;
        return nullptr;
    };
    touches->onTouchesBegan = [this, followed](const std::vector<engine::Touch>& ts) {
        // The followed finger going down again was lifted where this screen
        // did not hear it: over a screen pushed on top at its touch down (the
        // shop). It is followed afresh, or no touch would ever be taken again.
        if (followed(ts) != nullptr) activeTouchId = -1;
        // The empty check also guards front() below. When several fingers land in one event, only
        // the first is followed.
        if (ts.empty() || activeTouchId != -1) return;  // a second finger is ignored
        activeTouchId = ts.front().id;
        onTouchDown(ts.front().location);
    };
    touches->onTouchesMoved = [this, followed](const std::vector<engine::Touch>& ts) {
        if (const engine::Touch* t = followed(ts)) onTouchMove(t->location);
    };
    auto lifted = [this, followed](const std::vector<engine::Touch>& ts) {
        if (const engine::Touch* t = followed(ts)) {
            // Released before the handler runs, so the screen is ready for a new finger whatever
            // onTouchUp does. The location is still readable because t points into ts.
            activeTouchId = -1;
            onTouchUp(t->location);
        }
    };
    touches->onTouchesEnded = lifted;
    // A cancelled touch ends the selection like a lift; otherwise the lock
    // taken at its touch down would never be released.
    touches->onTouchesCancelled = lifted;
    addMultiTouchListener(touches);
    // Starts the reward state at 0, so a value left by an earlier screen does not carry over into
    // this one.
    store.setIntegerForKey("isRecievedVideoAd", 0);
    store.flush();

    buildBackdropAndBar();
    level_Create();

    auto back = engine::Sprite::create("back_btn.png");
    back->setPosition(ui::viewPointTop(56, 1075));
    hud.backButton = addChild(back, 10);

    complate_layer_Create();
    buildPackagePanels();
    help1_layer_Create();

    // Keeps touches out for the first 1.5 s, which covers the first tile layout that level_Create
    // schedules 1.0 s after the build.
    touch_lock.take(1.5f);
    buildPackageEnd();
}

void play_area::buildPackageStart() {
    auto& store = engine::KeyValueStore::getInstance();
    // Reset for each new screen, so the flag tells only whether a hint was used on this one.
    store.setBoolForKey(game::kHintUsedKey, false);
    store.flush();
    auto keys = std::make_shared<engine::KeyListener>();
    keys->onKeyPressed = [this](engine::KeyCode key) {
        if (key == engine::KeyCode::Back) onBackKey();
    };
    addKeyListener(keys);
}

void play_area::buildPackagePanels() {
    auto banner = engine::Sprite::create("undu_penal_1.png");
    banner->setPosition(ui::viewPoint(320, 1500));
    // z 20 puts both banners above the back button and the board, which are at z 10.
    hud.undu_penal = addChild(banner, 20);

    auto notice = engine::Sprite::create("Quest_Up_Penal.png");
    notice->setPosition(ui::viewPoint(320, 1500));
    auto text = engine::Label::createWithTTF("Notification", ui::kFont, 35, engine::Size(640, 0),
                                             engine::TextHAlign::Left, engine::TextVAlign::Center);
    text->setTextColor(ui::kBrown);
    text->setPosition(345, 70);
    // As a child of the notice the label moves along with it. The text set here is replaced when a
    // quest notice is shown.
    hud.questNoticeLabel = notice->addChild(text);
    hud.questNotice = addChild(notice, 20);

    hidden_word_Create();
}

void play_area::buildPackageEnd() {
    // The 1.5 s delay equals the touch lock taken in initScreen, so time is counted from when the
    // player can act.
    schedule([this](float) { Timer_Start(); }, 1.0f, engine::Node::kRepeatForever, 1.5f, "Timer_Start");
    auto& store = engine::KeyValueStore::getInstance();
    if (!store.getBoolForKey("Fist_time_User")) {
        // Stored before the help opens, so the first-play help is not scheduled again even if the
        // player leaves at once.
        store.setBoolForKey("Fist_time_User", true);
        store.flush();
        scheduleAction(42);
    }
}

// --- Touch routing -------------------------------------------------------------------------

void play_area::onTouchDown(engine::Vec2 world) {
    if (Shop_open) return;
    if (issubPopupOpen) {
        routePopupTouch(world);
        return;
    }
    if (tapBackButton(world)) return;
    if (startSelection(world)) return;
    tapBarButton(world);
}

void play_area::routePopupTouch(engine::Vec2 world) {
    // action_int keeps its code after the action has run, so it also names the popup now open.
    // Setting it to another code while a popup is open sends touches to the wrong handler.
    switch (action_int) {
        case 1:
            completionPanelTouch(world);
            break;
        case 2:
        // Codes 2 and 8 show the same words list, opened from the bar or from the completion
        // panel.
        case 8:
            wordsListTouch(world);
            break;
        case 60:
            packagePanelTouch(world);
            break;
        case 40:
        case 41:
        case 42:
            helpPagesTouch(world);
            break;
        case 50:
            helpChooserTouch(world);
            break;
        case 101:
            videoOfferTouch(world);
            break;
        default:
            break;
    }
}

bool play_area::tapBackButton(engine::Vec2 world) {
    // Once the last word is found the back button is dead, so the player cannot leave while the
    // praise and completion are still to come. tapBarButton applies the same rule.
    if (isSolved() || !ui::tapped(touch_lock, hud.backButton, world)) return false;
    ui::press(touch_lock, hud.backButton);
    scheduleAction(backButtonCode());
    return true;
}

bool play_area::tapBarButton(engine::Vec2 world) {
    if (isSolved()) return false;
    // The bar has no button 6, so its slot stays null and ui::tapped is called with a null sprite
    // for it.
    for (int number = 1; number <= 7; ++number) {
        if (!ui::tapped(touch_lock, hud.barButtons[number], world, true)) continue;
        onBarButton(number);
        return true;
    }
    return false;
}

void play_area::onBarButton(int number) {
    engine::Sprite* button = hud.barButtons[number];
    ui::press(touch_lock, button);
    // Goes by the tag, not the number, because button 1 may be the help button: with tag 6 it
    // gives code 50 instead of 5.
    const int code = puzzle::barButtonCode(button->getTag());
    if (code >= 0) {
        scheduleAction(code);
        return;
    }
    if (button->getTag() == 4) {
        openShop();
    } else if (button->getTag() == 5) {
        // With no hints left the tap leads to the video offer, and the hint-used mark is not set.
        // It is set only on the path that gives a hint.
        if (game::hintBalance() <= 0) {
            scheduleAction(101, 0.8f);
        } else {
            noteHintUsed();
            hint_Chack();
        }
    }
}

// --- Buttons ---------------------------------------------------------------------------------

void play_area::scheduleAction(int code, float delay) {
    // The code is set at once but runs later under one shared key, so a second call before the
    // delay ends replaces the first and only the newer code runs.
    action_int = code;
    ui::later(
        *this, "Scale_Layer", [this] { Scale_Layer(); }, delay);
}

// --- Dispatcher ------------------------------------------------------------------------------

void play_area::Scale_Layer() {
    for (const ActionEntry& entry : kActions) {
        if (entry.code == action_int) {
            (this->*entry.run)();
            // Stops after one match. The action may itself change action_int, and going on could
            // match a later entry with the new code.
            return;
        }
    }
}

void play_area::actionUndo() {
    // Waits a further 0.2 s after the dispatcher's own delay. Repeating the call while one is
    // pending restarts the wait instead of undoing two words.
    scheduleOnce([this](float) { undu_function(); }, 0.2f, "undu_function");
}

void play_area::actionReset() {
    // The package puzzle schedules its first layout under this same key, so a reset replaces a
    // layout still pending instead of adding a second one.
    scheduleOnce([this](float) { reset_item(); }, 0.2f, "reset_item");
}
