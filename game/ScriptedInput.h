// ScriptedInput: an input component whose answers come from one InputFrame (held keys, fresh
// presses, the mouse) that its owner sets once per frame in Update. The game's input tape
// (replaying and recording) and the demo pilot plug-in build on it. Header-only, so a plug-in
// can use it without linking the game.
//
// Only what a frame holds is answered: no controllers, no wheel, no typed text. Presses last
// from one Update to the next, as with the real input.
#pragma once

#include <bitset>

#include "core/EventProducer.h"
#include "core/EventRecords.h"
#include "plugins/contracts/XInput.h"

namespace Skyrend {

struct InputFrame {
    static constexpr int kKeyCount = 256;
    std::bitset<kKeyCount> held;
    std::bitset<kKeyCount> pressed;
    Platform::POINT mouse;

    bool Held(int key) const { return key >= 0 && key < kKeyCount && held.test(key); }
    bool Pressed(int key) const { return key >= 0 && key < kKeyCount && pressed.test(key); }
    bool operator==(const InputFrame& other) const {
        return held == other.held && pressed == other.pressed && mouse.x == other.mouse.x &&
               mouse.y == other.mouse.y;
    }
};

class ScriptedInput : public Vantor::XInput,
                      public Tamb::EventProducer<Tamb::tInputEvent>,
                      public Vantor::IInputUpdate {
public:
    bool Init(Tamb::IEnvironment* environment, Platform::HWND /*window*/) override {
        environment_ = environment;
        return true;
    }
    void Release() override {
        frame_ = {};
        environment_ = nullptr;
    }
    void Acquire() override {}
    void Unacquire() override {}
    void SetMouseArea(int /*width*/, int /*height*/) override {}
    void EnableTextInput(bool /*on*/) override {}
    int GetControllerCount() const override { return 0; }
    bool IsControllerButtonDown(int /*controller*/, int /*button*/) const override { return false; }
    float GetControllerAxis(int /*controller*/, int /*axis*/) const override { return 0.0f; }
    // The left button is the fire control.
    bool IsMouseButtonDown(int button) const override {
        return button == 0 && frame_.Held(Vantor::Keys::kFire);
    }
    bool WasMouseButtonPressed(int button) const override {
        return button == 0 && frame_.Pressed(Vantor::Keys::kFire);
    }
    bool WasMouseButtonReleased(int /*button*/) const override { return false; }
    int GetMouseButtons() const override { return IsMouseButtonDown(0) ? 1 : 0; }
    bool IsKeyDown(int key) const override { return frame_.Held(key); }
    bool WasKeyReleased(int /*key*/) const override { return false; }
    bool WasKeyPressed(int key) const override { return frame_.Pressed(key); }
    int GetPressedKey() const override {
        for (int key = 1; key < InputFrame::kKeyCount; ++key) {
            if (frame_.Pressed(key)) {
                return key;
            }
        }
        return 0;
    }
    void ClearKey(int key) override {
        if (key >= 0 && key < InputFrame::kKeyCount) {
            frame_.pressed.reset(static_cast<std::size_t>(key));
        }
    }
    void ClearAllKeys() override { frame_.pressed.reset(); }
    bool IsShiftDown() const override { return false; }
    bool IsCtrlDown() const override { return false; }
    bool IsAltDown() const override { return false; }
    int GetModifiers() const override { return 0; }
    bool IsReverseTabDown() const override { return false; }
    int GetMouseWheel() const override { return 0; }
    void SetMousePosition(int x, int y) override {
        frame_.mouse.x = x;
        frame_.mouse.y = y;
    }
    int GetMouseX() const override { return frame_.mouse.x; }
    int GetMouseY() const override { return frame_.mouse.y; }
    void GetMousePosition(Platform::POINT& position) const override { position = frame_.mouse; }
    void GetMouseDelta(Platform::POINT& delta) const override { delta = Platform::POINT(); }
    const char* GetTextInput() const override { return ""; }
    Tamb::IEventProducer<Tamb::tInputEvent>* GetEventProducer() override { return this; }
    Vantor::IInputUpdate* GetUpdater() override { return this; }

    void Reset() override { frame_ = {}; }

    const InputFrame& Frame() const { return frame_; }

protected:
    InputFrame frame_;
    Tamb::IEnvironment* environment_ = nullptr;
};

}  // namespace Skyrend
