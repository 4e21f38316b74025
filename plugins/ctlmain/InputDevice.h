// ctlmain: the input plug-in. It watches SDL's event stream (the engine pumps the events, the
// watch sees each as it arrives), keeps the state in an InputState, and once per frame
// (Update) turns what happened into the answers of the input operations and the records the
// GUI listens to. Game controllers plugged in at any time are opened at the next update.
#pragma once

#include <SDL.h>

#include <vector>

#include "core/EventProducer.h"
#include "plugins/common/InputState.h"
#include "plugins/common/SdlSubsystem.h"
#include "plugins/contracts/XInput.h"

namespace Vantor::CtlMain {

// One object plays three parts: the input device itself, the producer that listeners subscribe to,
// and the updater driven each frame. That is why GetEventProducer and GetUpdater both return this.
// Most queries are answered directly from state_, while controller buttons and axes are read from
// SDL at the moment of the call.
class InputDevice final : public XInput,
                          public Tamb::EventProducer<Tamb::tInputEvent>,
                          public IInputUpdate {
public:
    InputDevice() = default;
    ~InputDevice() override;
    // Not copyable, because SDL holds this object's address for the watch and controllers_ owns
    // its open handles; a copy would close them twice.
    InputDevice(const InputDevice&) = delete;
    InputDevice& operator=(const InputDevice&) = delete;

    bool Init(Tamb::IEnvironment* environment, Platform::HWND window) override;
    void Release() override;
    const char* GetInputName() const override { return "SDL keyboard, mouse and controllers"; }
    void Acquire() override;
    void Unacquire() override;
    // Sets the logical size that mouse positions are expressed in, independent of the window's
    // real size.
    void SetMouseArea(int width, int height) override { state_.SetArea(width, height); }
    void EnableTextInput(bool on) override;
    int GetControllerCount() const override { return static_cast<int>(controllers_.size()); }
    bool IsControllerButtonDown(int controller, int button) const override;
    float GetControllerAxis(int controller, int axis) const override;
    bool IsMouseButtonDown(int button) const override;
    bool WasMouseButtonPressed(int button) const override;
    bool WasMouseButtonReleased(int button) const override;
    int GetMouseButtons() const override { return state_.Buttons(); }
    bool IsKeyDown(int key) const override { return state_.Held(key); }
    bool WasKeyReleased(int key) const override { return state_.Released(key); }
    bool WasKeyPressed(int key) const override { return state_.Pressed(key); }
    int GetPressedKey() const override { return state_.FirstPressed(); }
    void ClearKey(int key) override { state_.ClearPressed(key); }
    void ClearAllKeys() override { state_.ClearAllPressed(); }
    bool IsShiftDown() const override;
    bool IsCtrlDown() const override;
    bool IsAltDown() const override;
    int GetModifiers() const override;
    bool IsReverseTabDown() const override { return state_.ReverseTabHeld(); }
    int GetMouseWheel() const override { return state_.Wheel(); }
    void SetMousePosition(int x, int y) override;
    int GetMouseX() const override { return state_.Mouse().x; }
    int GetMouseY() const override { return state_.Mouse().y; }
    void GetMousePosition(Platform::POINT& position) const override;
    void GetMouseDelta(Platform::POINT& delta) const override;
    // The pointer is good only while the underlying string is unchanged, so copy the text to keep
    // it longer.
    const char* GetTextInput() const override { return state_.Text().c_str(); }
    Tamb::IEventProducer<Tamb::tInputEvent>* GetEventProducer() override { return this; }
    IInputUpdate* GetUpdater() override { return this; }

    // Clears the input state only; the watch, the open controllers and acquired_ stay as they are.
    void Reset() override { state_.Reset(); }
    void Update(float elapsed) override;

private:
    // Static because SDL takes a plain function pointer; self is the InputDevice registered in
    // Init.
    static int SDLCALL Watch(void* self, SDL_Event* event);
    void OpenController(int deviceIndex);
    void CloseControllers();
    SDL_GameController* Controller(int index) const;

    Plugin::SdlSubsystem subsystems_;
    // Borrowed from the caller of Init and never destroyed here. Null means not initialised, and
    // Watch and SetMousePosition then do nothing.
    SDL_Window* window_ = nullptr;
    Plugin::InputState state_;
    // Owned handles, closed in Update when a device goes away or in CloseControllers.
    std::vector<SDL_GameController*> controllers_;
    bool watching_ = false;
    // Gates Watch: while false, events are ignored.
    bool acquired_ = true;
    // True only if this object started SDL's text input, and so has to stop it.
    bool textStarted_ = false;
};

InputDevice& TheInput();

}  // namespace Vantor::CtlMain
