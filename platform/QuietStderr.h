// Keeps stderr quiet while a device library probes for hardware.
//
// Audio back ends (ALSA in particular) print their own complaints straight to file descriptor
// 2 when no sound card exists; the plug-ins report the outcome through the debug output
// instead. The scope points descriptor 2 at the null device and restores it when it ends. Only
// for short calls on the main thread: whatever else writes to stderr meanwhile is lost too.
#pragma once

namespace Platform {

class QuietStderr {
public:
    QuietStderr();
    ~QuietStderr();
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    void Restore();
    int saved_ = -1;
};

}  // namespace Platform
