// The settings screen through its real touches in simulated time.

#include <gtest/gtest.h>

#include "ScreenFixture.h"
#include "app/GameApplication.h"
#include "engine/KeyValueStore.h"
#include "engine/ScrollView.h"
#include "engine/Settings.h"
#include "game/Globals.h"
#include "screens/Setting_view.h"
#include "ui/Metrics.h"

namespace screentest {
namespace {

using engine::Vec2;

// The tests open the settings screen, tap it or press keys, and move the clock on where a slide or
// a lock has to end. They then compare three places that must agree: the screen's own nodes,
// globals such as isMusicOn and issubPopupOpen, and the stored keys or the backend's record. The
// globals outlive a screen, so a test that depends on one sets it before opening and clears what
// it leaves behind.
class SettingsScreenTest : public ScreenFixture {
  protected:
    // A new settings screen, its panel in place.
    Setting_view* openSettings() {
        show(Setting_view::createScene());
        advance(0.6);
        return runningScreen<Setting_view>();
    }
    // The box's middle goes through the parent's conversion, since the box is in the parent's
    // coordinates. The node must already have a parent, because the pointer is used unchecked.
    static Vec2 centre(const engine::Node* node) {
        const engine::Rect box = node->getBoundingBox();
        return node->getParent()->convertToWorldSpace({box.midX(), box.midY()});
    }
    // Reads the store and not the global, so a switch that changed only memory would be noticed.
    static bool stored(const char* key) { return engine::KeyValueStore::getInstance().getBoolForKey(key); }
};

TEST_F(SettingsScreenTest, TheHomeScreensSettingsButtonOpensItAndItsBackButtonReturns) {
    Main_Screen* home = openHome();
    tapNode(home->barButton(1));
    advance(0.6);
    Setting_view* settings = runningScreen<Setting_view>();
    ASSERT_NE(settings, nullptr);
    // The screen is already running after 0.6 s, but its panel is compared with its resting height
    // only after this further wait.
    advance(0.5);
    EXPECT_NEAR(settings->panel()->getPositionY(), GameLayerPositionY, 0.01f);

    tapNode(settings->backButton());
    // 0.4 s falls short of the 0.5 s delay, so the same screen must still run; the next wait
    // brings the total to 1.1 s, well past it.
    advance(0.4);
    EXPECT_EQ(runningScreen<Setting_view>(), settings) << "the back button acts after 0.5 s";
    advance(0.7);
    EXPECT_NE(runningScreen<Main_Screen>(), nullptr);
}

// The home screen starts the music silent; the audio switch is the way to hear
// it. Music and sound effects always switch together.
TEST_F(SettingsScreenTest, TheAudioSwitchTurnsMusicAndSoundTogether) {
    struct Step {
        bool musicOn, soundOn;  // stored and global, after the tap
        float musicVolume, effectsVolume;
    };
    // Both starting states are needed: a switch that ignored the stored state and began from a
    // fixed one would pass only one of the rounds.
    for (bool startOn : {true, false}) {
        SCOPED_TRACE(startOn ? "audio on at the start" : "audio off at the start");
        GameApplication::setMusicStatus(startOn ? 1.0f : 0.0f);
        GameApplication::setSoundStatus(startOn ? 1.0f : 0.0f);
        openHome();
        EXPECT_FLOAT_EQ(backend().audio().musicVolume, 0.0f);
        Setting_view* settings = openSettings();
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(settings->checkMark()->isVisible(), startOn);

        const Step off{false, false, 0.0f, 0.0f}, on{true, true, 0.6f, 0.6f};
        // The first tap must give the opposite of the start, and each later one flips it again.
        // Three taps are an odd number, so a start with audio on runs off, on, off and ends off,
        // which is why the new visit below expects !startOn.
        for (const Step& s : startOn ? std::vector<Step>{off, on, off} : std::vector<Step>{on, off, on}) {
            tapNode(settings->item(Setting_view::kAudioItem));
            EXPECT_EQ(isMusicOn, s.musicOn);
            EXPECT_EQ(isSoundOn, s.soundOn);
            EXPECT_EQ(stored("isMusicOn"), s.musicOn);
            EXPECT_EQ(stored("isSoundOn"), s.soundOn);
            EXPECT_EQ(settings->checkMark()->isVisible(), s.musicOn);
            EXPECT_FLOAT_EQ(backend().audio().musicVolume, s.musicVolume);
            EXPECT_FLOAT_EQ(backend().audio().effectsVolume, s.effectsVolume);
            EXPECT_FALSE(settings->tapLocked());
        }
        // A new visit shows the switch as it was left.
        EXPECT_EQ(openSettings()->checkMark()->isVisible(), !startOn);
    }
}

TEST_F(SettingsScreenTest, AnItemActsWhereverTheFingerIsLiftedAndOnlyAfterAPressOnIt) {
    // Music starts on, so the first completed press has a visible effect: it turns it off.
    GameApplication::setMusicStatus(1.0f);
    Setting_view* settings = openSettings();
    engine::Sprite* audio = settings->item(Setting_view::kAudioItem);

    touchDown(centre(audio));
    EXPECT_EQ(audio->getOpacity(), Setting_view::kPressedOpacity);
    EXPECT_EQ(settings->selectedItem(), Setting_view::kAudioItem);
    EXPECT_TRUE(settings->tapLocked());
    EXPECT_TRUE(isMusicOn) << "nothing happens before the finger is lifted";
    // The finger is lifted far from the item on purpose; the press alone chose what acts, and the
    // lift only triggers it.
    touchUp({20, 20});
    EXPECT_FALSE(isMusicOn);
    EXPECT_EQ(audio->getOpacity(), 255);
    EXPECT_EQ(settings->selectedItem(), 0);
    EXPECT_FALSE(settings->tapLocked());

    // A press beside the items, lifted on one, does nothing.
    touchDown({20, 20});
    // Music is off by now, so a wrongly accepted lift would turn it on and fail the next check.
    touchUp(centre(audio));
    EXPECT_FALSE(isMusicOn);

    // A cancelled touch undoes the press without acting, and frees the lock.
    touchDown(centre(audio));
    // The cancellation is built by hand and sent straight to the director, in place of the touchUp
    // that would complete the press.
    engine::Touch cancelled;
    cancelled.location = centre(audio);
    director().dispatchTouches(engine::TouchPhase::Cancelled, {cancelled});
    EXPECT_FALSE(isMusicOn);
    EXPECT_EQ(audio->getOpacity(), 255);
    EXPECT_FALSE(settings->tapLocked());
    // A full tap must work again, which shows that the cancelled press left neither a selection
    // nor a lock in the way.
    tapNode(audio);
    EXPECT_TRUE(isMusicOn);
}

TEST_F(SettingsScreenTest, TheRateItemOpensTheStorePageOfTheSettingsFile) {
    // The link is loaded before the screen opens, and the tap must hand exactly this address to
    // the backend.
    engine::Settings::getInstance().loadText("[links]\nstore = https://store.example/quillimar\n",
                                             "quillimar.conf");
    Setting_view* settings = openSettings();
    tapNode(settings->item(Setting_view::kRateItem));
    // The whole list is compared, so a second opening from the same tap would fail as well.
    EXPECT_EQ(backend().openedURLs(), (std::vector<std::string>{"https://store.example/quillimar"}));
    EXPECT_EQ(getInt("isReviewCancle"), 1);
    EXPECT_EQ(runningScreen<Setting_view>(), settings);
    EXPECT_FALSE(settings->tapLocked());
}

TEST_F(SettingsScreenTest, TheHelpTurnsItsFivePagesAndOpensAgainAtTheFirst) {
    Setting_view* settings = openSettings();
    tapNode(settings->item(Setting_view::kHelpItem));
    EXPECT_TRUE(issubPopupOpen);
    const ui::PagedHelp* help = settings->help();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->pageCount(), 5);
    EXPECT_NEAR(settings->helpLayer()->getPositionY(), 2336.0f, 0.01f) << "parked before the slide";
    advance(0.6);
    EXPECT_NEAR(settings->helpLayer()->getPositionY(), GameLayerPositionY, 0.01f);
    // One page's width is the scroll distance of a turn: on page 3 the expected offset is -3 times
    // this width.
    const float width = help->pages().front()->getContentSize().width;

    struct Step {
        const char* tap;  // "next", "prev" or "" for the check only
        int page;
        bool nextEnabled, prevEnabled;
    };
    // The steps build on each other, each starting from the page the last one left. Pages count
    // from 0, so page 4 is the last of five, and both ends are tried once more to show that the
    // page stays put.
    const Step steps[] = {
        {"", 0, true, false},    {"prev", 0, true, false},  // PREV does nothing on the first page
        {"next", 1, true, true}, {"next", 2, true, true},  {"prev", 1, true, true},  {"next", 2, true, true},
        {"next", 3, true, true}, {"next", 4, false, true}, {"next", 4, false, true},  // nor NEXT on the last
        {"prev", 3, true, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.tap) + " to page " + std::to_string(s.page));
        // The std::string on the right makes this compare the text; two plain char pointers would
        // compare addresses.
        if (s.tap == std::string("next")) tapNode(help->nextButton());
        if (s.tap == std::string("prev")) tapNode(help->prevButton());
        advance(0.9);  // the page has turned and the lock is free again
        EXPECT_EQ(help->page(), s.page);
        EXPECT_EQ(help->nextButton()->getOpacity(), s.nextEnabled ? 255 : 150);
        EXPECT_EQ(help->prevButton()->getOpacity(), s.prevEnabled ? 255 : 150);
        EXPECT_NEAR(help->scrollView()->getContentOffset().x, -width * static_cast<float>(s.page), 0.01f);
        // The arrows stay at half size through their presses.
        EXPECT_FLOAT_EQ(help->nextButton()->getScaleX(), 0.5f);
        EXPECT_FLOAT_EQ(help->prevButton()->getScaleY(), 0.5f);
    }

    // While the lock is held after a turn, a second tap turns nothing.
    tapNode(help->nextButton());
    tapNode(help->prevButton());
    advance(0.9);
    EXPECT_EQ(help->page(), 4);

    // Closing: the help leaves upwards and the items answer again.
    tapNode(help->closeButton());
    EXPECT_FALSE(issubPopupOpen);
    advance(0.9);
    EXPECT_NEAR(settings->helpLayer()->getPositionY(), 2360.0f, 0.01f);
    tapNode(settings->item(Setting_view::kHelpItem));
    // The pointer is fetched again because the second opening has its own help, and the one from
    // the first must not be used any more.
    help = settings->help();
    EXPECT_EQ(help->page(), 0);
    EXPECT_EQ(help->nextButton()->getOpacity(), 255);
    EXPECT_EQ(help->prevButton()->getOpacity(), 150);
    EXPECT_NEAR(help->scrollView()->getContentOffset().x, 0.0f, 0.01f);
    EXPECT_EQ(settings->helpLayer()->getParent(), settings);
    size_t helpLayers = 0;
    // The help layer is recognised by its z-order of 10; a count of 2 would mean that the closed
    // one was still attached.
    for (const auto& child : settings->getChildren())
        if (child->getLocalZOrder() == 10) ++helpLayers;
    EXPECT_EQ(helpLayers, 1u) << "the help of the first opening is gone";
    // While the help is open the items underneath take no touch.
    tapNode(settings->item(Setting_view::kAudioItem));
    EXPECT_EQ(settings->selectedItem(), 0);
}

TEST_F(SettingsScreenTest, TheBackKeyDoesNothing) {
    for (bool helpOpen : {false, true}) {
        SCOPED_TRACE(helpOpen ? "help open" : "help closed");
        Setting_view* settings = openSettings();
        if (helpOpen) {
            tapNode(settings->item(Setting_view::kHelpItem));
            advance(0.6);
        }
        pressBack();
        advance(0.3);
        pressBack();
        // The long wait gives an action that a key press might have started time to show before
        // the screen is checked.
        advance(2.0);
        EXPECT_EQ(runningScreen<Setting_view>(), settings);
        EXPECT_EQ(issubPopupOpen, helpOpen);
        if (helpOpen) {
            EXPECT_NEAR(settings->helpLayer()->getPositionY(), GameLayerPositionY, 0.01f);
        }
        EXPECT_FALSE(settings->tapLocked());
        // The round with the help open never closes it, so the flag is cleared by hand and does
        // not reach whatever runs next.
        issubPopupOpen = false;
    }
}

}  // namespace
}  // namespace screentest
