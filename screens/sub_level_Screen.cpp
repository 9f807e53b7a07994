/*
 * Shows the 20 puzzles of one sub-package as rows and leads from a tap to the next screen. init
 * copies the globals lavel_int and sub_level_int, then builds the rows; for each, the stored
 * rating and the highest unlocked puzzle give a state, which picks stars, a "Solved" text or a
 * lock and cover. The cover pointers double as the lock flags that isRowLocked reports. letters_
 * and N_ are scratch values passed from string_TO_Char to addMiniature, valid for one row at a
 * time. Button and row taps leave through view_Change by a view code, while the back key leaves
 * directly.
 */
#include "screens/sub_level_Screen.h"

#include <algorithm>
#include <cstdio>

#include "engine/KeyValueStore.h"
#include "game/Globals.h"
#include "game/LevelData.h"
#include "game/Progress.h"
#include "ui/Layout.h"
#include "ui/Navigator.h"

namespace {

constexpr engine::Color3B kRowBrown{102, 47, 17};
// Out of 255, so the covered row still shows through at about a third.
constexpr uint8_t kCoverOpacity = 170;
// The most words and hidden words a puzzle holds.
constexpr int kMaxWordCount = 200;

// The star slots of a row: the socket star and, 10 units lower, the filled one.
struct StarSlot {
    float x, socketY, filledY;
};
// The middle star stands 15 units higher than its neighbours.
constexpr StarSlot kStarSlots[3] = {{400, 65, 55}, {460, 80, 70}, {520, 65, 55}};

using ui::addSprite;

int storedInt(const std::string& key) {
    return engine::KeyValueStore::getInstance().getIntegerForKey(key);
}

// The tile number of a letter: "A"/"a" 1 ... "Z"/"z" 26.
int letterNumber(char c) {
    // The cast keeps bytes above 127 from turning negative. 'C' is 67 and gives 3, 'c' is 99 and
    // gives 3 too.
    const int code = static_cast<unsigned char>(c);
    return code < 96 ? code - 64 : code - 96;
}

}  // namespace

sub_level_Screen::RowState sub_level_Screen::rowState(int P, int R, int U) {
    // This test comes before the rating, so puzzle U shows as open even when it has been
    // completed. With U = 5, puzzle 5 is open, puzzle 3 rated 2 is solved, and puzzle 4 without a
    // rating is locked although it lies below U.
    if ((R == 0 && P == 1) || P == U) return RowState::Open;
    if (R != 0) return RowState::Solved;
    return RowState::Locked;
}

int sub_level_Screen::storedRating(int L, int S, int P) {
    // Index 1000 holds W + H (at most 200), which places the best rating at
    // W + H + 2. Values no completion writes read as never completed, and the
    // rating as 0 to 4.
    const int wordCount = storedInt(game::puzzleRecordKey(L, S, P, game::kWordCountIndex));
    if (wordCount <= 0 || wordCount > kMaxWordCount) return 0;
    // The key depends on the count just read, so the range check has to come first. The count
    // already is the sum W + H, hence the 0 as second argument.
    return std::clamp(storedInt(game::puzzleRecordKey(L, S, P, game::bestRatingIndex(wordCount, 0))), 0, 4);
}

engine::ScenePtr sub_level_Screen::createScene() {
    return ui::makeScene<sub_level_Screen>();
}

sub_level_Screen::sub_level_Screen() : ListScreen(issubPopupOpen) {}

std::shared_ptr<sub_level_Screen> sub_level_Screen::create() {
    // Building happens after construction, when virtual calls made from init reach this class's
    // overrides.
    auto screen = std::make_shared<sub_level_Screen>();
    screen->init();
    return screen;
}

bool sub_level_Screen::init() {
    // Copied before anything is built, because the header and the record keys of the rows use L_
    // and S_.
    L_ = lavel_int;
    S_ = sub_level_int;

    // 1. Input: all touches of an event, the first one used.
    listenForInput();

    // 3. Fixed elements.
    addHeader({S_ >= 0 && S_ <= 8 ? Sub_name_head[S_] : "", 1075, 1080, 10});

    // 4 - 6. The rows, puzzle 20 at the bottom of the list and 1 at its top,
    // where the list opens.
    engine::Node& content = buildList(kRowCount, kRowStep);
    // Read once for all rows. With U = 0 and no ratings, puzzle 1 is still open.
    const int U = storedInt(game::unlockedPuzzleKey(L_, S_));
    float y0 = 0.0f;
    // y0 grows upwards from the bottom: puzzle 20 sits at 0, puzzle 19 at 170 and puzzle 1 at 19 *
    // 170 = 3230.
    for (int P = kRowCount; P >= 1; --P, y0 += kRowStep) buildRow(content, P, y0, U);
    list_.scroll->setTouchEnabled(true);

    // 7.
    issubPopupOpen = false;
    // touchBegan ignores touches while the flag is set, so a value left over from earlier would
    // leave both buttons dead.
    return true;
}

void sub_level_Screen::buildRow(engine::Node& content, int P, float y0, int U) {
    auto* row = addSprite(content, "Quest_Up_Penal.png", {});
    const engine::Size size = row->getContentSize();
    row->setPosition(size.width / 2, size.height / 2 + y0);
    setRow(P, row);

    char text[24];
    std::snprintf(text, sizeof text, "Level %d", P);
    auto label = engine::Label::createWithTTF(text, ui::kFont, 45);
    label->setTextColor(kRowBrown);
    label->setAnchorPoint({0.0f, 0.5f});
    label->setPosition(148, 96);
    row->addChild(label);

    addMiniature(*row, P);

    const int R = storedRating(L_, S_, P);
    const RowState state = rowState(P, R, U);
    states_[P - 1] = state;
    switch (state) {
        case RowState::Open:
            for (const StarSlot& slot : kStarSlots)
                addSprite(*row, "level_penal_star.png", {slot.x, slot.socketY})->setScale(0.5f);
            break;
        case RowState::Solved: {
            auto solved = engine::Label::createWithTTF("Solved", ui::kFont, 20);
            solved->setTextColor(kRowBrown);
            solved->setAnchorPoint({0.0f, 0.5f});
            solved->setPosition(148, 56);
            row->addChild(solved);
            addStars(*row, R);
            break;
        }
        case RowState::Locked: {
            auto* lock = addSprite(*row, "LOCK.png", {427, 75});
            lock->setAnchorPoint({0.0f, 0.5f});
            // The cover belongs to the list content and not to the row, so it takes the row's
            // position. Storing it below is what marks the row as locked; other rows keep null.
            auto* cover = addSprite(content, "Black_penal.png", row->getPosition());
            cover->setOpacity(kCoverOpacity);
            covers_[P - 1] = cover;
            break;
        }
    }
}

// Each slot gets a socket and a filled star, the latter hidden above the rating: rating 2 shows
// the first two filled. Rating 4 fills all three and swaps both middle pictures for the medal
// ones.
void sub_level_Screen::addStars(engine::Sprite& row, int rating) {
    for (int i = 1; i <= 3; ++i) {
        const StarSlot& slot = kStarSlots[i - 1];
        const bool medal = rating == 4 && i == 2;
        addSprite(row, medal ? "level_penal_star_1_1.png" : "level_penal_star.png", {slot.x, slot.socketY})
            ->setScale(0.5f);
        auto* filled = addSprite(row, medal ? "level_penal_star_1_2.png" : "level_penal_star_1.png",
                                 {slot.x, slot.filledY});
        filled->setScale(0.5f);
        filled->setVisible(rating >= i);
    }
}

void sub_level_Screen::string_TO_Char(const std::string& text) {
    // The kept text is cut at 68 characters, enough for the largest grid of 64. The switch looks
    // at the full length, so a text of 100 letters sets no N_.
    letters_ = text.substr(0, 68);
    switch (text.size()) {
        case 1:
            N_ = 1;
            break;
        case 4:
            N_ = 2;
            break;
        case 9:
            N_ = 3;
            break;
        case 16:
            N_ = 4;
            break;
        case 25:
            N_ = 5;
            break;
        case 36:
            N_ = 6;
            break;
        case 49:
            N_ = 7;
            break;
        case 64:
            N_ = 8;
            break;
        default:
            break;
    }
}

void sub_level_Screen::addMiniature(engine::Sprite& row, int P) {
    auto* mini = addSprite(row, "penal_area_box.png", {83, 76});
    mini->setScale(0.17f, 0.15f);
    minis_[P - 1] = mini;

    // Each row reads its own grid: a puzzle missing from the level data (or
    // one whose letters make no square) shows an empty board rather than the
    // row before it.
    N_ = 0;
    string_TO_Char(game::levelPuzzle(*game::levelInfo(), L_, S_, P)["Name"].asString());
    if (N_ <= 0) return;
    const engine::Size box = mini->getContentSize();
    const float n = static_cast<float>(N_);
    const int cells = std::min(N_ * N_, static_cast<int>(letters_.size()));
    for (int k = 0; k < cells; ++k) {
        // Letters run row by row from the top left: with N_ = 3, k = 5 is column 2, row 1. As y
        // points up, the row offset is taken off the box height.
        const int c = k % N_, r = k / N_;
        const int number = letterNumber(letters_[static_cast<size_t>(k)]);
        auto* cell = addSprite(
            *mini, "mini_Box1.png",
            {(box.width - 10) / n * (c + 0.5f) + 5, box.height - box.height / n * (r + 0.5f)}, 0, number);
        // Makes a cell as wide as one N_-th of the board in the board's own units.
        cell->setScale(box.width / n / cell->getContentSize().width);
        char letter[4];
        // Turns the number back into a capital, so 'c' becomes 3 and then "C".
        std::snprintf(letter, sizeof letter, "%c", number + 64);
        auto text = engine::Label::createWithTTF(letter, ui::kFont, 180);
        text->setTextColor(ui::kBrown);
        text->setPosition(135, 135);
        cell->addChild(text);
    }
}

void sub_level_Screen::view_Change() {
    switch (viewCode()) {
        case kViewBack:
            // The back key may have left while a button's delayed leave was pending; then nothing
            // is written again.
            if (leaving()) return;
            AdWhichDisplay = 1;
            leaveTo(ui::kLoadingScreen);
            break;
        case kViewPuzzle:
            leaveTo(ui::kPuzzleScreen);
            break;
        case kViewQuests:
            leaveTo(ui::kQuestsScreen);
            break;
        default:
            break;
    }
}

void sub_level_Screen::touchBegan(engine::Vec2 point) {
    if (issubPopupOpen) return;
    if (ui::tapped(tap_lock_, back_btn_, point)) {
        leaveLater(back_btn_, kViewBack);
    } else if (ui::tapped(tap_lock_, award_btn_, point)) {
        Quest_level_int = 2;
        leaveLater(award_btn_, kViewQuests);
    }
}

void sub_level_Screen::rowTapped(int P) {
    // Stored before the delayed leave, so the number is in place when view_Change opens the puzzle
    // screen.
    Sub_level_sub_int = P;
    leaveLater(row(P), kViewPuzzle);
}

void sub_level_Screen::onKeyPressed(engine::KeyCode key) {
    // A second press while the screen is already leaving does nothing.
    if (key != engine::KeyCode::Back || leaving()) return;
    // At once, whatever is pending.
    AdWhichDisplay = 1;
    leaveTo(ui::kLoadingScreen);
}
