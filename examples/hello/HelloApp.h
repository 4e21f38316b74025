// Hello's application: loads "Hello.assetproject" from the game folder, starts with the one
// state, clears the screen and draws the states; Escape quits.
#pragma once

#include "app/XFrameApp2d.h"

class CHelloApp : public Tamb::Gamebase::CXFrameApp2d {
public:
    CHelloApp();

    bool AppInit() override;
    void AppExit() override;
    void FrameUpdate(float elapsed) override;
    void Render(Vantor::X2dRenderer* renderer) override;
};
