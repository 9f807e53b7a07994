/*
 * Writes one numbered line a frame from three measured phases. After a successful open, a frame
 * runs start, three laps and finish; write also works without them.
 */
#include "platform/common/FrameLog.h"

#include <cerrno>
#include <cinttypes>
#include <cstring>

namespace platform {

FrameLog::~FrameLog() {
    if (file_) std::fclose(file_);
}

bool FrameLog::open(const std::string& path, std::string& error) {
    if (file_) std::fclose(file_);
    file_ = std::fopen(path.c_str(), "w");
    // When reopening fails, the old log is closed as well and write drops its lines.
    if (!file_) {
        error = "cannot write frame log '" + path + "': " + std::strerror(errno);
        return false;
    }
    std::fputs("# frame poll_us update_us draw_us down\n", file_);
    frames_ = 0;
    return true;
}

void FrameLog::start() {
    last_ = Clock::now();
    phase_[0] = phase_[1] = phase_[2] = 0;
    laps_ = 0;
}

void FrameLog::lap() {
    const Clock::time_point now = Clock::now();
    // Laps at 41 and 2251 microseconds after start store 41 and 2210; a fourth lap in the frame is
    // not stored.
    if (laps_ < 3)
        phase_[laps_++] = std::chrono::duration_cast<std::chrono::microseconds>(now - last_).count();
    last_ = now;
}

void FrameLog::finish(bool fingerDown) {
    write(phase_[0], phase_[1], phase_[2], fingerDown);
}

void FrameLog::write(int64_t pollUs, int64_t updateUs, int64_t drawUs, bool fingerDown) {
    // Without a file the frame is not counted either.
    if (!file_) return;
    std::fprintf(file_, "%" PRIu64 " %" PRId64 " %" PRId64 " %" PRId64 " %d\n", frames_++, pollUs, updateUs,
                 drawUs, fingerDown ? 1 : 0);
}

}  // namespace platform
