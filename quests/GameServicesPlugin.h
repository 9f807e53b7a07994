#pragma once
// The game-services plug-in as the game sees it: the nine operations the game
// relies on (initialise, set listener, signed-in test, sign in, sign out,
// unlock, submit score, show achievements, show all leaderboards) and the
// events a plug-in reports back. A Google Play Games plug-in, the desktop
// stand-in (LocalPlayServices) and test doubles all implement it.
//
// Threading: every call and every event happens on the framework's main thread.

#include <cstdint>
#include <string>

namespace quests {

// Events of a game-services plug-in, in the plug-in's slot order. A plug-in
// may call them from inside one of its own operations; the listener must not
// call back into the plug-in from an event.
class GameServicesListener {
  public:
    // A saved game as the service describes it (the game uses no saved games;
    // the events are only logged).
    struct SavedGame {
        std::string name;
        std::string deviceName;
        int64_t timestamp = 0;
    };

    virtual ~GameServicesListener() = default;
    virtual void onConnectionStatusChanged(int status) = 0;
    virtual void onScoreSubmitted(const std::string& leaderboard, int64_t score, bool isAllTimeHigh,
                                  bool isWeeklyHigh, bool isDailyHigh) = 0;
    virtual void onMyScore(const std::string& leaderboard, int timeScope, int collectionScope,
                           int64_t score) = 0;
    virtual void onMyScoreError(const std::string& leaderboard, int timeScope, int collectionScope,
                                int errorCode, const std::string& errorText) = 0;
    virtual void onPlayerCenteredScores(const std::string& leaderboard, int timeScope, int collectionScope,
                                        const std::string& json) = 0;
    virtual void onPlayerCenteredScoresError(const std::string& leaderboard, int timeScope,
                                             int collectionScope, int errorCode,
                                             const std::string& errorText) = 0;
    virtual void onIncrementalAchievementUnlocked(const std::string& name) = 0;
    virtual void onIncrementalAchievementStep(const std::string& name, double step) = 0;
    virtual void onIncrementalAchievementStepError(const std::string& name, double step, int errorCode,
                                                   const std::string& errorText) = 0;
    virtual void onAchievementUnlocked(const std::string& name, bool newlyUnlocked) = 0;
    virtual void onAchievementUnlockError(const std::string& name, int errorCode,
                                          const std::string& errorText) = 0;
    virtual void onAchievementsLoaded(bool forceReload, const std::string& metadataJson) = 0;
    virtual void onSetSteps(const std::string& name, double steps) = 0;
    virtual void onSetStepsError(const std::string& name, double steps, int errorCode,
                                 const std::string& errorText) = 0;
    virtual void onReveal(const std::string& name) = 0;
    virtual void onRevealError(const std::string& name, int errorCode, const std::string& errorText) = 0;
    virtual void onGameData(const std::string& action, const std::string& name, const std::string& data,
                            const std::string& error) = 0;
    virtual void onSaveGameData(bool success, const std::string& error) = 0;
    virtual void onLoadGameData(const SavedGame& game, const std::string& error) = 0;
};

// The operations. Achievements and leaderboards are named by the names under
// which the plug-in's configuration knows them.
class GameServicesPlugin {
  public:
    virtual ~GameServicesPlugin() = default;
    // Prepares the plug-in; called once, before any other operation is expected to work.
    virtual void init() = 0;
    // Events go to `listener` (not owned; nullptr stops them).
    virtual void setListener(GameServicesListener* listener) = 0;
    virtual bool isSignedIn() = 0;
    // Starts the interactive sign-in; the outcome arrives as onConnectionStatusChanged.
    virtual void signIn() = 0;
    virtual void signOut() = 0;
    virtual void unlockAchievement(const std::string& name) = 0;
    virtual void submitScore(const std::string& leaderboard, int64_t score) = 0;
    // Show the service's own screens (the stand-in opens an in-game overlay).
    virtual void showAchievements() = 0;
    virtual void showAllLeaderboards() = 0;
};

}  // namespace quests
