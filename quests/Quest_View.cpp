/*
 * Shows the 20 quests as a scrolling list, claimable ones first, then those in progress, then the
 * done ones, and opens a panel over it for a quest's detail, a reward or the help. A tap stores
 * the wanted panel in panel_index_ and Help_layer_Create opens it a little later; while
 * issubPopupOpen is set, touches go to the panel alone. Leaving always runs through view_Change,
 * which picks the next screen from the global Quest_level_int, so a destination must be written
 * there beforehand. The tap lock is shared by list and panels and keeps taps out during the
 * animations.
 */
#include "quests/Quest_View.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/Action.h"
#include "engine/KeyValueStore.h"
#include "engine/Plist.h"
#include "game/Globals.h"
#include "game/Hints.h"
#include "game/LevelData.h"
#include "game/Progress.h"
#include "quests/QuestTable.h"
#include "ui/Layout.h"
#include "ui/Metrics.h"
#include "ui/Navigator.h"

namespace {

using ui::addSprite;

constexpr engine::Color3B kRowBrown{102, 47, 17};
constexpr int kPanelZOrder = 250;
constexpr uint8_t kBackdropOpacity = 200;
constexpr float kPanelParkedY = 2500.0f;
constexpr float kPanelSlideSeconds = 0.5f;
constexpr float kElasticPeriod = 0.3f;
// Where a closing panel leaves to.
constexpr float kClosedBelowY = 900.0f;   // the detail's close button
constexpr float kClosedAboveY = 1900.0f;  // the destination, the help's OK, the back key
constexpr float kBackKeyPause = 1.0f;

engine::Label* addText(engine::Node& parent, const std::string& text, float size, engine::Vec2 at,
                       engine::Color3B colour) {
    auto* label = parent.addChild(engine::Label::createWithTTF(text, ui::kFont, size));
    label->setTextColor(colour);
    label->setPosition(at);
    return label;
}

// A row text: left-aligned at x 30, narrowed to `width` when it is longer.
engine::Label* addRowText(engine::Node& row, const std::string& text, float size, float y, float width) {
    auto* label = addText(row, text, size, {30, y}, kRowBrown);
    label->setAnchorPoint({0.0f, 0.5f});
    // The natural width is measured at scale 1, and the scale shrinks both directions, so the
    // letters keep their shape. A 590-wide text in a 295-wide space is drawn at 0.5; shorter texts
    // are never enlarged.
    const float natural = label->getContentSize().width;
    if (natural > width) label->setScale(width / natural);
    return label;
}
// Room for the texts: up to the progress bar, or up to the gift of a done row.
constexpr float kTextWidth = 295.0f;
constexpr float kDoneTextWidth = 400.0f;

// The level data must be loaded before the screen is built, because the result of levelInfo() is
// dereferenced here and in questTarget.
std::string questText(int quest, const char* field) {
    return game::levelQuest(*game::levelInfo(), quest)[field].asString();
}

// The quest's target from the level data ("Number", a number written as
// text); 0 when missing, which makes the quest claimable at once.
int questTarget(int quest) {
    return game::levelQuest(*game::levelInfo(), quest)["Number"].asInt();
}

// Reads the quest's own score key even for medal and star quests, so it is current only after
// Quest_Value_Get has copied the package totals.
int questScore(int quest) {
    return engine::KeyValueStore::getInstance().getIntegerForKey(game::questScoreKey(quest));
}

bool questDone(int quest) {
    return engine::KeyValueStore::getInstance().getBoolForKey(game::questDoneKey(quest));
}

// The stored done mark wins over the score, so a claimed quest stays done whatever its counter
// says later. The target comes from the level data, not from the noticeAt value in kQuests.
int rowTag(int quest) {
    if (questDone(quest)) return Quest_View::kDoneTag;
    return questScore(quest) >= questTarget(quest) ? Quest_View::kClaimableTag : Quest_View::kInProgressTag;
}

// The pattern must take one or two ints; with one, b is passed but ignored. Text beyond 63
// characters is cut off, which the short patterns used here don't reach.
std::string format(const char* pattern, int a, int b = 0) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

}  // namespace

engine::ScenePtr Quest_View::createScene() {
    return ui::makeScene<Quest_View>();
}

std::shared_ptr<Quest_View> Quest_View::create() {
    auto screen = std::make_shared<Quest_View>();
    screen->init();
    return screen;
}

bool Quest_View::init() {
    // 1. The back key answers after a second; the open flags and counters
    // are brought up to date; touches (the last touch of an event).
    auto keys = std::make_shared<engine::KeyListener>();
    keys->onKeyPressed = [this](engine::KeyCode key) { onKeyPressed(key); };
    // Stays off until the timer below fires, so a back press carried over from the previous screen
    // doesn't leave this one at once.
    keys->enabled = false;
    keys_ = addKeyListener(std::move(keys));
    scheduleOnce([this](float) { keys_->enabled = true; }, kBackKeyPause, "back_key_on");
    // Both calls must come before the first rowTag: it compares the copied counters with their
    // targets, and a stale copy would put a quest in the wrong group. The open flags are read
    // later, when a detail panel is built.
    quests::Quest_Chack();
    quests::Quest_Value_Get();
    ui::listenForTouches(*this, ui::EventTouch::Last,
                         {.began = [this](engine::Vec2 point) { touchBegan(point); },
                          .ended = [this](engine::Vec2 point) { touchEnded(point); }});

    // 2. The done and claimable quests; the list's order.
    std::vector<int> claimable, inProgress, done;
    for (int q = 1; q <= quests::kQuestCount; ++q) {
        switch (rowTag(q)) {
            case kDoneTag:
                done.push_back(q);
                break;
            case kClaimableTag:
                claimable.push_back(q);
                break;
            default:
                inProgress.push_back(q);
                break;
        }
    }
    // The counts have to be set before buildFixedElements, which prints done_count_ in the counter
    // box.
    done_count_ = static_cast<int>(done.size());
    claimable_count_ = static_cast<int>(claimable.size());
    std::reverse(done.begin(), done.end());  // the lowest-numbered done quest at the bottom
    // Each quest landed in exactly one group, so the three loops fill 20 slots of order_. With 3
    // claimable, 4 and 6 done and the rest in progress, the order is 3, 1, 2, 5, 7 up to 20, then
    // 6, 4.
    size_t slot = 0;
    for (const auto* group : {&claimable, &inProgress, &done})
        for (int q : *group) order_[slot++] = q;

    // 3 to 5.
    buildFixedElements();
    buildRows();
    return true;
}

void Quest_View::buildFixedElements() {
    using ui::viewPoint;
    using ui::viewPointTop;
    auto twiceTop = [](float x, float y) {
        return viewPoint(x, y) - engine::Vec2(0, 2 * LongdeviceScaleYDiff);
    };

    addSprite(*this, "Setting_Bg.png", viewPoint(320, 568));
    if (isPad) {
        addSprite(*this, "IPADUPSERRN.png", viewPoint(320, 1076));
    } else {
        addSprite(*this, "LevelUPScreen.png", viewPointTop(320, 1076));
    }
    addSprite(*this, "LevelScaleLayer.png", viewPoint(320, 510));
    back_btn_ = addSprite(*this, "back_btn.png", viewPointTop(57, 1075));
    help_btn_ = addSprite(*this, "HInt_qus.png", viewPointTop(574, 1075));

    auto* counterBox = addSprite(*this, "Q_count.png", twiceTop(315, 930));
    // The precision in %.2d pads the first number with a zero, so seven done quests read 07/20.
    done_counter_ = addText(*counterBox, format("%.2d/%d", done_count_, quests::kQuestCount), 35, {135, 60},
                            engine::Color3B::white());
    auto* halo = addSprite(*this, "back_Circle.png", twiceTop(235, 932));
    halo->setScale(0.32f);
    halo->setOpacity(150);
    halo->runAction(engine::repeatForever(engine::rotateBy(10.0f, 720.0f)));
    addSprite(*this, "level_aword_Box.png", twiceTop(230, 934));
    auto* title = addText(*this, "Quest", 50, viewPointTop(310, 1080), ui::kBrown);
    title->setLocalZOrder(10);

    auto* frame = addSprite(*this, "level_thum.png", viewPoint(320, 507));
    const engine::Size view = frame->getContentSize();
    list_ = frame->addChild(engine::ScrollView::create(view, engine::ScrollView::Direction::Vertical));
    list_->setContentSize({view.width, quests::kQuestCount * kSlotHeight + kListTopMargin});
}

void Quest_View::buildRows() {
    for (int slot = 1; slot <= quests::kQuestCount; ++slot) {
        // Slots count from 1 and order_ from 0, hence the minus one. rows_ is indexed by quest
        // number instead, which lets rowAt and tapRow find a row without knowing its slot.
        const int q = order_[static_cast<size_t>(slot - 1)];
        rows_[static_cast<size_t>(q)] = buildRow(q, slot);
    }
    // The list opens at its top.
    list_->setContentOffset({0.0f, list_->getViewSize().height - list_->getScrollContentSize().height});
    list_->setTouchEnabled(true);
}

engine::Sprite* Quest_View::buildRow(int quest, int slot) {
    const int tag = rowTag(quest);
    const bool done = tag == kDoneTag;
    auto* row = list_->getContainer()->addChild(
        engine::Sprite::create(done ? "Quest_Dark_Penal.png" : "Quest_Up_Penal.png"));
    const engine::Size size = row->getContentSize();
    // Y grows upwards from the bottom of the content, so the slot number is turned round: slot 20
    // sits at the bottom with no offset and slot 1 lies 19 slot heights above it. The half size is
    // added because the position is the sprite's centre.
    row->setPosition(size.width / 2,
                     size.height / 2 + kSlotHeight * static_cast<float>(quests::kQuestCount - slot));
    // The tag is the row's state for tapRow, which does not look in the store again.
    row->setTag(tag);

    if (done) {
        addRowText(*row, questText(quest, "String_1"), 28, 100, kDoneTextWidth)->setOpacity(150);
        addRowText(*row, questText(quest, "String_2"), 25, 60, kDoneTextWidth)->setOpacity(100);
        auto* gift = addSprite(*row, "daily_bouns_box_1.png", {517, 75});
        gift->setOpacity(150);
        gift->setScale(0.8f);
        addSprite(*row, "all_hide.png", {562, 124});
        return row;
    }

    addRowText(*row, questText(quest, "String_1"), 25, 112, kTextWidth);
    addRowText(*row, questText(quest, "String_2"), 22, 80, kTextWidth);
    addRowText(*row, questText(quest, "String_3"), 20, 48, kTextWidth);
    const int score = questScore(quest);
    const int target = questTarget(quest);
    auto* bar = addSprite(*row, "level_penal_box_1.png", {434, 86});
    auto* fill = addSprite(*bar, "green_Box.png", {0, 24});
    // Anchored at its left edge, the fill grows rightwards from the start of the box when only its
    // x scale changes. A score of 12 with a target of 30 gives a scale of 0.4.
    fill->setAnchorPoint({0.0f, 0.5f});
    // The bar never runs past its box: a counter beyond its target (or a
    // target missing from the level data) shows a full bar.
    const float part =
        target > 0 ? static_cast<float>(std::clamp(score, 0, target)) / static_cast<float>(target) : 1.0f;
    fill->setScale(part, 1.0f);
    addSprite(*row, "level_aword_Box.png", {517, 87});
    if (tag == kClaimableTag) {
        auto* get = addSprite(*row, "yellow_box.png", {434, 40});
        addText(*get, "GET!", 30, {65, 30}, engine::Color3B::white());
    } else {
        // These two count package stars and have their notice at 400, so a text such as 385/400
        // needs the smaller size to fit the bar.
        const bool wide = quest == 7 || quest == 15;
        addText(*row, format("%d/%d", score, target), wide ? 20 : 30, {410, 86}, engine::Color3B::white());
    }
    return row;
}

int Quest_View::slotOf(int quest) const {
    for (size_t i = 0; i < order_.size(); ++i)
        if (order_[i] == quest) return static_cast<int>(i) + 1;
    return 0;
}

bool Quest_View::backKeyEnabled() const {
    return keys_ != nullptr && keys_->enabled;
}

void Quest_View::touch_true() {
    tap_lock_.release();
}

void Quest_View::touchBegan(engine::Vec2 point) {
    // Kept for touchEnded, which compares the two heights to tell a tap from a scroll.
    touch_start_ = point;
    if (issubPopupOpen) {
        touchPanel(point);
        return;
    }
    if (ui::tapped(tap_lock_, back_btn_, point)) {
        issubPopupOpen = false;
        ui::pressToLeave(*this, tap_lock_, back_btn_, [this] { view_Change(); });
    } else if (ui::tapped(tap_lock_, help_btn_, point)) {
        ui::press(tap_lock_, help_btn_);
        panel_index_ = kHelpPanel;
        issubPopupOpen = false;
        ui::later(*this, "Help_layer_Create", [this] { Help_layer_Create(); });
    }
}

void Quest_View::touchEnded(engine::Vec2 point) {
    if (issubPopupOpen || tap_lock_) return;
    // Rows answer on release, not on touch, so that a drag can scroll the list without opening a
    // panel. Only vertical movement counts, as the list scrolls in that direction alone.
    if (std::abs(point.y - touch_start_.y) >= kScrollSlop) return;
    const int quest = rowAt(point);
    if (quest != 0) tapRow(quest);
}

int Quest_View::rowAt(engine::Vec2 world) const {
    const engine::Vec2 inView = list_->convertToNodeSpace(world);
    const engine::Size view = list_->getViewSize();
    // Rows scrolled out of the window still have their boxes in the content, so a touch outside
    // the visible part is refused before the rows are tested. Without this, a touch beside the
    // list could open a hidden row.
    if (inView.x < 0 || inView.y < 0 || inView.x > view.width || inView.y > view.height) return 0;
    const engine::Vec2 inContent = list_->getContainer()->convertToNodeSpace(world);
    for (int q = 1; q <= quests::kQuestCount; ++q)
        if (rows_[static_cast<size_t>(q)]->getBoundingBox().containsPoint(inContent)) return q;
    return 0;
}

void Quest_View::tapRow(int quest) {
    engine::Sprite* row = rows_[static_cast<size_t>(quest)];
    switch (row->getTag()) {
        case kClaimableTag: {
            claiming_quest_ = quest;
            const quests::QuestRow* entry = quests::questRow(quest);
            // The hint count travels inside the index: quest 20 gives kRewardPanel + 5, and
            // openPanel subtracts kRewardPanel to get the 5 back. Nothing is stored yet; the hints
            // and the done mark wait for claim.
            panel_index_ = kRewardPanel + entry->reward;
            row->setTag(kDoneTag);  // a second tap opens nothing
            break;
        }
        case kInProgressTag:
            panel_index_ = quest;
            break;
        default:  // done
            return;
    }
    ui::press(tap_lock_, row);
    ui::later(*this, "Help_layer_Create", [this] { Help_layer_Create(); });
}

void Quest_View::Help_layer_Create() {
    openPanel(panel_index_);
}

void Quest_View::openPanel(int index) {
    list_->setTouchEnabled(false);
    issubPopupOpen = true;
    // Cleared first so that touchPanel can tell which buttons this panel has; each branch below
    // sets only its own.
    ok_btn_ = close_btn_ = destination_btn_ = claim_btn_ = nullptr;

    auto backdrop = engine::ColorLayer::create({0, 0, 0, kBackdropOpacity});
    backdrop->setScale(BackgroundScale);
    panel_backdrop_ = addChild(std::move(backdrop), kPanelZOrder);
    panel_ = addChild(engine::Layer::create(), kPanelZOrder);
    panel_->setPosition(GameLayerPositionX, kPanelParkedY);
    panel_->runAction(engine::easeElasticInOut(
        engine::moveTo(kPanelSlideSeconds, {GameLayerPositionX, GameLayerPositionY}), kElasticPeriod));
    engine::Layer& panel = *panel_;

    if (index >= 1 && index <= quests::kQuestCount) {
        // A quest's detail, with the way to where it is advanced.
        const quests::QuestRow& entry = *quests::questRow(index);
        addSprite(panel, "Q_popup.png", {320, 568});
        addSprite(panel, "Q_pop_Box.png", {320, 600});
        auto* text = panel.addChild(engine::Label::createWithTTF(questText(index, "String_4"), ui::kFont, 26,
                                                                 {380, 0}, engine::TextHAlign::Center,
                                                                 engine::TextVAlign::Center));
        text->setTextColor(kRowBrown);
        text->setPosition(320, 600);
        close_btn_ = addSprite(panel, "hidden_word_close_btn.png", {550, 805});
        // The flag dates from the Quest_Chack call in init. A closed destination still gets its
        // picture, but with kInactiveTag, which makes touchPanel ignore it.
        const bool open = Quest_level_Entry[index][2] == 1;
        const char* picture = entry.packageQuest
                                  ? (open ? "GO-TO-THISE-MODE.png" : "GO-TO-THISE-MODE_1.png")
                                  : (open ? "GO-TO-THISE-LEVEL.png" : "GO-TO-THISE-LEVEL_1.png");
        // A package quest leads to its package (tags 3, 4, 5 for packages 1, 2, 3), a puzzle quest to its
        // puzzle.
        const int tag = !open ? kInactiveTag : entry.packageQuest ? entry.destPackage + 2 : index;
        // The tag is what touchPanel copies into Quest_level_int. Quest 9 leads to package 2, so
        // its tag is 4, and view_Change takes 2 off again to get the package.
        destination_btn_ = addSprite(panel, picture, {311, 355}, 0, tag);
    } else if (index > kRewardPanel && index <= kRewardPanel + 5) {
        // The reward of n hints.
        const int n = index - kRewardPanel;
        addSprite(panel, "Q_pop_Box1.png", {320, 568});
        addSprite(panel, "daily_bouns_labal.png", {320, 812});
        auto* congratulations = addText(panel, "Congratulations", 36, {320, 818}, engine::Color3B::white());
        congratulations->enableShadow({0, 0, 0, 255}, {-2, -1}, 2);
        auto* halo = addSprite(panel, "back_Circle.png", {320, 640});
        halo->setScale(0.9f);
        halo->runAction(engine::repeatForever(engine::rotateBy(10.0f, 720.0f)));
        addSprite(panel, format("gift_hint_%d.png", n), {320, 640})->setScale(1.4f);
        addText(panel, format("%d NEW Hints!", n), 40, {320, 490}, ui::kBrown);
        addText(panel, format("NOW YOU HAVE %d HINTS", game::hintBalance()), 24, {320, 440}, kRowBrown);
        claim_btn_ = addSprite(panel, "gift_hint_labal_get.png", {320, 365});
    } else {
        // The help (and any other index).
        addSprite(panel, "Q_Help_popup.png", {320, 568});
        ok_btn_ = addSprite(panel, "daily_lock_ok_btn.png", {308, 250});
    }
}

// Marks the panel closed at once and lets the nodes leave later: the panel waits 0.7 s and slides
// for 0.5 s, so it is gone after 1.2 s, and the backdrop follows at 1.3 s.
void Quest_View::closePanel(float toY) {
    issubPopupOpen = false;
    if (panel_backdrop_)
        panel_backdrop_->runAction(engine::sequence({engine::delayTime(1.3f), engine::removeSelf()}));
    if (panel_) {
        panel_->runAction(engine::sequence(
            {engine::delayTime(0.7f),
             engine::easeElasticInOut(engine::moveTo(kPanelSlideSeconds, {GameLayerPositionX, toY}),
                                      kElasticPeriod),
             engine::removeSelf()}));
    }
    // The nodes remove themselves when their actions end, so the pointers are dropped now and no
    // later touch can reach a button that no longer exists.
    panel_ = nullptr;
    panel_backdrop_ = nullptr;
    ok_btn_ = close_btn_ = destination_btn_ = claim_btn_ = nullptr;
}

void Quest_View::touchPanel(engine::Vec2 point) {
    auto pressed = [this, point](engine::Sprite* button) {
        // Buttons that the current panel lacks are null and are still passed on, so ui::tapped has
        // to answer false for null.
        if (!ui::tapped(tap_lock_, button, point)) return false;
        tap_lock_.take();
        list_->setTouchEnabled(true);
        ui::playPress(button);
        return true;
    };
    if (pressed(close_btn_)) {
        closePanel(kClosedBelowY);
        // The 1.5 s outlast the 1.3 s of the closing animation, so no row can be tapped while the
        // old panel is still on screen.
        tap_lock_.releaseAfter(1.5f);
    } else if (destination_btn_ && destination_btn_->getTag() != kInactiveTag && pressed(destination_btn_)) {
        const quests::QuestRow& entry = *quests::questRow(panel_index_);
        // For a package quest the tag, 3 to 5, is already the code view_Change expects. A puzzle
        // quest's tag is its quest number, which could be mistaken for such a code (quest 4 would
        // open package 2), so it is replaced by 10 after the puzzle's three coordinates are set.
        Quest_level_int = destination_btn_->getTag();
        if (!entry.packageQuest) {
            lavel_int = entry.destPackage;
            sub_level_int = entry.destSubPackage;
            Sub_level_sub_int = entry.destPuzzle;
            Quest_level_int = 10;
        }
        closePanel(kClosedAboveY);
        ui::later(*this, "view_Change", [this] { view_Change(); });
    } else if (pressed(ok_btn_)) {
        closePanel(kClosedAboveY);
        tap_lock_.releaseAfter(1.5f);
    } else if (pressed(claim_btn_)) {
        claim();
    }
}

void Quest_View::claim() {
    issubPopupOpen = false;
    const int quest = claiming_quest_;
    const quests::QuestRow* entry = quests::questRow(quest);
    // The hints and the done mark reach the store together, or neither does:
    // a quest is claimed exactly once, whenever the process stops.
    if (entry && !questDone(quest)) {
        // The two writes are grouped while this object lives, so both must stay inside the block.
        game::FlushTogether together;
        game::addHints(entry->reward);
        game::storeBool(game::questDoneKey(quest), true);
    }
    // The panel is not closed here: it stays up until view_Change replaces the screen 0.8 s later.
    ui::later(
        *this, "view_Change", [this] { view_Change(); }, 0.8f);
}

void Quest_View::view_Change() {
    switch (Quest_level_int) {
        case 2:
            ui::open(ui::kPuzzleSelectionScreen, ui::kFadeSeconds);
            break;
        case 1:
        case 3:
        case 4:
        case 5:
            // Codes 3, 4 and 5 become packages 1, 2 and 3; code 1 opens the same screen with
            // lavel_int left as it was.
            if (Quest_level_int != 1) lavel_int = Quest_level_int - 2;
            AdWhichDisplay = 1;
            ui::open(ui::kLoadingScreen, ui::kFadeSeconds);
            break;
        case 10:
            ui::open(ui::kPuzzleScreen, ui::kFadeSeconds);
            break;
        default:
            ui::open(ui::kQuestsScreen, ui::kFadeSeconds);
            break;
    }
}

void Quest_View::onKeyPressed(engine::KeyCode key) {
    if (key != engine::KeyCode::Back) return;
    if (!issubPopupOpen) {
        ui::later(*this, "view_Change", [this] { view_Change(); });
    } else if (panel_index_ >= 1 && panel_index_ <= 98) {
        closePanel(kClosedAboveY);
        list_->setTouchEnabled(true);
        tap_lock_.releaseAfter(1.5f);
    }
    // Once more only after a second.
    keys_->enabled = false;
    scheduleOnce([this](float) { keys_->enabled = true; }, kBackKeyPause, "back_key_on");
}
