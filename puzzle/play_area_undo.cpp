// Undo: takes back the most recently found word. The tiles that fell because
// of it go back up at once, its removed tiles fly back into their cells and
// its word boxes empty again, except the letters revealed by hints.

#include "engine/Action.h"
#include "engine/Sprite.h"
#include "puzzle/play_area.h"

// Reverses one find using the undo record that the word check wrote for it. The records work as a
// stack whose top index is found_word_count, with index 0 unused, so with no word found nothing is
// undone. Fallen tiles are put back first, with their running falls stopped so that these cannot
// move them again; restat_undu_Funtion then returns the removed tiles, empties the word boxes and
// drops the record.
void play_area::undu_function() {
    hideDeadEndNotice();
    const int s = board.found_word_count;
    if (s < 1 || s >= static_cast<int>(board.undoRecords.size())) return;
    const UndoRecord& record = board.undoRecords[s];
    for (int k = 1; k <= model.cell_count && k < static_cast<int>(record.moved.size()); ++k) {
        if (!record.moved[k]) continue;
        Tile& tile = board.tiles[k];
        tile.box->stopAllActions();
        tile.box->setPosition(record.preFallPositions[k]);
        tile.box->setOpacity(255);
        tile.state = TileState::Normal;
        tile.currentCell = record.preFallCells[k];
    }
    restat_undu_Funtion();
}

void play_area::restat_undu_Funtion() {
    const int s = board.found_word_count;
    if (s < 1 || s >= static_cast<int>(board.undoRecords.size())) return;
    UndoRecord& record = board.undoRecords[s];

    const int n = model.grid_side;
    const engine::Size pw = panelSize();
    const engine::Size bw = tileBoxSize();
    // Scale at which a tile box fills one cell: a panel 600 wide with 5 columns and a box 100 wide
    // gives 1.2.
    const float cellScaleX = pw.width / static_cast<float>(n) / bw.width;
    const float cellScaleY = pw.height / static_cast<float>(n) / bw.height;
    int count = 0;
    for (int k = 1; k <= model.cell_count && k < static_cast<int>(record.removed.size()); ++k) {
        if (!record.removed[k]) continue;
        ++count;
        Tile& tile = board.tiles[k];
        engine::Sprite* box = tile.box;
        tile.state = TileState::Normal;
        // Ends a crush animation that may still be carrying the box away.
        box->stopAllActions();
        box->setOpacity(255);
        if (layoutSetsTileZOrder()) box->setLocalZOrder(1);
        // Tiles return one after another in tile order, starting at 0.05 s, 0.10 s and so on,
        // while their state and cell are restored at once.
        box->runAction(engine::sequence({
            engine::delayTime(static_cast<float>(count) * 0.05f),
            engine::moveTo(0.05f, record.removalPositions[k]),
            engine::callFunc([box, cellScaleX, cellScaleY] { box->setScale(cellScaleX, cellScaleY); }),
        }));
        tile.currentCell = record.preFallCells[k];
    }

    const int j = record.word;
    if (j >= 0 && j < static_cast<int>(board.wordFound.size())) {
        // Makes the word count as unfound again; its stored puzzle record is not taken back.
        board.wordFound[j] = false;
        for (WordBox& wb : board.wordBoxes[j]) {
            if (wb.box->getOpacity() != 255) continue;  // revealed by a hint: keeps its letter
            setWordBoxState(
                wb, engine::sequence({engine::delayTime(0.05f), engine::animate({"mini_Box.png"}, 0.1f)}),
                engine::sequence({engine::delayTime(0.05f), engine::scaleTo(0.05f, 0.0f)}));
        }
    }

    record = UndoRecord{};
    // The previous find's record is now on top for the next undo.
    --board.found_word_count;
    if (board.found_word_count == 0) setBarButtonEnabled(2, false);
    Hint_Btn_Visibal();
}
