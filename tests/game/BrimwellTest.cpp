// The application's own rules: Escape quits from a step, presses that came in frames without a
// step still reach the next step, and the world view is published while the application lives.
#include <gtest/gtest.h>

#include "core/Environment.h"
#include "game/Brimwell.h"
#include "game/GSGame.h"
#include "game/InputTape.h"
#include "game/ScriptedInput.h"

namespace {

namespace Keys = Vantor::Keys;

class Input final : public Skyrend::ScriptedInput {
public:
    const char* GetInputName() const override { return "test"; }
    void Update(float) override {}
    void Press(int key) {
        frame_.pressed.reset();
        if (key != 0) {
            frame_.pressed.set(static_cast<std::size_t>(key));
        }
    }
};

class TestBrimwell final : public CBrimwell {
public:
    explicit TestBrimwell(Vantor::XInput* input) : CBrimwell(1) { input_ = input; }
    ~TestBrimwell() override { input_ = nullptr; }
    using CBrimwell::ActivationChanged;
};

// Losing the window's focus pauses a game; the title is left alone, and so is a run driven by
// a tape (it must not depend on the desktop).
TEST(Brimwell, LosingTheFocusPausesAGame) {
    Input input;
    TestBrimwell app(&input);
    app.PushState(std::make_unique<CGSGame>());
    auto* game = dynamic_cast<CGSGame*>(app.TopState());
    ASSERT_NE(game, nullptr);
    app.ActivationChanged(true);
    EXPECT_FALSE(game->Paused());
    app.ActivationChanged(false);
    EXPECT_TRUE(game->Paused());
    app.ActivationChanged(true);
    EXPECT_TRUE(game->Paused()) << "the player resumes with P";

    game->SetPaused(false);
    app.SetInputTape(std::make_unique<Skyrend::TapeInput>(Skyrend::TapeInput::Mode::Replay,
                                                          Skyrend::InputTape()),
                     "");
    app.ActivationChanged(false);
    EXPECT_FALSE(game->Paused());
    app.PopState();
}

TEST(Brimwell, PressesFromFramesWithoutAStepReachTheNextStep) {
    Input input;
    TestBrimwell app(&input);

    input.Press(Keys::kFire);
    app.FrameUpdate(0.001f);  // a frame without a step saw the press ...
    input.Press(0);           // ... and the next input update forgets it
    EXPECT_TRUE(app.KeyPressed(Keys::kFire));
    EXPECT_FALSE(app.KeyPressed(Keys::kEscape));
    app.FrameUpdate(0.001f);
    EXPECT_TRUE(app.KeyPressed(Keys::kFire));
    app.Step();  // a step has seen it now
    EXPECT_FALSE(app.KeyPressed(Keys::kFire));
    EXPECT_FALSE(app.IsQuitRequested());

    input.Press(Keys::kFire);  // the input's own answer counts as ever
    EXPECT_TRUE(app.KeyPressed(Keys::kFire));
    EXPECT_FALSE(app.KeyPressed(-1));
    EXPECT_FALSE(app.KeyPressed(4096));
}

TEST(Brimwell, EscapeKeptForTheNextStepQuits) {
    Input input;
    TestBrimwell app(&input);
    input.Press(Keys::kEscape);
    app.FrameUpdate(0.001f);
    input.Press(0);
    app.Step();
    EXPECT_TRUE(app.IsQuitRequested());
    EXPECT_EQ(app.ExitCode(), 0);
}

TEST(Brimwell, PublishesTheWorldViewWhileItLives) {
    auto& environment = Tamb::Service::GlobalEnvironment();
    {
        Input input;
        TestBrimwell app(&input);
        auto* world = static_cast<Skyrend::IWorldView*>(
            environment.GetService(Skyrend::IWorldView::kServiceName));
        ASSERT_NE(world, nullptr);
        EXPECT_EQ(world, &app.World());
        EXPECT_EQ(world->GetPhase(), Skyrend::IWorldView::kNoState);
        ASSERT_TRUE(app.AppInit());
        EXPECT_EQ(world->GetPhase(), Skyrend::IWorldView::kTitle);
    }
    EXPECT_EQ(environment.GetService(Skyrend::IWorldView::kServiceName), nullptr);
}

}  // namespace
