// gfxbasic: the basic renderer. Everything is drawn in software into a 640 x 480 R5G6B5 back
// buffer held by an engine drawing page (GFXPage): opaque fills and points go through the
// page, texture sections through the span blitter, which follows the accelerated renderer's
// rules so both draw the same picture (up to 16-bit precision). Present uploads the buffer to
// a streaming SDL texture and shows it letterboxed.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/pages/GFXPage.h"
#include "plugins/common/RendererBase.h"
#include "plugins/common/SharpPresenter.h"

namespace Vantor::GfxBasic {

using Plugin::ImageData;
using Plugin::ImageFormat;

class SoftwareRenderer final : public Plugin::RendererBase {
public:
    SoftwareRenderer() = default;
    ~SoftwareRenderer() override;

    const char* GetRendererName() const override { return "software"; }
    bool IsAccelerated() const override { return false; }
    bool SetVSync(bool on) override;

protected:
    bool DeviceOpen(SDL_Window* window, int width, int height) override;
    void DeviceClose() override;
    bool DeviceBegin() override { return !pixels_.empty(); }
    void DevicePresent() override;
    void DeviceSetClip(const SDL_Rect& clip) override;
    void DeviceFill(const SDL_Rect& rect, std::uint32_t colour) override;
    void DevicePoints(const Plugin::RasterPoint* points, int count, std::uint32_t colour) override;
    void DeviceBlit(Plugin::RenderTexture& texture, const SDL_Rect& source, const SDL_Rect& target,
                    const Plugin::BlitStyle& style) override;
    bool DeviceCapture(ImageData& target) override;
    std::unique_ptr<Plugin::RenderTexture> DeviceNewTexture(ImageFormat format) override;

private:
    std::uint16_t* PixelAt(int x, int y) {
        return pixels_.data() + static_cast<std::ptrdiff_t>(y) * width_ + x;
    }
    // One source colour onto one back-buffer pixel with the blend mode.
    void Shade(std::uint16_t& pixel, std::uint32_t colour) const;
    void BlitTransformed(Plugin::RenderTexture& texture, const SDL_Rect& source,
                         const SDL_Rect& target, const Plugin::BlitStyle& style);

    Tamb::Graphic::GFXPage page_;
    std::vector<std::uint16_t> pixels_;
    int width_ = 0;
    int height_ = 0;
    SDL_Rect clip_{};
    SDL_Renderer* presenter_ = nullptr;
    SDL_Texture* screen_ = nullptr;
    Plugin::SharpPresenter sharp_;
};

SoftwareRenderer& TheRenderer();

}  // namespace Vantor::GfxBasic
