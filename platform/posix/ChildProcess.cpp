/*
 * Starts child processes through posix_spawnp and collects their exit codes. ChildProcess keeps
 * one running child in pid_: Start sets it, Poll clears it once the child has been reaped, and the
 * destructor waits for a child still recorded there. RunAndCapture does the whole cycle in one
 * blocking call and returns the child's standard output. Both go through Spawn, which leaves its
 * failure reason in errno, where GetLastError reads it.
 */
#include "platform/ChildProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>

extern char** environ;

namespace Platform {
namespace {

bool IsExecutable(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           access(path.c_str(), X_OK) == 0;
}

// A child ended by a signal reports 128 plus the signal number, as shells do: SIGKILL (9) gives
// 137.
int ExitCodeOf(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// posix_spawn with optional chdir, process group and stdout redirection.
bool Spawn(const std::vector<std::string>& arguments, const std::string& workingDirectory,
           bool newGroup, int stdoutFd, int closeFd, pid_t* child) {
    if (arguments.empty() || arguments[0].empty()) {
        return false;
    }
    // posix_spawnp takes non-const char pointers. argv points into these strings, so they must
    // stay alive and unchanged until the spawn call returns.
    std::vector<std::string> copies = arguments;
    std::vector<char*> argv;
    for (std::string& argument : copies) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!workingDirectory.empty()) {
        posix_spawn_file_actions_addchdir_np(&actions, workingDirectory.c_str());
    }
    // These actions run in the child only. The duplicate on standard output has no close-on-exec
    // flag, so it survives the exec, while closeFd is the pipe end the child has no use for.
    if (stdoutFd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, closeFd);
    }
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    if (newGroup) {
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        // Group 0 means a new group whose id is the child's own pid.
        posix_spawnattr_setpgroup(&attributes, 0);
    }
    const int failed = posix_spawnp(child, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        // posix_spawnp returns its error code instead of setting errno. It is stored after the
        // destroy calls so that they cannot overwrite it.
        errno = failed;
        return false;
    }
    return true;
}

}  // namespace

std::string FindProgram(const std::string& name) {
    if (name.empty()) {
        return {};
    }
    if (name.find('/') != std::string::npos) {
        return IsExecutable(name) ? name : std::string();
    }
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "/usr/local/bin:/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        // An empty entry in PATH stands for the current folder, so "/bin::/usr/bin" also tries
        // "./name" in second place.
        const std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
        if (IsExecutable(candidate)) {
            return candidate;
        }
    }
    return {};
}

int GetLastError() {
    return errno;
}

ChildProcess::~ChildProcess() {
    (void)handle_;  // a process handle is kept on Windows only
    // Blocks until the child exits, unless Poll has already reaped it.
    if (pid_ > 0) {
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
    }
}

bool ChildProcess::Start(const std::vector<std::string>& arguments,
                         const std::string& workingDirectory, bool newGroup) {
    if (pid_ > 0) {
        return false;
    }
    pid_t child = 0;
    if (!Spawn(arguments, workingDirectory, newGroup, -1, -1, &child)) {
        return false;
    }
    pid_ = child;
    return true;
}

bool ChildProcess::Poll(int* exitCode) {
    if (pid_ <= 0) {
        return true;
    }
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == 0 || (done < 0 && errno == EINTR)) {
        return false;
    }
    // Reached when the child has ended or can no longer be waited for; the latter gives -1.
    // Clearing pid_ lets Start be used again and keeps a reaped pid from being waited on twice.
    pid_ = 0;
    if (exitCode != nullptr) {
        *exitCode = done > 0 ? ExitCodeOf(status) : -1;
    }
    return true;
}

bool RunAndCapture(const std::vector<std::string>& arguments, std::string* output, int* exitCode) {
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        return false;
    }
    pid_t child = 0;
    const bool started = Spawn(arguments, "", false, pipeFds[1], pipeFds[0], &child);
    // The parent must drop its write end, or the read loop below would never see end of file.
    close(pipeFds[1]);
    if (!started) {
        close(pipeFds[0]);
        return false;
    }
    std::string collected;
    char buffer[4096];
    // The pipe is drained before waitpid. In the other order, a child with more output than the
    // pipe holds would block on writing while the parent waits for it to exit.
    for (;;) {
        const ssize_t count = read(pipeFds[0], buffer, sizeof buffer);
        if (count > 0) {
            collected.append(buffer, static_cast<std::size_t>(count));
        } else if (count == 0 || errno != EINTR) {
            break;
        }
    }
    close(pipeFds[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (output != nullptr) {
        *output = collected;
    }
    if (exitCode != nullptr) {
        *exitCode = ExitCodeOf(status);
    }
    return true;
}

}  // namespace Platform
