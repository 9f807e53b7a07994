// The word check at touch up: a listed word is crushed (its tiles spin away,
// its boxes fill, an undo record is written, the tiles above fall), a hidden
// word goes to the hidden-word find, anything else is a miss. The last word
// starts the praise typing, whose end runs the completion.

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Action.h"
#include "engine/KeyValueStore.h"
#include "engine/Label.h"
#include "engine/Services.h"
#include "engine/Sprite.h"
#include "game/Progress.h"
#include "puzzle/PlayRules.h"
#include "puzzle/PlayView.h"
#include "puzzle/play_area.h"
#include "ui/Layout.h"
#include "ui/Metrics.h"

namespace {

// Decides what a finished swipe was worth and plays out the result. Word_Chack compares the traced
// letters with the listed words, then the hidden ones. A find marks the tiles removed, notes the
// highest hole in each column and opens an undo record, which chack_potion completes later when
// the tiles fall. That record is indexed by found_word_count, shared with the undo. When the board
// is solved, the praise word is typed letter by letter from a repeating schedule, and its end
// triggers the action held in action_int.
constexpr int kPraiseTag = 2000;

}  // namespace

// A listed word wins over a hidden one with the same letters. A negative index means no match, and
// a hidden word that hiddenWordFound turns down is handled as a miss.
void play_area::Word_Chack() {
    const std::string candidate(board.tracedLetters.begin(), board.tracedLetters.end());
    board.tracedLetters.clear();
    const int j = puzzle::findWord(candidate, model.words);
    if (j >= 0) {
        wordFoundSteps(j);
    } else {
        const int h = puzzle::findWord(candidate, model.hidden_words);
        if (h < 0 || !hiddenWordFound(h)) missSteps();
    }
    // Reset last, because removePreviewLetters, called on the way, loops up to this count.
    board.previewCount = 0;
}

void play_area::wordFoundSteps(int j) {
    const int cells = model.cell_count;
    int removedCount = 0;
    for (int k = 1; k <= cells; ++k)
        if (board.tiles[k].state == TileState::Selected) ++removedCount;
    // Tiles leave 0.1 s apart, so a 4-letter word's tiles start at 0, 0.1, 0.2 and 0.3 s and the
    // fall begins at 0.4 s, while the last ones are still flying.
    const float fallDelay = static_cast<float>(removedCount) * 0.1f;

    ++board.attempt_count;
    // The new count is also the index of this find's undo record.
    const int s = ++board.found_word_count;
    // The lock is kept until the falling step has run (it runs later than
    // 1.0 s for words of more than 10 letters), so that no touch down can
    // clear the column holes before they are used.
    touch_lock.releaseAfter(std::max(1.0f, fallDelay));
    // The resize comes before the reference below is taken, since growing the vector may move its
    // elements.
    if (s >= static_cast<int>(board.undoRecords.size())) board.undoRecords.resize(s + 1);
    UndoRecord& record = board.undoRecords[s];
    record = UndoRecord{};
    record.word = j;
    record.removed.assign(cells + 1, false);
    record.moved.assign(cells + 1, false);
    record.removalPositions.assign(cells + 1, engine::Vec2());
    record.preFallPositions.assign(cells + 1, engine::Vec2());
    record.preFallCells.assign(cells + 1, 0);
    board.wordFound[j] = true;

    int r = 0;
    for (int k = 1; k <= cells; ++k) {
        Tile& tile = board.tiles[k];
        if (tile.state != TileState::Selected) continue;
        record.removed[k] = true;
        Hint_Btn_Visibal();
        const engine::Vec2 pos = tile.box->getPosition();
        // Saved before crushTile sends the box away; the undo flies the tile back to this point.
        record.removalPositions[k] = pos;
        record.preFallPositions[k] = pos;
        record.preFallCells[k] = tile.currentCell;
        tile.state = TileState::Removed;
        tile.box->setLocalZOrder(10);
        crushTile(k, r++);
        const int q = tile.currentCell;
        const int c = puzzle::columnOfCell(q, model.grid_side);
        // Keeps the highest removed cell number of each column, 0 meaning no hole: if cells 7 and
        // 12 share a column, 12 stays.
        if (q > board.columnHoles[c]) board.columnHoles[c] = q;
    }

    std::vector<WordBox>& boxes = board.wordBoxes[j];
    for (size_t m = 1; m <= boxes.size(); ++m) {
        // The boxes fill one by one, at 0.3 s, 0.4 s and so on.
        const float wait = 0.2f + 0.1f * static_cast<float>(m);
        setWordBoxState(
            boxes[m - 1],
            engine::sequence({engine::delayTime(wait), engine::animate({"main_box_paly.png"}, 0.1f)}),
            engine::sequence({engine::delayTime(wait), engine::scaleTo(0.2f, 1.0f)}));
    }
    removePreviewLetters();

    recordFoundWord(j);
    setBarButtonEnabled(2, true);
    scheduleOnce([this](float) { chack_potion(); }, fallDelay, "chack_potion");

    if (isSolved()) {
        touch_lock.take();
        auto& store = engine::KeyValueStore::getInstance();
        const int praise = puzzle::nextPraiseValue(store.getIntegerForKey("Rendum_Word"));
        store.setIntegerForKey("Rendum_Word", praise);
        store.flush();
        // Set before the typing starts, because onPraiseTyped schedules whatever action_int holds
        // by then.
        action_int = 1;
        reandum_word_create(praise);
        return;
    }
    checkDeadEnd();
}

// Counts a word once per puzzle. The stored key outlives an undo, so finding the word again
// changes neither the list nor the word total.
void play_area::recordFoundWord(int j) {
    auto& store = engine::KeyValueStore::getInstance();
    const std::string key = game::puzzleRecordKey(lavel_int, sub_level_int, Sub_level_sub_int, j);
    if (store.getIntegerForKey(key) != 0) return;
    store.setIntegerForKey(key, 1);
    store.flush();
    revealListedWordInList(j);
    ++wordsList.revealedCount;
    if (wordsList.revealedCount == model.main_word_count + model.hide_word_count && hud.allFoundBadge)
        hud.allFoundBadge->setVisible(true);
    game::incrementCounter(game::kWordTotalKey, game::Flush::WithNext);
}

// The tile waits r * 0.1 s, spins to a random point in 0.3 s, then drops below the view in another
// 0.3 s. With r = 3 it starts at 0.3 s and is gone at 0.9 s. The drop ends under the tile's
// starting x, which is read before the jump.
void play_area::crushTile(int k, int r) {
    engine::Sprite* box = board.tiles[k].box;
    const float height = static_cast<float>(engine::randomInt(30, 70));
    const float x = static_cast<float>(engine::randomInt(30, 768));
    const float y = static_cast<float>(engine::randomInt(300, 900));
    const engine::Vec2 away = ui::viewPoint(x, y);
    const engine::Vec2 below(box->getPositionX(), -600.0f * ViewResolutionSize.width / 640.0f);
    box->runAction(engine::sequence({
        engine::delayTime(static_cast<float>(r) * 0.1f),
        engine::spawn({engine::rotateBy(0.3f, -360.0f), engine::jumpTo(0.3f, away, height, 1)}),
        engine::spawn({engine::rotateBy(0.3f, -360.0f), engine::moveTo(0.3f, below)}),
    }));
}

void play_area::missSteps() {
    ++board.attempt_count;
    touch_lock.releaseAfter(0.5f);
    restoreSelectedTiles();
    // Only the first unfound main word shakes. Each pair of moves cancels out, so its boxes end
    // where they began, after 0.4 s, within the 0.5 s lock.
    for (int j = 0; j < model.main_word_count; ++j) {
        if (board.wordFound[j]) continue;
        for (WordBox& wb : board.wordBoxes[j]) {
            wb.box->runAction(
                engine::repeat(engine::sequence({engine::moveBy(0.1f, engine::Vec2(10.0f, 0.0f)),
                                                 engine::moveBy(0.1f, engine::Vec2(-10.0f, 0.0f))}),
                               2));
        }
        break;
    }
    removePreviewLetters();
}

// Works out the whole fall from a snapshot of the board before any tile moves. Only tiles in the
// Normal state are marked as such for columnFall, and tile numbers count from 1, so entry 0 of the
// snapshot stays unused.
void play_area::chack_potion() {
    const int s = board.found_word_count;
    if (s < 1 || s >= static_cast<int>(board.undoRecords.size())) return;
    UndoRecord& record = board.undoRecords[s];
    std::vector<puzzle::FallTile> state(model.cell_count + 1);
    for (int k = 1; k <= model.cell_count; ++k) {
        state[k].normal = board.tiles[k].state == TileState::Normal;
        state[k].position = board.tiles[k].box->getPosition();
    }
    for (const puzzle::FallMove& move :
         puzzle::columnFall(model.grid_side, board.columnHoles, state, board.homePositions)) {
        Tile& tile = board.tiles[move.tile];
        // The old place goes into the record before the move, and the moved flag tells the undo
        // which tiles to put back.
        record.preFallPositions[move.tile] = tile.box->getPosition();
        record.preFallCells[move.tile] = tile.currentCell;
        record.moved[move.tile] = true;
        tile.box->runAction(engine::moveTo(0.5f, board.homePositions[move.toCell]));
        // A tile keeps its index for good, and currentCell says where it stands. It is updated at
        // once, ahead of the 0.5 s animation, so the next find computes its holes from the new
        // cells.
        tile.currentCell = move.toCell;
    }
}

// A null praise word leaves the earlier text in place. Typing starts after 0.5 s and repeats every
// 0.05 s until randum_Create unschedules it by the same key.
void play_area::reandum_word_create(int value) {
    board.praiseX = 210;
    if (const char* word = puzzle::praiseWord(value)) board.praiseText = word;
    schedule([this](float) { randum_Create(); }, 0.05f, engine::Node::kRepeatForever, 0.5f, "randum_Create");
}

// Adds one letter per call, so a 4-letter word takes five calls. Earlier letters move 13 left and
// the new one lands 50 right of the last, or 25 if it is a space. From 210 with a spacing of 30,
// the first letter stands at 240; the second call moves it to 227 and puts the next at 277.
void play_area::randum_Create() {
    const int length = static_cast<int>(board.praiseText.size());
    // One call past the last letter adds an empty label and ends the typing.
    const std::string text = board.praisePosition < length
                                 ? std::string(1, board.praiseText[board.praisePosition])
                                 : std::string();
    auto label = engine::Label::createWithTTF(text, ui::kFont, 50);
    label->setTextColor(engine::Color3B::white());
    label->setScale(1.0f);

    float lastX = 0.0f;
    for (int i = 0; i < board.praisePosition; ++i) {
        if (engine::Node* earlier = board.layer->getChildByTag(kPraiseTag + i)) {
            earlier->setPosition(std::trunc(earlier->getPositionX() - 13.0f), 580.0f);
            lastX = earlier->getPositionX();
        }
    }
    float x = 0.0f;
    if (board.praisePosition == 0) {
        x = std::trunc(static_cast<float>(board.praiseX) + board.letterSpacing);
    } else {
        x = lastX + (text == " " ? 25.0f : 50.0f);
    }
    label->setPosition(x, 580.0f);
    board.praiseX = static_cast<int>(x);
    board.layer->addChild(label, 20, kPraiseTag + board.praisePosition);

    if (board.praisePosition >= length) {
        unschedule("randum_Create");
        onPraiseTyped();
    } else {
        ++board.praisePosition;
    }
}

// The short delay leaves the finished word on view before the action runs.
void play_area::onPraiseTyped() {
    scheduleAction(action_int, 0.2f);
}

void play_area::partical_Create(engine::Vec2 point) {
    if (!completion.layer) return;
    const int count = engine::randomInt(20, 30);
    for (int i = 0; i < count; ++i) {
        auto smoke = engine::Sprite::create("Yallow_Smoke.png");
        const float dx = static_cast<float>(engine::randomInt(-100, 100));
        const float dy = static_cast<float>(engine::randomInt(-100, 100));
        smoke->setPosition(point + engine::Vec2(dx, dy));
        smoke->setScale(static_cast<float>(engine::randomInt(0, 2)));
        // Each puff shrinks away and removes itself, so nothing has to clean up after the burst.
        smoke->runAction(engine::sequence({engine::scaleTo(0.5f, 0.0f), engine::removeSelf()}));
        completion.layer->addChild(smoke);
    }
    // The last step returns to scale 1, so the layer keeps its size after the two pulses of 0.15
    // s.
    completion.layer->runAction(engine::repeat(engine::sequence({
                                                   engine::scaleTo(0.05f, 1.1f, 0.95f),
                                                   engine::scaleTo(0.05f, 1.0f, 0.94f),
                                                   engine::scaleTo(0.05f, 1.0f, 1.0f),
                                               }),
                                               2));
}
