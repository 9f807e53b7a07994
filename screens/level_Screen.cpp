/*
 * Shows one package as a list of sub-package rows and, when the package is still closed, covers it
 * with a lock view and an information panel. init() copies the package number into L_, stores a
 * first unlock if one is due and only then builds the rows from the saved progress. The two covers
 * are steered by popup_code_ and issubPopupOpen together: touches and the back key set them and
 * schedule Scale_Layer(), which reads them to choose the next slide. Ways out are given as view
 * codes, which view_Change() turns into target screens.
 */
#include "screens/level_Screen.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/Action.h"
#include "engine/KeyValueStore.h"
#include "game/Globals.h"
#include "game/LevelData.h"
#include "game/Progress.h"
#include "ui/Layout.h"
#include "ui/Metrics.h"
#include "ui/Navigator.h"
#include "ui/Popup.h"

namespace {

// The empty first entry lets a package number from 1 to 5 serve directly as the index.
constexpr const char* kPackageNames[] = {"", "Easy", "Normal", "Hard", "Extreme", "Variety"};
constexpr engine::Color3B kRowBrown{125, 53, 22};
constexpr float kInfoPanelParked = 2236.0f;
constexpr float kSlideSeconds = 0.5f;
constexpr uint8_t kLockedRowOpacity = 200;
// Tag of a slide of the information panel, so that a new slide stops only the old one.
constexpr int kPanelSlideTag = 4201;

using ui::addSprite;

int storedInt(const std::string& key) {
    return engine::KeyValueStore::getInstance().getIntegerForKey(key);
}

}  // namespace

const char* level_Screen::packageName(int L) {
    return L >= 1 && L <= 5 ? kPackageNames[L] : "";
}

// The saved progress of package p must exceed this number before package p + 1 opens.
int level_Screen::unlockThreshold(int p) {
    switch (p) {
        case 1:
            return 1;
        case 2:
            return 2;
        case 3:
            return 5;
        case 4:
            return 1;
        default:
            return 0;
    }
}

bool level_Screen::isPackageOpen(int L) {
    // Package 1 needs no predecessor. Package 4 looks at package 3, whose threshold is 5, so its
    // unlocked sub-package must be at least 6; package 2 needs only 2 in package 1.
    return L < 2 || game::unlockedSubPackage(L - 1) > unlockThreshold(L - 1);
}

engine::ScenePtr level_Screen::createScene() {
    return ui::makeScene<level_Screen>();
}

level_Screen::level_Screen() : ListScreen(issubPopupOpen) {}

std::shared_ptr<level_Screen> level_Screen::create() {
    auto screen = std::make_shared<level_Screen>();
    screen->init();
    return screen;
}

bool level_Screen::init() {
    L_ = lavel_int;
    // A new screen has no popup of its own open, whatever the last one left.
    issubPopupOpen = false;

    // 1. Input: the first touch of an event.
    key_listener_ = listenForInput();

    // 2. A package whose predecessor has been played far enough opens with
    // its first sub-package, once.
    if (L_ >= 2 && isPackageOpen(L_) && game::unlockedSubPackage(L_) == 0)
        game::storeInt(game::levelInfoKey(L_), 1);

    // 4. Fixed elements.
    addHeader({packageName(L_), 1080, 1075, 4});

    // 5, 6. The rows in their list, opened at its top (sub-package 1).
    buildRows();

    // 7. A closed package: the lock view now, the information panel 0.5 s later.
    if (L_ >= 2 && !isPackageOpen(L_)) {
        // Both layers must exist before the delayed Scale_Layer() uses them. issubPopupOpen is
        // still false at that moment, which together with kInfoPanel selects the branch that
        // slides the panel in.
        lock_layer_Create();
        lock_penal_layer_Create();
        popup_code_ = kInfoPanel;
        ui::later(*this, "Scale_Layer", [this] { Scale_Layer(); });
    }
    return true;
}

void level_Screen::buildRows() {
    // 3. The level data's short text of each row.
    const auto levels = game::levelInfo();
    const int unlocked = game::unlockedSubPackage(L_);
    engine::Node& content = buildList(kRowCount, kRowStep);
    float y0 = 0.0f;
    // Heights grow upwards, so the loop starts with the last row at the bottom and ends with row 1
    // at the top. With a step of 150 and a picture 140 high, the last row's centre is at 70 and
    // the next one's at 220.
    for (int S = kRowCount; S >= 1; --S, y0 += kRowStep) {
        auto* row = addSprite(content, "level_Wood_1.png", {});
        const engine::Size size = row->getContentSize();
        row->setPosition(size.width / 2, size.height / 2 + y0);
        setRow(S, row);

        auto title = engine::Label::createWithTTF(Sub_name_head[S], ui::kFont, 50);
        title->setTextColor(kRowBrown);
        title->setAnchorPoint({0.0f, 0.5f});
        title->setPosition(40, 90);
        row_titles_[S - 1] = row->addChild(title);

        auto* lock = addSprite(*row, "LOCK.png", {460, 70});
        lock->setAnchorPoint({0.0f, 0.5f});
        locks_[S - 1] = lock;

        // A sub-package holds at most 60 stars, whatever the save says.
        const int total = std::clamp(storedInt(game::subPackageStarsKey(L_, S)), 0, 60);
        // The clamp above keeps the total to two digits, so 7 stars read "07/60" and the text
        // always fits the buffer.
        char stars[16];
        std::snprintf(stars, sizeof stars, "%.2d/%.2d", total, 60);
        auto counter = engine::Label::createWithTTF(stars, ui::kFont, 34);
        counter->setTextColor(engine::Color3B::white());
        counter->setPosition(490, 72);
        counters_[S - 1] = row->addChild(counter);

        // The text can be long ("2x2 to 3x3, 1-3 words"): it starts under the
        // title instead of being centred on x 100, where it would run off the row.
        auto text = engine::Label::createWithTTF(game::levelSizeText(*levels, L_, S), ui::kFont, 30);
        text->setTextColor(kRowBrown);
        text->setAnchorPoint({0.0f, 0.5f});
        text->setPosition(40, 50);
        size_texts_[S - 1] = row->addChild(text);

        // With 3 sub-packages unlocked, rows 1 to 3 lose their lock picture and the later rows are
        // dimmed and hide their star counter. With 0 unlocked, as in a closed package, every row
        // looks locked.
        if (S <= unlocked) {
            lock->setVisible(false);
        } else {
            // The casts give the list one element type, which the loop needs because sprites and
            // labels are different classes.
            for (engine::Node* node :
                 {static_cast<engine::Node*>(row), static_cast<engine::Node*>(title.get()),
                  static_cast<engine::Node*>(text.get()), static_cast<engine::Node*>(lock)})
                node->setOpacity(kLockedRowOpacity);
            counter->setVisible(false);
        }
    }
}

void level_Screen::lock_layer_Create() {
    auto layer = engine::Layer::create();
    lock_layer_ = addChild(layer, 5);
    lock_layer_->runAction(engine::moveTo(kSlideSeconds, {GameLayerPositionX, GameLayerPositionY}));
    ui::addBackdrop(*lock_layer_, BackgroundScale);
    lock_picture_ = addSprite(*lock_layer_, "level_LOck.png", {320, 568});
}

void level_Screen::lock_penal_layer_Create() {
    auto layer = engine::Layer::create();
    info_panel_ = addChild(layer, 10);
    // Waits out of place until Scale_Layer() slides it in; its z of 10 puts it above the lock
    // view, which has 5.
    info_panel_->setPosition(GameLayerPositionX, kInfoPanelParked);
    char picture[40];
    std::snprintf(picture, sizeof picture, "unlock_level_%d.png", L_);
    addSprite(*info_panel_, picture, {320, 568});
    std::snprintf(picture, sizeof picture, "unlock_level_back_bord_%d.png", L_);
    jump_board_ = addSprite(*info_panel_, picture, {320, 396});
    info_close_btn_ = addSprite(*info_panel_, "hidden_word_close_btn.png", {523, 775});
}

// Moves between the two covers. Panel code with the flag down slides the panel in; panel code with
// the flag up sends the panel away and leaves the lock view; lock view code only settles the lock
// view again. The early return covers an open package, which has no panel, and a screen already on
// its way out.
void level_Screen::Scale_Layer() {
    if (!info_panel_ || leaving()) return;
    auto slidePanel = [this](float y) {
        info_panel_->stopActionByTag(kPanelSlideTag);
        auto slide = engine::moveTo(kSlideSeconds, {GameLayerPositionX, y});
        slide->setTag(kPanelSlideTag);
        info_panel_->runAction(std::move(slide));
    };
    auto lockViewUp = [this] {
        issubPopupOpen = true;
        list_.scroll->setTouchEnabled(false);
        lock_layer_->runAction(engine::scaleTo(kSlideSeconds, 1.0f));
    };
    if (popup_code_ == kInfoPanel && !issubPopupOpen) {
        issubPopupOpen = true;
        list_.scroll->setTouchEnabled(false);
        slidePanel(GameLayerPositionY);
    } else if (popup_code_ == kInfoPanel) {
        popup_code_ = kLockView;
        // lockViewUp() raises the flag again straight away, so touches go on to touchPopup() and
        // the list stays unscrollable.
        issubPopupOpen = false;
        lockViewUp();
        slidePanel(kInfoPanelParked);
    } else if (popup_code_ == kLockView) {
        lockViewUp();
    }
}

void level_Screen::touch_true() {
    tap_lock_.release();
}

void level_Screen::enableKeypad() {
    key_listener_->enabled = true;
}

void level_Screen::onLeave() {
    // Drops a slide still waiting for its delay, so it does not start while the screen is leaving.
    unschedule("Scale_Layer");
}

void level_Screen::view_Change() {
    switch (viewCode()) {
        case kViewHome:
            leaveTo(ui::kHomeScreen);
            break;
        case kViewPreviousPackage:
            // Checked before the global is written: if another way out has already begun,
            // lavel_int must keep its value. The new screen reads that global in its init(), so it
            // has to be set before leaveTo().
            if (leaving()) return;
            lavel_int = L_ - 1;
            leaveTo(ui::kPackageScreen);
            break;
        case kViewPuzzleSelection:
            leaveTo(ui::kPuzzleSelectionScreen);
            break;
        case kViewQuests:
            leaveTo(ui::kQuestsScreen);
            break;
        default:
            break;
    }
}

void level_Screen::touchBegan(engine::Vec2 point) {
    // While a cover is up, the back and award buttons are not tested here; touchPopup() decides
    // what may react.
    if (issubPopupOpen) {
        touchPopup(point);
        return;
    }
    if (ui::tapped(tap_lock_, back_btn_, point)) {
        leaveLater(back_btn_, kViewHome);
    } else if (ui::tapped(tap_lock_, award_btn_, point)) {
        Quest_level_int = 1;
        leaveLater(award_btn_, kViewQuests);
    }
}

void level_Screen::touchPopup(engine::Vec2 point) {
    if (popup_code_ == kInfoPanel) {
        if (ui::tapped(tap_lock_, info_close_btn_, point)) {
            ui::press(tap_lock_, info_close_btn_);
            popup_code_ = kInfoPanel;
            // The flag stays up and the code stays kInfoPanel, so the delayed call takes the
            // branch that sends the panel away and shows the lock view.
            ui::later(*this, "Scale_Layer", [this] { Scale_Layer(); });
        } else if (ui::tapped(tap_lock_, jump_board_, point)) {
            leaveLater(jump_board_, kViewPreviousPackage);
        }
    } else if (popup_code_ == kLockView) {
        if (ui::tapped(tap_lock_, lock_picture_, point)) {
            ui::press(tap_lock_, lock_picture_);
            popup_code_ = kInfoPanel;
            // Lowered on purpose before the delayed call: Scale_Layer() brings the panel in only
            // when the flag is down. Left up, the same code would make it send the panel away
            // instead.
            issubPopupOpen = false;
            ui::later(*this, "Scale_Layer", [this] { Scale_Layer(); });
        } else if (ui::tapped(tap_lock_, back_btn_, point)) {
            // The back button can be pressed beside the lock view, but not while the information
            // panel is open.
            leaveLater(back_btn_, kViewHome);
        }
    }
}

void level_Screen::rowTapped(int S) {
    // Stored before leaving, so the chosen row is already in the global when the next screen
    // opens.
    sub_level_int = S;
    leaveLater(row(S), kViewPuzzleSelection);
}

void level_Screen::onKeyPressed(engine::KeyCode key) {
    if (key != engine::KeyCode::Back) return;
    // With the information panel open, Back does what its close button does and uncovers the lock
    // view. With the lock view showing, or no cover at all, it goes home.
    if (issubPopupOpen && popup_code_ == kInfoPanel) {
        ui::later(*this, "Scale_Layer", [this] { Scale_Layer(); });
    } else {
        leaveTo(ui::kHomeScreen);
    }
    // A second press within the next second is not heard.
    key_listener_->enabled = false;
    // Runs after either branch, so a quick second press can neither schedule another slide nor ask
    // to leave again.
    scheduleOnce([this](float) { enableKeypad(); }, 1.0f, "enableKeypad");
}
