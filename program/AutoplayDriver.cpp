/*
 * Turns the bot's intentions into frames, touches and key presses sent to the host, and writes
 * what goes wrong into the report. Waits run through frame(), which also adds to the simulated
 * seconds; the input methods call no frame themselves, so a caller waits after them for the game
 * to react. The screen is looked up afresh at each question, because a tap may have replaced it.
 */
#include "program/AutoplayDriver.h"

#include <cmath>

#include "engine/Director.h"
#include "puzzle/play_area.h"

namespace program {

namespace {
// wait() and waitUntil() turn seconds into frames with their own 60, so a change here must be made
// there too.
constexpr double kFrame = 1.0 / 60.0;
}  // namespace

AutoplayDriver::AutoplayDriver(ScriptHost& host, AutoplayReport& report, std::ostream& log)
    : host_(host), report_(report), log_(log) {}

engine::Node* AutoplayDriver::top(bool duringTransition) {
    auto& director = engine::Director::getInstance();
    auto* scene = director.getRunningScene();
    if (scene == nullptr || scene->getChildrenCount() == 0) return nullptr;
    if (!duringTransition && director.isInTransition()) return nullptr;
    // The first child counts as the screen, so a layer laid over it as a later child does not hide
    // it from shown<T>().
    return scene->getChildren().front().get();
}

std::string AutoplayDriver::runningType() {
    const engine::Node* node = top(true);
    return node ? node->typeName() : "nothing";
}

void AutoplayDriver::frame() {
    host_.frame();
    report_.seconds += kFrame;
}

void AutoplayDriver::wait(double seconds) {
    // Rounded, so that a product just under a whole number loses no frame: 0.2 s is 12 frames.
    for (int i = 0, n = static_cast<int>(std::lround(seconds * 60)); i < n && !host_.stopped(); ++i) frame();
}

bool AutoplayDriver::waitUntil(const std::function<bool()>& done, double maxSeconds) {
    for (int i = 0, n = static_cast<int>(maxSeconds * 60); i < n; ++i) {
        if (done()) return true;
        if (host_.stopped()) return false;
        frame();
    }
    // Asked once more, so that a condition met by the last frame still counts.
    return done();
}

void AutoplayDriver::tap(engine::Vec2 world) {
    host_.touch(engine::TouchPhase::Began, world);
    host_.touch(engine::TouchPhase::Ended, world);
}

void AutoplayDriver::tapNode(const engine::Node* node) {
    const engine::Rect box = node->getBoundingBox();
    // The box is in the parent's coordinates, so the parent converts it.
    tap(node->getParent()->convertToWorldSpace({box.midX(), box.midY()}));
}

void AutoplayDriver::drag(const std::vector<engine::Vec2>& points) {
    const std::vector<engine::Vec2> path = dragPath(points);
    host_.touch(engine::TouchPhase::Began, path.front());
    for (size_t i = 1; i < path.size(); ++i) host_.touch(engine::TouchPhase::Moved, path[i]);
    host_.touch(engine::TouchPhase::Ended, path.back());
}

void AutoplayDriver::traceTiles(const play_area& screen, const std::vector<int>& tiles) {
    std::vector<engine::Vec2> points;
    for (int k : tiles) points.push_back(tileAt(screen, k));
    drag(points);
}

void AutoplayDriver::backKey() {
    host_.key(engine::KeyCode::Back, true);
    host_.key(engine::KeyCode::Back, false);
}

bool AutoplayDriver::stuck(const std::string& why) {
    broken(why);
    return false;
}

void AutoplayDriver::broken(const std::string& what) {
    report_.broken.push_back(where() + ": " + what);
    log_ << "autoplay: " << report_.broken.back() << "\n";
}

engine::Vec2 tileAt(const play_area& screen, int k) {
    const auto* box = screen.board.tiles[static_cast<size_t>(k)].box;
    return box->getParent()->convertToWorldSpace(box->getPosition());
}

}  // namespace program
