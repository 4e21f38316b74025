// Child processes on Windows: polled through the process handle, standard output read from an
// anonymous pipe, programs looked up with SearchPath (".exe" added when the name has none).
#include "platform/ChildProcess.h"

#include <windows.h>

#include "platform/win32/ProcessLaunch.h"

namespace Platform {

std::string FindProgram(const std::string& name) {
    if (name.empty()) {
        return {};
    }
    char buffer[MAX_PATH * 4];
    const DWORD length = SearchPathA(nullptr, name.c_str(), ".exe", sizeof buffer, buffer, nullptr);
    // When the buffer is too small, SearchPathA returns the size it needs, so a length not below
    // the buffer's size means that no usable path was stored.
    if (length == 0 || length >= sizeof buffer) {
        return {};
    }
    const DWORD attributes = GetFileAttributesA(buffer);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return {};
    }
    return std::string(buffer, length);
}

int GetLastError() {
    // The :: picks the Windows function; without it this function would call itself.
    return static_cast<int>(::GetLastError());
}

// Blocks until the child has ended if Poll has not yet reported its end.
ChildProcess::~ChildProcess() {
    if (handle_) {
        WaitForSingleObject(handle_, INFINITE);
        CloseHandle(handle_);
    }
}

bool ChildProcess::Start(const std::vector<std::string>& arguments,
                         const std::string& workingDirectory, bool newGroup) {
    // One child at a time: a new one can start after Poll has returned true and cleared the
    // handle.
    if (handle_) {
        return false;
    }
    ProcessLaunch launch;
    if (!launch.Start(arguments, workingDirectory, newGroup, nullptr)) {
        return false;
    }
    pid_ = static_cast<int>(launch.Id());
    handle_ = launch.Release();
    return true;
}

// True means that no child is running, so also before a Start; exitCode is then left alone. When
// the end is first seen, the handle is closed, and the code is -1 if Windows does not tell it.
bool ChildProcess::Poll(int* exitCode) {
    if (!handle_) {
        return true;
    }
    if (WaitForSingleObject(handle_, 0) == WAIT_TIMEOUT) {
        return false;
    }
    DWORD code = 0;
    const bool known = GetExitCodeProcess(handle_, &code) != 0;
    CloseHandle(handle_);
    handle_ = nullptr;
    pid_ = 0;
    if (exitCode != nullptr) {
        *exitCode = known ? static_cast<int>(code) : -1;
    }
    return true;
}

// True means that the program was started and its output read, whatever its exit code.
bool RunAndCapture(const std::vector<std::string>& arguments, std::string* output, int* exitCode) {
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inheritable, 0)) {
        return false;
    }
    // Only the write end goes to the child.
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    ProcessLaunch launch;
    const bool started = launch.Start(arguments, "", false, writeEnd);
    // Our copy has to go, or ReadFile below would wait forever on a pipe that still has a writer.
    CloseHandle(writeEnd);
    if (!started) {
        CloseHandle(readEnd);
        return false;
    }
    std::string collected;
    char buffer[4096];
    DWORD count = 0;
    // Read to the end before waiting: a child that fills the pipe stops until someone reads, so
    // waiting first could block both.
    while (ReadFile(readEnd, buffer, sizeof buffer, &count, nullptr) && count > 0) {
        collected.append(buffer, count);
    }
    CloseHandle(readEnd);
    const int code = launch.Wait();
    if (output != nullptr) {
        *output = collected;
    }
    if (exitCode != nullptr) {
        *exitCode = code;
    }
    return true;
}

}  // namespace Platform
