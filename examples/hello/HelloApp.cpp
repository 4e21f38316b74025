/*
 * Pushes the one state at start, draws it over a cleared black screen and pops it before the base
 * class shuts down.
 */
#include "HelloApp.h"

#include "GSHello.h"
#include "plugins/contracts/XInput.h"

CHelloApp::CHelloApp() {
    SetDataFolder("Hello.assetproject", "");
}

bool CHelloApp::AppInit() {
    PushState(std::make_unique<CGSHello>(*this));
    return true;
}

void CHelloApp::AppExit() {
    // States go first: each CGSHello holds a reference to this app.
    while (TopState() != nullptr) {
        PopState();
    }
    CXFrameApp2d::AppExit();
}

void CHelloApp::FrameUpdate(float /*elapsed*/) {
    if (GetInput() != nullptr && GetInput()->WasKeyPressed(Vantor::Keys::kEscape)) {
        RequestQuit(0);
    }
}

void CHelloApp::Render(Vantor::X2dRenderer* renderer) {
    renderer->FillRect(0, 0, renderer->GetScreenWidth(), renderer->GetScreenHeight(), 0xFF000000);
    RenderStates(renderer);
}
