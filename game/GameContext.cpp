/*
 * Keeps the one context that states and units reach through GameContext, and builds the default
 * input, sound and event helpers on the accessors an implementation supplies. A missing input
 * library reads as no key down or pressed, and a missing sound library makes the sound calls do
 * nothing.
 */
#include "game/GameContext.h"

#include "core/AppPath.h"

#include "core/EventQueue.h"
#include "plugins/contracts/XInput.h"
#include "plugins/contracts/XSound.h"

namespace Skyrend {
namespace {
IGameContext* current = nullptr;
}

IGameContext* GameContext() {
    return current;
}
// The pointer is not owned: whoever sets it must replace or clear it before the context is
// destroyed.
void SetGameContext(IGameContext* context) {
    current = context;
}

bool IGameContext::KeyHeld(int key) const {
    Vantor::XInput* input = Input();
    return input != nullptr && input->IsKeyDown(key);
}

// The qualified call skips any override of KeyPressed, so an implementation that keeps presses for
// the next update does not affect this answer.
bool IGameContext::KeyPressedThisFrame(int key) const {
    return IGameContext::KeyPressed(key);
}

bool IGameContext::KeyPressed(int key) const {
    Vantor::XInput* input = Input();
    return input != nullptr && input->WasKeyPressed(key);
}

std::string IGameContext::DataFile(const std::string& name) const {
    // Passed as an argument rather than as the format, so a percent sign in a name stays literal.
    return AppPath("%s", name.c_str());
}

Platform::POINT IGameContext::Mouse() const {
    Platform::POINT position;
    if (Vantor::XInput* input = Input()) {
        position.x = input->GetMouseX();
        position.y = input->GetMouseY();
    }
    return position;
}

void IGameContext::PlaySound(const std::string& name) {
    if (Vantor::XSound* sound = SoundPlayer()) {
        sound->Play(Sound(name), 0);
    }
}

void IGameContext::StartSound(const std::string& name) {
    if (Vantor::XSound* sound = SoundPlayer()) {
        sound->StartLoop(Sound(name));
    }
}

void IGameContext::StopSound(const std::string& name) {
    if (Vantor::XSound* sound = SoundPlayer()) {
        sound->StopLoop(Sound(name));
    }
}

void IGameContext::Post(const std::string& event, const std::string& text) {
    if (text.empty()) {
        Queue().PostEvent(event, 0, 0, 0, 0);
    } else {
        Queue().PostEvent(event, text, 0, 0, 0, 0);
    }
}

}  // namespace Skyrend
