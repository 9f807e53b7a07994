#pragma once
// A game-services plug-in for tests: records every operation it receives, in
// order, as one line ("unlock Star Collector", "submit Word Count 150", ...),
// and signs in or out at once. Install it with
// PlayServiceBridge::getInstance()->setPlugin(...) and keep the raw pointer.

#include <cstdint>
#include <string>
#include <vector>

#include "quests/GameServicesPlugin.h"

class RecordingGameServices : public quests::GameServicesPlugin {
  public:
    explicit RecordingGameServices(bool signedIn = true) : signedIn_(signedIn) {}

    void init() override { calls.push_back("init"); }
    void setListener(quests::GameServicesListener* l) override {
        listener = l;
        calls.push_back("setListener");
    }
    bool isSignedIn() override { return signedIn_; }
    void signIn() override {
        calls.push_back("signIn");
        signedIn_ = true;
    }
    void signOut() override {
        calls.push_back("signOut");
        signedIn_ = false;
    }
    void unlockAchievement(const std::string& name) override { calls.push_back("unlock " + name); }
    void submitScore(const std::string& board, int64_t score) override {
        calls.push_back("submit " + board + " " + std::to_string(score));
    }
    void showAchievements() override { calls.push_back("showAchievements"); }
    void showAllLeaderboards() override { calls.push_back("showAllLeaderboards"); }

    // The names of the achievements unlocked so far, in order (repeats kept).
    std::vector<std::string> unlocked() const {
        std::vector<std::string> out;
        for (const auto& c : calls)
            if (c.rfind("unlock ", 0) == 0) out.push_back(c.substr(7));
        return out;
    }

    std::vector<std::string> calls;
    quests::GameServicesListener* listener = nullptr;

  private:
    bool signedIn_;
};
