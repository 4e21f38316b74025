// The process's creation time (100 ns units since 1601), which tells it apart from an earlier
// process that had the same id.
#include "platform/ProcessIdentity.h"

#include <windows.h>

namespace Platform {

std::uint64_t ProcessStartTime() {
    FILETIME created{};
    FILETIME exited{};
    FILETIME kernel{};
    FILETIME user{};
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) {
        return 0;
    }
    return (static_cast<std::uint64_t>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
}

}  // namespace Platform
