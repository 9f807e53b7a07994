// PlayServiceBridge over a recording plug-in: what reaches the plug-in signed
// in and signed out, the four leaderboard scores, and the event log lines.

#include <functional>
#include <memory>

#include "QuestsFixture.h"
#include "common/RecordingGameServices.h"

namespace {

using Calls = std::vector<std::string>;

// Puts a recording plug-in into the bridge, with signedIn as its starting state. Init and load are
// left to the tests that need them, so calls starts empty. The bridge owns the plug-in; the
// returned pointer is for looking at it.
RecordingGameServices* install(bool signedIn) {
    auto plugin = std::make_unique<RecordingGameServices>(signedIn);
    RecordingGameServices* raw = plugin.get();
    PlayServiceBridge::getInstance()->setPlugin(std::move(plugin));
    return raw;
}

}  // namespace

TEST_F(QuestsTest, SignedOutRequestsAreDropped) {
    RecordingGameServices* services = install(false);
    auto* bridge = PlayServiceBridge::getInstance();
    bridge->unlockAchievement("Star Collector");
    bridge->showAchievements();
    bridge->showAllLeaderboards();  // the leaderboard button while signed out
    // Signing out is dropped like the other requests when nobody is signed in.
    bridge->disconnect();
    EXPECT_FALSE(bridge->getConnectStatus());
    EXPECT_EQ(services->calls, Calls{}) << "nothing submitted, nothing shown, nothing unlocked";
    EXPECT_TRUE(log.empty());

    // An achievement dropped while signed out is not sent after signing in.
    bridge->connect();
    // The list holds the sign-in and nothing else, so the bridge keeps no queue of dropped
    // requests to send later.
    EXPECT_EQ(services->calls, Calls{"signIn"});
    EXPECT_TRUE(services->unlocked().empty());
}

// The bridge builds no plug-in of its own: until the program installs one,
// nothing signs in and nothing is sent or stored anywhere.
TEST_F(QuestsTest, WithoutAnInstalledPlugInNothingSignsIn) {
    // The fixture has reset the bridge and nothing is installed, so each call below has to cope
    // with having no plug-in behind it.
    auto* bridge = PlayServiceBridge::getInstance();
    bridge->initKestrix();
    bridge->loadKestrix();
    bridge->connect();
    bridge->unlockAchievement("Star Collector");
    EXPECT_FALSE(bridge->getConnectStatus());
    // Even the bridge's own "Achievement ... unlocked" line is absent, because it is written only
    // for a signed-in player.
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(engine::KeyValueStore::getInstance().allEntries().empty());
}

TEST_F(QuestsTest, ConnectStartsOneSignInOnly) {
    RecordingGameServices* services = install(true);
    auto* bridge = PlayServiceBridge::getInstance();
    bridge->connect();
    EXPECT_EQ(services->calls, Calls{}) << "already signed in: no second sign-in";
    // The first call signs out; the second finds nobody signed in and sends nothing. That is why
    // one signOut stands before the signIn in the expected list.
    bridge->disconnect();
    bridge->disconnect();
    bridge->connect();
    EXPECT_EQ(services->calls, (Calls{"signOut", "signIn"}));
    EXPECT_TRUE(bridge->getConnectStatus());
}

TEST_F(QuestsTest, LeaderboardsSubmitTheFourTotalsThenShow) {
    // Five different values, so a score sent to the wrong leaderboard would show in the list
    // below.
    setInt("Leaderboard_Star", 47);
    setInt("Leaderboard_Medal", 9);
    setInt("Leaderboard_Word", 120);
    setInt("Leaderboard_Hidden_Word", 30);
    setInt("Leaderboard_Golden_Word", 2);
    RecordingGameServices* services = install(true);
    PlayServiceBridge::getInstance()->showAllLeaderboards();
    // The order matters: the four totals go out before the boards are shown, so the player sees
    // current scores. Five counters make four totals, since plain and hidden words are added: 120
    // + 30 = 150.
    EXPECT_EQ(services->calls, (Calls{"submit Star Count 47", "submit Medal Count 9", "submit Word Count 150",
                                      "submit Golden Word Count 2", "showAllLeaderboards"}));
}

TEST_F(QuestsTest, WordCountDoesNotWrapForHugeTotals) {
    // The largest 32-bit signed integer. Adding the one hidden word overflows an int, so the sum
    // has to be formed in a wider type before it is sent.
    setInt("Leaderboard_Word", 2147483647);
    setInt("Leaderboard_Hidden_Word", 1);
    RecordingGameServices* services = install(true);
    PlayServiceBridge::getInstance()->submitLeaderBoardScore();
    // Index 2 is the word total, after stars and medals. With at(), a shorter list throws and
    // fails the test instead of being read past its end.
    EXPECT_EQ(services->calls.at(2), "submit Word Count 2147483648");
}

TEST_F(QuestsTest, UnlockSignedInLogsAndSends) {
    RecordingGameServices* services = install(true);
    PlayServiceBridge::getInstance()->unlockAchievement("Hawk Eye");
    EXPECT_EQ(services->calls, Calls{"unlock Hawk Eye"});
    // A single line: the one the bridge writes itself. The answer line in the lower-case wording
    // belongs to the listener event tested further down.
    EXPECT_EQ(log, Calls{"Achievement Hawk Eye unlocked"});
}

TEST_F(QuestsTest, InitAndLoadReachThePlugin) {
    RecordingGameServices* services = install(false);
    auto* bridge = PlayServiceBridge::getInstance();
    bridge->initKestrix();
    bridge->loadKestrix();
    // Init and load are passed on although nobody is signed in, unlike the requests above.
    EXPECT_EQ(services->calls, (Calls{"init", "setListener"}));
    // The cast compares both as pointers to the listener base. With more than one base class, that
    // address can differ from the bridge's own.
    EXPECT_EQ(services->listener, static_cast<quests::GameServicesListener*>(bridge));
}

TEST_F(QuestsTest, EventsWriteTheirLogLines) {
    // One event and the exact lines it must write. The event is called through the listener
    // interface, as a plug-in would do it, so no plug-in is needed here.
    struct Case {
        std::function<void(quests::GameServicesListener&)> event;
        Calls lines;
    };
    // Lines are compared whole, spelling included. Flags print as 1 or 0 and steps with one
    // decimal, so 2.25 gives 2.2. The score 5000000000 does not fit in 32 bits and must come out
    // uncut. For game data, a non-empty last argument reports a failure whatever the action is;
    // otherwise the action picks the line, and one other than load or save is logged as unknown.
    const Case cases[] = {
        {[](auto& l) { l.onConnectionStatusChanged(1); }, {}},
        {[](auto& l) { l.onScoreSubmitted("Star Count", 42, true, false, true); },
         {"on score 42 submitted to leaderboard:Star Count", "all time hi 1", "weekly hi 0", "daily hi 1"}},
        {[](auto& l) { l.onIncrementalAchievementUnlocked("Wordie"); },
         {"incremental achievement Wordie unlocked."}},
        {[](auto& l) { l.onAchievementUnlocked("Wordie", true); }, {"achievement Wordie unlocked (new 1)"}},
        {[](auto& l) { l.onAchievementsLoaded(false, "{}"); }, {"load achievements fr: 0, metadata: {}"}},
        {[](auto& l) { l.onReveal("Racer"); }, {"achievement revealed: Racer"}},
        {[](auto& l) { l.onRevealError("Racer", 7, "gone"); }, {"achievement reveal error: Racer. 7:gone"}},
        {[](auto& l) { l.onAchievementUnlockError("Racer", 3, "no"); },
         {"achievement Racer unlock error. 3:no"}},
        {[](auto& l) { l.onMyScore("Medal Count", 2, 0, 5000000000); },
         {"get my score in leaderboard Medal Count time scope 2 collection scope 0 = 5000000000"}},
        {[](auto& l) { l.onMyScoreError("Medal Count", 2, 0, 4, "late"); }, {"get my score error 4:late"}},
        {[](auto& l) { l.onPlayerCenteredScores("Star Count", 0, 0, "[1,2]"); }, {"[1,2]"}},
        {[](auto& l) { l.onPlayerCenteredScoresError("Star Count", 0, 0, 1, "x"); },
         {"error retriving user centered score"}},
        {[](auto& l) { l.onIncrementalAchievementStep("Wordie", 2.25); },
         {"incremental achievent Wordie step: 2.2"}},
        {[](auto& l) { l.onIncrementalAchievementStepError("Wordie", 1.0, 9, "e"); },
         {"incremental achievent step error: Wordie step: 1.0. 9:e"}},
        {[](auto& l) { l.onSetSteps("Wordie", 3.0); }, {"achievement set steps: Wordie, steps: 3.0"}},
        {[](auto& l) { l.onSetStepsError("Wordie", 3.0, 2, "e"); },
         {"achievement set steps error: Wordie, steps: 3.0. 2:e"}},
        {[](auto& l) { l.onGameData("load", "slot", "abc", ""); }, {"load game data, slot : abc"}},
        {[](auto& l) { l.onGameData("save", "slot", "abc", ""); }, {"save game data, slot : abc"}},
        {[](auto& l) { l.onGameData("sync", "slot", "abc", ""); }, {"unknow game data action: sync"}},
        {[](auto& l) { l.onGameData("load", "slot", "abc", "denied"); }, {"game data failed:denied"}},
        {[](auto& l) { l.onSaveGameData(true, ""); }, {"onSaveGameData suc:1, e:"}},
        {[](auto& l) {
             // The braces build the saved game's description: name, device and timestamp, printed
             // in that order, with the error text last.
             l.onLoadGameData({"slot", "phone", 1700000000}, "none");
         },
         {"onLoadGameData, name:slot, device:phone, timestamp:1700000000, e:none"}},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty log. For a status change, whose list is empty, the
        // comparison therefore proves that nothing was written.
        log.clear();
        c.event(*PlayServiceBridge::getInstance());
        EXPECT_EQ(log, c.lines);
    }
}
