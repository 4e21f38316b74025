/*
 * Gathers SDL events into two outputs: state for the game, and an ordered list of records for the
 * GUI. HandleEvent updates held keys at once but collects presses, releases, wheel steps and text
 * as pending; Update moves these into the values that the queries read, so they stay constant
 * between two updates. Keyboard, mouse and controllers share engine key codes, and SetSource
 * counts how many inputs hold each one. Records don't wait for Update: they pile up until
 * TakeRecords.
 */
#include "plugins/common/InputState.h"

#include <utility>

namespace Vantor::Plugin {
namespace {

// The order up, left, right, down is also the index order of the dpad and stick arrays.
constexpr int kArrowCodes[4] = {Key::Up, Key::Left, Key::Right, Key::Down};

// The character a key types on an unshifted ISO-8859-1 layout, for GUI key records.
std::int32_t KeyCharacter(SDL_Keycode keycode) {
    return (keycode > 0 && keycode < 256) ? keycode : 0;
}

}  // namespace

InputState::InputState() {
    records_.reserve(64);
}

void InputState::SetArea(int width, int height) {
    // Both sizes are divisors in ToWindow, so zero or negative values leave the old area in place.
    if (width > 0 && height > 0) {
        areaW_ = width;
        areaH_ = height;
    }
}

// Each physical input has its own flag, and holdCount_ counts the flags set for a code. With Space
// and the left mouse button both down, Fire counts 2; letting go of one leaves 1 and reports
// nothing, letting go of the other reaches 0 and reports the release. An unchanged flag returns
// early, so a repeated event can't count twice.
void InputState::SetSource(bool& state, bool down, int code) {
    if (state == down || code <= 0 || code >= kKeyCount) {
        return;
    }
    state = down;
    if (down) {
        ++holdCount_[code];
        // Stays set even if the key comes up again before the next Update, so a quick tap is not
        // lost.
        pending_[code] = true;
        if (pendingFirst_ == 0) {
            pendingFirst_ = code;
        }
    } else if (holdCount_[code] > 0 && --holdCount_[code] == 0) {
        pendingRelease_[code] = true;
    }
}

void InputState::SetButton(std::int32_t bit, bool down) {
    if (((buttons_ & bit) != 0) == down) {
        return;
    }
    if (down) {
        buttons_ |= bit;
        pendingButtonsPressed_ |= bit;
    } else {
        buttons_ &= ~bit;
        pendingButtonsReleased_ |= bit;
    }
}

void InputState::HandleKey(const SDL_KeyboardEvent& key) {
    const SDL_Scancode scancode = key.keysym.scancode;
    if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) {
        return;
    }
    const bool down = key.state == SDL_PRESSED;
    const int code = EngineKeyCode(scancode);
    // Auto-repeat must not count as a new press, so it skips the key state and goes on only to the
    // records.
    if (key.repeat == 0) {
        SetSource(keyDown_[scancode], down, code);
        // These two keys feed Fire besides their own code. The second flag is needed because
        // SetSource would see the first one as already changed.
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

void InputState::HandleText(const char* utf8) {
    if (!textOn_ || utf8 == nullptr) {
        return;
    }
    // UTF-8 to ISO-8859-1; characters beyond it become '?'.
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    while (*p != 0) {
        // The lead byte tells how many continuation bytes follow, and each adds six bits: 0xC3
        // 0xA9 gives (3 << 6) | 0x29 = 0xE9.
        unsigned int c = *p++;
        int more = 0;
        if (c >= 0xF0) {
            c &= 0x07;
            more = 3;
        } else if (c >= 0xE0) {
            c &= 0x0F;
            more = 2;
        } else if (c >= 0xC0) {
            c &= 0x1F;
            more = 1;
        } else if (c >= 0x80) {
            continue;  // stray continuation byte
        }
        // Stops early at a byte that is no continuation, including the terminator, so a cut-off
        // sequence never reads past the end. With more still above 0 it becomes one '?'.
        for (; more > 0 && (*p & 0xC0) == 0x80; --more) {
            c = (c << 6) | (*p++ & 0x3F);
        }
        pendingText_.push_back(more == 0 && c < 256 ? static_cast<char>(c) : '?');
    }
}

void InputState::HandleControllerButton(const SDL_ControllerButtonEvent& button) {
    // Creates the entry on the controller's first event, with no separate registration.
    Controller& pad = controllers_[button.which];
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
        case SDL_CONTROLLER_BUTTON_START:
            SetSource(pad.start, down, Key::P);
            break;
        default:
            break;
    }
}

void InputState::HandleControllerAxis(const SDL_ControllerAxisEvent& axis) {
    Controller& pad = controllers_[axis.which];
    const int value = axis.value;
    if (axis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
        // Both directions are set from every event, so a jump from full left to full right
        // releases one and presses the other. Between the thresholds both are up.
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
    SetSource(controller.start, false, Key::P);
}

std::int32_t InputState::PackedMouse() const {
    // Going through 16 bits first keeps the sign bits of a negative y out of x's half. For (3, 5)
    // the result is 0x00030005.
    const auto x = static_cast<std::uint32_t>(static_cast<std::uint16_t>(mouse_.x));
    const auto y = static_cast<std::uint32_t>(static_cast<std::uint16_t>(mouse_.y));
    return static_cast<std::int32_t>((x << 16) | y);
}

void InputState::SetMouseFromWindow(int x, int y, int windowW, int windowH) {
    mouse_ = ToLogical(FitLogical(windowW, windowH, areaW_, areaH_), x, y, areaW_, areaH_);
}

// The inverse of SetMouseFromWindow. With an area 320 wide shown 640 wide from 0, x = 10 gives 21
// * 640 / 640 = 21, inside the two window pixels that show it. The 64-bit products avoid overflow.
LogicalPoint InputState::ToWindow(int x, int y, int windowW, int windowH) const {
    const ViewRect view = FitLogical(windowW, windowH, areaW_, areaH_);
    // The centre of the drawing pixel, so mapping back gives the same pixel.
    return {view.x + static_cast<int>((2LL * x + 1) * view.w / (2LL * areaW_)),
            view.y + static_cast<int>((2LL * y + 1) * view.h / (2LL * areaH_))};
}

void InputState::HandleEvent(const SDL_Event& event, int windowW, int windowH) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            HandleKey(event.key);
            break;
        case SDL_TEXTINPUT:
            HandleText(event.text.text);
            break;
        case SDL_MOUSEMOTION:
            SetMouseFromWindow(event.motion.x, event.motion.y, windowW, windowH);
            records_.push_back({InputKind::MouseState, PackedMouse(), buttons_});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const bool down = event.button.state == SDL_PRESSED;
            // Set before the record is made, so the click carries its own position even without a
            // motion event before it.
            SetMouseFromWindow(event.button.x, event.button.y, windowW, windowH);
            if (event.button.button == SDL_BUTTON_LEFT) {
                SetSource(mouseLeft_, down, Key::Fire);
                SetButton(kLeftButtonBit, down);
            } else if (event.button.button == SDL_BUTTON_RIGHT) {
                SetButton(kRightButtonBit, down);
            } else if (event.button.button == SDL_BUTTON_MIDDLE) {
                SetButton(kMiddleButtonBit, down);
            }
            records_.push_back({InputKind::MouseState, PackedMouse(), buttons_});
            break;
        }
        case SDL_MOUSEWHEEL: {
            int amount = event.wheel.y;
            // Flipped scrolling reports the opposite sign; undone so that positive is always up.
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
                amount = -amount;
            }
            pendingWheel_ += amount;
            if (amount != 0) {
                records_.push_back(
                    {amount > 0 ? InputKind::WheelUp : InputKind::WheelDown, PackedMouse(), 0});
            }
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // SDL sends a device index here but an instance id on removal, so the two queues hold
            // different kinds of number.
            addedControllers_.push_back(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED: {
            const auto found = controllers_.find(event.cdevice.which);
            if (found != controllers_.end()) {
                // Must come before the erase: the flags vanish with the entry, and their hold
                // counts would never come down.
                ReleaseController(found->second);
                controllers_.erase(found);
            }
            removedControllers_.push_back(event.cdevice.which);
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

// Call once per frame, after that frame's events. Each pending value replaces the last one and is
// emptied, so a press shows for exactly one update; a second call without new events would wipe
// it.
void InputState::Update() {
    pressed_ = pending_;
    pending_.fill(false);
    released_ = pendingRelease_;
    pendingRelease_.fill(false);
    firstPressed_ = std::exchange(pendingFirst_, 0);
    buttonsPressed_ = std::exchange(pendingButtonsPressed_, 0);
    buttonsReleased_ = std::exchange(pendingButtonsReleased_, 0);
    wheel_ = std::exchange(pendingWheel_, 0);
    // Movement since the last Update, however many motion events came between.
    delta_ = {mouse_.x - mouseAtUpdate_.x, mouse_.y - mouseAtUpdate_.y};
    mouseAtUpdate_ = mouse_;
    text_ = std::exchange(pendingText_, {});
}

// Goes through SetSource and SetButton rather than clearing the counts, so each key that was down
// still reports its release at the next Update.
void InputState::ReleaseAll() {
    for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
        SetSource(keyDown_[scancode], false, EngineKeyCode(static_cast<SDL_Scancode>(scancode)));
        SetSource(keyFire_[scancode], false, Key::Fire);
    }
    SetSource(mouseLeft_, false, Key::Fire);
    SetButton(kLeftButtonBit, false);
    SetButton(kRightButtonBit, false);
    SetButton(kMiddleButtonBit, false);
    for (auto& entry : controllers_) {
        ReleaseController(entry.second);
    }
}

void InputState::Reset() {
    // Comes first because it fills the pending releases and button bits that the lines below throw
    // away; afterwards no release is reported.
    ReleaseAll();
    pending_.fill(false);
    pressed_.fill(false);
    pendingRelease_.fill(false);
    released_.fill(false);
    pendingFirst_ = firstPressed_ = 0;
    pendingButtonsPressed_ = pendingButtonsReleased_ = 0;
    buttonsPressed_ = buttonsReleased_ = 0;
    pendingWheel_ = wheel_ = 0;
    delta_ = {};
    // Without this the next Update would report the movement made before the reset.
    mouseAtUpdate_ = mouse_;
    pendingText_.clear();
    text_.clear();
    records_.clear();
}

bool InputState::Held(int code) const {
    // The range test comes first, as it guards the array index.
    return code > 0 && code < kKeyCount && holdCount_[code] > 0;
}

bool InputState::Pressed(int code) const {
    return code > 0 && code < kKeyCount && pressed_[code];
}

bool InputState::Released(int code) const {
    return code > 0 && code < kKeyCount && released_[code];
}

// Lets one reader use up a press so that later ones in the same frame don't see it. The key still
// counts as held.
void InputState::ClearPressed(int code) {
    if (code > 0 && code < kKeyCount) {
        pressed_[code] = false;
        if (firstPressed_ == code) {
            firstPressed_ = 0;
        }
    }
}

void InputState::ClearAllPressed() {
    pressed_.fill(false);
    firstPressed_ = 0;
}

bool InputState::ReverseTabHeld() const {
    return Held(Key::LeftShift) || Held(Key::RightShift);
}

void InputState::SetTextInput(bool on) {
    textOn_ = on;
    // Drops text typed but not yet passed on; what the last Update delivered stays readable.
    if (!on) {
        pendingText_.clear();
    }
}

std::vector<InputRecord> InputState::TakeRecords() {
    // Hands over the list and leaves an empty one, so each record is delivered once.
    return std::exchange(records_, {});
}

std::vector<int> InputState::TakeAddedControllers() {
    return std::exchange(addedControllers_, {});
}

std::vector<SDL_JoystickID> InputState::TakeRemovedControllers() {
    return std::exchange(removedControllers_, {});
}

}  // namespace Vantor::Plugin
