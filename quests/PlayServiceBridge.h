#pragma once
// PlayServiceBridge: the game's way to the game-services plug-in (sign-in,
// achievements, leaderboards). It keeps no state of its own: whether the
// player is signed in is asked of the plug-in each time. The plug-in's events
// are only written to the debug log.
//
// A singleton created on first use and kept until the process ends (tests
// start afresh with resetPlayServiceBridge). Main thread only.

#include <memory>
#include <string>

#include "engine/Layer.h"
#include "quests/GameServicesPlugin.h"

class PlayServiceBridge : public engine::Layer, public quests::GameServicesListener {
  public:
    static PlayServiceBridge* getInstance();
    // Always succeeds.
    bool init();

    // Initialises the plug-in (the splash screen's hand-over, through CommanBridge).
    void initKestrix();
    // Registers this bridge as the plug-in's listener; after initKestrix.
    void loadKestrix();
    // Starts the plug-in's interactive sign-in unless the player is signed in.
    void connect();
    // Signs out if signed in.
    void disconnect();
    // Whether the player is signed in (asked of the plug-in).
    bool getConnectStatus();
    // Signed in only: the service's achievements screen.
    void showAchievements();
    // Signed in only: logs "Achievement %s unlocked" and unlocks `name`.
    // Signed out, the request is dropped and not remembered.
    void unlockAchievement(const std::string& name);
    // Submits the four leaderboard scores from the saved totals, in the order
    // "Star Count", "Medal Count", "Word Count", "Golden Word Count". The
    // plug-in decides what happens while signed out (the bridge does not ask).
    void submitLeaderBoardScore();
    // Signed in only: submitLeaderBoardScore, then the service's screen of all leaderboards.
    void showAllLeaderboards();

    // The plug-in behind the bridge, installed by whoever starts the game (the
    // desktop program installs LocalPlayServices, a device build its game-
    // services plug-in, a test its double). Until one is installed the bridge
    // talks to a plug-in that is never signed in and does nothing. Installing
    // a new one drops the old one; nullptr goes back to the one that does nothing.
    void setPlugin(std::unique_ptr<quests::GameServicesPlugin> plugin);
    quests::GameServicesPlugin& plugin();

    // --- Plug-in events: logged, nothing else. ---
    void onConnectionStatusChanged(int status) override;
    void onScoreSubmitted(const std::string& leaderboard, int64_t score, bool isAllTimeHigh,
                          bool isWeeklyHigh, bool isDailyHigh) override;
    void onMyScore(const std::string& leaderboard, int timeScope, int collectionScope,
                   int64_t score) override;
    void onMyScoreError(const std::string& leaderboard, int timeScope, int collectionScope, int errorCode,
                        const std::string& errorText) override;
    void onPlayerCenteredScores(const std::string& leaderboard, int timeScope, int collectionScope,
                                const std::string& json) override;
    void onPlayerCenteredScoresError(const std::string& leaderboard, int timeScope, int collectionScope,
                                     int errorCode, const std::string& errorText) override;
    void onIncrementalAchievementUnlocked(const std::string& name) override;
    void onIncrementalAchievementStep(const std::string& name, double step) override;
    void onIncrementalAchievementStepError(const std::string& name, double step, int errorCode,
                                           const std::string& errorText) override;
    void onAchievementUnlocked(const std::string& name, bool newlyUnlocked) override;
    void onAchievementUnlockError(const std::string& name, int errorCode,
                                  const std::string& errorText) override;
    void onAchievementsLoaded(bool forceReload, const std::string& metadataJson) override;
    void onSetSteps(const std::string& name, double steps) override;
    void onSetStepsError(const std::string& name, double steps, int errorCode,
                         const std::string& errorText) override;
    void onReveal(const std::string& name) override;
    void onRevealError(const std::string& name, int errorCode, const std::string& errorText) override;
    void onGameData(const std::string& action, const std::string& name, const std::string& data,
                    const std::string& error) override;
    void onSaveGameData(bool success, const std::string& error) override;
    void onLoadGameData(const SavedGame& game, const std::string& error) override;

    const char* typeName() const override { return "PlayServiceBridge"; }

  private:
    std::unique_ptr<quests::GameServicesPlugin> plugin_;
};

namespace quests {

// The leaderboards by their configured names, with the saved totals that feed them.
inline constexpr const char* kLeaderboardStar = "Star Count";
inline constexpr const char* kLeaderboardMedal = "Medal Count";
inline constexpr const char* kLeaderboardWord = "Word Count";
inline constexpr const char* kLeaderboardGoldenWord = "Golden Word Count";

// Drops the singleton and its plug-in, so the next getInstance starts afresh (tests).
void resetPlayServiceBridge();

}  // namespace quests
