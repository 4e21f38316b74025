// The player's settings store: values survive a restart, a damaged store gives the defaults
// with a warning and is left as it is until the next change, setters refuse wrong values.
#include <cstdlib>

#include <gtest/gtest.h>

#include "app/PlayerSettings.h"
#include "core/DebugOutput.h"
#include "platform/Registry.h"
#include "tests/support/TestSupport.h"

namespace {

using Tamb::Gamebase::PlayerSettings;

// Each test gets a configuration folder of its own; "restart" forgets the cached registry.
class PlayerSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = std::getenv("XDG_CONFIG_HOME");
        // The settings store follows this variable, so a fresh scratch folder means an empty store
        // that no other test shares.
        setenv("XDG_CONFIG_HOME", VantorTest::MakeScratchDir("settings").c_str(), 1);
        // The registry keeps what it has read. Without dropping that, the test would still see
        // values from the folder used before.
        Platform::RegistryDropCache();
    }
    void TearDown() override {
        setenv("XDG_CONFIG_HOME", previous_.c_str(), 1);
        // Forgets this test's values, so the next reader does not get them from memory.
        Platform::RegistryDropCache();
    }
    // Stands in for a new start of the program: with the cache gone, Load has to take the values
    // from the stored file, so a setter that changed memory alone would be noticed.
    static PlayerSettings Restarted() {
        Platform::RegistryDropCache();
        PlayerSettings settings("Skyrend");
        settings.Load();
        return settings;
    }
    std::string previous_;
};

TEST_F(PlayerSettingsTest, NothingStoredGivesTheDefaultsAndWritesNothing) {
    PlayerSettings settings("Skyrend");
    EXPECT_TRUE(settings.Load());
    EXPECT_EQ(settings.FxVolume(), 100);
    EXPECT_EQ(settings.MusicVolume(), 80);
    // Window size and full screen are optional: an absent value means that the player has not
    // chosen, which differs from a stored false.
    EXPECT_FALSE(settings.WindowSize().has_value());
    EXPECT_FALSE(settings.FullScreen().has_value()) << "vantor.cfg decides until chosen";
    EXPECT_EQ(settings.Renderer(), "");
    EXPECT_EQ(settings.Language(), "");
    EXPECT_EQ(settings.BestScore(), 0);
    // Loading alone must leave no bytes behind; the store is written by changes.
    EXPECT_TRUE(VantorTest::ReadFileBytes(settings.File()).empty());
}

TEST_F(PlayerSettingsTest, EveryValueSurvivesARestart) {
    PlayerSettings settings("Skyrend");
    settings.Load();
    ASSERT_TRUE(settings.SetFxVolume(30));
    // Zero is a valid volume and must come back as zero, not be taken for a missing value and
    // replaced by the default 80.
    ASSERT_TRUE(settings.SetMusicVolume(0));
    ASSERT_TRUE(settings.SetWindowSize(1024, 700));
    ASSERT_TRUE(settings.SetFullScreen(true));
    ASSERT_TRUE(settings.SetRenderer("basic"));
    ASSERT_TRUE(settings.SetLanguage("de"));
    EXPECT_TRUE(settings.OfferScore(1234));

    const PlayerSettings again = Restarted();
    EXPECT_EQ(again.FxVolume(), 30);
    EXPECT_EQ(again.MusicVolume(), 0);
    EXPECT_EQ(again.WindowSize(), std::make_pair(1024, 700));
    EXPECT_EQ(again.FullScreen(), true);
    EXPECT_EQ(again.Renderer(), "basic");
    EXPECT_EQ(again.Language(), "de");
    EXPECT_EQ(again.BestScore(), 1234);
    // Another application's settings are its own.
    PlayerSettings other("Other");
    // The name given to the constructor separates the stores, so the 1234 saved for the first name
    // does not appear under the second.
    other.Load();
    EXPECT_EQ(other.BestScore(), 0);
}

TEST_F(PlayerSettingsTest, TheBestScoreOnlyRises) {
    PlayerSettings settings("Skyrend");
    settings.Load();
    EXPECT_TRUE(settings.OfferScore(50));
    // An equal score is no improvement, so OfferScore returns false for 50 after 50 just as it
    // does for 10.
    EXPECT_FALSE(settings.OfferScore(50));
    EXPECT_FALSE(settings.OfferScore(10));
    EXPECT_EQ(Restarted().BestScore(), 50);
}

TEST_F(PlayerSettingsTest, SettersRefuseWrongValuesAndKeepTheOldOnes) {
    PlayerSettings settings("Skyrend");
    settings.Load();
    // Sets a size other than the default, so that the refusals below have an old value to keep.
    ASSERT_TRUE(settings.SetWindowSize(800, 600));
    EXPECT_FALSE(settings.SetFxVolume(101));
    EXPECT_FALSE(settings.SetMusicVolume(-1));
    // Either dimension can cause a refusal: here the width is too small, in the next line the
    // height is too large. A refused pair is dropped as a whole, so 800 x 600 stays.
    EXPECT_FALSE(settings.SetWindowSize(100, 600));
    EXPECT_FALSE(settings.SetWindowSize(800, 100000));
    EXPECT_FALSE(settings.SetRenderer("fast"));
    // The language must be a plain name; a value containing path parts is refused.
    EXPECT_FALSE(settings.SetLanguage("../de"));
    EXPECT_EQ(settings.FxVolume(), 100);
    EXPECT_EQ(settings.WindowSize(), std::make_pair(800, 600));
    EXPECT_EQ(settings.Renderer(), "");
}

// A store that is damaged gives the defaults, says so once, and is rewritten only by the next
// change.
TEST_F(PlayerSettingsTest, ADamagedStoreGivesDefaultsAndStaysUntilTheNextChange) {
    if (VantorTest::kWindows) {
        GTEST_SKIP() << "the settings live in the system's registry, which has no file to damage";
    }
    PlayerSettings settings("Skyrend");
    settings.Load();
    // Writes a real store first, so the file has a location to be damaged in. The 99 must not show
    // up again in the cases below, where the best score is expected to be 0.
    ASSERT_TRUE(settings.OfferScore(99));
    const std::string file = settings.File();

    // The first case cannot be read as a registry file at all. The others can be read, but hold a
    // value with a wrong range, type or name, and one such value is enough for the store to count
    // as damaged.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"not a registry file", "\x01\x02garbage\n"},
        {"a number out of range",
         "VantorRegistry 1\nK Software\\Skyrend\nV 4 =FX.Volume C8000000\n"},
        {"a number stored as text", "VantorRegistry 1\nK Software\\Skyrend\nV 1 =BestScore 3132\n"},
        {"a renderer nobody knows",
         "VantorRegistry 1\nK Software\\Skyrend\nV 1 =Renderer 66617374\n"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(VantorTest::WriteFileBytes(file, c.bytes));
        // The file was changed without the registry's knowledge, so the cached contents have to go
        // before Load can meet the new bytes.
        Platform::RegistryDropCache();
        PlayerSettings damaged("Skyrend");
        // Opened before Load to catch its warning, and closed at the end of the round, so the
        // messages of one case are not counted for the next.
        Tamb::Debug::CaptureScope capture;
        // A damaged store returns false, while a store with nothing in it returns true. Callers
        // can tell the two apart although both give the defaults.
        EXPECT_FALSE(damaged.Load()) << c.what;
        EXPECT_EQ(damaged.FxVolume(), 100) << c.what;
        EXPECT_EQ(damaged.BestScore(), 0) << c.what;
        EXPECT_EQ(damaged.Renderer(), "") << c.what;
        ASSERT_FALSE(capture.Messages().empty()) << c.what;
        EXPECT_NE(capture.Last().find("damaged"), std::string::npos) << capture.Last();
        EXPECT_NE(capture.Last().find(file), std::string::npos) << capture.Last();
        // Compares the bytes after loading: the reading side must not repair or empty the file on
        // its own.
        EXPECT_EQ(VantorTest::ReadFileBytes(file), c.bytes) << c.what << ": left alone";
    }
    // The file still holds the bytes of the last case. The comparison below uses cases[3] for that
    // reason, so the index has to move if a case is added at the end.
    PlayerSettings damaged("Skyrend");
    damaged.Load();
    ASSERT_TRUE(damaged.SetMusicVolume(40));
    EXPECT_NE(VantorTest::ReadFileBytes(file), cases[3].bytes) << "the next change writes";
    // Reading the value back after a restart shows that the rewritten store is valid again.
    EXPECT_EQ(Restarted().MusicVolume(), 40);
}

}  // namespace
