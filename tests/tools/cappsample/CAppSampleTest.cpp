// The CApp sample on a real X server: after xdotool resizes its window from 320 x 240 to
// 400 x 300, the children sit where their anchors put them, in the sample's own report and in
// a screenshot of the window. Skipped where xvfb-run, xdotool or ImageMagick is missing.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/ChildProcess.h"
#include "platform/Process.h"
#include "tests/support/TestSupport.h"

namespace {

// Pixels are stored row by row from the top, three bytes each in the order red, green, blue, with
// no padding between rows.
struct Picture {
    int width = 0;
    int height = 0;
    std::string rgb;
    // Gives the pixel as 0xRRGGBB. The coordinates are not checked against the size, so they must
    // lie inside the picture.
    std::uint32_t At(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
        return (static_cast<std::uint8_t>(rgb[i]) << 16) |
               (static_cast<std::uint8_t>(rgb[i + 1]) << 8) | static_cast<std::uint8_t>(rgb[i + 2]);
    }
};

// Reads a PNG by converting it to binary PPM.
bool ReadPicture(const std::string& png, Picture* picture) {
    const std::string ppm = png + ".ppm";
    int exitCode = -1;
    // The run can fail in two ways: the program does not start, or it starts and reports an error
    // through its exit code.
    if (!Platform::RunProgram({"convert", png, ppm}, "", &exitCode) || exitCode != 0) {
        return false;
    }
    std::ifstream in(ppm, std::ios::binary);
    std::string magic;
    int maximum = 0;
    in >> magic >> picture->width >> picture->height >> maximum;
    // Exactly one whitespace byte separates the PPM header from the pixels. Skipping more could
    // swallow pixel bytes that happen to look like whitespace; skipping none would shift each
    // colour by one byte.
    in.get();
    // A maximum of 255 means one byte per channel, which the size computed below relies on.
    if (magic != "P6" || maximum != 255 || picture->width <= 0 || picture->height <= 0) {
        return false;
    }
    picture->rgb.resize(static_cast<std::size_t>(picture->width) * picture->height * 3);
    // A file with fewer bytes than the header promises makes the read fail, so a cut-off picture
    // is refused.
    return static_cast<bool>(
        in.read(picture->rgb.data(), static_cast<std::streamsize>(picture->rgb.size())));
}

TEST(CAppSampleTest, ResizedWindowKeepsItsChildrenAnchored) {
    for (const char* tool : {"xvfb-run", "xdotool", "import", "convert"}) {
        if (Platform::FindProgram(tool).empty()) {
            GTEST_SKIP() << tool << " is not installed";
        }
    }
    const std::string out = VantorTest::MakeScratchDir("cappsample");
    int exitCode = -1;
    // With -a, xvfb-run picks a free display number, so runs side by side do not collide.
    ASSERT_TRUE(Platform::RunProgram(
        {"xvfb-run", "-a", "sh", VANTOR_RESIZE_SCRIPT, VANTOR_CAPPSAMPLE, out}, "", &exitCode));
    // Read before the exit code is checked, so that a failing run shows its report.
    const std::string report = VantorTest::ReadFileBytes(out + "report.txt");
    ASSERT_EQ(exitCode, 0) << report << VantorTest::ReadFileBytes(out + "stderr.txt");

    // 0x40 keeps the right margin, 0x10|0x20 scale, 0x04|0x08 follow the corner.
    EXPECT_NE(report.find("size 400 300\n"
                          "child Header 10 10 390 40\n"
                          "child Panel 12 62 199 224\n"
                          "child OK 310 250 390 290\n"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("exit 0"), std::string::npos) << report;

    struct Probe {
        int x;
        int y;
        std::uint32_t colour;
        const char* what;
    };
    // These repeat the colours of kBoxes in the sample, for instance RGB(40, 80, 200) as 0x2850C8,
    // and must change with them. White is the window's own background.
    const std::uint32_t blue = 0x2850C8;
    const std::uint32_t red = 0xC82828;
    const std::uint32_t green = 0x28A03C;
    const std::uint32_t white = 0xFFFFFF;
    Picture before;
    ASSERT_TRUE(ReadPicture(out + "before.png", &before));
    ASSERT_EQ(before.width, 320);
    // The points lie near the edges of the boxes, away from the white labels drawn in their
    // centres.
    const Probe beforeProbes[] = {
        {300, 12, blue, "header's right end"},
        {315, 12, white, "right margin"},
        {155, 175, red, "panel's corner"},
        {235, 195, green, "box"},
    };
    for (const Probe& p : beforeProbes) {
        EXPECT_EQ(before.At(p.x, p.y), p.colour) << "before: " << p.what;
    }
    Picture after;
    ASSERT_TRUE(ReadPicture(out + "after.png", &after));
    // The size is settled before any probe, since At would read outside the pixel data of a
    // smaller picture.
    ASSERT_EQ(after.width, 400);
    ASSERT_EQ(after.height, 300);
    // The window grew by 80 x 60. The header's right edge went from 310 to 390, so 385 is blue and
    // 395 is still margin. The box moved from 230,190 to 310,250, leaving background at its old
    // place. The panel's probes sit just inside and just outside its reported corners 12,62 and
    // 199,224.
    const Probe afterProbes[] = {
        {385, 12, blue, "header stretched"},    {395, 12, white, "right margin kept"},
        {14, 64, red, "panel's scaled corner"}, {197, 222, red, "panel's far corner"},
        {201, 226, white, "beyond the panel"},  {315, 255, green, "box moved"},
        {235, 195, white, "box's old place"},   {388, 288, green, "box's far corner"},
    };
    for (const Probe& p : afterProbes) {
        EXPECT_EQ(after.At(p.x, p.y), p.colour) << "after: " << p.what << " at " << p.x << ","
                                                << p.y << std::hex << " is " << after.At(p.x, p.y);
    }
}

}  // namespace
