// The popups of play on the real screen, in simulated time: the video offer
// with the desktop video stand-in ready or unavailable, the help chooser and
// the three sets of help pages, the first-play help, and the back key.

#include <string>
#include <vector>

#include "PlayFixture.h"
#include "ads/AdNetwork.h"
#include "ads/DemoAds.h"
#include "engine/Director.h"
#include "engine/Input.h"
#include "engine/Label.h"
#include "engine/Settings.h"
#include "game/Hints.h"
#include "ui/Metrics.h"

namespace puzzletest {
namespace {

// Shared ground for the tests of the offer, the help pages and the back key. The helpers read the
// popups through the screen pointer, so a test has to call open, or a helper that calls it, before
// using them.
class Popups : public PlayFixture {
  protected:
    void SetUp() override {
        PlayFixture::SetUp();
        // Reset before and after each test, so the ad state one test sets up is not carried into
        // the next.
        ads::resetAdNetwork();
    }
    void TearDown() override {
        PlayFixture::TearDown();
        ads::resetAdNetwork();
    }

    // The ad plug-ins started as the splash screen starts them, AdMob's
    // stand-in ready or not, and AdMob alone in the reward order.
    void startAds(bool admobReady) {
        // Written before the network is initialised and loaded, so the choice is already in place
        // when either call looks for it.
        engine::Settings::getInstance().set("ads.admob", admobReady ? "ready" : "unavailable");
        AdNetwork* network = AdNetwork::getInstance();
        network->initKestrix();
        network->loadKestrix();
        rewardAdSequence = {"ADMOB"};
    }
    // World point of a node, worked out from where its parent is at the moment of the call. A
    // popup must have finished sliding in before one of its buttons is looked up, or the tap lands
    // where the button was on the way. The node must have a parent.
    static engine::Vec2 at(const engine::Node* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }
    // Press and release are sent with no simulated time between them. The caller has to advance
    // the clock to see what the key did.
    void pressBackKey() {
        director().dispatchKey(engine::KeyCode::Back, true);
        director().dispatchKey(engine::KeyCode::Back, false);
    }
    // A popup that has not been built yet tests false, so it counts as not shown. The position
    // must match exactly, so one that is still sliding is not shown either.
    bool shown(const ui::ParkedPopup& popup) const {
        return popup && popup.layer()->getPosition() == engine::Vec2(GameLayerPositionX, GameLayerPositionY);
    }
    // Not the opposite of shown: a popup that was never built, or is on its way, is neither shown
    // nor parked. Only the height is compared, with the popup's own parking height.
    bool parked(const ui::ParkedPopup& popup) const {
        return popup && popup.layer()->getPosition().y == popup.parkedY();
    }
    // Hints at 0, then the Hints button: the offer opens 0.8 s later.
    void openOffer() {
        // The zero balance has to be stored before the tap, since it is what turns the Hints
        // button into the way to the offer.
        store().setIntegerForKey("hint_unit", 0);
        open(1, 1, 4);
        tapBar(5);
        // 0.8 s until the offer opens and 0.6 s for it to reach its place, where its buttons can
        // be tapped.
        advance(0.8 + 0.6);
    }
    // The Help button, then topic `tag` of the chooser (1 or 2).
    void openTopic(int tag) {
        // The waits let the chooser, then the pages, come to rest. Tags count from 1 and the
        // button array from 0, so tag 2 is topicButtons[1].
        tapBar(1);
        advance(1.3);
        tap(at(screen->popups.topicButtons[tag - 1]));
        advance(1.3);
    }
    // Texture names in page order. Needs the help pages to have been built.
    std::vector<std::string> pagePictures() const {
        std::vector<std::string> names;
        for (const engine::Sprite* page : screen->popups.help->pages())
            names.push_back(page->getTextureName());
        return names;
    }
};

// --- The video offer -------------------------------------------------------------------------

TEST_F(Popups, TheOfferOpensEightTenthsOfASecondAfterTheHintsButton) {
    startAds(true);
    store().setIntegerForKey("hint_unit", 0);
    open(1, 1, 4);
    tapBar(5);
    // 0.75 s and then 0.1 s put one check on each side of the 0.8 s delay: at 0.75 s the popup
    // does not even exist, at 0.85 s it does.
    advance(0.75);
    EXPECT_FALSE(screen->popups.videoOffer);
    EXPECT_FALSE(issubPopupOpen);
    advance(0.1);
    ASSERT_TRUE(screen->popups.videoOffer);
    EXPECT_TRUE(issubPopupOpen);
    EXPECT_EQ(screen->action_int, 101);
    advance(0.5);
    EXPECT_TRUE(shown(screen->popups.videoOffer));
    // The board and the bar are covered: a tap on Undo's place reaches nothing.
    tapBar(3);
    EXPECT_EQ(screen->action_int, 101);
}

// What happens once the offer's button is pressed. NoVideo also fills the row where the offer is
// closed, but there it is not read, because the test looks at watch first.
enum class Then { WatchToTheEnd, CloseTheVideoEarly, BackKeyDuringTheVideo, NoVideo };

struct OfferCase {
    const char* name;
    bool admobReady;
    bool watch;  // Watch, or the offer's close button
    Then then;
    int hints;  // the balance afterwards
    // Message boxes the backend has recorded by the end of the case.
    size_t messages;
};

class VideoOffer : public Popups, public ::testing::WithParamInterface<OfferCase> {};

// Presses one of the offer's two buttons, plays out what follows, and then checks the same end
// state for every row: poll stopped, balance, counter, message boxes, and a screen that takes
// input again.
TEST_P(VideoOffer, OneHintForAWatchedVideoAndNothingOtherwise) {
    const OfferCase& c = GetParam();
    startAds(c.admobReady);
    openOffer();
    store().setIntegerForKey("isRecievedVideoAd", 5);  // to see the poll's reset
    tap(at(c.watch ? screen->popups.watchButton : screen->popups.watchCloseButton));
    EXPECT_TRUE(screen->touch_lock);
    advance(1.9);
    EXPECT_TRUE(screen->touch_lock) << "the offer's buttons lock for 2.0 s";
    // Both buttons close the offer 0.5 s after the press.
    EXPECT_EQ(screen->action_int, 0);
    EXPECT_FALSE(issubPopupOpen);
    EXPECT_TRUE(parked(screen->popups.videoOffer));

    if (!c.watch) {
        EXPECT_FALSE(ads::isDemoVideoOpen());
        EXPECT_FALSE(screen->video_poll.isRunning());
    } else if (c.then == Then::NoVideo) {
        step();
        EXPECT_FALSE(ads::isDemoVideoOpen());
    } else {
        ASSERT_TRUE(ads::isDemoVideoOpen());
        EXPECT_TRUE(screen->video_poll.isRunning());
        if (c.then == Then::WatchToTheEnd) {
            // Runs the video for its full length, the one way in the table to earn the hint.
            advance(ads::kDemoVideoSeconds);
        } else if (c.then == Then::BackKeyDuringTheVideo) {
            advance(1.0);
            pressBackKey();
        } else {
            tap(ads::demoVideoCloseButtonPosition());
        }
        // A few frames for the end of the video to be noticed and for the poll to stop, which is
        // checked below.
        step(3);
        EXPECT_FALSE(ads::isDemoVideoOpen());
    }
    EXPECT_FALSE(screen->video_poll.isRunning());
    EXPECT_EQ(game::hintBalance(), c.hints);
    char counter[8];
    // At least two digits, as the counter shows them: a balance of 1 gives (01) and 0 gives (00).
    std::snprintf(counter, sizeof counter, "(%.2d)", c.hints);
    EXPECT_EQ(screen->hud.hintCounter->getString(), counter);
    // The 5 stored before the press tells the two paths apart: Watch brings it back to 0, while
    // closing the offer leaves it untouched.
    EXPECT_EQ(store().getIntegerForKey("isRecievedVideoAd"), c.watch ? 0 : 5);
    EXPECT_EQ(backend().messageBoxes().size(), c.messages);
    // The screen is playable again, where it was: the back key was the video's.
    advance(1.5);
    // Compares the object itself, so a newly built puzzle screen would fail too. It is an ASSERT
    // because the lines below read through the screen pointer, which is no good once its scene has
    // been replaced.
    ASSERT_EQ(dynamic_cast<play_area*>(director().getRunningScene()->getChildren().front().get()), screen);
    EXPECT_FALSE(screen->touch_lock);
    EXPECT_EQ(screen->action_int, 0);
    EXPECT_FALSE(issubPopupOpen);
}

// Only the video watched to its end leaves a balance of 1. The unavailable video is the one row
// that ends with a message box.
INSTANTIATE_TEST_SUITE_P(Outcomes, VideoOffer,
                         ::testing::Values(OfferCase{"watched", true, true, Then::WatchToTheEnd, 1, 0},
                                           OfferCase{"dismissed", true, true, Then::CloseTheVideoEarly, 0, 0},
                                           OfferCase{"backKeyDuringTheVideo", true, true,
                                                     Then::BackKeyDuringTheVideo, 0, 0},
                                           OfferCase{"noVideoAvailable", false, true, Then::NoVideo, 0, 1},
                                           OfferCase{"offerClosed", true, false, Then::NoVideo, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Help chooser and help pages -------------------------------------------------------------

struct PagesCase {
    const char* name;
    int topic;  // chooser topic 1 or 2, 0 = the first-play help
    // Value of action_int while this set of pages is open.
    int code;
    // Picture numbers in page order, without gaps. The test takes the expected offset from the
    // first: {6, 7, 8} gives offset 5 and a count of 3.
    std::vector<int> pages;
};

class HelpPages : public Popups, public ::testing::WithParamInterface<PagesCase> {};

// Walks a page set to its last page and back, checks the arrows at both ends, then closes it and
// follows the way back to the board.
TEST_P(HelpPages, ArrowsGreyAtBothEndsAndCloseReturnsWhereTheyCameFrom) {
    const PagesCase& c = GetParam();
    // With the flag false the help opens by itself during the 3 s that open waits, so this row
    // skips the chooser.
    if (c.topic == 0) store().setBoolForKey("Fist_time_User", false);
    open(1, 1, 4);
    if (c.topic != 0) openTopic(c.topic);
    ASSERT_EQ(screen->action_int, c.code);
    ASSERT_TRUE(shown(screen->popups.helpPages));
    ASSERT_TRUE(screen->popups.help);
    std::vector<std::string> expected;
    for (int n : c.pages) expected.push_back("help_second_Bord_item_" + std::to_string(n) + ".png");
    EXPECT_EQ(pagePictures(), expected);
    EXPECT_EQ(screen->help_page_count, static_cast<int>(c.pages.size()));
    EXPECT_EQ(screen->help_page_offset, c.pages.front() - 1);

    engine::Sprite* next = screen->popups.help->nextButton();
    engine::Sprite* prev = screen->popups.help->prevButton();
    // Page indexes start at 0, so five pages end at index 4 and take four taps on the next arrow.
    const int last = static_cast<int>(c.pages.size()) - 1;
    EXPECT_EQ(prev->getOpacity(), 150);
    tap(at(prev));  // greyed: nothing
    // An accepted tap would have locked touches, so an open lock shows that the arrow ignored it.
    EXPECT_FALSE(screen->touch_lock);
    for (int page = 1; page <= last; ++page) {
        tap(at(next));
        advance(0.85);
        EXPECT_EQ(screen->help_page_index, page);
        EXPECT_EQ(prev->getOpacity(), 255);
    }
    EXPECT_EQ(next->getOpacity(), 150);
    const float width = screen->popups.help->pages().front()->getContentSize().width;
    // The content moves left as the pages advance, hence the minus sign: on the last of five pages
    // it stands at four page widths. The comparison is exact, so scrolling must have finished.
    EXPECT_EQ(screen->popups.help->scrollView()->getContentOffset().x, -width * static_cast<float>(last));
    tap(at(next));  // greyed at the last page
    EXPECT_FALSE(screen->touch_lock);
    EXPECT_EQ(screen->help_page_index, last);
    for (int page = last - 1; page >= 0; --page) {
        tap(at(prev));
        advance(0.85);
        EXPECT_EQ(screen->help_page_index, page);
    }
    EXPECT_EQ(prev->getOpacity(), 150);
    EXPECT_EQ(next->getOpacity(), 255);

    tap(at(screen->popups.help->closeButton()));
    advance(1.1);
    EXPECT_TRUE(parked(screen->popups.helpPages));
    // Pages opened from a topic uncover the chooser, which still counts as an open popup and needs
    // its own close. The first-play pages lead straight to the board.
    if (c.topic != 0) {
        EXPECT_EQ(screen->action_int, 50) << "back to the chooser";
        EXPECT_TRUE(issubPopupOpen);
        EXPECT_TRUE(shown(screen->popups.helpChooser));
        tap(at(screen->popups.chooserClose));
        advance(1.1);
        EXPECT_TRUE(parked(screen->popups.helpChooser));
    }
    EXPECT_FALSE(issubPopupOpen);
    // Back on the board: a word can be traced.
    trace({1, 2, 3});
    // Cells 1, 2 and 3 spell SUN in puzzle 1/1/4, so a count of 1 proves that touches reach the
    // board again.
    EXPECT_EQ(screen->board.found_word_count, 1);
}

// The two topics split the eight pictures between them, and the first-play help shows all eight in
// one set.
INSTANTIATE_TEST_SUITE_P(PageSets, HelpPages,
                         ::testing::Values(PagesCase{"howToPlay", 1, 40, {1, 2, 3, 4, 5}},
                                           PagesCase{"bonusAndMore", 2, 41, {6, 7, 8}},
                                           PagesCase{"firstPlay", 0, 42, {1, 2, 3, 4, 5, 6, 7, 8}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Popups, TopicButtonsKeepTheirSizeAfterAPress) {
    open(1, 1, 4);
    openTopic(1);
    // The buttons rest at 1.5, not 1, so a press animation that ended at normal size would show up
    // here.
    EXPECT_EQ(screen->popups.topicButtons[0]->getScaleX(), 1.5f);
    EXPECT_EQ(screen->popups.topicButtons[0]->getScaleY(), 1.5f);
}

TEST_F(Popups, TheFirstPlayHelpOpensOnceInALifetime) {
    store().setBoolForKey("Fist_time_User", false);
    // Stops short of the usual 3 s to look just before the help opens, which happens between 0.45
    // s and 0.55 s.
    open(1, 1, 4, 0.45);
    EXPECT_FALSE(screen->popups.helpPages);
    // The flag is already stored while the pages do not exist yet, so the help is used up before
    // it appears.
    EXPECT_TRUE(store().getBoolForKey("Fist_time_User"));
    advance(0.1);
    EXPECT_EQ(screen->action_int, 42);
    EXPECT_TRUE(issubPopupOpen);
    ASSERT_TRUE(screen->popups.help);
    EXPECT_EQ(screen->popups.help->pageCount(), 8);

    // The help is still open and this flag is global, so it is cleared by hand. Otherwise the
    // check on the next screen would see the value left by this one.
    issubPopupOpen = false;
    open(1, 1, 2);  // any later puzzle screen
    EXPECT_FALSE(screen->popups.helpPages);
    EXPECT_FALSE(issubPopupOpen);
    EXPECT_EQ(screen->action_int, 0);
}

// --- The back key ----------------------------------------------------------------------------

enum class Opened { Offer, Chooser, HowToPlay, BonusPages, FirstPlay, WordsList };

struct BackCase {
    const char* name;
    Opened opened;
    int code;       // action_int with the popup open
    // Not always 0: closing the chooser, the first-play pages or the words list leaves the code as
    // it was, while topic pages go back to the chooser's 50.
    int codeAfter;  // action_int after the back key
    // True when closing the popup uncovers the chooser, so that issubPopupOpen has to stay set.
    bool stillCovered;
};

class BackKey : public Popups, public ::testing::WithParamInterface<BackCase> {};

// Opens one popup in the way a player would, presses the back key once, and checks that this popup
// alone closes and the puzzle screen remains.
TEST_P(BackKey, ClosesThePopupOnTop) {
    const BackCase& c = GetParam();
    startAds(true);
    switch (c.opened) {
        case Opened::Offer:
            openOffer();
            break;
        case Opened::FirstPlay:
            store().setBoolForKey("Fist_time_User", false);
            open(1, 1, 4);
            break;
        default:
            open(1, 1, 4);
            if (c.opened == Opened::Chooser) {
                tapBar(1);
                advance(1.3);
            } else if (c.opened == Opened::WordsList) {
                tapBar(7);
                advance(1.3);
            } else {
                openTopic(c.opened == Opened::HowToPlay ? 1 : 2);
            }
    }
    ASSERT_EQ(screen->action_int, c.code);
    ASSERT_TRUE(issubPopupOpen);
    play_area* before = screen;
    pressBackKey();
    // Just under the 0.5 s delay, so the code must still be the open popup's. The next second
    // covers the closing and the slide away.
    advance(0.45);
    EXPECT_EQ(screen->action_int, c.code) << "closed through Scale_Layer 0.5 s later";
    advance(1.0);
    EXPECT_EQ(screen->action_int, c.codeAfter);
    EXPECT_EQ(issubPopupOpen, c.stillCovered);
    // Popups this case never built test false and are passed over. The chooser is checked
    // separately below, since it stays in view under topic pages.
    for (const ui::ParkedPopup* popup :
         {&screen->popups.videoOffer, &screen->popups.helpPages, &screen->wordsList.popup})
        if (*popup) {
            EXPECT_TRUE(parked(*popup));
        }
    EXPECT_EQ(shown(screen->popups.helpChooser), c.stillCovered);
    // Turns any earlier EXPECT failure into a stop, so the last check runs only on a case that has
    // gone well so far.
    ASSERT_FALSE(::testing::Test::HasFailure());
    // One more frame, so that a scene change still waiting would take effect before the running
    // scene is compared.
    step();
    EXPECT_EQ(dynamic_cast<play_area*>(director().getRunningScene()->getChildren().front().get()), before)
        << "the screen stays";
}

INSTANTIATE_TEST_SUITE_P(Codes, BackKey,
                         ::testing::Values(BackCase{"videoOffer", Opened::Offer, 101, 0, false},
                                           BackCase{"helpChooser", Opened::Chooser, 50, 50, false},
                                           BackCase{"howToPlayPages", Opened::HowToPlay, 40, 50, true},
                                           BackCase{"bonusPages", Opened::BonusPages, 41, 50, true},
                                           BackCase{"firstPlayPages", Opened::FirstPlay, 42, 42, false},
                                           BackCase{"wordsList", Opened::WordsList, 2, 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Popups, TheBackKeyWithNoPopupLeavesToThePuzzleSelection) {
    open(1, 1, 4);
    pressBackKey();
    // Time for the change of scene. The screen pointer is not used after this, as its scene may be
    // gone.
    advance(1.2);
    auto* running = director().getRunningScene();
    ASSERT_NE(running, nullptr);
    EXPECT_EQ(dynamic_cast<play_area*>(running->getChildren().front().get()), nullptr);
}

}  // namespace
}  // namespace puzzletest
