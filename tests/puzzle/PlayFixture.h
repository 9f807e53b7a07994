#pragma once
// A puzzle screen on the fixture level file (data/LevelInfo.plist), driven in
// simulated time with touches at the layout's points.
//
// Fixture puzzles (cells numbered row by row from the top left, 1-based):
//   1/1/1  4 x 4  FISH / CDOG / BARS / TIDS; words CAT, DOGS, BIRDS, FISH; hidden RID
//          CAT = cells 5, 10, 13 (rows 1, 2, 3 of columns 0, 1, 0)
//   1/1/2  3 x 3  CAT / ACD / TOG; words CAT, DOG (CAT can be traced twice)
//   1/1/3  8 x 8  ELEPHANT on top, GRASSHOP + PER above it, BASKETBA + LL at the
//          bottom; words BASKETBALL, GRASSHOPPER, ELEPHANT
//   1/1/4  3 x 3  SUN / CAR / PEN; words SUN, CAR, PEN
//   1/1/5  3 x 3  sun / CAR / pen; words SUN, car, Pen
//   3/8/20 as 1/1/4 (the last puzzle of the progression)

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "app/AppState.h"
#include "common/EngineFixture.h"
#include "engine/KeyValueStore.h"
#include "engine/Services.h"
#include "engine/Sprite.h"
#include "game/Globals.h"
#include "game/LevelData.h"
#include "game/Progress.h"
#include "puzzle/CompletionRules.h"
#include "puzzle/PlayView.h"
#include "puzzle/play_area.h"
#include "ui/Layout.h"

namespace puzzletest {

class PlayFixture : public testsupport::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        app::resetAppState();
        game::resetGameState();
        game::setLevelInfoPath(std::string(QUILLIMAR_TEST_DATA_DIR) + "/LevelInfo.plist");
        engine::addResourceSearchPath(std::string(QUILLIMAR_TEST_DATA_DIR) + "/pictures");
        store().open(":memory:");
        store().setIntegerForKey("hint_unit", 10);
        store().setIntegerForKey("Rendum_Word", 1);
        store().setBoolForKey("Fist_time_User", true);
        store().flush();
    }
    void TearDown() override {
        screen = nullptr;
        EngineFixture::TearDown();
        game::resetGameState();
        store().open(":memory:");
    }

    static engine::KeyValueStore& store() { return engine::KeyValueStore::getInstance(); }

    // Builds the puzzle screen of (L, S, P), shows it and waits until the bar
    // has arrived and taps are accepted (3 s).
    void open(int L, int S, int P, double settle = 3.0) {
        lavel_int = L;
        sub_level_int = S;
        Sub_level_sub_int = P;
        auto scene = play_area::createScene();
        screen = dynamic_cast<play_area*>(scene->getChildren().front().get());
        show(scene);
        advance(settle);
    }

    // World point of tile k's current drawing position.
    engine::Vec2 tilePoint(int k) const {
        return screen->board.layer->convertToWorldSpace(screen->board.tiles[k].box->getPosition());
    }
    // World point of the home position of cell q.
    engine::Vec2 cellPoint(int q) const {
        return screen->board.layer->convertToWorldSpace(screen->board.homePositions[q]);
    }
    // The tile whose current cell is q, 0 for an empty cell.
    int tileInCell(int q) const {
        for (int k = 1; k <= screen->model.cell_count; ++k)
            if (screen->board.tiles[k].currentCell == q &&
                screen->board.tiles[k].state != play_area::TileState::Removed)
                return k;
        return 0;
    }
    // Presses the tile in cell `cells[0]`, slides over the others' cells and lifts.
    void trace(std::initializer_list<int> cells) {
        std::vector<engine::Vec2> points;
        for (int q : cells) points.push_back(cellPoint(q));
        EngineFixture::trace(points);
    }
    // Taps the bar button with the given number at its layout point.
    void tapBar(int number) {
        for (const auto& bar : puzzle::kBarButtons) {
            if (bar.number != number) continue;
            tap(number == 7 ? ui::viewPointTop(bar.x, bar.y) : ui::viewPoint(bar.x, bar.y));
        }
    }
    std::string recordKey(int index) const {
        return game::puzzleRecordKey(lavel_int, sub_level_int, Sub_level_sub_int, index);
    }
    // Word box m (1-based) of word j.
    const play_area::WordBox& wordBox(int j, int m) const { return screen->board.wordBoxes[j][m - 1]; }
    bool boxFilled(int j, int m) const {
        const auto& wb = wordBox(j, m);
        return wb.box->getTextureName() == "main_box_paly.png" && wb.letter->getScaleX() == 1.0f;
    }
    bool boxEmpty(int j, int m) const {
        const auto& wb = wordBox(j, m);
        return wb.box->getTextureName() == "mini_Box.png" && wb.letter->getScaleX() == 0.0f;
    }

    play_area* screen = nullptr;
};

}  // namespace puzzletest
