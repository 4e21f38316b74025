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

#undef LoadLibrary
#undef CreateDirectory
#undef DeleteFile
#undef RemoveDirectory
#undef GetCurrentDirectory
#undef SetCurrentDirectory
#undef GetCommandLine
#undef GetEnvironmentVariable
#undef SetEnvironmentVariable
#undef ExpandEnvironmentStrings
#undef RegCreateKey
#undef RegDeleteKey
#undef RegSetValue
#undef RegGetValue
#undef RegDeleteValue
#undef HKEY_CLASSES_ROOT
#undef HKEY_CURRENT_USER
#undef HKEY_LOCAL_MACHINE
#undef HKEY_USERS
#undef HKEY_CURRENT_CONFIG
#undef REG_NONE
#undef REG_SZ
#undef REG_EXPAND_SZ
#undef REG_BINARY
#undef REG_DWORD
