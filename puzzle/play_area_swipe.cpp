// Swipe selection: a touch down on a tile starts it, moves over neighbouring
// tiles extend it or step back, the touch up submits it; the preview row
// above the grid shows the traced letters.

#include <cmath>
#include <string>

#include "engine/Sprite.h"
#include "puzzle/PlayView.h"
#include "puzzle/play_area.h"
#include "ui/Layout.h"
#include "ui/Metrics.h"

namespace {

// Turns one finger drag into a chain of tiles and a row of preview letters. The touch down stores
// the first cell, moves append a cell or take back the last one, and the touch up hands the traced
// letters to Word_Chack and clears firstCell, which ends the selection. Tile states, tracedLetters
// and previousCells change together with the preview row, so a step back reverses the last step
// forward. Preview letters are children of the play area itself, found again by kPreviewTag plus
// their place in the row, counted from 1.
constexpr int kPreviewTag = 10000;

// 0 means that no swipe is running, as onTouchUp leaves it; accepted cells run from 1 to 67.
bool selectionExists(int firstCell) {
    return firstCell > 0 && firstCell < 68;
}

}  // namespace

bool play_area::startSelection(engine::Vec2 world) {
    // Once every word is found the board takes no new selection: another
    // find would count a word beyond the puzzle's words.
    if (touch_lock || isSolved() || !board.layer) return false;
    const engine::Vec2 p = board.layer->convertToNodeSpace(world);
    for (int k = 1; k <= model.cell_count; ++k) {
        Tile& tile = board.tiles[k];
        // A found tile still spinning away over the board is out of play.
        if (tile.state == TileState::Removed) continue;
        if (!tile.box->getBoundingBox().containsPoint(p)) continue;
        // Held through the swipe so that another touch down cannot restart it; wordFoundSteps and
        // missSteps set its release.
        touch_lock.take();
        // Cleared at the start of a swipe and not at touch up, because the fall reads the holes
        // some time after the word check.
        board.columnHoles.assign(model.grid_side + 1, 0);
        board.firstCell = board.lastCell = k;
        board.pathLength = 0;
        if (tile.state == TileState::Normal) {
            alfa_Create(tile.letterNumber);
            board.tracedLetters.push_back(tile.letterChar);
        }
        tile.state = TileState::Selected;
        tile.box->setOpacity(150);
        tile.box->setScale(tracedNormalScale() - 0.03f);
        return true;
    }
    return false;
}

void play_area::onTouchMove(engine::Vec2 world) {
    if (!selectionExists(board.firstCell) || !board.layer) return;
    const engine::Vec2 p = board.layer->convertToNodeSpace(world);
    // Both rectangles below get the touch box's size, so a tile is hit when the touch lies within
    // one box of its position on both axes. With 5 tiles a side on a 640-wide view that is 20
    // units sideways.
    const float s = static_cast<float>(100 / model.grid_side);
    const engine::Rect touchBox(p.x, p.y, s * ViewResolutionSize.width / 640.0f,
                                s * ViewResolutionSize.height / 1136.0f);
    const engine::Vec2 last = board.tiles[board.lastCell].box->getPosition();
    const engine::Rect neighbourhood(last.x - board.neighbourhoodHalf.x, last.y - board.neighbourhoodHalf.y,
                                     board.neighbourhoodSize.width, board.neighbourhoodSize.height);
    if (!touchBox.intersectsRect(neighbourhood)) return;  // the same for every tile
    for (int k = 1; k <= model.cell_count; ++k) {
        Tile& tile = board.tiles[k];
        const engine::Vec2 pos = tile.box->getPosition();
        if (!touchBox.intersectsRect(engine::Rect(pos.x, pos.y, touchBox.size.width, touchBox.size.height)))
            continue;
        if (tile.state == TileState::Normal) {
            if (board.pathLength + 1 >= static_cast<int>(board.previousCells.size())) return;
            ++board.pathLength;
            // Entry n holds the cell left at step n: swiping 3, 4, 9 stores 3 and 4 in entries 1
            // and 2. Moving back to 4 matches entry 2, so 9 is freed and the path length drops to
            // 1.
            board.previousCells[board.pathLength] = board.lastCell;
            alfa_Create(tile.letterNumber);
            board.tracedLetters.push_back(tile.letterChar);
            board.lastCell = k;
            tile.state = TileState::Selected;
            tile.box->setOpacity(150);
            tile.box->setScale(tracedNormalScale() - 0.03f);
            return;
        }
        if (k != board.lastCell && board.pathLength > 0 && k == board.previousCells[board.pathLength]) {
            Tile& end = board.tiles[board.lastCell];
            end.state = TileState::Normal;
            end.box->setOpacity(255);
            end.box->setScale(tracedNormalScale());
            board.lastCell = k;
            --board.pathLength;
            if (!board.tracedLetters.empty()) board.tracedLetters.pop_back();
            removeLastPreviewLetter();
            return;
        }
    }
}

void play_area::onTouchUp(engine::Vec2) {
    if (!selectionExists(board.firstCell)) return;
    // Must run before the resets: it reads the traced letters and clears the preview row.
    Word_Chack();
    board.firstCell = 0;
    board.pathLength = 0;
    board.previewX = 250;
}

// Earlier letters shift 7.5 left and the new one goes a sixth of its width right of the last. On a
// 640-wide view with 180-wide pictures, the first lands at 250 + 30 = 280; the second moves it to
// 272 and lands at 302.
void play_area::alfa_Create(int letter_number) {
    ++board.previewCount;
    auto letter = engine::Sprite::create("alfabate_main_" + std::to_string(letter_number) + ".png");
    const float width = letter->getContentSize().width;
    float x = 0.0f;
    if (board.previewCount > 1) {
        float lastX = 0.0f;
        for (int i = 1; i < board.previewCount; ++i) {
            if (engine::Node* earlier = getChildByTag(kPreviewTag + i)) {
                earlier->setPositionX(std::trunc(earlier->getPositionX() - 7.5f));
                lastX = earlier->getPositionX();
            }
        }
        x = std::trunc(lastX + width / 6.0f);
    } else {
        x = ViewResolutionSize.width / 640.0f * std::trunc(static_cast<float>(board.previewX) + width / 6.0f);
    }
    board.previewX = static_cast<int>(x);
    letter->setPosition(x, ui::viewPoint(0, 905).y);
    const engine::Size panel = panelSize();
    const engine::Size picture = letter->getContentSize();
    if (picture.width > 0.0f && picture.height > 0.0f)
        letter->setScale(panel.width / 10.0f / picture.width, panel.height / 10.0f / picture.height);
    // Set once, while still zero; the praise typing uses it to place its first letter.
    if (board.letterSpacing == 0.0f) board.letterSpacing = width / 6.0f;
    addChild(letter, 10, kPreviewTag + board.previewCount);
}

void play_area::removeLastPreviewLetter() {
    if (board.previewCount < 1) return;
    for (int i = 2; i <= board.previewCount; ++i) {
        if (engine::Node* letter = getChildByTag(kPreviewTag + i))
            letter->setPositionX(letter->getPositionX() + 7.5f);
    }
    // The last letter has the highest tag. Its width is read before the removal, and the lowered
    // count frees the tag for the next letter.
    engine::Node* removed = getChildByTag(kPreviewTag + board.previewCount);
    const float width = removed ? removed->getContentSize().width : 0.0f;
    board.previewX = static_cast<int>(std::trunc(static_cast<float>(board.previewX) - width / 6.0f));
    removeChildByTag(kPreviewTag + board.previewCount);
    --board.previewCount;
}

// Leaves previewCount as it is; Word_Chack sets it to 0 afterwards.
void play_area::removePreviewLetters() {
    for (int i = 1; i <= board.previewCount; ++i) removeChildByTag(kPreviewTag + i);
}

void play_area::restoreSelectedTiles() {
    const float scale = tracedNormalScale();
    for (int k = 1; k <= model.cell_count; ++k) {
        Tile& tile = board.tiles[k];
        if (tile.state != TileState::Selected) continue;
        tile.state = TileState::Normal;
        tile.box->setOpacity(255);
        tile.box->setScale(scale);
    }
}
