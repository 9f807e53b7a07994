#pragma once
// The puzzle screen on the completion tests' level file (data/LevelInfo.plist)
// with the bundled pictures, driven in simulated time with touches, with a recording
// game-services plug-in signed in.
//
// Fixture puzzles (every listed word is one row of the grid, read left to
// right, so solving them top row first lets nothing fall):
//   A  4 x 4  BEAR / LION / WOLF / DEER; words BEAR, LION, WOLF, DEER; no hidden words   (1/1/1)
//   B  3 x 3  CAT / ORE / WET; words CAT, ORE, WET; hidden COW (cells 1, 4, 7) and
//             ARE (cells 2, 5, 8)                     (1/1/2, 1/1/12, 1/3/6, 2/1/20, 2/5/2)
//   C  2 x 2  AB / CD; words AB, CD; hidden words of 8, 9 and 12 letters (not traceable)  (1/1/3)
//   D  2 x 2  AB / CD; words AB, CD; no hidden words  (every other puzzle of the file)
// Quests 1..20 carry "Number" = their notice value and "String_5" = "Quest %d reached!".

#include <memory>
#include <string>
#include <vector>

#include "app/AppState.h"
#include "app/Loading_Screen.h"
#include "common/EngineFixture.h"
#include "common/RecordingGameServices.h"
#include "common/RecordingHost.h"
#include "engine/KeyValueStore.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/ScrollView.h"
#include "engine/Services.h"
#include "engine/Sprite.h"
#include "game/Globals.h"
#include "game/LevelData.h"
#include "game/Progress.h"
#include "host/CommanBridge.h"
#include "puzzle/CompletionRules.h"
#include "puzzle/PlayView.h"
#include "puzzle/play_area.h"
#include "quests/PlayServiceBridge.h"
#include "quests/QuestTable.h"

namespace completiontest {

class CompletionFixture : public testsupport::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        app::resetAppState();
        game::resetGameState();
        quests::resetQuestTableState();
        quests::resetPlayServiceBridge();
        isShareRunning = false;
        auto plugin = std::make_unique<RecordingGameServices>(true);
        services = plugin.get();
        PlayServiceBridge::getInstance()->setPlugin(std::move(plugin));
        auto recordingHost = std::make_unique<RecordingHost>();
        host = recordingHost.get();
        host::setHostActivity(std::move(recordingHost));
        game::setLevelInfoPath(std::string(QUILLIMAR_TEST_DATA_DIR) + "/LevelInfo.plist");
        store().open(":memory:");
        setInt("hint_unit", 10);
        setInt("Rendum_Word", 1);
        setInt("level_info_1", 1);
        store().setBoolForKey("Fist_time_User", true);
        store().flush();
    }
    void TearDown() override {
        screen = nullptr;
        host = nullptr;
        EngineFixture::TearDown();
        quests::resetPlayServiceBridge();
        game::resetGameState();
        isShareRunning = false;
        store().open(":memory:");
    }

    static engine::KeyValueStore& store() { return engine::KeyValueStore::getInstance(); }
    static void setInt(const std::string& key, int v) {
        store().setIntegerForKey(key, v);
        store().flush();
    }
    static int getInt(const std::string& key) { return store().getIntegerForKey(key); }

    // Builds the puzzle screen of (L, S, P), shows it and waits until taps are accepted.
    void open(int L, int S, int P) {
        lavel_int = L;
        sub_level_int = S;
        Sub_level_sub_int = P;
        show(play_area::createScene());
        screen = runningPuzzle();
        advance(3.0);
    }
    // The puzzle screen of the running scene, or nullptr.
    play_area* runningPuzzle() const {
        engine::Scene* scene = engine::Director::getInstance().getRunningScene();
        if (!scene || scene->getChildrenCount() == 0) return nullptr;
        return dynamic_cast<play_area*>(scene->getChildren().front().get());
    }
    template <class T>
    T* runningScreen() const {
        engine::Scene* scene = engine::Director::getInstance().getRunningScene();
        if (!scene || scene->getChildrenCount() == 0) return nullptr;
        return dynamic_cast<T*>(scene->getChildren().front().get());
    }

    engine::Vec2 cellPoint(int q) const {
        return screen->board.layer->convertToWorldSpace(screen->board.homePositions[q]);
    }
    // Presses the tile in cells[0], slides over the others and lifts.
    void trace(std::initializer_list<int> cells) {
        std::vector<engine::Vec2> points;
        for (int q : cells) points.push_back(cellPoint(q));
        EngineFixture::trace(points);
    }
    // Traces listed word j, which is row j of the grid.
    void traceWord(int j) {
        const int n = screen->model.grid_side;
        const int length = int(screen->model.words[size_t(j)].size());
        std::vector<engine::Vec2> points;
        for (int m = 1; m <= length; ++m) points.push_back(cellPoint(j * n + m));
        EngineFixture::trace(points);
    }
    // A one-letter miss on the first cell of the lowest row (a row that stays
    // in place until its own word is found).
    void miss() {
        const int n = screen->model.grid_side;
        tap(cellPoint((n - 1) * n + 1));
        advance(0.6);
    }
    // Solves the puzzle with exactly `attempts` attempts (misses first) and
    // waits until the completion has run and the panel is in place.
    void solveWith(int attempts) {
        const int words = screen->model.main_word_count;
        for (int i = words; i < attempts; ++i) miss();
        for (int j = 0; j < words; ++j) {
            traceWord(j);
            advance(1.1);
        }
        advance(3.5);
    }
    // Waits for a pushed loading screen to pop (its bar takes 3 s).
    void waitForLoadingScreen() { advance(3.5); }

    // The world point of completion panel button `tag`.
    engine::Vec2 panelButton(int tag) const {
        engine::Sprite* b = screen->completion.buttons[tag];
        return b->getParent()->convertToWorldSpace(b->getPosition());
    }
    static engine::Vec2 worldOf(const engine::Node* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }
    std::string K(int index) const {
        return game::puzzleRecordKey(lavel_int, sub_level_int, Sub_level_sub_int, index);
    }

    play_area* screen = nullptr;
    RecordingGameServices* services = nullptr;
    RecordingHost* host = nullptr;  // owned by the host installation
};

}  // namespace completiontest
