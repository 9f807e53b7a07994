#pragma once
// Local records of the desktop game-services stand-in (LocalPlayServices): the player's profile,
// the unlocked achievements and the best score of each leaderboard. They live
// in tables of their own inside the save database (the key-value store's file),
// apart from the game's key space, so a dump of the game's keys does not
// show them and the game cannot overwrite them by accident.
//
// Every change is committed before the call returns. A database that cannot
// be opened is logged in one line and the records then live in memory for the
// rest of the process; the save file itself is never touched in that case. A
// write that fails (the save database busy or full) is logged once and the
// in-memory record is kept, so the running game still sees it. The file is
// opened for each write and closed again, so that it is never held open
// beside the key-value store's connection (the log of the save could then not
// be removed when the game closes). Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quests {

class GameServicesStore {
  public:
    struct Profile {
        std::string playerName;
        int64_t createdAt = 0;  // wall-clock seconds
        bool signedIn = false;
    };
    struct ScoreRecord {
        std::string leaderboard;
        int64_t best = 0;
    };

    GameServicesStore();
    ~GameServicesStore();
    GameServicesStore(const GameServicesStore&) = delete;
    GameServicesStore& operator=(const GameServicesStore&) = delete;

    // Opens `databasePath` (":memory:" for a private in-memory database) and
    // creates the tables if needed. Returns false, after one log line, when the
    // file cannot be used; the store then works in memory.
    bool open(const std::string& databasePath);
    void close();
    bool isPersistent() const;

    std::optional<Profile> profile() const;
    void saveProfile(const Profile& profile);

    // Records the achievement as unlocked at `when`; true when it was not unlocked before.
    bool unlockAchievement(const std::string& name, int64_t when);
    bool isAchievementUnlocked(const std::string& name) const;
    std::vector<std::string> unlockedAchievements() const;  // sorted by name

    // Keeps the higher of the stored best and `score`; true when `score` is a new best
    // (also the first score of a leaderboard).
    bool submitScore(const std::string& leaderboard, int64_t score, int64_t when);
    std::optional<int64_t> bestScore(const std::string& leaderboard) const;
    std::vector<ScoreRecord> bestScores() const;  // sorted by leaderboard

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace quests
