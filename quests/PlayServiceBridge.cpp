/*
 * Passes the game's requests on to the installed GameServicesPlugin and writes the events that
 * come back to the log. The bridge is a single object created on demand, and plugin() supplies a
 * do-nothing plug-in when none is installed. Connecting, disconnecting, unlocking and both screens
 * check the sign-in state first. Set-up runs in the order setPlugin, initKestrix, loadKestrix;
 * without the last one the plug-in has no listener and no event is logged.
 */
#include "quests/PlayServiceBridge.h"

#include "engine/KeyValueStore.h"
#include "engine/Services.h"

namespace {

// Created on first use and deliberately never destroyed at exit: nothing may
// depend on the order in which process-wide objects go away.
std::shared_ptr<PlayServiceBridge>& instanceSlot() {
    // Returned by reference so that resetPlayServiceBridge can empty the slot and the next
    // getInstance can fill it again.
    static auto* slot = new std::shared_ptr<PlayServiceBridge>();
    return *slot;
}

// Stands behind the bridge until a plug-in is installed: never signed in, so
// the bridge sends nothing; every operation does nothing.
class NoGameServices : public quests::GameServicesPlugin {
  public:
    void init() override {}
    void setListener(quests::GameServicesListener*) override {}
    bool isSignedIn() override { return false; }
    void signIn() override {}
    void signOut() override {}
    void unlockAchievement(const std::string&) override {}
    void submitScore(const std::string&, int64_t) override {}
    void showAchievements() override {}
    void showAllLeaderboards() override {}
};

// The pointer belongs to `s` and is valid only while that string lives unchanged, which is enough
// for handing it straight to a log call. It is never nullptr, as "%s" requires.
const char* orEmpty(const std::string& s) {
    return s.c_str();
}

}  // namespace

// The caller does not own the result. It must not be kept across resetPlayServiceBridge, which
// gives up the object; ask for it again instead.
PlayServiceBridge* PlayServiceBridge::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) {
        slot = std::make_shared<PlayServiceBridge>();
        slot->init();
    }
    return slot.get();
}

namespace quests {

void resetPlayServiceBridge() {
    auto& slot = instanceSlot();
    // The plug-in goes first, while the bridge it may hold as its listener is still whole. An
    // event raised during the plug-in's destruction would otherwise reach a bridge that is itself
    // being destroyed.
    if (slot) slot->setPlugin(nullptr);
    slot.reset();
}

}  // namespace quests

bool PlayServiceBridge::init() {
    return true;
}

// Takes ownership and destroys the previous plug-in, which ends the life of references obtained
// from plugin(). Passing nullptr uninstalls it, and the next plugin() call puts NoGameServices in
// its place. Neither the initialisation nor the listener carries over, so initKestrix and
// loadKestrix are needed again for the new one.
void PlayServiceBridge::setPlugin(std::unique_ptr<quests::GameServicesPlugin> plugin) {
    plugin_ = std::move(plugin);
}

// The result may be used without a null test, even before setPlugin or after it was given nullptr.
quests::GameServicesPlugin& PlayServiceBridge::plugin() {
    if (!plugin_) plugin_ = std::make_unique<NoGameServices>();
    return *plugin_;
}

// Called before setPlugin, this reaches only NoGameServices, which ignores it, and the plug-in
// installed later is not initialised by it.
void PlayServiceBridge::initKestrix() {
    plugin().init();
}

// The plug-in receives a bare pointer to this bridge, so the bridge has to outlive it or be taken
// off as listener.
void PlayServiceBridge::loadKestrix() {
    plugin().setListener(this);
}

// Does nothing when already signed in, so no second sign-in starts. A plug-in may finish signing
// in later, so getConnectStatus can still be false right after this returns.
void PlayServiceBridge::connect() {
    if (!plugin().isSignedIn()) plugin().signIn();
}

void PlayServiceBridge::disconnect() {
    if (plugin().isSignedIn()) plugin().signOut();
}

bool PlayServiceBridge::getConnectStatus() {
    return plugin().isSignedIn();
}

void PlayServiceBridge::showAchievements() {
    if (plugin().isSignedIn()) plugin().showAchievements();
}

// While signed out the request is dropped, not queued, and the caller is not told. The log line is
// written before the plug-in is asked, so it records the request; the outcome arrives in
// onAchievementUnlocked or onAchievementUnlockError.
void PlayServiceBridge::unlockAchievement(const std::string& name) {
    if (!plugin().isSignedIn()) return;
    engine::log("Achievement %s unlocked", name.c_str());
    plugin().unlockAchievement(name);
}

// Has no sign-in test of its own; LocalPlayServices and NoGameServices both ignore scores while
// signed out. The stored totals are sent whole, not as increments, so sending them twice does not
// count anything double. Five counters feed four leaderboards: 200 words and 50 hidden words go
// out as 250.
void PlayServiceBridge::submitLeaderBoardScore() {
    auto& store = engine::KeyValueStore::getInstance();
    const int star = store.getIntegerForKey("Leaderboard_Star");
    const int medal = store.getIntegerForKey("Leaderboard_Medal");
    const int word = store.getIntegerForKey("Leaderboard_Word");
    const int hidden = store.getIntegerForKey("Leaderboard_Hidden_Word");
    const int golden = store.getIntegerForKey("Leaderboard_Golden_Word");
    plugin().submitScore(quests::kLeaderboardStar, int64_t(star));
    plugin().submitScore(quests::kLeaderboardMedal, int64_t(medal));
    // Summed in 64 bits: two large 32-bit totals must not wrap into a negative score.
    plugin().submitScore(quests::kLeaderboardWord, int64_t(word) + int64_t(hidden));
    plugin().submitScore(quests::kLeaderboardGoldenWord, int64_t(golden));
}

void PlayServiceBridge::showAllLeaderboards() {
    if (!plugin().isSignedIn()) return;
    // Must come before the screen opens: LocalPlayServices builds its rows at that moment, so in
    // the other order the list would show the bests from before this submission.
    submitLeaderBoardScore();
    plugin().showAllLeaderboards();
}

// --- Events ---------------------------------------------------------------------

void PlayServiceBridge::onConnectionStatusChanged(int) {}

void PlayServiceBridge::onScoreSubmitted(const std::string& leaderboard, int64_t score, bool isAllTimeHigh,
                                         bool isWeeklyHigh, bool isDailyHigh) {
    // The cast makes the argument match "%ld", as int64_t is not long on every platform.
    engine::log("on score %ld submitted to leaderboard:%s", long(score), orEmpty(leaderboard));
    engine::log("all time hi %d", int(isAllTimeHigh));
    engine::log("weekly hi %d", int(isWeeklyHigh));
    engine::log("daily hi %d", int(isDailyHigh));
}

void PlayServiceBridge::onMyScore(const std::string& leaderboard, int timeScope, int collectionScope,
                                  int64_t score) {
    engine::log("get my score in leaderboard %s time scope %d collection scope %d = %ld",
                orEmpty(leaderboard), timeScope, collectionScope, long(score));
}

void PlayServiceBridge::onMyScoreError(const std::string&, int, int, int errorCode,
                                       const std::string& errorText) {
    engine::log("get my score error %d:%s", errorCode, orEmpty(errorText));
}

void PlayServiceBridge::onPlayerCenteredScores(const std::string&, int, int, const std::string& json) {
    // The text goes in as an argument and not as the format, since a percent sign in the JSON
    // would otherwise be read as a conversion.
    engine::log("%s", orEmpty(json));
}

void PlayServiceBridge::onPlayerCenteredScoresError(const std::string&, int, int, int, const std::string&) {
    engine::log("error retriving user centered score");
}

void PlayServiceBridge::onIncrementalAchievementUnlocked(const std::string& name) {
    engine::log("incremental achievement %s unlocked.", orEmpty(name));
}

void PlayServiceBridge::onIncrementalAchievementStep(const std::string& name, double step) {
    engine::log("incremental achievent %s step: %.1lf", orEmpty(name), step);
}

void PlayServiceBridge::onIncrementalAchievementStepError(const std::string& name, double step, int errorCode,
                                                          const std::string& errorText) {
    engine::log("incremental achievent step error: %s step: %.1lf. %d:%s", orEmpty(name), step, errorCode,
                orEmpty(errorText));
}

void PlayServiceBridge::onAchievementUnlocked(const std::string& name, bool newlyUnlocked) {
    engine::log("achievement %s unlocked (new %d)", orEmpty(name), int(newlyUnlocked));
}

void PlayServiceBridge::onAchievementUnlockError(const std::string& name, int errorCode,
                                                 const std::string& errorText) {
    engine::log("achievement %s unlock error. %d:%s", orEmpty(name), errorCode, orEmpty(errorText));
}

void PlayServiceBridge::onAchievementsLoaded(bool forceReload, const std::string& metadataJson) {
    engine::log("load achievements fr: %d, metadata: %s", int(forceReload), orEmpty(metadataJson));
}

void PlayServiceBridge::onSetSteps(const std::string& name, double steps) {
    engine::log("achievement set steps: %s, steps: %.1lf", orEmpty(name), steps);
}

void PlayServiceBridge::onSetStepsError(const std::string& name, double steps, int errorCode,
                                        const std::string& errorText) {
    engine::log("achievement set steps error: %s, steps: %.1lf. %d:%s", orEmpty(name), steps, errorCode,
                orEmpty(errorText));
}

void PlayServiceBridge::onReveal(const std::string& name) {
    engine::log("achievement revealed: %s", orEmpty(name));
}

void PlayServiceBridge::onRevealError(const std::string& name, int errorCode, const std::string& errorText) {
    engine::log("achievement reveal error: %s. %d:%s", orEmpty(name), errorCode, orEmpty(errorText));
}

// A non-empty error wins over the action: a failed load is logged as a failure, without its name
// or data. Otherwise only the exact words "load" and "save" are recognised.
void PlayServiceBridge::onGameData(const std::string& action, const std::string& name,
                                   const std::string& data, const std::string& error) {
    if (!error.empty())
        engine::log("game data failed:%s", orEmpty(error));
    else if (action == "load")
        engine::log("load game data, %s : %s", orEmpty(name), orEmpty(data));
    else if (action == "save")
        engine::log("save game data, %s : %s", orEmpty(name), orEmpty(data));
    else
        engine::log("unknow game data action: %s", orEmpty(action));
}

void PlayServiceBridge::onSaveGameData(bool success, const std::string& error) {
    engine::log("%s suc:%d, e:%s", "onSaveGameData", int(success), orEmpty(error));
}

void PlayServiceBridge::onLoadGameData(const SavedGame& game, const std::string& error) {
    engine::log("%s, name:%s, device:%s, timestamp:%ld, e:%s", "onLoadGameData", orEmpty(game.name),
                orEmpty(game.deviceName), long(game.timestamp), orEmpty(error));
}
