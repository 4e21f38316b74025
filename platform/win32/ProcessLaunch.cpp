/*
 * Builds a command line from separate arguments, starts the program and keeps its process handle.
 * Start comes first and succeeds only while no handle is held; Wait then blocks for the exit code
 * and keeps the handle. Release passes the handle on, after which the caller must close it and the
 * destructor has nothing to close.
 */
#include "platform/win32/ProcessLaunch.h"

#include <windows.h>

#include "platform/ChildProcess.h"
#include "platform/File.h"

namespace Platform {

// An empty argument needs quotes too, or it would vanish from the line. The argument say "hi"
// becomes "say \"hi\"".
std::string QuoteArgument(const std::string& argument) {
    if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string::npos) {
        return argument;
    }
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes before a quote are doubled and the quote escaped; elsewhere they are
        // literal.
        quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, '\\');
    return quoted + '"';
}

ProcessLaunch::~ProcessLaunch() {
    if (process_) {
        CloseHandle(process_);
    }
}

bool ProcessLaunch::Start(const std::vector<std::string>& arguments,
                          const std::string& workingDirectory, bool newGroup, void* stdoutWrite) {
    if (process_ || arguments.empty() || arguments[0].empty()) {
        return false;
    }
    std::string program = arguments[0];
    // Only a bare name is searched for; one with a separator is taken as a path.
    if (program.find_first_of("/\\") == std::string::npos) {
        program = FindProgram(program);
        if (program.empty()) {
            SetLastError(ERROR_FILE_NOT_FOUND);
            return false;
        }
    }
    for (char& c : program) {
        if (c == '/') {
            c = '\\';
        }
    }
    std::string line = QuoteArgument(arguments[0]);
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        line += ' ' + QuoteArgument(arguments[i]);
    }
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    BOOL inherit = FALSE;
    if (stdoutWrite) {
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdOutput = static_cast<HANDLE>(stdoutWrite);
        startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
        // Handle inheritance is needed for the child to use the given handles, and stdoutWrite
        // must itself be inheritable.
        inherit = TRUE;
    }
    const std::string directory = MapPath(workingDirectory);
    PROCESS_INFORMATION info{};
    // CreateProcess may write into the command line, so it gets the string's own buffer rather
    // than a constant.
    if (!CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, inherit,
                        newGroup ? CREATE_NEW_PROCESS_GROUP : 0, nullptr,
                        directory.empty() ? nullptr : directory.c_str(), &startup, &info)) {
        return false;
    }
    CloseHandle(info.hThread);
    process_ = info.hProcess;
    id_ = info.dwProcessId;
    return true;
}

int ProcessLaunch::Wait() {
    // Nothing was started, or the handle was released.
    if (!process_) {
        return -1;
    }
    WaitForSingleObject(process_, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process_, &code);
    return static_cast<int>(code);
}

void* ProcessLaunch::Release() {
    void* process = process_;
    process_ = nullptr;
    return process;
}

}  // namespace Platform
