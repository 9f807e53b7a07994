/*
 * Gives each screen test a fresh start and the gestures to drive a screen. SetUp runs the engine
 * fixture first, clears the process-wide state, then installs the recording plug-in and host and
 * sets a fixed date. TearDown clears that state again, so one test's globals and stored values do
 * not reach the next. Taps and traces turn node positions into world coordinates before sending
 * touches, and solve repeats such traces until the puzzle reports itself solved.
 */
#include "ScreenFixture.h"

#include <memory>

#include "ads/AdNetwork.h"
#include "app/AppState.h"
#include "app/Loading_Screen.h"
#include "daily/DailyState.h"
#include "engine/KeyValueStore.h"
#include "engine/Services.h"
#include "engine/Sprite.h"
#include "game/Globals.h"
#include "host/CommanBridge.h"
#include "puzzle/BoardPaths.h"
#include "puzzle/play_area.h"
#include "quests/PlayServiceBridge.h"

namespace screentest {

namespace {

void resetGlobals() {
    app::resetAppState();
    game::resetGameState();
    quests::resetPlayServiceBridge();
    ads::resetAdNetwork();
    isShareRunning = false;
    engine::KeyValueStore::getInstance().open(":memory:");
}

// A path of tiles (by tile index) over neighbouring cells that spells `word`
// on the screen's current grid, or an empty one.
std::vector<int> findPath(const play_area& screen, const std::string& word) {
    std::vector<std::vector<int>> paths = puzzle::boardPaths(screen, word, 1);
    return paths.empty() ? std::vector<int>{} : paths.front();
}

}  // namespace

void ScreenFixture::solve(play_area* screen) {
    ASSERT_NE(screen, nullptr);
    // A trace that finds nothing (a popup over the board) must not loop forever.
    for (int tries = 0; !screen->isSolved(); ++tries) {
        // Allows two tries per word and two spare: with 5 words the test fails at try 12.
        ASSERT_LT(tries, 2 * static_cast<int>(screen->model.words.size()) + 2)
            << "the words do not get found";
        std::vector<int> path;
        // Takes the first unfound word that has a path now. The search restarts after each trace,
        // because a word blocked on this grid may become traceable once another is found.
        for (size_t j = 0; j < screen->model.words.size() && path.empty(); ++j)
            if (!screen->board.wordFound[j]) path = findPath(*screen, screen->model.words[j]);
        ASSERT_FALSE(path.empty()) << "no unfound word can be traced";
        std::vector<engine::Vec2> points;
        for (int k : path) {
            const auto* box = screen->board.tiles[static_cast<size_t>(k)].box;
            points.push_back(box->getParent()->convertToWorldSpace(box->getPosition()));
        }
        trace(points);
        advance(2.0);
    }
}

void ScreenFixture::SetUp() {
    EngineFixture::SetUp();
    resetGlobals();
    auto plugin = std::make_unique<RecordingGameServices>(false);
    // The raw pointer is taken before the move, which leaves the unique_ptr empty.
    services = plugin.get();
    PlayServiceBridge::getInstance()->setPlugin(std::move(plugin));
    auto recordingHost = std::make_unique<RecordingHost>();
    host = recordingHost.get();
    host::setHostActivity(std::move(recordingHost));
    setToday(2024, 5, 14);
}

void ScreenFixture::TearDown() {
    EngineFixture::TearDown();
    // Both pointers are cleared before the reset below, which may destroy the objects they point
    // to.
    services = nullptr;
    host = nullptr;
    resetGlobals();
}

void ScreenFixture::setToday(int year, int month, int day) {
    std::tm date{};
    date.tm_year = year - 1900;
    // tm counts years from 1900 and months from 0, so May 2024 becomes 124 and 4.
    date.tm_mon = month - 1;
    date.tm_mday = day;
    date.tm_hour = 12;
    // A negative value lets mktime work out whether daylight saving time applies on that date.
    date.tm_isdst = -1;
    engine::setWallClockStart(static_cast<int64_t>(std::mktime(&date)), true);
}

Main_Screen* ScreenFixture::openHome() {
    show(Main_Screen::createScene());
    advance(2.5);
    return runningScreen<Main_Screen>();
}

void ScreenFixture::tapNode(const engine::Node* node) {
    const engine::Rect box = node->getBoundingBox();
    // The box is in the parent's coordinates, so the parent converts it; the node must have one.
    tap(node->getParent()->convertToWorldSpace({box.midX(), box.midY()}));
}

void ScreenFixture::pressBack() {
    director().dispatchKey(engine::KeyCode::Back, true);
    director().dispatchKey(engine::KeyCode::Back, false);
}

void ScreenFixture::setInt(const std::string& key, int value) {
    auto& store = engine::KeyValueStore::getInstance();
    store.setIntegerForKey(key, value);
    store.flush();
}

int ScreenFixture::getInt(const std::string& key) {
    return engine::KeyValueStore::getInstance().getIntegerForKey(key);
}

std::vector<std::string> ScreenFixture::childPictures(const engine::Node* node) {
    std::vector<std::string> out;
    for (const auto& child : node->getChildren()) {
        if (auto* sprite = dynamic_cast<const engine::Sprite*>(child.get())) {
            out.push_back(sprite->getTextureName() + (sprite->isVisible() ? "" : "!"));
        }
    }
    return out;
}

}  // namespace screentest
