// The game's scripted input component with a reverse-Tab modifier the test sets and helpers to
// send its tInputEvents by hand.
#pragma once

#include "game/ScriptedInput.h"

namespace GuiTest {

class ScriptedInput final : public Skyrend::ScriptedInput {
public:
    bool reverseTab = false;

    bool IsReverseTabDown() const override { return reverseTab; }
    const char* GetInputName() const override { return "scripted"; }
    void Update(float /*elapsed*/) override {}

    // Sends one event to the listeners; true when one handled it.
    bool Send(std::int32_t kind, std::int32_t data, std::int32_t extra = 0) {
        Tamb::tInputEvent event;
        event.kind = kind;
        event.data = data;
        event.extra = extra;
        return SendEvent(event);
    }
    bool Mouse(int x, int y, std::int32_t buttons) {
        return Send(Tamb::tInputEvent::kMouseState, Tamb::tInputEvent::PackPosition(x, y), buttons);
    }
    bool KeyDown(int key) { return Send(Tamb::tInputEvent::kKeyDown, key, 0); }
};

}  // namespace GuiTest
