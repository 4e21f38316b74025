// Loading libraries by the engine's names: ".dll" to ".so", bare names beside the executable.
#include <gtest/gtest.h>

#include "platform/ExecutablePath.h"
#include "platform/Module.h"
#include "tests/platform/fixture/Answer.h"
#include "tests/support/TestSupport.h"

namespace {

using ModuleFixture::Answer;
using GetInterfaceFunction = void* (*)();

// Checks how library names turn into shared object paths, that a loaded plugin can be called, and
// that failures come back as null or false with a text in ModuleError. ExecutableFolder supplies
// the expected folder with its final slash, so a bare name can be appended directly; a path
// without a slash gives an empty string, because npos + 1 wraps to 0.
std::string ExecutableFolder() {
    const std::string exe = Platform::ExecutablePath();
    return exe.substr(0, exe.rfind('/') + 1);
}

TEST(ModuleTest, NamesMapToSharedObjectsBesideTheExecutable) {
    struct Case {
        std::string name;
        std::string expected;
    };
    const std::string here = ExecutableFolder();
    // The ending is matched without regard to case, but the stem keeps its own: GFXMAIN.DLL
    // becomes GFXMAIN.so. A name with a folder is not moved beside the executable; only its
    // backslash and ending change.
    const Case cases[] = {
        {"gfxmain.dll", here + "gfxmain.so"},   {"GFXMAIN.DLL", here + "GFXMAIN.so"},
        {"ctlmain", here + "ctlmain.so"},       {"tunemain.so", here + "tunemain.so"},
        {"/opt/x\\plug.dll", "/opt/x/plug.so"}, {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Platform::ModuleFilePath(c.name), c.expected) << c.name;
    }
}

TEST(ModuleTest, LoadsAPluginAndCallsItsEntryPoint) {
    // The fixture sits beside the test executable; the engine's name for it ends in ".dll".
    for (const std::string& name :
         {std::string("fixtureplugin.dll"), std::string("FixturePlugin.DLL"),
          std::string(VANTOR_FIXTURE_PLUGIN)}) {
        Platform::ModulePtr module(Platform::LoadLibrary(name));
        ASSERT_TRUE(module) << name << ": " << Platform::ModuleError();
        // The symbol comes back untyped, so the cast must match the plugin's real signature. The
        // module has to stay loaded while entry and its object are in use.
        auto entry = reinterpret_cast<GetInterfaceFunction>(
            Platform::GetProcAddress(module.get(), "GetInterface"));
        ASSERT_NE(entry, nullptr) << Platform::ModuleError();
        EXPECT_EQ(static_cast<Answer*>(entry())->Value(), 42);
    }
}

TEST(ModuleTest, MissingLibraryOrSymbolIsAResultWithAReason) {
    EXPECT_EQ(Platform::LoadLibrary("doesnotexist.dll"), nullptr);
    // The reason names the mapped file, ending in .so, and not the name that was asked for.
    EXPECT_NE(Platform::ModuleError().find("doesnotexist.so"), std::string::npos)
        << Platform::ModuleError();
    EXPECT_EQ(Platform::LoadLibrary(""), nullptr);
    EXPECT_FALSE(Platform::ModuleError().empty());

    // A file that is no library.
    const std::string junk = VantorTest::MakeScratchDir("modules") + "junk.so";
    ASSERT_TRUE(VantorTest::WriteFileBytes(junk, "not an ELF file"));
    EXPECT_EQ(Platform::LoadLibrary(junk), nullptr);
    EXPECT_FALSE(Platform::ModuleError().empty());

    Platform::ModulePtr module(Platform::LoadLibrary("fixtureplugin.dll"));
    ASSERT_TRUE(module);
    EXPECT_EQ(Platform::GetProcAddress(module.get(), "NoSuchEntry"), nullptr);
    EXPECT_NE(Platform::ModuleError().find("NoSuchEntry"), std::string::npos);
    EXPECT_EQ(Platform::GetProcAddress(nullptr, "GetInterface"), nullptr);
    EXPECT_FALSE(Platform::FreeLibrary(nullptr));
}

TEST(ModuleTest, ProcessModuleFindsOwnSymbols) {
    EXPECT_NE(Platform::GetProcessModule(), nullptr);
    // malloc normally lives in the C library, so the process handle must also search the libraries
    // loaded with the program.
    EXPECT_NE(Platform::GetProcAddress(Platform::GetProcessModule(), "malloc"), nullptr);
}

}  // namespace
