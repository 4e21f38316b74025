// Test doubles for the game's rules: a game context with scripted keys and mouse that records
// the sounds played and the events posted, and the shared renderer that records the drawing
// calls the game makes. Installing a FakeContext makes it the game's context for its lifetime.
#pragma once

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/EventQueue.h"
#include "game/GameContext.h"
#include "plugins/contracts/IFont.h"
#include "tests/support/RecordingRenderer.h"

namespace GameTest {

struct SoundCall {
    std::string action;  // "play", "start", "stop"
    std::string name;
    bool operator==(const SoundCall& other) const {
        return action == other.action && name == other.name;
    }
};

struct PostedEvent {
    std::string name;
    std::string text;
    bool operator==(const PostedEvent& other) const {
        return name == other.name && text == other.text;
    }
};

class FakeContext final : public Skyrend::IGameContext {
public:
    FakeContext() { Skyrend::SetGameContext(this); }
    ~FakeContext() override { Skyrend::SetGameContext(nullptr); }
    FakeContext(const FakeContext&) = delete;
    FakeContext& operator=(const FakeContext&) = delete;

    std::set<int> held;
    std::set<int> pressed;
    Platform::POINT mouse;
    std::vector<SoundCall> sounds;
    std::vector<PostedEvent> posted;
    std::int32_t best = 0;
    std::vector<std::int32_t> offered;

    // Sections asked for, in order of first request; a section's x is its index here, so
    // drawing tests can tell which name a drawn section had.
    mutable std::vector<std::string> sectionNames;

    Vantor::ImageSection Section(const std::string& name) const override {
        Vantor::ImageSection section;
        std::size_t index = 0;
        while (index < sectionNames.size() && sectionNames[index] != name) {
            ++index;
        }
        if (index == sectionNames.size()) {
            sectionNames.push_back(name);
        }
        section.x = static_cast<std::int32_t>(index);
        return section;
    }
    Tamb::Interface::IFont* Font(const std::string& name) const override {
        return name == "SkyFont" ? const_cast<Tamb::Interface::IFont*>(&font_) : nullptr;
    }
    Vantor::XSoundSample* Sound(const std::string&) const override { return nullptr; }
    Vantor::XInput* Input() const override { return nullptr; }
    Vantor::XSound* SoundPlayer() const override { return nullptr; }
    Tamb::IEventQueue& Queue() override { return queue_; }

    bool KeyHeld(int key) const override { return held.count(key) != 0; }
    bool KeyPressed(int key) const override { return pressed.count(key) != 0; }
    bool KeyPressedThisFrame(int key) const override { return pressed.count(key) != 0; }
    std::int32_t BestScore() const override { return best; }
    bool OfferScore(std::int32_t score) override {
        offered.push_back(score);
        best = std::max(best, score);
        return best == score;
    }
    Platform::POINT Mouse() const override { return mouse; }
    void PlaySound(const std::string& name) override { sounds.push_back({"play", name}); }
    void StartSound(const std::string& name) override { sounds.push_back({"start", name}); }
    void StopSound(const std::string& name) override { sounds.push_back({"stop", name}); }
    void Post(const std::string& event, const std::string& text) override {
        posted.push_back({event, text});
    }

    Tamb::Interface::IFont* SkyFont() { return &font_; }

private:
    Tamb::Interface::IFont font_;
    Tamb::CEventQueue queue_;
};

using VantorTest::DrawCall;
using VantorTest::RecordingRenderer;

}  // namespace GameTest
