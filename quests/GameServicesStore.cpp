#include "quests/GameServicesStore.h"

#include <map>

#include "engine/Database.h"
#include "engine/Services.h"

namespace quests {

namespace {

// Table names carry a prefix of their own so they can never meet the key-value
// store's table in the same file.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS game_services_profile ("
    "  id INTEGER PRIMARY KEY CHECK (id = 1),"
    "  player TEXT NOT NULL,"
    "  created_at INTEGER NOT NULL,"
    "  signed_in INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS game_services_achievements ("
    "  name TEXT PRIMARY KEY,"
    "  unlocked_at INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS game_services_scores ("
    "  leaderboard TEXT PRIMARY KEY,"
    "  best INTEGER NOT NULL,"
    "  submitted_at INTEGER NOT NULL);";

using Statement = engine::Database::Statement;
using Result = Statement::Result;

}  // namespace

struct GameServicesStore::Impl {
    // The save file is opened for each write and closed right after: a
    // connection left open would keep the save's log alive after the game's
    // store has closed (the last connection to close is the one that folds the
    // log into the file and removes it). An in-memory database stays open, as
    // it holds the records.
    std::string path;
    engine::Database memory;
    bool persistent = false;
    bool writeFailureLogged = false;
    std::optional<Profile> profile;
    std::map<std::string, int64_t> achievements;  // name -> unlocked at
    std::map<std::string, int64_t> scores;        // leaderboard -> best

    bool inMemory() const { return path == ":memory:" || path.empty(); }

    // Opens `db` on the file with the tables in place.
    bool connect(engine::Database& db) { return db.open(path) && db.execute(kSchema); }

    void load(engine::Database& db) {
        Statement p =
            db.prepare("SELECT player, created_at, signed_in FROM game_services_profile WHERE id = 1");
        if (p.step() == Result::Row) profile = Profile{p.textColumn(0), p.intColumn(1), p.intColumn(2) != 0};
        Statement a = db.prepare("SELECT name, unlocked_at FROM game_services_achievements");
        while (a.step() == Result::Row) achievements[a.textColumn(0)] = a.intColumn(1);
        Statement s = db.prepare("SELECT leaderboard, best FROM game_services_scores");
        while (s.step() == Result::Row) scores[s.textColumn(0)] = s.intColumn(1);
    }

    // Runs one write; a failure is logged the first time only, the in-memory
    // record stays as the caller set it.
    template <class Bind>
    void write(const char* sql, Bind bind) {
        if (!persistent) return;
        engine::Database file;
        engine::Database& db = inMemory() ? memory : file;
        bool done = false;
        if (db.isOpen() || connect(db)) {
            Statement st = db.prepare(sql);
            if (st.ok()) {
                bind(st);
                done = st.step() == Result::Done;
            }
        }
        if (!done && !writeFailureLogged) {
            writeFailureLogged = true;
            engine::log("game services: could not save a record (%s); it is kept for this session only",
                        db.errorMessage().c_str());
        }
    }
};

GameServicesStore::GameServicesStore() : impl_(std::make_unique<Impl>()) {}

GameServicesStore::~GameServicesStore() {
    close();
}

bool GameServicesStore::open(const std::string& databasePath) {
    close();
    Impl& im = *impl_;
    im.path = databasePath;
    engine::Database file;
    engine::Database& db = im.inMemory() ? im.memory : file;
    // The key-value store may be writing to the same file; the database never
    // waits on it.
    if (!im.connect(db)) {
        engine::log(
            "game services: cannot use the save database %s (%s); records are kept for this session only",
            databasePath.c_str(), db.errorMessage().c_str());
        db.close();
        return false;
    }
    im.persistent = true;
    im.load(db);
    return true;
}

void GameServicesStore::close() {
    impl_->memory.close();
    impl_->persistent = false;
    impl_->profile.reset();
    impl_->achievements.clear();
    impl_->scores.clear();
    impl_->writeFailureLogged = false;
}

bool GameServicesStore::isPersistent() const {
    return impl_->persistent;
}

std::optional<GameServicesStore::Profile> GameServicesStore::profile() const {
    return impl_->profile;
}

void GameServicesStore::saveProfile(const Profile& profile) {
    impl_->profile = profile;
    impl_->write(
        "INSERT INTO game_services_profile (id, player, created_at, signed_in) VALUES (1, ?1, ?2, ?3) "
        "ON CONFLICT (id) DO UPDATE SET player = ?1, created_at = ?2, signed_in = ?3",
        [&](Statement& st) {
            st.bind(1, profile.playerName);
            st.bind(2, profile.createdAt);
            st.bind(3, int64_t(profile.signedIn ? 1 : 0));
        });
}

bool GameServicesStore::unlockAchievement(const std::string& name, int64_t when) {
    if (impl_->achievements.count(name)) return false;
    impl_->achievements[name] = when;
    impl_->write("INSERT OR IGNORE INTO game_services_achievements (name, unlocked_at) VALUES (?1, ?2)",
                 [&](Statement& st) {
                     st.bind(1, name);
                     st.bind(2, when);
                 });
    return true;
}

bool GameServicesStore::isAchievementUnlocked(const std::string& name) const {
    return impl_->achievements.count(name) != 0;
}

std::vector<std::string> GameServicesStore::unlockedAchievements() const {
    std::vector<std::string> names;
    for (const auto& [name, when] : impl_->achievements) names.push_back(name);
    return names;
}

bool GameServicesStore::submitScore(const std::string& leaderboard, int64_t score, int64_t when) {
    auto it = impl_->scores.find(leaderboard);
    if (it != impl_->scores.end() && it->second >= score) return false;
    impl_->scores[leaderboard] = score;
    impl_->write(
        "INSERT INTO game_services_scores (leaderboard, best, submitted_at) VALUES (?1, ?2, ?3) "
        "ON CONFLICT (leaderboard) DO UPDATE SET best = ?2, submitted_at = ?3",
        [&](Statement& st) {
            st.bind(1, leaderboard);
            st.bind(2, score);
            st.bind(3, when);
        });
    return true;
}

std::optional<int64_t> GameServicesStore::bestScore(const std::string& leaderboard) const {
    auto it = impl_->scores.find(leaderboard);
    if (it == impl_->scores.end()) return std::nullopt;
    return it->second;
}

std::vector<GameServicesStore::ScoreRecord> GameServicesStore::bestScores() const {
    std::vector<ScoreRecord> out;
    for (const auto& [board, best] : impl_->scores) out.push_back({board, best});
    return out;
}

}  // namespace quests
