// The running process on Windows: its command line and environment (the system's own block, the
// one SDL reads too), ids, the administrator check, starting programs and the system version.
#include "platform/Process.h"

#include <cstdio>
#include <cstdlib>

#include <shlobj.h>
#include <windows.h>
#undef GetCommandLine
#undef GetEnvironmentVariable
#undef SetEnvironmentVariable
#undef ExpandEnvironmentStrings

#include "platform/File.h"
#include "platform/win32/ProcessLaunch.h"

namespace Platform {

std::string GetCommandLine() {
    const char* line = ::GetCommandLineA();
    return line ? std::string(line) : std::string();
}

// Tells an unset variable (nullopt) from one that is set but empty (an empty string).
std::optional<std::string> GetEnvironmentVariable(const std::string& name) {
    if (name.empty()) {
        return std::nullopt;
    }
    std::string value(256, '\0');
    for (;;) {
        // A length of 0 can mean unset or empty, and only the last error tells which. It is
        // cleared first so that an older error is not mistaken for this call's.
        SetLastError(ERROR_SUCCESS);
        const DWORD length =
            GetEnvironmentVariableA(name.c_str(), value.data(), static_cast<DWORD>(value.size()));
        if (length == 0) {
            if (::GetLastError() == ERROR_ENVVAR_NOT_FOUND) {
                return std::nullopt;
            }
            return std::string();
        }
        if (length < value.size()) {
            value.resize(length);
            return value;
        }
        // When the buffer is too small, length is the size needed with the terminator; on success
        // it leaves the terminator out. A value of 300 characters first gives 301, then 300, which
        // fits. The loop covers a value that grows between the calls.
        value.resize(length);
    }
}

// A null value removes the variable. A name with '=' is refused because that sign separates name
// and value in the environment.
bool SetEnvironmentVariable(const std::string& name, const char* value) {
    if (name.empty() || name.find('=') != std::string::npos) {
        return false;
    }
    // The C runtime's copy (getenv) and the system's block (SDL, child processes) both change.
    if (_putenv_s(name.c_str(), value ? value : "") != 0) {
        return false;
    }
    // This must come second: _putenv_s treats an empty value as removal, and this call then puts
    // the empty value into the system's block. getenv finds nothing afterwards, while
    // GetEnvironmentVariable gives an empty string.
    return SetEnvironmentVariableA(name.c_str(), value) != 0;
}

std::uint32_t GetCurrentProcessId() {
    return ::GetCurrentProcessId();
}

std::uint64_t CurrentThreadId() {
    return ::GetCurrentThreadId();
}

bool IsUserAdmin() {
    // Under User Account Control an administrator's program that was not started elevated gets
    // false.
    return IsUserAnAdmin() != FALSE;
}

// True means that the program started, whatever its exit code. With a null exitCode it returns at
// once and the program runs on.
bool RunProgram(const std::vector<std::string>& arguments, const std::string& workingDirectory,
                int* exitCode) {
    ProcessLaunch launch;
    if (!launch.Start(arguments, workingDirectory, false, nullptr)) {
        return false;
    }
    if (exitCode) {
        *exitCode = launch.Wait();
    }
    return true;
}

OsVersion GetOsVersion() {
    OsVersion version;
    version.name = "Windows";
    // GetVersionEx answers what the manifest allows; ntdll tells the truth.
    using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);
    auto rtlGetVersion = reinterpret_cast<RtlGetVersionFn>(
        reinterpret_cast<void*>(::GetProcAddress(GetModuleHandleA("ntdll.dll"), "RtlGetVersion")));
    OSVERSIONINFOW info{};
    // The system requires the structure's size to be filled in before the call.
    info.dwOSVersionInfoSize = sizeof info;
    if (!rtlGetVersion || rtlGetVersion(&info) != 0) {
        // Without an answer only the name is filled in.
        return version;
    }
    version.major = static_cast<int>(info.dwMajorVersion);
    version.minor = static_cast<int>(info.dwMinorVersion);
    version.release = std::to_string(info.dwMajorVersion) + "." +
                      std::to_string(info.dwMinorVersion) + "." +
                      std::to_string(info.dwBuildNumber);
    return version;
}

}  // namespace Platform
