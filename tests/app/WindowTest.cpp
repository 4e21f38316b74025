// The main window: creation (services, centring, loading screen, the GDI giving the window
// up to the renderer), and the window procedure message by message, also through the
// subclass chain.
#include <gtest/gtest.h>

#include "core/Environment.h"
#include "graphics/formats/ImageFormatManager.h"
#include "gui/display/GUIComponentDisplayer.h"
#include "platform/Gdi.h"
#include "platform/Keys.h"
#include "platform/MessageQueue.h"
#include "platform/Window.h"
#include "tests/app/AppTestSupport.h"

namespace {

using namespace AppTest;
using namespace Platform;

// Each test starts with an empty call log and an empty message queue, so that neither calls nor
// messages of an earlier test show up in its expectations.
class MainWindow : public ::testing::Test {
protected:
    void SetUp() override {
        AppFixture::Reset();
        DrainMessages();
    }
    void TearDown() override { AppFixture::Reset(); }

    // The plug-in folder, configuration file and command line are set before the window is
    // created. The result is passed on unchecked because some tests expect creation to fail.
    bool Create(TestApp& app, const PluginFolder& plugins) {
        app.SetPluginFolder(plugins.Path());
        app.SetConfigFile(VantorTest::MakeScratchDir("config") + "vantor.cfg");
        // The command line holds a program name, an option with a dash and a quoted one with a
        // slash. The centring test checks that the last two become options and the first does not.
        app.SetCommandLine("skyrend -demo \"/frames\"");
        return app.Create(0x10480000, 640, 480, 16, "Skyrend", 0, 106, 0);
    }

    PluginFolder folder;
};

// Keeps the names of published services in the order of their notifications; other kinds of change
// are dropped.
struct PublishedNames {
    std::vector<std::string> names;
    void OnChange(int kind, const std::string& name, const std::string&, Tamb::IService*) {
        if (kind == Tamb::Service::kServicePublished) {
            names.push_back(name);
        }
    }
};

TEST_F(MainWindow, ConstructionAndCreationPublishServicesInOrder) {
    PublishedNames published;
    auto& env = Tamb::Service::GlobalEnvironment();
    const auto observer =
        Tamb::Service::ObserverDelegate::Bind<&PublishedNames::OnChange>(&published);
    // The observer must be in place before the application is constructed, because the constructor
    // already publishes services. It is bound to a local object and so has to be removed before
    // the test returns.
    env.AddObserver(observer);
    {
        TestApp app;
        EXPECT_EQ(published.names,
                  (std::vector<std::string>{"GlobalRegistry", "GlobalQueue", "ImageLoader",
                                            "SubclassManager", "Logger"}));
        // The service is the LocalRegistry base of the application. The cast yields the address of
        // that base, which need not be the address of the whole object.
        EXPECT_EQ(env.GetService("GlobalRegistry"), static_cast<Tamb::LocalRegistry*>(&app));
        EXPECT_EQ(env.GetService("Logger"), &app.GetLogger());
        EXPECT_EQ(env.GetService("ImageLoader"), &Tamb::Graphic::ImageFormatManager::Instance());
        // From here the list holds only what Create publishes.
        published.names.clear();
        ASSERT_TRUE(Create(app, folder));
        // The GUI displayer lives for the whole process: published by the first Create only.
        std::erase(published.names, "GUI");
        EXPECT_EQ(published.names,
                  (std::vector<std::string>{"AssetLoader", "Renderer", "Sound", "Input", "Music"}));
        EXPECT_EQ(env.GetService("GUI"), &Tamb::Gui::GuiDisplayer());
    }
    // The application has been destroyed at the end of the block, so these services must be gone.
    // "GUI" is left out because it outlives the application.
    for (const char* name : {"GlobalRegistry", "GlobalQueue", "ImageLoader", "SubclassManager",
                             "Logger", "Renderer"}) {
        EXPECT_EQ(env.GetService(name), nullptr) << name;
    }
    env.RemoveObserver(observer);
}

TEST_F(MainWindow, WindowIsCentredAndTheRendererGetsItFromTheGdi) {
    TestApp app;
    ASSERT_TRUE(Create(app, folder));
    const HWND window = app.GetWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(GetWindowText(window), "Skyrend");
    RECT rect;
    GetWindowRect(window, &rect);
    // The window's own outer size is used, not 640 x 480, as a frame can make it larger. On a
    // screen 1024 wide, a window 640 wide would start at (1024 - 640) / 2 = 192.
    EXPECT_EQ(rect.left, (GetSystemMetrics(SM_CXSCREEN) - rect.Width()) / 2);
    EXPECT_EQ(rect.top, (GetSystemMetrics(SM_CYSCREEN) - rect.Height()) / 2);
    EXPECT_FALSE(HoldsDrawing(window));
    EXPECT_TRUE(Logged("accel.Init 640 480 16 window windowed env"));
    EXPECT_TRUE(app.HasOption("demo"));
    EXPECT_TRUE(app.HasOption("frames"));
    EXPECT_FALSE(app.HasOption("skyrend"));
}

TEST_F(MainWindow, WithoutRendererTheLoadingScreenStaysAndCreateFails) {
    // Both renderer names are linked to nothing, so neither the first choice nor the other can be
    // loaded.
    PluginFolder none(Links{{"gfxmain", ""}, {"gfxbasic", ""}});
    TestApp app;
    EXPECT_FALSE(Create(app, none));
    // Creation failed, but the window must still exist, since its picture is read next.
    ASSERT_NE(app.GetWindow(), nullptr);
    std::vector<std::uint32_t> pixels;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(ReadDrawing(app.GetWindow(), &pixels, &width, &height));
    ASSERT_EQ(width, 640);
    // "loading..." in white around the centre, black elsewhere.
    int white = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Pixels are stored row by row, so (x, y) is at y * width + x. The mask drops the top
            // byte and compares the colour alone.
            if ((pixels[y * width + x] & 0xFFFFFF) == 0xFFFFFF) {
                ++white;
                EXPECT_NEAR(y, height / 2, 12);
                EXPECT_NEAR(x, width / 2, 48);
            }
        }
    }
    // On an entirely black picture the loop above would check nothing, so a minimum of white
    // pixels proves that the text was drawn.
    EXPECT_GT(white, 20);
    // The sound component is not available after the renderer has failed.
    EXPECT_EQ(app.GetSound(), nullptr);
}

TEST_F(MainWindow, MessagesAreHandledOneByOne) {
    TestApp app;
    ASSERT_TRUE(Create(app, folder));
    const HWND window = app.GetWindow();
    FrameEventRecorder recorder;
    // The qualified name selects the base class whose listeners receive frame events.
    app.Tamb::EventProducer<Tamb::tXFrameEvent>::AddListener(&recorder);

    EXPECT_EQ(SendMessage(window, WM_GETICON, 0, 0), 0);
    // A result of 1 tells Windows that the background needs no erasing, and for WM_SETCURSOR that
    // the cursor has been dealt with.
    EXPECT_EQ(SendMessage(window, WM_ERASEBKGND, 0, 0), 1);
    EXPECT_EQ(SendMessage(window, WM_SETCURSOR, 0, MAKELPARAM(HTCLIENT, 0)), 1);

    SendMessage(window, WM_ACTIVATE, WA_CLICKACTIVE, 0);
    EXPECT_TRUE(app.IsActive());
    SendMessage(window, WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_FALSE(app.IsActive());

    SendMessage(window, WM_SIZE, 0, MAKELPARAM(800, 600));
    SendMessage(window, WM_EXITSIZEMOVE, 0, 0);
    // WM_SIZE and WM_EXITSIZEMOVE each raise one frame event of kind 4 and one resize call to the
    // renderer.
    EXPECT_EQ(recorder.Kinds(), (std::vector<int>{4, 4}));
    EXPECT_EQ(AppFixture::EntriesWith("accel.OnWindowSized").size(), 2u);

    // Closing only asks to quit; the window stays until the loop shuts down.
    EXPECT_EQ(SendMessage(window, WM_CLOSE, 0, 0), 0);
    EXPECT_TRUE(app.IsQuitRequested());
    EXPECT_TRUE(IsWindow(window));

    // Alt+Enter posts the toggle; it happens when the queue delivers.
    AppFixture::Reset();
    // 13 is the character code of Enter, and WM_SYSCHAR is the form a character takes while Alt is
    // held.
    SendMessage(window, WM_SYSCHAR, 13, 0);
    EXPECT_TRUE(LogOf("accel").empty());
    EXPECT_TRUE(app.IsWindowed());
    Tamb::GetGlobalQueue().ProcessEvents();
    EXPECT_EQ(LogOf("accel"), (std::vector<std::string>{"ToggleFullScreen"}));
    EXPECT_FALSE(app.IsWindowed());

    // A painted frame goes through the renderer.
    AppFixture::Reset();
    InvalidateRect(window, nullptr, false);
    EXPECT_EQ(SendMessage(window, WM_PAINT, 0, 0), 1);
    // The order matters: the frame is cleared between BeginFrame and EndFrame and presented last.
    // The fill covers the 640 x 480 given to Create, although WM_SIZE reported 800 x 600 above.
    EXPECT_EQ(LogOf("accel"),
              (std::vector<std::string>{"BeginFrame", "FillRect 0 0 640 480 FF000000", "EndFrame",
                                        "Present"}));
    // The recorder is declared after the application and destroyed before it, so it leaves the
    // listener list while both still exist.
    app.Tamb::EventProducer<Tamb::tXFrameEvent>::RemoveListener(&recorder);
}

TEST_F(MainWindow, F11TogglesTheConsoleAndCharactersEditItsLine) {
    TestApp app;
    ASSERT_TRUE(Create(app, folder));
    const HWND window = app.GetWindow();
    FrameEventRecorder recorder;
    app.Tamb::EventProducer<Tamb::tXFrameEvent>::AddListener(&recorder);

    SendMessage(window, WM_CHAR, 'x', 0);  // closed console: ignored
    SendMessage(window, WM_KEYDOWN, VK_F11, 0);
    EXPECT_TRUE(app.IsConsoleOpen());
    // Bit 30 of the LPARAM says that the key was already down before this message, which marks an
    // auto-repeat.
    SendMessage(window, WM_KEYDOWN, VK_F11, LPARAM{1} << 30);  // auto-repeat: no toggle
    EXPECT_TRUE(app.IsConsoleOpen());
    for (const char c : std::string("FX.Volume=3")) {
        // The cast keeps characters above 127 from turning into huge WPARAM values where char is
        // signed.
        SendMessage(window, WM_CHAR, static_cast<unsigned char>(c), 0);
    }
    SendMessage(window, WM_CHAR, 8, 0);  // backspace
    SendMessage(window, WM_CHAR, 7, 0);  // control characters are ignored
    SendMessage(window, WM_CHAR, '4', 0);
    // Backspace removed the "3", character 7 left no trace and "4" was appended. The "x" sent
    // before the console was open is missing too.
    EXPECT_EQ(app.ConsoleInput(), "FX.Volume=4");
    // Enter runs the line and empties it. The assignment goes through the registry values, so the
    // sound component receives the new volume at once.
    SendMessage(window, WM_CHAR, 13, 0);
    EXPECT_EQ(app.ConsoleInput(), "");
    EXPECT_EQ(app.GetString("FX.Volume"), "4");
    EXPECT_TRUE(Logged("sound.SetVolume 4 1"));
    SendMessage(window, WM_KEYDOWN, VK_F11, 0);
    EXPECT_FALSE(app.IsConsoleOpen());

    // Opening gives kind 7 with param1 1, the entered line kind 6 with its text, and closing kind
    // 7 with param1 0. The auto-repeat and the single characters raise no event.
    ASSERT_EQ(recorder.events.size(), 3u);
    EXPECT_EQ(recorder.events[0].kind, 7);
    EXPECT_EQ(recorder.events[0].param1, 1);
    EXPECT_EQ(recorder.events[1].kind, 6);
    EXPECT_EQ(recorder.events[1].text, "FX.Volume=4");
    EXPECT_EQ(recorder.events[2].kind, 7);
    EXPECT_EQ(recorder.events[2].param1, 0);
    app.Tamb::EventProducer<Tamb::tXFrameEvent>::RemoveListener(&recorder);
}

TEST_F(MainWindow, PluginHandlersSeeMessagesBeforeTheApplication) {
    TestApp app;
    ASSERT_TRUE(Create(app, folder));
    // A handler in the chain decides whether a message goes further: CallNext hands it on, and
    // returning without that call ends its way. Each message is noted before the decision, so the
    // swallowed F11 is in the list as well.
    struct Filter {
        Tamb::CSubclassManager* chain;
        std::vector<UINT> seen;
        LRESULT OnMessage(HWND w, UINT m, WPARAM wp, LPARAM lp) {
            seen.push_back(m);
            if (m == WM_KEYDOWN && wp == static_cast<WPARAM>(VK_F11)) {
                return 0;  // swallowed: the application never sees it
            }
            return chain->CallNext(w, m, wp, lp);
        }
    } filter{&app.GetSubclassManager(), {}};
    app.GetSubclassManager().AddSubclass("Filter",
                                         Tamb::SubclassDelegate::Bind<&Filter::OnMessage>(&filter));
    SendMessage(app.GetWindow(), WM_KEYDOWN, VK_F11, 0);
    EXPECT_FALSE(app.IsConsoleOpen());
    EXPECT_EQ(SendMessage(app.GetWindow(), WM_GETICON, 0, 0), 0);
    SendMessage(app.GetWindow(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(app.IsQuitRequested());
    EXPECT_EQ(filter.seen, (std::vector<UINT>{WM_KEYDOWN, WM_GETICON, WM_CLOSE}));
    // The delegate points at the local filter, which is destroyed before the application, so it is
    // taken out of the chain first.
    app.GetSubclassManager().RemoveSubclass("Filter");
}

TEST_F(MainWindow, GdiConsoleIsDrawnWithoutRenderer) {
    PluginFolder none(Links{{"gfxmain", ""}, {"gfxbasic", ""}});
    TestApp app;
    // Creation fails for lack of a renderer, but the window and its procedure keep working, which
    // the rest of the test relies on.
    EXPECT_FALSE(Create(app, none));
    const HWND window = app.GetWindow();
    app.Print("hello");
    SendMessage(window, WM_KEYDOWN, VK_F11, 0);
    SendMessage(window, WM_CHAR, 'a', 0);
    InvalidateRect(window, nullptr, false);
    EXPECT_EQ(SendMessage(window, WM_PAINT, 0, 0), 1);
    std::vector<std::uint32_t> pixels;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(ReadDrawing(window, &pixels, &width, &height));
    // Counts white pixels, not rows, from top up to but not including bottom.
    auto whiteRows = [&](int top, int bottom) {
        int count = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = 0; x < width; ++x) {
                count += (pixels[y * width + x] & 0xFFFFFF) == 0xFFFFFF ? 1 : 0;
            }
        }
        return count;
    };
    EXPECT_GT(whiteRows(450, 464), 0);  // the history line "hello"
    EXPECT_GT(whiteRows(465, 479), 0);  // the input line "a_"
    // The loading text stood in white around the middle of the window. No white above row 440
    // shows that painting the console replaced it.
    EXPECT_EQ(whiteRows(0, 440), 0);
}

}  // namespace
