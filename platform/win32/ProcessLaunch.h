// Starting a program with CreateProcess, shared by Process.cpp and ChildProcess.cpp. Arguments
// are quoted by the rules the C runtime's command-line parser undoes, so each reaches the
// program as it is; no shell is involved.
#pragma once

#include <string>
#include <vector>

namespace Platform {

// One argument quoted for a Windows command line.
std::string QuoteArgument(const std::string& argument);

class ProcessLaunch {
public:
    ProcessLaunch() = default;
    ~ProcessLaunch();  // closes the handle; the program keeps running
    ProcessLaunch(const ProcessLaunch&) = delete;
    ProcessLaunch& operator=(const ProcessLaunch&) = delete;

    // stdoutWrite: a pipe's write end for the child's standard output, or null.
    bool Start(const std::vector<std::string>& arguments, const std::string& workingDirectory,
               bool newGroup, void* stdoutWrite);
    // Waits for the end; the exit code.
    int Wait();
    void* Release();  // hands the process handle to the caller
    unsigned Id() const { return id_; }

private:
    void* process_ = nullptr;
    unsigned id_ = 0;
};

}  // namespace Platform
