#include "host/HostActivity.h"

namespace host {
namespace {

// A host that has none of the methods: every call is skipped.
class AbsentHost : public HostActivity {
  public:
    bool showApplovinRewardAd() override { return false; }
    bool showStartAppRewardAd() override { return false; }
    bool isConnected() override { return false; }
    void showNetworkErrorMessage() override {}
    void showExitPop() override {}
    void showLoadingBar() override {}
    void sharePhoto(const std::string&) override {}
    void ShareGameLink(const std::string&) override {}
};

std::unique_ptr<HostActivity>& installed() {
    // Kept until the process ends: callbacks may reach it up to the last frame.
    static auto* host = new std::unique_ptr<HostActivity>(std::make_unique<AbsentHost>());
    return *host;
}

}  // namespace

HostActivity& activity() {
    return *installed();
}

void setHostActivity(std::unique_ptr<HostActivity> host) {
    installed() = host ? std::move(host) : std::make_unique<AbsentHost>();
}

}  // namespace host
