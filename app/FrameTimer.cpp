// The process-wide frame timer (see FrameTimer.h).
#include "app/FrameTimer.h"

#include <cstdint>

#include "platform/Time.h"

namespace Tamb::Gamebase {
namespace {

// Holds the state behind a process-wide stopwatch that FrameTimer drives by command. Readings come
// from the installed source function or, without one, from the hardware clock, and the first
// command or a change of source initialises the state. Application time is measured from baseTime,
// elapsed time from lastElapsed, and a stopped timer answers from stopTime. ManualFrameClock plugs
// into the same path by installing a source that reads its own value. The state has no locking.
struct TimerState {
    bool initialised = false;
    std::function<double()> source;  // empty: hardware counter
    bool useCounter = false;
    double counterFrequency = 0.0;
    double baseTime = 0.0;
    double stopTime = 0.0;
    double lastElapsed = 0.0;
    bool stopped = false;
};

TimerState& State() {
    static TimerState state;
    return state;
}

double HardwareNow(const TimerState& state) {
    // The counter is used when its frequency is positive, which also keeps the division away from
    // zero; otherwise milliseconds are scaled to seconds.
    if (state.useCounter) {
        return static_cast<double>(Platform::QueryPerformanceCounter()) / state.counterFrequency;
    }
    return static_cast<double>(Platform::TimeGetTime()) * 0.001;
}

double Now(const TimerState& state) {
    return state.source ? state.source() : HardwareNow(state);
}

void Initialise(TimerState& state) {
    if (!state.source) {
        // The counter is read on one processor so that its readings stay consistent.
        Platform::PinThreadToLowestProcessor();
        Platform::Sleep(1);
        const std::int64_t frequency = Platform::QueryPerformanceFrequency();
        state.useCounter = frequency > 0;
        state.counterFrequency = static_cast<double>(frequency);
    }
    state.initialised = true;
    state.stopped = false;
    state.stopTime = 0.0;
    // The first elapsed query measures from here, not from the counter's epoch.
    state.lastElapsed = Now(state);
    state.baseTime = state.lastElapsed;
}

}  // namespace

double FrameTimer(int command) {
    TimerState& state = State();
    // The first call initialises the timer and then still carries out its command; an explicit
    // reinitialisation ends here.
    if (!state.initialised || command == kTimerReinit) {
        Initialise(state);
        if (command == kTimerReinit) {
            return 0.0;
        }
    }
    // A stopped timer reports the frozen time, except to start and absolute queries.
    const double now = (state.stopped && command != kTimerStart && command != kTimerAbsolute)
                           ? state.stopTime
                           : Now(state);
    switch (command) {
        case kTimerReset:
            state.baseTime = now;
            state.lastElapsed = now;
            state.stopTime = 0.0;
            state.stopped = false;
            return 0.0;
        case kTimerStart:
            if (state.stopped) {
                // Shifting the base by the length of the pause hides it from application time:
                // base 1000, stopped at 1010 and started at 1015 gives base 1005, so the time is
                // still 10.
                state.baseTime += now - state.stopTime;
            }
            state.stopTime = 0.0;
            state.lastElapsed = now;
            state.stopped = false;
            return 0.0;
        case kTimerStop:
            // A second stop keeps the time frozen by the first.
            if (!state.stopped) {
                state.stopTime = now;
                state.lastElapsed = now;
                state.stopped = true;
            }
            return 0.0;
        case kTimerAdvance:
            // This shows up while stopped: the next elapsed query after a stop and one advance
            // gives 0.1. In a running timer the sum is not read, and the next stop overwrites it.
            state.stopTime += 0.1;
            return 0.0;
        case kTimerAbsolute:
            return now;
        case kTimerAppTime:
            return now - state.baseTime;
        case kTimerElapsed: {
            const double elapsed = now - state.lastElapsed;
            state.lastElapsed = now;
            return elapsed;
        }
        default:
            return -1.0;
    }
}

void SetFrameClockSource(std::function<double()> seconds) {
    TimerState& state = State();
    state.source = std::move(seconds);
    Initialise(state);
}

namespace {
ManualFrameClock* g_manualClock = nullptr;
}

ManualFrameClock::ManualFrameClock(double start) : now_(start) {
    // The pointer must be set before the source is installed, because Initialise reads the clock
    // at once to get its base time.
    g_manualClock = this;
    SetFrameClockSource([] { return g_manualClock != nullptr ? g_manualClock->Now() : 0.0; });
}

ManualFrameClock::~ManualFrameClock() {
    // The installed function tests this pointer, so it no longer reaches the dying object even
    // before the hardware clock is restored.
    g_manualClock = nullptr;
    SetFrameClockSource({});
}

}  // namespace Tamb::Gamebase
