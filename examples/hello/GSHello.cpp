#include "GSHello.h"

#include <algorithm>

#include "HelloApp.h"
#include "plugins/contracts/XInput.h"
#include "plugins/contracts/XSound.h"

std::unique_ptr<Tamb::ICloneAble> CGSHello::Clone() const {
    return std::make_unique<CGSHello>(*this);
}

void CGSHello::Init() {
    // Without a sound device the engine runs silently: no sound component, no beep.
    if (Vantor::XSound* sound = app_.GetSound()) {
        sound->Play(app_.Sound("Beep"), 0);
    }
}

// One simulation step (0.05 s): four pixels per held arrow key.
void CGSHello::Update() {
    const Vantor::XInput* input = app_.GetInput();
    if (input == nullptr) {
        return;
    }
    constexpr int kSpeed = 4;
    x_ += kSpeed * (input->IsKeyDown(Vantor::Keys::kRight) - input->IsKeyDown(Vantor::Keys::kLeft));
    y_ += kSpeed * (input->IsKeyDown(Vantor::Keys::kDown) - input->IsKeyDown(Vantor::Keys::kUp));
    x_ = std::clamp(x_, 0, 640 - 16);
    y_ = std::clamp(y_, 0, 480 - 16);
}

void CGSHello::Render(Vantor::X2dRenderer* renderer) {
    renderer->DrawTextCentred(app_.Font("HelloFont"), 320, 100, "HELLO VANTOR", 0xFFFFFF00);
    renderer->DrawSection(x_, y_, app_.Section("Ship"));
}
