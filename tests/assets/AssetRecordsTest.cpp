/*
 * Checks how AssetRecords turns a loaded asset project into typed records and answers lookups by
 * name. A test writes the project XML to a scratch folder, XAssetLoader reads it, and BuildAssets
 * stores its records in the loader as integer values and publishes the loader as the "AssetLoader"
 * service. Lookups fail until that service exists. Values for sections, images, fonts and sounds
 * belong to plug-ins, so the fixture supplies them and has to clear them before release. The debug
 * messages count as results too: Take returns those gathered since the last call, and a test
 * compares them exactly.
 */
#include "assets/AssetRecords.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "assets/AssetTypes.h"
#include "assets/AssetValues.h"
#include "assets/XAsset.h"
#include "assets/XAssetLoader.h"
#include "core/AppPath.h"
#include "core/Environment.h"
#include "foundation/database/Database.h"
#include "foundation/database/KeyTable.h"
#include "foundation/io/FileStream.h"
#include "tests/assets/DebugMessages.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace Vantor::Asset;
using Tamb::Gamebase::AssetRecords;

// Several entries are there for the edge cases: "b.second" stands before "a.first" to show that
// animations are indexed by name, not by file order, and <Other/>, <Rock/> and <Curve> are
// elements that the builders must pass over. %TEXTBASE% marks where Build inserts a further group.
const char* const kProject =
    "<?xml version='1.0' encoding='ISO-8859-1'?>\r\n"
    "<AssetProject>\r\n"
    "<AssetGroup Type='ParameterTable'><P Name='Ship' Speed='4' Shield='2' Motto='a&amp;b'/>"
    "</AssetGroup>\r\n"
    "<AssetGroup Type='ValueTable'><T Name='Scores'><V>10</V><V>20</V><W>30</W></T>"
    "<T Name='Empty'/></AssetGroup>\r\n"
    "<AssetGroup Type='Animation'>"
    "<A Name='b.second'><Frame Section='A' Length='2'/><Other/><Frame Section='B' Length='3'/></A>"
    "<A Name='a.first'/></AssetGroup>\r\n"
    "<AssetGroup Type='Tileset'><S Name='Ground'><Tile Section='Grass' Type='3'/>"
    "<Tile Section='Rock'/><Rock/></S></AssetGroup>\r\n"
    "<AssetGroup Type='Spline'>"
    "<Spline Name='Path'><Point X='10' Y='10' ControlX1='5' ControlY1='10' ControlX2='0' "
    "ControlY2='99'/><Point X='10' Y='10' ControlX1='5' ControlY1='10' ControlX2='10' "
    "ControlY2='10'/></Spline>"
    "<Curve Name='Curve'><Point X='1' Y='1'/></Curve></AssetGroup>\r\n"
    "<AssetGroup Type='ImageSection'><Section Name='A'/><Section Name='B'/></AssetGroup>\r\n"
    "<AssetGroup Type='Image'><Image Name='Sprites'/></AssetGroup>\r\n"
    "<AssetGroup Type='Font'><Font Name='SkyFont'/></AssetGroup>\r\n"
    "<AssetGroup Type='Sound'><Sound Name='Hit'/></AssetGroup>\r\n"
    "%TEXTBASE%"
    "</AssetProject>\r\n";

class AssetRecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = VantorTest::MakeScratchDir("asset-records");
        ASSERT_TRUE(messages_.IsOpen());
    }

    // The service is published only between BuildAssets and ReleaseAssets, so this condition skips
    // tests that built nothing or have already released their records.
    void TearDown() override {
        // Records built by a test are the framework's to delete: release them as it does.
        if (Tamb::Service::GlobalEnvironment().GetService("AssetLoader") == &loader_) {
            // The plug-in values go first: the loader reports every value that is still set when
            // it is released.
            ClearPluginValues();
            records_.ReleaseAssets();
        }
    }

    // Loads the project (with an optional Textbase group) and builds the records.
    void Build(const std::string& textbaseGroup = "") {
        std::string project = kProject;
        // 10 is the length of "%TEXTBASE%". With no group given, the marker is simply removed.
        project.replace(project.find("%TEXTBASE%"), 10, textbaseGroup);
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(VantorTest::WriteFileBytes(dir_ + "game.assetproject", project));
        ASSERT_TRUE(loader_.LoadProject(dir_ + "game.assetproject"));
        ASSERT_TRUE(records_.BuildAssets("game.assetproject", database_));
    }

    // Parks the plug-in values of the sections, image, font and sound, as the plug-ins do.
    void ParkPluginValues() {
        // The two sections are made easy to tell apart: A is 16 wide at x 0, B is at x 32 and gets
        // no size.
        sectionA_.section.width = 16;
        sectionA_.section.height = 8;
        sectionB_.section.x = 32;
        // The loader holds the address of the fixture's object as an integer. These objects are
        // members so that they live as long as the values are set.
        loader_.SetAssetValue(kAssetImageSection, 0, reinterpret_cast<AssetValueType>(&sectionA_));
        loader_.SetAssetValue(kAssetImageSection, 1, reinterpret_cast<AssetValueType>(&sectionB_));
        // This address and the one for the sound are made up. The tests only compare them, so no
        // object has to exist there.
        image_.image = reinterpret_cast<Vantor::X2dTexture*>(0x1000);
        font_.font = &skyFont_;
        sound_.sound = reinterpret_cast<Vantor::XSoundSample*>(0x2000);
        loader_.SetAssetValue(kAssetImage, 0, reinterpret_cast<AssetValueType>(&image_));
        loader_.SetAssetValue(kAssetFont, 0, reinterpret_cast<AssetValueType>(&font_));
        loader_.SetAssetValue(kAssetSound, 0, reinterpret_cast<AssetValueType>(&sound_));
    }

    // Sets the values of the four plug-in types to 0. The loop runs to the loader's own count, so
    // it also works when nothing was parked or no project is loaded.
    void ClearPluginValues() {
        for (int type : {kAssetImageSection, kAssetImage, kAssetFont, kAssetSound}) {
            for (int i = 0; i < loader_.AssetCount(type); ++i) {
                loader_.SetAssetValue(type, i, 0);
            }
        }
    }

    std::string dir_;
    AssetTest::DebugMessages messages_;
    XAssetLoader loader_;
    // Holds a pointer to loader_, which is declared first and therefore destroyed later.
    AssetRecords records_{&loader_};
    Tamb::Database::Database database_;
    XSectionAssetValue sectionA_;
    XSectionAssetValue sectionB_;
    XImageAssetValue image_;
    XFontAssetValue font_;
    XSoundAssetValue sound_;
    Tamb::Interface::IFont skyFont_;
};

TEST_F(AssetRecordsTest, ParameterAndValueTables) {
    Build();
    EXPECT_EQ(records_.ParameterList("Ship", "Speed"), "4");
    // The XML entity &amp; has been decoded to a plain ampersand.
    EXPECT_EQ(records_.ParameterList("Ship", "Motto"), "a&b");
    // The Name attribute identifies the table and is not one of its parameters.
    EXPECT_EQ(records_.ParameterList("Ship", "Name"), "");
    EXPECT_EQ(records_.ParameterList("Ship", "Unknown"), "");
    // The <W> element counts as well: every child is a value, whatever its tag.
    EXPECT_EQ(records_.ValueTableCount("Scores"), 3);
    EXPECT_EQ(records_.ValueList("Scores", 1), "20");
    EXPECT_EQ(records_.ValueList("Scores", 3), "");
    EXPECT_EQ(records_.ValueList("Scores", -1), "");
    EXPECT_EQ(records_.ValueListInt("Scores", 2), 30);
    EXPECT_EQ(records_.ValueTableCount("Empty"), 0);
    // A missing parameter or an index out of range inside an existing table gives an empty text
    // without a message. Only a missing table is reported, as the next lookups show.
    EXPECT_TRUE(messages_.Take().empty());

    EXPECT_EQ(records_.ParameterList("Boat", "Speed"), "");
    EXPECT_EQ(records_.ValueList("Ship", 0), "");  // a parameter table is no value table
    EXPECT_EQ(records_.ValueListInt("None", 0), 0);
    EXPECT_EQ(records_.ValueTableCount("None"), 0);
    // One message per failed lookup, in call order. ValueListInt has no message of its own and
    // reports as ValueList.
    EXPECT_EQ(messages_.Take(), (std::vector<std::string>{
                                    "[Error]Framework::ParameterList ValueList Boat not found",
                                    "[Error]Framework::ValueList ValueList Ship not found",
                                    "[Error]Framework::ValueList ValueList None not found",
                                    "[Error]Framework::ValueTableCount ValueList None not found",
                                }));
}

TEST_F(AssetRecordsTest, AnimationsAndSectionsOfTheirFrames) {
    Build();
    ParkPluginValues();
    // Animations are built in index order: "a.first" gets id 0, "b.second" id 1.
    const XAnimation second = records_.Animation("b.second");
    EXPECT_FALSE(second.flag);
    // The <Other/> element between the two frames is skipped and leaves no gap.
    EXPECT_EQ(second.frames, (std::vector<XAnimationFrame>{{"A", 2.0f}, {"B", 3.0f}}));
    EXPECT_EQ(records_.AnimationPos("b.second"), (XAnimationPos{1, 0, 0}));
    EXPECT_EQ(records_.AnimationPos("a.first"), (XAnimationPos{0, 0, 0}));
    ASSERT_EQ(records_.Animations().size(), 2u);

    // The integer in the loader is the address of the XAsset base, so it is cast back to exactly
    // that type.
    auto* record = reinterpret_cast<XAsset*>(loader_.AssetValue(kAssetAnimation, "b.second"));
    // Data returns the id itself in the form of a pointer, not the address of an id. The spellings
    // here and in the next line show that letter case in the key does not matter.
    EXPECT_EQ(record->Data("animationid"), reinterpret_cast<void*>(1));
    EXPECT_EQ(record->Data("ANIMATION"), &dynamic_cast<XAssetAnimation*>(record)->animation);
    EXPECT_EQ(record->Data("Spline"), nullptr);
    // Clear leaves the frames of an animation alone: the cases below still find section B in frame
    // 1 of this record.
    EXPECT_FALSE(record->Clear());

    struct Case {
        XAnimationPos position;
        int x;  // 0: section A, 32: section B
        bool empty;
    };
    // A frame number outside the animation, such as 5 or -1, falls back to frame 0 and so to
    // section A. An animation without frames and an unknown id 7 both give an empty section.
    const Case cases[] = {
        {{1, 0, 0}, 0, false},  {{1, 1, 0}, 32, false}, {{1, 5, 0}, 0, false},
        {{1, -1, 0}, 0, false}, {{0, 0, 0}, 0, true},   {{7, 0, 0}, 0, true},
    };
    for (const Case& c : cases) {
        const Vantor::ImageSection section = records_.SectionAt(c.position);
        EXPECT_EQ(section.x, c.x) << c.position.animation << "/" << c.position.frame;
        // Section A and an empty section both have x 0, so the width has to tell them apart: 16
        // against 0. Section B is 0 wide because no width was set for it.
        EXPECT_EQ(section.width, c.empty ? 0 : (c.x == 0 ? 16 : 0));
    }
    // Animation 0 has no frames: the section of the empty name is looked up and reported.
    auto texts = messages_.Take();
    EXPECT_EQ(texts,
              (std::vector<std::string>{"[Error]CXFrameApp2d::Section Section not found ()",
                                        "[Error]CXFrameApp2d::Section Section not found ()"}));

    EXPECT_TRUE(records_.Animation("nope").frames.empty());
    // The position for an unknown name equals that of "a.first", {0, 0, 0}. Only the message
    // distinguishes a miss from the first animation.
    EXPECT_EQ(records_.AnimationPos("nope"), (XAnimationPos{0, 0, 0}));
    EXPECT_EQ(messages_.Take(), (std::vector<std::string>{
                                    "[Error]CXFrameApp2d::Animation Animation nope not found",
                                    "[Error]CXFrameApp2d::AnimationPos Animation nope not found"}));
    ClearPluginValues();
}

TEST_F(AssetRecordsTest, PluginValuesAreReadThroughTheirFirstMember) {
    Build();
    ParkPluginValues();
    EXPECT_EQ(records_.Section("A").width, 16);
    EXPECT_EQ(records_.ImageAsset("Sprites"), reinterpret_cast<Vantor::X2dTexture*>(0x1000));
    EXPECT_EQ(records_.Font("SkyFont"), &skyFont_);
    EXPECT_EQ(records_.Sound("Hit"), reinterpret_cast<Vantor::XSoundSample*>(0x2000));
    // A missing image, font or sound gives a null pointer without a message, so the caller has to
    // check it. A missing section is reported and returned empty.
    EXPECT_EQ(records_.ImageAsset("Missing"), nullptr);
    EXPECT_EQ(records_.Font("Missing"), nullptr);
    EXPECT_EQ(records_.Sound("Missing"), nullptr);
    EXPECT_TRUE(messages_.Take().empty());

    const Vantor::ImageSection missing = records_.Section("Nothing");
    EXPECT_EQ(missing.image, nullptr);
    EXPECT_EQ(missing.width, 0);
    EXPECT_EQ(missing.height, 0);
    EXPECT_EQ(messages_.Take(),
              std::vector<std::string>{"[Error]CXFrameApp2d::Section Section not found (Nothing)"});
    ClearPluginValues();
}

TEST_F(AssetRecordsTest, SplinesAndTileSets) {
    Build();
    const XSpline path = records_.Spline("Path");
    ASSERT_EQ(path.PointCount(), 2);
    const XSplinePoint& mirrored = path.Points()[0];
    // Both points have the same position and first control. The first point's second control, (0,
    // 99) in the file, is replaced by the mirror image of the first control: 2 * 10 - 5 = 15 and 2
    // * 10 - 10 = 10. The second point's (10, 10) is kept as written.
    EXPECT_EQ(mirrored.position, (XVector3{10, 10, 0}));
    EXPECT_EQ(mirrored.control1, (XVector3{5, 10, 0}));
    EXPECT_EQ(mirrored.control2, (XVector3{15, 10, 0}));
    EXPECT_TRUE(mirrored.mirror && mirrored.equalLength);
    EXPECT_EQ(path.Points()[1].control2, (XVector3{10, 10, 0}));

    EXPECT_EQ(records_.Spline("Curve").PointCount(), 0);  // not named "Spline"
    EXPECT_EQ(records_.Spline("Missing").PointCount(), 0);

    // The stored integer is first turned back into the XAsset pointer it was made from;
    // dynamic_cast then finds the tileset and would give null for another record type.
    auto* tiles = dynamic_cast<XAssetTileset*>(
        reinterpret_cast<XAsset*>(loader_.AssetValue(kAssetTileset, 0)));
    ASSERT_NE(tiles, nullptr);
    // A tile without a Type attribute gets 0, and the <Rock/> element is not a tile.
    EXPECT_EQ(tiles->tiles, (std::vector<XTile>{{"Grass", 3}, {"Rock", 0}}));
    EXPECT_EQ(tiles->Data("Tileset"), nullptr);
    // Clear returns false here although it does empty the tile list, and the record itself stays
    // in the loader.
    EXPECT_FALSE(tiles->Clear());
    EXPECT_TRUE(tiles->tiles.empty());
    EXPECT_TRUE(messages_.Take().empty());
}

TEST_F(AssetRecordsTest, TextbaseFillsTheDatabase) {
    {
        // The block destroys the output stream before Build reads the file.
        Tamb::Database::Database source;
        auto table = std::make_unique<Tamb::Database::KeyTable>();
        table->SetText("Title", "Skyrend");
        source.SetTable("Captions", std::move(table));
        Tamb::IO::FileStream out(dir_ + "texts.db", Tamb::IO::kModeWrite);
        ASSERT_TRUE(source.Save(out));
    }
    // The file name is resolved against the data folder, the test executable's folder.
    const std::string relative =
        std::filesystem::relative(dir_ + "texts.db", AppPath("%s", "")).generic_string();
    Build("<AssetGroup Type='Textbase'><X Name='b' File='" + relative +
          "'/><X Name='c' File='missing.db'/></AssetGroup>");
    // The second file of the group does not exist. Its failure must not take away the tables read
    // from the first.
    auto* captions = dynamic_cast<Tamb::Database::KeyTable*>(database_.GetTable("Captions"));
    ASSERT_NE(captions, nullptr);
    EXPECT_EQ(captions->GetText("Title"), "Skyrend");
}

TEST_F(AssetRecordsTest, MissingTextbaseFileLeavesTheDatabaseEmpty) {
    // A table put in beforehand shows that the old content is dropped even when the new file
    // cannot be read. Build also checks that BuildAssets still reports success.
    database_.SetTable("Stale", std::make_unique<Tamb::Database::KeyTable>());
    Build("<AssetGroup Type='Textbase'><X Name='t' File='no-such-file.db'/></AssetGroup>");
    EXPECT_EQ(database_.TableCount(), 0);
    EXPECT_EQ(records_.ValueTableCount("Scores"), 3);  // the rest was built
}

TEST_F(AssetRecordsTest, ReleaseDeletesRecordsAndWithdrawsTheLoader) {
    Build();
    ParkPluginValues();
    ASSERT_NE(loader_.AssetValue(kAssetSpline, 0), 0);
    EXPECT_EQ(Tamb::Service::GlobalEnvironment().GetService("AssetLoader"), &loader_);
    ClearPluginValues();
    // One plug-in value is set again on purpose, to see what the release does with a value it does
    // not own.
    loader_.SetAssetValue(kAssetFont, 0, reinterpret_cast<AssetValueType>(&font_));

    records_.ReleaseAssets();
    EXPECT_EQ(Tamb::Service::GlobalEnvironment().GetService("AssetLoader"), nullptr);
    // The loader has given up its entries as well as the service, and TearDown will find nothing
    // left to release.
    EXPECT_EQ(loader_.AssetCount(kAssetSpline), 0);
    // Values of the plug-ins' types are theirs: still set, so the loader reports them.
    EXPECT_EQ(messages_.Take(),
              std::vector<std::string>{"[Error]Asset SkyFont is still allocated!"});
}

TEST_F(AssetRecordsTest, LookupsWithoutLoaderReportIt) {
    // The lookups are lambdas without captures, which convert to plain function pointers. The
    // records are passed in as a parameter for that reason.
    struct Case {
        const char* expected;
        void (*lookup)(const AssetRecords&);
    };
    const Case cases[] = {
        {"[Error]Framework::ParameterList Missing AssetLoader Service",
         [](const AssetRecords& r) { EXPECT_EQ(r.ParameterList("Ship", "Speed"), ""); }},
        {"[Error]Framework::ValueList Missing AssetLoader Service",
         [](const AssetRecords& r) { EXPECT_EQ(r.ValueList("Scores", 0), ""); }},
        {"[Error]Framework::ValueList Missing AssetLoader Service",
         [](const AssetRecords& r) { EXPECT_EQ(r.ValueListInt("Scores", 0), 0); }},
        {"[Error]Framework::ValueTableCount Missing AssetLoader Service",
         [](const AssetRecords& r) { EXPECT_EQ(r.ValueTableCount("Scores"), 0); }},
        {"[Error]CXFrameApp2d::Section No loader registered",
         [](const AssetRecords& r) { EXPECT_EQ(r.Section("A").width, 0); }},
        {"[Error]CXFrameApp2d::Section No loader registered",
         [](const AssetRecords& r) {
             // SectionAt reports under the name of Section.
             EXPECT_EQ(r.SectionAt({0, 0, 0}).width, 0);
         }},
        {"[Error]CXFrameApp2d::Animation Missing AssetLoader Service",
         [](const AssetRecords& r) { EXPECT_TRUE(r.Animation("a").frames.empty()); }},
        {"[Error]CXFrameApp2d::AnimationPos Missing AssetLoader Service",
         [](const AssetRecords& r) { EXPECT_EQ(r.AnimationPos("a").animation, 0); }},
    };
    for (const Case& c : cases) {
        c.lookup(records_);
        // Comparing with a list of one checks that each lookup reports exactly once.
        EXPECT_EQ(messages_.Take(), std::vector<std::string>{c.expected});
    }
    // The remaining lookups stay silent without a loader and return null or an empty spline.
    EXPECT_EQ(records_.ImageAsset("Sprites"), nullptr);
    EXPECT_EQ(records_.Font("SkyFont"), nullptr);
    EXPECT_EQ(records_.Sound("Hit"), nullptr);
    EXPECT_EQ(records_.Spline("Path").PointCount(), 0);
    EXPECT_TRUE(messages_.Take().empty());
    records_.ReleaseAssets();  // no loader: nothing to do
}

TEST_F(AssetRecordsTest, WithoutProjectNameOnlyThePublishingHappens) {
    // The text is written with its %TEXTBASE% marker still in place, and the project loads all the
    // same.
    ASSERT_TRUE(VantorTest::WriteFileBytes(dir_ + "p.assetproject", kProject));
    ASSERT_TRUE(loader_.LoadProject(dir_ + "p.assetproject"));
    EXPECT_TRUE(records_.BuildAssets("", database_));
    EXPECT_EQ(Tamb::Service::GlobalEnvironment().GetService("AssetLoader"), &loader_);
    // The loader knows the spline entry, but no record was built for it, so its value is still 0.
    EXPECT_EQ(loader_.AssetValue(kAssetSpline, 0), 0);
    loader_.ReleaseAll();
}

}  // namespace
