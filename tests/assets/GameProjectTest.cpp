// The game's own asset project must load and hold every asset the game looks up by name.
#include <gtest/gtest.h>

#include "assets/AssetTypes.h"
#include "assets/XAssetLoader.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace Vantor::Asset;

TEST(GameProjectTest, HoldsEveryAssetTheGameRequires) {
    XAssetLoader loader;
    // An assertion ends the test on a failed load, so one failure is shown instead of seventeen
    // lookups into an empty loader.
    ASSERT_TRUE(loader.LoadProject(VantorTest::SourcePath("data/Skyrend.assetproject")));
    const std::pair<int, const char*> required[] = {
        {kAssetImageSection, "Player.Ship"},
        {kAssetImageSection, "Enemy.Fly"},
        {kAssetImageSection, "Enemy.Butterfly.L"},
        {kAssetImageSection, "Enemy.Butterfly.R"},
        {kAssetImageSection, "Enemy.Bar"},
        {kAssetImageSection, "Enemy.Missile"},
        {kAssetImageSection, "Shot.Spark"},
        {kAssetImageSection, "Explosion.1"},
        {kAssetImageSection, "Explosion.2"},
        {kAssetImageSection, "Explosion.3"},
        {kAssetImageSection, "Explosion.4"},
        {kAssetFont, "SkyFont"},
        {kAssetSound, "Menu"},
        {kAssetSound, "Hit"},
        {kAssetSound, "Explode"},
        {kAssetSound, "Player.Explode"},
        {kAssetSound, "Player.Shot"},
    };
    // AssetIndex gives -1 for a name it does not hold, and 0 is a valid index, hence the test for
    // at least 0. EXPECT lets the loop go on, so one run lists every missing name.
    for (const auto& [type, name] : required) {
        EXPECT_GE(loader.AssetIndex(type, name), 0) << name;
    }
}

}  // namespace
