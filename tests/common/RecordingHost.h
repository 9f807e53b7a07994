#pragma once
// A host activity for tests: records every call it receives, in order, as
// one line (the method name, then a space and the argument for the two
// string calls: "sharePhoto /tmp/x.png"), and answers the boolean calls with
// set values. Methods named in `missing` behave as on a host that lacks
// them: nothing is recorded and a boolean answers false. Install it with
// host::setHostActivity(...) and keep the raw pointer.

#include <set>
#include <string>
#include <vector>

#include "host/HostActivity.h"

class RecordingHost : public host::HostActivity {
  public:
    bool showApplovinRewardAd() override { return answer(host::kShowApplovinRewardAd, applovinShows); }
    bool showStartAppRewardAd() override { return answer(host::kShowStartAppRewardAd, startAppShows); }
    bool isConnected() override { return answer(host::kIsConnected, connected); }
    void showNetworkErrorMessage() override { record(host::kShowNetworkErrorMessage); }
    void showExitPop() override { record(host::kShowExitPop); }
    void showLoadingBar() override { record(host::kShowLoadingBar); }
    void sharePhoto(const std::string& path) override { record(host::kSharePhoto, path); }
    void ShareGameLink(const std::string& text) override { record(host::kShareGameLink, text); }

    std::vector<std::string> calls;
    std::set<std::string> missing;
    bool connected = true;
    bool applovinShows = true;
    bool startAppShows = true;

  private:
    bool record(const host::HostMethod& m, const std::string& argument = {}) {
        if (missing.count(m.name)) return false;
        calls.push_back(argument.empty() ? std::string(m.name) : std::string(m.name) + " " + argument);
        return true;
    }
    bool answer(const host::HostMethod& m, bool value) { return record(m) && value; }
};
