#pragma once
// The per-frame poll of the rewarded-video state that the screens offering a
// video share. After asking for a video, the screen starts the poll with the
// state source (the ad mediation's reward state: 0 while the video is
// pending, 1 when the reward was earned, 2 when the video failed or was
// dismissed) and its own reward action. Every frame the poll reads the state:
// on 1 it runs the reward action; on 1, or when the screen gives up (by
// default on 2), it stores the integer "isRecievedVideoAd" = 0, flushes and
// stops. Any other state keeps it waiting. Starting it again first removes a
// running poll, so at most one poll exists per owner. The poll is a schedule
// on the owner: it ends with the owner, whether or not a video came back.
//
//     videoPoll.start([] { return AdNetwork::getInstance()->rewardAdState; },
//                     [this] { grantOneHint(); });

#include <functional>
#include <string>

#include "engine/Node.h"

namespace ui {

// The store key the poll resets when a video has ended.
inline constexpr const char* kReceivedVideoKey = "isRecievedVideoAd";

class RewardPoll {
  public:
    using StateSource = std::function<int()>;
    // Whether the poll ends without a reward, given the state just read.
    using GiveUp = std::function<bool(int state)>;

    // The poll runs on `owner` under `key` (for example "checkIsAdLoad").
    RewardPoll(engine::Node& owner, std::string key);
    RewardPoll(const RewardPoll&) = delete;
    RewardPoll& operator=(const RewardPoll&) = delete;

    // (Re)starts the poll, first read on the next frame.
    void start(StateSource state, std::function<void()> onReward, GiveUp giveUp = defaultGiveUp);
    void stop();
    bool isRunning() const;

    // Gives up on state 2 (the video failed or was dismissed).
    static bool defaultGiveUp(int state) { return state == 2; }

  private:
    void poll();
    void finish();

    engine::Node& owner_;
    std::string key_;
    StateSource state_;
    std::function<void()> onReward_;
    GiveUp giveUp_;
    unsigned generation_ = 0;  // counts the starts
};

}  // namespace ui
