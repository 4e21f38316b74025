// Keeps stderr quiet while a device library probes for hardware.
//
// Audio back ends (ALSA in particular) print their own complaints straight to file descriptor
// 2 when no sound card exists; the plug-in reports the outcome through the debug output
// instead. The scope points descriptor 2 at /dev/null and restores it when it ends. Only for
// short calls on the main thread: whatever else writes to stderr meanwhile is lost too.
#pragma once

#include <fcntl.h>
#include <unistd.h>

namespace Vantor::Plugin {

class QuietStderr {
public:
    QuietStderr() {
        saved_ = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ < 0 || null < 0 || dup2(null, STDERR_FILENO) < 0) {
            Restore();
        }
        if (null >= 0) {
            close(null);
        }
    }
    ~QuietStderr() { Restore(); }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    void Restore() {
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
            saved_ = -1;
        }
    }

    int saved_ = -1;
};

}  // namespace Vantor::Plugin
