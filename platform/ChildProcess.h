// Child processes beyond Process.h's fire-and-forget start: a child that is polled while the
// caller keeps its message loop running, a child whose standard output is read, and looking a
// program up on the PATH. No shell is ever involved: arguments reach the program as they are.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Platform {

// The full path of a program found on $PATH (or the name itself when it holds a '/' and is
// executable); empty when there is none.
std::string FindProgram(const std::string& name);

// The reason of the calling thread's last failed system call (errno).
int GetLastError();

class ChildProcess {
public:
    ChildProcess() = default;
    // Waits for a child still running, so it never stays behind as a zombie.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // arguments[0] is the program (looked up on $PATH when it has no '/'); workingDirectory
    // may be empty. newGroup puts the child in a process group of its own. False when it could
    // not be started.
    bool Start(const std::vector<std::string>& arguments, const std::string& workingDirectory,
               bool newGroup);
    // True once the child has ended; then exitCode holds its code (128 + signal when killed).
    bool Poll(int* exitCode);
    bool Running() const { return pid_ > 0; }

private:
    int pid_ = 0;
    void* handle_ = nullptr;  // the process handle on Windows
};

// Runs a program to its end and collects its standard output (stderr is left alone). False
// when it could not be started.
bool RunAndCapture(const std::vector<std::string>& arguments, std::string* output, int* exitCode);

}  // namespace Platform
