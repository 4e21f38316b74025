// ctldemo: an input plug-in that plays by itself. Each frame it looks up the game's world view
// ("Skyrend.World") in the environment it was given and lets the demo pilot decide the keys
// and the mouse. Without a world view it presses nothing.
#include "core/Service.h"
#include "game/ScriptedInput.h"
#include "game/pilot/DemoPilot.h"
#include "plugins/contracts/PluginAbi.h"

namespace {

class DemoInput final : public Skyrend::ScriptedInput {
public:
    const char* GetInputName() const override { return "demo pilot"; }
    void Release() override {
        pilot_ = {};
        ScriptedInput::Release();
    }
    void Reset() override {
        pilot_ = {};
        ScriptedInput::Reset();
    }
    void Update(float /*elapsed*/) override {
        const Skyrend::IWorldView* world = nullptr;
        if (environment_ != nullptr) {
            world = static_cast<const Skyrend::IWorldView*>(
                environment_->GetService(Skyrend::IWorldView::kServiceName));
        }
        frame_ = pilot_.Decide(world);
    }

private:
    Skyrend::Demo::DemoPilot pilot_;
};

DemoInput& TheDemoInput() {
    static DemoInput input;
    return input;
}

}  // namespace

VANTOR_EXPORT_PLUGIN(Vantor::XInput, &TheDemoInput())
