/*
 * Turns a system error code into one line of text for reports, falling back to "error" when the
 * system has no message for it.
 */
#include "platform/win32/ErrorText.h"

#include <windows.h>

namespace Platform {

std::string ErrorText(std::uint32_t code) {
    char buffer[512] = {};
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, code, 0, buffer, sizeof buffer, nullptr);
    // System messages end in a full stop and a line break: code 5 becomes "Access is denied (5)".
    while (length > 0 && (buffer[length - 1] == '\n' || buffer[length - 1] == '\r' ||
                          buffer[length - 1] == ' ' || buffer[length - 1] == '.')) {
        --length;
    }
    std::string text(buffer, length);
    return (text.empty() ? std::string("error") : text) + " (" + std::to_string(code) + ")";
}

}  // namespace Platform
