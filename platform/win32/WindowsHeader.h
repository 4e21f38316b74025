// <windows.h> without the macros that would rename the platform layer's own functions and
// constants (CreateDirectory, LoadLibrary, RegCreateKey, HKEY_CURRENT_USER, REG_SZ, ...). The
// Win32 back ends and their tests include it in place of <windows.h> and call the system's
// functions by their A/W names.
#pragma once

#include <windows.h>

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
#undef RegEnumKeys
#undef RegEnumValues
// The engine's root constants and value types carry the same numbers as the system's macros.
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
