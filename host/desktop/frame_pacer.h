// Paces the window's frames from a high-resolution clock: each frame is due
// one interval after the previous one was due (so the rate does not drift),
// and the game time a frame advances is the real time since the previous
// frame, so the game neither runs fast nor slows down when a frame is late.
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

namespace host {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    // After a stall longer than this (a debugger, a suspended machine) the
    // game goes on from where it was instead of jumping ahead.
    static constexpr double kLongestStepSeconds = 0.25;

    explicit FramePacer(double intervalSeconds, std::function<Clock::time_point()> now = Clock::now,
                        std::function<void(Clock::time_point)> sleepUntil = defaultSleepUntil)
        : interval_(toDuration(intervalSeconds)), now_(std::move(now)), sleepUntil_(std::move(sleepUntil)) {}

    // Call when a frame starts; returns the game time it advances, in seconds:
    // the frame interval for the first frame, then the real time since the
    // previous call.
    double startFrame() {
        Clock::time_point start = now_();
        double step = started_ ? std::chrono::duration<double>(start - lastStart_).count()
                               : std::chrono::duration<double>(interval_).count();
        if (!started_) due_ = start;
        started_ = true;
        lastStart_ = start;
        return std::clamp(step, 0.0, kLongestStepSeconds);
    }

    // Call when the frame's work is done: waits until the next frame is due.
    // A frame that ran late moves the schedule on rather than rushing the
    // frames after it.
    void waitForNextFrame() {
        due_ += interval_;
        Clock::time_point now = now_();
        if (now >= due_) {
            if (now - due_ > interval_) due_ = now;
            return;
        }
        sleepUntil_(due_);
    }

    void setInterval(double seconds) { interval_ = toDuration(seconds); }

private:
    static Clock::duration toDuration(double seconds) {
        return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    }
    static void defaultSleepUntil(Clock::time_point when) { std::this_thread::sleep_until(when); }

    Clock::duration interval_;
    std::function<Clock::time_point()> now_;
    std::function<void(Clock::time_point)> sleepUntil_;
    Clock::time_point due_;
    Clock::time_point lastStart_;
    bool started_ = false;
};

}  // namespace host
