// The desktop game-services stand-in: the local profile, records kept in the
// save database outside the game's keys, a save file it cannot use, and the
// overlay that lists achievements and leaderboards.

#include <unistd.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "QuestsFixture.h"
#include "common/EngineFixture.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "quests/GameServicesStore.h"
#include "quests/LocalPlayServices.h"

namespace {

namespace fs = std::filesystem;

// A folder of its own for each test, removed at the end.
class TempDir {
  public:
    TempDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test's name and the process id both go into the path, so two runs of the test
        // program at the same time do not share a folder.
        path_ = fs::temp_directory_path() /
                ("quillimar_gs_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
        // Clears what an earlier process with the same id may have left behind. This call and the
        // next throw on failure, so a test does not go on without its folder.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempDir() {
        // The overload with an error code is needed here: a destructor is noexcept by default, so
        // the throwing form would end the whole test program if the folder could not be removed.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

  private:
    fs::path path_;
};

// Puts a local plug-in into the bridge and brings it up the way the program would. The bridge owns
// the plug-in afterwards; the returned pointer is borrowed and dangles once resetPlayServiceBridge
// has run, so call this again after a reset.
quests::LocalPlayServices* installLocal() {
    auto plugin = std::make_unique<quests::LocalPlayServices>();
    // Must be read before the move below, which leaves plugin null.
    quests::LocalPlayServices* raw = plugin.get();
    PlayServiceBridge::getInstance()->setPlugin(std::move(plugin));
    // The first call initialises the plug-in and the second hands it the bridge as its listener.
    // The tests that expect answer lines such as "(new 1)" in the log need both.
    PlayServiceBridge::getInstance()->initKestrix();
    PlayServiceBridge::getInstance()->loadKestrix();
    return raw;
}

}  // namespace

TEST_F(QuestsTest, SigningInCreatesALocalProfile) {
    quests::LocalPlayServices* services = installLocal();
    auto* bridge = PlayServiceBridge::getInstance();
    EXPECT_FALSE(bridge->getConnectStatus());
    // Installing and initialising alone create no profile; it is connect that makes one.
    EXPECT_FALSE(services->records().profile().has_value());

    bridge->connect();
    ASSERT_TRUE(services->records().profile().has_value());
    EXPECT_EQ(services->records().profile()->playerName, "Player");
    EXPECT_TRUE(bridge->getConnectStatus());
    // Kept to compare after the second sign-in. A profile that was created anew would carry a new
    // time, while one that was found again keeps this value.
    const int64_t created = services->records().profile()->createdAt;

    bridge->disconnect();
    EXPECT_FALSE(bridge->getConnectStatus());
    bridge->connect();
    EXPECT_EQ(services->records().profile()->createdAt, created) << "signing in again keeps the profile";
}

TEST_F(QuestsTest, StandInRecordsAchievementsAndBestScores) {
    quests::LocalPlayServices* services = installLocal();
    auto* bridge = PlayServiceBridge::getInstance();
    bridge->unlockAchievement("Wordie");  // signed out: dropped
    bridge->connect();
    EXPECT_FALSE(services->records().isAchievementUnlocked("Wordie"));

    // Drops whatever signing in logged, so that the exact comparison below covers just the three
    // unlock calls.
    log.clear();
    bridge->unlockAchievement("Wordie");
    bridge->unlockAchievement("Wordie");
    bridge->unlockAchievement("Not An Achievement");
    EXPECT_TRUE(services->records().isAchievementUnlocked("Wordie"));
    // Two lines per call: the bridge's own line as it sends the request, then the plug-in's answer
    // through the listener. A repeated unlock is answered too, with new 0 in place of new 1. The
    // bridge does not check names, so the unknown one still gets its first line and is refused in
    // the second.
    EXPECT_EQ(log, (std::vector<std::string>{
                       "Achievement Wordie unlocked", "achievement Wordie unlocked (new 1)",
                       "Achievement Wordie unlocked", "achievement Wordie unlocked (new 0)",
                       "Achievement Not An Achievement unlocked",
                       "achievement Not An Achievement unlock error. 1:unknown achievement"}));

    // The score is read from the store at the moment of submitting, so the two calls send 40 and
    // then 30. The lower one arrives last and must not replace the higher.
    setInt("Leaderboard_Star", 40);
    bridge->submitLeaderBoardScore();
    setInt("Leaderboard_Star", 30);
    bridge->submitLeaderBoardScore();
    EXPECT_EQ(services->records().bestScore("Star Count"), 40) << "the best score is kept";
    // Neither word counter was set, so the total sent is 0 + 0 = 0.
    EXPECT_EQ(services->records().bestScore("Word Count"), 0);
}

TEST_F(QuestsTest, RecordsSurviveARestartOutsideTheGameKeys) {
    // Destroyed at the end of the test body, before the fixture's TearDown switches the store back
    // to memory. The database is therefore still open when its folder goes, which POSIX systems
    // allow.
    TempDir dir;
    // Replaces the in-memory store from SetUp with a file. It comes before the plug-in is
    // installed, in this half of the test and again after the restart.
    store().open(dir.file("save.db"));
    setInt("hint_unit", 10);
    {
        // The inner block ends the life of the bridge pointer, which would dangle after the reset
        // below.
        installLocal();
        auto* bridge = PlayServiceBridge::getInstance();
        bridge->connect();
        bridge->unlockAchievement("Share It");
        setInt("Leaderboard_Medal", 12);
        bridge->submitLeaderBoardScore();
    }
    // Only the game's own key is in the key space.
    const auto entries = store().allEntries();
    // The profile, the achievement and the best score lie in the same file but must not show up
    // here. The entries come in byte order of their keys, not in the order of writing: the
    // upper-case L sorts before the lower-case h although hint_unit was set first.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].key, "Leaderboard_Medal");
    EXPECT_EQ(entries[1].key, "hint_unit");

    // A new process: the store reopens, the stand-in finds its records again.
    quests::resetPlayServiceBridge();
    // With the bridge gone and the store closed, what the lines below read can come only from the
    // file.
    store().close();
    store().open(dir.file("save.db"));
    quests::LocalPlayServices* services = installLocal();
    // No connect call comes before this line, so the signed-in state itself was read back from the
    // records.
    EXPECT_TRUE(PlayServiceBridge::getInstance()->getConnectStatus()) << "the player stays signed in";
    EXPECT_TRUE(services->records().isAchievementUnlocked("Share It"));
    EXPECT_EQ(services->records().bestScore("Medal Count"), 12);
    EXPECT_EQ(getInt("hint_unit"), 10);
}

TEST_F(QuestsTest, AnUnusableSaveFileIsLeftAloneAndRecordsStayInMemory) {
    TempDir dir;
    const std::string path = dir.file("garbage.db");
    // One repeated letter forms no database header, so the open has to fail on the file's content
    // and not because the file is missing or empty.
    const std::string garbage(4096, 'x');
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before the store tries to open it.
    std::ofstream(path, std::ios::binary) << garbage;

    // Used directly, without bridge or plug-in, so the single log line expected below comes from
    // open itself.
    quests::GameServicesStore records;
    EXPECT_FALSE(records.open(path));
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find(path), std::string::npos) << log[0];
    // A failed open does not disable the records: a first unlock still reports true and can be
    // read back, though it lasts no longer than this object.
    EXPECT_TRUE(records.unlockAchievement("Wordie", 5));
    EXPECT_TRUE(records.isAchievementUnlocked("Wordie"));
    EXPECT_FALSE(records.isPersistent());

    // Reads the whole file back for a byte comparison, so a shortened file or a rewritten header
    // would be noticed as well.
    std::stringstream after;
    after << std::ifstream(path, std::ios::binary).rdbuf();
    EXPECT_EQ(after.str(), garbage) << "the file is not touched";
}

// --- The in-game overlay of "show achievements" and "show all leaderboards" ---

namespace {

// Runs the local plug-in over a live scene, because the overlay is a node added to the running
// scene and has to be drawn, tapped and closed.
class OverlayTest : public testsupport::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::KeyValueStore::getInstance().open(":memory:");
        quests::resetPlayServiceBridge();
        services = installLocal();
        // A screen underneath that counts the touches it gets.
        auto screenLayer = engine::Layer::create();
        auto listener = std::make_shared<engine::TouchListener>();
        // Returning true claims the touch. The count goes up as soon as a touch arrives, so a tap
        // that leaks through the overlay shows at once in screenTouches.
        listener->onTouchBegan = [this](const engine::Touch&) {
            ++screenTouches;
            return true;
        };
        screenLayer->addTouchListener(listener);
        auto scene = engine::Scene::create();
        scene->addChild(screenLayer);
        show(scene);
    }
    void TearDown() override {
        // The bridge and the plug-in it owns go first, while the engine is still up; services
        // dangles from here on.
        quests::resetPlayServiceBridge();
        EngineFixture::TearDown();
    }
    // Looks at the direct children of the running scene and returns the first with the overlay's
    // name, or null when none is open. The pointer is borrowed and invalid once the overlay
    // closes, so fetch it again after each step.
    engine::Node* overlay() const {
        for (const auto& child : director().getRunningScene()->getChildren())
            if (child->getName() == quests::LocalPlayServices::kOverlayName) return child.get();
        return nullptr;
    }
    // The overlay's texts in order.
    std::vector<std::string> texts() const {
        // Stays empty when no overlay is open. Children that are not labels are skipped, so in
        // this list a name and the value belonging to it are neighbours.
        std::vector<std::string> out;
        if (engine::Node* o = overlay())
            for (const auto& child : o->getChildren())
                if (auto* label = dynamic_cast<engine::Label*>(child.get()))
                    out.push_back(label->getString());
        return out;
    }
    static bool contains(const std::vector<std::string>& v, const std::string& s) {
        return std::find(v.begin(), v.end(), s) != v.end();
    }
    engine::Director& director() const { return engine::Director::getInstance(); }

    quests::LocalPlayServices* services = nullptr;
    int screenTouches = 0;
};

}  // namespace

TEST_F(OverlayTest, AchievementsListEveryNameWithItsState) {
    auto* bridge = PlayServiceBridge::getInstance();
    bridge->showAchievements();  // signed out: nothing
    // A frame is run before looking, so that an overlay added with a delay would be caught too.
    step();
    EXPECT_EQ(overlay(), nullptr);

    bridge->connect();
    bridge->unlockAchievement("Hawk Eye");
    bridge->showAchievements();
    step();
    ASSERT_NE(overlay(), nullptr);
    // A copy of the strings, which stays valid after the overlay has closed.
    const auto t = texts();
    EXPECT_TRUE(contains(t, "Achievements"));
    for (const auto& name : quests::LocalPlayServices::achievementNames())
        EXPECT_TRUE(contains(t, name)) << name;
    // Each name is followed by its state.
    for (size_t i = 0; i + 1 < t.size(); ++i) {
        // The state is read from the next entry, so the loop stops one short of the end. Writing
        // the bound as i + 1 < size also avoids the unsigned wrap that size - 1 would give for an
        // empty list.
        if (t[i] == "Hawk Eye") {
            EXPECT_EQ(t[i + 1], "Unlocked");
        }
        if (t[i] == "Wordie") {
            EXPECT_EQ(t[i + 1], "Locked");
        }
    }

    // A tap closes it and does not reach the screen underneath.
    tap({320, 568});
    step();
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(screenTouches, 0);
    // The same point again, now with nothing above it. The count of 1 proves that the point does
    // hit the screen, so the 0 before it was the overlay swallowing the tap.
    tap({320, 568});
    EXPECT_EQ(screenTouches, 1);
}

TEST_F(OverlayTest, LeaderboardsShowTheBestScores) {
    engine::KeyValueStore::getInstance().setIntegerForKey("Leaderboard_Word", 120);
    engine::KeyValueStore::getInstance().setIntegerForKey("Leaderboard_Hidden_Word", 30);
    engine::KeyValueStore::getInstance().setIntegerForKey("Leaderboard_Star", 7);
    auto* bridge = PlayServiceBridge::getInstance();
    bridge->connect();
    bridge->showAllLeaderboards();
    step();
    const auto t = texts();
    // An empty list means no overlay opened; stopping here keeps the loop below from passing
    // without having compared anything.
    ASSERT_FALSE(t.empty());
    EXPECT_TRUE(contains(t, "Leaderboards"));
    for (size_t i = 0; i + 1 < t.size(); ++i) {
        // The board adds two counters, plain and hidden words: 120 + 30 = 150.
        if (t[i] == "Word Count") {
            EXPECT_EQ(t[i + 1], "150");
        }
        if (t[i] == "Star Count") {
            EXPECT_EQ(t[i + 1], "7");
        }
        // This counter was not set; the board is still listed, with 0.
        if (t[i] == "Golden Word Count") {
            EXPECT_EQ(t[i + 1], "0");
        }
    }
    // Opening again replaces the open overlay.
    bridge->showAllLeaderboards();
    step();
    int overlays = 0;
    // Counted by hand because overlay() stops at the first match and would hide a second one. Each
    // comparison adds 0 or 1.
    for (const auto& child : director().getRunningScene()->getChildren())
        overlays += child->getName() == quests::LocalPlayServices::kOverlayName;
    EXPECT_EQ(overlays, 1);
}
