// What tells this process apart from an earlier one that had the same id: its start time. Named
// objects on Linux (shared memory, inherited environment variables) outlive the process that
// made them, so whoever finds one checks that it was made by this very process.
#pragma once

#include <cstdint>

namespace Platform {

// The process's start time in clock ticks since boot (/proc/self/stat); 0 when unknown.
std::uint64_t ProcessStartTime();

}  // namespace Platform
