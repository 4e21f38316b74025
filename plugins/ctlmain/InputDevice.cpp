/*
 * Collects keyboard, mouse and controller input from SDL and answers questions about it once per
 * frame. Init registers Watch with SDL, and Watch passes events into state_, which the query
 * methods read. Update then opens and closes controllers, advances state_ to the new frame and
 * sends the collected records to the listeners, so it has to run once per frame. Release undoes
 * Init in an order that keeps SDL from calling into a half-closed object, and it is also the first
 * step of Init and the whole of the destructor.
 */
#include "plugins/ctlmain/InputDevice.h"

#include <algorithm>

#include "core/DebugOutput.h"
#include "platform/NativeWindow.h"
#include "plugins/contracts/PluginAbi.h"

namespace Vantor::CtlMain {
namespace {

// Either code of a pair counts as the modifier being down; the three Is...Down methods below test
// them with any_of.
constexpr int kShiftCodes[] = {Plugin::Key::LeftShift, Plugin::Key::RightShift};
constexpr int kCtrlCodes[] = {Plugin::Key::LeftCtrl, 0x9D};
constexpr int kAltCodes[] = {0x38, 0xB8};

// Buttons 0, 1 and 2 give the masks 1, 2 and 4. Any other number gives 0, so the mouse queries
// answer false for it instead of shifting by a bad amount.
std::int32_t ButtonBit(int button) {
    return (button >= 0 && button <= 2) ? (1 << button) : 0;
}

}  // namespace

InputDevice::~InputDevice() {
    Release();
}

// Calling it again is allowed: the Release at the top removes the old watch first, so events are
// not handled twice. Only a missing window makes it fail; missing controller support does not.
bool InputDevice::Init(Tamb::IEnvironment* /*environment*/, Platform::HWND window) {
    Release();
    window_ = static_cast<SDL_Window*>(Platform::NativeWindowOf(window));
    if (window_ == nullptr) {
        DebugPrint("ctlmain: no window");
        return false;
    }
    subsystems_ = Plugin::SdlSubsystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
    if (!subsystems_.Ok()) {
        // Keyboard and mouse work without controller support.
        DebugPrint("ctlmain: no game controllers (%s)", SDL_GetError());
        // The first request asked for both subsystems together, so events are requested again on
        // their own.
        subsystems_ = Plugin::SdlSubsystem(SDL_INIT_EVENTS);
    }
    // A fresh state also discards what was set on the old one, such as the area given to
    // SetMouseArea, so that call belongs after Init.
    state_ = Plugin::InputState();
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    // Starts from the real cursor position, so the mouse is known before the first motion event
    // arrives.
    SDL_GetMouseState(&x, &y);
    SDL_GetWindowSize(window_, &w, &h);
    state_.SetMouseFromWindow(x, y, w, h);
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0) {
        // Opens controllers that are already attached. SDL may also announce them with added
        // events; OpenController recognises those by instance id and opens nothing twice.
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            OpenController(i);
        }
    }
    // Registered last, when state_ and window_ are ready, because Watch may be called as soon as
    // SDL knows it.
    SDL_AddEventWatch(&InputDevice::Watch, this);
    watching_ = true;
    acquired_ = true;
    return true;
}

void InputDevice::Release() {
    // The watch goes first, so no event reaches the state while the rest is taken down.
    // Controllers are closed before subsystems_ is reset, since closing them needs SDL's
    // controller support still running. Each step tolerates having nothing to do, so a second
    // Release is harmless.
    if (watching_) {
        SDL_DelEventWatch(&InputDevice::Watch, this);
        watching_ = false;
    }
    EnableTextInput(false);
    CloseControllers();
    state_.Reset();
    RemoveAllListeners();
    window_ = nullptr;
    subsystems_.Reset();
}

int SDLCALL InputDevice::Watch(void* self, SDL_Event* event) {
    auto* device = static_cast<InputDevice*>(self);
    // SDL may call watches from other threads for device events; only input is ours.
    const Uint32 type = event->type;
    // The ranges rely on the order of SDL's event numbers: the first runs from key events through
    // text input to the mouse wheel, the second covers game controller events. Raw joystick events
    // lie outside both.
    const bool input = (type >= SDL_KEYDOWN && type <= SDL_MOUSEWHEEL) ||
                       (type >= SDL_CONTROLLERAXISMOTION && type <= SDL_CONTROLLERDEVICEREMOVED) ||
                       type == SDL_WINDOWEVENT;
    if (input && device->acquired_ && device->window_ != nullptr) {
        int w = 0;
        int h = 0;
        // The size is read for each event, so positions still convert correctly after the window
        // has been resized.
        SDL_GetWindowSize(device->window_, &w, &h);
        device->state_.HandleEvent(*event, w, h);
    }
    // SDL ignores the result of an event watch, so returning 0 does not remove the event from the
    // queue.
    return 0;
}

void InputDevice::Acquire() {
    acquired_ = true;
}

void InputDevice::Unacquire() {
    acquired_ = false;
    // While unacquired, Watch drops key-up events too, so a key held at this moment would
    // otherwise still count as down after Acquire.
    state_.ReleaseAll();
}

void InputDevice::EnableTextInput(bool on) {
    // The state is told in both cases, even if SDL's text input is already running. If the console
    // started it, textStarted_ stays false and switching off here leaves SDL's text input on.
    state_.SetTextInput(on);
    // Text input is shared with the engine's console: stop only what was started here.
    if (on && !SDL_IsTextInputActive()) {
        SDL_StartTextInput();
        textStarted_ = true;
    } else if (!on && textStarted_) {
        SDL_StopTextInput();
        textStarted_ = false;
    }
}

void InputDevice::OpenController(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) {
        return;
    }
    // Device indices shift as controllers come and go, while the instance id stays with one
    // connection, so duplicates are found by id.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    for (SDL_GameController* open : controllers_) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(open)) == id) {
            return;
        }
    }
    if (SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex)) {
        controllers_.push_back(controller);
    }
}

void InputDevice::CloseControllers() {
    for (SDL_GameController* controller : controllers_) {
        SDL_GameControllerClose(controller);
    }
    controllers_.clear();
}

// The index is a position in controllers_, not an SDL id. When controller 0 is removed, the former
// controller 1 answers to index 0. Out-of-range indices give null, which the button and axis
// queries turn into false and 0.
SDL_GameController* InputDevice::Controller(int index) const {
    return (index >= 0 && index < static_cast<int>(controllers_.size()))
               ? controllers_[static_cast<std::size_t>(index)]
               : nullptr;
}

void InputDevice::Update(float /*elapsed*/) {
    for (int deviceIndex : state_.TakeAddedControllers()) {
        OpenController(deviceIndex);
    }
    for (SDL_JoystickID gone : state_.TakeRemovedControllers()) {
        // Removal events carry an instance id, unlike added events, which carry a device index. An
        // id that was never opened is simply not found.
        const auto found = std::find_if(controllers_.begin(), controllers_.end(), [&](auto* c) {
            return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == gone;
        });
        if (found != controllers_.end()) {
            SDL_GameControllerClose(*found);
            controllers_.erase(found);
        }
    }
    // Runs before the records go out, so a listener that queries this device from its handler sees
    // the new frame's state.
    state_.Update();
    // Delivered here, on the frame's schedule, and each to every listener.
    for (const Plugin::InputRecord& record : state_.TakeRecords()) {
        SendEvent(Tamb::tInputEvent{record.kind, record.data, record.extra});
    }
}

bool InputDevice::IsControllerButtonDown(int controller, int button) const {
    SDL_GameController* pad = Controller(controller);
    return pad != nullptr && button >= 0 && button < SDL_CONTROLLER_BUTTON_MAX &&
           SDL_GameControllerGetButton(pad, static_cast<SDL_GameControllerButton>(button)) != 0;
}

float InputDevice::GetControllerAxis(int controller, int axis) const {
    SDL_GameController* pad = Controller(controller);
    if (pad == nullptr || axis < 0 || axis >= SDL_CONTROLLER_AXIS_MAX) {
        return 0.0f;
    }
    const int value = SDL_GameControllerGetAxis(pad, static_cast<SDL_GameControllerAxis>(axis));
    // SDL's axis range is -32768 to 32767, so full negative deflection gives about -1.00003 and is
    // clamped to -1.
    return std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f);
}

bool InputDevice::IsMouseButtonDown(int button) const {
    return (state_.Buttons() & ButtonBit(button)) != 0;
}

bool InputDevice::WasMouseButtonPressed(int button) const {
    return (state_.ButtonsPressed() & ButtonBit(button)) != 0;
}

bool InputDevice::WasMouseButtonReleased(int button) const {
    return (state_.ButtonsReleased() & ButtonBit(button)) != 0;
}

bool InputDevice::IsShiftDown() const {
    return std::any_of(std::begin(kShiftCodes), std::end(kShiftCodes),
                       [this](int code) { return state_.Held(code); });
}

bool InputDevice::IsCtrlDown() const {
    return std::any_of(std::begin(kCtrlCodes), std::end(kCtrlCodes),
                       [this](int code) { return state_.Held(code); });
}

bool InputDevice::IsAltDown() const {
    return std::any_of(std::begin(kAltCodes), std::end(kAltCodes),
                       [this](int code) { return state_.Held(code); });
}

int InputDevice::GetModifiers() const {
    // The bits add up: Shift with Alt gives 1 + 4 = 5.
    return (IsShiftDown() ? 1 : 0) | (IsCtrlDown() ? 2 : 0) | (IsAltDown() ? 4 : 0);
}

// Takes x and y in the logical mouse area and converts them to window coordinates for SDL.
void InputDevice::SetMousePosition(int x, int y) {
    if (window_ == nullptr) {
        return;
    }
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    const Plugin::LogicalPoint target = state_.ToWindow(x, y, w, h);
    SDL_WarpMouseInWindow(window_, target.x, target.y);
    // Stores the new position at once, so GetMousePosition is right before any motion event comes
    // in. It is taken from the window point, where the cursor really is.
    state_.SetMouseFromWindow(target.x, target.y, w, h);
}

void InputDevice::GetMousePosition(Platform::POINT& position) const {
    position.x = state_.Mouse().x;
    position.y = state_.Mouse().y;
}

void InputDevice::GetMouseDelta(Platform::POINT& delta) const {
    delta.x = state_.MouseDelta().x;
    delta.y = state_.MouseDelta().y;
}

// Created at the first call and destroyed at shutdown, where the destructor runs Release.
InputDevice& TheInput() {
    static InputDevice input;
    return input;
}

}  // namespace Vantor::CtlMain

VANTOR_EXPORT_PLUGIN(Vantor::XInput, &Vantor::CtlMain::TheInput())
