#include "game/Brimwell.h"

#include "game/GSMenu.h"
#include "game/Random.h"
#include "plugins/contracts/XInput.h"

CBrimwell::CBrimwell(std::uint32_t seed) {
    Skyrend::SetGameContext(this);
    SetDataFolder(kAssetProject, "");
    Skyrend::SeedRandom(seed);
}

CBrimwell::~CBrimwell() {
    if (Skyrend::GameContext() == this) {
        Skyrend::SetGameContext(nullptr);
    }
}

bool CBrimwell::AppInit() {
    // The first menu is made directly, so it carries no name.
    PushState(std::make_unique<CGSMenu>());
    return true;
}

void CBrimwell::AppExit() {
    while (TopState() != nullptr) {
        PopState();
    }
    CXFrameApp2d::AppExit();
}

void CBrimwell::Render(Vantor::X2dRenderer* renderer) {
    renderer->FillRect(0, 0, renderer->GetScreenWidth(), renderer->GetScreenHeight(), 0xFF000000);
    RenderStates(renderer);
}

void CBrimwell::FrameUpdate(float /*elapsed*/) {}

void CBrimwell::Step() {
    UpdateTop();
    if (KeyPressed(Vantor::Keys::kEscape)) {
        RequestQuit(0);
    }
}
