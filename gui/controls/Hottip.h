// Hottip: the tool tip the document loader makes for a component with a "HottipID". It follows
// its target's output events: after the pointer has rested on the target for RestSeconds()
// it shows its caption in a small box below and right of the pointer; moving on the target
// restarts the wait, leaving or pressing the target hides it. It lives at the top of the
// displayer, ignores the mouse itself, and lets go of a target that is deleted.
//
// Ownership: the target is borrowed; the hottip takes its handlers back when it dies.
#pragma once

#include "gui/controls/ControlLook.h"
#include "gui/loader/Loader.h"

namespace Tamb::Gui {

class CHottip : public CControl, public GUI::IHottip {
public:
    static constexpr const char* kClassName = "Hottip";
    static constexpr float kRestSeconds = 0.6f;

    explicit CHottip(std::int32_t id = 0);
    ~CHottip() override;

    void SetTarget(CComponent* target) override;
    CComponent* GetTarget() const { return target_; }
    float RestSeconds() const { return kRestSeconds; }

    void Update(float elapsedSeconds) override;
    void Paint(Vantor::X2dRenderer& renderer) override;

private:
    void Follow(bool on);
    void OnTargetEvent(const COutputEvent& event);
    void Hide();

    CComponent* target_ = nullptr;
    bool resting_ = false;
    float rested_ = 0.0f;
    Point pointer_;  // in the target's client coordinates
};

}  // namespace Tamb::Gui
