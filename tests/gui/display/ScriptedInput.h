// A scripted input component: tests send its tInputEvents by hand and choose whether the
// reverse-Tab modifier is held. Every other operation does nothing.
#pragma once

#include "plugins/contracts/XInput.h"

namespace GuiTest {

class ScriptedInput final : public Vantor::XInput {
public:
    Tamb::EventProducer<Tamb::tInputEvent> producer;
    bool reverseTab = false;

    bool IsReverseTabDown() const override { return reverseTab; }
    Tamb::IEventProducer<Tamb::tInputEvent>* GetEventProducer() override { return &producer; }

    // Sends one event to the listeners; true when one handled it.
    bool Send(std::int32_t kind, std::int32_t data, std::int32_t extra = 0) {
        Tamb::tInputEvent event;
        event.kind = kind;
        event.data = data;
        event.extra = extra;
        return producer.SendEvent(event);
    }
    bool Mouse(int x, int y, std::int32_t buttons) {
        return Send(Tamb::tInputEvent::kMouseState, Tamb::tInputEvent::PackPosition(x, y), buttons);
    }
    bool KeyDown(int key) { return Send(Tamb::tInputEvent::kKeyDown, key, 0); }

    // Everything else does nothing.
    bool Init(Tamb::IEnvironment* /*environment*/, Platform::HWND /*window*/) override {
        return false;
    }
    void Release() override {}
    const char* GetInputName() const override { return nullptr; }
    void Acquire() override {}
    void Unacquire() override {}
    void SetMouseArea(int /*width*/, int /*height*/) override {}
    void EnableTextInput(bool /*on*/) override {}
    int GetControllerCount() const override { return 0; }
    bool IsControllerButtonDown(int /*controller*/, int /*button*/) const override { return false; }
    float GetControllerAxis(int /*controller*/, int /*axis*/) const override { return 0.0f; }
    bool IsMouseButtonDown(int /*button*/) const override { return false; }
    bool WasMouseButtonPressed(int /*button*/) const override { return false; }
    bool WasMouseButtonReleased(int /*button*/) const override { return false; }
    int GetMouseButtons() const override { return 0; }
    bool IsKeyDown(int /*key*/) const override { return false; }
    bool WasKeyReleased(int /*key*/) const override { return false; }
    bool WasKeyPressed(int /*key*/) const override { return false; }
    int GetPressedKey() const override { return 0; }
    void ClearKey(int /*key*/) override {}
    void ClearAllKeys() override {}
    bool IsShiftDown() const override { return false; }
    bool IsCtrlDown() const override { return false; }
    bool IsAltDown() const override { return false; }
    int GetModifiers() const override { return 0; }
    int GetMouseWheel() const override { return 0; }
    void SetMousePosition(int /*x*/, int /*y*/) override {}
    int GetMouseX() const override { return 0; }
    int GetMouseY() const override { return 0; }
    void GetMousePosition(Platform::POINT& /*position*/) const override {}
    void GetMouseDelta(Platform::POINT& /*delta*/) const override {}
    const char* GetTextInput() const override { return nullptr; }
    Vantor::IInputUpdate* GetUpdater() override { return nullptr; }
};

}  // namespace GuiTest
