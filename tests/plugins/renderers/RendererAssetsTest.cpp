// Image, ImageSection and Font assets: built by the renderer at Init, released with it, built
// again by the next renderer (a renderer switch).
#include <gtest/gtest.h>

#include "assets/AssetTypes.h"
#include "assets/AssetValues.h"
#include "graphics/formats/ImageFormatManager.h"
#include "tests/plugins/FakeAssetLoader.h"
#include "tests/plugins/renderers/RendererFixture.h"
#include "tests/support/TestSupport.h"

namespace RendererTest {
namespace {

using namespace Vantor::Asset;

// A square letter sheet (16 x 16 cells of 16 pixels, letters 32-159): magenta background,
// the letter A a white 4 x 8 block.
std::string FontSheetFile(const std::string& folder) {
    // Letter 'A' is 65, so its cell is 65 - 32 = 33: row 2, column 1, with its corner at x 16, y
    // 32. The block starts 2 pixels in and 4 down, covering x 18-21 and y 36-43.
    ImageData sheet;
    sheet.CreateData(256, 256, ImageFormat::X8R8G8B8, 0);
    for (int y = 0; y < 256; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(sheet.Row(y));
        for (int x = 0; x < 256; ++x) {
            const bool letterA = x >= 16 + 2 && x < 16 + 6 && y >= 32 + 4 && y < 32 + 12;
            row[x] = letterA ? 0x00FFFFFF : 0x00FF00FF;
        }
    }
    const std::string path = folder + "font.bmp";
    // The result is not checked here; a failed save would show later as a missing font value.
    Tamb::Graphic::ImageFormatManager::Instance().SaveImage(path, &sheet);
    return path;
}

// Registers two images, three sections and a font with a fake loader. Broken names a file that is
// not written, and Orphan depends on Broken, which covers a failure that passes from one asset to
// another.
class RendererAssets : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string folder = VantorTest::MakeScratchDir("renderer-assets");
        // The sheet is saved without alpha, so transparency can come only from the colour key
        // given with the asset.
        const auto sheet = MakeSheet().ConvertTo(ImageFormat::R8G8B8);
        ASSERT_TRUE(Tamb::Graphic::ImageFormatManager::Instance().SaveImage(folder + "sheet.bmp",
                                                                            sheet.get()));
        loader_.Add(kAssetImage, "Broken", {{"File", folder + "missing.tga"}});
        loader_.Add(kAssetImage, "Sprites",
                    {{"File", folder + "sheet.bmp"}, {"ColourKey", "0xFF00FF"}});
        loader_.Add(kAssetImageSection, "Orphan", {{"Image", "Broken"}});
        loader_.Add(kAssetImageSection, "Player.Ship",
                    {{"Image", "Sprites"}, {"X", "0"}, {"Y", "0"}, {"W", "16"}, {"H", "16"}});
        // Has neither Y nor a size, to exercise the defaults.
        loader_.Add(kAssetImageSection, "Ramp", {{"Image", "Sprites"}, {"X", "16"}});
        loader_.Add(kAssetFont, "SkyFont",
                    {{"File", FontSheetFile(folder)}, {"ColourKey", "0xFF00FF"}});
    }

    // The loader stores a value as a plain number that holds an address. Nothing checks the cast,
    // so Value must be the struct that belongs to the asset type.
    template <class Value>
    const Value* ValueOf(int type, const std::string& name) {
        return reinterpret_cast<const Value*>(loader_.AssetValue(type, name));
    }

    PluginTest::FakeAssetLoader loader_;
};

TEST_F(RendererAssets, BuiltAtInitReleasedWithTheRendererAndRebuiltByTheNext) {
    // Kept over both rounds for comparison only. It must not be dereferenced in the second, since
    // the renderer that made the texture has been released.
    Vantor::X2dTexture* firstSprites = nullptr;
    for (const char* plugin : {"gfxmain", "gfxbasic"}) {
        SCOPED_TRACE(plugin);
        Session session(plugin);
        ASSERT_TRUE(session.Ready());
        // The session has already initialised the renderer without an asset loader. It is released
        // and initialised again because assets are built during Init, which needs the service in
        // place.
        session.R().Release();
        session.Env().SetService("AssetLoader", &loader_);
        ASSERT_TRUE(
            session.R().Init(640, 480, 16, session.Window().Handle(), false, &session.Env()));

        const auto* sprites = ValueOf<XImageAssetValue>(kAssetImage, "Sprites");
        ASSERT_NE(sprites, nullptr);
        ASSERT_NE(sprites->image, nullptr);
        EXPECT_NE(sprites->image, firstSprites) << "a new renderer makes new textures";
        firstSprites = sprites->image;
        EXPECT_EQ(loader_.AssetValue(kAssetImage, "Broken"), 0);

        const auto* ship = ValueOf<XSectionAssetValue>(kAssetImageSection, "Player.Ship");
        ASSERT_NE(ship, nullptr);
        EXPECT_EQ(ship->section.image, sprites->image);
        EXPECT_EQ(ship->section.width, 16);
        const auto* ramp = ValueOf<XSectionAssetValue>(kAssetImageSection, "Ramp");
        ASSERT_NE(ramp, nullptr);
        EXPECT_EQ(ramp->section.width, 32) << "no size: the whole image";
        // X 16 on an image 32 wide gives 16 / 32 = 0.5. With the default width of 32 the section
        // reaches past the right edge of its image.
        EXPECT_FLOAT_EQ(ramp->section.left, 0.5f);
        const auto* orphan = ValueOf<XSectionAssetValue>(kAssetImageSection, "Orphan");
        ASSERT_NE(orphan, nullptr);
        EXPECT_TRUE(orphan->section.IsEmpty()) << "missing image: an empty section";

        const auto* font = ValueOf<XFontAssetValue>(kAssetFont, "SkyFont");
        ASSERT_NE(font, nullptr);
        ASSERT_NE(font->font, nullptr);
        // The letter is as wide as its 4 white columns, not as its cell of 16.
        EXPECT_EQ(font->font->TextWidth("A"), 4);

        session.Frame([&](Vantor::X2dRenderer& r) {
            r.DrawSectionKeyed(100, 100, ship->section, 0xFFFF00FF, 1);
            // Drawing an empty section must do nothing, so a missing image costs a sprite and not
            // the frame.
            r.DrawSection(200, 100, orphan->section);
            r.DrawTextCentred(font->font, 320, 300, "A", 0xFF00FF00);
        });
        EXPECT_EQ(session.Pixel(100, 100), 0x000000u) << "the image's key is transparent";
        EXPECT_EQ(session.Pixel(102, 102), 0xFF0000u);
        // Centring a width of 4 on 320 starts the letter at x 318. The cell has 4 blank rows on
        // top, so the block begins at y 304 and y 300 stays black.
        EXPECT_EQ(session.Pixel(318, 304), 0x00FF00u) << "the letter, tinted";
        EXPECT_EQ(session.Pixel(318, 300), 0x000000u);

        // Released while the loader is still in the environment. The loop below then expects 0 for
        // each value, so no asset keeps pointing to a texture or font of this renderer.
        session.R().Release();
        for (int type : {kAssetImage, kAssetImageSection, kAssetFont}) {
            for (int i = 0; i < loader_.AssetCount(type); ++i) {
                EXPECT_EQ(loader_.AssetValue(type, i), 0) << "type " << type << " index " << i;
            }
        }
        // The session's destructor calls Release once more on the renderer already released, so a
        // second Release has to be harmless.
        session.Env().RemoveService("AssetLoader");
    }
}

}  // namespace
}  // namespace RendererTest
