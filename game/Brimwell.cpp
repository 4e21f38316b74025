#include "game/Brimwell.h"

#include "core/DebugOutput.h"
#include "core/Environment.h"
#include "game/GSGame.h"
#include "game/GSMenu.h"
#include "game/GSOptions.h"
#include "game/Random.h"
#include "plugins/contracts/XInput.h"

CBrimwell::CBrimwell(std::uint32_t seed) : world_([this] { return TopState(); }) {
    Skyrend::SetGameContext(this);
    SetDataFolder(kAssetProject, "");
    Skyrend::SeedRandom(seed);
    Tamb::Service::GlobalEnvironment().SetService(Skyrend::IWorldView::kServiceName, &world_);
}

CBrimwell::~CBrimwell() {
    Tamb::Service::GlobalEnvironment().RemoveService(Skyrend::IWorldView::kServiceName);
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

void CBrimwell::FrameUpdate(float /*elapsed*/) {
    // Runs after the input's update of this frame: keep its presses for the next step.
    if (Vantor::XInput* input = GetInput()) {
        for (int key : Skyrend::kTapeKeys) {
            if (input->WasKeyPressed(key)) {
                unseenPresses_.set(static_cast<std::size_t>(key));
            }
        }
    }
}

void CBrimwell::ForgetPresses() {
    unseenPresses_.reset();
    if (Vantor::XInput* input = GetInput()) {
        input->ClearAllKeys();
    }
}

void CBrimwell::Step() {
    UpdateTop();
    // On the options screen Escape goes back to the title instead.
    const State* top = TopState();
    const bool options = top != nullptr && top->GetClassName() == CGSOptions::kName;
    if (!options && KeyPressed(Vantor::Keys::kEscape)) {
        RequestQuit(0);
    }
    // Both updates of this step have seen the presses kept from frames without a step.
    unseenPresses_.reset();
}

void CBrimwell::ActivationChanged(bool active) {
    if (active || tape_ != nullptr) {
        return;
    }
    if (auto* game = dynamic_cast<CGSGame*>(TopState())) {
        game->SetPaused(true);
    }
}

bool CBrimwell::KeyPressed(int key) const {
    const bool unseen = key >= 0 && key < Skyrend::InputFrame::kKeyCount &&
                        unseenPresses_.test(static_cast<std::size_t>(key));
    return unseen || IGameContext::KeyPressed(key);
}

void CBrimwell::LoadPlugins() {
    CXFrameApp2d::LoadPlugins();
    // The tape stands in for the input component the framework loaded; the "Input" service
    // stays the real one.
    if (tape_ != nullptr && input_ != nullptr && input_ != tape_.get()) {
        tape_->Attach(input_);
        input_ = tape_.get();
    }
}

void CBrimwell::UnloadPlugins() {
    if (tape_ != nullptr && input_ == tape_.get()) {
        input_ = tape_->Inner();
        tape_->Attach(nullptr);
        if (tape_->GetMode() == Skyrend::TapeInput::Mode::Record && !recordPath_.empty() &&
            !tape_->Tape().Save(recordPath_, tapeError_)) {
            DebugError("CBrimwell::UnloadPlugins %s", tapeError_.c_str());
        }
    }
    CXFrameApp2d::UnloadPlugins();
}

void CBrimwell::SetInputTape(std::unique_ptr<Skyrend::TapeInput> tape,
                             const std::string& recordPath) {
    tape_ = std::move(tape);
    recordPath_ = recordPath;
}
