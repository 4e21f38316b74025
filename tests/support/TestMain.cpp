// Entry point of every test executable: headless SDL and a private scratch home.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"

namespace {

// Under Wine a test program runs all its cases in one process (every start costs), so each case
// gets the fresh configuration folder, and with it the fresh registry key, that a process of its
// own has on Linux.
class FreshConfigurationPerTest : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override {
        setenv("XDG_CONFIG_HOME", (VantorTest::MakeScratchDir("home") + "config").c_str(), 1);
    }
};

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::string home = VantorTest::MakeScratchDir("home");
    setenv("XDG_CONFIG_HOME", (home + "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "data").c_str(), 1);
    setenv("XDG_DATA_DIRS", (home + "shared").c_str(), 1);
    // A private debug viewer name, so parallel test runs never hear each other.
    setenv("VANTOR_DEBUG_VIEWER", ("Lognook V2 test " + std::to_string(getpid())).c_str(), 1);
    // Where the registry is the system's (Windows), each test program gets a key of its own.
    // Process ids come back between runs, so the start time makes it unique.
    const auto now = std::chrono::system_clock::now().time_since_epoch().count();
    setenv(
        "VANTOR_REGISTRY_SANDBOX",
        ("Software\\VantorTests\\" + std::to_string(getpid()) + "-" + std::to_string(now)).c_str(),
        1);
    ::testing::InitGoogleTest(&argc, argv);
    if (VantorTest::kWindows) {
        ::testing::UnitTest::GetInstance()->listeners().Append(new FreshConfigurationPerTest);
    }
    return RUN_ALL_TESTS();
}
