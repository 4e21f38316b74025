/*
 * Gives tests files of their own and runs programs through the shell. A headless run quotes its
 * words into one command line, sends the output to files in a new scratch folder and reads them
 * back once the program has ended. The Xvfb pair works across two processes: the first starts the
 * same executable again with a marker in its environment, and the second finds the marker and gets
 * a reason to skip.
 */
#include "tests/support/TestSupport.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <sys/wait.h>
#include <unistd.h>

namespace VantorTest {

std::string MakeScratchDir(const std::string& hint) {
    static std::atomic<int> counter{0};
    // For process 4242 the first folder is 4242-0-home; the counter keeps later ones apart.
    // Process ids come back, so leftovers under the same name are removed first.
    std::filesystem::path dir =
        std::filesystem::path(VANTOR_TEST_SCRATCH) /
        (std::to_string(getpid()) + "-" + std::to_string(counter++) + "-" + hint);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return std::filesystem::absolute(dir).generic_string() + "/";
}

std::string SourcePath(const std::string& relative) {
    return std::string(VANTOR_SOURCE_DIR) + "/" + relative;
}

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return {};
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

namespace {

int Shell(const std::string& command) {
    const int status = std::system(command.c_str());
    // -1 covers a shell that could not start or did not exit normally. A command the shell cannot
    // find gives the shell's own 127 instead.
    return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

std::string ShellQuote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        // A quote cannot be escaped inside single quotes, so it closes them, adds an escaped one
        // and opens them again: it's becomes 'it'\''s'.
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

ProgramRun RunHeadless(const std::string& program, const std::vector<std::string>& arguments,
                       const std::vector<std::string>& environment, const std::string& audio) {
    const std::string folder = MakeScratchDir("run");
    std::string command = "env";
    for (const std::string& setting : environment) {
        command += " " + ShellQuote(setting);
    }
    // env applies settings from left to right, so these two win over the same names in
    // environment.
    command += " SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=" + ShellQuote(audio) + " " +
               ShellQuote(program);
    for (const std::string& argument : arguments) {
        command += " " + ShellQuote(argument);
    }
    command += " >" + ShellQuote(folder + "out") + " 2>" + ShellQuote(folder + "err");
    ProgramRun run;
    run.exitCode = Shell(command);
    run.out = ReadFileBytes(folder + "out");
    run.err = ReadFileBytes(folder + "err");
    return run;
}

bool Installed(const std::string& program) {
    return Shell("command -v " + ShellQuote(program) + " >/dev/null 2>&1") == 0;
}

std::string XvfbSkipReason() {
    if (std::getenv("VANTOR_UNDER_XVFB") != nullptr) {
        return "already under Xvfb";
    }
    if (!Installed("xvfb-run") || !Installed("xdotool")) {
        return "xvfb-run or xdotool is not installed";
    }
    return {};
}

int RerunUnderXvfb(const std::string& filter) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    // TestMain sets the SDL video driver only when it is unset, so x11 survives into the second
    // run.
    return Shell("xvfb-run -a env SDL_VIDEODRIVER=x11 VANTOR_UNDER_XVFB=1 " + ShellQuote(self) +
                 " " + ShellQuote("--gtest_filter=" + filter));
}

}  // namespace VantorTest
