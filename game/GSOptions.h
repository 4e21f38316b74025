// The options screen ("GSOptions"): sound and music volume, full screen, renderer and
// language, built from the GUI document "gui/options.xml" with captions from
// "gui/options-texts.xml". Opened from the title, never during play; Escape or "back" returns
// to the title.
//
// Every change takes effect at once through the paths the frame already has: the volumes
// through the registry values "FX.Volume" and "Music.Volume" (which also store them), the
// window mode and the renderer through "App.ToggleWindowMode" and "App.ToggleAcceleration";
// the renderer choice and the language are stored in the player settings.
//
// Input: while the screen is up the state feeds the GUI itself from the game's input (mouse,
// arrows, Tab, Enter and fire, which also stand for the controller's pad and button), so a
// recorded tape replays it; the displayer's own device input is set aside until it exits.
#pragma once

#include <memory>

#include "core/EventProducer.h"
#include "core/GameState.h"
#include "foundation/database/KeyTable.h"
#include "plugins/contracts/X2dRenderer.h"

namespace Tamb::GUI {
class Loader;
}
namespace Tamb::Gui {
class CComponent;
}

class CGSOptions : public Tamb::Gamebase::IGameState<Vantor::X2dRenderer> {
public:
    static constexpr const char* kName = "GSOptions";

    // The document's component IDs.
    enum Id : int {
        kPanel = 100,
        kHint = 101,
        kFxVolume = 11,
        kMusicVolume = 13,
        kFullScreen = 15,
        kRenderer = 17,
        kLanguage = 19,
        kBack = 20,
    };

    CGSOptions();
    ~CGSOptions() override;

    std::unique_ptr<Tamb::ICloneAble> Clone() const override;
    void Init() override;
    void Exit() override;
    void Render(Vantor::X2dRenderer* renderer) override;
    void FrameUpdate(float elapsed) override;
    void Update() override;
    bool OnOutputEvent(const Tamb::COutputEvent& event) override;

    // The shown panel; none before Init or when the document could not be built.
    Tamb::Gui::CComponent* Panel() const { return panel_; }
    const Tamb::Database::KeyTable& Texts() const { return texts_; }

private:
    // Hands the displayer's output events to OnOutputEvent.
    class Forwarder : public Tamb::EventListener<Tamb::COutputEvent> {
    public:
        explicit Forwarder(CGSOptions& owner) : owner_(owner) {}
        bool HandleEvent(const Tamb::COutputEvent& event) override {
            return owner_.OnOutputEvent(event);
        }

    private:
        CGSOptions& owner_;
    };

    void Build();
    void ShowCurrentValues();
    void FeedInput();
    void Back();
    void SetLanguage(int column);
    void TearDown();

    Forwarder forwarder_{*this};
    Tamb::Database::KeyTable texts_;
    std::unique_ptr<Tamb::GUI::Loader> loader_;
    Tamb::Gui::CComponent* panel_ = nullptr;
    Tamb::Gui::CComponent* hint_ = nullptr;
    Tamb::Service::IService* setAsideInput_ = nullptr;
    Platform::POINT mouse_{-1, -1};
    int buttons_ = 0;
    bool rendererAsked_ = false;
    bool leaving_ = false;
    bool left_ = false;
};
