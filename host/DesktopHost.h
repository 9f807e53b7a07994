#pragma once
// The host for players on a desktop: what the Android activity does for the
// game, done with the machine's own means through the platform backend
// (engine/Services.h), so it behaves the same in a window and, answering
// deterministically, headless.
//
// - isConnected: the backend's network-route test (nothing is sent).
// - showNetworkErrorMessage: a native message box.
// - Every message box (this host's, and any other of the game's), where the
//   platform cannot show one: the game's own panel (host/MessagePanel.h).
// - showExitPop: a native question, or, where the platform has no dialogs,
//   the game's own panel (host/ExitDialog.h); the game ends only on "Quit".
// - showLoadingBar: an indicator over the running screen until the share
//   ends (isShareRunning false again).
// - sharePhoto: copies the picture into the user's pictures folder (XDG),
//   tells the player where it went, and reports the end of the share.
// - ShareGameLink: puts the text on the clipboard and tells the player.
// - The two ad networks the Android host runs (AppLovin, StartApp) are the
//   desktop stand-ins of ads/DemoAds.h: unavailable (false, so the next
//   network is tried) unless the settings ads.applovin / ads.startapp say
//   "ready"; then the demo video plays and its end comes back through the
//   host callbacks.

#include <memory>
#include <string>

#include "ads/AdHost.h"
#include "host/HostActivity.h"

namespace host {

class DesktopHost : public HostActivity {
  public:
    DesktopHost();
    ~DesktopHost() override;
    bool showApplovinRewardAd() override;
    bool showStartAppRewardAd() override;
    bool isConnected() override;
    void showNetworkErrorMessage() override;
    void showExitPop() override;
    void showLoadingBar() override;
    void sharePhoto(const std::string& path) override;
    void ShareGameLink(const std::string& text) override;

  private:
    std::unique_ptr<ads::AdHost> ads_;  // the AppLovin and StartApp stand-ins
};

// Name of the loading indicator's node among the running scene's children.
inline constexpr const char* kLoadingBarName = "LoadingBar";

// The user's pictures folder: $XDG_PICTURES_DIR when set, else the
// XDG_PICTURES_DIR line of $XDG_CONFIG_HOME/user-dirs.dirs (~/.config when
// unset), else ~/Pictures. "" when there is no home folder either.
std::string picturesFolder();
// The folder named by the XDG_PICTURES_DIR line of a user-dirs.dirs text
// ("$HOME/..." or an absolute path), "" when there is none.
std::string picturesFolderFromUserDirs(const std::string& text, const std::string& home);

}  // namespace host
