// CommanBridge: the host calls it makes (and skips on a host without the
// method), the links it opens, the rate key, the audio the host mutes and
// gives back, and the native callbacks.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AppState.h"
#include "common/EngineFixture.h"
#include "common/RecordingHost.h"
#include "engine/KeyValueStore.h"
#include "engine/Services.h"
#include "engine/Settings.h"
#include "game/Globals.h"
#include "host/CommanBridge.h"
#include "host/HostActivity.h"
#include "host/HostCallbacks.h"
#include "host/HostSettings.h"

namespace {

// Each test runs against a new RecordingHost installed as the host activity, so whatever
// CommanBridge asks of the host appears as text in `host->calls`. The app state and the share flag
// are globals that outlive a test, so they are reset both before and after it.
class CommanBridgeTest : public testsupport::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        app::resetAppState();
        isShareRunning = false;
        // The plain pointer has to be taken before the move: the activity setter takes over
        // ownership and leaves `recording` empty. `host` only observes the object and must not
        // delete it.
        auto recording = std::make_unique<RecordingHost>();
        host = recording.get();
        host::setHostActivity(std::move(recording));
    }
    void TearDown() override {
        host = nullptr;
        isShareRunning = false;
        app::resetAppState();
        EngineFixture::TearDown();
    }
    static CommanBridge& bridge() { return *CommanBridge::getInstance(); }
    static engine::KeyValueStore& store() { return engine::KeyValueStore::getInstance(); }

    RecordingHost* host = nullptr;
};

// Each operation runs twice. With the method present it must record exactly one line; with the
// method's name in `missing` the same operation must return normally and record nothing.
TEST_F(CommanBridgeTest, EachOperationReachesItsHostMethodAndIsSkippedWithoutIt) {
    struct Case {
        // `method` is the bare name put into `missing`, while `recorded` is the whole line, with
        // the argument after a space.
        const char* method;
        std::function<void()> operation;
        const char* recorded;
    };
    const std::vector<Case> cases = {
        {"showExitPop", [] { bridge().showExitDialog(); }, "showExitPop"},
        {"showLoadingBar", [] { bridge().showLoadingBar(); }, "showLoadingBar"},
        {"ShareGameLink", [] { bridge().openShareGameLink("Play it: https://x.example/a b"); },
         "ShareGameLink Play it: https://x.example/a b"},
        {"sharePhoto", [] { bridge().SharePhotoPakageComplate("/tmp/Saved_Image.png"); },
         "sharePhoto /tmp/Saved_Image.png"},
        {"showNetworkErrorMessage", [] { bridge().showNetworkErrorMessage(); }, "showNetworkErrorMessage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        // Both lists are cleared because the case before left its own method marked as missing.
        host->calls.clear();
        host->missing.clear();
        c.operation();
        EXPECT_EQ(host->calls, (std::vector<std::string>{c.recorded}));

        host->calls.clear();
        host->missing = {c.method};
        c.operation();
        EXPECT_TRUE(host->calls.empty());
    }
    EXPECT_TRUE(backend().openedURLs().empty());
}

TEST_F(CommanBridgeTest, TheConnectionTestIsTheHostsAndFalseWithoutTheMethod) {
    for (bool connected : {true, false}) {
        host->connected = connected;
        EXPECT_EQ(bridge().isInternetConnected(), connected);
    }
    // `connected` is true again here, so the false answer can only come from the missing method.
    host->connected = true;
    host->missing = {"isConnected"};
    EXPECT_FALSE(bridge().isInternetConnected());
}

// A host that cannot test the connection counts as offline. In the third case `connected` is true,
// yet no page opens and the network message is asked for. The missing test leaves no line of its
// own in the calls.
TEST_F(CommanBridgeTest, MoreAppsOpensTheDeveloperPageOnlyWithAConnection) {
    struct Case {
        const char* name;
        bool connected;
        bool hostHasIsConnected;
        std::vector<std::string> urls;
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases = {
        {"connected", true, true, {host::kDefaultDeveloperPage}, {"isConnected"}},
        {"offline", false, true, {}, {"isConnected", "showNetworkErrorMessage"}},
        {"host without the test", true, false, {}, {"showNetworkErrorMessage"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A backend per case starts with no opened links, so each case compares the full list. The
        // fixture's backend goes back in at the end of the loop body, before `fresh` is destroyed
        // and the director's pointer to it would dangle.
        platform::HeadlessBackend fresh;
        director().setBackend(&fresh);
        host->calls.clear();
        host->connected = c.connected;
        host->missing.clear();
        if (!c.hostHasIsConnected) host->missing.insert("isConnected");
        bridge().showMoreApps();
        EXPECT_EQ(fresh.openedURLs(), c.urls);
        EXPECT_EQ(host->calls, c.calls);
        director().setBackend(&backend());
    }
}

TEST_F(CommanBridgeTest, TheSocialPageOpensWithoutAConnectionTest) {
    // Being offline and still opening the page, with no host call recorded, shows that this link
    // skips the check that the developer page makes.
    host->connected = false;
    bridge().LikeFaceBookPage();
    EXPECT_EQ(backend().openedURLs(), (std::vector<std::string>{host::kDefaultSocialPage}));
    EXPECT_TRUE(host->calls.empty());
}

// The store page is tried in every case, but the key changes only when the backend reports that it
// opened. A failed open leaves the key exactly as it was: 2 stays 2, and a key that was never
// stored stays absent instead of becoming 0.
TEST_F(CommanBridgeTest, RatingStoresTheKeyOnlyWhenTheStorePageOpened) {
    struct Case {
        bool opens;
        int before;  // -1: not stored
        int after;
    };
    for (const Case& c :
         {Case{true, 0, 1}, Case{true, -1, 1}, Case{false, 0, 0}, Case{false, -1, -1}, Case{false, 2, 2}}) {
        SCOPED_TRACE(testing::Message() << "opens " << c.opens << ", before " << c.before);
        // Opening the in-memory store again drops the key of the case before, which the -1 cases
        // rely on.
        store().open(":memory:");
        if (c.before >= 0) store().setIntegerForKey("isReviewCancle", c.before);
        store().flush();
        platform::HeadlessBackend fresh;
        fresh.setOpenURLResult(c.opens);
        director().setBackend(&fresh);
        bridge().giveRate();
        EXPECT_EQ(fresh.openedURLs(), (std::vector<std::string>{host::kDefaultStorePage}));
        // An absent key is checked with hasKey, since these cases must differ from the one where 0
        // was stored and stays 0.
        if (c.after < 0) {
            EXPECT_FALSE(store().hasKey("isReviewCancle"));
        } else {
            EXPECT_EQ(store().getIntegerForKey("isReviewCancle"), c.after);
        }
        director().setBackend(&backend());
    }
}

// Muting silences both channels whatever the switches say. Giving the sound back follows the
// switches and not the volumes from before: music set to 0.6 returns at 0.1, and a channel that is
// switched off stays at 0.
TEST_F(CommanBridgeTest, TheHostMutesAndGivesBackTheSoundAsTheSwitchesSay) {
    struct Case {
        bool music, sound;
        float musicVolume, effectsVolume;  // after volumeOff, then volumeOn
    };
    for (const Case& c : {Case{false, true, 0.0f, 0.0f}, Case{false, false, 0.0f, 0.0f},
                          Case{true, true, 0.1f, 1.0f}, Case{true, false, 0.1f, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << "music " << c.music << ", sound " << c.sound);
        isMusicOn = c.music;
        isSoundOn = c.sound;
        engine::setBackgroundMusicVolume(0.6f);
        engine::setEffectsVolume(1.0f);
        host::volumeOff();
        EXPECT_FLOAT_EQ(backend().audio().musicVolume, 0.0f);
        EXPECT_FLOAT_EQ(backend().audio().effectsVolume, 0.0f);
        host::volumeOn();
        EXPECT_FLOAT_EQ(backend().audio().musicVolume, c.musicVolume);
        EXPECT_FLOAT_EQ(backend().audio().effectsVolume, c.effectsVolume);
    }
}

TEST_F(CommanBridgeTest, LinksAndKeysComeFromTheSettingsFile) {
    engine::Settings::getInstance().loadText(
        "[links]\nstore = https://store.example/q\ndeveloper = https://store.example/dev\n"
        "social = https://social.example/q\n[applovin]\nsdk_key = k-86-characters-would-go-here\n"
        "[startapp]\nid = 205551234\n",
        "quillimar.conf");
    // The three links must open in the order of these calls, each with the address from the loaded
    // text and not the built-in default.
    bridge().giveRate();
    bridge().showMoreApps();
    bridge().LikeFaceBookPage();
    EXPECT_EQ(backend().openedURLs(),
              (std::vector<std::string>{"https://store.example/q", "https://store.example/dev",
                                        "https://social.example/q"}));
    EXPECT_EQ(host::initScaleVal(), "k-86-characters-would-go-here");
    EXPECT_EQ(host::initStartApp(), "205551234");
    // The search uses only the start of the key, so a line that logs it cut short fails too.
    for (const auto& line : logLines()) {
        EXPECT_EQ(line.find("k-86-characters"), std::string::npos) << line;
        EXPECT_EQ(line.find("205551234"), std::string::npos) << line;
    }

    // With the settings cleared both ids are empty strings.
    engine::Settings::getInstance().clear();
    EXPECT_EQ(host::initScaleVal(), "");
    EXPECT_EQ(host::initStartApp(), "");
}

TEST_F(CommanBridgeTest, TheEndOfAShareClearsTheShareFlag) {
    isShareRunning = true;
    host::saveShareCallback();
    EXPECT_FALSE(isShareRunning);
}

}  // namespace
