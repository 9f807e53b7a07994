// The reward timers' expiry at launch and the two stop operations.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/AppState.h"
#include "app/GameApplication.h"
#include "common/EngineFixture.h"
#include "engine/KeyValueStore.h"
#include "host/CommanBridge.h"
#include "timers/RewardTimers.h"

namespace {

using engine::KeyValueStore;

// Every deadline in these tests is set relative to this value. The clock test below checks that
// getCurrentTime() starts at exactly this number, so moving the fixture's clock before a call
// would shift which deadlines count as passed.
constexpr int64_t kNow = testsupport::kTestEpoch * 1000;  // the fixture's clock in ms

// A stored value, written with its type: 'b' bool, 'i' int, 's' text.
struct Stored {
    const char* key;
    char type;
    // Always text, converted by write() according to the type. A 'b' is true only for the exact
    // text "true", and an 'i' goes through std::stoi, which throws on non-numeric text, so
    // malformed values have to use 's'.
    std::string value;
};

std::string ms(int64_t v) {
    return std::to_string(v);
}

// The timer globals after the expiry.
struct TimerGlobals {
    // The cases fill this struct by position, so reordering the fields would silently change what
    // each row expects.
    int64_t adTime, adLength;
    int chances;
    int64_t spinTime, spinLength;
    bool spinTimerStart, spinEnable;
};

// One row of the expiry table: what is stored before the launch, then the globals, the store
// changes and the log output expected after it.
struct TimerCase {
    const char* name;
    std::vector<Stored> before;
    TimerGlobals after;
    // The keys whose stored text changes (key -> new text); all others stay.
    std::map<std::string, std::string> written;
    bool logsChance;
};

class RewardTimersTest : public testsupport::EngineFixture {
  protected:
    // The timer values are globals that outlive a test, so both resets are needed to keep one
    // test's leftovers out of the next. The base fixture is set up first and, in TearDown, taken
    // down last.
    void SetUp() override {
        EngineFixture::SetUp();
        app::resetAppState();
        timers::resetRewardTimers();
        store().open(":memory:");
    }
    void TearDown() override {
        store().close();
        EngineFixture::TearDown();
    }
    // The store is a singleton, so the entries written here are the ones the timer code reads.
    KeyValueStore& store() { return KeyValueStore::getInstance(); }
    void write(const std::vector<Stored>& values) {
        for (const auto& v : values) {
            if (v.type == 'b')
                store().setBoolForKey(v.key, v.value == "true");
            else if (v.type == 'i')
                store().setIntegerForKey(v.key, std::stoi(v.value));
            else
                store().setStringForKey(v.key, v.value);
            store().flush();
        }
    }
    // Copies the store into a sorted map, so two dumps compare equal whatever order allEntries()
    // returns.
    std::map<std::string, std::string> dump() {
        std::map<std::string, std::string> out;
        for (const auto& e : store().allEntries()) out[e.key] = e.value;
        return out;
    }
};

// An ad timer is restored when its deadline and length are both non-zero, the deadline is at or
// before now, and no chances are left; it then goes to 0/0 with 7 chances. A spin timer that has
// run out is cleared and sets isSpinEnable, unless that flag was already stored as true.
TEST_F(RewardTimersTest, TheLaunchExpiryRule) {
    const std::string past = ms(kNow - 5000), future = ms(kNow + 5000), length = ms(3600000);
    // An expired ad timer rewrites these three keys together. The chance count is stored as an
    // integer but compared here as the text "7".
    const std::map<std::string, std::string> adRestored = {
        {"nextRewardAdTime", "0"}, {"nextRewardAdSeconds", "0"}, {"avalableNoOfChanceToViewVideo", "7"}};
    const TimerCase cases[] = {
        {"no timer keys", {}, {0, 0, 0, 0, 0, false, false}, {}, false},
        {"reward-ad deadline passed, one chance left: kept",
         {{"nextRewardAdTime", 's', past},
          {"nextRewardAdSeconds", 's', length},
          {"avalableNoOfChanceToViewVideo", 'i', "1"}},
         {kNow - 5000, 3600000, 1, 0, 0, false, false},
         {},
         false},
        {"reward-ad deadline passed at zero chances: restored",
         {{"nextRewardAdTime", 's', past},
          {"nextRewardAdSeconds", 's', length},
          {"avalableNoOfChanceToViewVideo", 'i', "0"}},
         {0, 0, 7, 0, 0, false, false},
         adRestored,
         true},
        {"below zero chances counts as none",
         {{"nextRewardAdTime", 's', past},
          {"nextRewardAdSeconds", 's', length},
          {"avalableNoOfChanceToViewVideo", 'i', "-2"}},
         {0, 0, 7, 0, 0, false, false},
         adRestored,
         true},
        {"deadline exactly now has run out",
         {{"nextRewardAdTime", 's', ms(kNow)}, {"nextRewardAdSeconds", 's', length}},
         {0, 0, 7, 0, 0, false, false},
         adRestored,
         true},
        {"reward-ad deadline ahead: still running",
         {{"nextRewardAdTime", 's', future}, {"nextRewardAdSeconds", 's', length}},
         {kNow + 5000, 3600000, 0, 0, 0, false, false},
         {},
         false},
        {"a deadline without a length is not a running timer",
         {{"nextRewardAdTime", 's', past}, {"nextRewardAdSeconds", 's', "0"}},
         {kNow - 5000, 0, 0, 0, 0, false, false},
         {},
         false},
        {"non-numeric text reads as 0: not running",
         {{"nextRewardAdTime", 's', "soon"},
          {"nextRewardAdSeconds", 's', length},
          {"nextSpinTime", 's', "abc"},
          {"nextSpinSeconds", 's', length}},
         {0, 3600000, 0, 0, 3600000, false, false},
         {},
         false},
        {"an absurd stored deadline is compared without overflow",
         {{"nextRewardAdTime", 's', "-99999999999999999999999"}, {"nextRewardAdSeconds", 's', length}},
         {0, 0, 7, 0, 0, false, false},
         adRestored,
         true},
        {"spin deadline passed: stopped, spin available",
         {{"nextSpinTime", 's', past}, {"nextSpinSeconds", 's', length}},
         {0, 0, 0, 0, 0, false, true},
         {{"nextSpinTime", "0"}, {"nextSpinSeconds", "0"}, {"isSpinEnable", "true"}},
         false},
        {"spin deadline ahead: counting",
         {{"nextSpinTime", 's', future}, {"nextSpinSeconds", 's', length}},
         {0, 0, 0, kNow + 5000, 3600000, true, false},
         {},
         false},
        {"spin already available: the timer is not running",
         {{"nextSpinTime", 's', past}, {"nextSpinSeconds", 's', length}, {"isSpinEnable", 'b', "true"}},
         {0, 0, 0, kNow - 5000, 3600000, false, true},
         {},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an empty store and fresh globals before its values are written. For
        // example, "reward-ad deadline ahead" expects 0 chances although the case before it stored
        // 7.
        store().open(":memory:");
        timers::resetRewardTimers();
        write(c.before);
        // The expectation starts as a snapshot of the store before the expiry, with only the
        // listed changes laid over it. Comparing whole dumps later also catches a key that was
        // added, removed or altered unexpectedly.
        auto expected = dump();
        for (const auto& [key, text] : c.written) expected[key] = text;
        // Only lines logged after this point are searched, so a chance message from an earlier
        // case cannot satisfy this one.
        const size_t logsBefore = logLines().size();

        timers::expireRewardTimersAtLaunch();

        EXPECT_EQ(nextRewardAdTime, c.after.adTime);
        EXPECT_EQ(nextRewardAdSeconds, c.after.adLength);
        EXPECT_EQ(avalableNoOfChanceToViewVideo, c.after.chances);
        EXPECT_EQ(nextSpinTime, c.after.spinTime);
        EXPECT_EQ(nextSpinSeconds, c.after.spinLength);
        EXPECT_EQ(isSpinTimerStart, c.after.spinTimerStart);
        EXPECT_EQ(isSpinEnable, c.after.spinEnable);
        EXPECT_EQ(dump(), expected);
        bool chanceLogged = false;
        for (size_t i = logsBefore; i < logLines().size(); ++i)
            chanceLogged |= logLines()[i].find("Video Chance : 7") != std::string::npos;
        EXPECT_EQ(chanceLogged, c.logsChance);
    }
}

TEST_F(RewardTimersTest, StoppingATimerLeavesItsRewardAlone) {
    CommanBridge& bridge = *CommanBridge::getInstance();
    // Both values are tried because a stop that forced the flag to either one would still pass
    // with the other. This differs from the expiry, which turns the flag on.
    for (bool spinEnable : {false, true}) {
        isSpinEnable = spinEnable;
        isSpinTimerStart = true;
        nextSpinTime = kNow;
        nextSpinSeconds = 1000;
        bridge.stopSpinTimer();
        EXPECT_EQ(isSpinEnable, spinEnable);
        EXPECT_FALSE(isSpinTimerStart);
        EXPECT_EQ(nextSpinTime, 0);
        EXPECT_EQ(nextSpinSeconds, 0);
        EXPECT_EQ(store().getStringForKey("nextSpinTime"), "0");
        EXPECT_EQ(store().getStringForKey("nextSpinSeconds"), "0");
    }
    // The count is set in the global and in the store because each is checked separately. 2 is
    // neither the restored count of 7 nor the reset value of 0, so either kind of overwrite would
    // show.
    avalableNoOfChanceToViewVideo = 2;
    store().setIntegerForKey("avalableNoOfChanceToViewVideo", 2);
    nextRewardAdTime = kNow;
    nextRewardAdSeconds = 1000;
    bridge.stopRewardAdTimer();
    EXPECT_EQ(nextRewardAdTime, 0);
    EXPECT_EQ(nextRewardAdSeconds, 0);
    EXPECT_EQ(store().getStringForKey("nextRewardAdTime"), "0");
    EXPECT_EQ(store().getStringForKey("nextRewardAdSeconds"), "0");
    EXPECT_EQ(avalableNoOfChanceToViewVideo, 2);
    EXPECT_EQ(store().getIntegerForKey("avalableNoOfChanceToViewVideo"), 2);
}

TEST_F(RewardTimersTest, TheClockIsTheWallClockInMilliseconds) {
    EXPECT_EQ(CommanBridge::getInstance()->getCurrentTime(), kNow);
    step();  // 1/60 s: the milliseconds count, not only whole seconds
    // 1/60 s is 16.67 ms, cut down to 16. Two more seconds give 2016.67, hence 2016 below.
    EXPECT_EQ(CommanBridge::getInstance()->getCurrentTime(), kNow + 16);
    advance(2.0);
    EXPECT_EQ(CommanBridge::getInstance()->getCurrentTime(), kNow + 2016);
}

// The expiry runs inside the launch, after the first-run defaults.
TEST_F(RewardTimersTest, TheLaunchRestoresAnExpiredRewardTimer) {
    // These values meet the restore rule narrowly: the deadline passed 1 ms ago, the length is
    // non-zero and no chances are left. They must be stored before the launch, which is when the
    // expiry reads them.
    write({{"isGameLaunchFirstTime", 'b', "true"},
           {"nextRewardAdTime", 's', ms(kNow - 1)},
           {"nextRewardAdSeconds", 's', ms(60000)},
           {"avalableNoOfChanceToViewVideo", 'i', "0"}});
    GameApplication application;
    application.applicationDidFinishLaunching();
    EXPECT_EQ(avalableNoOfChanceToViewVideo, 7);
    EXPECT_EQ(store().getStringForKey("nextRewardAdTime"), "0");
}

}  // namespace
