// SDL events injected with SDL_PushEvent arrive as the messages the engine expects.
#include <SDL.h>

#include <cstring>

#include <gtest/gtest.h>

#include "platform/Keys.h"
#include "platform/MessageQueue.h"
#include "platform/NativeWindow.h"
#include "platform/Window.h"
#include "tests/platform/WindowTestSupport.h"

namespace {

using namespace Platform;
using namespace PlatformTest;

// Feeds SDL events to a window and checks the messages that come out. The fixture makes a window
// whose messages are recorded; a test pushes events into SDL's queue, calls Drain to have them
// translated and delivered, then reads the shared Log through Only, Ids or KeyMessages. Log must
// be cleared between steps, or messages of an earlier one would be counted again. The pushed
// events carry the SDL id of the window, except the quit event, which belongs to none.
class WindowEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        window_ = CreateRecordingWindow();
        ASSERT_NE(window_, nullptr);
        // Messages from creating the window are delivered and cleared first, so that a test sees
        // only what it caused.
        Drain();
        Log().clear();
        id_ = SDL_GetWindowID(static_cast<SDL_Window*>(NativeWindowOf(window_)));
    }
    void TearDown() override { DestroyWindow(window_); }

    void PushKey(SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod, bool down,
                 bool repeat = false) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.windowID = id_;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.repeat = repeat ? 1 : 0;
        event.key.keysym.scancode = scancode;
        event.key.keysym.sym = sym;
        event.key.keysym.mod = mod;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }
    void PushWindowEvent(Uint8 kind, int data1 = 0, int data2 = 0) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = id_;
        event.window.event = kind;
        event.window.data1 = data1;
        event.window.data2 = data2;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }
    void PushText(const char* utf8) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = id_;
        // At most one byte less than the field is copied, and the event starts zeroed, so the text
        // keeps its terminating NUL.
        std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }
    // The key and character messages the window received, in order.
    std::vector<Seen> KeyMessages() {
        std::vector<Seen> keys;
        for (const Seen& seen : Log()) {
            // The numbers from WM_KEYDOWN to WM_SYSCHAR form one run that also holds the key-up,
            // character and system key messages, so one range test is enough.
            if (seen.message >= WM_KEYDOWN && seen.message <= WM_SYSCHAR) {
                keys.push_back(seen);
            }
        }
        return keys;
    }

    HWND window_ = nullptr;
    Uint32 id_ = 0;
};

TEST_F(WindowEventsTest, KeysCarryVirtualKeysAndScanCodes) {
    struct Case {
        SDL_Scancode scancode;
        SDL_Keycode sym;
        bool down;
        bool repeat;
        UINT message;
        int virtualKey;
        std::uint32_t lParam;
    };
    // lParam packs the key data: the low 16 bits are the count 1, bits 16 to 23 the scan code, bit
    // 24 marks an extended key, bit 30 a key that was already down and bit 31 a release. So A (1E)
    // gives 001E0001 at first, 401E0001 on repeat and C01E0001 on release, while Up (48, extended)
    // gives 01480001.
    const Case cases[] = {
        {SDL_SCANCODE_A, SDLK_a, true, false, WM_KEYDOWN, 'A', 0x001E0001},
        {SDL_SCANCODE_A, SDLK_a, true, true, WM_KEYDOWN, 'A', 0x401E0001},
        {SDL_SCANCODE_A, SDLK_a, false, false, WM_KEYUP, 'A', 0xC01E0001},
        {SDL_SCANCODE_UP, SDLK_UP, true, false, WM_KEYDOWN, VK_UP, 0x01480001},
        {SDL_SCANCODE_F11, SDLK_F11, true, false, WM_KEYDOWN, VK_F11, 0x00570001},
        {SDL_SCANCODE_F3, SDLK_F3, true, false, WM_KEYDOWN, VK_F3, 0x003D0001},
        {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, true, false, WM_KEYDOWN, VK_ESCAPE, 0x00010001},
        {SDL_SCANCODE_RCTRL, SDLK_RCTRL, true, false, WM_KEYDOWN, VK_CONTROL, 0x011D0001},
        {SDL_SCANCODE_F10, SDLK_F10, true, false, WM_SYSKEYDOWN, VK_F10, 0x00440001},
        // A German layout: the key at Y's place is Z, and its virtual key follows the layout.
        {SDL_SCANCODE_Y, SDLK_z, true, false, WM_KEYDOWN, 'Z', 0x00150001},
    };
    for (const Case& c : cases) {
        Log().clear();
        PushKey(c.scancode, c.sym, KMOD_NONE, c.down, c.repeat);
        Drain();
        const auto keys = KeyMessages();
        ASSERT_FALSE(keys.empty()) << SDL_GetScancodeName(c.scancode);
        EXPECT_EQ(keys[0].window, window_);
        EXPECT_EQ(keys[0].message, c.message) << SDL_GetScancodeName(c.scancode);
        EXPECT_EQ(keys[0].wParam, static_cast<WPARAM>(c.virtualKey));
        EXPECT_EQ(static_cast<std::uint32_t>(keys[0].lParam), c.lParam)
            << SDL_GetScancodeName(c.scancode);
    }
    // An extended key gets the top bit of its byte: Left is 4B extended, and 4B + 80 gives CB in
    // hexadecimal.
    EXPECT_EQ(KeyFromSdlScancode(SDL_SCANCODE_LEFT).EngineScanCode(), 0xCB);
    EXPECT_EQ(KeyFromSdlScancode(SDL_SCANCODE_TAB).EngineScanCode(), 15);
    EXPECT_EQ(KeyFromSdlScancode(SDL_SCANCODE_UNKNOWN).virtualKey, 0);
}

TEST_F(WindowEventsTest, TextInputAndTranslationGiveCharacters) {
    PushText("a\xC3\xA4");     // "aä"
    PushText("\xE2\x82\xAC");  // the euro sign: no 8-bit form, dropped
    // Return and Backspace get their characters, 13 and 8, from the key press itself with no text
    // event; the release adds none.
    PushKey(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, true);
    PushKey(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, false);
    PushKey(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_NONE, true);
    Drain();
    std::vector<std::pair<UINT, WPARAM>> got;
    for (const Seen& seen : KeyMessages()) {
        got.emplace_back(seen.message, seen.wParam);
    }
    const std::vector<std::pair<UINT, WPARAM>> expected = {
        {WM_CHAR, 'a'}, {WM_CHAR, 0xE4},       {WM_KEYDOWN, VK_RETURN},
        {WM_CHAR, 13},  {WM_KEYUP, VK_RETURN}, {WM_KEYDOWN, VK_BACK},
        {WM_CHAR, 8},
    };
    EXPECT_EQ(got, expected);
}

TEST_F(WindowEventsTest, AltEnterBecomesASystemCharacter) {
    PushKey(SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT, true);
    PushKey(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT, true);
    PushText("x");  // text while the left Alt is held belongs to the system keys
    PushKey(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT, false);
    PushKey(SDL_SCANCODE_LALT, SDLK_LALT, KMOD_NONE, false);
    // SDL's modifier state is what the text filter reads.
    SDL_SetModState(KMOD_LALT);
    Drain();
    // The modifier state is global to SDL, so it is reset before later tests push their events.
    SDL_SetModState(KMOD_NONE);
    std::vector<std::pair<UINT, WPARAM>> got;
    for (const Seen& seen : KeyMessages()) {
        got.emplace_back(seen.message, seen.wParam);
    }
    const std::vector<std::pair<UINT, WPARAM>> expected = {
        {WM_SYSKEYDOWN, VK_MENU}, {WM_SYSKEYDOWN, VK_RETURN}, {WM_SYSCHAR, 13},
        {WM_SYSKEYUP, VK_RETURN}, {WM_SYSKEYUP, VK_MENU},
    };
    EXPECT_EQ(got, expected);
    const auto sysChar = Only(WM_SYSCHAR);
    ASSERT_EQ(sysChar.size(), 1u);
    EXPECT_NE(static_cast<std::uint32_t>(sysChar[0].lParam) & (1u << 29), 0u);  // Alt held
}

TEST_F(WindowEventsTest, AltF4AsksTheWindowToClose) {
    PushKey(SDL_SCANCODE_F4, SDLK_F4, KMOD_LALT, true);
    Drain();
    // One press runs through three messages: the system key, the command made from it, and the
    // close request.
    EXPECT_EQ(Ids({WM_SYSKEYDOWN, WM_SYSCOMMAND, WM_CLOSE}),
              (std::vector<UINT>{WM_SYSKEYDOWN, WM_SYSCOMMAND, WM_CLOSE}));
    Log().clear();
    PushKey(SDL_SCANCODE_F4, SDLK_F4, KMOD_NONE, true);  // F4 alone does nothing of the sort
    Drain();
    EXPECT_TRUE(Only(WM_CLOSE).empty());
}

TEST_F(WindowEventsTest, WindowEventsBecomeCloseActivationSizeAndPaint) {
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    Drain();
    EXPECT_EQ(Only(WM_CLOSE).size(), 1u);
    EXPECT_TRUE(IsWindow(window_));  // closing is the procedure's decision

    Log().clear();
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    Drain();
    EXPECT_EQ(Ids({WM_ACTIVATE, WM_ACTIVATEAPP, WM_KILLFOCUS}),
              (std::vector<UINT>{WM_ACTIVATE, WM_ACTIVATEAPP, WM_KILLFOCUS}));
    EXPECT_EQ(LOWORD(Only(WM_ACTIVATE)[0].wParam), WA_INACTIVE);
    EXPECT_EQ(Only(WM_ACTIVATEAPP)[0].wParam, 0u);
    EXPECT_EQ(GetActiveWindow(), nullptr);

    Log().clear();
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);  // reported twice, activated once
    Drain();
    // Ids lists messages in their order of arrival, whatever the order asked for. Activation
    // reports the application before the window, the reverse of losing focus above.
    EXPECT_EQ(Ids({WM_ACTIVATE, WM_ACTIVATEAPP}), (std::vector<UINT>{WM_ACTIVATEAPP, WM_ACTIVATE}));
    EXPECT_EQ(LOWORD(Only(WM_ACTIVATE)[0].wParam), WA_ACTIVE);
    EXPECT_EQ(GetActiveWindow(), window_);
    EXPECT_EQ(GetFocus(), window_);

    Log().clear();
    PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600);
    Drain();
    EXPECT_EQ(Ids({WM_SIZE, WM_EXITSIZEMOVE, WM_PAINT}),
              (std::vector<UINT>{WM_SIZE, WM_EXITSIZEMOVE, WM_PAINT}));
    // Width is in the low word and height in the high word: 800 by 600 is 02580320 in hexadecimal.
    EXPECT_EQ(Only(WM_SIZE)[0].lParam, MAKELPARAM(800, 600));
    RECT client;
    ASSERT_TRUE(GetClientRect(window_, &client));
    EXPECT_EQ(client.right, 800);
    EXPECT_EQ(client.bottom, 600);

    Log().clear();
    PushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
    Drain();
    EXPECT_EQ(Only(WM_PAINT).size(), 1u);
}

TEST_F(WindowEventsTest, MouseEventsUseClientCoordinatesOfTheWindowUnderThePointer) {
    const HWND child = CreateChild(window_, 100, 50, 40, 30);
    ASSERT_NE(child, nullptr);
    Drain();
    Log().clear();
    auto motion = [&](int x, int y) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = id_;
        event.motion.x = x;
        event.motion.y = y;
        SDL_PushEvent(&event);
    };
    auto button = [&](Uint8 which, bool down, int x, int y, Uint8 clicks = 1) {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.windowID = id_;
        event.button.button = which;
        event.button.clicks = clicks;
        event.button.x = x;
        event.button.y = y;
        SDL_PushEvent(&event);
    };
    motion(10, 20);
    motion(110, 60);  // over the child
    button(SDL_BUTTON_LEFT, true, 10, 20);
    // A click count of 2 turns the press into WM_LBUTTONDBLCLK in place of a second
    // WM_LBUTTONDOWN.
    button(SDL_BUTTON_LEFT, true, 10, 20, 2);
    button(SDL_BUTTON_RIGHT, false, 10, 20);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.windowID = id_;
    wheel.wheel.y = -1;
    SDL_PushEvent(&wheel);
    Drain();
    const auto moves = Only(WM_MOUSEMOVE);
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0].window, window_);
    EXPECT_EQ(moves[0].lParam, MAKELPARAM(10, 20));
    EXPECT_EQ(moves[1].window, child);
    // The child starts at (100, 50), so the point (110, 60) of the parent is (10, 10) in the
    // child.
    EXPECT_EQ(moves[1].lParam, MAKELPARAM(10, 10));
    EXPECT_EQ(Only(WM_SETCURSOR).size(), 2u);
    EXPECT_EQ(Ids({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_RBUTTONUP}),
              (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_RBUTTONUP}));
    const auto wheels = Only(WM_MOUSEWHEEL);
    ASSERT_EQ(wheels.size(), 1u);
    // One notch of the wheel is 120 and the sign is kept, so SDL's -1 gives -120.
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheels[0].wParam), -120);

    // With the mouse captured, everything goes to the capture window.
    Log().clear();
    SetCapture(child);
    // The point (5, 5) lies outside the child, whose corner is at (100, 50), so without capture
    // the parent would get it. In the child's coordinates x is 5 - 100 = -95.
    motion(5, 5);
    Drain();
    ReleaseCapture();
    // (A real display may add motion of its own when capturing starts.)
    const auto captured = Only(WM_MOUSEMOVE);
    bool ours = false;
    for (const Seen& seen : captured) {
        EXPECT_EQ(seen.window, child);
        // GET_X_LPARAM keeps the sign; LOWORD would give 65441 for -95.
        ours = ours || GET_X_LPARAM(seen.lParam) == -95;
    }
    EXPECT_TRUE(ours);
}

TEST_F(WindowEventsTest, QuitEventAsksEveryWindowToClose) {
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
    Drain();
    // A quit event names no window, so the close request goes to the open ones; the fixture has
    // one, which makes one WM_CLOSE.
    ASSERT_EQ(Only(WM_CLOSE).size(), 1u);
    EXPECT_EQ(Only(WM_CLOSE)[0].window, window_);
}

}  // namespace
