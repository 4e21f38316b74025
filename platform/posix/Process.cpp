/*
 * Gives access to the process's command line, environment, ids and system version, and runs other
 * programs. RunProgram either waits for the child and reports its exit code or, when given no
 * place for the code, returns at once and leaves the reaping to a detached thread. The remaining
 * functions are thin layers over the C library or /proc and share no state of their own.
 */
#include "platform/Process.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/File.h"

extern char** environ;

namespace Platform {

std::string GetCommandLine() {
    std::string raw;
    if (!ReadWholeFile("/proc/self/cmdline", &raw)) {
        return {};
    }
    std::vector<std::string> arguments;
    std::size_t start = 0;
    // Each argument in the raw text ends with a zero byte, and an empty argument is just that
    // byte. The five bytes a, 0, 0, b, 0 give "a", "" and "b".
    while (start < raw.size()) {
        const std::size_t end = raw.find('\0', start);
        const std::size_t stop = end == std::string::npos ? raw.size() : end;
        arguments.push_back(raw.substr(start, stop - start));
        start = stop + 1;
    }
    return JoinCommandLine(arguments);
}

std::optional<std::string> GetEnvironmentVariable(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    if (!value) {
        return std::nullopt;
    }
    return std::string(value);
}

bool SetEnvironmentVariable(const std::string& name, const char* value) {
    if (name.empty() || name.find('=') != std::string::npos) {
        return false;
    }
    // A null value removes the variable, while an empty string keeps it with an empty value.
    return value ? setenv(name.c_str(), value, 1) == 0 : unsetenv(name.c_str()) == 0;
}

std::uint32_t GetCurrentProcessId() {
    return static_cast<std::uint32_t>(getpid());
}

std::uint64_t CurrentThreadId() {
    // The kernel's thread id, which is unique across processes while the thread lives, unlike a
    // pthread_t.
    return static_cast<std::uint64_t>(gettid());
}

bool IsUserAdmin() {
    return geteuid() == 0;
}

bool RunProgram(const std::vector<std::string>& arguments, const std::string& workingDirectory,
                int* exitCode) {
    if (arguments.empty() || arguments[0].empty()) {
        return false;
    }
    std::vector<std::string> mapped = arguments;
    // Only a name with a separator is a path to be mapped; a bare name is left for posix_spawnp to
    // find through PATH.
    if (mapped[0].find_first_of("/\\") != std::string::npos) {
        mapped[0] = MapPath(mapped[0]);
    }
    std::vector<char*> argv;
    for (std::string& argument : mapped) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // An empty folder stays empty through MapPath, and the child then inherits the current one.
    const std::string directory = MapPath(workingDirectory);
    if (!directory.empty()) {
        posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
    }
    pid_t child = 0;
    const int failed = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        return false;
    }
    int status = 0;
    if (!exitCode) {
        // Reaped in the background, so it leaves no zombie behind.
        std::thread([child] {
            int ignored = 0;
            while (waitpid(child, &ignored, 0) < 0 && errno == EINTR) {
            }
        }).detach();
        return true;
    }
    // Only an interrupted wait is repeated; other errors mean there is no status to report. A
    // child ended by a signal gives 128 plus its number, so SIGTERM (15) yields 143.
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return true;
}

OsVersion GetOsVersion() {
    OsVersion version;
    utsname info;
    if (uname(&info) != 0) {
        return version;
    }
    version.name = info.sysname;
    version.release = info.release;
    // Reads just the two leading numbers: "6.1.0-13" gives 6 and 1. A number that cannot be read
    // leaves its field at the default.
    std::sscanf(info.release, "%d.%d", &version.major, &version.minor);
    return version;
}

}  // namespace Platform
