// The settings chunk, the volume settings and the configuration helpers.
#include <gtest/gtest.h>

#include "app/Configuration.h"
#include "foundation/io/ByteBuffer.h"
#include "foundation/io/FileChunk.h"
#include "foundation/io/MemoryStream.h"
#include "platform/Registry.h"
#include "tests/app/AppTestSupport.h"

namespace {

using Tamb::Gamebase::Framework;
using Tamb::IO::ByteBuffer;
using Tamb::IO::MemoryStream;

// LoadRenderer refuses every name, so the settings and volumes are tested with no renderer behind
// them.
struct BareFramework : Framework {
    bool LoadRenderer(const std::string&) override { return false; }
};

// Mode 2 opens the stream for writing into the buffer; the tests below read the bytes back with
// mode 1. The stream is closed before the buffer is handed out.
ByteBuffer Saved(BareFramework& framework) {
    ByteBuffer bytes;
    MemoryStream out(bytes, 2);
    EXPECT_TRUE(framework.SaveSettings(out));
    out.Close();
    return bytes;
}

TEST(SettingsChunk, RoundTripAndLayout) {
    BareFramework framework;
    // Key 7 is set before key 2, yet the expected bytes hold 2 first: entries are written in
    // ascending key order, not in the order they were set.
    framework.Settings()[7] = -1;
    framework.Settings()[2] = 40;
    framework.SetString("FX.Volume", "30");
    framework.SetString("Music.Volume", "60");
    const ByteBuffer bytes = Saved(framework);
    // id F100, length 28: count 2, (2, 40), (7, -1), 30, 60
    const std::vector<std::uint8_t> expected = {0x00, 0xF1, 28, 0, 0, 0, 2,  0, 0, 0, 2,    0,
                                                0,    0,    40, 0, 0, 0, 7,  0, 0, 0, 0xFF, 0xFF,
                                                0xFF, 0xFF, 30, 0, 0, 0, 60, 0, 0, 0};
    // The payload takes 4 bytes for the count, 2 * 8 for the entries and 2 * 4 for the volumes, 28
    // in all. With the 2-byte id and the 4-byte length in front the chunk is 34 bytes, low byte
    // first.
    ASSERT_EQ(bytes.Size(), expected.size());
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.Data(), bytes.Data() + bytes.Size()), expected);

    BareFramework loaded;
    MemoryStream in(bytes.Data(), bytes.Size(), 1);
    ASSERT_TRUE(loaded.LoadSettings(in));
    EXPECT_EQ(loaded.Settings(), framework.Settings());
    EXPECT_EQ(loaded.FxVolume(), 30);
    EXPECT_EQ(loaded.MusicVolume(), 60);
}

TEST(SettingsChunk, WrongIdentifierOrDamagedChunkGivesDefaults) {
    BareFramework framework;
    framework.Settings()[1] = 2;
    framework.SetString("FX.Volume", "5");
    const ByteBuffer good = Saved(framework);

    // Twelve bytes is the payload of a settings chunk with no entries (4 for the count, 8 for the
    // volumes), so the length is plausible and the identifier is what must make the load fail.
    Tamb::IO::FileChunk other(0xF101);
    other.Resize(12);
    ByteBuffer wrongId;
    {
        MemoryStream out(wrongId, 2);
        other.Write(out);
    }
    ByteBuffer truncated;  // the chunk claims more entries than it holds
    {
        Tamb::IO::FileChunk chunk(Framework::kSettingsChunkId);
        MemoryStream payload(chunk, 2);
        // The count asks for 4294967295 entries of 8 bytes each, while only 4 more bytes follow.
        payload.WriteU32(0xFFFFFFFF);
        payload.WriteI32(1);
        payload.Close();
        MemoryStream out(truncated, 2);
        chunk.Write(out);
    }
    for (const ByteBuffer* bytes : {&wrongId, &truncated}) {
        BareFramework loaded;
        // The target starts with an entry and a changed music volume, so the checks below prove
        // that a failed load resets the object instead of leaving the old values: entry 9 goes and
        // the music volume returns from 1 to 80.
        loaded.Settings()[9] = 9;
        loaded.SetString("Music.Volume", "1");
        MemoryStream in(bytes->Data(), bytes->Size(), 1);
        EXPECT_FALSE(loaded.LoadSettings(in));
        EXPECT_TRUE(loaded.Settings().empty());
        EXPECT_EQ(loaded.FxVolume(), 100);
        EXPECT_EQ(loaded.MusicVolume(), 80);
    }
    MemoryStream empty(good.Data(), 0, 1);
    BareFramework loaded;
    EXPECT_FALSE(loaded.LoadSettings(empty));
}

TEST(Volumes, RegistryValuesReachTheComponents) {
    AppFixture::Reset();
    AppTest::PluginFolder folder;
    AppTest::TestApp app;
    app.SetPluginFolder(folder.Path());
    app.SetConfigFile(VantorTest::MakeScratchDir("config") + "vantor.cfg");
    app.SetString("FX.Volume", "70");  // no components yet: only stored
    EXPECT_EQ(app.FxVolume(), 70);
    app.LoadPlugins();
    // Loading the plug-ins already sends volumes to the components. The log is emptied here so
    // that it holds only the calls caused by the changes that follow.
    AppFixture::Reset();
    app.SetInteger("FX.Volume", 50);
    app.SetInteger("Music.Volume", 20);
    // An unrelated name and the removal of a value reach no component. After the removal the
    // framework still reports the last volume set, 50.
    app.SetInteger("Other.Volume", 10);
    app.Remove("FX.Volume");
    EXPECT_EQ(AppFixture::Entries(),
              (std::vector<std::string>{"sound.SetVolume 50 1", "tunemain.SetVolume 20"}));
    EXPECT_EQ(app.FxVolume(), 50);
    EXPECT_EQ(app.MusicVolume(), 20);
    app.UnloadPlugins();
    AppFixture::Reset();
}

// The player's volumes come back at the next start and reach the components then; a volume
// set at run time (console, options) is kept for the next start.
TEST(Volumes, PlayerVolumesAreAppliedAtStartAndKept) {
    AppFixture::Reset();
    Tamb::Gamebase::PlayerSettings stored;  // the framework's default name
    stored.Load();
    ASSERT_TRUE(stored.SetFxVolume(30));
    AppTest::PluginFolder folder;
    {
        AppTest::TestApp app;
        app.SetPluginFolder(folder.Path());
        app.SetConfigFile(VantorTest::MakeScratchDir("config") + "vantor.cfg");
        app.LoadPlugins();
        EXPECT_EQ(app.FxVolume(), 30);
        // Only the FX volume was stored, so the music volume is the default of 80.
        EXPECT_EQ(app.MusicVolume(), 80);
        EXPECT_EQ(AppFixture::EntriesWith("sound.SetVolume"),
                  std::vector<std::string>{"sound.SetVolume 30 1"});
        app.SetInteger("Music.Volume", 25);
        app.UnloadPlugins();
    }
    // Without this the second PlayerSettings could be answered from cached values, and the test
    // would not show that the volumes were really stored.
    Platform::RegistryDropCache();
    Tamb::Gamebase::PlayerSettings again;
    again.Load();
    EXPECT_EQ(again.FxVolume(), 30);
    EXPECT_EQ(again.MusicVolume(), 25);
    AppFixture::Reset();
}

TEST(Configuration, LibraryNamesFromElementText) {
    using Tamb::Gamebase::LibraryNameFromText;
    // Whatever follows the last dot is replaced by "dll", and a text without a dot gets ".dll"
    // appended. So "a.b.c" loses only "c", and an empty text gives the bare ".dll".
    const std::pair<const char*, const char*> cases[] = {
        {"sfxmain", "sfxmain.dll"},
        {"sfxmain.dll", "sfxmain.dll"},
        {"sfxmain.old", "sfxmain.dll"},
        {"a.b.c", "a.b.dll"},
        {"", ".dll"},
    };
    for (const auto& [text, name] : cases) {
        EXPECT_EQ(LibraryNameFromText(text), name) << text;
    }
}

TEST(Configuration, DataPathJoinsTheApplicationDataFolder) {
    BareFramework framework;
    const std::string path = Framework::DataPath("save.dat");
    EXPECT_NE(path.find("save.dat"), std::string::npos);
    // "save.dat" has 8 characters, so finding it at size - 8 means that the path ends with it.
    EXPECT_EQ(path.find("save.dat"), path.size() - 8);
    // A missing asset project is reported as a failed load.
    EXPECT_FALSE(framework.SetDataFolder("no-such.assetproject", ""));
    // The project name is kept even though the load failed.
    EXPECT_EQ(framework.AssetProjectFile(), "no-such.assetproject");
}

}  // namespace
