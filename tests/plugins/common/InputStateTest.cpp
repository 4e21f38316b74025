/*
 * Feeds hand-built SDL events to InputState and checks the key, mouse and controller state and the
 * GUI records it makes of them, with no window or device needed. Events enter through HandleEvent
 * together with the window size, which is used to convert pointer positions. Held keys and the
 * mouse position follow at once, while fresh presses become visible with the next Update and last
 * until the one after. Records collect separately until TakeRecords empties the list. Tests share
 * no state, as each creates its own InputState.
 */
#include <vector>

#include <gtest/gtest.h>

#include "plugins/common/InputState.h"

namespace {

using Vantor::Plugin::InputRecord;
using Vantor::Plugin::InputState;
namespace Key = Vantor::Plugin::Key;

// The event starts zeroed so that unset fields have known values. The key symbol matters just to
// the record test; the others rely on the scancode.
SDL_Event KeyEvent(SDL_Scancode scancode, bool down, bool repeat = false, SDL_Keycode sym = 0) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = sym;
    return event;
}

// Button events carry a pointer position of their own, in window pixels.
SDL_Event ButtonEvent(Uint8 button, bool down, int x, int y) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event MotionEvent(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

// The id in which ties button, axis and removal events to one controller, so a test must use the
// same number throughout.
SDL_Event PadButton(SDL_JoystickID which, Uint8 button, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    event.cbutton.which = which;
    event.cbutton.button = button;
    event.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    return event;
}

SDL_Event PadAxis(SDL_JoystickID which, Uint8 axis, Sint16 value) {
    SDL_Event event{};
    event.type = SDL_CONTROLLERAXISMOTION;
    event.caxis.which = which;
    event.caxis.axis = axis;
    event.caxis.value = value;
    return event;
}

struct KeyCase {
    SDL_Scancode scancode;
    int code;
};

TEST(InputState, KeysMapToTheEngineScanCodes) {
    // The table includes pairs that are easy to mix up: Return is 0x1C and keypad Enter 0x9C,
    // which differ by 0x80.
    const KeyCase cases[] = {
        {SDL_SCANCODE_ESCAPE, 0x01}, {SDL_SCANCODE_F3, 0x3D},       {SDL_SCANCODE_UP, 0xC8},
        {SDL_SCANCODE_LEFT, 0xCB},   {SDL_SCANCODE_RIGHT, 0xCD},    {SDL_SCANCODE_DOWN, 0xD0},
        {SDL_SCANCODE_TAB, 0x0F},    {SDL_SCANCODE_A, 0x1E},        {SDL_SCANCODE_RETURN, 0x1C},
        {SDL_SCANCODE_F11, 0x57},    {SDL_SCANCODE_KP_ENTER, 0x9C}, {SDL_SCANCODE_DELETE, 0xD3},
        {SDL_SCANCODE_1, 0x02},      {SDL_SCANCODE_SPACE, 0x39},    {SDL_SCANCODE_RCTRL, 0x9D},
    };
    for (const KeyCase& c : cases) {
        // A new state for each case keeps a key left over from one case from hiding a fault in the
        // next.
        InputState input;
        input.HandleEvent(KeyEvent(c.scancode, true), 640, 480);
        input.Update();
        EXPECT_TRUE(input.Held(c.code)) << SDL_GetScancodeName(c.scancode);
        EXPECT_TRUE(input.Pressed(c.code)) << SDL_GetScancodeName(c.scancode);
        input.HandleEvent(KeyEvent(c.scancode, false), 640, 480);
        input.Update();
        EXPECT_FALSE(input.Held(c.code)) << SDL_GetScancodeName(c.scancode);
        EXPECT_FALSE(input.Pressed(c.code)) << SDL_GetScancodeName(c.scancode);
    }
}

TEST(InputState, PressedMeansAFreshPressSinceTheLastUpdate) {
    InputState input;
    input.HandleEvent(KeyEvent(SDL_SCANCODE_ESCAPE, true), 640, 480);
    EXPECT_FALSE(input.Pressed(Key::Escape)) << "visible only after the frame's update";
    input.Update();
    EXPECT_TRUE(input.Pressed(Key::Escape));
    EXPECT_TRUE(input.Pressed(Key::Escape)) << "asking does not consume the press";

    // Auto-repeat while held is not a fresh press.
    input.HandleEvent(KeyEvent(SDL_SCANCODE_ESCAPE, true, true), 640, 480);
    // This Update ends the earlier press, and the repeat event adds no new one, so the key is held
    // without being pressed.
    input.Update();
    EXPECT_TRUE(input.Held(Key::Escape));
    EXPECT_FALSE(input.Pressed(Key::Escape));

    // A tap between two updates is pressed but no longer held.
    input.HandleEvent(KeyEvent(SDL_SCANCODE_ESCAPE, false), 640, 480);
    input.HandleEvent(KeyEvent(SDL_SCANCODE_F3, true), 640, 480);
    input.HandleEvent(KeyEvent(SDL_SCANCODE_F3, false), 640, 480);
    input.Update();
    // Presses are remembered separately from the held state; otherwise a tap shorter than a frame
    // would be lost.
    EXPECT_TRUE(input.Pressed(Key::F3));
    EXPECT_FALSE(input.Held(Key::F3));
}

TEST(InputState, FireIsMouseLeftSpaceOrLeftCtrlAndStaysHeldWhileAnyHolds) {
    InputState input;
    input.HandleEvent(ButtonEvent(SDL_BUTTON_LEFT, true, 10, 10), 640, 480);
    input.HandleEvent(KeyEvent(SDL_SCANCODE_SPACE, true), 640, 480);
    input.Update();
    EXPECT_TRUE(input.Held(Key::Fire));
    EXPECT_TRUE(input.Pressed(Key::Fire));
    // Several inputs share the fire code, so holds are counted: mouse and Space make two, and
    // releasing the mouse leaves one.
    input.HandleEvent(ButtonEvent(SDL_BUTTON_LEFT, false, 10, 10), 640, 480);
    input.Update();
    EXPECT_TRUE(input.Held(Key::Fire)) << "Space still holds fire";
    input.HandleEvent(KeyEvent(SDL_SCANCODE_SPACE, false), 640, 480);
    // Space goes up before Ctrl goes down within the same frame, so the count passes through zero
    // and Ctrl counts as a fresh press.
    input.HandleEvent(KeyEvent(SDL_SCANCODE_LCTRL, true), 640, 480);
    input.Update();
    EXPECT_TRUE(input.Held(Key::Fire));
    EXPECT_TRUE(input.Pressed(Key::Fire));
    input.HandleEvent(KeyEvent(SDL_SCANCODE_LCTRL, false), 640, 480);
    input.Update();
    EXPECT_FALSE(input.Held(Key::Fire));

    // The right button and Right Ctrl are not fire.
    input.HandleEvent(ButtonEvent(SDL_BUTTON_RIGHT, true, 10, 10), 640, 480);
    input.HandleEvent(KeyEvent(SDL_SCANCODE_RCTRL, true), 640, 480);
    input.Update();
    EXPECT_FALSE(input.Held(Key::Fire));
}

struct MouseCase {
    int windowW, windowH, x, y;
    int expectedX, expectedY;
};

TEST(InputState, MouseIsInDrawingCoordinatesWhateverTheWindowSize) {
    // The drawing area is 640 by 480. In a 1920 by 1080 window the scale is the smaller of 3 and
    // 2.25; the picture is 1440 wide and leaves bars of 240. So x 465 becomes (465 - 240) / 2.25 =
    // 100 and y 450 becomes 200. In the fourth case 1079 / 2.25 = 479.6 is cut to 479, and x falls
    // left of the picture and becomes 0.
    const MouseCase cases[] = {
        {640, 480, 100, 200, 100, 200},
        {1280, 960, 200, 400, 100, 200},   // scaled 2x
        {1920, 1080, 465, 450, 100, 200},  // letterboxed full screen (scale 2.25, bars at the
                                           // sides)
        {1920, 1080, 100, 1079, 0, 479},   // pointer in a bar: clamped
        {640, 480, 700, -3, 639, 0},
    };
    for (const MouseCase& c : cases) {
        InputState input;
        // The position is read without an Update, since motion takes effect at once.
        input.HandleEvent(MotionEvent(c.x, c.y), c.windowW, c.windowH);
        EXPECT_EQ(input.Mouse().x, c.expectedX) << c.windowW << "x" << c.windowH;
        EXPECT_EQ(input.Mouse().y, c.expectedY) << c.windowW << "x" << c.windowH;
    }
}

TEST(InputState, ShiftReversesTab) {
    InputState input;
    // Either Shift key reverses Tab, and the answer follows the events without waiting for an
    // Update.
    EXPECT_FALSE(input.ReverseTabHeld());
    input.HandleEvent(KeyEvent(SDL_SCANCODE_RSHIFT, true), 640, 480);
    EXPECT_TRUE(input.ReverseTabHeld());
    input.HandleEvent(KeyEvent(SDL_SCANCODE_RSHIFT, false), 640, 480);
    input.HandleEvent(KeyEvent(SDL_SCANCODE_LSHIFT, true), 640, 480);
    EXPECT_TRUE(input.ReverseTabHeld());
}

TEST(InputState, ControllerDpadStickAndButtonAct) {
    InputState input;
    input.HandleEvent(PadButton(3, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true), 640, 480);
    // On SDL's vertical stick axis positive values point down, so 30000 of at most 32767 has to
    // hold Down and not Up.
    input.HandleEvent(PadAxis(3, SDL_CONTROLLER_AXIS_LEFTY, 30000), 640, 480);
    input.HandleEvent(PadButton(3, SDL_CONTROLLER_BUTTON_A, true), 640, 480);
    input.Update();
    EXPECT_TRUE(input.Held(Key::Left));
    EXPECT_TRUE(input.Held(Key::Down));
    EXPECT_TRUE(input.Held(Key::Fire));
    EXPECT_TRUE(input.Pressed(Key::Fire));
    EXPECT_FALSE(input.Held(Key::Up));

    // Small stick movements stay in the dead zone.
    input.HandleEvent(PadAxis(3, SDL_CONTROLLER_AXIS_LEFTY, 2000), 640, 480);
    input.HandleEvent(PadAxis(3, SDL_CONTROLLER_AXIS_LEFTX, -3000), 640, 480);
    EXPECT_FALSE(input.Held(Key::Down));

    // Unplugging releases everything the controller held.
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    // The id must match the one used above, because the removal releases what that controller
    // holds: Left from the pad and Fire from button A.
    removed.cdevice.which = 3;
    input.HandleEvent(removed, 640, 480);
    EXPECT_FALSE(input.Held(Key::Left));
    EXPECT_FALSE(input.Held(Key::Fire));
}

TEST(InputState, LosingFocusReleasesHeldKeys) {
    InputState input;
    input.HandleEvent(KeyEvent(SDL_SCANCODE_UP, true), 640, 480);
    input.HandleEvent(ButtonEvent(SDL_BUTTON_LEFT, true, 1, 1), 640, 480);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    input.HandleEvent(focus, 640, 480);
    EXPECT_FALSE(input.Held(Key::Up));
    EXPECT_FALSE(input.Held(Key::Fire));
    // The key's later release must not wrap the hold count.
    input.HandleEvent(KeyEvent(SDL_SCANCODE_UP, false), 640, 480);
    // If the stray release had taken the count below zero, this press would merely bring it back
    // to zero and Up would not read as held.
    input.HandleEvent(KeyEvent(SDL_SCANCODE_UP, true), 640, 480);
    EXPECT_TRUE(input.Held(Key::Up));
    input.HandleEvent(KeyEvent(SDL_SCANCODE_UP, false), 640, 480);
    EXPECT_FALSE(input.Held(Key::Up));
}

TEST(InputState, RecordsForTheGui) {
    InputState input;
    input.HandleEvent(MotionEvent(30, 40), 640, 480);
    input.HandleEvent(ButtonEvent(SDL_BUTTON_LEFT, true, 30, 40), 640, 480);
    input.HandleEvent(KeyEvent(SDL_SCANCODE_TAB, true, false, SDLK_TAB), 640, 480);
    // The symbol is given on the release too, because the key up record carries the character as
    // well.
    input.HandleEvent(KeyEvent(SDL_SCANCODE_TAB, false, false, SDLK_TAB), 640, 480);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    // SDL reports a wheel turned towards the user as a negative y.
    wheel.wheel.y = -1;
    input.HandleEvent(wheel, 640, 480);

    const std::vector<InputRecord> records = input.TakeRecords();
    // Five events give six records in the order of arrival, since the Tab press yields both a key
    // down and a scan key. Positions are packed with x in the upper 16 bits and y in the lower: 30
    // and 40 give 1966120. The wheel event carries no position here, so its record uses the last
    // known one.
    const InputRecord expected[] = {
        {1, (30 << 16) | 40, 0},  // mouse state, no buttons
        {1, (30 << 16) | 40, 1},  // left button down
        {7, 0x0F, '\t'},          // key down Tab
        {2, 0, 0x0F},             // scan key for GUI navigation
        {8, 0x0F, '\t'},          // key up
        {3, (30 << 16) | 40, 0},  // wheel towards the user
    };
    // The sizes must match before the loop, which indexes the expected array by the number of
    // records.
    ASSERT_EQ(records.size(), std::size(expected));
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].kind, expected[i].kind) << i;
        EXPECT_EQ(records[i].data, expected[i].data) << i;
        EXPECT_EQ(records[i].extra, expected[i].extra) << i;
    }
    // Taking the records empties the list, so the GUI does not see an event twice.
    EXPECT_TRUE(input.TakeRecords().empty());
}

}  // namespace
