// POSIX spellings the tests use, on the Windows C runtime. Included before every test source in
// the Windows build only.
#pragma once

#include <cstdlib>

#include <process.h>

inline int setenv(const char* name, const char* value, int overwrite) {
    if (!overwrite && std::getenv(name) != nullptr) {
        return 0;
    }
    return _putenv_s(name, value) == 0 ? 0 : -1;
}

inline int unsetenv(const char* name) {
    return _putenv_s(name, "") == 0 ? 0 : -1;
}
