/*
 * Plays the part of the host activity on a desktop: messages, the quit question, the share
 * indicator, saving a picture and copying a link. Ads are handed to a demo ad host. A picture
 * share looks up the pictures folder, picks a free file name, copies the picture there and then
 * reports the end through saveShareCallback(). That report matters to the loading indicator, which
 * stays up for as long as isShareRunning is set.
 */
#include "host/DesktopHost.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>

#include "ads/DemoAds.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Services.h"
#include "engine/Sprite.h"
#include "game/Globals.h"
#include "host/CommanBridge.h"
#include "host/ExitDialog.h"
#include "host/HostCallbacks.h"
#include "host/MessagePanel.h"

namespace host {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFont = "Cubano-Regular.ttf";

// An unset variable and an empty one both come back as "", so callers need only one test.
std::string environment(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// "Quillimar-2026-01-01-120000.png" from the game's clock, with "-2", "-3", ...
// before the extension when that name is taken.
fs::path freeSharePath(const fs::path& folder) {
    const std::tm t = engine::localTimeOf(engine::wallClockNow());
    char stamp[96];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d-%02d%02d%02d", t.tm_year + 1900, t.tm_mon + 1,
                  t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    const std::string base = std::string("Quillimar-") + stamp;
    fs::path candidate = folder / (base + ".png");
    // With an error code exists() does not throw; a folder that cannot be examined reads as "not
    // there", which ends the loop and leaves the copy to report the problem.
    std::error_code ec;
    for (int n = 2; fs::exists(candidate, ec); ++n)
        candidate = folder / (base + "-" + std::to_string(n) + ".png");
    return candidate;
}

}  // namespace

// Reads the pictures folder out of the text of a user-dirs.dirs file, one line at a time. Lines
// that do not fit the expected form are skipped, and the result is empty when none fits.
std::string picturesFolderFromUserDirs(const std::string& text, const std::string& home) {
    std::istringstream lines(text);
    std::string line, found;
    while (std::getline(lines, line)) {
        const size_t start = line.find_first_not_of(" \t");
        // 17 is the length of "XDG_PICTURES_DIR=". A line commented out with "#" fails this
        // comparison too.
        if (start == std::string::npos || line.compare(start, 17, "XDG_PICTURES_DIR=") != 0) continue;
        std::string value = line.substr(start + 17);
        // The carriage return is stripped as well, so a file with Windows line ends still has its
        // closing quote last.
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r'))
            value.pop_back();
        // The length test stops a lone quote from counting as both the opening and the closing
        // one.
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
        value = value.substr(1, value.size() - 2);
        // "$HOME" must stand alone or be followed by a slash; a name such as "$HOMEWORK" falls
        // through to the absolute-path test and is skipped there.
        if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/')) {
            if (home.empty()) continue;
            // With home "/home/player", "$HOME/Art" becomes "/home/player/Art".
            value = home + value.substr(5);
        } else if (value.empty() || value.front() != '/') {
            continue;  // only "$HOME/..." and absolute paths are allowed
        }
        found = value;  // a later line wins, as when the file is sourced
    }
    return found;
}

// Tries the environment variable, then the user-dirs.dirs file, then "Pictures" in the home
// folder. The result is empty only when none of these gives a path, and the folder it names need
// not exist yet.
std::string picturesFolder() {
    if (std::string dir = environment("XDG_PICTURES_DIR"); !dir.empty() && dir.front() == '/') return dir;
    const std::string home = environment("HOME");
    std::string config = environment("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is treated like an unset one, since it would depend on the
    // current directory.
    if (config.empty() || config.front() != '/') config = home.empty() ? std::string() : home + "/.config";
    if (!config.empty()) {
        std::ifstream in(config + "/user-dirs.dirs");
        if (in) {
            std::ostringstream text;
            text << in.rdbuf();
            if (std::string dir = picturesFolderFromUserDirs(text.str(), home); !dir.empty()) return dir;
        }
    }
    return home.empty() ? std::string() : home + "/Pictures";
}

bool DesktopHost::isConnected() {
    return engine::hasNetworkRoute();
}

DesktopHost::DesktopHost() : ads_(ads::makeDemoAdHost()) {
    // Where the platform cannot show a message box, every message to the
    // player (this host's, the ads', the save's) shows in the game's panel.
    engine::setMessageBoxFallback(showMessagePanel);
}

DesktopHost::~DesktopHost() = default;

bool DesktopHost::showApplovinRewardAd() {
    return ads_->showApplovinRewardAd();
}

bool DesktopHost::showStartAppRewardAd() {
    return ads_->showStartAppRewardAd();
}

void DesktopHost::showNetworkErrorMessage() {
    engine::messageBox("No connection",
                       "Quillimar cannot reach the internet. Check your connection and try again.");
}

void DesktopHost::showExitPop() {
    // Every write of the game is flushed when it is made: nothing to save first.
    const std::optional<bool> quit = engine::askQuestion(
        "Quit Quillimar?", "Leave Quillimar now? Your progress is saved.", "Quit", "Play on");
    // Three outcomes are told apart: no value means no dialog could be shown, true means quit, and
    // false means play on, which needs no action.
    if (!quit)
        toggleExitDialog();  // no native dialog here: the game's own panel asks
    else if (*quit)
        engine::Director::getInstance().end();
}

void DesktopHost::showLoadingBar() {
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    // Without a running scene there is nothing to attach the indicator to.
    if (!scene) return;
    for (const auto& child : scene->getChildren())
        if (child->getName() == kLoadingBarName) return;  // one is enough

    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    auto bar = engine::Layer::create();
    bar->setName(kLoadingBarName);
    bar->addChild(engine::ColorLayer::create(engine::Color4B{0, 0, 0, 110}));
    auto panel = engine::Sprite::create("Q_pop_Box.png");
    panel->setScale(0.8f);
    panel->setPosition(visible.width / 2, visible.height / 2);
    // The label and the dots are children of the panel, so they are placed by its own size and not
    // by the screen's.
    const engine::Size p = panel->getContentSize();
    auto label = engine::Label::createWithTTF("Sharing", kFont, 44);
    label->setTextColor(engine::Color3B{91, 43, 8});
    label->setPosition(p.width / 2, p.height * 0.62f);
    panel->addChild(label);
    // Three dots that light up in turn while the share runs.
    for (int i = 0; i < 3; ++i) {
        auto dot = engine::Label::createWithTTF(".", kFont, 90);
        dot->setTextColor(engine::Color3B{216, 105, 28});
        // The offsets for i = 0, 1, 2 are -40, 0 and 40, which centres the row on the panel.
        dot->setPosition(p.width / 2 + (i - 1) * 40.0f, p.height * 0.36f);
        dot->setOpacity(60);
        // The two delays add up to 0.4 seconds for every dot, so each cycle lasts 1.0 second and
        // the dots keep their stagger. The middle dot, for example, waits 0.2, fades for 0.6 and
        // waits 0.2 again.
        dot->runAction(engine::repeatForever(engine::sequence({
            engine::delayTime(0.2f * static_cast<float>(i)),
            engine::fadeTo(0.2f, 255),
            engine::fadeTo(0.4f, 60),
            engine::delayTime(0.2f * static_cast<float>(2 - i)),
        })));
        panel->addChild(dot);
    }
    bar->addChild(panel);
    // Stays until the share has ended (or could not start): the first check
    // comes a frame later, after the share has begun.
    engine::Layer* raw = bar.get();
    // The callback captures a plain pointer: an owning one stored in the layer's own schedule
    // would keep the layer alive.
    raw->schedule(
        [raw](float) {
            if (isShareRunning) return;
            raw->unschedule("share_end");
            // Hides the indicator at once, while the removal goes through an action instead of
            // being done directly in the layer's own callback.
            raw->setVisible(false);
            raw->runAction(engine::removeSelf());
        },
        0.0f, "share_end");
    scene->addChild(std::move(bar), 100001);
}

void DesktopHost::sharePhoto(const std::string& path) {
    const fs::path folder = picturesFolder();
    std::error_code ec;
    fs::path target;
    if (folder.empty()) {
        // A missing folder is turned into an ordinary error code, so the one failure branch below
        // covers it too.
        ec = std::make_error_code(std::errc::no_such_file_or_directory);
    } else {
        // A folder that already exists is not an error here.
        fs::create_directories(folder, ec);
        if (!ec) {
            target = freeSharePath(folder);
            // With copy_options::none an existing target is an error, so a file that appears after
            // the name was chosen is not overwritten.
            fs::copy_file(path, target, fs::copy_options::none, ec);
        }
    }
    if (ec) {
        engine::log("host: cannot copy the picture to %s (%s)", folder.c_str(), ec.message().c_str());
        engine::messageBox("Picture not saved",
                           "The picture could not be copied to " +
                               (folder.empty() ? std::string("your pictures folder") : folder.string()) +
                               ": " + ec.message() + ".");
    } else {
        engine::messageBox("Picture saved", "Your picture is in " + target.string());
    }
    // Called after success and failure alike; without it a failed copy would leave the share
    // marked as running and the loading indicator on screen.
    saveShareCallback();
}

void DesktopHost::ShareGameLink(const std::string& text) {
    // When the clipboard cannot be set, the message shows the text itself so the player can still
    // copy it by hand.
    if (engine::setClipboardText(text))
        engine::messageBox("Link copied", "The link is on the clipboard, ready to paste and share:\n" + text);
    else
        engine::messageBox("Share Quillimar", "Share this link:\n" + text);
}

}  // namespace host
