/*
 * Draws a fixed table of lines and the best score, and turns key presses into queued events,
 * leaving the change of state or the shutdown to whoever receives them. Escape is tested once per
 * frame, the other keys once per update. Without a game context, drawing and key handling do
 * nothing.
 */
#include "game/GSMenu.h"

#include "core/StateRegistry.h"
#include "foundation/text/TextFormat.h"
#include "game/GSOptions.h"
#include "game/GameContext.h"
#include "game/InputTape.h"
#include "plugins/contracts/XInput.h"

namespace {

struct MenuLine {
    int y;
    const char* text;
    std::uint32_t colour;
};

// The best score is drawn separately at y 360, between the lines at 330 and 400, so a line added
// here must leave that height free.
constexpr MenuLine kLines[] = {
    {130, "SKYREND", 0xFFFFFF00},
    {160, "A VANTOR ENGINE GAME", 0xFFFF77A8},
    {330, "PRESS BUTTON TO PLAY", 0xFF00FFFF},
    {400, "AIM WITH MOUSE AND PRESS FIRE", 0xFF808080},
    {416, "MOVE WITH CURSOR KEYS", 0xFF808080},
    {448, "O OR START: OPTIONS", 0xFF808080},
};

[[maybe_unused]] const bool registered = Tamb::Gamebase::StateRegistry().Register(
    CGSMenu::kName, [] { return std::unique_ptr<Tamb::ICloneAble>(std::make_unique<CGSMenu>()); },
    true);

}  // namespace

std::unique_ptr<Tamb::ICloneAble> CGSMenu::Clone() const {
    auto menu = std::make_unique<CGSMenu>();
    menu->SetClassName(kName);
    return menu;
}

void CGSMenu::Init() {
    if (Skyrend::IGameContext* context = Skyrend::GameContext()) {
        context->PlaySound("Menu");
    }
}

void CGSMenu::Render(Vantor::X2dRenderer* renderer) {
    Skyrend::IGameContext* context = Skyrend::GameContext();
    if (renderer == nullptr || context == nullptr) {
        return;
    }
    // Looked up at each draw: a renderer switch makes new fonts, so a kept pointer could go stale.
    Tamb::Interface::IFont* font = context->Font("SkyFont");
    for (const MenuLine& line : kLines) {
        renderer->DrawTextCentred(font, 320, line.y, line.text, line.colour);
    }
    const std::string best = Tamb::Strings::FormatText("BEST %01:6%", context->BestScore());
    renderer->DrawTextCentred(font, 320, 360, best.c_str(), 0xFFFFFFFF);
}

void CGSMenu::FrameUpdate(float /*elapsed*/) {
    Skyrend::IGameContext* context = Skyrend::GameContext();
    if (context != nullptr && context->KeyPressed(Vantor::Keys::kEscape)) {
        context->Post("App.ShutDown");
    }
}

void CGSMenu::Update() {
    Skyrend::IGameContext* context = Skyrend::GameContext();
    // A posted change is only queued, so updates can still arrive after it; the flag stops a
    // second press from asking for the options again.
    if (context == nullptr || leaving_) {
        return;
    }
    if (context->KeyPressed(Vantor::Keys::kFire)) {
        context->Post("App.ChangeState", "GSGame");
    } else if (context->KeyPressed(Skyrend::kOptionsKey) || context->KeyPressed(Vantor::Keys::kP)) {
        // P is also the controller's start button.
        leaving_ = true;
        context->Post("App.ChangeState", CGSOptions::kName);
    }
}
