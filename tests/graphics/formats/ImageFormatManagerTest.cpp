// The image format manager: registration order, recognition, loading with fallback, saving by
// pixel format, and its place in the service environment as "ImageLoader".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Environment.h"
#include "graphics/formats/ImageFormatManager.h"
#include "tests/graphics/ImageTestSupport.h"
#include "tests/support/TestSupport.h"

using Tamb::Graphic::CAbstractFormatInterface;
using Tamb::Graphic::IImageFormatManager;
using Tamb::Graphic::ImageData;
using Tamb::Graphic::ImageFormatManager;
using F = Tamb::Graphic::ImageFormat;

namespace {

// Test fixture that gives each test a scratch directory and works on the one shared manager, so
// anything a test leaves in the manager is seen by the tests after it. File names are appended to
// dir_ with no separator in between, so the string has to end in one for the files to land inside
// that directory.
class Manager : public ::testing::Test {
protected:
    std::string dir_ = VantorTest::MakeScratchDir("manager");
    ImageFormatManager& manager_ = ImageFormatManager::Instance();

    // Bytes follow i * 7 + 1 cut to eight bits: byte 36 is 253 and byte 37 wraps from 260 to 4.
    // EXPECT is used because the ASSERT macros return without a value and would not compile in a
    // function that returns an image.
    static ImageData Filled(F format, int width, int height) {
        ImageData image;
        EXPECT_TRUE(image.CreateData(width, height, format, 0));
        for (std::int64_t i = 0; i < image.ImageSize(); ++i) {
            image.Data()[i] = static_cast<std::uint8_t>(i * 7 + 1);
        }
        return image;
    }
};

TEST_F(Manager, FormatsInNameOrder) {
    std::vector<std::string> names;
    for (const auto& [name, format] : manager_.Formats()) {
        names.push_back(name);
        EXPECT_EQ(format->GetName(), name);
    }
    // The order matters beyond the listing: in the fall-through test below, a file that could be
    // IGF or targa is named IGF, the earlier of the two.
    EXPECT_EQ(names, (std::vector<std::string>{"BMP Image", "IGF Image", "TGA Image"}));
    EXPECT_EQ(&ImageFormatManager::Instance(), &manager_);
}

TEST_F(Manager, FormatName) {
    struct Case {
        const char* file;
        std::string bytes;
        const char* name;
    };
    // Bitmap and IGF files are known here by their first bytes, even under a .dat name. The same
    // three bytes give "TGA Image" as c.tga but "Unknown" as d.dat, so there the name decides,
    // while e.bmp shows that a .bmp name alone is not enough. The explicit lengths keep the zero
    // bytes, where a plain literal would end at the first one.
    const Case cases[] = {
        {"a.dat", "BMxxxxxx", "BMP Image"},
        {"b.dat", std::string("\x06\x08", 2), "IGF Image"},
        {"c.tga", std::string("\x00\x00\x02", 3), "TGA Image"},
        {"d.dat", std::string("\x00\x00\x02", 3), "Unknown"},
        {"e.bmp", "XY", "Unknown"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(VantorTest::WriteFileBytes(dir_ + c.file, c.bytes));
        EXPECT_EQ(manager_.FormatName(dir_ + c.file), c.name) << c.file;
    }
    EXPECT_EQ(manager_.FormatName(dir_ + "missing.bmp"), "Unknown");
}

// A targa file whose first byte (the id length) is 6 looks like IGF first; the IGF reader
// refuses the path, so the targa reader gets it.
TEST_F(Manager, LoadFallsThroughToTheNextFormat) {
    // The two pieces make an 18-byte header: id length 6, image type 2, size 1 by 1, depth 24. Six
    // id bytes follow, then one pixel stored blue, green, red, so 30 20 10 reads back as 0x102030.
    std::string tga = std::string("\x06\x00\x02\x00\x00\x00\x00\x00\x00\x00\x00\x00", 12);
    tga += std::string("\x01\x00\x01\x00\x18\x00", 6) + "idbyte" + "\x30\x20\x10";
    const std::string path = dir_ + "odd.tga";
    ASSERT_TRUE(VantorTest::WriteFileBytes(path, tga));
    EXPECT_EQ(manager_.FormatName(path), "IGF Image");
    CAbstractFormatInterface* by = nullptr;
    auto image = manager_.LoadImage(path, &by);
    ASSERT_TRUE(image);
    ASSERT_NE(by, nullptr);
    EXPECT_EQ(by->GetName(), "TGA Image");
    EXPECT_EQ(image->Format(), F::R8G8B8);
    EXPECT_EQ(image->GetPixelValue(0, 0), 0x102030u);

    by = nullptr;
    // The pointer was cleared just before this call, so the name check below cannot pass on what
    // LoadImage left in it.
    auto list = manager_.LoadImages(path, &by);
    ASSERT_TRUE(list);
    EXPECT_EQ(by->GetName(), "TGA Image");
    EXPECT_FALSE(manager_.LoadImage(dir_ + "missing.tga"));
    EXPECT_FALSE(manager_.LoadImages(dir_ + "missing.tga"));
    ASSERT_TRUE(VantorTest::WriteFileBytes(dir_ + "junk.dat", "junk"));
    EXPECT_FALSE(manager_.LoadImage(dir_ + "junk.dat", &by));
}

TEST_F(Manager, SaveChoosesTheFileTypeByPixelFormat) {
    struct Case {
        F format;
        bool saved;
        char firstByte;  // 'B' for a bitmap, else the IGF kind
    };
    // Every path ends in .tga, yet no targa file is expected: the pixel format alone picks the
    // type. R5G6B5 and A8R8G8B8 go to IGF, the other six saved formats to a bitmap, and the last
    // three are refused.
    const Case cases[] = {
        {F::Indexed8, true, 'B'}, {F::Indexed4, true, 'B'}, {F::Indexed1, true, 'B'},
        {F::X1R5G5B5, true, 'B'}, {F::R8G8B8, true, 'B'},   {F::X8R8G8B8, true, 'B'},
        {F::R5G6B5, true, 1},     {F::A8R8G8B8, true, 1},   {F::A1R5G5B5, false, 0},
        {F::Alpha8, false, 0},    {F::A4R4G4B4, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.format));
        // The format number in the name gives each case its own file, so a refused save cannot be
        // judged by the output of an earlier case.
        const std::string path =
            dir_ + "saved" + std::to_string(static_cast<int>(c.format)) + ".tga";
        ImageData image = Filled(c.format, 3, 3);
        EXPECT_EQ(manager_.SaveImage(path, &image), c.saved);
        const std::string file = VantorTest::ReadFileBytes(path);
        if (c.saved) {
            ASSERT_FALSE(file.empty());
            EXPECT_EQ(file[0], c.firstByte);
        } else {
            EXPECT_TRUE(file.empty());
        }
    }
    EXPECT_FALSE(manager_.SaveImage(dir_ + "null.bmp", nullptr));
}

TEST_F(Manager, ArgbThroughIgfKeepsItsAlphaBytes) {
    ImageData argb;
    ASSERT_TRUE(argb.CreateData(2, 1, F::A8R8G8B8, 0));
    ImageTest::PutValue(argb, 0, 0, 0x80112233);
    ImageTest::PutValue(argb, 1, 0, 0x00445566);
    ASSERT_TRUE(manager_.SaveImage(dir_ + "argb.tga", &argb));
    const std::string file = VantorTest::ReadFileBytes(dir_ + "argb.tga");
    ASSERT_GE(file.size(), 2u);
    EXPECT_EQ(file[1], 32);
    ASSERT_TRUE(VantorTest::WriteFileBytes(dir_ + "argb.igf", file));
    CAbstractFormatInterface* by = nullptr;
    auto back = manager_.LoadImage(dir_ + "argb.igf", &by);
    ASSERT_TRUE(back);
    EXPECT_EQ(by->GetName(), "IGF Image");
    // The format comes back without an alpha channel, but GetPixelValue still returns all 32 bits.
    // That is how the test sees the top bytes 0x80 and 0x00 survive the trip.
    EXPECT_EQ(back->Format(), F::X8R8G8B8);
    EXPECT_EQ(back->GetPixelValue(0, 0), 0x80112233u);
    EXPECT_EQ(back->GetPixelValue(1, 0), 0x00445566u);
}

TEST_F(Manager, PublishedAsImageLoader) {
    // The environment is local while the manager outlives the test. The service is therefore
    // removed before the end, and the manager's environment pointer must then be null again and
    // not point at a destroyed object.
    Tamb::Service::Environment environment;
    ASSERT_TRUE(environment.SetService("ImageLoader", &manager_));
    auto* service = dynamic_cast<IImageFormatManager*>(environment.GetService("ImageLoader"));
    ASSERT_EQ(service, &manager_);
    EXPECT_EQ(manager_.GetEnvironment(), &environment);
    ASSERT_TRUE(VantorTest::WriteFileBytes(dir_ + "svc.bmp", "BM"));
    EXPECT_EQ(service->FormatName(dir_ + "svc.bmp"), "BMP Image");
    EXPECT_TRUE(environment.RemoveService("ImageLoader"));
    EXPECT_EQ(manager_.GetEnvironment(), nullptr);
}

TEST(AbstractFormat, Defaults) {
    // The stub supplies only the overrides below, so the checks on GetName, QueryOption,
    // SaveImages and LoadImage reach the base class. LoadImage there works through LoadImages: a
    // null list ("none") and an empty list ("empty") both give a null image, and "one" hands over
    // the 4 by 2 image of its list.
    struct Stub : Tamb::Graphic::CAbstractFormat {
        bool IsFormat(const std::string&) override { return true; }
        bool CanSave(const ImageData*) override { return false; }
        std::string GetFilter() override { return "*"; }
        std::unique_ptr<Tamb::Graphic::ImageList> LoadImages(const std::string& path) override {
            if (path == "none") {
                return nullptr;
            }
            auto list = std::make_unique<Tamb::Graphic::ImageList>();
            if (path == "one") {
                auto image = std::make_unique<ImageData>();
                image->CreateData(4, 2, F::R8G8B8, 0);
                list = Tamb::Graphic::ImageList::Single(std::move(image));
            }
            return list;
        }
        bool SaveImage(const std::string&, const ImageData*, const ImageData*) override {
            return false;
        }
    } stub;
    EXPECT_EQ(stub.GetName(), "Abstract Plugin Base");
    EXPECT_FALSE(stub.QueryOption(7));
    EXPECT_FALSE(stub.SaveImages("x", nullptr));
    EXPECT_FALSE(stub.LoadImage("none"));
    EXPECT_FALSE(stub.LoadImage("empty"));
    auto image = stub.LoadImage("one");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Width(), 4);
}

}  // namespace
