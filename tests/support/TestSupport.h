// Helpers shared by the test executables: scratch folders and paths into the source tree.
// Every test executable runs with SDL's headless drivers and with the XDG folders (registry
// stand-in, shell folders) pointed at a scratch folder of its own, so no test touches the
// user's files.
#pragma once

#include <string>
#include <vector>

namespace VantorTest {

// The Windows build (run under Wine): tests of POSIX-only behaviour skip there with a reason.
#ifdef _WIN32
inline constexpr bool kWindows = true;
#else
inline constexpr bool kWindows = false;
#endif

// A new, empty folder below the build's scratch area, ending with '/' (absolute, with '/'
// separators, also on Windows).
std::string MakeScratchDir(const std::string& hint);

// Absolute path of a file in the source tree, e.g. SourcePath("tests/graphics/fixtures/a.bmp").
std::string SourcePath(const std::string& relative);

// Reads a whole file; empty when it cannot be read.
std::string ReadFileBytes(const std::string& path);

// Writes bytes to a file, replacing it; false on failure.
bool WriteFileBytes(const std::string& path, const std::string& bytes);

// The text as one word for sh, in single quotes.
std::string ShellQuote(const std::string& text);

// A program run to its end on SDL's headless drivers (offscreen video, the given audio driver)
// with extra environment settings ("NAME=value"); its exit code (-1 when it could not run) and
// what it wrote to stdout and stderr.
struct ProgramRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};
ProgramRun RunHeadless(const std::string& program, const std::vector<std::string>& arguments,
                       const std::vector<std::string>& environment = {},
                       const std::string& audio = "dummy");

// Whether a program is found on the PATH.
bool Installed(const std::string& program);

// Window tests that need a real X server run this test program again under Xvfb. The reason
// not to (already under Xvfb, or xvfb-run or xdotool missing), empty when it may go ahead.
std::string XvfbSkipReason();
// Runs this test program under xvfb-run on SDL's X11 driver with the tests matching the
// GoogleTest filter; its exit code, -1 when it could not run.
int RerunUnderXvfb(const std::string& filter);

}  // namespace VantorTest
