// The only state of Hello: a ship that moves with the arrow keys, a line of text, and a beep
// when the state starts.
#pragma once

#include "core/GameState.h"
#include "plugins/contracts/X2dRenderer.h"

class CHelloApp;

class CGSHello : public Tamb::Gamebase::IGameState<Vantor::X2dRenderer> {
public:
    explicit CGSHello(CHelloApp& app) : app_(app) {}

    std::unique_ptr<Tamb::ICloneAble> Clone() const override;
    void Init() override;
    void Update() override;
    void Render(Vantor::X2dRenderer* renderer) override;

private:
    CHelloApp& app_;
    int x_ = 312;  // the ship's top-left corner in the 640 x 480 screen
    int y_ = 232;
};
