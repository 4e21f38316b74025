// CBrimwell: Skyrend's application. Loads "Skyrend.assetproject", seeds the random generator,
// starts with the title menu and draws the state stack on a black screen. It is also the game
// context the states and units reach their assets, input and sound through.
#pragma once

#include <cstdint>

#include "app/XFrameApp2d.h"
#include "game/GameContext.h"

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
    Vantor::XSound* SoundPlayer() const override { return GetSound(); }
    Tamb::IEventQueue& Queue() override { return queue_; }
};
