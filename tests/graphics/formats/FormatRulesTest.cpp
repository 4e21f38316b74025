// What the three image file formats share: their names and patterns, no answer for a missing
// file, and refusing (without touching the target file) the pixel formats they cannot store.
// What is particular to each lives in its own test file.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "graphics/formats/FormatBMP.h"
#include "graphics/formats/FormatIGF.h"
#include "graphics/formats/FormatTGA.h"
#include "tests/support/TestSupport.h"

namespace {

using Tamb::Graphic::CAbstractFormat;
using Tamb::Graphic::ImageData;
using F = Tamb::Graphic::ImageFormat;

// One row describes one format. `make` returns a new object through the common base class, so the
// tests below reach every format by the same interface and a new format needs only another row.
struct FormatCase {
    const char* name;
    std::function<std::unique_ptr<CAbstractFormat>()> make;
    const char* filter;
    const char* extension;
    bool option;  // QueryOption(1): whether the format stores several frames
    std::vector<F> refused;
};

// The table is built on the first call and then shared by both tests, so it is handed out as
// const.
const std::vector<FormatCase>& Formats() {
    static const std::vector<FormatCase> formats = {
        {"BMP Image",
         [] { return std::make_unique<Tamb::Graphic::CFormatBMP>(); },
         "*.bmp",
         ".bmp",
         false,
         {F::A1R5G5B5, F::R5G6B5, F::A8R8G8B8, F::Alpha8, F::A4R4G4B4, F::Indexed2, F::None}},
        {"TGA Image",
         [] { return std::make_unique<Tamb::Graphic::CFormatTGA>(); },
         "*.tga",
         ".tga",
         false,
         {F::A1R5G5B5, F::R5G6B5, F::Alpha8, F::A4R4G4B4, F::Indexed4, F::Indexed1, F::None}},
        {"IGF Image",
         [] { return std::make_unique<Tamb::Graphic::CFormatIGF>(); },
         "*.igf",
         ".igf",
         true,
         {F::A1R5G5B5, F::Alpha8, F::A4R4G4B4, F::Indexed4, F::Indexed1, F::None}},
    };
    return formats;
}

// A missing file must give false or a null pointer from each of the three calls. The path carries
// the format's own extension, so the name alone gives no cause for refusal.
TEST(ImageFileFormats, NamePatternAndMissingFiles) {
    const std::string dir = VantorTest::MakeScratchDir("formats-id");
    for (const FormatCase& c : Formats()) {
        SCOPED_TRACE(c.name);
        const auto format = c.make();
        EXPECT_EQ(format->GetName(), c.name);
        EXPECT_EQ(format->GetFilter(), c.filter);
        EXPECT_EQ(format->QueryOption(1), c.option);
        const std::string missing = dir + "missing" + c.extension;
        EXPECT_FALSE(format->IsFormat(missing));
        EXPECT_FALSE(format->LoadImage(missing));
        EXPECT_FALSE(format->LoadImages(missing));
    }
}

TEST(ImageFileFormats, RefuseWhatTheyCannotStoreAndLeaveTheFileAlone) {
    const std::string dir = VantorTest::MakeScratchDir("formats-refuse");
    for (const FormatCase& c : Formats()) {
        SCOPED_TRACE(c.name);
        const auto format = c.make();
        const std::string path = dir + "keep" + c.extension;
        // The text stands for a user's existing file. It is compared once, after every refused
        // format and the null image have been tried on the same path, so a single save that opened
        // or cut the file would show.
        ASSERT_TRUE(VantorTest::WriteFileBytes(path, "precious"));
        for (F f : c.refused) {
            ImageData image;
            // The image itself must be valid, even for F::None; otherwise the refusal below could
            // come from a failed creation and not from the format.
            ASSERT_TRUE(image.CreateData(2, 2, f, 0));
            EXPECT_FALSE(format->CanSave(&image)) << static_cast<int>(f);
            EXPECT_FALSE(format->SaveImage(path, &image, nullptr)) << static_cast<int>(f);
        }
        EXPECT_FALSE(format->CanSave(nullptr));
        EXPECT_FALSE(format->SaveImage(path, nullptr, nullptr));
        EXPECT_EQ(VantorTest::ReadFileBytes(path), "precious");

        // Indexed8 is in none of the refused lists. As CanSave accepts this image, the failing
        // save below is down to the missing folder, which the writer does not create.
        ImageData storable;
        ASSERT_TRUE(storable.CreateData(1, 1, F::Indexed8, 0));
        EXPECT_TRUE(format->CanSave(&storable));
        EXPECT_FALSE(format->SaveImage(dir + "missing/folder/a" + c.extension, &storable, nullptr));
    }
}

}  // namespace
