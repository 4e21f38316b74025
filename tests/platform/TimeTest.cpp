// Clocks and local time.
#include <sched.h>

#include <ctime>
#include <thread>

#include <gtest/gtest.h>

#include "platform/Time.h"

namespace {

// Compares the platform clocks, the local time and the pinning of a thread with what the system
// reports. The counters are measured across a short sleep; the pinning runs in a separate thread.
TEST(TimeTest, CountersMoveForwardAtTheirFrequency) {
    EXPECT_GT(Platform::QueryPerformanceFrequency(), 0);
    const std::int64_t before = Platform::QueryPerformanceCounter();
    const std::uint64_t ticksBefore = Platform::GetTickCount64();
    Platform::Sleep(20);
    const std::int64_t after = Platform::QueryPerformanceCounter();
    const double seconds = static_cast<double>(after - before) /
                           static_cast<double>(Platform::QueryPerformanceFrequency());
    // Only a lower bound is checked, since a sleep may last longer on a busy machine; one
    // millisecond is allowed for rounding.
    EXPECT_GE(seconds, 0.019);
    EXPECT_GE(Platform::GetTickCount64() - ticksBefore, 19u);
    EXPECT_EQ(Platform::GetTickCount(), static_cast<std::uint32_t>(Platform::GetTickCount64()));
}

TEST(TimeTest, LocalTimeFieldsMatchTheSystemClock) {
    const std::time_t now = std::time(nullptr);
    std::tm expected{};
    localtime_r(&now, &expected);
    const Platform::LocalTime local = Platform::GetLocalTime();
    // tm counts years from 1900 and months from 0, and tm_gmtoff is in seconds, so an offset of
    // 3600 must give 60 minutes.
    EXPECT_EQ(local.year, expected.tm_year + 1900);
    EXPECT_EQ(local.month, expected.tm_mon + 1);
    EXPECT_EQ(local.day, expected.tm_mday);
    EXPECT_EQ(local.dayOfWeek, expected.tm_wday);
    EXPECT_GE(local.milliseconds, 0);
    EXPECT_LE(local.milliseconds, 999);
    EXPECT_EQ(local.currentOffsetMinutes, expected.tm_gmtoff / 60);
    EXPECT_GE(local.standardOffsetMinutes, -14 * 60);
    EXPECT_LE(local.standardOffsetMinutes, 14 * 60);
}

TEST(TimeTest, PinsTheCallingThreadToTheLowestProcessor) {
    cpu_set_t mask;
    ASSERT_EQ(sched_getaffinity(0, sizeof mask, &mask), 0);
    // The lowest allowed processor need not be 0: with only 2 and 3 in the mask, the search stops
    // at 2.
    int lowest = 0;
    while (!CPU_ISSET(lowest, &mask)) {
        ++lowest;
    }
    // In a thread of its own, so the test process keeps all its processors.
    std::thread worker([&] {
        ASSERT_TRUE(Platform::PinThreadToLowestProcessor());
        cpu_set_t pinned;
        ASSERT_EQ(sched_getaffinity(0, sizeof pinned, &pinned), 0);
        EXPECT_EQ(CPU_COUNT(&pinned), 1);
        EXPECT_TRUE(CPU_ISSET(lowest, &pinned));
    });
    worker.join();
}

}  // namespace
