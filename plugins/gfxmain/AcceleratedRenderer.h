// gfxmain: the accelerated renderer. An SDL renderer with hardware acceleration draws into a
// 640 x 480 render target (GpuCanvas); textures live in video memory, made from the shared
// A8R8G8B8 masters on first use, with one extra copy per colour key a texture is drawn with
// (key pixels alpha 0). Tinting is colour and alpha modulation; additive blending is SDL's.
//
// Init fails when the window gets no accelerated renderer, so the engine falls back to gfxbasic.
#pragma once

#include <vector>

#include "plugins/common/RendererBase.h"
#include "plugins/gfxmain/GpuCanvas.h"

namespace Vantor::GfxMain {

using Plugin::ImageData;
using Plugin::ImageFormat;

class AcceleratedRenderer final : public Plugin::RendererBase {
public:
    AcceleratedRenderer() = default;
    ~AcceleratedRenderer() override;

    const char* GetRendererName() const override { return "accelerated"; }
    bool IsAccelerated() const override { return true; }
    int GetMaxTextureSize() const override;
    bool SetVSync(bool on) override;

protected:
    bool DeviceOpen(SDL_Window* window, int width, int height) override;
    void DeviceClose() override;
    bool DeviceBegin() override;
    void DevicePresent() override;
    void DeviceSetClip(const SDL_Rect& clip) override;
    void DeviceFill(const SDL_Rect& rect, std::uint32_t colour) override;
    void DevicePoints(const Plugin::RasterPoint* points, int count, std::uint32_t colour) override;
    void DeviceBlit(Plugin::RenderTexture& texture, const SDL_Rect& source, const SDL_Rect& target,
                    const Plugin::BlitStyle& style) override;
    bool DeviceCapture(ImageData& target) override;
    std::unique_ptr<Plugin::RenderTexture> DeviceNewTexture(ImageFormat format) override;
    void DeviceDropTextures() override;

private:
    SDL_BlendMode ModeFor(std::uint32_t colour) const;

    GpuCanvas canvas_;
    std::vector<SDL_Point> points_;
    int maxTextureSize_ = 0;
};

AcceleratedRenderer& TheRenderer();

}  // namespace Vantor::GfxMain
