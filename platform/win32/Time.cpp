// Clocks on Windows: the performance counter, tick counts, Sleep, thread affinity and the local
// time with the zone's bias.
#include "platform/Time.h"

#include <windows.h>

namespace Platform {

std::int64_t QueryPerformanceCounter() {
    LARGE_INTEGER now{};
    ::QueryPerformanceCounter(&now);
    return now.QuadPart;
}

// The frequency is fixed while the system runs, so it is asked for once and kept. It is at least
// 1, because callers divide by it.
std::int64_t QueryPerformanceFrequency() {
    static const std::int64_t frequency = [] {
        LARGE_INTEGER value{};
        ::QueryPerformanceFrequency(&value);
        return value.QuadPart > 0 ? value.QuadPart : 1;
    }();
    return frequency;
}

std::uint64_t GetTickCount64() {
    return ::GetTickCount64();
}

// Keeps the low 32 bits, so the count wraps to 0 after about 49.7 days. Unsigned differences stay
// right across one wrap.
std::uint32_t GetTickCount() {
    return static_cast<std::uint32_t>(::GetTickCount64());
}

std::uint32_t TimeGetTime() {
    return GetTickCount();
}

void Sleep(std::uint32_t milliseconds) {
    ::Sleep(milliseconds);
}

bool PinThreadToLowestProcessor() {
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system) || process == 0) {
        return false;
    }
    // Keeps only the lowest set bit: for 1100, the complement plus one ends in 0100, and the AND
    // leaves 0100.
    const DWORD_PTR lowest = process & (~process + 1);
    return SetThreadAffinityMask(GetCurrentThread(), lowest) != 0;
}

LocalTime GetLocalTime() {
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    TIME_ZONE_INFORMATION zone{};
    const DWORD mode = GetTimeZoneInformation(&zone);
    LocalTime result;
    result.year = now.wYear;
    result.month = now.wMonth;
    result.dayOfWeek = now.wDayOfWeek;
    result.day = now.wDay;
    result.hour = now.wHour;
    result.minute = now.wMinute;
    result.second = now.wSecond;
    result.milliseconds = now.wMilliseconds;
    // Bias is UTC minus local time in minutes (west positive).
    result.standardOffsetMinutes = -static_cast<int>(zone.Bias + zone.StandardBias);
    // With Bias -60 and DaylightBias -60, summer gives -120, reported as +120 minutes. In a zone
    // without daylight saving neither branch may apply, and Bias stands alone.
    long current = zone.Bias;
    if (mode == TIME_ZONE_ID_DAYLIGHT) {
        current += zone.DaylightBias;
    } else if (mode == TIME_ZONE_ID_STANDARD) {
        current += zone.StandardBias;
    }
    result.currentOffsetMinutes = -static_cast<int>(current);
    return result;
}

}  // namespace Platform
