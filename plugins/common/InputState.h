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
#include <string>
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
inline constexpr std::int32_t kMiddleButtonBit = 4;
// Stick deflection (of 32767) that counts as an arrow.
inline constexpr int kStickThreshold = 12000;

class InputState {
public:
    InputState();

    // The drawing space mouse positions are mapped to (640 x 480 unless told otherwise).
    void SetArea(int width, int height);
    // windowW/H: the window's size in the units of mouse events, for the letterbox mapping.
    void HandleEvent(const SDL_Event& event, int windowW, int windowH);
    // Starts a new frame: what happened since the previous call becomes the answers of
    // Pressed, Released, the wheel, the mouse delta and the typed text.
    void Update();
    // Releases everything held (focus lost, plug-in released).
    void ReleaseAll();
    // Forgets held and pressed state and everything collected.
    void Reset();

    bool Held(int code) const;
    bool Pressed(int code) const;
    bool Released(int code) const;
    int FirstPressed() const { return firstPressed_; }
    void ClearPressed(int code);
    void ClearAllPressed();
    bool ReverseTabHeld() const;

    LogicalPoint Mouse() const { return mouse_; }
    LogicalPoint MouseDelta() const { return delta_; }
    void SetMouseFromWindow(int x, int y, int windowW, int windowH);
    // The window position of a drawing-space point (for moving the pointer).
    LogicalPoint ToWindow(int x, int y, int windowW, int windowH) const;
    std::int32_t Buttons() const { return buttons_; }
    std::int32_t ButtonsPressed() const { return buttonsPressed_; }
    std::int32_t ButtonsReleased() const { return buttonsReleased_; }
    int Wheel() const { return wheel_; }

    void SetTextInput(bool on);
    // Text typed before the last Update, ISO-8859-1.
    const std::string& Text() const { return text_; }

    std::vector<InputRecord> TakeRecords();

    // Controllers that appeared (device indices) or went (instance ids) since the last call.
    std::vector<int> TakeAddedControllers();
    std::vector<SDL_JoystickID> TakeRemovedControllers();

private:
    struct Controller {
        std::array<bool, 4> dpad{};   // up, left, right, down
        std::array<bool, 4> stick{};  // same order
        bool fire = false;
        bool start = false;  // pauses, like P
    };

    void SetSource(bool& state, bool down, int code);
    void SetButton(std::int32_t bit, bool down);
    void HandleKey(const SDL_KeyboardEvent& key);
    void HandleText(const char* utf8);
    void HandleControllerButton(const SDL_ControllerButtonEvent& button);
    void HandleControllerAxis(const SDL_ControllerAxisEvent& axis);
    void ReleaseController(Controller& controller);
    std::int32_t PackedMouse() const;

    int areaW_ = kLogicalWidth;
    int areaH_ = kLogicalHeight;
    std::array<bool, SDL_NUM_SCANCODES> keyDown_{};
    std::array<bool, SDL_NUM_SCANCODES> keyFire_{};
    std::array<std::uint8_t, kKeyCount> holdCount_{};
    std::array<bool, kKeyCount> pending_{};
    std::array<bool, kKeyCount> pressed_{};
    std::array<bool, kKeyCount> pendingRelease_{};
    std::array<bool, kKeyCount> released_{};
    int pendingFirst_ = 0;
    int firstPressed_ = 0;
    bool mouseLeft_ = false;
    std::int32_t buttons_ = 0;
    std::int32_t pendingButtonsPressed_ = 0;
    std::int32_t pendingButtonsReleased_ = 0;
    std::int32_t buttonsPressed_ = 0;
    std::int32_t buttonsReleased_ = 0;
    int pendingWheel_ = 0;
    int wheel_ = 0;
    LogicalPoint mouse_{};
    LogicalPoint mouseAtUpdate_{};
    LogicalPoint delta_{};
    bool textOn_ = false;
    std::string pendingText_;
    std::string text_;
    std::map<SDL_JoystickID, Controller> controllers_;
    std::vector<int> addedControllers_;
    std::vector<SDL_JoystickID> removedControllers_;
    std::vector<InputRecord> records_;
};

}  // namespace Vantor::Plugin
