// The board: backdrop and bottom bar, the puzzle-dependent parts
// (`level_Create`), the word boxes (`Mini_Box_Create`) and the layout of the
// tiles (`reset_item`).

#include <cstdio>
#include <string>

#include "engine/Action.h"
#include "engine/KeyValueStore.h"
#include "engine/Label.h"
#include "engine/Services.h"
#include "engine/Sprite.h"
#include "game/LevelData.h"
#include "game/Progress.h"
#include "puzzle/LevelCheck.h"
#include "puzzle/PlayRules.h"
#include "puzzle/PlayView.h"
#include "puzzle/play_area.h"
#include "ui/Layout.h"
#include "ui/Metrics.h"

namespace {

// Tag of the actions that set a word box's (or its letter's) picture,
// opacity or scale, so that a newer state change can stop an older pending one.
constexpr int kBoxStateAction = 7001;

std::string letterPicture(int number) {
    return "alfabate_main_" + std::to_string(number) + ".png";
}

}  // namespace

// Must run before level_Create: it creates board.layer, to which the tiles and word boxes are
// added without a null check, and board.gridPanel, whose size panelSize reads for the tile layout.
void play_area::buildBackdropAndBar() {
    auto background = engine::Sprite::create("Setting_Bg.png");
    background->setPosition(ui::viewPoint(320, 568));
    addChild(background);

    auto top = engine::Sprite::create(isPad ? "IPADUPSERRN.png" : "LevelUPScreen.png");
    top->setPosition(isPad ? ui::viewPoint(320, 1076) : ui::viewPointTop(320, 1076));
    addChild(top);

    board.layer = addChild(engine::Layer::create(), 10);
    board.layer->setPosition(GameLayerPositionX, GameLayerPositionY);
    ui::addSprite(*board.layer, "penal_area_box_1.png", {320, 600});
    board.gridPanel = ui::addSprite(*board.layer, "penal_area_box.png", {320, 600});

    for (const puzzle::BarButtonSpec& bar : puzzle::kBarButtons) {
        auto button = engine::Sprite::create("play_area_btn_" + std::to_string(bar.number) + ".png");
        button->setTag(bar.number);
        auto label = engine::Label::createWithTTF(bar.label, ui::kFont, barLabelFontSize());
        label->setTextColor(ui::kBrown);
        label->setPosition(bar.labelPosition);
        // The arrays in hud are indexed by the bar number, not by the order of the specs, so
        // setBarButtonEnabled can look a button up directly.
        hud.barLabels[bar.number] = button->addChild(label);
        if (bar.number == 7) {
            // Leaving the loop here also skips the assignment to hud.barButtons[7], so code that
            // uses that slot has to allow for a missing button.
            if (!hasWordsButton()) {
                hud.barLabels[7] = nullptr;  // its button is not kept
                continue;
            }
            button->setPosition(ui::viewPointTop(bar.x, bar.y));
            auto badge = engine::Sprite::create("all_hide.png");
            badge->setPosition(77, 80);
            badge->setVisible(false);
            hud.allFoundBadge = button->addChild(badge);
        } else {
            // Buttons 1..5 rise into place one after the other.
            const engine::Vec2 place = ui::viewPoint(bar.x, bar.y);
            // Each button starts 300 units below its place and waits a little longer than the one
            // before. Button 1 starts after 1.2 s; button 5 starts after 2.0 s and arrives at 2.5
            // s.
            button->setPosition(place - engine::Vec2(0.0f, 300.0f));
            button->runAction(engine::sequence({
                engine::delayTime(1.0f + 0.2f * static_cast<float>(bar.number)),
                engine::moveTo(0.5f, place),
            }));
        }
        hud.barButtons[bar.number] = addChild(button, 10);
    }
    hint_Chack_Counter();
    // Has to follow the loop, because setBarButtonEnabled skips slots that are still null and
    // would dim nothing.
    setBarButtonEnabled(2, false);
}

// Changes only the look, full opacity against 150; nothing here stops a tap. Null slots are
// skipped, but the number itself must be a valid index into both arrays.
void play_area::setBarButtonEnabled(int number, bool enabled) {
    const uint8_t opacity = enabled ? 255 : 150;
    if (hud.barButtons[number]) hud.barButtons[number]->setOpacity(opacity);
    if (hud.barLabels[number]) hud.barLabels[number]->setOpacity(opacity);
}

// Fills the model from the level data in three steps: grid letters, main words, hidden words. A
// missing puzzle is logged but does not end the method; checkPlayable judges whatever the model
// then holds.
void play_area::readPuzzle() {
    const engine::PlistValue& puzzleData =
        game::levelPuzzle(*game::levelInfo(), lavel_int, sub_level_int, Sub_level_sub_int);
    if (!puzzleData.isDict()) {
        engine::log("play_area: no puzzle Level_%d / Sub_level_%d / sub_level_Sub_%d in the level data",
                    lavel_int, sub_level_int, Sub_level_sub_int);
    }
    model.string_TO_Char(puzzleData["Name"].asString());
    model.word_get_Plist(puzzleData["Main_name"].asString());
    model.word_get_hide(puzzleData["Hide_String"].asString());
}

void play_area::createTitle() {
    // The range test guards the table lookup. An index outside 0 to 8 gives an empty head, so the
    // title is then just a space and the puzzle number.
    const char* head = (sub_level_int >= 0 && sub_level_int <= 8) ? Sub_name_head[sub_level_int] : "";
    char title[64];
    // snprintf cuts a long title to 63 characters plus the terminator.
    std::snprintf(title, sizeof title, "%s %d", head, Sub_level_sub_int);
    auto label = engine::Label::createWithTTF(title, ui::kFont, 60);
    label->setTextColor(ui::kBrown);
    label->setPosition(ui::viewPointTop(320, 1086));
    hud.titleLabel = addChild(label, 1);

    auto picture = engine::Sprite::create("level_1_text_" + std::to_string(lavel_int) + ".png");
    picture->setPosition(ui::viewPointTopHalf(68, 966));
    addChild(picture, 1);
}

// The record key depends on the word counts as well as on the three level numbers, so the model
// has to be filled first. level_Create treats a result of 0 as no rating and 4 as the medal.
int play_area::readStoredRating() {
    const int index = game::bestRatingIndex(model.main_word_count, model.hide_word_count);
    return engine::KeyValueStore::getInstance().getIntegerForKey(
        game::puzzleRecordKey(lavel_int, sub_level_int, Sub_level_sub_int, index));
}

// Reads storedRating, so level_Create must load that first. Puzzle 20 of sub-level 8 in level 3
// gets Help whatever its rating.
bool play_area::firstButtonIsHelp() {
    return storedRating == 0 || (lavel_int == 3 && sub_level_int == 8 && Sub_level_sub_int == 20);
}

void play_area::checkPlayable() {
    std::string words, hidden;
    // The words are joined again into one string for the checker: CAT and DOG become CAT*DOG.
    // Hidden words are joined with commas instead.
    for (const std::string& w : model.words) words += (words.empty() ? "" : "*") + w;
    for (const std::string& w : model.hidden_words) hidden += (hidden.empty() ? "" : ",") + w;
    // The search for an order of the words is bounded so that the screen
    // builds at once; a puzzle the search cannot decide is laid out.
    constexpr int kSearchBudget = 20000;
    const std::vector<std::string> problems =
        puzzle::puzzleProblems(model.letter_text, words, hidden, kSearchBudget);
    if (problems.empty()) return;
    engine::log("play_area: Level_%d / Sub_level_%d / sub_level_Sub_%d cannot be played: %s", lavel_int,
                sub_level_int, Sub_level_sub_int, problems.front().c_str());
    // Swapping in a default model must happen before level_Create reads any counts, since all its
    // arrays and loops are sized from the model. The rejected letters and words then never reach
    // the board.
    model = puzzle::PuzzleModel{};
    // Light on the empty board's dark panel, across its middle.
    auto line = engine::Label::createWithTTF("This puzzle cannot be played", ui::kFont, 34);
    line->setTextColor({255, 236, 200});
    line->setPosition(ui::viewPoint(320, 600));
    // This pointer doubles as a flag: level_Create tests it before turning the first button into
    // Help.
    hud.unplayableLine = addChild(line, 20);
}

// The order matters: the puzzle is read, then checked and perhaps replaced, and only then are
// arrays and sprites sized from it. The tiles stay invisible until reset_item lays them out.
void play_area::level_Create() {
    readPuzzle();
    checkPlayable();
    createTitle();

    const int n = model.grid_side;
    model.cell_count = n * n;
    const int cells = model.cell_count;
    const int words = model.main_word_count;
    board.wordFound.assign(words, false);
    board.revealedLetters.assign(words, 0);
    board.columnHoles.assign(n + 1, 0);
    board.undoRecords.assign(words + 1, UndoRecord{});
    board.previousCells.assign(cells + 1, 0);
    // Cells count from 1, hence the extra slot: a grid of side 4 has 16 cells and 17 entries, with
    // entry 0 unused. Per-word arrays such as wordFound have no such slot.
    board.homePositions.assign(cells + 1, engine::Vec2());
    Mini_Box_Create(model.miniBoxCount());

    board.tiles.assign(cells + 1, Tile{});
    for (int k = 1; k <= cells; ++k) {
        Tile& tile = board.tiles[k];
        // model.letters counts from 0 while tiles count from 1, so cell 1 takes letter 0.
        // letterNumber takes the cell number itself.
        tile.letterChar = model.letters[k - 1];
        tile.letterNumber = model.letterNumber(k);
        tile.currentCell = k;
        auto box = engine::Sprite::create("main_box_paly.png");
        box->setScale(0.0f);
        auto letter = engine::Sprite::create(letterPicture(tile.letterNumber));
        letter->setPosition(135, 135);
        tile.letter = box->addChild(letter);
        tile.box = board.layer->addChild(box, 5);
    }

    storedRating = readStoredRating();
    static constexpr float kStarX[3] = {480, 540, 600};
    static constexpr float kOutlineY[3] = {955, 970, 955};
    static constexpr float kStarY[3] = {945, 960, 945};
    // A rating of 4 still shows three stars; the difference is that the middle one and its outline
    // use the medal pictures.
    const int shown = storedRating > 3 ? 3 : storedRating;
    for (int i = 0; i < 3; ++i) {
        const bool medalStar = storedRating == 4 && i == 1;
        auto outline = engine::Sprite::create(medalStar ? "play_Star_sadow_1.png" : "play_Star_sadow.png");
        outline->setPosition(ui::viewPointTopHalf(kStarX[i], kOutlineY[i]));
        outline->setScale(0.5f);
        hud.starOutlines.push_back(addChild(outline, 1));
        // Without a rating hud.stars stays empty although hud.starOutlines has three entries, so
        // the two lists cannot be assumed to match in length.
        if (storedRating == 0) continue;
        auto star = engine::Sprite::create(medalStar ? "play_Star_1.png" : "play_Star.png");
        star->setPosition(ui::viewPointTopHalf(kStarX[i], kStarY[i]));
        star->setScale(0.5f);
        // Unearned stars are created but hidden: a rating of 2 shows the first two.
        star->setVisible(i < shown);
        hud.stars.push_back(addChild(star, 1));
    }
    // An unplayable puzzle keeps Next, so the player can go on.
    if (!hud.unplayableLine && firstButtonIsHelp() && hud.barButtons[1]) {
        hud.barButtons[1]->setTexture("play_area_btn_6.png");
        // Only the tag, picture and text change. The button stays in slot 1 of hud.barButtons, so
        // lookups by number still find it.
        hud.barButtons[1]->setTag(puzzle::kHelpButtonTag);
        if (hud.barLabels[1]) hud.barLabels[1]->setString("Help");
    }
    scheduleOnce([this](float) { reset_item(); }, 1.0f, firstLayoutKey());
}

// The box picture's size is needed before the layout can be computed, so one sprite is created
// first as a probe. The layout returns one scale for all boxes and a position for each letter.
void play_area::Mini_Box_Create(int per_row) {
    std::vector<int> lengths;
    for (const std::string& word : model.words) lengths.push_back(static_cast<int>(word.size()));
    auto probe = engine::Sprite::create("mini_Box.png");
    const puzzle::WordBoxLayout layout =
        puzzle::layoutWordBoxes(lengths, per_row, panelSize().width, probe->getContentSize());

    board.wordBoxes.assign(model.words.size(), {});
    for (size_t j = 0; j < model.words.size(); ++j) {
        const std::string& word = model.words[j];
        for (size_t m = 0; m < word.size(); ++m) {
            WordBox wb;
            wb.letterNumber = puzzle::letterNumberOf(word[m]);
            // The probe is reused as the first box of the first word rather than thrown away.
            auto box = m == 0 && j == 0 ? probe : engine::Sprite::create("mini_Box.png");
            box->setScale(layout.scale);
            if (m < layout.positions[j].size()) box->setPosition(layout.positions[j][m]);
            auto letter = engine::Sprite::create(letterPicture(wb.letterNumber));
            letter->setPosition(135, 135);
            // The box is visible from the start, but its letter has zero scale, so the word stays
            // unread until something scales the letter up.
            letter->setScale(0.0f);
            wb.letter = box->addChild(letter);
            wb.box = board.layer->addChild(box);
            board.wordBoxes[j].push_back(wb);
        }
    }
}

// Restarts the puzzle on the existing sprites: progress is cleared, each tile returns to its own
// cell and the word boxes close again. Nothing is created here, so level_Create must have run.
void play_area::reset_item() {
    hideDeadEndNotice();
    board.attempt_count = 0;
    board.found_word_count = 0;
    board.hintCursor = 0;
    board.undoRecords.assign(model.main_word_count + 1, UndoRecord{});
    board.revealedLetters.assign(model.main_word_count, 0);
    board.wordFound.assign(model.main_word_count, false);
    board.columnHoles.assign(model.grid_side + 1, 0);

    const int n = model.grid_side;
    const engine::Size pw = panelSize();
    const engine::Size bw = tileBoxSize();
    const float nf = static_cast<float>(n);
    for (int k = 1; k <= model.cell_count; ++k) {
        Tile& tile = board.tiles[k];
        tile.state = TileState::Normal;
        tile.currentCell = k;
        board.homePositions[k] = puzzle::cellHomePosition(k, n, pw);
        engine::Sprite* box = tile.box;
        // An older move or scale still running would otherwise compete with the placement below.
        box->stopAllActions();
        box->setOpacity(255);
        if (layoutSetsTileZOrder()) box->setLocalZOrder(1);
        box->setScale(0.0f);
        box->setPosition(board.homePositions[k]);
        // k / 4 is an integer division, so tiles appear in groups: 1 to 3 at once, 4 to 7 after
        // 0.2 s, 16 after 0.8 s. The final scale fits the box to its cell: a 524 wide panel with 4
        // columns gives 131 per cell, and 131 / 270 is about 0.485.
        box->runAction(engine::sequence({
            engine::delayTime(static_cast<float>(k / 4) * 0.2f),
            engine::scaleTo(0.2f, pw.width / nf / bw.width, pw.height / nf / bw.height),
        }));
    }

    for (auto& word : board.wordBoxes) {
        for (WordBox& wb : word) {
            engine::Sprite* box = wb.box;
            engine::Sprite* letter = wb.letter;
            setWordBoxState(wb,
                            engine::sequence({
                                engine::delayTime(0.2f),
                                engine::callFunc([box, letter] {
                                    box->setOpacity(255);
                                    letter->setOpacity(255);
                                    box->setTexture("mini_Box.png");
                                }),
                            }),
                            engine::sequence({engine::delayTime(0.2f), engine::scaleTo(0.2f, 0.0f)}));
        }
    }

    setBarButtonEnabled(2, false);
    Hint_Btn_Visibal();
    // The delay lets tile 1 reach its full size before it is measured: it has no wait and grows
    // for 0.2 s. Measured straight away, its scale would be 0.
    scheduleOnce([this](float) { item_rect_create(); }, 0.5f, "item_rect_create");
}

void play_area::item_rect_create() {
    // Slot 0 is unused, so fewer than two entries means there is no tile to measure.
    if (board.tiles.size() < 2) return;
    const engine::Sprite* box = board.tiles[1].box;
    const float w = box->getContentSize().width * box->getScaleX();
    const float h = box->getContentSize().height * box->getScaleY();
    // Uses the drawn size of one tile to span three by three. A tile 131 wide gives 3 * 131 /
    // 0.99, about 397, and a half extent of 196.5.
    board.neighbourhoodSize = engine::Size(3.0f * w / 0.99f, 3.0f * h / 0.99f);
    board.neighbourhoodHalf = engine::Vec2(1.5f * w, 1.5f * h);
}

void play_area::touch_true() {
    touch_lock.release();
}

void play_area::Timer_Start() {
    // Counts calls, so the value is in seconds only if this is called once a second.
    ++elapsed_seconds;
}

engine::Size play_area::panelSize() const {
    return board.gridPanel ? board.gridPanel->getContentSize() : engine::Size(524.0f, 520.0f);
}

// Returns the unscaled picture size, whatever scale the tile has at the moment. Tile 1 stands for
// all, since they share one picture.
engine::Size play_area::tileBoxSize() const {
    if (board.tiles.size() > 1 && board.tiles[1].box) return board.tiles[1].box->getContentSize();
    return engine::Size(270.0f, 270.0f);
}

// The extra 5 units make this slightly smaller than the scale set in reset_item: 131 / 275 is
// about 0.476 against 0.485. grid_side must be above zero.
float play_area::tracedNormalScale() const {
    return (panelSize().width / static_cast<float>(model.grid_side)) / (tileBoxSize().width + 5.0f);
}

// Replaces the pending state change of a box and its letter together, so a late step of the old
// one cannot overwrite the new. Stopping by tag leaves other actions on the sprites running. Both
// actions must be non-null, and they are tagged before being moved into runAction, so the next
// call can find them.
void play_area::setWordBoxState(WordBox& wb, engine::ActionPtr boxAction, engine::ActionPtr letterAction) {
    wb.box->stopActionByTag(kBoxStateAction);
    wb.letter->stopActionByTag(kBoxStateAction);
    boxAction->setTag(kBoxStateAction);
    letterAction->setTag(kBoxStateAction);
    wb.box->runAction(std::move(boxAction));
    wb.letter->runAction(std::move(letterAction));
}
