// The Skyrend.wad the build packs holds the game's data unchanged: every image and sound the
// asset project names, read through the archive file system, decodes to the same picture and
// samples as the loose file beside it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "assets/wad/CWADFileSystem.h"
#include "foundation/io/MemoryStream.h"
#include "foundation/xml/XML.h"
#include "foundation/xml/XMLElement.h"
#include "graphics/formats/FormatTGA.h"
#include "graphics/formats/ImageFormatManager.h"
#include "tests/support/TestSupport.h"

namespace {

using Tamb::IO::ByteBuffer;
using Tamb::IO::MemoryStream;
using Vantor::Asset::CWADFileSystem;

// The trailing slash lets file names from the project be appended directly.
const std::string kDataDir = std::string(SKYREND_DATA_DIR) + "/";

struct ProjectFiles {
    std::vector<std::string> images;
    std::vector<std::string> sounds;
};

// The files the project's Image, Font and Sound assets name.
ProjectFiles FilesOf(const Tamb::Strings::XMLElement& element) {
    ProjectFiles files;
    // A std::function, because the lambda has to call itself by name. It captures files and itself
    // by reference, which holds since it runs only inside this call.
    std::function<void(const Tamb::Strings::XMLElement&)> visit = [&](const auto& e) {
        if (e.HasAttribute("File")) {
            // Font files are listed with the images because they are decoded and compared as
            // pictures too.
            if (e.Name() == "Image" || e.Name() == "Font") {
                files.images.push_back(e.Attribute("File"));
            } else if (e.Name() == "Sound") {
                files.sounds.push_back(e.Attribute("File"));
            }
        }
        // Children are visited whether or not the element itself named a file, so assets nested in
        // groups are found at any depth.
        for (std::size_t i = 0; i < e.ChildCount(); ++i) {
            visit(*e.Child(i));
        }
    };
    visit(element);
    return files;
}

struct Wave {
    SDL_AudioSpec spec{};
    std::string samples;
};

// The 1 passed to SDL_LoadWAV_RW makes SDL close the source, on failure too, so callers must not
// close it. The samples are copied before SDL frees its buffer, and the Wave then owns them.
bool DecodeWave(SDL_RWops* source, Wave& wave) {
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV_RW(source, 1, &wave.spec, &buffer, &length) == nullptr) {
        return false;
    }
    wave.samples.assign(reinterpret_cast<const char*>(buffer), length);
    SDL_FreeWAV(buffer);
    return true;
}

// A failed assertion leaves only this helper, so the caller goes on with the next file. Size and
// format are compared first, because the row length taken from the packed image is used to read
// both.
void ExpectSameImage(const Tamb::Graphic::ImageData& packed, const Tamb::Graphic::ImageData& loose,
                     const std::string& file) {
    ASSERT_EQ(packed.Width(), loose.Width()) << file;
    ASSERT_EQ(packed.Height(), loose.Height()) << file;
    ASSERT_EQ(packed.Format(), loose.Format()) << file;
    // Only the pixel bytes of a row are compared, and each image steps by its own pitch, so
    // padding at the row ends may differ.
    const std::size_t row = static_cast<std::size_t>(packed.Width() * packed.BytesPerPixel());
    for (int y = 0; y < packed.Height(); ++y) {
        ASSERT_EQ(
            std::memcmp(packed.Data() + y * packed.Pitch(), loose.Data() + y * loose.Pitch(), row),
            0)
            << file << " row " << y;
    }
}

TEST(GameArchiveTest, EveryImageAndSoundOfTheProjectMatchesTheLooseFile) {
    CWADFileSystem archive;
    ASSERT_TRUE(archive.AddArchive(kDataDir + "Skyrend.wad"));

    ByteBuffer projectBytes;
    ASSERT_TRUE(archive.ReadFile("Skyrend.assetproject", projectBytes));
    EXPECT_EQ(projectBytes.ToString(),
              VantorTest::ReadFileBytes(kDataDir + "Skyrend.assetproject"));
    MemoryStream projectStream;
    ASSERT_TRUE(projectStream.OpenView(projectBytes, Tamb::IO::kModeRead));
    Tamb::Strings::XML project;
    ASSERT_TRUE(project.Load(projectStream));
    const ProjectFiles files = FilesOf(project.Root());
    // Without these lower bounds an empty list would skip the loops below and the test would pass
    // without comparing anything.
    ASSERT_GE(files.images.size(), 2u);
    ASSERT_GE(files.sounds.size(), 5u);

    for (const std::string& file : files.images) {
        ByteBuffer bytes;
        ASSERT_TRUE(archive.ReadFile(file, bytes)) << file;
        // Equal bytes show the packing is exact; decoding afterwards shows that both ways of
        // loading give the same picture.
        EXPECT_EQ(bytes.ToString(), VantorTest::ReadFileBytes(kDataDir + file)) << file;
        // The packed bytes through the format's decoder, the loose file through the image loader.
        const auto packed = Tamb::Graphic::CFormatTGA::Decode(bytes.Data(), bytes.Size());
        const auto loose = Tamb::Graphic::ImageFormatManager::Instance().LoadImage(kDataDir + file);
        ASSERT_TRUE(packed) << file;
        ASSERT_TRUE(loose) << file;
        ExpectSameImage(*packed, *loose, file);
    }

    for (const std::string& file : files.sounds) {
        ByteBuffer bytes;
        ASSERT_TRUE(archive.ReadFile(file, bytes)) << file;
        Wave packed;
        Wave loose;
        // SDL_RWFromConstMem reads the memory in place, so bytes must outlive the decoding.
        ASSERT_TRUE(
            DecodeWave(SDL_RWFromConstMem(bytes.Data(), static_cast<int>(bytes.Size())), packed))
            << file << ": " << SDL_GetError();
        ASSERT_TRUE(DecodeWave(SDL_RWFromFile((kDataDir + file).c_str(), "rb"), loose)) << file;
        // Equal sample bytes would still sound different at another rate, format or channel count,
        // so these are compared as well.
        EXPECT_EQ(packed.spec.freq, loose.spec.freq) << file;
        EXPECT_EQ(packed.spec.format, loose.spec.format) << file;
        EXPECT_EQ(packed.spec.channels, loose.spec.channels) << file;
        // Two empty sample strings would compare equal, so empty ones are ruled out first.
        EXPECT_FALSE(packed.samples.empty()) << file;
        EXPECT_EQ(packed.samples, loose.samples) << file;
    }
}

}  // namespace
