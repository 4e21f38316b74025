// The options screen in whole-game runs of the real executable with the real plug-ins: a
// recorded tape changes every setting and goes back to the title; the next start, with the
// same player settings, shows them all restored (the same picture of the screen). Under Xvfb
// the real window is driven with xdotool: drag the volume slider, click full screen, go back
// and start a game with fire.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "graphics/ImageData.h"
#include "graphics/formats/FormatTGA.h"
#include "platform/Process.h"
#include "tests/support/TestSupport.h"

namespace {

const std::string kBin = SKYREND_BIN_DIR;
const std::string kFixtures = OPTIONS_FIXTURES;

using VantorTest::Installed;
using VantorTest::ShellQuote;

using RunResult = VantorTest::ProgramRun;

// Skyrend headless with the player settings in `config`.
RunResult RunGame(const std::string& config, const std::vector<std::string>& arguments) {
    return VantorTest::RunHeadless(kBin + "/Skyrend", arguments, {"XDG_CONFIG_HOME=" + config});
}

std::unique_ptr<Tamb::Graphic::ImageData> TakeShot(const std::string& prefix, int frame) {
    const std::string path = kBin + "/" + prefix + std::to_string(frame) + ".tga";
    const std::string bytes = VantorTest::ReadFileBytes(path);
    std::remove(path.c_str());
    return bytes.empty() ? nullptr
                         : Tamb::Graphic::CFormatTGA::Decode(
                               reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// Pixels that differ by more than the 16-bit colour's rounding.
int Differing(const Tamb::Graphic::ImageData& a, const Tamb::Graphic::ImageData& b) {
    int count = 0;
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            const std::uint32_t p = a.GetPixel(x, y);
            const std::uint32_t q = b.GetPixel(x, y);
            for (int shift : {0, 8, 16}) {
                if (std::abs(static_cast<int>((p >> shift) & 0xFF) -
                             static_cast<int>((q >> shift) & 0xFF)) > 8) {
                    ++count;
                    break;
                }
            }
        }
    }
    return count;
}

// The player settings as stored: the registry stand-in's files under the folder.
std::string SettingsFileText(const std::string& config) {
    int exitCode = -1;
    const std::string list = VantorTest::MakeScratchDir("options-list") + "files";
    Platform::RunProgram(
        {"sh", "-c", "find " + ShellQuote(config) + " -type f -exec cat {} + >" + ShellQuote(list)},
        "", &exitCode);
    return VantorTest::ReadFileBytes(list);
}

// The stored value's first byte (volumes and switches fit in it); -1 when absent.
int StoredByte(const std::string& settings, const std::string& name) {
    const std::string key = "=" + name + " ";
    const std::size_t at = settings.find(key);
    if (at == std::string::npos || at + key.size() + 2 > settings.size()) {
        return -1;
    }
    return static_cast<int>(std::strtol(settings.substr(at + key.size(), 2).c_str(), nullptr, 16));
}

bool HasText(const std::string& settings, const std::string& name, const std::string& value) {
    std::string hex;
    char digits[3];
    for (unsigned char c : value) {
        std::snprintf(digits, sizeof digits, "%02x", c);
        hex += digits;
    }
    return settings.find("=" + name + " " + hex) != std::string::npos;
}

constexpr int kChangedShot = 128;
constexpr int kReopenedShot = 45;

TEST(OptionsWholeGame, EverySettingChangedIsRestoredAtTheNextStart) {
    const std::string config = VantorTest::MakeScratchDir("options-config");
    const RunResult first = RunGame(
        config, {"--seed", "5", "--fixed-clock", "--replay", kFixtures + "/change-everything.tape",
                 "--frames", "170", "--renderer", "basic", "--report", "--shot-prefix",
                 "options-a-", "--shot-at", std::to_string(kChangedShot)});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    // Escape on the options screen went back to the title instead of quitting.
    EXPECT_NE(first.out.find("title\nframe 170: quit\n"), std::string::npos) << first.out;
    const auto changed = TakeShot("options-a-", kChangedShot);
    ASSERT_NE(changed, nullptr) << first.out;

    const std::string settings = SettingsFileText(config);
    EXPECT_EQ(StoredByte(settings, "FX.Volume"), 80) << settings;
    EXPECT_EQ(StoredByte(settings, "Music.Volume"), 70) << settings;
    EXPECT_EQ(StoredByte(settings, "Window.FullScreen"), 1) << settings;
    EXPECT_TRUE(HasText(settings, "Language", "de")) << settings;
    const bool accelerated = HasText(settings, "Renderer", "accelerated");
    EXPECT_TRUE(accelerated || HasText(settings, "Renderer", "basic")) << settings;

    // Started again without a renderer on the command line: the stored one, the stored
    // volumes, full screen and German, the very same screen.
    const RunResult second = RunGame(
        config, {"--seed", "5", "--fixed-clock", "--replay", kFixtures + "/open-options.tape",
                 "--frames", "50", "--report", "--shot-prefix", "options-b-", "--shot-at",
                 std::to_string(kReopenedShot)});
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_NE(second.out.find(accelerated ? "renderer: accelerated" : "renderer: basic"),
              std::string::npos)
        << second.out;
    const auto reopened = TakeShot("options-b-", kReopenedShot);
    ASSERT_NE(reopened, nullptr) << second.out;
    ASSERT_EQ(reopened->Width(), changed->Width());
    ASSERT_EQ(reopened->Height(), changed->Height());
    EXPECT_EQ(Differing(*changed, *reopened), 0);

    // A player without stored settings sees another screen (the defaults, in English).
    const RunResult fresh =
        RunGame(VantorTest::MakeScratchDir("options-fresh"),
                {"--seed", "5", "--fixed-clock", "--replay", kFixtures + "/open-options.tape",
                 "--frames", "50", "--renderer", "basic", "--shot-prefix", "options-c-",
                 "--shot-at", std::to_string(kReopenedShot)});
    ASSERT_EQ(fresh.exitCode, 0) << fresh.err;
    const auto defaults = TakeShot("options-c-", kReopenedShot);
    ASSERT_NE(defaults, nullptr);
    EXPECT_GT(Differing(*changed, *defaults), 500);
}

TEST(OptionsWholeGame, ADamagedSettingsFileGivesTheDefaultsAndIsKept) {
    const std::string config = VantorTest::MakeScratchDir("options-damaged");
    // Find where the settings live by storing them once.
    RunGame(config,
            {"--seed", "5", "--fixed-clock", "--replay", kFixtures + "/change-everything.tape",
             "--frames", "170", "--renderer", "basic"});
    std::string path;
    int exitCode = -1;
    const std::string list = VantorTest::MakeScratchDir("options-where") + "path";
    Platform::RunProgram(
        {"sh", "-c",
         "find " + ShellQuote(config) + " -type f | head -n 1 | tr -d '\\n' >" + ShellQuote(list)},
        "", &exitCode);
    path = VantorTest::ReadFileBytes(list);
    ASSERT_FALSE(path.empty());
    const std::string damaged = "VantorRegistry 1\nV 4 =FX.Volume zz\n\x01\x02garbage";
    ASSERT_TRUE(VantorTest::WriteFileBytes(path, damaged));
    const RunResult run = RunGame(
        config, {"--seed", "5", "--fixed-clock", "--replay", kFixtures + "/open-options.tape",
                 "--frames", "50", "--renderer", "basic", "--shot-prefix", "options-d-",
                 "--shot-at", std::to_string(kReopenedShot)});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(TakeShot("options-d-", kReopenedShot), nullptr);
    EXPECT_EQ(VantorTest::ReadFileBytes(path), damaged) << "not overwritten without a change";
}

// The real window: O opens the options, the sound volume's knob is dragged from 100 to about
// half, a click on the check box goes full screen, Escape goes back, fire starts a game and
// Escape quits. The settings file holds what was set.
TEST(OptionsWholeGameXvfb, DragTheVolumeGoFullScreenBackAndPlay) {
    if (!Installed("xvfb-run") || !Installed("xdotool")) {
        GTEST_SKIP() << "xvfb-run or xdotool is not installed";
    }
    const std::string folder = VantorTest::MakeScratchDir("options-xvfb");
    const std::string script =
        "cd " + ShellQuote(folder) +
        " || exit 1; export XDG_CONFIG_HOME=\"$PWD/config\" SDL_VIDEODRIVER=x11 "
        "SDL_AUDIODRIVER=dummy; timeout 60 " +
        ShellQuote(kBin + "/Skyrend") +
        " --renderer basic --report >out 2>err & game=$!; "
        "id=$(xdotool search --sync --onlyvisible --name '^Skyrend$' | head -n 1); "
        "xdotool windowfocus --sync \"$id\" >/dev/null 2>&1; sleep 1; "
        "xdotool key o; sleep 1; "
        // The sound volume's knob sits at the track's right end (x 534-541, y 146-165).
        "xdotool mousemove --window \"$id\" 538 156; sleep 0.3; xdotool mousedown 1; sleep 0.3; "
        "xdotool mousemove --window \"$id\" 480 156; sleep 0.3; "
        "xdotool mousemove --window \"$id\" 430 157; sleep 0.3; xdotool mouseup 1; sleep 0.5; "
        // The full screen check box (x 326-341, y 228-243).
        "xdotool mousemove --window \"$id\" 334 236; sleep 0.3; xdotool click 1; sleep 1.5; "
        "xdotool key Escape; sleep 1; xdotool key space; sleep 1; xdotool key Escape; "
        "wait $game; echo $? >code";
    int exitCode = -1;
    ASSERT_TRUE(Platform::RunProgram(
        {"timeout", "120", "xvfb-run", "-a", "-s", "-screen 0 1024x768x24", "sh", "-c", script}, "",
        &exitCode));
    const std::string out = VantorTest::ReadFileBytes(folder + "out");
    EXPECT_EQ(VantorTest::ReadFileBytes(folder + "code"), "0\n")
        << out << VantorTest::ReadFileBytes(folder + "err");
    EXPECT_NE(out.find("game started"), std::string::npos) << out;
    const std::string settings = SettingsFileText(folder + "config");
    const int volume = StoredByte(settings, "FX.Volume");
    EXPECT_GT(volume, 30) << settings;
    EXPECT_LT(volume, 70) << settings;
    EXPECT_EQ(StoredByte(settings, "Window.FullScreen"), 1) << settings;
}

}  // namespace
