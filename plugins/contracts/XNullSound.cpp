/*
 * Creates the two shared silent objects when first asked for and answers the one sound query that
 * reports through pointers.
 */
#include "plugins/contracts/XNullSound.h"

namespace Vantor {

XNullSound& XNullSound::Instance() {
    // Initialised once, even when several threads arrive together.
    static XNullSound instance;
    return instance;
}

bool XNullSound::GetSoundInfo(XSoundSample*, int, int, int* frequency, int* bits, int* channels,
                              int* lengthMs) {
    for (int* out : {frequency, bits, channels, lengthMs}) {
        // Callers may pass null for values they do not need.
        if (out != nullptr) {
            *out = 0;
        }
    }
    return true;
}

XNullMusic& XNullMusic::Instance() {
    static XNullMusic instance;
    return instance;
}

}  // namespace Vantor
