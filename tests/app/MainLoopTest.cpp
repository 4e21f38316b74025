// The main loop on a controllable clock: fixed steps and the dropped backlog, the frame-time
// cap, the console stopping the game clock, F3 screenshots, shutdown in its order, and the
// inactive loop that only repaints.
#include <gtest/gtest.h>

#include "app/FrameTimer.h"
#include "core/AppPath.h"
#include "core/Environment.h"
#include "platform/MessageQueue.h"
#include "platform/Window.h"
#include "plugins/contracts/XInput.h"
#include "tests/app/AppTestSupport.h"

namespace {

using namespace AppTest;
using Tamb::Gamebase::ManualFrameClock;

class MainLoop : public ::testing::Test {
protected:
    void SetUp() override {
        AppFixture::Reset();
        // Messages left in the queue by an earlier test must not reach this test's loop, where
        // they could activate or close the wrong window.
        DrainMessages();
    }
    void TearDown() override { AppFixture::Reset(); }

    // The application is passed in because each test builds its own. Where a manual clock is used,
    // it is declared before the application, so it is installed first and removed last.
    void Create(TestApp& app) {
        app.SetPluginFolder(folder.Path());
        app.SetConfigFile(VantorTest::MakeScratchDir("config") + "vantor.cfg");
        ASSERT_TRUE(app.Create(0x10480000, 640, 480, 16, "Skyrend", 0, 106, 0));
    }
    // The message is posted and not sent, so it waits in the queue until Run fetches it and the
    // loop becomes active from there.
    static void Activate(TestApp& app) {
        Platform::PostMessage(app.GetWindow(), Platform::WM_ACTIVATE, Platform::WA_ACTIVE, 0);
    }

    PluginFolder folder;
};

TEST_F(MainLoop, StallRunsTwentyStepsAndDropsTheBacklog) {
    ManualFrameClock clock(0.0);
    TestApp app;
    Create(app);
    std::vector<int> stepsPerFrame;
    int counted = 0;
    // The hook is called with a frame number starting at 1, after that frame's steps have run.
    // Time added in it is therefore seen by the following frame, and the difference to the last
    // count gives the steps of one frame.
    app.SetFrameHook([&](std::uint64_t frame) {
        stepsPerFrame.push_back(app.steps - counted);
        counted = app.steps;
        if (frame == 1) {
            clock.Advance(3.0);  // a three-second stall
        } else if (frame == 2) {
            // Two and a half steps of time give two whole steps. The half keeps the result away
            // from a rounding edge.
            clock.Advance(2.5 * app.StepSeconds());
        } else {
            app.RequestQuit(7);
        }
    });
    Activate(app);
    EXPECT_EQ(app.Run(), 7);
    // After the stall the simulation time jumped to now: the next frame owes only two steps.
    EXPECT_EQ(stepsPerFrame, (std::vector<int>{0, 20, 2}));
    EXPECT_EQ(app.FrameCount(), 3u);
    ASSERT_EQ(app.frameUpdates.size(), 3u);
    // The frame update still receives the full three seconds; the step limit applies to the
    // simulation steps alone.
    EXPECT_FLOAT_EQ(app.frameUpdates[1], 3.0f);
}

TEST_F(MainLoop, FrameTimeIsCappedAtTenSeconds) {
    ManualFrameClock clock(0.0);
    TestApp app;
    Create(app);
    app.SetFrameHook([&](std::uint64_t frame) {
        if (frame == 1) {
            clock.Advance(25.0);
        } else {
            app.RequestQuit(0);
        }
    });
    Activate(app);
    app.Run();
    ASSERT_EQ(app.frameUpdates.size(), 2u);
    // Of the 25 seconds, 10 are passed on, to the application and to the input component alike.
    // The step limit of 20 holds independently of this cap.
    EXPECT_FLOAT_EQ(app.frameUpdates[1], 10.0f);
    EXPECT_TRUE(Logged("input.Update 10.000"));
    EXPECT_EQ(app.steps, 20);
}

TEST_F(MainLoop, OpenConsoleStopsTheGameClockButFramesAreDrawn) {
    ManualFrameClock clock(0.0);
    TestApp app;
    Create(app);
    auto* state = new LoggingState;
    // Ownership of the state goes to the application with this call.
    app.PushState(std::unique_ptr<LoggingState>(state));
    std::vector<int> stepsPerFrame;
    int counted = 0;
    app.SetFrameHook([&](std::uint64_t frame) {
        stepsPerFrame.push_back(app.steps - counted);
        counted = app.steps;
        switch (frame) {
            case 1:
                // The console opens after frame 1, so the second added here falls into frame 2,
                // which must run no steps and report a frame time of zero.
                app.ToggleConsole();
                clock.Advance(1.0);
                break;
            case 2:
                // Closing the console starts the game clock again. Frame 3 owes the two whole
                // steps out of 2.5, and the second spent in the console is not made up.
                app.ToggleConsole();
                clock.Advance(2.5 * app.StepSeconds());
                break;
            default:
                app.RequestQuit(0);
        }
    });
    Activate(app);
    app.Run();
    EXPECT_EQ(stepsPerFrame, (std::vector<int>{0, 0, 2}));
    ASSERT_EQ(app.frameUpdates.size(), 3u);
    EXPECT_FLOAT_EQ(app.frameUpdates[1], 0.0f);
    EXPECT_EQ(LogOf("accel").size() > 0, true);
    int presents = 0;
    for (const std::string& call : LogOf("accel")) {
        // The comparison is true for the exact entry only, so other renderer calls do not count as
        // presented frames.
        presents += call == "Present" ? 1 : 0;
    }
    EXPECT_GE(presents, 3);  // every loop frame is drawn (exposures may add more)
}

TEST_F(MainLoop, F3SavesNumberedScreenshotsInTheDataFolder) {
    ManualFrameClock clock(0.0);
    TestApp app;
    Create(app);
    app.SetFrameHook([&](std::uint64_t frame) {
        if (frame <= 2) {
            // A key pressed after frames 1 and 2 is handled in the frame that follows, so the quit
            // after frame 3 leaves time for both screenshots. They are numbered from 1.
            AppFixture::PressKey(Vantor::Keys::kF3);
        } else {
            app.RequestQuit(0);
        }
    });
    Activate(app);
    app.Run();
    const std::string first = std::string("accel.SaveScreenshot ") + AppPath("shot1.tga");
    const std::string second = std::string("accel.SaveScreenshot ") + AppPath("shot2.tga");
    EXPECT_EQ(AppFixture::EntriesWith("accel.SaveScreenshot"),
              (std::vector<std::string>{first, second}));
    EXPECT_EQ(app.ScreenshotCount(), 2);
}

TEST_F(MainLoop, ShutdownRunsOnceInItsOrder) {
    ManualFrameClock clock(0.0);
    TestApp app;
    Create(app);
    FrameEventRecorder recorder;
    // Added after Create, so the recorder misses the loading events and hears those of the running
    // loop and the shutdown.
    app.Tamb::EventProducer<Tamb::tXFrameEvent>::AddListener(&recorder);
    GlobalEventRecorder global({"App.Info.ShuttingDown"});
    app.PushState(std::make_unique<LoggingState>());
    app.SetFrameHook([&](std::uint64_t frame) {
        if (frame == 2) {
            Tamb::GetGlobalQueue().PostEvent("App.ShutDown", 5, 0, 0, 0);
        }
        if (frame == 10) {
            app.RequestQuit(1);  // only reached if the shutdown did not happen
        }
    });
    // The handle is kept here because GetWindow returns null after the shutdown, and the test
    // still has to ask whether the window is gone.
    const Platform::HWND window = app.GetWindow();
    Activate(app);
    // Drops the calls made by Create, so the order below is built from what Run causes.
    AppFixture::Reset();
    EXPECT_EQ(app.Run(), 5);

    std::vector<std::string> order;
    for (const std::string& entry : AppFixture::Entries()) {
        // Keeps the shutdown's milestones and leaves out drawing and updates, whose number is not
        // the point here. Searching for "Release" finds both the renderer's device and the
        // components themselves.
        if (entry == "event.8" || entry.rfind("global.", 0) == 0 || entry == "state.Exit" ||
            entry.find("Release") != std::string::npos || entry == "app.AppExit") {
            order.push_back(entry);
        }
    }
    // The listeners are told first, while the components still exist. The state leaves before the
    // renderer is released, and the application's own exit comes last. A step that ran twice would
    // appear twice.
    EXPECT_EQ(order,
              (std::vector<std::string>{"event.8", "global.App.Info.ShuttingDown", "state.Exit",
                                        "accel.ReleaseDevice", "accel.Release", "sound.Release",
                                        "tunemain.Release", "input.Release", "app.AppExit"}));
    EXPECT_EQ(app.FrameCount(), 3u);  // posted after frame 2's deliveries, seen in frame 3
    EXPECT_FALSE(Platform::IsWindow(window));
    EXPECT_EQ(app.GetWindow(), nullptr);
    auto& env = Tamb::Service::GlobalEnvironment();
    // Released components must also be gone from the global environment, or a later lookup would
    // return a pointer to something that no longer exists.
    for (const char* name : {"Renderer", "Sound", "Music", "Input", "AssetLoader"}) {
        EXPECT_EQ(env.GetService(name), nullptr) << name;
    }
}

TEST_F(MainLoop, RunWithoutRendererReturnsAtOnce) {
    // With neither renderer library available, Create reports failure. Run must then come back
    // with 0 and without a frame, not wait for messages.
    PluginFolder empty(Links{{"gfxmain", ""}, {"gfxbasic", ""}});
    TestApp app;
    app.SetPluginFolder(empty.Path());
    app.SetConfigFile(VantorTest::MakeScratchDir("config") + "vantor.cfg");
    EXPECT_FALSE(app.Create(0x10480000, 640, 480, 16, "Skyrend", 0, 106, 0));
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.FrameCount(), 0u);
}

// While inactive the loop blocks: no steps, no frame updates, only a repaint about once a
// second. A plug-in's handler in the subclass chain closes the window after a while.
TEST_F(MainLoop, InactiveWindowOnlyRepaints) {
    // There is no manual clock in this test: the window timer and the repaint interval run on real
    // time.
    TestApp app;
    Create(app);
    struct Closer {
        // Leads back to the rest of the subclass chain. Messages the handler does not answer
        // itself go on through CallNext, so the application still gets them.
        Tamb::CSubclassManager* chain;
        Platform::LRESULT OnMessage(Platform::HWND w, Platform::UINT m, Platform::WPARAM wp,
                                    Platform::LPARAM lp) {
            if (m == Platform::WM_ACTIVATE && wp != Platform::WA_INACTIVE) {
                return 0;  // keep the application inactive whatever the window system does
            }
            if (m == Platform::WM_TIMER) {
                // A window timer repeats until it is killed. Stopping it first means that one
                // close message is posted.
                Platform::KillTimer(w, 1);
                Platform::PostMessage(w, Platform::WM_CLOSE, 0, 0);
                return 0;
            }
            return chain->CallNext(w, m, wp, lp);
        }
    } closer{&app.GetSubclassManager()};
    // The delegate holds the address of the local object, which is why the handler is removed by
    // name at the end of the test, before that object goes out of scope.
    app.GetSubclassManager().AddSubclass("Closer",
                                         Tamb::SubclassDelegate::Bind<&Closer::OnMessage>(&closer));
    // SendMessage returns after the message has been handled, so the application is inactive
    // before Run begins.
    Platform::SendMessage(app.GetWindow(), Platform::WM_ACTIVATE, Platform::WA_INACTIVE, 0);
    // At about one repaint a second, 2.3 seconds give at least two frames. The upper bound of four
    // leaves room for additional exposures but would catch a loop that draws without blocking.
    Platform::SetTimer(app.GetWindow(), 1, 2300);
    AppFixture::Reset();
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.steps, 0);
    EXPECT_TRUE(app.frameUpdates.empty());
    EXPECT_EQ(app.FrameCount(), 0u);
    int frames = 0;
    for (const std::string& call : LogOf("accel")) {
        frames += call == "BeginFrame" ? 1 : 0;
    }
    EXPECT_GE(frames, 2);
    EXPECT_LE(frames, 4);
    app.GetSubclassManager().RemoveSubclass("Closer");
}

}  // namespace
