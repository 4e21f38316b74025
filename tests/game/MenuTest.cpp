// The title screen: its lines, its sound, fire to play and Escape to quit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/StateRegistry.h"
#include "game/GSGame.h"
#include "game/GSMenu.h"
#include "plugins/contracts/XInput.h"
#include "tests/game/GameFakes.h"

namespace {

using GameTest::PostedEvent;
using GameTest::SoundCall;

// The fake context has to exist before the menu draws, because the best score and the font come
// from it.
TEST(Menu, DrawsTheTitleCreditInstructionsAndBestScoreCentred) {
    GameTest::FakeContext context;
    context.best = 1234;
    GameTest::RecordingRenderer renderer;
    CGSMenu menu;
    menu.Render(&renderer);
    struct Line {
        int y;
        std::string text;
        std::uint32_t colour;
    };
    // The lines stand in drawing order and are compared by index, so the best score at y 360 comes
    // last although it lies between others on the screen. The score is padded to six digits: 1234
    // becomes 001234.
    const std::vector<Line> expected = {
        {130, "SKYREND", 0xFFFFFF00},
        {160, "A VANTOR ENGINE GAME", 0xFFFF77A8},
        {330, "PRESS BUTTON TO PLAY", 0xFF00FFFF},
        {400, "AIM WITH MOUSE AND PRESS FIRE", 0xFF808080},
        {416, "MOVE WITH CURSOR KEYS", 0xFF808080},
        {448, "O OR START: OPTIONS", 0xFF808080},
        {360, "BEST 001234", 0xFFFFFFFF},
    };
    // Stops here on a different count, since the loop indexes the calls by the expected lines.
    ASSERT_EQ(renderer.calls.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const GameTest::DrawCall& call = renderer.calls[i];
        EXPECT_EQ(call.what, "text");
        EXPECT_EQ(call.text, expected[i].text);
        EXPECT_EQ(call.x, 320);
        EXPECT_EQ(call.y, expected[i].y);
        EXPECT_EQ(call.colour, expected[i].colour) << call.text;
        // The fake returns null for any font name but "SkyFont", so asking for another one fails
        // here.
        EXPECT_EQ(call.font, context.SkyFont());
    }
}

// Two menus in one context must give two sounds, so the sound may not depend on a flag shared
// between menus.
TEST(Menu, PlaysItsSoundOnEveryStart) {
    GameTest::FakeContext context;
    CGSMenu first;
    first.Init();
    CGSMenu second;
    second.Init();
    EXPECT_EQ(context.sounds, (std::vector<SoundCall>{{"play", "Menu"}, {"play", "Menu"}}));
}

TEST(Menu, FireStartsAGameAndEscapeQuits) {
    struct Case {
        int key;
        bool update;  // Update (steps) or FrameUpdate (frames)
        std::vector<PostedEvent> posted;
    };
    // Each key works in just one of the two paths: fire and the two option keys in Update, Escape
    // in FrameUpdate. The rows with an empty list check that the other path ignores the key.
    const Case cases[] = {
        {Vantor::Keys::kFire, true, {{"App.ChangeState", "GSGame"}}},
        {Vantor::Keys::kFire, false, {}},
        {Vantor::Keys::kEscape, false, {{"App.ShutDown", ""}}},
        {Vantor::Keys::kEscape, true, {}},
        {Vantor::Keys::kUp, true, {}},
        {0, true, {}},
        {0x18, true, {{"App.ChangeState", "GSOptions"}}},
        {Vantor::Keys::kP, true, {{"App.ChangeState", "GSOptions"}}},
        {0x18, false, {}},
    };
    // A new context for each row keeps the posted events of one case out of the next.
    for (const Case& c : cases) {
        GameTest::FakeContext context;
        context.pressed.insert(c.key);
        // Held without a fresh press does nothing.
        context.held.insert(Vantor::Keys::kFire);
        CGSMenu menu;
        if (c.update) {
            menu.Update();
        } else {
            menu.FrameUpdate(0.05f);
        }
        EXPECT_EQ(context.posted, c.posted) << "key " << c.key << (c.update ? " update" : "");
    }
}

TEST(Menu, BothStatesAreRegisteredByName) {
    for (const char* name : {"GSMenu", "GSGame"}) {
        auto state = Tamb::Gamebase::StateRegistry().Create(name);
        ASSERT_NE(state, nullptr) << name;
        EXPECT_EQ(state->GetClassName(), name);
    }
    // The created state is a temporary that lives until the end of the statement, so get() is
    // valid for the cast but must not be stored.
    EXPECT_NE(dynamic_cast<CGSMenu*>(Tamb::Gamebase::StateRegistry().Create("GSMenu").get()),
              nullptr);
    EXPECT_NE(dynamic_cast<CGSGame*>(Tamb::Gamebase::StateRegistry().Create("GSGame").get()),
              nullptr);
    const auto clone = CGSMenu().Clone();
    EXPECT_EQ(clone->GetClassName(), "GSMenu");
}

}  // namespace
