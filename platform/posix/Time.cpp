/*
 * Provides counters, sleeping, processor pinning and local time on top of POSIX and Linux calls.
 * The performance counter and the tick counts come from one monotonic clock, so they move together
 * and setting the system time does not make them jump. Local time comes from the real-time clock
 * instead.
 */
#include "platform/Time.h"

#include <cerrno>
#include <ctime>

#include <sched.h>

namespace Platform {
namespace {

std::int64_t MonotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

}  // namespace

std::int64_t QueryPerformanceCounter() {
    return MonotonicNanoseconds();
}

std::int64_t QueryPerformanceFrequency() {
    return 1000000000;
}

std::uint64_t GetTickCount64() {
    return static_cast<std::uint64_t>(MonotonicNanoseconds() / 1000000);
}

// Wraps to 0 after 2^32 ms, about 49.7 days. Subtracting two readings as unsigned 32-bit numbers
// still gives the right span if it is shorter than that.
std::uint32_t GetTickCount() {
    return static_cast<std::uint32_t>(GetTickCount64());
}

std::uint32_t TimeGetTime() {
    return GetTickCount();
}

void Sleep(std::uint32_t milliseconds) {
    // 2500 ms gives 2 s and 500000000 ns, as tv_nsec must stay below one second.
    timespec wait{static_cast<time_t>(milliseconds / 1000),
                  static_cast<long>(milliseconds % 1000) * 1000000};
    // Signals interrupt nanosleep; sleep the rest.
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
}

bool PinThreadToLowestProcessor() {
    cpu_set_t mask;
    CPU_ZERO(&mask);
    // Starts from the processors this thread may already use, since processor 0 need not be among
    // them.
    if (sched_getaffinity(0, sizeof mask, &mask) != 0) {
        return false;
    }
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &mask)) {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(cpu, &one);
            return sched_setaffinity(0, sizeof one, &one) == 0;
        }
    }
    return false;
}

LocalTime GetLocalTime() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // localtime_r need not read TZ itself, and `timezone` below is set by tzset. The static runs
    // it once, even with several threads.
    static const bool zoneRead = [] {
        tzset();
        return true;
    }();
    (void)zoneRead;
    tm local{};
    localtime_r(&now.tv_sec, &local);
    LocalTime result;
    result.year = local.tm_year + 1900;
    result.month = local.tm_mon + 1;
    result.dayOfWeek = local.tm_wday;
    result.day = local.tm_mday;
    result.hour = local.tm_hour;
    result.minute = local.tm_min;
    result.second = local.tm_sec;
    result.milliseconds = static_cast<int>(now.tv_nsec / 1000000);
    // Includes daylight saving: for Berlin in summer tm_gmtoff is 7200, giving 120, while
    // `timezone` is -3600, giving a standard offset of 60.
    result.currentOffsetMinutes = static_cast<int>(local.tm_gmtoff / 60);
    // `timezone` is the standard offset in seconds west of UTC.
    result.standardOffsetMinutes = static_cast<int>(-timezone / 60);
    return result;
}

}  // namespace Platform
