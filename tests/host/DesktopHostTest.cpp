// The desktop host on the headless backend: where a shared picture goes and
// what the player is told, the shared link on the clipboard, the network
// message, the connection test, the loading indicator's life, and the game's
// own message panel where the platform cannot show message boxes.

#include "host/DesktopHost.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "ads/AdNetwork.h"
#include "common/EngineFixture.h"
#include "engine/Input.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "game/Globals.h"
#include "host/CommanBridge.h"
#include "host/HostActivity.h"
#include "host/MessagePanel.h"

namespace {

namespace fs = std::filesystem;

// Reads the file as raw bytes, so a copied picture is compared without any newline translation. A
// file that cannot be opened reads as an empty string.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Sets or (nullptr) unsets an environment variable for one test.
class ScopedEnv {
  public:
    // The old value is copied before the change, because the pointer from getenv may no longer
    // hold once the variable is set again. `had_` keeps a variable that was set to an empty string
    // apart from one that was not set at all.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // Puts the variable back or removes it, then reads the time zone again in case the variable
    // was TZ. The constructor does not do this, so a test that sets TZ calls tzset itself.
    ~ScopedEnv() {
        if (had_)
            setenv(name_.c_str(), old_.c_str(), 1);
        else
            unsetenv(name_.c_str());
        tzset();
    }

  private:
    std::string name_, old_;
    bool had_ = false;
};

// Runs the real DesktopHost on the fixture's headless backend, which keeps the message boxes,
// clipboard text and opened links for the tests to read. `capture` is the path of a small picture
// file, written anew for every test.
class DesktopHostTest : public testsupport::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        isShareRunning = false;
        host::setHostActivity(std::make_unique<host::DesktopHost>());
        capture = writableDir() + "Saved_Image.png";
        // The length is given as 22: the 8 bytes of the PNG signature and the 14 of " picture
        // bytes". The unnamed stream closes at the end of the statement, so the file is complete
        // before a test copies it.
        std::ofstream(capture, std::ios::binary) << std::string("\x89PNG\r\n\x1a\n picture bytes", 22);
    }
    void TearDown() override {
        isShareRunning = false;
        EngineFixture::TearDown();
    }
    // The picture path the last message names ("Your picture is in PATH").
    std::string toldPath() {
        const auto& boxes = backend().messageBoxes();
        // No message, or a last message with another title, gives an empty path, which the
        // caller's assertion turns into a failure showing the last text.
        if (boxes.empty() || boxes.back().first != "Picture saved") return {};
        const std::string prefix = "Your picture is in ";
        const std::string& text = boxes.back().second;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. What follows the prefix is the path.
        return text.rfind(prefix, 0) == 0 ? text.substr(prefix.size()) : std::string();
    }
    // Looks only at the direct children of the running scene and skips hidden ones, so a null
    // result means no indicator is showing, not that the node is gone.
    engine::Node* loadingBar() {
        for (const auto& child : director().getRunningScene()->getChildren())
            if (child->getName() == host::kLoadingBarName && child->isVisible()) return child.get();
        return nullptr;
    }

    std::string capture;
};

TEST_F(DesktopHostTest, ASharedPictureLandsWhereThePlayerIsToldAndEndsTheShare) {
    const fs::path pictures = writableDir() + "Pictures";  // the fixture's XDG_PICTURES_DIR
    // The expected file name below is midnight in UTC, so the zone is fixed here. The tzset call
    // makes the C library take it up.
    const ScopedEnv utc("TZ", "UTC");
    tzset();
    std::vector<std::string> told;
    for (int share = 0; share < 2; ++share) {  // twice in the same second: two files
        isShareRunning = true;
        CommanBridge::getInstance()->SharePhotoPakageComplate(capture);
        EXPECT_FALSE(isShareRunning) << "the host reports the end of the share";
        told.push_back(toldPath());
        // This must stop the test, because the lines below treat the text as a path.
        ASSERT_FALSE(told.back().empty()) << backend().messageBoxes().back().second;
        EXPECT_EQ(fs::path(told.back()).parent_path(), pictures);
        EXPECT_EQ(readFile(told.back()), readFile(capture));
    }
    EXPECT_NE(told[0], told[1]) << "a second share does not overwrite the first";
    // Only the first file has the plain time stamp as its name. The second share falls in the same
    // second and must get a name that differs from it.
    EXPECT_EQ(fs::path(told[0]).filename(), "Quillimar-2026-01-01-000000.png")
        << "named after the game's clock";
}

// "blocker" is an ordinary file, so no folder can be made below it and the copy has to fail. The
// player must be told which folder was tried, and the share flag must still be cleared, or the
// game would go on believing that a share is running.
TEST_F(DesktopHostTest, APictureThatCannotBeCopiedIsReportedAndTheShareStillEnds) {
    std::ofstream(writableDir() + "blocker") << "x";
    const ScopedEnv pictures("XDG_PICTURES_DIR", (writableDir() + "blocker/Pictures").c_str());
    isShareRunning = true;
    host::activity().sharePhoto(capture);
    EXPECT_FALSE(isShareRunning);
    ASSERT_EQ(backend().messageBoxes().size(), 1u);
    EXPECT_EQ(backend().messageBoxes()[0].first, "Picture not saved");
    EXPECT_NE(backend().messageBoxes()[0].second.find(writableDir() + "blocker/Pictures"), std::string::npos);
}

// The first half gives the parser text and a home folder directly; the second half lets
// picturesFolder find both through the environment. An empty result from the parser means that the
// text names no usable folder.
TEST_F(DesktopHostTest, ThePicturesFolderFollowsTheXdgUserDirs) {
    struct Case {
        const char* name;
        const char* text;
        const char* folder;
    };
    // A value counts only if it is quoted and either absolute or starting with $HOME as a whole
    // name. "$HOME/Bilder" with home /home/p gives /home/p/Bilder, while "$HOMEX/P" gives nothing.
    const std::vector<Case> cases = {
        {"home relative", "# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         "/home/p/Bilder"},
        {"absolute, spaces kept", "XDG_PICTURES_DIR=\"/data/My Pictures\"\n", "/data/My Pictures"},
        {"later line wins", "XDG_PICTURES_DIR=\"$HOME/A\"\nXDG_PICTURES_DIR=\"$HOME/B\"\n", "/home/p/B"},
        {"relative ignored", "XDG_PICTURES_DIR=\"Pictures\"\n", ""},
        {"unquoted ignored", "XDG_PICTURES_DIR=$HOME/Pictures\n", ""},
        {"other folders only", "XDG_MUSIC_DIR=\"$HOME/Music\"\n", ""},
        {"$HOMEX is not $HOME", "XDG_PICTURES_DIR=\"$HOMEX/P\"\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(host::picturesFolderFromUserDirs(c.text, "/home/p"), c.folder);
    }

    const std::string home = writableDir() + "home";
    fs::create_directories(home + "/.config");
    // The fixture sets a pictures folder of its own, which has to be out of the way here. With
    // XDG_CONFIG_HOME unset too, the user-dirs file is looked for in .config under the HOME set
    // here.
    const ScopedEnv unsetPictures("XDG_PICTURES_DIR", nullptr);
    const ScopedEnv homeEnv("HOME", home.c_str());
    const ScopedEnv config("XDG_CONFIG_HOME", nullptr);
    EXPECT_EQ(host::picturesFolder(), home + "/Pictures") << "no user-dirs file";
    std::ofstream(home + "/.config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n";
    // The same call now gives another folder, so the answer follows the file as it is at the time
    // of the call and is not kept from the first one.
    EXPECT_EQ(host::picturesFolder(), home + "/Fotos");
}

TEST_F(DesktopHostTest, TheSharedLinkGoesOnTheClipboardAndThePlayerIsTold) {
    CommanBridge::getInstance()->openShareGameLink("https://play.google.com/store/apps/details?id=x");
    EXPECT_EQ(backend().clipboardText(), "https://play.google.com/store/apps/details?id=x");
    ASSERT_EQ(backend().messageBoxes().size(), 1u);
    EXPECT_EQ(backend().messageBoxes()[0].first, "Link copied");
}

TEST_F(DesktopHostTest, WithoutARouteMoreAppsShowsTheNetworkMessage) {
    // The bridge's connection test reaches DesktopHost, which answers from the backend's route.
    // Without one, the page stays closed and one message appears.
    backend().setNetworkRoute(false);
    CommanBridge::getInstance()->showMoreApps();
    EXPECT_TRUE(backend().openedURLs().empty());
    ASSERT_EQ(backend().messageBoxes().size(), 1u);
    EXPECT_EQ(backend().messageBoxes()[0].first, "No connection");

    backend().setNetworkRoute(true);
    CommanBridge::getInstance()->showMoreApps();
    EXPECT_EQ(backend().openedURLs().size(), 1u);
    // The count is still 1, so the second try opened its page without a new message.
    EXPECT_EQ(backend().messageBoxes().size(), 1u);
}

TEST_F(DesktopHostTest, TheLoadingIndicatorStaysUntilTheShareEnds) {
    show(engine::Scene::create());
    CommanBridge::getInstance()->showLoadingBar();
    CommanBridge::getInstance()->showLoadingBar();  // asked twice: still one
    isShareRunning = true;
    // Counts every child with the indicator's name, hidden or not, so a second one under the first
    // would be noticed. loadingBar() would stop at the first visible one.
    int bars = 0;
    for (const auto& child : director().getRunningScene()->getChildren())
        bars += child->getName() == host::kLoadingBarName;
    EXPECT_EQ(bars, 1);
    // Five seconds pass with the share still running, and time alone must not remove the
    // indicator.
    advance(5.0);
    EXPECT_NE(loadingBar(), nullptr);
    CommanBridge::getInstance()->shareDone();
    step();
    EXPECT_EQ(loadingBar(), nullptr);
    // After the first frame the indicator need only be out of sight. After this one no child may
    // carry its name at all, so the node has really left the scene.
    step();
    for (const auto& child : director().getRunningScene()->getChildren())
        EXPECT_NE(child->getName(), host::kLoadingBarName);
}

}  // namespace

// --- Where the platform cannot show message boxes --------------------------------------------

class NoNativeMessageBoxes : public DesktopHostTest {
  protected:
    // Native message boxes are switched off, so messages have to use the game's own panel. The
    // scene gets a key and a touch listener that write to `heardUnder`; as long as that list is
    // empty, the panel has kept the input to itself.
    void SetUp() override {
        DesktopHostTest::SetUp();
        backend().setMessageBoxesShown(false);
        show(engine::Scene::create());
        // The screen underneath: what reaches it.
        auto keys = std::make_shared<engine::KeyListener>();
        keys->onKeyPressed = [this](engine::KeyCode) { heardUnder.push_back("key"); };
        director().getRunningScene()->addKeyListener(keys);
        auto touches = std::make_shared<engine::TouchListener>();
        touches->onTouchBegan = [this](const engine::Touch&) {
            heardUnder.push_back("touch");
            return true;
        };
        director().getRunningScene()->addTouchListener(touches);
    }
    // Adds a label's text before going into its children, so the texts come in the order of the
    // node tree. The tests rely on title, message and button being in that order.
    static void collectTexts(const engine::Node& node, std::vector<std::string>& out) {
        if (const auto* label = dynamic_cast<const engine::Label*>(&node)) out.push_back(label->getString());
        for (const auto& child : node.getChildren()) collectTexts(*child, out);
    }
    // Searches depth first and returns the first label whose whole text matches, or null.
    static engine::Node* findLabel(engine::Node& node, const std::string& text) {
        if (const auto* label = dynamic_cast<const engine::Label*>(&node);
            label && label->getString() == text)
            return &node;
        for (const auto& child : node.getChildren())
            if (engine::Node* found = findLabel(*child, text)) return found;
        return nullptr;
    }
    // The open panel's texts: its title, its message, its button.
    std::vector<std::string> panelTexts() {
        // Texts of every visible panel are collected, so a count of three also shows that just one
        // panel is open.
        std::vector<std::string> texts;
        for (const auto& child : director().getRunningScene()->getChildren())
            if (child->getName() == host::kMessagePanelName && child->isVisible())
                collectTexts(*child, texts);
        return texts;
    }
    void pressOK() {
        engine::Node* label = nullptr;
        for (const auto& child : director().getRunningScene()->getChildren())
            if (child->getName() == host::kMessagePanelName && child->isVisible())
                label = findLabel(*child, "OK");
        // A failed ASSERT leaves only this helper; the test that called it goes on and fails at
        // its own checks.
        ASSERT_NE(label, nullptr);
        // The label sits inside the button. The button's position is in its parent's coordinates,
        // so the parent has to convert it to the world point that is tapped.
        engine::Node* button = label->getParent();
        tap(button->getParent()->convertToWorldSpace(button->getPosition()));
    }
    void pressBack() {
        // A press and a release together make one use of the key. The scene's listener notes only
        // the press, so one use adds one "key".
        director().dispatchKey(engine::KeyCode::Back, true);
        director().dispatchKey(engine::KeyCode::Back, false);
    }
    std::vector<std::string> heardUnder;
};

// Every message to the player shows in the game's panel, which takes the
// keys and touches until it is closed; the back key closes it.
TEST_F(NoNativeMessageBoxes, EachMessageShowsInTheGamesPanelUntilClosed) {
    struct Case {
        const char* name;
        std::function<void()> tell;
        std::string title;
        std::string part;  // of the message
    };
    const std::string link = "Find Quillimar at https://play.google.com/store/apps/details?id=x";
    // Each case causes its message by the route the game uses. The titles are in capitals here,
    // where the native box for the same event says "No connection" or "Picture saved".
    const std::vector<Case> cases = {
        {"no connection",
         [this] {
             backend().setNetworkRoute(false);
             CommanBridge::getInstance()->showMoreApps();
         },
         "NO CONNECTION", "cannot reach the internet"},
        {"picture saved", [this] { host::activity().sharePhoto(capture); }, "PICTURE SAVED",
         "Your picture is in " + writableDir() + "Pictures/Quillimar-"},
        {"link copied", [&] { CommanBridge::getInstance()->openShareGameLink(link); }, "LINK COPIED", link},
        {"no video", [] { AdNetwork::getInstance()->rewardAdFailed(); }, "NO ADS TO DISPLAY",
         "Please Try After Sometime"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before ends with a "key" in this list, which would spoil the check that nothing
        // got through.
        heardUnder.clear();
        c.tell();
        // The panel is looked for only after a frame has run.
        step();
        ASSERT_TRUE(host::isMessagePanelOpen());
        const std::vector<std::string> texts = panelTexts();
        ASSERT_EQ(texts.size(), 3u);
        EXPECT_EQ(texts[0], c.title);
        EXPECT_NE(texts[1].find(c.part), std::string::npos) << texts[1];
        EXPECT_EQ(texts[2], "OK");
        tap(engine::Vec2(320, 568));  // on the panel, not on OK
        step();
        EXPECT_TRUE(host::isMessagePanelOpen());
        pressBack();
        EXPECT_FALSE(host::isMessagePanelOpen());
        EXPECT_TRUE(heardUnder.empty()) << "the panel took the tap and the back key";
        // A frame passes after closing, and then the same key must reach the screen below.
        step();
        pressBack();
        EXPECT_EQ(heardUnder, (std::vector<std::string>{"key"})) << "closed, the keys are the screen's again";
    }
    // The "no video" case goes through the one shared AdNetwork, so it is reset for the tests that
    // follow.
    ads::resetAdNetwork();
}

// Messages queue: the second neither replaces the first nor shows beside it. Closing "LINK COPIED"
// brings up "NO CONNECTION" a frame later, and closing that leaves none. Neither press of OK may
// reach the screen below.
TEST_F(NoNativeMessageBoxes, AMessageThatComesWhileOneIsOpenWaitsBehindIt) {
    CommanBridge::getInstance()->openShareGameLink("first");
    backend().setNetworkRoute(false);
    CommanBridge::getInstance()->showMoreApps();
    step();
    ASSERT_EQ(panelTexts().at(0), "LINK COPIED");
    pressOK();
    step();
    ASSERT_TRUE(host::isMessagePanelOpen());
    EXPECT_EQ(panelTexts().at(0), "NO CONNECTION");
    pressOK();
    step();
    EXPECT_FALSE(host::isMessagePanelOpen());
    EXPECT_TRUE(heardUnder.empty());
}

// An open message belongs to the player and not to the scene it was shown on. Replacing the scene
// must bring it up again, and once OK is pressed a further change of scene must not.
TEST_F(NoNativeMessageBoxes, AMessageStaysUntilThePlayerClosesIt) {
    CommanBridge::getInstance()->openShareGameLink("first");
    step();
    ASSERT_TRUE(host::isMessagePanelOpen());
    show(engine::Scene::create());  // its screen goes away
    step();
    ASSERT_TRUE(host::isMessagePanelOpen()) << "again over the next screen";
    EXPECT_EQ(panelTexts().at(0), "LINK COPIED");
    pressOK();
    step();
    show(engine::Scene::create());
    // Two frames give a panel that wrongly returned the time to appear.
    step(2);
    EXPECT_FALSE(host::isMessagePanelOpen()) << "closed, it does not come back";
}
