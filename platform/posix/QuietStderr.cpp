/*
 * Points the standard error descriptor at /dev/null while the object lives, which also silences
 * libraries that write to it directly, and puts the original back afterwards.
 */
#include "platform/QuietStderr.h"

#include <fcntl.h>
#include <unistd.h>

namespace Platform {

QuietStderr::QuietStderr() {
    saved_ = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ < 0 || null < 0 || dup2(null, STDERR_FILENO) < 0) {
        Restore();
    }
    if (null >= 0) {
        close(null);
    }
}

QuietStderr::~QuietStderr() {
    Restore();
}

// Setting saved_ to -1 makes further calls do nothing, so the destructor may follow an explicit
// Restore.
void QuietStderr::Restore() {
    if (saved_ >= 0) {
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        saved_ = -1;
    }
}

}  // namespace Platform
