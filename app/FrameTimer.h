// The frame timer: one process-wide function taking a command and returning seconds.
//
// The main loop reads absolute time (4) and the time since the previous elapsed query (6).
// The clock beneath the commands is the high-resolution counter; a test or a reproducible run
// puts a clock of its own in its place with SetFrameClockSource, and every command then works
// on that clock.
#pragma once

#include <functional>

namespace Tamb::Gamebase {

enum FrameTimerCommand {
    kTimerReset = 0,     // base time = now
    kTimerStart = 1,     // resume after a stop
    kTimerStop = 2,      // freeze the time at now
    kTimerAdvance = 3,   // move the frozen time forward by 0.1 s
    kTimerAbsolute = 4,  // absolute time in seconds
    kTimerAppTime = 5,   // time since the last reset
    kTimerElapsed = 6,   // time since the previous elapsed query
    kTimerReinit = 7,    // initialise again (pin the thread, read the counter frequency)
};

// Unknown commands return -1.0.
double FrameTimer(int command);

// Replaces the clock beneath the frame timer (seconds, never decreasing); an empty function
// restores the high-resolution counter. The timer starts afresh on the new clock.
void SetFrameClockSource(std::function<double()> seconds);

// A clock that moves only when told to; installs itself for its lifetime.
class ManualFrameClock {
public:
    explicit ManualFrameClock(double start = 1000.0);
    ~ManualFrameClock();
    ManualFrameClock(const ManualFrameClock&) = delete;
    ManualFrameClock& operator=(const ManualFrameClock&) = delete;

    void Advance(double seconds) { now_ += seconds; }
    void Set(double seconds) { now_ = seconds; }
    double Now() const { return now_; }

private:
    double now_;
};

}  // namespace Tamb::Gamebase
