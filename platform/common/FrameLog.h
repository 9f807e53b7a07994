#pragma once
// The per-frame timing log of --frame-log: one line a frame with the
// microseconds spent polling events, updating the game and drawing plus
// presenting, and whether a finger (or the mouse button) was down.
//
//   # frame poll_us update_us draw_us down
//   0 41 2210 10345 0
//
// A frame is timed by laps: start() at its beginning, then lap() after
// each of the three phases in order.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

namespace platform {

class FrameLog {
  public:
    FrameLog() = default;
    ~FrameLog();
    FrameLog(const FrameLog&) = delete;
    FrameLog& operator=(const FrameLog&) = delete;

    // Creates (or truncates) the log file; false with one line in `error`.
    bool open(const std::string& path, std::string& error);
    bool isOpen() const { return file_ != nullptr; }

    // Begins timing a frame.
    void start();
    // Ends the current phase (poll, update, draw in that order).
    void lap();
    // Writes the frame's line; phases not lapped count as 0.
    void finish(bool fingerDown);
    // Writes one line of given figures (for callers that time phases themselves).
    void write(int64_t pollUs, int64_t updateUs, int64_t drawUs, bool fingerDown);
    uint64_t frames() const { return frames_; }

  private:
    using Clock = std::chrono::steady_clock;
    std::FILE* file_ = nullptr;
    uint64_t frames_ = 0;
    Clock::time_point last_{};
    int64_t phase_[3] = {0, 0, 0};
    int laps_ = 0;
};

}  // namespace platform
