// ctlmain through its contract: SDL events pushed into the event stream become held and
// pressed keys, drawing-space mouse positions and GUI input records.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "plugins/contracts/XInput.h"
#include "tests/plugins/PluginHarness.h"

namespace {

using Vantor::XInput;
namespace Keys = Vantor::Keys;

// The plug-in is loaded on the first call and then shared by the tests of this program. State left
// inside it, such as a listener or enabled text input, would reach the next test.
XInput* Input() {
    static PluginTest::LoadedPlugin<XInput> plugin("ctlmain");
    return plugin.get();
}

// Keeps a copy of each input record, so that a test can look at order and content after the update
// that delivered them.
class Recorder : public Tamb::EventListener<Tamb::tInputEvent> {
public:
    bool HandleEvent(const Tamb::tInputEvent& event) override {
        events.push_back(event);
        return true;
    }
    std::vector<Tamb::tInputEvent> events;
};

// Gives each test the shared plug-in, initialised on a window of its own. Tests push SDL events
// with the helpers and then call Frame() to have them take effect.
class InputPlugin : public ::testing::Test {
protected:
    void SetUp() override { Open(640, 480); }
    // Runs even when SetUp failed, hence the null check: Open may have stopped before a plug-in
    // was there.
    void TearDown() override {
        if (input_ != nullptr) {
            input_->Release();
        }
        // The SDL queue belongs to the whole process, so events left in it would still be waiting
        // in the next test.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    // May be called again within a test to change the window size. The ASSERTs leave only this
    // function, not the test that called it.
    void Open(int w, int h) {
        // Released before the window is replaced, because the plug-in was initialised on the old
        // window's handle.
        if (input_ != nullptr) {
            input_->Release();
        }
        window_ = std::make_unique<PluginTest::TestWindow>(w, h);
        input_ = Input();
        ASSERT_NE(input_, nullptr);
        ASSERT_TRUE(input_->Init(nullptr, window_->Handle()));
    }

    // Builds the key event by hand, with the scancode as the only key identity; the keycode stays
    // 0 from the zeroed event.
    static void Key(SDL_Scancode scancode, bool down, bool repeat = false) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.repeat = repeat ? 1 : 0;
        event.key.keysym.scancode = scancode;
        SDL_PushEvent(&event);
    }
    static void Motion(int x, int y) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.x = x;
        event.motion.y = y;
        SDL_PushEvent(&event);
    }
    static void Button(Uint8 button, bool down, int x, int y) {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = button;
        event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = x;
        event.button.y = y;
        SDL_PushEvent(&event);
    }
    // One engine frame of 0.05 seconds. The queue is emptied after the update, so an event counts
    // for one frame and is not seen again in the next.
    void Frame() {
        input_->GetUpdater()->Update(0.05f);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    std::unique_ptr<PluginTest::TestWindow> window_;
    XInput* input_ = nullptr;
};

TEST_F(InputPlugin, InitNeedsAWindow) {
    input_->Release();
    EXPECT_FALSE(input_->Init(nullptr, nullptr));
    // Initialised again so that TearDown releases a working plug-in, as in the other tests.
    ASSERT_TRUE(input_->Init(nullptr, window_->Handle()));
}

// Takes each key through three frames: press, auto-repeat and release. Held stays true over the
// first two, pressed is true only in the first, and released shows in the third. Space and left
// Ctrl both lead to the fire code.
TEST_F(InputPlugin, KeysAreHeldAndPressedOncePerPress) {
    struct Case {
        SDL_Scancode scancode;
        int code;
    };
    const Case cases[] = {
        {SDL_SCANCODE_ESCAPE, Keys::kEscape}, {SDL_SCANCODE_F3, Keys::kF3},
        {SDL_SCANCODE_UP, Keys::kUp},         {SDL_SCANCODE_LEFT, Keys::kLeft},
        {SDL_SCANCODE_RIGHT, Keys::kRight},   {SDL_SCANCODE_DOWN, Keys::kDown},
        {SDL_SCANCODE_TAB, Keys::kTab},       {SDL_SCANCODE_SPACE, Keys::kFire},
        {SDL_SCANCODE_LCTRL, Keys::kFire},
    };
    for (const Case& c : cases) {
        Key(c.scancode, true);
        Frame();
        EXPECT_TRUE(input_->IsKeyDown(c.code)) << SDL_GetScancodeName(c.scancode);
        EXPECT_TRUE(input_->WasKeyPressed(c.code)) << SDL_GetScancodeName(c.scancode);
        // Only that some key is reported is checked, not which one.
        EXPECT_EQ(input_->GetPressedKey() != 0, true);
        Key(c.scancode, true, true);  // auto-repeat
        Frame();
        EXPECT_TRUE(input_->IsKeyDown(c.code)) << SDL_GetScancodeName(c.scancode);
        EXPECT_FALSE(input_->WasKeyPressed(c.code)) << SDL_GetScancodeName(c.scancode);
        Key(c.scancode, false);
        Frame();
        EXPECT_FALSE(input_->IsKeyDown(c.code)) << SDL_GetScancodeName(c.scancode);
        EXPECT_TRUE(input_->WasKeyReleased(c.code)) << SDL_GetScancodeName(c.scancode);
    }
}

TEST_F(InputPlugin, ClearKeyForgetsAPress) {
    Key(SDL_SCANCODE_F3, true);
    Frame();
    ASSERT_TRUE(input_->WasKeyPressed(Keys::kF3));
    // Clears the press but not the held state, so code that has used up a press can still ask
    // whether the key is down.
    input_->ClearKey(Keys::kF3);
    EXPECT_FALSE(input_->WasKeyPressed(Keys::kF3));
    EXPECT_TRUE(input_->IsKeyDown(Keys::kF3));
}

// Both events go into one frame, so the mouse button and the modifier are judged together.
TEST_F(InputPlugin, LeftButtonIsFireAndShiftReversesTab) {
    Button(SDL_BUTTON_LEFT, true, 5, 5);
    Key(SDL_SCANCODE_LSHIFT, true);
    Frame();
    EXPECT_TRUE(input_->IsKeyDown(Keys::kFire));
    EXPECT_TRUE(input_->WasKeyPressed(Keys::kFire));
    EXPECT_TRUE(input_->IsMouseButtonDown(0));
    EXPECT_TRUE(input_->WasMouseButtonPressed(0));
    // A bit mask: the left button alone gives 1, and the right button appears as 2 in the GUI
    // event test.
    EXPECT_EQ(input_->GetMouseButtons(), 1);
    EXPECT_TRUE(input_->IsReverseTabDown());
    EXPECT_EQ(input_->GetModifiers(), 1);
}

// A window size, a mouse position in that window, and the position expected in the 640 x 480
// drawing space.
struct MouseCase {
    int windowW, windowH, x, y, expectedX, expectedY;
};

class InputMouse : public InputPlugin, public ::testing::WithParamInterface<MouseCase> {};

TEST_P(InputMouse, PositionsAreInTheDrawingSpace) {
    const MouseCase c = GetParam();
    // SetUp has already opened a 640 x 480 window; this replaces it with the size under test.
    Open(c.windowW, c.windowH);
    Motion(c.x, c.y);
    Frame();
    EXPECT_EQ(input_->GetMouseX(), c.expectedX);
    EXPECT_EQ(input_->GetMouseY(), c.expectedY);
    Platform::POINT point;
    input_->GetMousePosition(point);
    EXPECT_EQ(point.x, c.expectedX);
    EXPECT_EQ(point.y, c.expectedY);
}

// The picture keeps its shape and is centred. At 1920 x 1080 the scale is 2.25, the picture 1440
// wide and each side bar 240, so x 465 gives (465 - 240) / 2.25 = 100 and y 450 gives 200.
// Positions on a bar are held at the edge: x 10 becomes 0. At 800 x 480 the bars are 80 wide, so x
// 50 becomes 0 as well.
INSTANTIATE_TEST_SUITE_P(WindowSizes, InputMouse,
                         ::testing::Values(MouseCase{640, 480, 100, 200, 100, 200},
                                           MouseCase{1280, 960, 200, 400, 100, 200},
                                           MouseCase{1920, 1080, 465, 450, 100, 200},
                                           MouseCase{1920, 1080, 10, 1079, 0, 479},
                                           MouseCase{800, 480, 50, 10, 0, 10}));

TEST_F(InputPlugin, TheGuiGetsInputEventsAtTheFrameUpdate) {
    Recorder recorder;
    input_->GetEventProducer()->AddListener(&recorder);
    Motion(30, 40);
    Button(SDL_BUTTON_RIGHT, true, 30, 40);
    Key(SDL_SCANCODE_TAB, true);
    EXPECT_TRUE(recorder.events.empty()) << "delivered with the frame's update";
    Frame();
    // Removed before the first ASSERT. A failing ASSERT returns at once, and the shared plug-in
    // would be left with a pointer to a recorder that is gone.
    input_->GetEventProducer()->RemoveListener(&recorder);
    // Three SDL events make four records: one mouse state each for the motion and the button, then
    // a key-down and a scan-key record for Tab.
    ASSERT_EQ(recorder.events.size(), 4u);
    EXPECT_EQ(recorder.events[0].kind, Tamb::tInputEvent::kMouseState);
    EXPECT_EQ(Tamb::tInputEvent::PositionX(recorder.events[0].data), 30);
    EXPECT_EQ(Tamb::tInputEvent::PositionY(recorder.events[0].data), 40);
    EXPECT_EQ(recorder.events[1].extra, 2) << "right button bit";
    EXPECT_EQ(recorder.events[2].kind, Tamb::tInputEvent::kKeyDown);
    // The key code sits in the low 16 bits; the mask drops whatever the upper bits carry.
    EXPECT_EQ(recorder.events[2].data & 0xFFFF, Keys::kTab);
    EXPECT_EQ(recorder.events[3].kind, Tamb::tInputEvent::kScanKey);
    EXPECT_EQ(recorder.events[3].extra & 0xFFFF, Keys::kTab);
}

TEST_F(InputPlugin, ReleaseStopsWatchingAndResetForgets) {
    Key(SDL_SCANCODE_UP, true);
    Frame();
    // Reset drops the held key although no key-up event came.
    input_->GetUpdater()->Reset();
    EXPECT_FALSE(input_->IsKeyDown(Keys::kUp));
    input_->Release();
    // Pushed while the plug-in is released. The event is still in the queue when Init runs again,
    // so the last check shows that input from before Init does not count.
    Key(SDL_SCANCODE_DOWN, true);
    EXPECT_FALSE(input_->IsKeyDown(Keys::kDown));
    ASSERT_TRUE(input_->Init(nullptr, window_->Handle()));
    Frame();
    EXPECT_FALSE(input_->IsKeyDown(Keys::kDown));
}

TEST_F(InputPlugin, TypedTextOnlyWhileEnabled) {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "a\xC3\xA4", sizeof text.text.text);  // "aä" in UTF-8
    SDL_PushEvent(&text);
    Frame();
    // The first push happens with text input off, so the text is dropped, not saved up for later.
    EXPECT_STREQ(input_->GetTextInput(), "");
    input_->EnableTextInput(true);
    // SDL copies the event into its queue, so the same object can be pushed twice.
    SDL_PushEvent(&text);
    Frame();
    // The two UTF-8 bytes C3 A4 come back as the single byte E4: the text is handed out with one
    // byte per character.
    EXPECT_STREQ(input_->GetTextInput(), "a\xE4");
    // Switched off again because the next test uses the same plug-in.
    input_->EnableTextInput(false);
}

}  // namespace
