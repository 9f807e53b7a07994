// Swipe selection: a touch down on a tile starts it, moves over neighbouring
// tiles extend it or step back, the touch up submits it; the preview row
// above the grid shows the traced letters.

#include <cmath>
#include <string>

#include "app/AppState.h"
#include "engine/Sprite.h"
#include "puzzle/PlayView.h"
#include "puzzle/play_area.h"
#include "ui/Layout.h"

namespace {

constexpr int kPreviewTag = 10000;

bool selectionExists(int firstCell) {
    return firstCell > 0 && firstCell < 68;
}

}  // namespace

bool play_area::startSelection(engine::Vec2 world) {
    // Once every word is found the board takes no new selection: another
    // find would count a word beyond the puzzle's words.
    if (touch_lock || isSolved() || !boardLayer) return false;
    const engine::Vec2 p = boardLayer->convertToNodeSpace(world);
    for (int k = 1; k <= model.cell_count; ++k) {
        Tile& tile = tiles[k];
        // A found tile still spinning away over the board is out of play.
        if (tile.state == TileState::Removed) continue;
        if (!tile.box->getBoundingBox().containsPoint(p)) continue;
        touch_lock = true;
        columnHoles.assign(model.grid_side + 1, 0);
        firstCell = lastCell = k;
        pathLength = 0;
        if (tile.state == TileState::Normal) {
            alfa_Create(tile.letterNumber);
            tracedLetters.push_back(tile.letterChar);
        }
        tile.state = TileState::Selected;
        tile.box->setOpacity(150);
        tile.box->setScale(tracedNormalScale() - 0.03f);
        return true;
    }
    return false;
}

void play_area::onTouchMove(engine::Vec2 world) {
    if (!selectionExists(firstCell) || !boardLayer) return;
    const engine::Vec2 p = boardLayer->convertToNodeSpace(world);
    const float s = static_cast<float>(100 / model.grid_side);
    const engine::Rect touchBox(p.x, p.y, s * ViewResolutionSize.width / 640.0f,
                                s * ViewResolutionSize.height / 1136.0f);
    const engine::Vec2 last = tiles[lastCell].box->getPosition();
    const engine::Rect neighbourhood(last.x - neighbourhoodHalf.x, last.y - neighbourhoodHalf.y,
                                     neighbourhoodSize.width, neighbourhoodSize.height);
    if (!touchBox.intersectsRect(neighbourhood)) return;  // the same for every tile
    for (int k = 1; k <= model.cell_count; ++k) {
        Tile& tile = tiles[k];
        const engine::Vec2 pos = tile.box->getPosition();
        if (!touchBox.intersectsRect(engine::Rect(pos.x, pos.y, touchBox.size.width, touchBox.size.height)))
            continue;
        if (tile.state == TileState::Normal) {
            if (pathLength + 1 >= static_cast<int>(previousCells.size())) return;
            ++pathLength;
            previousCells[pathLength] = lastCell;
            alfa_Create(tile.letterNumber);
            tracedLetters.push_back(tile.letterChar);
            lastCell = k;
            tile.state = TileState::Selected;
            tile.box->setOpacity(150);
            tile.box->setScale(tracedNormalScale() - 0.03f);
            return;
        }
        if (k != lastCell && pathLength > 0 && k == previousCells[pathLength]) {
            Tile& end = tiles[lastCell];
            end.state = TileState::Normal;
            end.box->setOpacity(255);
            end.box->setScale(tracedNormalScale());
            lastCell = k;
            --pathLength;
            if (!tracedLetters.empty()) tracedLetters.pop_back();
            removeLastPreviewLetter();
            return;
        }
    }
}

void play_area::onTouchUp(engine::Vec2) {
    if (!selectionExists(firstCell)) return;
    Word_Chack();
    firstCell = 0;
    pathLength = 0;
    previewX = 250;
}

void play_area::alfa_Create(int letter_number) {
    ++previewCount;
    auto letter = engine::Sprite::create("alfabate_main_" + std::to_string(letter_number) + ".png");
    const float width = letter->getContentSize().width;
    float x = 0.0f;
    if (previewCount > 1) {
        float lastX = 0.0f;
        for (int i = 1; i < previewCount; ++i) {
            if (engine::Node* earlier = getChildByTag(kPreviewTag + i)) {
                earlier->setPositionX(std::trunc(earlier->getPositionX() - 7.5f));
                lastX = earlier->getPositionX();
            }
        }
        x = std::trunc(lastX + width / 6.0f);
    } else {
        x = ViewResolutionSize.width / 640.0f * std::trunc(static_cast<float>(previewX) + width / 6.0f);
    }
    previewX = static_cast<int>(x);
    letter->setPosition(x, ui::viewPoint(0, 905).y);
    const engine::Size panel = panelSize();
    const engine::Size picture = letter->getContentSize();
    if (picture.width > 0.0f && picture.height > 0.0f)
        letter->setScale(panel.width / 10.0f / picture.width, panel.height / 10.0f / picture.height);
    if (letterSpacing == 0.0f) letterSpacing = width / 6.0f;
    addChild(letter, 10, kPreviewTag + previewCount);
}

void play_area::removeLastPreviewLetter() {
    if (previewCount < 1) return;
    for (int i = 2; i <= previewCount; ++i) {
        if (engine::Node* letter = getChildByTag(kPreviewTag + i))
            letter->setPositionX(letter->getPositionX() + 7.5f);
    }
    engine::Node* removed = getChildByTag(kPreviewTag + previewCount);
    const float width = removed ? removed->getContentSize().width : 0.0f;
    previewX = static_cast<int>(std::trunc(static_cast<float>(previewX) - width / 6.0f));
    removeChildByTag(kPreviewTag + previewCount);
    --previewCount;
}

void play_area::removePreviewLetters() {
    for (int i = 1; i <= previewCount; ++i) removeChildByTag(kPreviewTag + i);
}

void play_area::restoreSelectedTiles() {
    const float scale = tracedNormalScale();
    for (int k = 1; k <= model.cell_count; ++k) {
        Tile& tile = tiles[k];
        if (tile.state != TileState::Selected) continue;
        tile.state = TileState::Normal;
        tile.box->setOpacity(255);
        tile.box->setScale(scale);
    }
}
