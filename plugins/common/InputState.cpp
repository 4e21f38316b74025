#include "plugins/common/InputState.h"

#include <utility>

namespace Vantor::Plugin {
namespace {

constexpr int kArrowCodes[4] = {Key::Up, Key::Left, Key::Right, Key::Down};

// The character a key types on an unshifted ISO-8859-1 layout, for GUI key records.
std::int32_t KeyCharacter(SDL_Keycode keycode) {
    return (keycode > 0 && keycode < 256) ? keycode : 0;
}

}  // namespace

InputState::InputState() {
    records_.reserve(64);
}

void InputState::SetSource(bool& state, bool down, int code) {
    if (state == down || code <= 0 || code >= kKeyCount) {
        return;
    }
    state = down;
    if (down) {
        ++holdCount_[code];
        pending_[code] = true;
    } else if (holdCount_[code] > 0) {
        --holdCount_[code];
    }
}

void InputState::HandleKey(const SDL_KeyboardEvent& key) {
    const SDL_Scancode scancode = key.keysym.scancode;
    if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) {
        return;
    }
    const bool down = key.state == SDL_PRESSED;
    const int code = EngineKeyCode(scancode);
    if (key.repeat == 0) {
        SetSource(keyDown_[scancode], down, code);
        if (scancode == SDL_SCANCODE_SPACE || scancode == SDL_SCANCODE_LCTRL) {
            SetSource(keyFire_[scancode], down, Key::Fire);
        }
    }
    if (code == 0) {
        return;
    }
    // Repeats still reach the GUI, so held Tab or arrows keep moving the focus.
    records_.push_back(
        {down ? InputKind::KeyDown : InputKind::KeyUp, code, KeyCharacter(key.keysym.sym)});
    if (down) {
        records_.push_back({InputKind::KeyScan, 0, code});
    }
}

void InputState::HandleControllerButton(const SDL_ControllerButtonEvent& button) {
    auto found = controllers_.find(button.which);
    if (found == controllers_.end()) {
        found = controllers_.emplace(button.which, Controller{}).first;
    }
    Controller& pad = found->second;
    const bool down = button.state == SDL_PRESSED;
    switch (button.button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            SetSource(pad.dpad[0], down, kArrowCodes[0]);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            SetSource(pad.dpad[1], down, kArrowCodes[1]);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            SetSource(pad.dpad[2], down, kArrowCodes[2]);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            SetSource(pad.dpad[3], down, kArrowCodes[3]);
            break;
        case SDL_CONTROLLER_BUTTON_A:
            SetSource(pad.fire, down, Key::Fire);
            break;
        default:
            break;
    }
}

void InputState::HandleControllerAxis(const SDL_ControllerAxisEvent& axis) {
    auto found = controllers_.find(axis.which);
    if (found == controllers_.end()) {
        found = controllers_.emplace(axis.which, Controller{}).first;
    }
    Controller& pad = found->second;
    const int value = axis.value;
    if (axis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
        SetSource(pad.stick[1], value <= -kStickThreshold, kArrowCodes[1]);
        SetSource(pad.stick[2], value >= kStickThreshold, kArrowCodes[2]);
    } else if (axis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        SetSource(pad.stick[0], value <= -kStickThreshold, kArrowCodes[0]);
        SetSource(pad.stick[3], value >= kStickThreshold, kArrowCodes[3]);
    }
}

void InputState::ReleaseController(Controller& controller) {
    for (int i = 0; i < 4; ++i) {
        SetSource(controller.dpad[i], false, kArrowCodes[i]);
        SetSource(controller.stick[i], false, kArrowCodes[i]);
    }
    SetSource(controller.fire, false, Key::Fire);
}

std::int32_t InputState::PackedMouse() const {
    const auto x = static_cast<std::uint32_t>(static_cast<std::uint16_t>(mouse_.x));
    const auto y = static_cast<std::uint32_t>(static_cast<std::uint16_t>(mouse_.y));
    return static_cast<std::int32_t>((x << 16) | y);
}

void InputState::SetMouseFromWindow(int x, int y, int windowW, int windowH) {
    mouse_ = ToLogical(FitLogical(windowW, windowH), x, y);
}

void InputState::HandleEvent(const SDL_Event& event, int windowW, int windowH) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            HandleKey(event.key);
            break;
        case SDL_MOUSEMOTION:
            SetMouseFromWindow(event.motion.x, event.motion.y, windowW, windowH);
            records_.push_back({InputKind::MouseState, PackedMouse(), buttons_});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const bool down = event.button.state == SDL_PRESSED;
            SetMouseFromWindow(event.button.x, event.button.y, windowW, windowH);
            if (event.button.button == SDL_BUTTON_LEFT) {
                SetSource(mouseLeft_, down, Key::Fire);
                buttons_ = down ? (buttons_ | kLeftButtonBit) : (buttons_ & ~kLeftButtonBit);
            } else if (event.button.button == SDL_BUTTON_RIGHT) {
                buttons_ = down ? (buttons_ | kRightButtonBit) : (buttons_ & ~kRightButtonBit);
            }
            records_.push_back({InputKind::MouseState, PackedMouse(), buttons_});
            break;
        }
        case SDL_MOUSEWHEEL: {
            int amount = event.wheel.y;
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
                amount = -amount;
            }
            if (amount != 0) {
                records_.push_back(
                    {amount > 0 ? InputKind::WheelUp : InputKind::WheelDown, PackedMouse(), 0});
            }
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            addedControllers_.push_back(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED: {
            const auto found = controllers_.find(event.cdevice.which);
            if (found != controllers_.end()) {
                ReleaseController(found->second);
                controllers_.erase(found);
            }
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            HandleControllerButton(event.cbutton);
            break;
        case SDL_CONTROLLERAXISMOTION:
            HandleControllerAxis(event.caxis);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Key-up events of a window without focus never arrive: nothing may stick.
                ReleaseAll();
            }
            break;
        default:
            break;
    }
}

void InputState::Update() {
    pressed_ = pending_;
    pending_.fill(false);
}

void InputState::ReleaseAll() {
    for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
        SetSource(keyDown_[scancode], false, EngineKeyCode(static_cast<SDL_Scancode>(scancode)));
        SetSource(keyFire_[scancode], false, Key::Fire);
    }
    SetSource(mouseLeft_, false, Key::Fire);
    buttons_ = 0;
    for (auto& entry : controllers_) {
        ReleaseController(entry.second);
    }
}

bool InputState::Held(int code) const {
    return code > 0 && code < kKeyCount && holdCount_[code] > 0;
}

bool InputState::Pressed(int code) const {
    return code > 0 && code < kKeyCount && pressed_[code];
}

bool InputState::ReverseTabHeld() const {
    return Held(Key::LeftShift) || Held(Key::RightShift);
}

std::vector<InputRecord> InputState::TakeRecords() {
    return std::exchange(records_, {});
}

std::vector<int> InputState::TakeAddedControllers() {
    return std::exchange(addedControllers_, {});
}

}  // namespace Vantor::Plugin
