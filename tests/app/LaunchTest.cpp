// The launch: screen metrics, the first-run defaults, the day stamp, the
// review reset, the reward-timer expiry, the audio switches and the
// background/foreground volume rules.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/AppState.h"
#include "app/GameApplication.h"
#include "app/SavedState.h"
#include "common/EngineFixture.h"
#include "engine/KeyValueStore.h"
#include "game/Progress.h"
#include "timers/RewardTimers.h"

namespace {

using engine::KeyValueStore;
using Type = KeyValueStore::Type;

// Epoch seconds of a local date and hour (the day stamp uses local time).
int64_t localEpoch(int year, int month0, int day, int hour = 12) {
    // tm counts years from 1900 and months from 0, so localEpoch(2024, 1, 15) means 15 February
    // 2024, with tm_year 124 and tm_mon 1.
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month0;
    t.tm_mday = day;
    t.tm_hour = hour;
    // -1 lets mktime() work out daylight saving for the date; a fixed 0 would move summer hours in
    // zones that have it.
    t.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&t));
}

// A store dump: key -> (type, value as text).
using Dump = std::map<std::string, std::pair<Type, std::string>>;

// Comparing two dumps compares keys, types and texts at once, so an added, dropped or retyped
// entry makes them differ.
Dump dumpStore() {
    Dump out;
    for (const auto& e : KeyValueStore::getInstance().allEntries()) out[e.key] = {e.type, e.value};
    return out;
}

// Starts each test with the globals reset and an empty store in memory. freshProcess() followed by
// launch() imitates a restart: the globals go, the store stays. Tests about files open a path of
// their own.
class LaunchTest : public testsupport::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        freshProcess();
        store().open(":memory:");
    }
    void TearDown() override {
        store().close();
        EngineFixture::TearDown();
    }
    // What a new process starts with (the store is left as it is).
    void freshProcess() {
        app::resetAppState();
        timers::resetRewardTimers();
    }
    KeyValueStore& store() { return KeyValueStore::getInstance(); }
    // The application object lives only for this call, so what the tests read afterwards is what
    // the launch left in the globals, the director and the store.
    void launch() {
        GameApplication application;
        ASSERT_TRUE(application.applicationDidFinishLaunching());
    }
    void relaunchAt(int64_t epochSeconds) {
        freshProcess();
        // The clock has to be set before launch(), which takes the day stamp from it.
        engine::setWallClockStart(epochSeconds, true);
        launch();
    }
};

// --- Screen metrics ---------------------------------------------------------

struct ScreenCase {
    // frame is the input in surface pixels and the rest is expected. The view size, layer offsets
    // and longDiff are in units of the 640 x 1136 design.
    const char* name;
    engine::Size frame;
    bool wide;
    engine::Size view;
    float layerX, layerY, backgroundScale, longDiff;
};

// A tall surface keeps the width of 640: 1080x2340 gives a height of 640 * 2340 / 1080 = 1386.67,
// a layer offset of (1386.67 - 1136) / 2 = 125.33 and a background scale of 1386.67 / 1136 =
// 1.2207. A wide one keeps the height of 1136: 1536x2048 gives a width of 1136 * 1536 / 2048 =
// 852, an offset of (852 - 640) / 2 = 106 and a scale of 852 / 640 = 1.33125.
TEST_F(LaunchTest, ScreenMetricsFollowTheSurfaceProportions) {
    const ScreenCase cases[] = {
        // 0.5625, just below 640/1136: tall.
        {"1080x1920", {1080, 1920}, false, {640, 1137.7778f}, 0, 0.8889f, 1.0016f, 0},
        {"1080x2340", {1080, 2340}, false, {640, 1386.6667f}, 0, 125.3333f, 1.2207f, 45},
        {"1536x2048", {1536, 2048}, true, {852, 1136}, 106, 0, 1.33125f, 0},
        // Exactly the design's proportions: the tall branch, centred at 0.
        {"640x1136", {640, 1136}, false, {640, 1136}, 0, 0, 1, 0},
        {"1280x2272", {1280, 2272}, false, {640, 1136}, 0, 0, 1, 0},
        // The long-device shift starts above 1136 + 45 visible units.
        {"640x1181", {640, 1181}, false, {640, 1181}, 0, 22.5f, 1.0396f, 0},
        {"640x1182", {640, 1182}, false, {640, 1182}, 0, 23, 1.0405f, 45},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Resets the globals, so a metric that the launch forgot to set could not pass with the
        // previous case's value.
        freshProcess();
        director().setFrameSize(c.frame);
        launch();
        EXPECT_EQ(CurscreenSize, c.frame);
        EXPECT_EQ(deviceResolutionSize, c.frame);
        EXPECT_FLOAT_EQ(designResolutionScale, 640.0f / 1136.0f);
        EXPECT_FLOAT_EQ(deviceResolutionScale, c.frame.width / c.frame.height);
        EXPECT_EQ(screenSize, engine::Size(640, 1136));
        EXPECT_EQ(isPad, c.wide);
        EXPECT_NEAR(ViewResolutionSize.width, c.view.width, 1e-3);
        EXPECT_NEAR(ViewResolutionSize.height, c.view.height, 1e-3);
        EXPECT_NEAR(GameLayerPositionX, c.layerX, 1e-3);
        EXPECT_NEAR(GameLayerPositionY, c.layerY, 1e-3);
        EXPECT_NEAR(BackgroundScale, c.backgroundScale, 1e-4);
        EXPECT_EQ(LongdeviceScaleYDiff, c.longDiff);
        // The director's fit agrees: its visible area is the view size.
        EXPECT_EQ(director().getDesignResolution(), engine::Size(640, 1136));
        EXPECT_NEAR(director().getVisibleSize().width, c.view.width, 1e-2);
        EXPECT_NEAR(director().getVisibleSize().height, c.view.height, 1e-2);
        EXPECT_FLOAT_EQ(director().getAnimationInterval(), 1.0f / 60.0f);
        EXPECT_EQ(director().getContentScaleFactor(), 1.0f);
    }
}

// --- First-run defaults ------------------------------------------------------

struct Row {
    std::string key;
    Type type;
    std::string value;
};

// The first-run table, written out independently of the code.
std::vector<Row> expectedFirstRunTable() {
    std::vector<Row> rows = {
        {"isGameLaunchFirstTime", Type::Bool, "true"},
        {"isMusicOn", Type::Bool, "true"},
        {"isSoundOn", Type::Bool, "true"},
        {"isReviewCancle", Type::Int, "0"},
        {"Prv_Day", Type::Int, "0"},
        {"Start_Day", Type::Int, "0"},
        {"Total_spin", Type::Int, "0"},
        {"avalableNoOfChanceToViewVideo", Type::Int, "7"},
        {"avalableNoOfChanceToViewVideoForSpin", Type::Int, "7"},
        {"isSpinEnable", Type::Bool, "true"},
        {"Is_Used_Help", Type::Bool, "false"},
        {"Achievement_1", Type::Bool, "false"},
        {"Achievement_2", Type::Int, "0"},
        {"Achievement_3", Type::Bool, "false"},
        {"Leaderboard_Hidden_Word", Type::Int, "0"},
        {"Leaderboard_Word", Type::Int, "0"},
        {"Leaderboard_Star", Type::Int, "0"},
        {"Leaderboard_Golden_Word", Type::Int, "0"},
        {"Leaderboard_Medal", Type::Int, "0"},
    };
    // Three rows for each of 20 quests. With the 19 rows above, 15 level rows and 3 at the end,
    // the table has 19 + 60 + 15 + 3 = 97 rows.
    for (int q = 1; q <= 20; ++q) {
        rows.push_back({"Quest_Complate_" + std::to_string(q), Type::Bool, "false"});
        // No underscore stands before the number here, unlike in the two neighbouring keys. Saved
        // values are found by the exact spelling.
        rows.push_back({"Quest_Complate_Score" + std::to_string(q), Type::Int, "0"});
        rows.push_back({"Quest_Notif_" + std::to_string(q), Type::Bool, "false"});
    }
    for (int p = 1; p <= 5; ++p) {
        // Only the first of the five starts at 1; the others start at 0.
        rows.push_back({"level_info_" + std::to_string(p), Type::Int, p == 1 ? "1" : "0"});
        rows.push_back({"level_Total_Star_" + std::to_string(p), Type::Int, "0"});
        rows.push_back({"level_Total_Madel_" + std::to_string(p), Type::Int, "0"});
    }
    rows.push_back({"Rendum_Word", Type::Int, "1"});
    rows.push_back({"hint_unit", Type::Int, "10"});
    rows.push_back({"Is_Notification", Type::Int, "1"});
    return rows;
}

TEST_F(LaunchTest, TheFirstRunTableIsWrittenInItsOrder) {
    const auto expected = expectedFirstRunTable();
    const auto& table = app::firstRunDefaults();
    // An ASSERT, since the loop indexes both tables by the same i.
    ASSERT_EQ(table.size(), expected.size());
    for (size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i + 1) + " " + expected[i].key);
        EXPECT_EQ(table[i].key, expected[i].key);
        EXPECT_EQ(table[i].type, expected[i].type);
        // The table keeps a Bool as a plain value too, so it is turned into the word the expected
        // row uses.
        const std::string value = table[i].type == Type::Bool ? (table[i].value ? "true" : "false")
                                                              : std::to_string(table[i].value);
        EXPECT_EQ(value, expected[i].value);
    }
}

// The expected dump is the table plus what the launch adds: the ad scale and four day-stamp keys,
// 97 + 1 + 4 = 102 entries, with Start_Day overwritten.
TEST_F(LaunchTest, AFreshInstallationHoldsTheFirstRunTableAndTheDayStamp) {
    const std::string path = app::openSaveStore(writableDir() + "data");
    EXPECT_EQ(path, writableDir() + "data/quillimar.db");
    EXPECT_EQ(store().path(), path);
    engine::setWallClockStart(localEpoch(2024, 1, 15), true);
    launch();

    Dump expected;
    for (const auto& r : expectedFirstRunTable()) expected[r.key] = {r.type, r.value};
    expected["AdScaleRatio"] = {Type::Float, "1"};
    // 15 February 2024 has tm_year 124, tm_mon 1 and tm_mday 15, which run together as 124115.
    // Part 0 is the mark that the day is stamped, 1 the day, 2 the month counted from 1 and 3 the
    // years since 1900.
    expected["Last_Date_124115_0"] = {Type::Int, "1"};
    expected["Last_Date_124115_1"] = {Type::Int, "15"};
    expected["Last_Date_124115_2"] = {Type::Int, "2"};
    expected["Last_Date_124115_3"] = {Type::Int, "124"};
    expected["Start_Day"] = {Type::Int, "1"};  // the day stamp's, after the table's 0
    // Nothing else: no timer keys (no timer runs on a fresh installation).
    store().open(path);  // what was flushed
    EXPECT_EQ(dumpStore(), expected);

    // The globals of the launch agree with the store.
    EXPECT_TRUE(isSpinEnable);
    EXPECT_FALSE(isSpinTimerStart);
    EXPECT_EQ(avalableNoOfChanceToViewVideo, 7);
    EXPECT_EQ(avalableNoOfChanceToViewVideoForSpin, 7);
    EXPECT_TRUE(isMusicOn);
    EXPECT_TRUE(isSoundOn);
    EXPECT_FLOAT_EQ(engine::getBackgroundMusicVolume(), 0.6f);
    EXPECT_FLOAT_EQ(engine::getEffectsVolume(), 0.6f);
}

// The values set here differ from the first-run table's 10, 0 and true, so a launch that wrote the
// defaults again would be noticed.
TEST_F(LaunchTest, ALaterLaunchKeepsThePlayersValues) {
    launch();
    store().setIntegerForKey("hint_unit", 3);
    store().setIntegerForKey("level_info_2", 1);
    store().setBoolForKey("isMusicOn", false);
    store().setBoolForKey("isSoundOn", false);
    store().flush();
    relaunchAt(testsupport::kTestEpoch + 60);
    EXPECT_EQ(store().getIntegerForKey("hint_unit"), 3);
    EXPECT_EQ(store().getIntegerForKey("level_info_2"), 1);
    // The stored switches are applied.
    EXPECT_FALSE(isMusicOn);
    EXPECT_FALSE(isSoundOn);
    EXPECT_FALSE(store().getBoolForKey("isMusicOn"));
    EXPECT_EQ(engine::getBackgroundMusicVolume(), 0.0f);
    EXPECT_EQ(engine::getEffectsVolume(), 0.0f);
}

// --- The day stamp -------------------------------------------------------------

TEST_F(LaunchTest, DatesWhoseFieldsRunTogetherShareADayStampKey) {
    EXPECT_EQ(game::dayRecordKey(124, 2, 5, 0), "Last_Date_12425_0");
    // Month 1 with day 15 and month 11 with day 5 give the same digits, since nothing separates
    // the fields and months count from 0.
    EXPECT_EQ(game::dayRecordKey(124, 1, 15, 0), "Last_Date_124115_0");
    EXPECT_EQ(game::dayRecordKey(124, 11, 5, 0), "Last_Date_124115_0");
}

// first and second are the clock at two launches over one store; secondStamps tells whether the
// second one counts as a new day.
struct DayStampCase {
    const char* name;
    int64_t first, second;
    bool secondStamps;
};

TEST_F(LaunchTest, ADayIsStampedOnceAtItsFirstLaunch) {
    const DayStampCase cases[] = {
        {"same day, morning then night", localEpoch(2024, 4, 14, 8), localEpoch(2024, 4, 14, 23), false},
        {"next day", localEpoch(2024, 4, 14), localEpoch(2024, 4, 15), true},
        {"same date next year", localEpoch(2024, 4, 14), localEpoch(2025, 4, 14), true},
        // 15 February and 5 December 2024 share "Last_Date_124115_0".
        {"colliding dates", localEpoch(2024, 1, 15), localEpoch(2024, 11, 5), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Opening ":memory:" again gives an empty store. Several cases begin on 14 May 2024, and a
        // stamp left by an earlier one would make their first launch look like a second.
        store().open(":memory:");
        relaunchAt(c.first);
        // The daily puzzle moves these on during the day.
        store().setIntegerForKey("Prv_Day", 3);
        store().setIntegerForKey("Start_Day", 7);
        store().flush();
        const Dump before = dumpStore();

        relaunchAt(c.second);
        Dump after = dumpStore();
        if (!c.secondStamps) {
            // Without a new stamp the launch must leave the store as it was, entry for entry.
            EXPECT_EQ(after, before);
            continue;
        }
        const std::tm t = engine::localTimeOf(c.second);
        EXPECT_EQ(store().getIntegerForKey(game::dayRecordKey(t.tm_year, t.tm_mon, t.tm_mday, 0)), 1);
        EXPECT_EQ(store().getIntegerForKey(game::dayRecordKey(t.tm_year, t.tm_mon, t.tm_mday, 1)), t.tm_mday);
        EXPECT_EQ(store().getIntegerForKey(game::dayRecordKey(t.tm_year, t.tm_mon, t.tm_mday, 2)),
                  t.tm_mon + 1);
        EXPECT_EQ(store().getIntegerForKey(game::dayRecordKey(t.tm_year, t.tm_mon, t.tm_mday, 3)), t.tm_year);
        EXPECT_EQ(store().getIntegerForKey("Prv_Day"), 0);
        EXPECT_EQ(store().getIntegerForKey("Start_Day"), 1);
        // The four keys of the new day are the only additions; Prv_Day and Start_Day exist already
        // and only change their values.
        EXPECT_EQ(after.size(), before.size() + 4);
    }
}

// Only 2 goes back to 0; a stored 1 must survive the launch.
TEST_F(LaunchTest, ARatingStateOfTwoIsResetAtLaunch) {
    const std::pair<int, int> cases[] = {{2, 0}, {1, 1}, {0, 0}};
    for (const auto& [stored, afterLaunch] : cases) {
        SCOPED_TRACE(stored);
        store().setIntegerForKey("isReviewCancle", stored);
        // The first-run table writes this key as true, so with it set the launch takes the store
        // for a used one and does not write the defaults over the value above.
        store().setBoolForKey("isGameLaunchFirstTime", true);
        store().flush();
        relaunchAt(testsupport::kTestEpoch);
        EXPECT_EQ(store().getIntegerForKey("isReviewCancle"), afterLaunch);
    }
}

// --- Audio -----------------------------------------------------------------------

TEST_F(LaunchTest, TheAudioSwitchesStoreAndSetTheVolume) {
    // The value works as a switch and not as a level: 0.5 gives the same volume of 0.6 as 1.0
    // does.
    const struct {
        float value;
        bool on;
        float volume;
    } cases[] = {{1.0f, true, 0.6f}, {0.0f, false, 0.0f}, {0.5f, true, 0.6f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        GameApplication::setMusicStatus(c.value);
        EXPECT_EQ(isMusicOn, c.on);
        EXPECT_EQ(store().getBoolForKey("isMusicOn"), c.on);
        EXPECT_FLOAT_EQ(engine::getBackgroundMusicVolume(), c.volume);
        GameApplication::setSoundStatus(c.value);
        EXPECT_EQ(isSoundOn, c.on);
        EXPECT_EQ(store().getBoolForKey("isSoundOn"), c.on);
        EXPECT_FLOAT_EQ(engine::getEffectsVolume(), c.volume);
    }
}

// Sound is switched on in both cases, yet with music off the effects stay silent on return, so the
// music switch decides for both volumes. With music on the effects come back at 1.0, not at the
// 0.6 that setSoundStatus() gives.
TEST_F(LaunchTest, BackgroundMutesAndForegroundRestoresOnlyWithMusicOn) {
    const struct {
        bool musicOn;
        float music, effects;
    } cases[] = {{true, 0.6f, 1.0f}, {false, 0.0f, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.musicOn ? "music on" : "music off");
        GameApplication application;
        GameApplication::setMusicStatus(c.musicOn ? 1.0f : 0.0f);
        GameApplication::setSoundStatus(1.0f);
        // The second round starts from the volumes the first one restored, so a return that works
        // only once would fail here.
        for (int round = 0; round < 2; ++round) {
            application.applicationDidEnterBackground();
            EXPECT_FALSE(director().isAnimating());
            EXPECT_EQ(engine::getBackgroundMusicVolume(), 0.0f);
            EXPECT_EQ(engine::getEffectsVolume(), 0.0f);
            application.applicationWillEnterForeground();
            EXPECT_TRUE(director().isAnimating());
            EXPECT_FLOAT_EQ(engine::getBackgroundMusicVolume(), c.music);
            EXPECT_FLOAT_EQ(engine::getEffectsVolume(), c.effects);
        }
    }
}

// A save that cannot be written is told to the player once per run, whether
// it is known at launch (here: the folder is missing) or found in play (here:
// the file-size limit, as a full disk), and not again at every failing flush.
TEST_F(LaunchTest, APlayerIsToldOnceThatProgressCannotBeSaved) {
    for (const bool atLaunch : {true, false}) {
        SCOPED_TRACE(atLaunch ? "known at launch" : "found in play");
        freshProcess();
        // Message boxes pile up over both rounds, so each round counts from its own start.
        const size_t before = backend().messageBoxes().size();
        const std::string folder = writableDir() + (atLaunch ? "gone" : "here");
        if (!atLaunch) std::filesystem::create_directories(folder);
        store().open(folder + "/quillimar.db");
        GameApplication application;
        ASSERT_TRUE(application.applicationDidFinishLaunching());
        EXPECT_EQ(backend().messageBoxes().size(), before + (atLaunch ? 1 : 0));

        struct sigaction ignore {
        }, previous{};
        // Writing past the limit raises SIGXFSZ, which ends the process by default. With the
        // signal ignored the write fails with an error instead, and the store can report it.
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGXFSZ, &ignore, &previous);
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit tight = saved;
        // The limit of 64 KiB is half the size of the value written below, so it cannot be saved.
        // Only the soft limit is lowered; the hard one stays, which allows the old limit to be
        // restored without special rights.
        tight.rlim_cur = 64 * 1024;
        setrlimit(RLIMIT_FSIZE, &tight);
        // Three failing flushes must lead to one box at most. In the first round the box has
        // already come at launch, so they must add none.
        for (int i = 0; i < 3; ++i) {
            store().setStringForKey("big", std::string(128 * 1024, 'b'));
            store().setIntegerForKey("hint_unit", 20 + i);
            store().flush();
        }
        const std::string problem = store().saveProblem();
        // The limit and the signal handling are put back before the first ASSERT below, because a
        // failed one leaves the test at once and the tests after it would run under the tight
        // limit.
        setrlimit(RLIMIT_FSIZE, &saved);
        sigaction(SIGXFSZ, &previous, nullptr);

        ASSERT_EQ(backend().messageBoxes().size(), before + 1);
        EXPECT_EQ(backend().messageBoxes().back().first, "Progress cannot be saved");
        EXPECT_NE(problem, "");
        EXPECT_NE(backend().messageBoxes().back().second.find(problem), std::string::npos) << problem;
        // A failed save loses nothing in memory: the last value, 20 + 2, can still be read.
        EXPECT_EQ(store().getIntegerForKey("hint_unit"), 22);
        // Taken off while application is still alive, so that a problem found later is not
        // reported through this round's listener.
        store().setSaveProblemListener(nullptr);
        // Leaves the path that was used for the failures, so the next round and TearDown() work on
        // a store without a file.
        store().open(":memory:");
    }
}

// The move to the background leaves the save as one file with an empty log.
TEST_F(LaunchTest, TheBackgroundEmptiesTheSavesLog) {
    const std::string path = app::openSaveStore(writableDir() + "data");
    launch();
    // Flushing each write on its own fills the write-ahead log, which SQLite keeps beside the
    // database under the "-wal" suffix. The ASSERT after the loop makes sure there is something to
    // empty.
    for (int i = 0; i < 200; ++i) {
        store().setIntegerForKey("Leaderboard_Word", i);
        store().flush();
    }
    ASSERT_GT(std::filesystem::file_size(path + "-wal"), 0u);
    GameApplication application;
    application.applicationDidEnterBackground();
    // An ordinary checkpoint copies the log into the database but leaves the file at its length; a
    // size of 0 needs one that truncates it.
    EXPECT_EQ(std::filesystem::file_size(path + "-wal"), 0u);
    application.applicationWillEnterForeground();
    store().close();
    // Reads the save back from disk: the last write, 199, must have reached the database file.
    store().open(path);
    EXPECT_EQ(store().getIntegerForKey("Leaderboard_Word"), 199);
}

TEST_F(LaunchTest, TheSplashScreenIsTheFirstScene) {
    launch();
    // One frame has to run so that the scene given at launch is the running one when it is asked
    // for.
    step();
    engine::Scene* scene = director().getRunningScene();
    ASSERT_NE(scene, nullptr);
    // Together with the null check this guards the read of child 0 below.
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_STREQ(scene->getChildren()[0]->typeName(), "SplashScreen");
}

// The reference first is not used after the second creation, so the test does not depend on
// whether the earlier application is still alive then.
TEST_F(LaunchTest, TheLastCreatedApplicationIsTheCurrentOne) {
    GameApplication& first = app::createGameApplication();
    EXPECT_EQ(GameApplication::getInstance(), &first);
    GameApplication& second = app::createGameApplication();
    EXPECT_EQ(GameApplication::getInstance(), &second);
    EXPECT_TRUE(logged("main: "));
}

}  // namespace
