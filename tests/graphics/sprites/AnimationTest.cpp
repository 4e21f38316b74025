// Animations: playback sequences, the frame list and the animation and ANI files.
#include "graphics/Common/Grafik/Image/Animation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "graphics/Common/Grafik/Image/Image.h"
#include "graphics/pages/GFXPage.h"
#include "platform/DebugViewer.h"
#include "tests/support/TestSupport.h"

namespace {

using Tamb::Graphic::Animation;
using Tamb::Graphic::Image;

// Each frame carries its tag in pixel (0, 0), so a test can tell which image sits at an index by
// reading that one pixel back.
std::unique_ptr<Image> Frame(std::uint32_t value, int depth = 16) {
    auto image = std::make_unique<Image>(2, 1, depth);
    image->PutPixel(0, 0, value);
    return image;
}

// Frame i is tagged i and gets the time 0.1 x (i + 1), so three frames have the times 0.1, 0.2 and
// 0.3. The mode goes in through the constructor because SetMode empties the frame list, as
// FrameListEditing checks.
Animation WithFrames(std::uint32_t mode, int count) {
    Animation animation(mode);
    for (int i = 0; i < count; ++i) {
        animation.Add(Frame(static_cast<std::uint32_t>(i)), 0.1f * (i + 1));
    }
    return animation;
}

TEST(AnimationTest, AdvanceSequences) {
    struct Case {
        std::uint32_t mode;
        std::uint32_t start;
        std::vector<std::uint32_t> visits;
    };
    // With three frames, 0x04 runs back and forth and stays one extra step at either end, 0x01
    // stops at the last frame and 0x03 wraps from 2 to 0. 0x10 counts down and stops at 0, 0x12
    // counts down and wraps from 0 to 2, and 0x00 does not move.
    const Case cases[] = {
        {0x04, 0, {1, 2, 2, 1, 0, 0, 1}},
        {0x01, 0, {1, 2, 2, 2}},
        {0x03, 0, {1, 2, 0, 1}},
        {0x10, 2, {1, 0, 0}},
        {0x12, 1, {0, 2, 1}},
        {0x00, 1, {1, 1}},
    };
    for (const Case& c : cases) {
        Animation animation = WithFrames(c.mode, 3);
        animation.SetPosition(c.start);
        std::vector<std::uint32_t> seen;
        for (std::size_t i = 0; i < c.visits.size(); ++i) {
            // The position is read after the step, so the start itself is not part of the expected
            // visits.
            animation.Advance();
            seen.push_back(animation.Position());
        }
        EXPECT_EQ(seen, c.visits) << "mode " << c.mode;
    }
    // With no frames there is nothing to wrap around to, and Advance has to leave the position at
    // 0.
    Animation empty(0x13);
    empty.Advance();
    EXPECT_EQ(empty.Position(), 0u);
}

TEST(AnimationTest, SetPositionOutOfRangeKeepsPosition) {
    // The receiver has to be open before the faulty call, or the message would have no listener.
    auto viewer = Platform::DebugViewerReceiver::Open();
    ASSERT_TRUE(viewer);
    Animation animation = WithFrames(3, 3);
    animation.SetPosition(1);
    // Three frames allow positions 0 to 2, so 3 is the first value refused. The earlier move to 1
    // tells a kept position from one reset to 0.
    animation.SetPosition(3);
    EXPECT_EQ(animation.Position(), 1u);
    auto message = viewer->Receive(1000);
    ASSERT_TRUE(message);
    // The message arrives with its terminating zero byte, which therefore belongs to the expected
    // string.
    EXPECT_EQ(message->bytes,
              std::string("Fehler: Animation.SetPosition Position 3 out of Range.\n") + '\0');
}

TEST(AnimationTest, FrameListEditing) {
    Animation animation = WithFrames(3, 2);
    EXPECT_EQ(animation.Add(nullptr, 1.0f), 0);
    EXPECT_EQ(animation.InsertBefore(0, Frame(10), 0.5f), 1);
    // The index counts in the list as it is now: after the insertion in front it reads 10, 0, 1,
    // so index 2 is the frame tagged 1 and 11 lands at the end.
    EXPECT_EQ(animation.InsertAfter(2, Frame(11), 0.7f), 1);
    EXPECT_EQ(animation.InsertAfter(9, Frame(12), 0.7f), 0);
    // Two original frames plus two successful insertions make four; the null image and the index 9
    // must add nothing. The loop below dereferences each image, hence ASSERT.
    ASSERT_EQ(animation.Count(), 4u);
    const std::uint32_t expected[] = {10, 0, 1, 11};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(animation.ImageAt(i)->GetPixel(0, 0), expected[i]);
    }
    EXPECT_EQ(animation.ImageAt(4), nullptr);
    Image* second = animation.ImageAt(1);
    // Detach takes the frame out of the list and hands the same object to the caller, leaving 10,
    // 1, 11.
    auto detached = animation.Detach(second);
    EXPECT_EQ(detached.get(), second);
    EXPECT_EQ(animation.Count(), 3u);
    EXPECT_TRUE(animation.Delete(animation.ImageAt(0)));
    // The detached image still exists but is no longer in the list, so Delete finds nothing to
    // remove.
    EXPECT_FALSE(animation.Delete(detached.get()));
    EXPECT_TRUE(animation.Replace(0, Frame(42)));
    // Replace swaps only the image. Deleting the first frame left the one tagged 1 at index 0, and
    // its time 0.1 x 2 stays.
    EXPECT_FLOAT_EQ(animation.TimeAt(0), 0.2f);
    EXPECT_EQ(animation.First()->GetPixel(0, 0), 42u);
    EXPECT_EQ(animation.Width(), 2u);
    // Changing the mode also drops the frames, so it has to come before any frames are added.
    animation.SetMode(0x04);
    EXPECT_EQ(animation.Count(), 0u);
    EXPECT_EQ(animation.Mode(), 0x04u);
}

TEST(AnimationTest, SaveAndLoadRoundTrip) {
    const std::string dir = VantorTest::MakeScratchDir("animation");
    Animation animation = WithFrames(0x04, 3);
    ASSERT_EQ(animation.Save(dir + "a.ani8"), 1);
    const std::string bytes = VantorTest::ReadFileBytes(dir + "a.ani8");
    // Ten bytes of header and 20 per frame make 70. The 4 in the frame size is the pixels: 2 x 1
    // at two bytes each.
    ASSERT_EQ(bytes.size(), 10u + 3 * (8 + 8 + 4));
    EXPECT_EQ(bytes[0], 8);
    EXPECT_EQ(bytes[1], 16);
    Animation loaded(dir + "a.ani8");
    ASSERT_EQ(loaded.Count(), 3u);
    EXPECT_EQ(loaded.Mode(), 0x04u);
    EXPECT_EQ(loaded.ImageAt(0)->Depth(), 15u);  // 16 is read as 15
    EXPECT_EQ(loaded.ImageAt(2)->GetPixel(0, 0), 2u);
    EXPECT_FLOAT_EQ(loaded.TimeAt(1), 0.2f);

    // An older kind: no mode and no times.
    std::string old("\x02\x08\x01\x00\x00\x00\x01\x00\x01\x00\x00\x00\x00\x00\x2A", 15);
    // The string is built with an explicit length of 15 because it contains zero bytes. It holds
    // depth 8, a count of 1, a 1 x 1 frame and the pixel 0x2A, which is 42; mode and time then
    // fall back to 3 and 1.0.
    ASSERT_TRUE(VantorTest::WriteFileBytes(dir + "old.ani", old));
    Animation older(dir + "old.ani");
    ASSERT_EQ(older.Count(), 1u);
    EXPECT_EQ(older.Mode(), 3u);
    EXPECT_FLOAT_EQ(older.TimeAt(0), 1.0f);
    EXPECT_EQ(older.ImageAt(0)->GetPixel(0, 0), 42u);

    // Truncated: a frame count the file does not hold.
    ASSERT_TRUE(VantorTest::WriteFileBytes(dir + "cut.ani", bytes.substr(0, 30)));
    // Thirty bytes are the 10-byte header and exactly one 20-byte frame, while the header still
    // promises three. Load has to report failure, and at most the one complete frame may remain.
    Animation cut;
    EXPECT_EQ(cut.Load(dir + "cut.ani"), 0);
    EXPECT_LE(cut.Count(), 1u);
}

TEST(AnimationTest, LoadAniReadsBtnRecords) {
    const std::string dir = VantorTest::MakeScratchDir("animation-ani");
    // A 16-bit count of 2 comes first, then each record gives width, height and pixels: 1 x 1 with
    // 7, and 2 x 1 with 8 and 9. The records name no depth, so the caller passes 8 to LoadAni.
    const std::string bytes(
        "\x02\x00"
        "\x01\x00\x01\x00\x07"
        "\x02\x00\x01\x00\x08\x09",
        14);
    ASSERT_TRUE(VantorTest::WriteFileBytes(dir + "x.ani", bytes));
    Animation animation;
    ASSERT_EQ(animation.LoadAni(dir + "x.ani", 8), 1);
    ASSERT_EQ(animation.Count(), 2u);
    EXPECT_EQ(animation.Mode(), 3u);
    EXPECT_EQ(animation.ImageAt(1)->GetPixel(1, 0), 9u);
    EXPECT_EQ(animation.LoadAni(dir + "missing.ani", 8), 0);
}

TEST(AnimationTest, PutAnimationDrawsTheCurrentFrame) {
    std::vector<std::uint8_t> memory(8);
    Tamb::Graphic::GFXPage page;
    page.Init(nullptr, 2, 1, 16);
    // The page draws into this vector, so the vector must stay alive and keep its size while the
    // page is used.
    page.SetData(memory.data());
    Animation animation = WithFrames(3, 2);
    // Frame 0 is black, so finding 0x7777 on the page proves that the frame at the current
    // position was drawn.
    animation.ImageAt(1)->PutPixel(0, 0, 0x7777);
    animation.SetPosition(1);
    EXPECT_EQ(animation.PutAnimation(&page, 0, 0, 0), 1);
    EXPECT_EQ(page.GetPixel(0, 0), 0x7777u);
    Animation empty;
    EXPECT_EQ(empty.PutAnimation(&page, 0, 0, 0), 0);
}

TEST(AnimationTest, CompressAllGivesEveryFrameARunList) {
    Animation animation = WithFrames(3, 2);
    // The colour key is black, which makes frame 0 transparent throughout. Even a frame without an
    // opaque pixel must get a run list.
    animation.CompressAll(0x000000);
    for (std::size_t i = 0; i < animation.Count(); ++i) {
        EXPECT_NE(animation.ImageAt(i)->CompressList(), nullptr);
        EXPECT_EQ(animation.ImageAt(i)->TransparentColour(), 0u);
    }
}

}  // namespace
