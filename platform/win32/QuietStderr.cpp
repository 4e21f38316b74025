/*
 * Sends descriptor 2 to the NUL device while the object lives; a saved duplicate brings the old
 * target back, and saved_ becomes -1 so that Restore acts once.
 */
#include "platform/QuietStderr.h"

#include <fcntl.h>
#include <io.h>

namespace Platform {

QuietStderr::QuietStderr() {
    saved_ = _dup(2);
    const int null = _open("NUL", _O_WRONLY | _O_NOINHERIT);
    if (saved_ < 0 || null < 0 || _dup2(null, 2) < 0) {
        Restore();
    }
    if (null >= 0) {
        _close(null);
    }
}

QuietStderr::~QuietStderr() {
    Restore();
}

void QuietStderr::Restore() {
    if (saved_ >= 0) {
        _dup2(saved_, 2);
        _close(saved_);
        saved_ = -1;
    }
}

}  // namespace Platform
