// The input plug-in's state, fed with SDL events: held keys, fresh presses, the mouse in
// drawing coordinates, and the records the GUI receives.
//
// Every device is a source that holds engine key codes: keyboard keys (by physical position),
// the left mouse button, Space and Left Ctrl (fire, 0xD8), and game controllers (d-pad or left
// stick as arrows, the A button as fire). A code is held while any source holds it. A press is
// fresh when a source starts holding a code; key repeat never counts. Presses collected since
// the previous Update are what Pressed answers until the next Update.
//
// Single-threaded: SDL calls the event watch on the thread that pumps events (the main one).
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include <SDL.h>

#include "plugins/common/Letterbox.h"
#include "plugins/common/ScanCodes.h"

namespace Vantor::Plugin {

// One record for the GUI: kind, data and extra as the input event carries them.
struct InputRecord {
    std::int32_t kind = 0;
    std::int32_t data = 0;
    std::int32_t extra = 0;
};

namespace InputKind {
inline constexpr std::int32_t MouseState = 1;
inline constexpr std::int32_t KeyScan = 2;
inline constexpr std::int32_t WheelDown = 3;
inline constexpr std::int32_t WheelUp = 4;
inline constexpr std::int32_t KeyDown = 7;
inline constexpr std::int32_t KeyUp = 8;
}  // namespace InputKind

inline constexpr std::int32_t kLeftButtonBit = 1;
inline constexpr std::int32_t kRightButtonBit = 2;
// Stick deflection (of 32767) that counts as an arrow.
inline constexpr int kStickThreshold = 12000;

class InputState {
public:
    InputState();

    // windowW/H: the window's size in the units of mouse events, for the letterbox mapping.
    void HandleEvent(const SDL_Event& event, int windowW, int windowH);
    // Starts a new frame: presses since the previous call become the answers of Pressed.
    void Update();
    // Releases everything held (focus lost, plug-in released).
    void ReleaseAll();

    bool Held(int code) const;
    bool Pressed(int code) const;
    bool ReverseTabHeld() const;
    LogicalPoint Mouse() const { return mouse_; }
    void SetMouseFromWindow(int x, int y, int windowW, int windowH);

    std::vector<InputRecord> TakeRecords();

    // Controllers that appeared and are waiting to be opened (device indices).
    std::vector<int> TakeAddedControllers();

private:
    struct Controller {
        std::array<bool, 4> dpad{};   // up, left, right, down
        std::array<bool, 4> stick{};  // same order
        bool fire = false;
    };

    void SetSource(bool& state, bool down, int code);
    void HandleKey(const SDL_KeyboardEvent& key);
    void HandleControllerButton(const SDL_ControllerButtonEvent& button);
    void HandleControllerAxis(const SDL_ControllerAxisEvent& axis);
    void ReleaseController(Controller& controller);
    std::int32_t PackedMouse() const;

    std::array<bool, SDL_NUM_SCANCODES> keyDown_{};
    std::array<bool, SDL_NUM_SCANCODES> keyFire_{};
    std::array<std::uint8_t, kKeyCount> holdCount_{};
    std::array<bool, kKeyCount> pending_{};
    std::array<bool, kKeyCount> pressed_{};
    bool mouseLeft_ = false;
    std::int32_t buttons_ = 0;
    LogicalPoint mouse_{};
    std::map<SDL_JoystickID, Controller> controllers_;
    std::vector<int> addedControllers_;
    std::vector<InputRecord> records_;
};

}  // namespace Vantor::Plugin
