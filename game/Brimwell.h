// CBrimwell: Skyrend's application. Loads "Skyrend.assetproject", seeds the random generator,
// starts with the title menu and draws the state stack on a black screen. It is also the game
// context the states and units reach their assets, input and sound through, and it publishes
// the read-only world view "Skyrend.World" (WorldView.h) while it exists. The best score
// lives in the framework's player settings.
//
// For reproducible runs an input tape (InputTape.h) can be put between the engine and the
// loaded input component; it is attached when the plug-ins load and saved (when recording)
// when they unload.
#pragma once

#include <bitset>
#include <cstdint>
#include <memory>

#include "app/XFrameApp2d.h"
#include "game/GameContext.h"
#include "game/GameWorld.h"
#include "game/InputTape.h"

class CBrimwell : public Tamb::Gamebase::CXFrameApp2d, public Skyrend::IGameContext {
public:
    static constexpr const char* kAssetProject = "Skyrend.assetproject";

    // seed: the random generator's start value (the time in seconds unless a run fixes it).
    explicit CBrimwell(std::uint32_t seed);
    ~CBrimwell() override;

    bool AppInit() override;
    void AppExit() override;
    void Render(Vantor::X2dRenderer* renderer) override;
    void FrameUpdate(float elapsed) override;
    void Step() override;
    void LoadPlugins() override;
    void UnloadPlugins() override;

    // Replays or records the input through `tape` from the next plug-in load on. A recording
    // is written to `recordPath` when the input unloads.
    void SetInputTape(std::unique_ptr<Skyrend::TapeInput> tape, const std::string& recordPath);
    // False when a recording could not be written (the message is in `error`).
    bool TapeSaved(std::string& error) const {
        error = tapeError_;
        return tapeError_.empty();
    }

    // Off while the demo pilot plays: its scores are not the player's best.
    void SetKeepsBestScore(bool keeps) { keepsBestScore_ = keeps; }

    const Skyrend::IWorldView& World() const { return world_; }

    // IGameContext
    Vantor::ImageSection Section(const std::string& name) const override {
        return CXFrameApp2d::Section(name);
    }
    Tamb::Interface::IFont* Font(const std::string& name) const override {
        return CXFrameApp2d::Font(name);
    }
    Vantor::XSoundSample* Sound(const std::string& name) const override {
        return CXFrameApp2d::Sound(name);
    }
    Vantor::XInput* Input() const override { return GetInput(); }
    // A press also counts when it came in a frame without a simulation step (frames can come
    // much faster than the 0.05-second steps), until the next step has seen it.
    bool KeyPressed(int key) const override;
    Vantor::XSound* SoundPlayer() const override { return GetSound(); }
    Tamb::IEventQueue& Queue() override { return queue_; }
    std::int32_t BestScore() const override { return GetPlayerSettings().BestScore(); }
    bool OfferScore(std::int32_t score) override {
        return keepsBestScore_ && GetPlayerSettings().OfferScore(score);
    }
    Tamb::LocalRegistry* Registry() override { return this; }
    Tamb::Gamebase::PlayerSettings* Settings() override { return &GetPlayerSettings(); }
    bool IsFullScreen() const override {
        return GetRenderer() != nullptr && GetRenderer()->IsFullScreen();
    }
    bool IsAcceleratedRenderer() const override {
        return GetRenderer() != nullptr && CXFrameApp2d::IsAccelerated();
    }
    void ForgetPresses() override;
    int Volume(bool music) const override { return music ? MusicVolume() : FxVolume(); }

protected:
    // Losing the focus pauses a game in play, unless a tape drives the input (its runs must
    // not depend on the desktop).
    void ActivationChanged(bool active) override;

private:
    Skyrend::GameWorld world_;
    std::unique_ptr<Skyrend::TapeInput> tape_;
    std::string recordPath_;
    std::string tapeError_;
    bool keepsBestScore_ = true;
    std::bitset<Skyrend::InputFrame::kKeyCount> unseenPresses_;
};
