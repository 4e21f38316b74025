// <windows.h> for the Win32 back-end tests, without the macros that rename the platform layer's
// functions and constants (RegCreateKey, HKEY_CURRENT_USER, REG_SZ, ...). Include it before the
// platform headers.
#pragma once

#include <windows.h>

namespace WindowsApi {
inline ::HKEY CurrentUser() {
    return HKEY_CURRENT_USER;
}
}  // namespace WindowsApi

#include "platform/win32/WindowsHeader.h"
