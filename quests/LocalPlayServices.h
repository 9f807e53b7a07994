#pragma once
// The desktop stand-in for the game-services plug-in. Signing in creates a
// local player profile (or signs the existing one in again); unlocked
// achievements and the best score of each leaderboard are kept in tables of
// their own in the save database (GameServicesStore), outside the
// game's key space. "Show achievements" and "show all leaderboards" open an
// in-game overlay over the running screen that lists them; a tap closes it.
//
// Its configuration knows the 25 achievements of the puzzle screen, "Share It"
// and the four leaderboards; other names are reported as errors. Events are
// delivered at once, from inside the operation that causes them.

#include <memory>
#include <string>
#include <vector>

#include "quests/GameServicesPlugin.h"
#include "quests/GameServicesStore.h"

namespace quests {

class LocalPlayServices : public GameServicesPlugin {
  public:
    LocalPlayServices();
    ~LocalPlayServices() override;

    // Opens the records in the key-value store's database file.
    void init() override;
    void setListener(GameServicesListener* listener) override;
    bool isSignedIn() override;
    void signIn() override;
    void signOut() override;
    void unlockAchievement(const std::string& name) override;
    void submitScore(const std::string& leaderboard, int64_t score) override;
    void showAchievements() override;
    void showAllLeaderboards() override;

    // The configuration: achievement and leaderboard names in display order.
    static const std::vector<std::string>& achievementNames();
    static const std::vector<std::string>& leaderboardNames();
    // The records (for the overlay and tests).
    GameServicesStore& records() { return records_; }

    // Name of the overlay node added to the running scene.
    static constexpr const char* kOverlayName = "GameServicesOverlay";

  private:
    void ensureInitialised();
    GameServicesStore records_;
    GameServicesListener* listener_ = nullptr;
    bool initialised_ = false;
};

}  // namespace quests
