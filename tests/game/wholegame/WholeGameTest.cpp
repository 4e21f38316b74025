// Whole-game runs of the real executable with the real plug-ins on SDL's headless drivers: a
// recorded game from the title through a game over back to the title, checked through the
// game's report and screenshots; the same run again and with the other renderer; the demo
// pilot; wrong options. Under Xvfb (when xvfb-run and xdotool exist) the real window is driven
// with xdotool.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "graphics/ImageData.h"
#include "graphics/formats/FormatTGA.h"
#include "platform/Process.h"
#include "tests/support/TestSupport.h"

namespace {

const std::string kBin = SKYREND_BIN_DIR;
const std::string kTape = std::string(SKYREND_FIXTURES) + "/title-game-title.tape";

using RunResult = VantorTest::ProgramRun;

using VantorTest::ShellQuote;

struct RunSetup {
    std::string bin = kBin;  // the game's folder
    std::string configHome;  // the player's settings; a fresh folder when empty
    std::string audio = "dummy";
    bool leakCheck = true;                 // in the sanitizer build
    std::vector<std::string> environment;  // more settings, "NAME=value"
};

// Runs Skyrend headless with the arguments; stdout and stderr are kept. Every run has settings
// of its own unless the setup shares them, so a best score cannot leak from one run to another.
RunResult RunGame(const std::vector<std::string>& arguments, const RunSetup& setup = {}) {
    const std::string configHome =
        setup.configHome.empty() ? VantorTest::MakeScratchDir("config") : setup.configHome;
    std::vector<std::string> environment = setup.environment;
    environment.push_back("XDG_CONFIG_HOME=" + configHome);
    if (!setup.leakCheck) {
        const char* asan = std::getenv("ASAN_OPTIONS");
        environment.push_back(std::string("ASAN_OPTIONS=") + (asan != nullptr ? asan : "") +
                              ":detect_leaks=0");
    }
    return VantorTest::RunHeadless(setup.bin + "/Skyrend", arguments, environment, setup.audio);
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

// A game folder like the build's, without the named files (and with the files given written
// in place of the build's), so a run can miss a plug-in or find a broken asset. The executable
// is a copy, since it finds its data folder from its own path.
std::string GameFolder(const std::set<std::string>& missing,
                       const std::vector<std::pair<std::string, std::string>>& written = {}) {
    namespace fs = std::filesystem;
    const std::string folder = VantorTest::MakeScratchDir("game");
    std::set<std::string> skip = missing;
    for (const auto& file : written) {
        skip.insert(file.first);
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(kBin)) {
        const std::string name = entry.path().filename().string();
        if (skip.count(name) != 0) {
            continue;
        }
        if (name == "Skyrend") {
            fs::copy_file(entry.path(), folder + name);
        } else {
            fs::create_symlink(entry.path(), folder + name);
        }
    }
    for (const auto& [name, bytes] : written) {
        EXPECT_TRUE(VantorTest::WriteFileBytes(folder + name, bytes)) << name;
    }
    return folder;
}

std::unique_ptr<Tamb::Graphic::ImageData> LoadShot(const std::string& prefix, int frame,
                                                   const std::string& bin = kBin) {
    const std::string path = bin + "/" + prefix + std::to_string(frame) + ".tga";
    const std::string bytes = VantorTest::ReadFileBytes(path);
    std::remove(path.c_str());
    if (bytes.empty()) {
        return nullptr;
    }
    return Tamb::Graphic::CFormatTGA::Decode(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                             bytes.size());
}

// True when every channel of the pixel is within `tolerance` of the colour's.
bool Near(std::uint32_t pixel, std::uint32_t colour, int tolerance = 16) {
    for (int shift : {0, 8, 16}) {
        if (std::abs(static_cast<int>((pixel >> shift) & 0xFF) -
                     static_cast<int>((colour >> shift) & 0xFF)) > tolerance) {
            return false;
        }
    }
    return true;
}

// Pixels of about the colour in the band of rows [top, top + height).
int CountColour(const Tamb::Graphic::ImageData& image, int top, int height, std::uint32_t colour) {
    int count = 0;
    for (int y = top; y < top + height && y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            count += Near(image.GetPixel(x, y), colour) ? 1 : 0;
        }
    }
    return count;
}

// A sprite of the game's sheet as built: its pixels, 0 where the colour key leaves it open.
struct Sprite {
    int width = 0;
    int height = 0;
    int opaque = 0;
    std::vector<std::uint32_t> pixels;
};

// The image sections of the sheet "Sprites", by name, read from the asset project and the sheet
// the build put beside the game.
std::map<std::string, Sprite> LoadSprites() {
    std::map<std::string, Sprite> sprites;
    const std::string project = VantorTest::ReadFileBytes(kBin + "/Skyrend.assetproject");
    const std::string bytes = VantorTest::ReadFileBytes(kBin + "/gfx/sprites.tga");
    const auto sheet = Tamb::Graphic::CFormatTGA::Decode(
        reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    if (!sheet) {
        return sprites;
    }
    const std::regex section(
        "<Section Name='([^']+)' Image='Sprites' X='([0-9]+)' Y='([0-9]+)' W='([0-9]+)' "
        "H='([0-9]+)'/>");
    for (auto it = std::sregex_iterator(project.begin(), project.end(), section);
         it != std::sregex_iterator(); ++it) {
        const auto& m = *it;
        Sprite sprite;
        const int x0 = std::stoi(m[2]), y0 = std::stoi(m[3]);
        sprite.width = std::stoi(m[4]);
        sprite.height = std::stoi(m[5]);
        for (int y = 0; y < sprite.height; ++y) {
            for (int x = 0; x < sprite.width; ++x) {
                const std::uint32_t pixel = sheet->GetPixel(x0 + x, y0 + y) & 0xFFFFFF;
                sprite.pixels.push_back(pixel == 0xFF00FF ? 0 : pixel);
                sprite.opaque += pixel == 0xFF00FF ? 0 : 1;
            }
        }
        sprites[m[1]] = sprite;
    }
    return sprites;
}

// A screenshot's pixels as 0xRRGGBB, for the many look-ups of the sprite search.
struct Screen {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    explicit Screen(const Tamb::Graphic::ImageData& shot)
        : width(shot.Width()), height(shot.Height()) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                pixels.push_back(shot.GetPixel(x, y) & 0xFFFFFF);
            }
        }
    }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// Whether the sprite shows with its top-left corner at (left, top): at least three quarters of
// its opaque pixels that are on the screen (and a quarter of them at least) have its colours,
// so text drawn over a sprite or a sprite half off the top still counts.
bool Shows(const Screen& screen, const Sprite& sprite, int left, int top) {
    int visible = 0, wrong = 0;
    for (int y = 0; y < sprite.height; ++y) {
        for (int x = 0; x < sprite.width; ++x) {
            const std::uint32_t want =
                sprite.pixels[static_cast<std::size_t>(y * sprite.width + x)];
            if (want == 0) {
                continue;
            }
            if (screen.Inside(left + x, top + y)) {
                ++visible;
                wrong += Near(screen.At(left + x, top + y), want, 12) ? 0 : 1;
                if (wrong * 4 > sprite.opaque) {
                    return false;
                }
            }
        }
    }
    return visible * 4 >= sprite.opaque && wrong * 4 <= visible;
}

// How often the sprites whose names start with the prefix show anywhere on the screen.
int CountSprites(const Screen& screen, const std::map<std::string, Sprite>& sprites,
                 const std::string& prefix) {
    int count = 0;
    for (const auto& [name, sprite] : sprites) {
        if (name.rfind(prefix, 0) != 0) {
            continue;
        }
        for (int top = 1 - sprite.height; top < screen.height; ++top) {
            for (int left = 1 - sprite.width; left < screen.width; ++left) {
                count += Shows(screen, sprite, left, top) ? 1 : 0;
            }
        }
    }
    return count;
}

// The share of the points along the line from one end to the other that are white (within a
// pixel, as lines step differently in each renderer).
double WhiteAlong(const Screen& screen, int x0, int y0, int x1, int y1) {
    const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    int white = 0;
    for (int i = 0; i <= steps; ++i) {
        const int x = x0 + (x1 - x0) * i / steps, y = y0 + (y1 - y0) * i / steps;
        bool hit = false;
        for (int dy = -1; dy <= 1 && !hit; ++dy) {
            for (int dx = -1; dx <= 1 && !hit; ++dx) {
                hit =
                    screen.Inside(x + dx, y + dy) && Near(screen.At(x + dx, y + dy), 0xFFFFFF, 16);
            }
        }
        white += hit ? 1 : 0;
    }
    return static_cast<double>(white) / (steps + 1);
}

// The frames of the recorded game at which something can be seen (the report of the seeded
// run gives the scores and the game over).
constexpr int kTitleShot = 10;
constexpr int kBeamShot = 90;       // fire held at the top right: a kill, score 20
constexpr int kPlayShot = 100;      // the ship at its start, fire released
constexpr int kSweepShot = 180;     // the ship sweeps the top row among falling flies
constexpr int kShipLostShot = 212;  // a fly reaches the ship: game over
constexpr int kGameOverShot = 240;
constexpr int kBackShot = 330;
constexpr int kFrames = 340;
const int kShots[] = {kTitleShot,    kBeamShot,     kPlayShot, kSweepShot,
                      kShipLostShot, kGameOverShot, kBackShot};

std::vector<std::string> ReplayArguments(const std::string& renderer, const std::string& prefix) {
    std::string shots;
    for (int frame : kShots) {
        shots += (shots.empty() ? "" : ",") + std::to_string(frame);
    }
    return {"--seed",    "20261216", "--fixed-clock",         "--replay",
            kTape,       "--frames", std::to_string(kFrames), "--renderer",
            renderer,    "--report", "--shot-prefix",         prefix,
            "--shot-at", shots};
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

    std::map<int, std::unique_ptr<Tamb::Graphic::ImageData>> shots;
    for (int frame : kShots) {
        shots[frame] = LoadShot("wholegame-a-", frame);
        ASSERT_TRUE(shots[frame]) << "frame " << frame << "\n" << run.out << run.err;
    }
    const auto& title = shots[kTitleShot];
    const auto& play = shots[kPlayShot];
    const auto& over = shots[kGameOverShot];
    const auto& back = shots[kBackShot];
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

    // In play, at the frames the report gives: the ship, the beam, the enemies.
    EXPECT_NE(lines.find("frame 90: score 20\n"), std::string::npos) << lines;
    EXPECT_NE(lines.find("frame 212: game over, score 40\n"), std::string::npos) << lines;
    const auto sprites = LoadSprites();
    ASSERT_TRUE(sprites.count("Player.Ship") == 1 && sprites.count("Enemy.Fly") == 1)
        << "the sprite sheet or the asset project cannot be read";
    const Sprite& ship = sprites.at("Player.Ship");
    for (int frame : {kBeamShot, kPlayShot, kSweepShot}) {
        EXPECT_EQ(CountColour(*shots[frame], 0, 480, 0xFF00FF), 0)
            << "frame " << frame << ": the colour key shows";
    }
    // Fire held with the mouse at (608, 16): the beam runs from the ship's nose to that cell.
    const Screen beam(*shots[kBeamShot]);
    EXPECT_TRUE(Shows(beam, ship, 312, 456));
    EXPECT_GT(WhiteAlong(beam, 320, 456, 608, 16), 0.95);
    // Fire released: the ship alone at its start.
    const Screen still(*play);
    EXPECT_TRUE(Shows(still, ship, 312, 456));
    EXPECT_LT(WhiteAlong(still, 320, 456, 608, 16), 0.05);
    // Sweeping the top row (16 pixels a frame) among falling flies.
    const Screen sweep(*shots[kSweepShot]);
    EXPECT_TRUE(Shows(sweep, ship, 392, 8));
    EXPECT_GE(CountSprites(sweep, sprites, "Enemy."), 3);
    // A fly has reached the ship (at the top, where its explosion rises off the screen at once).
    const Screen lost(*shots[kShipLostShot]);
    EXPECT_FALSE(Shows(lost, ship, 344, 8));
}

// The recorded game ends at frame 212 with 40 points; fire would return to the title from
// about frame 262 on, when "PRESS FIRE" starts blinking (10 frames shown, 10 hidden).
TEST(WholeGame, BestScoreIsRememberedAndPressFireBlinks) {
    RunSetup shared;
    shared.configHome = VantorTest::MakeScratchDir("best") + "config";
    std::vector<std::string> first = ReplayArguments("basic", "best1-");
    first.back() = "10,240,266,276";
    const RunResult run1 = RunGame(first, shared);
    ASSERT_EQ(run1.exitCode, 0) << run1.err;
    ASSERT_NE(run1.out.find("game over, score 40"), std::string::npos) << run1.out;
    std::vector<std::string> second = ReplayArguments("basic", "best2-");
    second.back() = "10";
    const RunResult run2 = RunGame(second, shared);
    ASSERT_EQ(run2.exitCode, 0) << run2.err;

    const auto title1 = LoadShot("best1-", 10);
    const auto over = LoadShot("best1-", 240);
    const auto blinkOn = LoadShot("best1-", 266);
    const auto blinkOff = LoadShot("best1-", 276);
    const auto title2 = LoadShot("best2-", 10);
    ASSERT_TRUE(title1 && over && blinkOn && blinkOff && title2);
    // "BEST 000000" on the first title, white, and "BEST 000040" under "GAME OVER".
    EXPECT_GT(CountColour(*title1, 360, 16, 0xFFFFFF), 50);
    EXPECT_GT(CountColour(*over, 254, 16, 0xFFFFFF), 50);
    EXPECT_EQ(CountColour(*over, 290, 16, 0x00FFFF), 0) << "no PRESS FIRE before fire works";
    EXPECT_GT(CountColour(*blinkOn, 290, 16, 0x00FFFF), 50);
    EXPECT_EQ(CountColour(*blinkOff, 290, 16, 0x00FFFF), 0);
    // The next start shows the remembered score: only the BEST line differs.
    int differingBest = 0;
    int differingElsewhere = 0;
    for (int y = 0; y < title1->Height(); ++y) {
        for (int x = 0; x < title1->Width(); ++x) {
            const bool same = title1->GetPixel(x, y) == title2->GetPixel(x, y);
            (y >= 360 && y < 376 ? differingBest : differingElsewhere) += same ? 0 : 1;
        }
    }
    EXPECT_GT(differingBest, 10);
    EXPECT_EQ(differingElsewhere, 0);
}

// A demo that runs into a game over leaves the player's best score alone: the next title looks
// exactly like one shown with fresh settings.
TEST(WholeGame, DemoPilotScoresAreNotThePlayersBest) {
    RunSetup shared;
    shared.configHome = VantorTest::MakeScratchDir("demobest") + "config";
    const RunResult demo = RunGame({"--demo", "--seed", "2026", "--fixed-clock", "--frames", "3700",
                                    "--report", "--renderer", "basic"},
                                   shared);
    ASSERT_EQ(demo.exitCode, 0) << demo.err;
    ASSERT_NE(demo.out.find("game over"), std::string::npos) << GameLines(demo.out);
    const auto title = [](const std::string& prefix, const RunSetup& setup) {
        const RunResult run =
            RunGame({"--seed", "1", "--fixed-clock", "--frames", "11", "--renderer", "basic",
                     "--shot-prefix", prefix, "--shot-at", "10"},
                    setup);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return LoadShot(prefix, 10);
    };
    const auto afterDemo = title("demobest-a-", shared);
    const auto fresh = title("demobest-b-", {});
    ASSERT_TRUE(afterDemo && fresh);
    ASSERT_EQ(afterDemo->LineImageSize(), fresh->LineImageSize());
    int differing = 0;
    for (int y = 0; y < fresh->Height(); ++y) {
        for (int x = 0; x < fresh->Width(); ++x) {
            differing += afterDemo->GetPixel(x, y) == fresh->GetPixel(x, y) ? 0 : 1;
        }
    }
    EXPECT_EQ(differing, 0) << "the title shows the pilot's score as the best";
}

TEST(WholeGame, SameSeedAndInputGiveTheSameRun) {
    const RunResult first = RunGame(ReplayArguments("basic", "wholegame-b1-"));
    const RunResult second = RunGame(ReplayArguments("basic", "wholegame-b2-"));
    ASSERT_EQ(first.exitCode, 0) << first.err;
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(GameLines(first.out), GameLines(second.out));
    for (int frame : kShots) {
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
    // The renderer tests start the accelerated renderer on the same headless driver, so a
    // fallback here is a fault, not a machine without a GPU.
    ASSERT_NE(accelerated.out.find("renderer: accelerated (accelerated)"), std::string::npos)
        << "the accelerated renderer did not start\n"
        << accelerated.out << accelerated.err;
    ASSERT_NE(basic.out.find("renderer: basic (software)"), std::string::npos) << basic.out;
    EXPECT_EQ(GameLines(basic.out), GameLines(accelerated.out));
    for (int frame : kShots) {
        const auto a = LoadShot("wholegame-c1-", frame);
        const auto b = LoadShot("wholegame-c2-", frame);
        ASSERT_TRUE(a && b) << frame;
        ASSERT_EQ(a->Width(), b->Width());
        ASSERT_EQ(a->Height(), b->Height());
        // 16-bit colour keeps 5 or 6 bits a channel.
        int differing = 0;
        for (int y = 0; y < a->Height(); ++y) {
            for (int x = 0; x < a->Width(); ++x) {
                differing += Near(a->GetPixel(x, y), b->GetPixel(x, y), 8) ? 0 : 1;
            }
        }
        EXPECT_EQ(differing, 0) << "frame " << frame << " differs in " << differing << " pixels";
    }
}

// The OpenGL libraries (and Mesa's drivers) the dynamic loader started in a run, from its
// LD_DEBUG=libs trace on stderr.
std::set<std::string> GLLibrariesLoaded(const std::string& err) {
    static const std::regex init(
        R"(calling init: (\S*/(lib(GL|EGL|GLX|GLdispatch|OpenGL|GLES\w*|glapi)[._]\S*|dri/\S*)))");
    std::set<std::string> found;
    for (auto it = std::sregex_iterator(err.begin(), err.end(), init); it != std::sregex_iterator();
         ++it) {
        found.insert((*it)[1].str());
    }
    return found;
}

// The basic renderer never starts OpenGL, from launch to exit; the accelerated one does, which
// shows the trace is read right.
TEST(WholeGame, OnlyTheAcceleratedRendererLoadsOpenGL) {
    RunSetup setup;
    setup.environment = {"LD_DEBUG=libs"};
    for (const std::string renderer : {"basic", "accelerated"}) {
        const RunResult run = RunGame({"--renderer", renderer, "--frames", "3", "--report"}, setup);
        ASSERT_EQ(run.exitCode, 0) << renderer << "\n" << run.err;
        ASSERT_NE(run.out.find("renderer: " + renderer), std::string::npos)
            << renderer << " did not start\n"
            << run.out;
        const std::set<std::string> gl = GLLibrariesLoaded(run.err);
        if (renderer == "basic") {
            std::string names;
            for (const std::string& name : gl) {
                names += " " + name;
            }
            EXPECT_TRUE(gl.empty()) << "loaded with the basic renderer:" << names;
        } else {
            EXPECT_FALSE(gl.empty()) << "no OpenGL library seen in the loader's trace";
        }
    }
}

// The pilot of this seeded run plays 1500 frames without losing its ship and scores about 1900
// (checked with a wide margin, so that a change of its tactics does not break the test but a
// pilot that dies or stops hitting does). Its first kill, low on the screen, shows the
// explosion next to the beam.
TEST(WholeGame, DemoPilotPlaysByItself) {
    constexpr int kFirstKill = 114;
    const std::vector<std::string> arguments = {"--demo",        "--seed",     "7",
                                                "--fixed-clock", "--frames",   "1500",
                                                "--report",      "--renderer", "basic"};
    std::vector<std::string> withShot = arguments;
    withShot.insert(withShot.end(),
                    {"--shot-prefix", "wholegame-d-", "--shot-at", std::to_string(kFirstKill)});
    const RunResult run = RunGame(withShot);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string lines = GameLines(run.out);
    EXPECT_NE(lines.find(": game started"), std::string::npos) << lines;
    EXPECT_EQ(lines.find("game over"), std::string::npos) << lines;
    int score = 0;
    const std::regex scoreLine(": score ([0-9]+)\n");
    for (auto it = std::sregex_iterator(lines.begin(), lines.end(), scoreLine);
         it != std::sregex_iterator(); ++it) {
        score = std::stoi((*it)[1]);
    }
    EXPECT_GE(score, 1000) << lines;
    EXPECT_EQ(lines, GameLines(RunGame(arguments).out));

    EXPECT_NE(lines.find("frame " + std::to_string(kFirstKill) + ": score 10\n"), std::string::npos)
        << lines;
    const auto shot = LoadShot("wholegame-d-", kFirstKill);
    ASSERT_TRUE(shot) << run.err;
    const Screen screen(*shot);
    EXPECT_EQ(CountColour(*shot, 0, 480, 0xFF00FF), 0) << "the colour key shows";
    const auto sprites = LoadSprites();
    ASSERT_EQ(sprites.count("Player.Ship"), 1u);
    EXPECT_TRUE(Shows(screen, sprites.at("Player.Ship"), 312, 456));
    EXPECT_GE(CountSprites(screen, sprites, "Explosion."), 1);
    EXPECT_GE(CountSprites(screen, sprites, "Enemy."), 2);
    // The beam leaves the ship's nose upwards: white in every row above it for a while.
    int rowsWithBeam = 0;
    for (int y = 300; y < 450; ++y) {
        bool white = false;
        for (int x = 0; x < screen.width && !white; ++x) {
            white = Near(screen.At(x, y), 0xFFFFFF, 16);
        }
        rowsWithBeam += white ? 1 : 0;
    }
    EXPECT_EQ(rowsWithBeam, 150);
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
        {{"--replay", std::string(SKYREND_FIXTURES)}, 2, "err", "it is a folder"},
        {{"--frames=x"}, 2, "err", "--frames needs a number"},
        {{"--frames=3", "--renderer=basic"}, 0, "err", ""},
        {{"--help"}, 0, "out", "Usage: Skyrend"},
        {{"--version"}, 0, "out", "Skyrend 0.1.0.0\nVantor engine 0.1.0\n"},
    };
    for (const auto& c : cases) {
        const RunResult run = RunGame(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.text << "\n" << run.err;
        const std::string& text = std::string(c.stream) == "err" ? run.err : run.out;
        EXPECT_NE(text.find(c.text), std::string::npos) << text;
    }
}

std::size_t Occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// An asset project whose image is missing and whose font file is there but is no image.
const std::string kProjectWithBadFiles =
    "<AssetProject Name='Broken'>\n"
    "  <AssetGroup Type='Image'>\n"
    "    <Image Name='Sprites' File='gfx/nosuch.tga' ColourKey='0xFF00FF'/>\n"
    "  </AssetGroup>\n"
    "  <AssetGroup Type='ImageSection'>\n"
    "    <Section Name='Player.Ship' Image='Sprites' X='0' Y='0' W='16' H='16'/>\n"
    "  </AssetGroup>\n"
    "  <AssetGroup Type='Font'>\n"
    "    <Font Name='SkyFont' File='garbage.tga' Layout='Square' ColourKey='0xFF00FF'/>\n"
    "  </AssetGroup>\n"
    "</AssetProject>\n";

// What a player meets when a file is missing or broken: a line on stderr naming the file and
// why, and a non-zero exit code when the game cannot run at all.
TEST(WholeGame, StartUpFaultsNameTheFileAndTheExitCodeTellsThem) {
    const struct {
        const char* what;
        std::set<std::string> missing;
        std::vector<std::pair<std::string, std::string>> written;
        std::vector<std::string> arguments;
        int exitCode;
        std::vector<std::string> said;
    } cases[] = {
        {"no renderer",
         {"gfxmain.so", "gfxbasic.so"},
         {},
         {},
         3,
         {"error: no renderer could be started", "gfxmain.so: ", "gfxbasic.so: "}},
        {"no input plug-in at all",
         {"ctlmain.so"},
         {},
         {"--input", "nosuch.dll"},
         3,
         {"warning: input plug-in nosuch.so: ", "error: no input plug-in could be loaded",
          "ctlmain.so: "}},
        {"input plug-in falls back",
         {},
         {},
         {"--input=nosuch.dll"},
         0,
         {"warning: input plug-in nosuch.so: ", "using ctlmain.so"}},
        {"asset project missing",
         {"Skyrend.assetproject"},
         {},
         {},
         3,
         {"error: asset project ", "Skyrend.assetproject is missing"}},
        {"asset project broken",
         {},
         {{"Skyrend.assetproject",
           "<AssetProject Name='x'>\n  <AssetGroup Type='Image'>\n  </Wrong>\n"
           "</AssetProject>\n"}},
         {},
         3,
         {"Skyrend.assetproject cannot be read: line 3: "}},
        {"asset project without assets",
         {},
         {{"Skyrend.assetproject", "<Other/>\n"}},
         {},
         3,
         {"Skyrend.assetproject cannot be read: it holds no AssetProject element"}},
        {"image and font unreadable",
         {},
         {{"Skyrend.assetproject", kProjectWithBadFiles}, {"garbage.tga", "not an image"}},
         {},
         0,
         {"cannot read image gfx/nosuch.tga (image asset Sprites): the file is missing",
          "cannot read font garbage.tga (font asset SkyFont): the file is not a readable image"}},
    };
    for (const auto& c : cases) {
        const std::string folder = GameFolder(c.missing, c.written);
        std::vector<std::string> arguments = {"--frames", "20"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        RunSetup setup;
        setup.bin = folder;
        const RunResult run = RunGame(arguments, setup);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.what << "\n" << run.err;
        for (const std::string& text : c.said) {
            EXPECT_EQ(Occurrences(run.err, text), 1u) << c.what << ": " << text << " in\n"
                                                      << run.err;
        }
        EXPECT_EQ(run.err.find(".dll"), std::string::npos) << c.what << "\n" << run.err;
    }
}

// --debug puts every debug message on stderr; a run without it shows only problems. A sound
// back end without a sound card keeps its own chatter off the terminal.
TEST(WholeGame, DebugOutputReachesStderrAndTheSoundLibraryKeepsQuiet) {
    const std::vector<std::string> arguments = {"--frames", "5",       "--renderer",
                                                "basic",    "--input", "nosuch.dll"};
    std::vector<std::string> withDebug = arguments;
    withDebug.push_back("--debug");
    const RunResult quiet = RunGame(arguments);
    const RunResult debug = RunGame(withDebug);
    ASSERT_EQ(quiet.exitCode, 0) << quiet.err;
    ASSERT_EQ(debug.exitCode, 0) << debug.err;
    // The plain message behind the warning only with --debug; the warning always.
    EXPECT_EQ(quiet.err.find("Framework: cannot load nosuch.so"), std::string::npos) << quiet.err;
    EXPECT_NE(debug.err.find("Framework: cannot load nosuch.so"), std::string::npos) << debug.err;
    EXPECT_NE(quiet.err.find("warning: input plug-in nosuch.so"), std::string::npos) << quiet.err;

    RunSetup alsa;
    alsa.audio = "alsa";
    const RunResult noCard = RunGame({"--frames", "5", "--renderer", "basic"}, alsa);
    EXPECT_EQ(noCard.exitCode, 0) << noCard.err;
    EXPECT_EQ(noCard.err.find("ALSA lib"), std::string::npos) << noCard.err;
}

// The real window on an X server: fire (Space) on the title starts a game, Escape quits with
// exit code 0.
TEST(WholeGameXvfb, FireStartsAGameAndEscapeQuits) {
    if (!VantorTest::Installed("xvfb-run") || !VantorTest::Installed("xdotool")) {
        GTEST_SKIP() << "xvfb-run or xdotool is not installed";
    }
    const std::string folder = VantorTest::MakeScratchDir("xvfb");
    const std::string script = "cd " + ShellQuote(folder) +
                               " || exit 1; SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy timeout 60 " +
                               ShellQuote(kBin + "/Skyrend") +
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

struct Box {
    int top = -1, bottom = -1, left = -1, right = -1;
};

// The rows and columns that hold pixels of about the colour.
Box BoxOf(const Tamb::Graphic::ImageData& image, std::uint32_t colour) {
    Box box;
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            if (Near(image.GetPixel(x, y), colour)) {
                box.top = box.top < 0 ? y : box.top;
                box.bottom = y;
                box.left = box.left < 0 ? x : std::min(box.left, x);
                box.right = std::max(box.right, x);
            }
        }
    }
    return box;
}

// A screen capture as raw 8-bit RGB rows, top row first (ImageMagick's "rgb:" format).
std::unique_ptr<Tamb::Graphic::ImageData> LoadRgb(const std::string& path, int width, int height) {
    const std::string bytes = VantorTest::ReadFileBytes(path);
    auto image = std::make_unique<Tamb::Graphic::ImageData>();
    if (bytes.size() != static_cast<std::size_t>(width) * height * 3 ||
        !image->CreateData(width, height, Tamb::Graphic::ImageFormat::A8R8G8B8)) {
        return nullptr;
    }
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(image->Row(y));
        for (int x = 0; x < width; ++x) {
            const auto* rgb =
                reinterpret_cast<const std::uint8_t*>(bytes.data()) + (y * width + x) * 3;
            row[x] = 0xFF000000u | (rgb[0] << 16) | (rgb[1] << 8) | rgb[2];
        }
    }
    return image;
}

// Where the title picture sits in a capture: its scale and offset, from the yellow "SKYREND"
// (logical rows 130...) and the cyan "PRESS BUTTON TO PLAY" (330...) lines.
void ExpectPictureAt(const Tamb::Graphic::ImageData& capture, double scale, int offsetX,
                     int offsetY, const std::string& what) {
    const Box title = BoxOf(capture, 0xFFFF00);
    const Box press = BoxOf(capture, 0x00FFFF);
    ASSERT_GE(title.top, 0) << what;
    ASSERT_GE(press.top, 0) << what;
    const double seen = (press.top - title.top) / 200.0;
    EXPECT_NEAR(seen, scale, 0.02) << what;
    EXPECT_NEAR(title.top, offsetY + 130 * scale, 2.0) << what;
    // Centred: the text's middle is the picture's middle.
    EXPECT_NEAR((press.left + press.right) / 2.0, offsetX + 320 * scale, 3.0) << what;
}

// The real window on an X server of 1024 x 768, with and without a window manager, on both
// renderers: a 960 x 720 window shows the picture at scale 1.5 and full screen at 1.6 (the
// whole screen), the mouse maps back into 640 x 480, and the next start comes back in full
// screen with the window size kept for the way back.
TEST(WholeGameXvfb, WindowScalesKeepsItsAspectAndIsRemembered) {
    if (!VantorTest::Installed("xvfb-run") || !VantorTest::Installed("xdotool") ||
        !VantorTest::Installed("import")) {
        GTEST_SKIP() << "xvfb-run, xdotool or ImageMagick is not installed";
    }
    // Both renderers present alike (one presenter); the accelerated one is run without a
    // window manager, where the picture went wrong before.
    std::vector<std::pair<std::string, std::string>> runs = {{"none", "basic"},
                                                             {"none", "accelerated"}};
    if (VantorTest::Installed("openbox")) {
        runs.emplace_back("openbox", "basic");
    }
    for (const auto& [manager, renderer] : runs) {
        const std::string what = renderer + " renderer, window manager " + manager;
        const std::string folder = VantorTest::MakeScratchDir("window");
        const std::string script = "cd " + ShellQuote(folder) + " && " +
                                   ShellQuote(std::string(SKYREND_FIXTURES) + "/window-run.sh") +
                                   " " + ShellQuote(kBin + "/Skyrend") + " " + renderer + " " +
                                   manager;
        int exitCode = -1;
        // -noreset: the server otherwise resets when its last client leaves (the first run, when
        // there is no window manager), and a start during the reset finds no display.
        ASSERT_TRUE(Platform::RunProgram({"timeout", "150", "xvfb-run", "-a", "-s",
                                          "-screen 0 1024x768x24 -noreset", "sh", "-c", script},
                                         "", &exitCode));
        const std::string log =
            VantorTest::ReadFileBytes(folder + "err1") + VantorTest::ReadFileBytes(folder + "err2");
        EXPECT_EQ(VantorTest::ReadFileBytes(folder + "codes"), "run1 0\nrun2 0\n") << what << "\n"
                                                                                   << log;
        // A capture of another size does not load.
        const auto window = LoadRgb(folder + "win.rgb", 960, 720);
        const auto full = LoadRgb(folder + "full.rgb", 1024, 768);
        ASSERT_TRUE(window && full) << what;
        ExpectPictureAt(*window, 1.5, 0, 0, what + ", window");
        ExpectPictureAt(*full, 1.6, 0, 0, what + ", full screen");
        const std::string tape = VantorTest::ReadFileBytes(folder + "run1.tape");
        EXPECT_NE(tape.find(" 160 120\n"), std::string::npos) << what << "\n" << tape;
        EXPECT_NE(tape.find(" 480 360\n"), std::string::npos) << what << "\n" << tape;
        EXPECT_EQ(VantorTest::ReadFileBytes(folder + "run2.txt"), "1024x768\n960x720\n") << what;
    }
}

}  // namespace
