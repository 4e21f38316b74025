// Icons from 32-bit pixel data: masks from a transparent colour and grey copies.
#include <gtest/gtest.h>

#include "foundation/win/Icons.h"

namespace {

namespace WinUtils = Tamb::CWinUtils;

TEST(IconsTest, MaskFollowsTheTransparentColourAndGreyKeepsBlackAndMask) {
    const std::uint32_t key = 0xFFFF00FF;
    WinUtils::IconImage bitmap{2, 2, {key, 0xFFFF0000, 0xFF000000, 0x80FFFFFF}};
    const WinUtils::CIcon icon = WinUtils::MakeIconFromBitmap(bitmap, 0x00FF00FF);
    ASSERT_TRUE(icon.IsValid());
    EXPECT_EQ(icon.mask, (std::vector<std::uint8_t>{1, 0, 0, 0}));
    EXPECT_EQ(icon.colour.pixels[0], 0u);  // transparent pixels are black in the colour copy
    EXPECT_EQ(icon.hotSpot.x, 1);

    const WinUtils::CIcon weighted = WinUtils::MakeGrayIcon(icon, false);
    ASSERT_TRUE(weighted.IsValid());
    EXPECT_EQ(weighted.mask, icon.mask);
    // Red: 0.299 * 255 = 76; white: 255; black and masked black stay black.
    EXPECT_EQ(weighted.colour.pixels,
              (std::vector<std::uint32_t>{0, 0xFF000000u | 76u * 0x010101u, 0xFF000000,
                                          0x80000000u | 255u * 0x010101u}));
    const WinUtils::CIcon flat = WinUtils::MakeGrayIcon(icon, true);
    EXPECT_EQ(flat.colour.pixels[1], 0xFF808080u);
    EXPECT_EQ(flat.colour.pixels[3], 0x80808080u);

    EXPECT_FALSE(WinUtils::MakeIconFromBitmap({2, 2, {1, 2, 3}}, 0).IsValid());
    EXPECT_FALSE(WinUtils::MakeGrayIcon(WinUtils::CIcon(), true).IsValid());
}

}  // namespace
