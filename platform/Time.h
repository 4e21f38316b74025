// Clocks: a high-resolution counter with its frequency, millisecond tick counters, sleeping,
// pinning the calling thread to one processor (so the counter is read on one core, as the frame
// timer expects), and the local time with milliseconds and the time-zone offset.
#pragma once

#include <cstdint>

namespace Platform {

// Monotonic counter; Frequency() counts per second. Never fails on Linux.
std::int64_t QueryPerformanceCounter();
std::int64_t QueryPerformanceFrequency();
// Milliseconds since an arbitrary start, wrapping at 2^32 as the originals do.
std::uint32_t GetTickCount();
std::uint32_t TimeGetTime();
std::uint64_t GetTickCount64();
void Sleep(std::uint32_t milliseconds);

// Pins the calling thread to the lowest processor of the process affinity mask; false when the
// mask cannot be read or set.
bool PinThreadToLowestProcessor();

struct LocalTime {
    int year = 0;
    int month = 0;      // 1-12
    int dayOfWeek = 0;  // 0 = Sunday
    int day = 0;        // 1-31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int milliseconds = 0;
    // Local standard time minus UTC in minutes (east positive), daylight saving not applied.
    int standardOffsetMinutes = 0;
    // Local time minus UTC in minutes right now (daylight saving included).
    int currentOffsetMinutes = 0;
};
LocalTime GetLocalTime();

}  // namespace Platform
