// Test doubles for the game's rules: a game context with scripted keys and mouse that records
// the sounds played and the events posted, and a renderer that records the drawing calls the
// game makes. Installing a FakeContext makes it the game's context for its lifetime.
#pragma once

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/EventQueue.h"
#include "game/GameContext.h"
#include "plugins/contracts/IFont.h"
#include "plugins/contracts/X2dRenderer.h"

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

struct DrawCall {
    std::string what;  // "keyed", "tinted", "text", "line", "fill"
    int x = 0;
    int y = 0;
    int x2 = 0;  // line end, or fill width and height
    int y2 = 0;
    std::uint32_t colour = 0;  // text/line/fill colour, or the tint
    std::uint32_t key = 0;
    int flags = 0;
    std::string text;
    std::int32_t sectionX = -1;
    const void* font = nullptr;
};

class RecordingRenderer final : public Vantor::X2dRenderer {
public:
    std::vector<DrawCall> calls;

    const char* GetRendererName() const override { return "recording"; }
    bool IsAccelerated() const override { return false; }
    int GetMaxTextureSize() const override { return 0; }
    bool SetVSync(bool) override { return false; }
    void SetClearColour(std::uint32_t) override {}
    void ClearScreen() override {}
    bool IsReady() const override { return true; }
    std::uint32_t GetFrameCount() const override { return 0; }
    bool Init(int, int, int, Platform::HWND, bool, Tamb::IEnvironment*) override { return true; }
    void Release() override {}
    void ReleaseDevice() override {}
    void OnWindowSized() override {}
    bool RestoreDevice() override { return true; }
    bool BeginFrame() override { return true; }
    void EndFrame() override {}
    void Present(const Platform::RECT*, const Platform::RECT*) override {}
    bool ToggleFullScreen() override { return false; }
    bool SetFullScreen(bool) override { return false; }
    bool IsFullScreen() const override { return false; }
    void GetOutputSize(int& width, int& height) const override {
        width = 640;
        height = 480;
    }
    void SetClip(const Vantor::tClipRect&) override {}
    void GetClip(Vantor::tClipRect&) const override {}
    int GetScreenWidth() const override { return 640; }
    int GetScreenHeight() const override { return 480; }
    int GetScreenDepth() const override { return 16; }
    bool SupportsFormat(Vantor::ImageFormat) const override { return false; }
    Vantor::ImageFormat GetPreferredFormat() const override { return {}; }
    Vantor::X2dTexture* CreateTexture(int, int, Vantor::ImageFormat) override { return nullptr; }
    Vantor::X2dTexture* LoadTexture(const char*, Vantor::ImageFormat, std::uint32_t) override {
        return nullptr;
    }
    void ReleaseTexture(Vantor::X2dTexture*) override {}
    bool UpdateTexture(Vantor::X2dTexture*, const Tamb::Graphic::ImageData&, int) override {
        return false;
    }
    Vantor::X2dTexture* CreateTextureFromImage(const Tamb::Graphic::ImageData&,
                                               std::uint32_t) override {
        return nullptr;
    }
    bool ReadTexture(Vantor::X2dTexture*, Tamb::Graphic::ImageData&) override { return false; }
    Vantor::IFont* LoadFont(const char*, int, std::uint32_t) override { return nullptr; }
    Vantor::IFont* CreateConsoleFont() override { return nullptr; }
    void ReleaseFont(Vantor::IFont*) override {}
    int GetTextWidth(Vantor::IFont*, const char*) override { return 0; }
    void DrawText(Vantor::IFont*, int, int, const char*, std::uint32_t) override {}
    void DrawTextCentred(Vantor::IFont* font, int x, int y, const char* text,
                         std::uint32_t colour) override {
        DrawCall call;
        call.what = "text";
        call.x = x;
        call.y = y;
        call.text = text;
        call.colour = colour;
        call.font = font;
        calls.push_back(call);
    }
    void DrawTextRight(Vantor::IFont*, int, int, const char*, std::uint32_t) override {}
    void DrawLine(const Platform::POINT& from, const Platform::POINT& to,
                  std::uint32_t colour) override {
        DrawCall call;
        call.what = "line";
        call.x = from.x;
        call.y = from.y;
        call.x2 = to.x;
        call.y2 = to.y;
        call.colour = colour;
        calls.push_back(call);
    }
    void DrawPixel(int, int, std::uint32_t) override {}
    void FillRect(int x, int y, int width, int height, std::uint32_t colour) override {
        DrawCall call;
        call.what = "fill";
        call.x = x;
        call.y = y;
        call.x2 = width;
        call.y2 = height;
        call.colour = colour;
        calls.push_back(call);
    }
    void DrawRect(int, int, int, int, std::uint32_t) override {}
    void DrawSection(int, int, const Vantor::ImageSection&) override {}
    void DrawImage(int, int, Vantor::X2dTexture*) override {}
    void DrawSectionScaled(int, int, int, int, const Vantor::ImageSection&) override {}
    void DrawSectionAlpha(int, int, const Vantor::ImageSection&, int) override {}
    void DrawSectionRotated(int, int, const Vantor::ImageSection&, float, float) override {}
    void DrawImageScaled(int, int, int, int, Vantor::X2dTexture*) override {}
    void SetBlendMode(int) override {}
    int GetBlendMode() const override { return 0; }
    void DrawSectionKeyed(int x, int y, const Vantor::ImageSection& section,
                          std::uint32_t colourKey, int flags) override {
        Section("keyed", x, y, section, colourKey, 0, flags);
    }
    void DrawSectionTinted(int x, int y, const Vantor::ImageSection& section,
                           std::uint32_t colourKey, std::uint32_t tint, int flags) override {
        Section("tinted", x, y, section, colourKey, tint, flags);
    }
    void DrawSectionFlipped(int, int, const Vantor::ImageSection&, std::uint32_t, int) override {}
    void FillTriangle(const Platform::POINT&, const Platform::POINT&, const Platform::POINT&,
                      std::uint32_t) override {}
    void DrawCircle(int, int, int, std::uint32_t) override {}
    void FillCircle(int, int, int, std::uint32_t) override {}
    void DrawPolyline(const Platform::POINT*, int, std::uint32_t) override {}
    void FillGradient(int, int, int, int, std::uint32_t, std::uint32_t) override {}
    void SetFadeColour(std::uint32_t) override {}
    bool CaptureScreen(Tamb::Graphic::ImageData&) override { return false; }
    std::uint32_t GetPixel(int, int) override { return 0; }
    int GetDrawCallCount() const override { return static_cast<int>(calls.size()); }
    bool SetLogicalSize(int, int) override { return false; }
    bool SaveScreenshot(const char*) override { return false; }
    void GetOrigin(Platform::POINT& origin) const override { origin = Platform::POINT(); }
    void SetOrigin(const Platform::POINT&) override {}

private:
    void Section(const char* what, int x, int y, const Vantor::ImageSection& section,
                 std::uint32_t key, std::uint32_t tint, int flags) {
        DrawCall call;
        call.what = what;
        call.x = x;
        call.y = y;
        call.key = key;
        call.colour = tint;
        call.flags = flags;
        call.sectionX = section.x;
        calls.push_back(call);
    }
};

}  // namespace GameTest
