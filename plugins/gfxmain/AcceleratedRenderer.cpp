/*
 * Draws through an SDL renderer wrapped by canvas_, keeping texture copies on the device. Each
 * GpuTexture has a master image in memory and creates device copies from it at first use, so
 * copies can be thrown away at any time and come back with the next blit. DeviceClose relies on
 * this: it drops the copies of all living textures before closing the canvas. The other device
 * methods choose a blend mode and pass the work to the canvas.
 */
#include "plugins/gfxmain/AcceleratedRenderer.h"

#include <algorithm>
#include <map>
#include <unordered_set>

#include "plugins/contracts/PluginAbi.h"

namespace Vantor::GfxMain {
namespace {

// The device copies of one texture: the master as it is, and one copy per drawing key.
class GpuTexture final : public Plugin::RenderTexture {
public:
    // Joins the live set here and leaves it in the destructor, so the set holds no dead pointers.
    explicit GpuTexture(ImageFormat format) : RenderTexture(format) { Live().insert(this); }
    ~GpuTexture() override {
        Drop();
        Live().erase(this);
    }

    // Every GpuTexture of the library, so the device copies can be dropped with the device.
    static std::unordered_set<GpuTexture*>& Live() {
        static std::unordered_set<GpuTexture*> live;
        return live;
    }

    // Null if the canvas cannot create the texture; the next call tries again.
    SDL_Texture* Plain(GpuCanvas& canvas) {
        if (plain_ == nullptr) {
            plain_ = canvas.CreateTexture(Master());
        }
        return plain_;
    }

    // Returns a copy in which pixels of the key colour are transparent. Alpha is ignored in the
    // key, so 0xFFFF00FF and 0x00FF00FF share one copy. Each further key costs another full device
    // texture until Drop.
    SDL_Texture* Keyed(GpuCanvas& canvas, std::uint32_t key) {
        const std::uint32_t rgb = key & 0x00FFFFFFu;
        const auto found = keyed_.find(rgb);
        if (found != keyed_.end()) {
            return found->second;
        }
        // Works on a copy, because the master must stay unkeyed for Plain and for other keys.
        ImageData copy = Master();
        for (int y = 0; y < copy.Height(); ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(copy.Row(y));
            for (int x = 0; x < copy.Width(); ++x) {
                if ((row[x] & 0x00FFFFFFu) == rgb) {
                    // Same colour with alpha 0, so normal and additive blending both leave the
                    // target unchanged.
                    row[x] = rgb;
                }
            }
        }
        SDL_Texture* texture = canvas.CreateTexture(copy);
        // A failure is not remembered, so the next blit tries again.
        if (texture != nullptr) {
            keyed_.emplace(rgb, texture);
        }
        return texture;
    }

    void Drop() {
        if (plain_ != nullptr) {
            SDL_DestroyTexture(plain_);
            plain_ = nullptr;
        }
        for (auto& entry : keyed_) {
            SDL_DestroyTexture(entry.second);
        }
        keyed_.clear();
    }

protected:
    // The device copies no longer match the master; dropping them makes the next blit rebuild
    // them.
    void OnMasterChanged() override { Drop(); }

private:
    SDL_Texture* plain_ = nullptr;
    std::map<std::uint32_t, SDL_Texture*> keyed_;
};

}  // namespace

AcceleratedRenderer::~AcceleratedRenderer() {
    Release();
}

int AcceleratedRenderer::GetMaxTextureSize() const {
    // Uses the base class's limit if SDL reported none.
    return maxTextureSize_ > 0 ? maxTextureSize_ : RendererBase::GetMaxTextureSize();
}

bool AcceleratedRenderer::SetVSync(bool on) {
    return canvas_.IsOpen() && SDL_RenderSetVSync(canvas_.Renderer(), on ? 1 : 0) == 0;
}

bool AcceleratedRenderer::DeviceOpen(SDL_Window* window, int width, int height) {
    if (!canvas_.Open(window, width, height)) {
        return false;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(canvas_.Renderer(), &info) == 0) {
        // The smaller side is taken, so a square texture of this size fits both limits.
        maxTextureSize_ = std::min(info.max_texture_width, info.max_texture_height);
    }
    return true;
}

void AcceleratedRenderer::DeviceClose() {
    // Device copies belong to the SDL renderer and go with it.
    DeviceDropTextures();
    canvas_.Close();
}

bool AcceleratedRenderer::DeviceBegin() {
    return canvas_.Begin();
}

void AcceleratedRenderer::DevicePresent() {
    canvas_.Present();
}

void AcceleratedRenderer::DeviceSetClip(const SDL_Rect& clip) {
    canvas_.SetClip(&clip);
}

// For fills and points. Additive mode is tested first, because an opaque colour must still be
// added; otherwise an opaque colour can simply overwrite.
SDL_BlendMode AcceleratedRenderer::ModeFor(std::uint32_t colour) const {
    if (BlendMode() == Plugin::kBlendAdditive) {
        return SDL_BLENDMODE_ADD;
    }
    return (colour >> 24) == 0xFF ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
}

void AcceleratedRenderer::DeviceFill(const SDL_Rect& rect, std::uint32_t colour) {
    canvas_.FillRect(rect, colour, ModeFor(colour));
}

void AcceleratedRenderer::DevicePoints(const Plugin::RasterPoint* points, int count,
                                       std::uint32_t colour) {
    // A member, so its storage is reused from call to call.
    points_.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        points_[static_cast<std::size_t>(i)] = {points[i].x, points[i].y};
    }
    canvas_.DrawPoints(points_.data(), count, colour, ModeFor(colour));
}

void AcceleratedRenderer::DeviceBlit(Plugin::RenderTexture& texture, const SDL_Rect& source,
                                     const SDL_Rect& target, const Plugin::BlitStyle& style) {
    auto& gpu = static_cast<GpuTexture&>(texture);
    SDL_Texture* device = style.keyOn ? gpu.Keyed(canvas_, style.key) : gpu.Plain(canvas_);
    // Without a device copy the blit is left out, and drawing goes on.
    if (device == nullptr) {
        return;
    }
    // SDL keeps the blend mode in the texture, so it is set for each blit in case the last one
    // used another. Opaque textures blend too, with the same result as a copy.
    SDL_SetTextureBlendMode(
        device, BlendMode() == Plugin::kBlendAdditive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    const int flip =
        (style.flipX ? SDL_FLIP_HORIZONTAL : 0) | (style.flipY ? SDL_FLIP_VERTICAL : 0);
    canvas_.DrawTexture(device, source, target, style.tint, style.angle,
                        static_cast<SDL_RendererFlip>(flip));
}

bool AcceleratedRenderer::DeviceCapture(ImageData& target) {
    return canvas_.ReadFrame(target);
}

std::unique_ptr<Plugin::RenderTexture> AcceleratedRenderer::DeviceNewTexture(ImageFormat format) {
    return std::make_unique<GpuTexture>(format);
}

// Drop leaves the live set itself untouched, so the loop stays valid.
void AcceleratedRenderer::DeviceDropTextures() {
    for (GpuTexture* texture : GpuTexture::Live()) {
        texture->Drop();
    }
}

AcceleratedRenderer& TheRenderer() {
    static AcceleratedRenderer renderer;
    return renderer;
}

}  // namespace Vantor::GfxMain

VANTOR_EXPORT_PLUGIN(Vantor::X2dRenderer, &Vantor::GfxMain::TheRenderer())
