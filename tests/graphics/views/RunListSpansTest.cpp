// Run-list sprites draw from spans decoded once per list: the drawing must follow every change
// of the list (compressing again, a list set by hand, a copied image, a depth conversion on
// the way to the page).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/Common/Grafik/Image/Image.h"
#include "graphics/pages/GFXPage.h"

namespace {

using Tamb::Graphic::GFXPage;
using Tamb::Graphic::Image;

constexpr std::uint32_t kBackground = 0x0842;
constexpr std::uint32_t kKey = 0xF81F;

// A page over its own memory, filled with the background.
struct Page {
    explicit Page(int w, int h, int bits = 16) {
        page.Init(nullptr, w, h, bits);
        memory.assign(static_cast<std::size_t>(page.Pitch()) * h, 0);
        page.SetData(memory.data());
        page.FillRect(0, 0, w, h, kBackground);
    }
    // One row as characters: '.' background, '#' anything else.
    std::string Row(int y) {
        std::string out;
        for (int x = 0; x < page.Width(); ++x) {
            out += page.GetPixel(x, y) == kBackground ? '.' : '#';
        }
        return out;
    }
    GFXPage page;
    std::vector<std::uint8_t> memory;
};

// A 4 x 2 sprite, opaque except where `holes` has a '.'.
Image Sprite(const std::string& holes) {
    Image sprite(4, 2, 16);
    sprite.SetTransparentValue(kKey);
    for (int i = 0; i < 8; ++i) {
        sprite.PutPixel(i % 4, i / 4, holes[i] == '.' ? kKey : 0x1234);
    }
    return sprite;
}

std::vector<std::string> Draw(Image& sprite, int bits = 16) {
    Page page(4, 2, bits);
    EXPECT_EQ(sprite.PutImage(&page.page, 0, 0, Image::kCompressed), 1);
    return {page.Row(0), page.Row(1)};
}

TEST(RunListSpansTest, DrawingFollowsEveryChangeOfTheList) {
    Image sprite = Sprite("#..##..#");
    sprite.Compress(true);
    EXPECT_EQ(Draw(sprite), (std::vector<std::string>{"#..#", "#..#"}));

    // New holes only count once the list is made again.
    sprite.PutPixel(0, 0, kKey);
    sprite.PutPixel(3, 0, kKey);
    EXPECT_EQ(Draw(sprite)[0], "#..#");  // the old list still draws them, in the key colour
    sprite.Compress(true);
    EXPECT_EQ(Draw(sprite), (std::vector<std::string>{"....", "#..#"}));

    // A list by hand: row 0 one opaque run of the whole width (length 0), row 1 a transparent
    // pixel and an opaque run reaching past the width.
    const std::uint8_t list[] = {1, 0, 0x00, 2, 0, 0x81, 0x09};
    sprite.SetCompressList(list, sizeof(list));
    EXPECT_EQ(Draw(sprite), (std::vector<std::string>{"####", ".###"}));

    Image copy;
    copy = sprite;
    EXPECT_EQ(Draw(copy), Draw(sprite));

    sprite.SetCompressList(nullptr, 0);
    Page page(4, 2);
    EXPECT_EQ(sprite.PutImage(&page.page, 0, 0, Image::kCompressed), 0);
}

TEST(RunListSpansTest, ListSurvivesConversionToThePageDepth) {
    Image sprite = Sprite("##....##");
    sprite.Compress(true);
    EXPECT_EQ(Draw(sprite, 24), (std::vector<std::string>{"##..", "..##"}));
    EXPECT_EQ(sprite.Depth(), 24u);
}

}  // namespace
