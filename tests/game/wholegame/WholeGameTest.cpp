// Whole-game runs of the real executable with the real plug-ins on SDL's headless drivers: a
// recorded game from the title through a game over back to the title, checked through the
// game's report and screenshots; the same run again and with the other renderer; the demo
// pilot; wrong options. Under Xvfb (when xvfb-run and xdotool exist) the real window is driven
// with xdotool.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "graphics/ImageData.h"
#include "graphics/formats/FormatTGA.h"
#include "platform/Process.h"
#include "tests/support/TestSupport.h"

namespace {

const std::string kBin = SKYREND_BIN_DIR;
const std::string kTape = std::string(SKYREND_FIXTURES) + "/title-game-title.tape";

struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// Runs Skyrend headless with the arguments; stdout and stderr are kept.
RunResult RunGame(const std::vector<std::string>& arguments, const std::string& prefix = "env") {
    const std::string folder = VantorTest::MakeScratchDir("run");
    std::string command =
        prefix + " SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + Quote(kBin + "/Skyrend");
    for (const std::string& argument : arguments) {
        command += " " + Quote(argument);
    }
    command += " >" + Quote(folder + "out") + " 2>" + Quote(folder + "err");
    RunResult result;
    EXPECT_TRUE(Platform::RunProgram({"sh", "-c", command}, "", &result.exitCode)) << command;
    result.out = VantorTest::ReadFileBytes(folder + "out");
    result.err = VantorTest::ReadFileBytes(folder + "err");
    return result;
}

// The report without the renderer's name, which differs between renderers.
std::string GameLines(const std::string& out) {
    std::string lines;
    std::size_t start = 0;
    while (start < out.size()) {
        const std::size_t end = std::min(out.find('\n', start), out.size());
        const std::string line = out.substr(start, end - start);
        if (line.rfind("frame ", 0) == 0) {
            lines += line + "\n";
        }
        start = end + 1;
    }
    return lines;
}

std::unique_ptr<Tamb::Graphic::ImageData> LoadShot(const std::string& prefix, int frame) {
    const std::string path = kBin + "/" + prefix + std::to_string(frame) + ".tga";
    const std::string bytes = VantorTest::ReadFileBytes(path);
    std::remove(path.c_str());
    if (bytes.empty()) {
        return nullptr;
    }
    return Tamb::Graphic::CFormatTGA::Decode(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                             bytes.size());
}

// Pixels of about the colour in the band of rows [top, top + height).
int CountColour(const Tamb::Graphic::ImageData& image, int top, int height, std::uint32_t colour) {
    int count = 0;
    for (int y = top; y < top + height && y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            const std::uint32_t pixel = image.GetPixel(x, y);
            bool near = true;
            for (int shift : {0, 8, 16}) {
                const int a = static_cast<int>((pixel >> shift) & 0xFF);
                const int b = static_cast<int>((colour >> shift) & 0xFF);
                near = near && std::abs(a - b) <= 16;
            }
            count += near ? 1 : 0;
        }
    }
    return count;
}

// The frames of the recorded game at which something can be seen.
constexpr int kTitleShot = 10;
constexpr int kPlayShot = 100;
constexpr int kGameOverShot = 240;
constexpr int kBackShot = 330;
constexpr int kFrames = 340;

std::vector<std::string> ReplayArguments(const std::string& renderer, const std::string& prefix) {
    return {"--seed",
            "20261216",
            "--fixed-clock",
            "--replay",
            kTape,
            "--frames",
            std::to_string(kFrames),
            "--renderer",
            renderer,
            "--report",
            "--shot-prefix",
            prefix,
            "--shot-at",
            std::to_string(kTitleShot) + "," + std::to_string(kPlayShot) + "," +
                std::to_string(kGameOverShot) + "," + std::to_string(kBackShot)};
}

TEST(WholeGame, ReplayGoesFromTheTitleThroughAGameAndBack) {
    const RunResult run = RunGame(ReplayArguments("basic", "wholegame-a-"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string lines = GameLines(run.out);
    // The order of events, whatever the exact frames.
    EXPECT_TRUE(
        std::regex_search(lines, std::regex("^frame [0-9]+: title\nframe [0-9]+: game started\n"
                                            "(frame [0-9]+: score [0-9]+\n)+"
                                            "frame [0-9]+: game over, score [1-9][0-9]*\n"
                                            "frame [0-9]+: title\nframe 340: quit\n$")))
        << lines;

    const auto title = LoadShot("wholegame-a-", kTitleShot);
    const auto play = LoadShot("wholegame-a-", kPlayShot);
    const auto over = LoadShot("wholegame-a-", kGameOverShot);
    const auto back = LoadShot("wholegame-a-", kBackShot);
    ASSERT_TRUE(title && play && over && back) << run.out << run.err;
    EXPECT_EQ(title->Width(), 640);
    EXPECT_EQ(title->Height(), 480);

    // Title: yellow "SKYREND", cyan "PRESS BUTTON TO PLAY", no score.
    EXPECT_GT(CountColour(*title, 130, 16, 0xFFFF00), 50);
    EXPECT_GT(CountColour(*title, 330, 16, 0x00FFFF), 50);
    EXPECT_EQ(CountColour(*title, 0, 20, 0x00FF00), 0);
    // Play: the green score at the top, no title.
    EXPECT_GT(CountColour(*play, 2, 16, 0x00FF00), 50);
    EXPECT_EQ(CountColour(*play, 330, 16, 0x00FFFF), 0);
    // Game over: yellow "GAME OVER" with the score still shown.
    EXPECT_GT(CountColour(*over, 230, 16, 0xFFFF00), 50);
    EXPECT_GT(CountColour(*over, 2, 16, 0x00FF00), 50);
    // Back on the title.
    EXPECT_GT(CountColour(*back, 130, 16, 0xFFFF00), 50);
    EXPECT_EQ(CountColour(*back, 0, 20, 0x00FF00), 0);
}

TEST(WholeGame, SameSeedAndInputGiveTheSameRun) {
    const RunResult first = RunGame(ReplayArguments("basic", "wholegame-b1-"));
    const RunResult second = RunGame(ReplayArguments("basic", "wholegame-b2-"));
    ASSERT_EQ(first.exitCode, 0) << first.err;
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(GameLines(first.out), GameLines(second.out));
    for (int frame : {kTitleShot, kPlayShot, kGameOverShot, kBackShot}) {
        const auto a = LoadShot("wholegame-b1-", frame);
        const auto b = LoadShot("wholegame-b2-", frame);
        ASSERT_TRUE(a && b) << frame;
        ASSERT_EQ(a->LineImageSize(), b->LineImageSize());
        bool same = true;
        for (int y = 0; y < a->Height() && same; ++y) {
            same = std::equal(a->Row(y), a->Row(y) + a->LineSize(), b->Row(y));
        }
        EXPECT_TRUE(same) << "frame " << frame;
    }
}

TEST(WholeGame, BothRenderersDrawTheSameGame) {
    const RunResult basic = RunGame(ReplayArguments("basic", "wholegame-c1-"));
    const RunResult accelerated = RunGame(ReplayArguments("accelerated", "wholegame-c2-"));
    ASSERT_EQ(basic.exitCode, 0) << basic.err;
    ASSERT_EQ(accelerated.exitCode, 0) << accelerated.err;
    EXPECT_EQ(GameLines(basic.out), GameLines(accelerated.out));
    const bool fellBack = accelerated.out.find("renderer: accelerated") == std::string::npos;
    for (int frame : {kTitleShot, kPlayShot, kGameOverShot, kBackShot}) {
        const auto a = LoadShot("wholegame-c1-", frame);
        const auto b = LoadShot("wholegame-c2-", frame);
        ASSERT_TRUE(a && b) << frame;
        ASSERT_EQ(a->Width(), b->Width());
        ASSERT_EQ(a->Height(), b->Height());
        // 16-bit colour keeps 5 or 6 bits a channel.
        int differing = 0;
        for (int y = 0; y < a->Height(); ++y) {
            for (int x = 0; x < a->Width(); ++x) {
                const std::uint32_t p = a->GetPixel(x, y);
                const std::uint32_t q = b->GetPixel(x, y);
                for (int shift : {0, 8, 16}) {
                    if (std::abs(static_cast<int>((p >> shift) & 0xFF) -
                                 static_cast<int>((q >> shift) & 0xFF)) > 8) {
                        ++differing;
                        break;
                    }
                }
            }
        }
        EXPECT_EQ(differing, 0) << "frame " << frame << " differs in " << differing << " pixels"
                                << (fellBack ? " (accelerated fell back)" : "");
    }
    if (fellBack) {
        GTEST_SKIP() << "the accelerated renderer could not start here; compared the basic "
                        "renderer with itself\n"
                     << accelerated.out;
    }
}

TEST(WholeGame, DemoPilotPlaysByItself) {
    const RunResult run = RunGame({"--demo", "--seed", "7", "--fixed-clock", "--frames", "600",
                                   "--report", "--renderer", "basic"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string lines = GameLines(run.out);
    EXPECT_NE(lines.find(": game started"), std::string::npos) << lines;
    EXPECT_TRUE(std::regex_search(lines, std::regex(": score [0-9]{2,}"))) << lines;
    EXPECT_EQ(lines, GameLines(RunGame({"--demo", "--seed", "7", "--fixed-clock", "--frames", "600",
                                        "--report", "--renderer", "basic"})
                                   .out));
}

TEST(WholeGame, RecordingThenReplayingGivesTheSameGame) {
    const std::string folder = VantorTest::MakeScratchDir("record");
    const std::vector<std::string> common = {"--seed", "11",       "--fixed-clock", "--frames",
                                             "400",    "--report", "--renderer",    "basic"};
    std::vector<std::string> record = common;
    record.insert(record.end(), {"--demo", "--record", folder + "demo.tape"});
    const RunResult recorded = RunGame(record);
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    std::vector<std::string> replay = common;
    replay.insert(replay.end(), {"--replay", folder + "demo.tape"});
    const RunResult replayed = RunGame(replay);
    ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
    EXPECT_NE(GameLines(recorded.out).find("game started"), std::string::npos);
    EXPECT_EQ(GameLines(replayed.out), GameLines(recorded.out));
}

TEST(WholeGame, WrongOptionsAndFilesGetAClearMessage) {
    const struct {
        std::vector<std::string> arguments;
        int exitCode;
        const char* stream;
        const char* text;
    } cases[] = {
        {{"--bogus"}, 2, "err", "unknown option --bogus"},
        {{"--frames"}, 2, "err", "--frames needs a value"},
        {{"--replay", "/nonexistent/skyrend.tape"}, 2, "err", "cannot read"},
        {{"--record", "/nonexistent/folder/skyrend.tape"}, 2, "err", "cannot write"},
        {{"--help"}, 0, "out", "Usage: Skyrend"},
    };
    for (const auto& c : cases) {
        const RunResult run = RunGame(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.text;
        const std::string& text = std::string(c.stream) == "err" ? run.err : run.out;
        EXPECT_NE(text.find(c.text), std::string::npos) << text;
    }
}

// The real window on an X server: fire (Space) on the title starts a game, Escape quits with
// exit code 0.
TEST(WholeGameXvfb, FireStartsAGameAndEscapeQuits) {
    if (!VantorTest::Installed("xvfb-run") || !VantorTest::Installed("xdotool")) {
        GTEST_SKIP() << "xvfb-run or xdotool is not installed";
    }
    const std::string folder = VantorTest::MakeScratchDir("xvfb");
    const std::string script = "cd " + Quote(folder) +
                               " || exit 1; SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy timeout 60 " +
                               Quote(kBin + "/Skyrend") +
                               " --report >out 2>err & game=$!; "
                               "xdotool search --sync --onlyvisible --name '^Skyrend$' windowfocus "
                               "--sync >/dev/null 2>&1; "
                               "sleep 1; xdotool key space; sleep 1; xdotool key Escape; "
                               "wait $game; echo $? >code";
    int exitCode = -1;
    ASSERT_TRUE(Platform::RunProgram({"timeout", "90", "xvfb-run", "-a", "sh", "-c", script}, "",
                                     &exitCode));
    EXPECT_EQ(exitCode, 0);
    const std::string out = VantorTest::ReadFileBytes(folder + "out");
    EXPECT_EQ(VantorTest::ReadFileBytes(folder + "code"), "0\n")
        << out << VantorTest::ReadFileBytes(folder + "err");
    EXPECT_NE(out.find("game started"), std::string::npos) << out;
    EXPECT_NE(out.find("quit"), std::string::npos) << out;
}

}  // namespace
