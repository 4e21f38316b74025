// The application's global events: quit with an exit code, switching the renderer, and state
// requests by name through the queue.
#include <gtest/gtest.h>

#include "core/StateRegistry.h"
#include "tests/app/AppTestSupport.h"

namespace {

using namespace AppTest;

class AppGlobalEvents : public ::testing::Test {
protected:
    // Resets twice: first to drop what an earlier test left, then to drop the loading calls, so
    // that the journal starts with the test's own events.
    void SetUp() override {
        AppFixture::Reset();
        app.SetPluginFolder(folder.Path());
        app.SetConfigFile(VantorTest::MakeScratchDir("config") + "vantor.cfg");
        app.LoadPlugins();
        AppFixture::Reset();
    }
    void TearDown() override {
        // The queue is global and outlives the fixture. Events still waiting are handled while
        // this application has its plug-ins, so they do not turn up in the next test.
        queue.ProcessEvents();
        app.UnloadPlugins();
        AppFixture::Reset();
    }

    // Being declared first, the folder is destroyed last, after the application that uses its
    // libraries.
    PluginFolder folder;
    TestApp app;
    Tamb::CEventQueue& queue = Tamb::GetGlobalQueue();
};

TEST_F(AppGlobalEvents, ShutDownCarriesTheExitCode) {
    // Posting merely queues the event; the request to quit appears once ProcessEvents delivers it.
    // The first argument, 3, becomes the exit code.
    queue.PostEvent("App.ShutDown", 3, 0, 0, 0);
    EXPECT_FALSE(app.IsQuitRequested());
    queue.ProcessEvents();
    EXPECT_TRUE(app.IsQuitRequested());
    EXPECT_EQ(app.ExitCode(), 3);
}

TEST_F(AppGlobalEvents, ToggleAccelerationSwitchesTheRenderer) {
    ASSERT_TRUE(app.IsAccelerated());
    queue.PostEvent("App.ToggleAcceleration", 0, 0, 0, 0);
    queue.ProcessEvents();
    EXPECT_FALSE(app.IsAccelerated());
    EXPECT_STREQ(app.GetRenderer()->GetRendererName(), "basic");
    queue.PostEvent("App.ToggleAcceleration", 0, 0, 0, 0);
    queue.ProcessEvents();
    EXPECT_TRUE(app.IsAccelerated());
    EXPECT_STREQ(app.GetRenderer()->GetRendererName(), "accel");
    EXPECT_TRUE(app.SetAccelerated(true));  // already on: nothing happens

    // An accelerated renderer that fails falls back to the basic one.
    app.SetAccelerated(false);
    // The switch makes the next start of the accelerated renderer fail. The basic one was active
    // before the attempt, and SetAccelerated reports false and leaves a basic renderer in place.
    AppFixture::Set("accel.init", "fail");
    EXPECT_FALSE(app.SetAccelerated(true));
    EXPECT_FALSE(app.IsAccelerated());
    EXPECT_STREQ(app.GetRenderer()->GetRendererName(), "basic");
}

TEST_F(AppGlobalEvents, StateRequestsByName) {
    Tamb::Gamebase::StateRegistry().Register<LoggingState>("AppTestState", true);
    // One string carries both the name and the parameters: the part before the parenthesis selects
    // the registered state, and Level=3 is kept as the text "3".
    queue.PostEvent("App.PushState", "AppTestState(Level=3)", 0, 0, 0, 0);
    queue.ProcessEvents();
    ASSERT_EQ(app.StateCount(), 1u);
    EXPECT_EQ(app.TopState()->GetName(), "AppTestState");
    EXPECT_EQ(app.TopState()->Parameter("Level"), "3");
    queue.PostEvent("App.ChangeState", "NoSuchState", 0, 0, 0, 0);
    queue.ProcessEvents();
    EXPECT_EQ(app.StateCount(), 1u);  // unknown names change nothing
    queue.PostEvent("App.PopState", 0, 0, 0, 0);
    queue.ProcessEvents();
    EXPECT_EQ(app.StateCount(), 0u);
    // A single Init and a single Exit show that the request for an unknown state did not leave or
    // restart the current one.
    EXPECT_EQ(AppFixture::Entries(), (std::vector<std::string>{"state.Init", "state.Exit"}));
}

// The application starts windowed because there is no configuration file. Each toggle is passed to
// the renderer once, and IsWindowed follows it.
TEST_F(AppGlobalEvents, ToggleWindowModeFollowsTheRenderer) {
    queue.PostEvent("App.ToggleWindowMode", 0, 0, 0, 0);
    queue.ProcessEvents();
    EXPECT_FALSE(app.IsWindowed());
    queue.PostEvent("App.ToggleWindowMode", 0, 0, 0, 0);
    queue.ProcessEvents();
    EXPECT_TRUE(app.IsWindowed());
    EXPECT_EQ(LogOf("accel"), (std::vector<std::string>{"ToggleFullScreen", "ToggleFullScreen"}));
}

}  // namespace
