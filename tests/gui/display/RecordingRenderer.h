// A renderer that logs the calls the GUI makes (clip, origin, lines, pixels, fills, sections,
// images, text) as readable lines, so tests compare exact call sequences. Every other operation
// does nothing.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "plugins/contracts/X2dRenderer.h"

namespace GuiTest {

using Tamb::Graphic::ImageFormat;
using Tamb::Interface::IFont;
using Vantor::ImageSection;
using Vantor::X2dTexture;

// Drawing calls are turned into one text line each and appended to a public list, which a test
// reads whole or filtered by its first word. Clip and origin are also stored and handed back by
// their getters, so code that saves and restores them works as it would on a real renderer.
// Neither affects the logged coordinates, which are the caller's own arguments. The remaining
// operations leave no trace and return zero, false or null, so a test needing a texture supplies
// this fixed-size one instead of asking the renderer.
class FakeTexture : public Vantor::X2dTexture {
public:
    FakeTexture(int width, int height) : width_(width), height_(height) {}
    ~FakeTexture() override = default;
    int GetWidth() const override { return width_; }
    int GetHeight() const override { return height_; }
    ImageFormat GetFormat() const override { return ImageFormat{}; }

private:
    int width_;
    int height_;
};

class RecordingRenderer final : public Vantor::X2dRenderer {
public:
    // Grows until the test clears it; starting a frame or clearing the screen does not. Test
    // components may add lines of their own, which then stand in order among the drawing calls.
    std::vector<std::string> calls;
    // Tests may change the size freely, but the stored clip does not follow: it remains 640 by 480
    // until SetClip is called.
    int screenWidth = 640;
    int screenHeight = 480;
    // Names a texture in the log.
    const Vantor::X2dTexture* namedTexture = nullptr;

    void SetClip(const Vantor::tClipRect& clip) override {
        // The whole structure is kept, although the log line shows only its rectangle. GetClip
        // therefore returns the other fields unchanged as well.
        clip_ = clip;
        Log("clip " + Four(clip.x, clip.y, clip.width, clip.height));
    }
    void GetClip(Vantor::tClipRect& clip) const override { clip = clip_; }
    void SetOrigin(const Platform::POINT& origin) override {
        // Setting the same origin again still adds a line, so the log shows redundant calls too.
        origin_ = origin;
        Log("origin " + std::to_string(origin.x) + "," + std::to_string(origin.y));
    }
    void GetOrigin(Platform::POINT& origin) const override { origin = origin_; }
    int GetScreenWidth() const override { return screenWidth; }
    int GetScreenHeight() const override { return screenHeight; }
    void DrawLine(const Platform::POINT& from, const Platform::POINT& to,
                  std::uint32_t colour) override {
        Log("line " + Four(from.x, from.y, to.x, to.y) + " " + Hex(colour));
    }
    void DrawPixel(int x, int y, std::uint32_t colour) override {
        Log("pixel " + std::to_string(x) + "," + std::to_string(y) + " " + Hex(colour));
    }
    void FillRect(int x, int y, int width, int height, std::uint32_t colour) override {
        Log("fill " + Four(x, y, width, height) + " " + Hex(colour));
    }
    void DrawSection(int x, int y, const Vantor::ImageSection& section) override {
        // Of the section only the size is written, so two sections of equal size from different
        // places in a texture give the same line.
        Log("section " + std::to_string(x) + "," + std::to_string(y) + " " + Size(section));
    }
    void DrawSectionKeyed(int x, int y, const Vantor::ImageSection& section,
                          std::uint32_t colourKey, int flags) override {
        // The fields are position, section size, colour key in hexadecimal and flags in decimal,
        // as in "keyed 3,4 16x8 00FF00FF 1".
        Log("keyed " + std::to_string(x) + "," + std::to_string(y) + " " + Size(section) + " " +
            Hex(colourKey) + " " + std::to_string(flags));
    }
    void DrawSectionScaled(int x, int y, int width, int height,
                           const ImageSection& section) override {
        // The target rectangle comes first and the size of the source section second, so the
        // scaling can be read from the line.
        Log("scaled " + Four(x, y, width, height) + " " + Size(section));
    }
    void DrawImage(int x, int y, Vantor::X2dTexture* image) override {
        // An image is identified by its width alone, so tests that must tell images apart should
        // give them different widths. A null image is logged with width 0.
        Log("image " + std::to_string(x) + "," + std::to_string(y) + " " +
            std::to_string(image != nullptr ? image->GetWidth() : 0));
    }
    void DrawText(IFont* /*font*/, int x, int y, const char* text, std::uint32_t colour) override {
        // A null text is logged like an empty one, since building a string from a null pointer is
        // undefined. The quotes make leading and trailing spaces visible; the font is left out of
        // the line.
        Log("text " + std::to_string(x) + "," + std::to_string(y) + " '" +
            (text != nullptr ? text : "") + "' " + Hex(colour));
    }

    // The calls of one kind ("line", "clip", ...), in order.
    std::vector<std::string> Only(const std::string& kind) const {
        std::vector<std::string> found;
        for (const auto& call : calls) {
            if (call.rfind(kind + " ", 0) == 0) {
                found.push_back(call);
            }
        }
        return found;
    }

    // Everything else does nothing.
    const char* GetRendererName() const override { return nullptr; }
    bool IsAccelerated() const override { return false; }
    int GetMaxTextureSize() const override { return 0; }
    bool SetVSync(bool /*on*/) override { return false; }
    void SetClearColour(std::uint32_t /*colour*/) override {}
    void ClearScreen() override {}
    bool IsReady() const override { return false; }
    std::uint32_t GetFrameCount() const override { return 0; }
    bool Init(int /*width*/, int /*height*/, int /*depth*/, Platform::HWND /*window*/,
              bool /*fullScreen*/, Tamb::IEnvironment* /*environment*/) override {
        return false;
    }
    void Release() override {}
    void ReleaseDevice() override {}
    void OnWindowSized() override {}
    bool RestoreDevice() override { return false; }
    // Code that draws only after a successful start of a frame will log nothing with this
    // renderer.
    bool BeginFrame() override { return false; }
    void EndFrame() override {}
    void Present(const Platform::RECT* /*source*/, const Platform::RECT* /*target*/) override {}
    bool ToggleFullScreen() override { return false; }
    bool SetFullScreen(bool /*on*/) override { return false; }
    bool IsFullScreen() const override { return false; }
    // Both outputs are left untouched, so a caller sees whatever it had put in them.
    void GetOutputSize(int& /*width*/, int& /*height*/) const override {}
    int GetScreenDepth() const override { return 0; }
    bool SupportsFormat(ImageFormat /*format*/) const override { return false; }
    ImageFormat GetPreferredFormat() const override { return ImageFormat{}; }
    X2dTexture* CreateTexture(int /*width*/, int /*height*/, ImageFormat /*format*/) override {
        return nullptr;
    }
    X2dTexture* LoadTexture(const char* /*path*/, ImageFormat /*format*/,
                            std::uint32_t /*colourKey*/) override {
        return nullptr;
    }
    // Nothing is freed here; a texture passed in remains the property of whoever made it.
    void ReleaseTexture(X2dTexture* /*texture*/) override {}
    bool UpdateTexture(X2dTexture* /*texture*/, const Tamb::Graphic::ImageData& /*image*/,
                       int /*flags*/) override {
        return false;
    }
    X2dTexture* CreateTextureFromImage(const Tamb::Graphic::ImageData& /*image*/,
                                       std::uint32_t /*colourKey*/) override {
        return nullptr;
    }
    bool ReadTexture(X2dTexture* /*texture*/, Tamb::Graphic::ImageData& /*target*/) override {
        return false;
    }
    IFont* LoadFont(const char* /*path*/, int /*flags*/, std::uint32_t /*colourKey*/) override {
        return nullptr;
    }
    IFont* CreateConsoleFont() override { return nullptr; }
    void ReleaseFont(IFont* /*font*/) override {}
    // Every text measures 0 wide here, so a layout that measures through the renderer collapses to
    // its starting point.
    int GetTextWidth(IFont* /*font*/, const char* /*text*/) override { return 0; }
    // Centred and right-aligned text is not logged; only DrawText leaves a line to check.
    void DrawTextCentred(IFont* /*font*/, int /*x*/, int /*y*/, const char* /*text*/,
                         std::uint32_t /*colour*/) override {}
    void DrawTextRight(IFont* /*font*/, int /*x*/, int /*y*/, const char* /*text*/,
                       std::uint32_t /*colour*/) override {}
    // Outlines drawn through this call are invisible to the tests, while the same outline drawn as
    // four lines is logged.
    void DrawRect(int /*x*/, int /*y*/, int /*width*/, int /*height*/,
                  std::uint32_t /*colour*/) override {}
    void DrawSectionAlpha(int /*x*/, int /*y*/, const ImageSection& /*section*/,
                          int /*alpha*/) override {}
    void DrawSectionRotated(int /*centreX*/, int /*centreY*/, const ImageSection& /*section*/,
                            float /*angle*/, float /*scale*/) override {}
    void DrawImageScaled(int /*x*/, int /*y*/, int /*width*/, int /*height*/,
                         X2dTexture* /*image*/) override {}
    void SetBlendMode(int /*mode*/) override {}
    // Stays 0 whatever mode was set, unlike clip and origin, which can be read back.
    int GetBlendMode() const override { return 0; }
    void DrawSectionTinted(int /*x*/, int /*y*/, const ImageSection& /*section*/,
                           std::uint32_t /*colourKey*/, std::uint32_t /*tint*/,
                           int /*flags*/) override {}
    void DrawSectionFlipped(int /*x*/, int /*y*/, const ImageSection& /*section*/,
                            std::uint32_t /*colourKey*/, int /*flip*/) override {}
    void FillTriangle(const Platform::POINT& /*a*/, const Platform::POINT& /*b*/,
                      const Platform::POINT& /*c*/, std::uint32_t /*colour*/) override {}
    void DrawCircle(int /*centreX*/, int /*centreY*/, int /*radius*/,
                    std::uint32_t /*colour*/) override {}
    void FillCircle(int /*centreX*/, int /*centreY*/, int /*radius*/,
                    std::uint32_t /*colour*/) override {}
    void DrawPolyline(const Platform::POINT* /*points*/, int /*count*/,
                      std::uint32_t /*colour*/) override {}
    void FillGradient(int /*x*/, int /*y*/, int /*width*/, int /*height*/, std::uint32_t /*top*/,
                      std::uint32_t /*bottom*/) override {}
    void SetFadeColour(std::uint32_t /*colour*/) override {}
    bool CaptureScreen(Tamb::Graphic::ImageData& /*target*/) override { return false; }
    std::uint32_t GetPixel(int /*x*/, int /*y*/) override { return 0; }
    int GetDrawCallCount() const override { return 0; }
    // The refusal leaves the reported screen size as it was; tests change it through the public
    // fields.
    bool SetLogicalSize(int /*width*/, int /*height*/) override { return false; }
    bool SaveScreenshot(const char* /*fileName*/) override { return false; }

private:
    void Log(std::string line) { calls.push_back(std::move(line)); }
    static std::string Four(int a, int b, int c, int d) {
        return std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c) + "," +
               std::to_string(d);
    }
    // Eight upper-case digits padded with zeros, so 0xFF becomes "000000FF" and colours compare as
    // plain text. With the terminator that takes 9 of the 16 characters.
    static std::string Hex(std::uint32_t value) {
        char text[16];
        std::snprintf(text, sizeof text, "%08X", value);
        return text;
    }
    static std::string Size(const Vantor::ImageSection& section) {
        return std::to_string(section.width) + "x" + std::to_string(section.height);
    }

    // What GetClip returns before the first SetClip: the full default screen of 640 by 480.
    Vantor::tClipRect clip_{0, 0, 640, 480, 0, 1.0f};
    Platform::POINT origin_;
};

}  // namespace GuiTest
