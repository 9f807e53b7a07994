/*
 * Keeps achievements and best scores in a GameServicesStore and lists them in an overlay on the
 * running scene. Operations that touch the records first pass through ensureInitialised, so the
 * database is opened on first use even if init was not called. Unlocks, scores and both screens
 * then stop silently unless the stored profile is marked signed in. The listener is told before
 * the operation returns.
 */
#include "quests/LocalPlayServices.h"

#include <algorithm>
#include <utility>

#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Input.h"
#include "engine/KeyValueStore.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Services.h"
#include "quests/Achievements.h"
#include "quests/PlayServiceBridge.h"

namespace quests {

namespace {

constexpr const char* kPlayerName = "Player";
constexpr const char* kFont = "Cubano-Regular.ttf";
constexpr int kStatusConnected = 1;
constexpr int kStatusDisconnected = 0;
constexpr int kErrorUnknownName = 1;

bool knows(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

using OverlayRow = std::pair<std::string, std::string>;

// A full-screen list over the running scene; a tap anywhere closes it. The
// overlay swallows the touch, so the screen underneath does not react to it.
void openOverlay(const std::string& title, const std::vector<OverlayRow>& rows) {
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    if (!scene) return;
    // An overlay that is still open is told to remove itself, so a repeated request replaces the
    // list and does not stack a second one over it.
    for (const auto& child : scene->getChildren())
        if (child->getName() == LocalPlayServices::kOverlayName) child->runAction(engine::removeSelf());

    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    auto overlay = engine::Layer::create();
    overlay->setName(LocalPlayServices::kOverlayName);
    overlay->addChild(engine::ColorLayer::create(engine::Color4B{0, 0, 0, 220}));

    auto heading = engine::Label::createWithTTF(title, kFont, 44);
    heading->setPosition(visible.width / 2, visible.height - 80);
    overlay->addChild(heading);

    const float top = visible.height - 160;
    // Rows sit 40 apart until they no longer fit between heading and footer, then share the height
    // that is left. For the 26 achievement rows a visible height of 1040 gives 800 / 26, about
    // 30.8. The empty case avoids a division by zero.
    const float step = rows.empty() ? 40.0f : std::min(40.0f, (visible.height - 240) / float(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        const float y = top - step * float(i);
        auto name = engine::Label::createWithTTF(rows[i].first, kFont, 24);
        name->setAnchorPoint({0.0f, 0.5f});
        name->setPosition(60, y);
        overlay->addChild(name);
        auto value = engine::Label::createWithTTF(rows[i].second, kFont, 24);
        value->setAnchorPoint({1.0f, 0.5f});
        value->setPosition(visible.width - 60, y);
        // The colour depends on the exact text, so "Locked" and "-" must stay the same as in
        // showAchievements and showAllLeaderboards, or those rows lose their grey.
        value->setTextColor(rows[i].second == "Locked" || rows[i].second == "-"
                                ? engine::Color3B{150, 150, 150}
                                : engine::Color3B{255, 221, 97});
        overlay->addChild(value);
    }
    auto footer = engine::Label::createWithTTF("Tap to close", kFont, 22);
    footer->setPosition(visible.width / 2, 40);
    overlay->addChild(footer);

    // Taken before `overlay` is moved into the scene below, as the lambda needs a pointer that is
    // still usable afterwards.
    engine::Layer* raw = overlay.get();
    auto listener = std::make_shared<engine::TouchListener>();
    listener->swallowTouches = true;
    listener->onTouchBegan = [](const engine::Touch&) { return true; };
    // Removal waits for the next step: the listener belongs to the overlay.
    listener->onTouchEnded = [raw](const engine::Touch&) { raw->runAction(engine::removeSelf()); };
    overlay->addTouchListener(listener);
    scene->addChild(std::move(overlay), 100000);
}

}  // namespace

LocalPlayServices::LocalPlayServices() = default;
LocalPlayServices::~LocalPlayServices() = default;

// Built once, on the first call, in table order. unlockAchievement accepts exactly these names,
// case included, so renaming a row in kAchievements also changes what is accepted.
const std::vector<std::string>& LocalPlayServices::achievementNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const auto& row : kAchievements) n.emplace_back(row.name);
        n.emplace_back("Share It");  // sent by the home screen
        return n;
    }();
    return names;
}

const std::vector<std::string>& LocalPlayServices::leaderboardNames() {
    static const std::vector<std::string> names{kLeaderboardStar, kLeaderboardMedal, kLeaderboardWord,
                                                kLeaderboardGoldenWord};
    return names;
}

// The flag is set whether or not the open succeeds, so the open is tried once per object and a
// failure leaves the records in memory. The path is read at that moment only; a later change of it
// is not followed.
void LocalPlayServices::ensureInitialised() {
    if (initialised_) return;
    initialised_ = true;
    records_.open(engine::KeyValueStore::getInstance().path());
}

void LocalPlayServices::init() {
    ensureInitialised();
}

void LocalPlayServices::setListener(GameServicesListener* listener) {
    listener_ = listener;
}

bool LocalPlayServices::isSignedIn() {
    ensureInitialised();
    // No profile counts as signed out. The flag comes from the records, so a sign-in lasts across
    // restarts as long as the store could save it.
    auto profile = records_.profile();
    return profile && profile->signedIn;
}

void LocalPlayServices::signIn() {
    ensureInitialised();
    // The fresh profile is used only when none is stored; a returning player keeps the name and
    // creation time.
    auto profile = records_.profile().value_or(
        quests::GameServicesStore::Profile{kPlayerName, engine::wallClockNow(), false});
    profile.signedIn = true;
    records_.saveProfile(profile);
    if (listener_) listener_->onConnectionStatusChanged(kStatusConnected);
}

void LocalPlayServices::signOut() {
    ensureInitialised();
    auto profile = records_.profile();
    // Without a profile there is nobody to sign out, so nothing is saved and no event is sent.
    // Otherwise only the flag is cleared; achievements and scores stay.
    if (!profile) return;
    profile->signedIn = false;
    records_.saveProfile(*profile);
    if (listener_) listener_->onConnectionStatusChanged(kStatusDisconnected);
}

void LocalPlayServices::unlockAchievement(const std::string& name) {
    if (!isSignedIn()) return;
    if (!knows(achievementNames(), name)) {
        if (listener_) listener_->onAchievementUnlockError(name, kErrorUnknownName, "unknown achievement");
        return;
    }
    // A repeated unlock keeps the time of the first one and still raises the event, with
    // newlyUnlocked false.
    const bool newlyUnlocked = records_.unlockAchievement(name, engine::wallClockNow());
    if (listener_) listener_->onAchievementUnlocked(name, newlyUnlocked);
}

// With a stored best of 120, a score of 120 or 90 changes nothing and is reported with the three
// flags false; 121 is stored and reported with them true.
void LocalPlayServices::submitScore(const std::string& leaderboard, int64_t score) {
    if (!isSignedIn()) return;
    if (!knows(leaderboardNames(), leaderboard)) {
        engine::log("game services: unknown leaderboard %s", leaderboard.c_str());
        return;
    }
    // Only the all-time best is kept, so the weekly and daily flags follow it.
    const bool best = records_.submitScore(leaderboard, score, engine::wallClockNow());
    if (listener_) listener_->onScoreSubmitted(leaderboard, score, best, best, best);
}

void LocalPlayServices::showAchievements() {
    if (!isSignedIn()) return;
    std::vector<OverlayRow> rows;
    for (const auto& name : achievementNames())
        rows.emplace_back(name, records_.isAchievementUnlocked(name) ? "Unlocked" : "Locked");
    openOverlay("Achievements", rows);
}

void LocalPlayServices::showAllLeaderboards() {
    if (!isSignedIn()) return;
    std::vector<OverlayRow> rows;
    for (const auto& board : leaderboardNames()) {
        auto best = records_.bestScore(board);
        // A board without a record shows "-", while a stored score of 0 shows as "0".
        rows.emplace_back(board, best ? std::to_string(*best) : "-");
    }
    openOverlay("Leaderboards", rows);
}

}  // namespace quests
