// CHottip: a ready-made tool tip for the loader's "HottipID" attribute. A game that wants tool
// tips registers it: displayer.Register<Tamb::GUI::CHottip>("Hottip"). It stays hidden until
// the mouse enters its target, then shows its caption beside the target, and hides again when
// the mouse leaves. It never takes the mouse itself.
#pragma once

#include "gui/display/GUIComponent.h"
#include "gui/loader/Loader.h"

namespace Tamb::GUI {

class CHottip : public Gui::CGUIComponent, public IHottip {
public:
    CHottip();
    ~CHottip() override;

    void SetTarget(CComponent* target) override;
    CComponent* GetTarget() const { return target_; }
    void Paint(Vantor::X2dRenderer& renderer) override;

private:
    void Show();

    struct Follower : EventListener<COutputEvent> {
        explicit Follower(CHottip& owner) : tip(owner) {}
        bool HandleEvent(const COutputEvent& event) override;
        CHottip& tip;
    };
    Follower follower_{*this};
    CComponent* target_ = nullptr;
};

}  // namespace Tamb::GUI
