// The display pass against a recording renderer: exact calls for nested, clipped, hidden,
// scrolled and deleted components, the frame and focus-rectangle line tables, image frames,
// tiled backgrounds, captions and the clip rectangle rules.
#include <gtest/gtest.h>

#include "tests/gui/display/DisplayTestSupport.h"

namespace {

using namespace GuiTest;
using Calls = std::vector<std::string>;
namespace Edge = Tamb::Gui::Edge;
namespace Flags = Tamb::Gui::Flags;

TEST(DisplayPass, NestedClippedHiddenScrolledAndDeleted) {
    DisplayFixture f;
    auto* a = f.displayer.AddComponent(std::make_unique<Panel>("A", 100, 50, 200, 100));
    a->ModifyEdge(Edge::kThin, 0);  // one-pixel frame: client (1, 1), 198 x 98
    // Scrolled up by 10 and running past A's right client edge.
    auto* b = a->AddComponent(std::make_unique<Panel>("B", 150, -10, 100, 40));
    auto* hidden = a->AddComponent(std::make_unique<Panel>("C", 0, 0, 10, 10));
    hidden->SetVisible(false);
    auto* deleted = a->AddComponent(std::make_unique<Panel>("D", 0, 0, 10, 10));
    // The component is only marked as deleted and stays around for the pass, which must neither
    // draw it nor descend into it.
    a->DeleteComponent(deleted);
    // Drops whatever the setup recorded, so the list below holds the pass alone.
    f.renderer.calls.clear();

    f.displayer.DisplayComponents(&f.displayer);
    // Only the clip is cut to the parent. The origin keeps B's true position of 41, above the
    // clip's top of 51, so scrolled content is drawn in the right place.
    const Calls expected = {
        // A's frame: white background, thin frame in entry 21.
        "clip 100,50,200,100", "origin 100,50", "fill 0,0,200,100 FFFFFFFF",
        "line 0,0,198,0 FF404040", "line 0,0,0,98 FF404040", "line 199,1,199,99 FF404040",
        "line 1,99,199,99 FF404040",
        // A's content.
        "clip 101,51,198,98", "origin 101,51", "paint A",
        // B is cut at A's client area, above and to the right.
        "clip 251,51,48,30", "origin 251,41", "fill 0,0,100,40 FFFFFFFF",  //
        "clip 251,51,48,30", "origin 251,41", "paint B",
        // B's empty children pass, then A's, then the top one restore clip and origin.
        "clip 251,51,48,30", "origin 251,41", "origin 251,41",   //
        "clip 101,51,198,98", "origin 101,51", "origin 101,51",  //
        "clip 0,0,640,480", "origin 0,0", "origin 0,0"};
    EXPECT_EQ(f.renderer.calls, expected);
    EXPECT_EQ(a->updates, 1);
    EXPECT_EQ(b->updates, 1);
    EXPECT_EQ(hidden->updates, 1) << "hidden components are updated, not drawn";
}

TEST(DisplayPass, NothingIsDrawnWithoutRendererOrOutsideTheScreen) {
    DisplayFixture f;
    auto* a = f.displayer.AddComponent(std::make_unique<Panel>("A", 700, 10, 50, 50));
    f.renderer.calls.clear();
    f.displayer.DisplayComponents(&f.displayer);
    // The pass may still set clips and origins for the top level, so only the component's own
    // paint is looked for.
    for (const auto& call : f.renderer.calls) {
        EXPECT_NE(call, "paint A");
    }
    f.displayer.SetRenderer(nullptr);
    // Brings the component back onto the screen, so that the lack of a renderer alone explains the
    // silence.
    a->Move(10, 10);
    f.renderer.calls.clear();
    f.displayer.DisplayComponents(&f.displayer);
    EXPECT_TRUE(f.renderer.calls.empty());
}

TEST(DisplayPass, ClipRectanglesAreCutToTheScreenOrRefused) {
    struct Case {
        int x, y, w, h;
        const char* applied;  // none: refused
    };
    // The screen is 640 x 480. A left edge of -5 costs 5 of the 30 columns, a start at 620 leaves
    // 20 of 50, and x 640 is the first column outside.
    const Case cases[] = {
        {10, 20, 30, 40, "clip 10,20,30,40"},
        {-5, -6, 30, 40, "clip 0,0,25,34"},
        {620, 470, 50, 50, "clip 620,470,20,10"},
        {640, 0, 10, 10, nullptr},
        {0, -10, 10, 10, nullptr},
        {5, 5, 0, 10, nullptr},
        {5, 5, 10, -1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        DisplayFixture f;
        f.displayer.SetClipRect(c.x, c.y, c.w, c.h);
        if (c.applied != nullptr) {
            EXPECT_EQ(f.renderer.calls, Calls{c.applied});
            EXPECT_FALSE(f.displayer.IsClipEmpty());
        } else {
            // A refused rectangle never reaches the renderer, which keeps its old clip.
            // IsClipEmpty is what tells callers that nothing can be seen.
            EXPECT_TRUE(f.renderer.calls.empty());
            EXPECT_TRUE(f.displayer.IsClipEmpty());
        }
    }
}

// The three frames of a 10 x 8 rectangle with the default colours: entry 16 FF808080,
// 20 FFFFFFFF, 21 FF404040, 22 FFD4D0C8.
TEST(DrawEdge, LineTables) {
    struct Case {
        std::uint32_t edge;
        Calls lines;
    };
    // Thin draws one ring of four lines; raised and sunken draw two rings of four. With several
    // bits set, one frame wins: thin before raised, and raised before sunken.
    const Case cases[] = {
        {Edge::kThin,
         {"line 0,0,8,0 FF404040", "line 0,0,0,6 FF404040", "line 9,1,9,7 FF404040",
          "line 1,7,9,7 FF404040"}},
        {Edge::kRaised,
         {"line 1,1,7,1 FFD4D0C8", "line 1,1,1,5 FFD4D0C8", "line 0,0,8,0 FFFFFFFF",
          "line 0,0,0,6 FFFFFFFF", "line 9,1,9,7 FF404040", "line 1,7,9,7 FF404040",
          "line 8,2,8,6 FF808080", "line 2,6,8,6 FF808080"}},
        {Edge::kSunken,
         {"line 0,0,8,0 FF808080", "line 0,0,0,6 FF808080", "line 1,1,7,1 FF404040",
          "line 1,1,1,5 FF404040", "line 9,1,9,7 FFD4D0C8", "line 1,7,9,7 FFD4D0C8",
          "line 8,2,8,6 FFFFFFFF", "line 2,6,8,6 FFFFFFFF"}},
        {Edge::kThin | Edge::kRaised | Edge::kSunken,
         {"line 0,0,8,0 FF404040", "line 0,0,0,6 FF404040", "line 9,1,9,7 FF404040",
          "line 1,7,9,7 FF404040"}},
        {Edge::kRaised | Edge::kSunken,
         {"line 1,1,7,1 FFD4D0C8", "line 1,1,1,5 FFD4D0C8", "line 0,0,8,0 FFFFFFFF",
          "line 0,0,0,6 FFFFFFFF", "line 9,1,9,7 FF404040", "line 1,7,9,7 FF404040",
          "line 8,2,8,6 FF808080", "line 2,6,8,6 FF808080"}},
        {0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edge);
        DisplayFixture f;
        Panel panel;
        // Edge and rectangle come in as arguments, so the panel's own size and edge style play no
        // part.
        panel.DrawEdge(f.renderer, c.edge, {0, 0, 10, 8});
        EXPECT_EQ(f.renderer.calls, c.lines);
    }
}

TEST(DrawEdge, NoBackgroundKeepsTheFrame) {
    DisplayFixture f;
    Panel panel("P", 0, 0, 10, 8);
    panel.ModifyEdge(Edge::kNoBackground | Edge::kThin, 0);
    panel.PaintFrame(f.renderer);
    // The flag drops the fill only; the four lines of the thin frame are still drawn.
    EXPECT_TRUE(f.renderer.Only("fill").empty());
    EXPECT_EQ(f.renderer.Only("line").size(), 4u);
}

TEST(DrawFocusRect, EverySecondPixel) {
    DisplayFixture f;
    Panel panel;
    // Right and bottom are exclusive, so the last column is 14 and the last row 25. The rows take
    // x 10 and 12, and the columns start two pixels lower at y 22, so no corner is drawn twice.
    panel.DrawFocusRect(f.renderer, {10, 20, 15, 26});  // 5 x 6
    const Calls expected = {"pixel 10,20 FF808080", "pixel 10,25 FF808080", "pixel 12,20 FF808080",
                            "pixel 12,25 FF808080", "pixel 10,22 FF808080", "pixel 14,22 FF808080",
                            "pixel 10,24 FF808080", "pixel 14,24 FF808080"};
    EXPECT_EQ(f.renderer.calls, expected);
    f.renderer.calls.clear();
    // The flag is checked inside DrawFocusRect itself, so callers need not test it.
    panel.ModifyFlags(Flags::kNoFocusRect, 0);
    panel.DrawFocusRect(f.renderer, {10, 20, 15, 26});
    EXPECT_TRUE(f.renderer.calls.empty());
}

// Corners 3 x 3, edges 2 wide or high, over a 12 x 9 component with a raised edge.
TEST(ImageFrame, CornersAndRepeatedEdges) {
    DisplayFixture f;
    FakeTexture sheet(64, 64);
    Panel panel("P", 0, 0, 12, 9);
    const auto piece = [&](int w, int h) { return Vantor::ImageSection::Make(&sheet, 0, 0, w, h); };
    // Sections 0, 2, 5 and 7 are the corners. Of the edges, 1 is the top, 3 the left, 4 the right
    // and 6 the bottom.
    for (int corner : {0, 2, 5, 7}) {
        panel.SetSection(corner, piece(3, 3), 0);
    }
    panel.SetSection(1, piece(2, 3), 0);
    panel.SetSection(6, piece(2, 3), 0);
    panel.SetSection(3, piece(3, 2), 0);
    // The only piece set with a colour key, so the right edge shows up as keyed calls and the
    // others as plain ones.
    panel.SetSection(4, piece(3, 2), 0xFFFF00FF);
    panel.ModifyEdge(Edge::kRaised | Edge::kNoBackground, 0);
    EXPECT_EQ(panel.GetBorderHeight(1), 3) << "the image's height instead of 2";
    EXPECT_EQ(panel.GetBorderWidth(3), 3);
    EXPECT_EQ(panel.GetClientOffset().x, 3);
    // The edges are drawn before the corners. The second left piece covers y 5 and 6 and runs one
    // row into the corner at y 6, which then paints over it.
    panel.PaintFrame(f.renderer);
    // Top: from x 3, (11 - 0 - 3 - 3) / 2 + 1 = 3 pieces; left: from y 3, (8 - 3 - 3) / 2 + 1 = 2.
    const Calls expected = {
        "section 3,0 2x3",          "section 5,0 2x3", "section 7,0 2x3",
        "section 3,6 2x3",          "section 5,6 2x3", "section 7,6 2x3",
        "section 0,3 3x2",          "section 0,5 3x2", "keyed 9,3 3x2 FFFF00FF 1",
        "keyed 9,5 3x2 FFFF00FF 1", "section 0,0 3x3", "section 9,0 3x3",
        "section 0,6 3x3",          "section 9,6 3x3"};
    EXPECT_EQ(f.renderer.calls, expected);

    // The sunken frame takes sections 8-15; with none of them set, nothing is drawn.
    f.renderer.calls.clear();
    // The first argument is set and the second cleared. The no-background flag stays on, so no
    // fill appears either, and the empty sections are not replaced by drawn lines.
    panel.ModifyEdge(Edge::kSunken, Edge::kRaised);
    panel.PaintFrame(f.renderer);
    EXPECT_TRUE(f.renderer.calls.empty());
}

TEST(Background, ImageTiledPlainAndFill) {
    DisplayFixture f;
    FakeTexture sheet(64, 64);
    Panel panel("P", 0, 0, 10, 8);
    // With no picture set, the background is a white fill of the whole panel.
    panel.PaintFrame(f.renderer);
    EXPECT_EQ(f.renderer.calls, Calls{"fill 0,0,10,8 FFFFFFFF"});

    // Section 16 is the background and takes the place of the fill. Without the tiled style it is
    // drawn once, unscaled.
    panel.SetSection(16, Vantor::ImageSection::Make(&sheet, 0, 0, 4, 4), 0);
    f.renderer.calls.clear();
    panel.PaintFrame(f.renderer);
    EXPECT_EQ(f.renderer.calls, Calls{"section 0,0 4x4"});

    panel.ModifyEdge(Edge::kTiled, 0);
    f.renderer.calls.clear();
    panel.PaintFrame(f.renderer);
    ASSERT_EQ(f.renderer.calls.size(), 9u) << "(10 / 4 + 1) x (8 / 4 + 1) copies";
    // Copies go row by row, three to a row. The last row starts at y 8, already below the 8 rows
    // of the panel, so the clip has to hide it.
    EXPECT_EQ(f.renderer.calls[1], "section 4,0 4x4");
    EXPECT_EQ(f.renderer.calls[8], "section 8,8 4x4");

    FakeTexture picture(7, 7);
    // A background image wins over section 16 and is drawn once, even though the tiled style is
    // still set.
    panel.SetBackgroundImage(&picture);
    f.renderer.calls.clear();
    panel.PaintFrame(f.renderer);
    EXPECT_EQ(f.renderer.calls, Calls{"image 0,0 7"});
}

TEST(Sections, DefaultsNamedAndEmpty) {
    FakeTexture sheet(64, 64);
    RecordingRenderer renderer;
    CGUIComponentDisplayer displayer;
    displayer.SetDefaultSection(16, Vantor::ImageSection::Make(&sheet, 1, 2, 5, 6), 0xFF00FF00);
    // Made after the default was set and never added to the displayer, yet it reports the default
    // section and its colour key.
    Panel made;
    EXPECT_EQ(made.GetSection(16).section.x, 1);
    EXPECT_EQ(made.GetSection(16).colourKey, 0xFF00FF00u);
    EXPECT_TRUE(made.GetSection(0).IsEmpty());
    // Named sections are kept apart from the numbered frame and background ones and can use any of
    // the same numbers.
    made.SetNamedSection(7, Vantor::ImageSection::Make(&sheet, 0, 0, 2, 2), 0);
    made.DrawNamedSection(renderer, 7, 3, 4);
    // Drawing a name that was never set does nothing, so callers need not check for it first.
    made.DrawNamedSection(renderer, 8, 3, 4);
    EXPECT_EQ(renderer.calls, Calls{"section 3,4 2x2"});
    EXPECT_TRUE(made.GetNamedSection(8).IsEmpty());
}

TEST(Text, AlignmentShadowAndLines) {
    struct Case {
        const char* what;
        std::uint32_t alignment;
        Rect rect;
        Calls texts;
    };
    // Letters 8 x 10; the component's client area is 100 x 40.
    const Case cases[] = {
        {"left top", 0, {0, 0, 100, 40}, {"text 0,0 'Hi' FF000000"}},
        {"centred", 15, {0, 0, 100, 40}, {"text 42,15 'Hi' FF000000"}},
        {"right bottom", 2 | 8, {10, 0, 100, 40}, {"text 84,30 'Hi' FF000000"}},
        {"shadow", 0x40, {5, 5, 100, 40}, {"text 6,6 'Hi' FF000000", "text 5,5 'Hi' FF000000"}},
    };
    FixedFont font;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingRenderer renderer;
        Panel panel("P", 0, 0, 100, 40);
        panel.SetFont(&font);
        panel.DrawTextInRect(renderer, "Hi", c.rect, c.alignment, 0xFF000000);
        EXPECT_EQ(renderer.calls, c.texts);
    }
}

TEST(Text, MultiLineUsesOwnLinesOnlyForTheClientArea) {
    FixedFont font;
    RecordingRenderer renderer;
    Panel panel("P", 0, 0, 40, 40);  // client 40 x 40: "abcd ef" breaks into "abcd", "ef"
    panel.SetFont(&font);
    panel.SetCaption("abcd ef");
    ASSERT_EQ(panel.GetLines(), (std::vector<std::string>{"abcd", "ef"}));
    // The rectangle is the client area, so the lines already broken for the caption are used. Two
    // lines take 20 of the 40 rows, so the first starts at y 10.
    panel.DrawTextInRect(renderer, panel.GetCaption(), panel.GetClientRect(), 0x10 | 0x0C, 1);
    EXPECT_EQ(renderer.calls, (Calls{"text 0,10 'abcd' 00000001", "text 0,20 'ef' 00000001"}));
    // Another rectangle breaks afresh and leaves the component's lines alone.
    renderer.calls.clear();
    // Only two letters fit into 20 pixels, so a word that is too long is cut in the middle.
    panel.DrawTextInRect(renderer, "abcd ef", {0, 0, 20, 40}, 0x10, 1);
    EXPECT_EQ(renderer.calls, (Calls{"text 0,0 'ab' 00000001", "text 0,10 'cd' 00000001",
                                     "text 0,20 'ef' 00000001"}));
    // The narrow rectangle made three lines, but the component keeps the two broken for its own
    // client area.
    EXPECT_EQ(panel.GetLines().size(), 2u);
    // Without a font nothing is drawn.
    renderer.calls.clear();
    panel.SetFont(nullptr);
    panel.DrawText(renderer, 0, 0, "abc", 0, 1);
    EXPECT_TRUE(renderer.calls.empty());
}

TEST(BorderSizes, DrawableComponentsPerSide) {
    struct Case {
        std::uint32_t edge;
        int width[17];
        int height[17];
    };
    // Sides are numbered like the sections. Corners have both sizes, top and bottom only a height,
    // left and right only a width. Entries 8 to 15 repeat 0 to 7, and 16, the background, has no
    // border.
    const Case cases[] = {
        {0, {0}, {0}},
        {Edge::kThin,
         {1, 0, 1, 1, 1, 1, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1, 0},
         {1, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0, 1, 1, 1, 0}},
        {Edge::kRaised,
         {2, 0, 2, 2, 2, 2, 0, 2, 2, 0, 2, 2, 2, 2, 0, 2, 0},
         {2, 2, 2, 0, 0, 2, 2, 2, 2, 2, 2, 0, 0, 2, 2, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edge);
        Panel panel;
        // The mask clears every style before the case's own bits are set, so the panel's starting
        // style cannot affect the sizes.
        panel.ModifyEdge(c.edge, 0xFFFFFFFFu);
        for (int side = 0; side < 17; ++side) {
            EXPECT_EQ(panel.GetBorderWidth(side), c.width[side]) << side;
            EXPECT_EQ(panel.GetBorderHeight(side), c.height[side]) << side;
        }
        // A side past the last one has to give 0 and must not read beyond the table.
        EXPECT_EQ(panel.GetBorderWidth(17), 0);
    }
}

}  // namespace
