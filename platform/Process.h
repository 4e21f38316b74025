// The running process: its command line, environment variables, ids, user rights and starting
// other programs. The executable's path is in ExecutablePath.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Platform {

// The whole command line as one string, program name first, read from /proc/self/cmdline;
// arguments holding spaces (or empty ones) are put in double quotes.
std::string GetCommandLine();
// Joins arguments the same way.
std::string JoinCommandLine(const std::vector<std::string>& arguments);

std::optional<std::string> GetEnvironmentVariable(const std::string& name);
// A null value removes the variable. False for an empty name or one containing '='.
bool SetEnvironmentVariable(const std::string& name, const char* value);
// Replaces %NAME% with the variable's value; unknown names stay as they are.
std::string ExpandEnvironmentStrings(const std::string& text);

std::uint32_t GetCurrentProcessId();
std::uint64_t CurrentThreadId();
// True for the superuser (the platform's administrator).
bool IsUserAdmin();

// Starts a program with the given arguments (arguments[0] is the program; no shell is
// involved), in workingDirectory when not empty. With exitCode the call waits for the program
// and stores its exit code. False when it could not be started.
bool RunProgram(const std::vector<std::string>& arguments, const std::string& workingDirectory,
                int* exitCode);

// Name and release of the operating system (from uname), e.g. "Linux", "6.1.0".
struct OsVersion {
    std::string name;
    std::string release;
    int major = 0;
    int minor = 0;
};
OsVersion GetOsVersion();

}  // namespace Platform
