/*
 * Checks how the data folder is derived from the executable's path, and that AppPath puts its
 * formatted text after that folder.
 */
#include "core/AppPath.h"

#include <gtest/gtest.h>

#include "platform/ExecutablePath.h"

namespace {

TEST(AppPath, DataFolderRule) {
    struct Case {
        const char* exe;
        const char* folder;
    };
    // The last folder is dropped if its name ends in Release or Debug in the spellings listed, so
    // PreRelease goes too. Only one level goes: Release/Debug leaves Release. A bare file name
    // gives "./".
    const Case cases[] = {
        {"/games/sky/Release/skyrend", "/games/sky/"},
        {"/games/sky/release/skyrend", "/games/sky/"},
        {"/games/sky/RELEASE/skyrend", "/games/sky/"},
        {"/games/sky/Debug/skyrend", "/games/sky/"},
        {"/games/sky/debug/Release/skyrend", "/games/sky/"},
        {"/games/sky/Release/Debug/skyrend", "/games/sky/Release/"},
        {"/games/sky/bin/skyrend", "/games/sky/bin/"},
        {"/games/sky/PreRelease/skyrend", "/games/sky/"},
        {"/games/sky/NoDebug/skyrend", "/games/sky/"},
        {"/Release/skyrend", "/"},
        {"skyrend", "./"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Tamb::DataFolderFromExecutable(c.exe), c.folder) << c.exe;
    }
}

TEST(AppPath, FormatsAfterTheDataFolder) {
    // Computed from the running test's own path, so the expectation holds wherever the binary is
    // built.
    const std::string folder = Tamb::DataFolderFromExecutable(Platform::ExecutablePath());
    EXPECT_EQ(std::string(AppPath("shot%d.tga", 3)), folder + "shot3.tga");
    EXPECT_EQ(std::string(AppPath("%s", "vantor.cfg")), folder + "vantor.cfg");
}

}  // namespace
