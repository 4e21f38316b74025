// Entry point of every test executable: headless SDL and a private scratch home.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"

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
    setenv("VANTOR_REGISTRY_SANDBOX",
           ("Software\\VantorTests\\" + std::to_string(getpid())).c_str(), 1);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
