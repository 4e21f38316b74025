// The title screen ("GSMenu"): title, credit line and instructions; fire starts a game, O (or
// the controller's start button) opens the options screen, Escape quits. Plays the menu sound each
// time it starts.
#pragma once

#include "core/GameState.h"
#include "plugins/contracts/X2dRenderer.h"

class CGSMenu : public Tamb::Gamebase::IGameState<Vantor::X2dRenderer> {
public:
    static constexpr const char* kName = "GSMenu";

    std::unique_ptr<Tamb::ICloneAble> Clone() const override;
    void Init() override;
    void Render(Vantor::X2dRenderer* renderer) override;
    void FrameUpdate(float elapsed) override;
    void Update() override;

private:
    bool leaving_ = false;
};
