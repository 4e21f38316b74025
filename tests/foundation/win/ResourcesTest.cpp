// Resources compiled into the test executable and into a library: string tables per language,
// version information and binary data, read back through CWinUtils.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/win/VersionResource.h"
#include "foundation/win/WinUtils.h"
#include "foundation/win/Wnd.h"
#include "platform/ExecutablePath.h"
#include "platform/Module.h"
#include "platform/Process.h"
#include "tests/support/TestSupport.h"

namespace {

namespace WinUtils = Tamb::CWinUtils;

// Sets LC_ALL for the test and restores it afterwards.
class Locale {
public:
    // The old value has to be copied before setenv, which may make the pointer from getenv
    // invalid. The flag tells a variable that was not set from one that was set to an empty text.
    explicit Locale(const char* value) {
        if (const char* old = std::getenv("LC_ALL")) {
            old_ = old;
            had_ = true;
        }
        setenv("LC_ALL", value, 1);
    }
    // Runs at the end of each block, so the next locale starts from the original environment, even
    // when an assertion leaves the test early.
    ~Locale() {
        if (had_) {
            setenv("LC_ALL", old_.c_str(), 1);
        } else {
            unsetenv("LC_ALL");
        }
    }

private:
    std::string old_;
    bool had_ = false;
};

TEST(ResourcesTest, StringsReadBackPerLanguage) {
    struct Case {
        unsigned id;
        Platform::LANGID language;
        std::string expected;
    };
    // String tables are stored in blocks of 16 ids, so 1, 17 and 40 lie in three different blocks.
    // This function looks in the given language only, without falling back to the neutral one, so
    // 40 is empty for 0x0407.
    const Case cases[] = {
        {1, 0x0000, "Start"},
        {17, 0x0000, "Quit"},  // second block
        {40, 0x0000, "Only neutral"},
        {1, 0x0407, "Spiel starten"},
        // UTF-16 becomes ISO-8859-1; the euro sign has no place there.
        {17, 0x0407,
         "Beenden \xFC"
         "ber Men\xFC ?"},
        {40, 0x0407, ""},  // no such block in German
        {2, 0x0000, ""},   // an empty slot of an existing block
        {1, 0x040C, ""},   // a language without strings
        {65535, 0x0000, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WinUtils::LoadStringForLanguage(c.id, c.language), c.expected)
            << c.id << " in " << c.language;
    }
}

TEST(ResourcesTest, LoadStringTakesTheUsersLanguageThenTheNeutralOne) {
    {
        Locale german("de_AT.UTF-8");
        // 0x0C07 has the same primary language as 0x0407 (7 in the low ten bits) but a different
        // sublanguage, 3 instead of 1. The lookup does not go from one to the other, which is why
        // string 1 is not the German text.
        EXPECT_EQ(Platform::GetUserDefaultLangID(), 0x0C07);
        // Austrian German has no table of its own here: the neutral one answers.
        EXPECT_EQ(WinUtils::LoadString(1), "Start");
    }
    {
        Locale german("de_DE.UTF-8");
        EXPECT_EQ(WinUtils::LoadString(1), "Spiel starten");
        // The fallback is decided for each string: German has a table, but no string 40 in it.
        EXPECT_EQ(WinUtils::LoadString(40), "Only neutral");
    }
    {
        // English has an empty string 17, which falls back to the neutral one.
        Locale english("en_US.UTF-8");
        EXPECT_EQ(WinUtils::LoadString(17), "Quit");
    }
    {
        // The "C" locale names no language, so the search starts and ends with the neutral table.
        Locale plain("C");
        EXPECT_EQ(Platform::GetUserDefaultLangID(), Platform::LANG_NEUTRAL);
        EXPECT_EQ(WinUtils::LoadString(1), "Start");
    }
}

TEST(ResourcesTest, ModuleVersionComesFromTheLastTranslation) {
    // A negative start value cannot be mistaken for a number read from the resource.
    int a = -1;
    int b = -1;
    int c = -1;
    int d = -1;
    ASSERT_TRUE(WinUtils::GetModuleVersion(nullptr, "#1", &a, &b, &c, &d));
    // "2, 5, 17, 300": spaces removed, comma-separated, the German pair is listed last.
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 5);
    EXPECT_EQ(c, 17);
    EXPECT_EQ(d, 300);
    // The texts come from the same last translation as the numbers above. A key that it does not
    // have gives an empty string, not an error.
    EXPECT_EQ(WinUtils::GetModuleVersionString(nullptr, "ProductName"), "Zweites");
    EXPECT_EQ(WinUtils::GetModuleVersionString(nullptr, "NoSuchKey"), "");
    // There is no version resource under this name, so the call fails.
    EXPECT_FALSE(WinUtils::GetModuleVersion(nullptr, "#2", &a, &b, &c, &d));
}

TEST(ResourcesTest, FileVersionTextsSplitIntoFourNumbers) {
    struct Case {
        std::string text;
        std::vector<int> expected;  // a, b, c, d; -1: left alone
    };
    // Point and comma both separate, with spaces around them allowed, and text after the fourth
    // number is ignored. The case with the zero byte needs an explicit length of 4; the byte is
    // passed over, so the 3 after it is still found.
    const Case cases[] = {
        {"1.2.3.4", {1, 2, 3, 4}},
        {"1, 2, 3, 4", {1, 2, 3, 4}},
        {"5,0,2180,1", {5, 0, 2180, 1}},
        {"1 . 2 . 3", {1, 2, 3, -1}},
        {"7.1", {7, 1, -1, -1}},
        {"1.2.3.4.5", {1, 2, 3, 4}},  // the rest "4.5" reads as 4
        {"6.0.2900.2180 (xpsp_sp2_rtm.040803-2158)", {6, 0, 2900, 2180}},
        {std::string("2\0.3", 4), {2, 3, -1, -1}},
        {"", {-1, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        // Filled with -1 so that numbers missing from the text can be told from a 0 that was read.
        std::vector<int> got(4, -1);
        WinUtils::SplitFileVersion(c.text, &got[0], &got[1], &got[2], &got[3]);
        EXPECT_EQ(got, c.expected) << c.text;
    }
    // Each output may be null, so a caller can ask for only some of the numbers.
    WinUtils::SplitFileVersion("1.2.3.4", nullptr, nullptr, nullptr, nullptr);
}

TEST(ResourcesTest, FileVersionOfTheExecutableAndOfOtherFiles) {
    std::uint32_t high = 0;
    std::uint32_t low = 0;
    EXPECT_EQ(WinUtils::GetFileVersion(Platform::ExecutablePath().c_str(), &high, &low),
              WinUtils::S_OK);
    EXPECT_EQ(high, 0x00010002u);
    EXPECT_EQ(low, 0x00030004u);
    // A file without version information is a plain failure, while null pointers are reported as
    // wrong arguments. The last call uses the same file as this one and shows that the arguments
    // are checked first.
    EXPECT_EQ(WinUtils::GetFileVersion("/bin/sh", &high, &low), WinUtils::E_FAIL);
    EXPECT_EQ(WinUtils::GetFileVersion(nullptr, &high, &low), WinUtils::E_INVALIDARG);
    EXPECT_EQ(WinUtils::GetFileVersion("/bin/sh", nullptr, &low), WinUtils::E_INVALIDARG);
}

TEST(ResourcesTest, BinaryResourcesOfTheExecutableAndOfALibrary) {
    // The length is given because the data holds a zero byte after "VANTOR"; six letters and four
    // bytes make 10.
    const std::string expected("VANTOR\x00\x01\x02\xff", 10);
    // Sizes the string from the stream and returns it by value, so the result does not depend on
    // the stream any more.
    auto read = [](Tamb::IO::MemoryStream& stream) {
        std::string bytes(static_cast<std::size_t>(stream.GetSize()), '\0');
        stream.ReadBlock(bytes.data(), bytes.size());
        return bytes;
    };
    auto own = WinUtils::LoadResourceStream(nullptr, "logo", "RCDATA");
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(read(*own), expected);
    // This resource is in the library only, and a null module means the executable alone. Loaded
    // libraries are not searched here.
    EXPECT_EQ(WinUtils::LoadResourceStream(nullptr, "PALETTE", "DATA"), nullptr);

    // Loading also records the library, which is what lets FindResourceModule find it below.
    Platform::HMODULE library = Tamb::CWnd::LoadResourceModule(VANTOR_SECOND_MODULE);
    ASSERT_NE(library, nullptr) << Platform::ModuleError();
    auto theirs = WinUtils::LoadResourceStream(library, "PALETTE", "DATA");
    ASSERT_NE(theirs, nullptr);
    EXPECT_EQ(read(*theirs), expected);
    // The recorded library is searched first, then the executable.
    EXPECT_EQ(Tamb::CWnd::FindResourceModule("PALETTE", "DATA"), library);
    // Null stands for the executable, the same value that was passed for it above. It is also the
    // answer for "PALETTE" once the library has been released.
    EXPECT_EQ(Tamb::CWnd::FindResourceModule("LOGO", "RCDATA"), nullptr);
    EXPECT_TRUE(Tamb::CWnd::FreeResourceModule(library));
    // The first call took the library off the record, so a second one has nothing to release and
    // says so.
    EXPECT_FALSE(Tamb::CWnd::FreeResourceModule(library));
    EXPECT_EQ(Tamb::CWnd::FindResourceModule("PALETTE", "DATA"), nullptr);
}

TEST(ResourcesTest, DamagedVersionInformationGivesNothing) {
    const Platform::ResourceEntry* entry =
        Platform::FindResource(nullptr, Platform::RT_VERSION, "#1");
    ASSERT_NE(entry, nullptr);
    // Every truncation of the real resource, read from a copy of exactly that size.
    for (std::size_t size = 0; size < entry->size; ++size) {
        const std::string copy(reinterpret_cast<const char*>(entry->data), size);
        const WinUtils::VersionResource resource(reinterpret_cast<const std::uint8_t*>(copy.data()),
                                                 copy.size());
        // The results are not compared, because a shortened resource may still hold readable
        // parts. The calls only have to cope with lengths inside the data that point beyond its
        // end.
        resource.Fixed();
        for (const auto& [language, codePage] : resource.Translations()) {
            resource.Text(language, codePage, "FileVersion");
        }
    }
    // Every length field in this block reads as its largest value, 0xFFFF or 65535 for 16 bits,
    // far more than the 64 bytes present.
    const std::string junk(64, '\xFF');
    const WinUtils::VersionResource resource(reinterpret_cast<const std::uint8_t*>(junk.data()),
                                             junk.size());
    EXPECT_FALSE(resource.Fixed());
    EXPECT_TRUE(resource.Translations().empty());
}

TEST(ResourcesTest, CompilerNamesTheLineOfABrokenDescription) {
    if (VantorTest::kWindows) {
        GTEST_SKIP()
            << "runs the host's resource compiler through sh; the Windows build uses the Linux one";
    }
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"strings 0x0407\n  1 \"open\n", "line 2: unterminated quoted text"},
        {"strings 0x0407\n  1 \"a\"\n", "line 2: missing end"},
        {"fileversion 1.2.3\n", "line 1: version must be four numbers"},
        {"strings 0x0407\n  x \"a\"\nend\n", "line 2: string id must be a number"},
        {"binary A B missing.bin\n", "line 1: cannot read"},
        {"fileversion 1.2.3.4\nbogus\n", "line 2: unknown or incomplete line: bogus"},
    };
    const std::string folder = VantorTest::MakeScratchDir("rescomp");
    for (const Case& c : cases) {
        ASSERT_TRUE(VantorTest::WriteFileBytes(folder + "bad.resources", c.text));
        std::string output;
        // RunProgram returns true once the program has run, even when it ends with an error, so
        // the exit code has to be checked separately.
        int exitCode = 0;
        // sh only redirects the tool's stderr into a file.
        ASSERT_TRUE(
            Platform::RunProgram({"/bin/sh", "-c", "\"$0\" \"$1\" \"$2\" 2>\"$3\"", VANTOR_RESCOMP,
                                  folder + "bad.resources", folder + "out.cpp", folder + "err.txt"},
                                 "", &exitCode));
        EXPECT_EQ(exitCode, 1) << c.text;
        EXPECT_NE(VantorTest::ReadFileBytes(folder + "err.txt").find(c.message), std::string::npos)
            << VantorTest::ReadFileBytes(folder + "err.txt");
        // A failed run must not leave half a source file behind that a later build step could pick
        // up.
        EXPECT_TRUE(VantorTest::ReadFileBytes(folder + "out.cpp").empty());
    }
}

}  // namespace
