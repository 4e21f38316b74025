/*
 * Draws into a 16-bit pixel buffer in memory and uses SDL only to show the result. DeviceOpen
 * creates the SDL objects and the buffer, the drawing methods write to pixels_, and DevicePresent
 * uploads it. Drawing takes one of two routes: opaque fills and points go through page_, which
 * points at the same memory, while the rest writes pixels directly by way of Shade or BlitSpan.
 * Both routes need the clip, so DeviceSetClip stores it twice. An empty pixels_ means the device
 * is closed, and drawing calls then return without effect.
 */
#include "plugins/gfxbasic/SoftwareRenderer.h"

#include <algorithm>
#include <cmath>

#include "core/DebugOutput.h"
#include "graphics/views/ColourMath.h"
#include "platform/Window.h"
#include "plugins/common/SharpPresenter.h"
#include "plugins/contracts/PluginAbi.h"
#include "plugins/gfxbasic/SpanBlitter.h"

namespace Vantor::GfxBasic {
namespace {

using Tamb::Graphic::Colour::Div255;

// A texture with its pixels also reduced to the back buffer's layout.
class SoftTexture final : public Plugin::RenderTexture {
public:
    explicit SoftTexture(ImageFormat format) : RenderTexture(format) {}

    // The 16-bit copy has no alpha, so the blitter needs the 32-bit rows beside it to decide what
    // to blend.
    const std::vector<std::uint16_t>& Packed() const { return packed_; }

protected:
    // Rebuilds the whole 16-bit copy, because plain blits store its values directly and would show
    // the old picture if it fell behind the master. Rows follow each other without padding: in a
    // texture 64 wide, pixel (3, 2) is entry 2 * 64 + 3 = 131.
    void OnMasterChanged() override {
        const int width = GetWidth();
        const int height = GetHeight();
        packed_.resize(static_cast<std::size_t>(width) * height);
        for (int y = 0; y < height; ++y) {
            const std::uint32_t* row = Row(y);
            for (int x = 0; x < width; ++x) {
                packed_[static_cast<std::size_t>(y) * width + x] = Pack565(row[x]);
            }
        }
    }

private:
    std::vector<std::uint16_t> packed_;
};

// Multiplies each channel, alpha included, by the tint's channel over 255. A tint of 0x80FFFFFF
// keeps the colour and turns alpha 255 into 128, so tinting also fades.
std::uint32_t Modulate(std::uint32_t c, std::uint32_t m) {
    if (m == kNoTint) {
        return c;
    }
    return (Div255((c >> 24) * (m >> 24)) << 24) |
           (Div255(((c >> 16) & 0xFF) * ((m >> 16) & 0xFF)) << 16) |
           (Div255(((c >> 8) & 0xFF) * ((m >> 8) & 0xFF)) << 8) | Div255((c & 0xFF) * (m & 0xFF));
}

}  // namespace

SoftwareRenderer::~SoftwareRenderer() {
    Release();
}

// False if no device is open or if SDL refuses the setting.
bool SoftwareRenderer::SetVSync(bool on) {
    return presenter_ != nullptr && SDL_RenderSetVSync(presenter_, on ? 1 : 0) == 0;
}

bool SoftwareRenderer::DeviceOpen(SDL_Window* window, int width, int height) {
    // Makes reopening possible: the old presenter, texture and buffer go before new ones are made.
    DeviceClose();
    // SDL's software renderer shows the finished picture, so this renderer never starts a GPU
    // driver; where the video driver cannot take software drawing, any renderer will do.
    Platform::KeepSoftwareDrawingOffGL();
    presenter_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (presenter_ == nullptr) {
        presenter_ = SDL_CreateRenderer(window, -1, 0);
    }
    if (presenter_ == nullptr) {
        DebugPrint("gfxbasic: no renderer to present with (%s)", SDL_GetError());
        return false;
    }
    screen_ = SDL_CreateTexture(presenter_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING,
                                width, height);
    if (screen_ == nullptr) {
        DebugPrint("gfxbasic: no screen texture (%s)", SDL_GetError());
        DeviceClose();
        return false;
    }
    SDL_SetTextureScaleMode(screen_, SDL_ScaleModeNearest);
    width_ = width;
    height_ = height;
    // Filled only after the SDL objects exist, so a non-empty buffer stands for a fully opened
    // device. It must not be resized while page_ is in use, since page_ is given a raw pointer to
    // it below.
    pixels_.assign(static_cast<std::size_t>(width) * height, 0);
    page_.Init(nullptr, width, height, 16);
    page_.SetMode(Tamb::Graphic::GFXPage::kMode565);
    // The page takes the row length in bytes, two per pixel: 1280 for a width of 640.
    page_.SetData(reinterpret_cast<std::uint8_t*>(pixels_.data()), width * 2);
    DeviceSetClip({0, 0, width, height});
    return true;
}

// Works on a closed or half-opened device too, which DeviceOpen uses on failure. The texture is
// destroyed before its renderer, because destroying the renderer frees its textures and would
// leave screen_ dangling.
void SoftwareRenderer::DeviceClose() {
    sharp_.Reset();
    if (screen_ != nullptr) {
        SDL_DestroyTexture(screen_);
        screen_ = nullptr;
    }
    if (presenter_ != nullptr) {
        SDL_DestroyRenderer(presenter_);
        presenter_ = nullptr;
    }
    // The page lets go of the buffer before the buffer is emptied.
    page_.SetData(nullptr);
    pixels_.clear();
    width_ = height_ = 0;
}

void SoftwareRenderer::DevicePresent() {
    if (presenter_ == nullptr || screen_ == nullptr) {
        return;
    }
    SDL_UpdateTexture(screen_, nullptr, pixels_.data(), width_ * 2);
    sharp_.Show(presenter_, screen_, width_, height_);
    SDL_RenderPresent(presenter_);
}

void SoftwareRenderer::DeviceSetClip(const SDL_Rect& clip) {
    clip_ = clip;
    // SDL's rectangle has a width and height, while the page wants the last column and row
    // included: {0, 0, 640, 480} becomes 0, 0, 639, 479.
    page_.SetClip(clip.x, clip.y, clip.x + clip.w - 1, clip.y + clip.h - 1);
}

// In normal mode the result is a weighted mix; in additive mode the colour, scaled by its alpha,
// is added and capped at 255. Adding 100 at alpha 128 to a channel of 200 gives 200 + 50 = 250.
void SoftwareRenderer::Shade(std::uint16_t& pixel, std::uint32_t colour) const {
    const std::uint32_t a = colour >> 24;
    if (a == 0) {
        return;
    }
    const std::uint32_t old = Unpack565(pixel);
    std::uint32_t r;
    std::uint32_t g;
    std::uint32_t b;
    // Tested before the opaque case, since an opaque colour in additive mode must still be added
    // and not stored.
    if (BlendMode() == Plugin::kBlendAdditive) {
        r = std::min<std::uint32_t>(255,
                                    ((old >> 16) & 0xFF) + Div255(((colour >> 16) & 0xFF) * a));
        g = std::min<std::uint32_t>(255, ((old >> 8) & 0xFF) + Div255(((colour >> 8) & 0xFF) * a));
        b = std::min<std::uint32_t>(255, (old & 0xFF) + Div255((colour & 0xFF) * a));
    } else if (a == 255) {
        pixel = Pack565(colour);
        return;
    } else {
        // The two weights add up to 255, so the mix cannot exceed 255 and needs no cap.
        const std::uint32_t inv = 255 - a;
        r = Div255(a * ((colour >> 16) & 0xFF) + inv * ((old >> 16) & 0xFF));
        g = Div255(a * ((colour >> 8) & 0xFF) + inv * ((old >> 8) & 0xFF));
        b = Div255(a * (colour & 0xFF) + inv * (old & 0xFF));
    }
    // Packing drops low bits, so repeated blending works on rounded values: a red of 128 is stored
    // as 16 and reads back as 131.
    pixel = Pack565((r << 16) | (g << 8) | b);
}

// The blended loop does no clip test, so the rectangle must already lie inside the buffer.
void SoftwareRenderer::DeviceFill(const SDL_Rect& rect, std::uint32_t colour) {
    if (pixels_.empty()) {
        return;
    }
    if (BlendMode() == Plugin::kBlendNormal && (colour >> 24) == 0xFF) {
        // The page's corners are inclusive: x = 10 with w = 5 fills columns 10 to 14.
        page_.FillRect(rect.x, rect.y, rect.x + rect.w - 1, rect.y + rect.h - 1, Pack565(colour),
                       true);
        return;
    }
    for (int y = rect.y; y < rect.y + rect.h; ++y) {
        std::uint16_t* row = PixelAt(rect.x, y);
        for (int x = 0; x < rect.w; ++x) {
            Shade(row[x], colour);
        }
    }
}

void SoftwareRenderer::DevicePoints(const Plugin::RasterPoint* points, int count,
                                    std::uint32_t colour) {
    if (pixels_.empty()) {
        return;
    }
    const bool opaque = BlendMode() == Plugin::kBlendNormal && (colour >> 24) == 0xFF;
    const std::uint32_t value = Pack565(colour);
    for (int i = 0; i < count; ++i) {
        if (opaque) {
            // Points that need blending bypass the page, so the other branch compares them with
            // clip_ itself; PixelAt does no bounds check and would reach outside the buffer.
            page_.PutPixel(points[i].x, points[i].y, value, true);
        } else if (points[i].x >= clip_.x && points[i].y >= clip_.y &&
                   points[i].x < clip_.x + clip_.w && points[i].y < clip_.y + clip_.h) {
            Shade(*PixelAt(points[i].x, points[i].y), colour);
        }
    }
}

void SoftwareRenderer::DeviceBlit(Plugin::RenderTexture& texture, const SDL_Rect& source,
                                  const SDL_Rect& target, const Plugin::BlitStyle& style) {
    if (pixels_.empty()) {
        return;
    }
    // The span blitter knows neither scaling, turning, mirroring nor additive mode. One of these
    // is enough to send the blit through the slower per-pixel path.
    const bool plain = source.w == target.w && source.h == target.h && style.angle == 0.0f &&
                       !style.flipX && !style.flipY && BlendMode() == Plugin::kBlendNormal;
    if (!plain) {
        BlitTransformed(texture, source, target, style);
        return;
    }
    // The base class has already cut plain copies to the clip.
    auto& soft = static_cast<SoftTexture&>(texture);
    SpanSource from;
    from.argb = texture.Row(source.y) + source.x;
    from.rgb565 = soft.Packed().data() +
                  static_cast<std::ptrdiff_t>(source.y) * texture.GetWidth() + source.x;
    // One pitch serves both arrays, so the 32-bit rows must also follow each other without
    // padding.
    from.pitch = texture.GetWidth();
    from.opaque = texture.IsOpaque();
    const SpanTarget to{PixelAt(target.x, target.y), width_};
    BlitSpan(from, to, target.w, target.h, style.keyOn, style.key, style.tint);
}

// Walks over the target pixels and looks up the source for each, so scaling and turning leave no
// holes. The base class's clipping covers only plain copies, so this method clips for itself.
void SoftwareRenderer::BlitTransformed(Plugin::RenderTexture& texture, const SDL_Rect& source,
                                       const SDL_Rect& target, const Plugin::BlitStyle& style) {
    // Rules out division by a zero target size and gives the clamps below a valid range.
    if (target.w <= 0 || target.h <= 0 || source.w <= 0 || source.h <= 0) {
        return;
    }
    const std::uint32_t keyRgb = style.key & 0x00FFFFFFu;
    // Target pixel centres are mapped back into the source, nearest pixel, as the GPU samples.
    const double radians = static_cast<double>(style.angle) * 3.14159265358979323846 / 180.0;
    const double cosA = std::cos(radians);
    const double sinA = std::sin(radians);
    const double cx = target.x + target.w / 2.0;
    const double cy = target.y + target.h / 2.0;
    int x1 = target.x;
    int y1 = target.y;
    int x2 = target.x + target.w;
    int y2 = target.y + target.h;
    if (style.angle != 0.0f) {
        const double hx = target.w / 2.0;
        const double hy = target.h / 2.0;
        // Half the width and height of the upright box around the turned rectangle. For 100 x 100
        // at 45 degrees both are about 70.7, so around a centre of 100 the loop covers 29 to 170.
        const double ex = std::abs(hx * cosA) + std::abs(hy * sinA);
        const double ey = std::abs(hx * sinA) + std::abs(hy * cosA);
        x1 = static_cast<int>(std::floor(cx - ex));
        x2 = static_cast<int>(std::ceil(cx + ex));
        y1 = static_cast<int>(std::floor(cy - ey));
        y2 = static_cast<int>(std::ceil(cy + ey));
    }
    // Limits the loops to the clip, because the writes through row are unchecked.
    x1 = std::max(x1, clip_.x);
    y1 = std::max(y1, clip_.y);
    x2 = std::min(x2, clip_.x + clip_.w);
    y2 = std::min(y2, clip_.y + clip_.h);
    for (int y = y1; y < y2; ++y) {
        std::uint16_t* row = PixelAt(0, y);
        for (int x = x1; x < x2; ++x) {
            double u = x + 0.5 - target.x;
            double v = y + 0.5 - target.y;
            if (style.angle != 0.0f) {
                const double px = x + 0.5 - cx;
                const double py = y + 0.5 - cy;
                // Turns the pixel back by the angle to find its place in the unturned target. The
                // box also contains corners outside the turned rectangle, and these are skipped.
                u = px * cosA + py * sinA + target.w / 2.0;
                v = -px * sinA + py * cosA + target.h / 2.0;
                if (u < 0.0 || v < 0.0 || u >= target.w || v >= target.h) {
                    continue;
                }
            }
            // Scales from target to source size. Drawing 4 columns over 8, target column 5 gives
            // 5.5 * 4 / 8 = 2.75, which is source column 2.
            int sx = static_cast<int>(u * source.w / target.w);
            int sy = static_cast<int>(v * source.h / target.h);
            // Keeps rounding at the far edge from reading one pixel beyond the section.
            sx = std::clamp(sx, 0, source.w - 1);
            sy = std::clamp(sy, 0, source.h - 1);
            if (style.flipX) {
                // Mirrors within the section, not the whole texture: with 16 columns, 0 becomes
                // 15.
                sx = source.w - 1 - sx;
            }
            if (style.flipY) {
                sy = source.h - 1 - sy;
            }
            std::uint32_t colour = texture.Row(source.y + sy)[source.x + sx];
            // The key is compared before tinting, since it refers to the texture's own colours.
            if (style.keyOn && (colour & 0x00FFFFFFu) == keyRgb) {
                continue;
            }
            Shade(row[x], Modulate(colour, style.tint));
        }
    }
}

// Fails if the device is closed or the image cannot be created. The pixels come out with alpha
// 255, because Unpack565 sets it.
bool SoftwareRenderer::DeviceCapture(ImageData& target) {
    if (pixels_.empty() || !target.CreateData(width_, height_, ImageFormat::A8R8G8B8, 0)) {
        return false;
    }
    for (int y = 0; y < height_; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(target.Row(y));
        const std::uint16_t* source = PixelAt(0, y);
        for (int x = 0; x < width_; ++x) {
            row[x] = Unpack565(source[x]);
        }
    }
    return true;
}

std::unique_ptr<Plugin::RenderTexture> SoftwareRenderer::DeviceNewTexture(ImageFormat format) {
    // DeviceBlit casts textures to SoftTexture, so this must not return another type.
    return std::make_unique<SoftTexture>(format);
}

SoftwareRenderer& TheRenderer() {
    static SoftwareRenderer renderer;
    return renderer;
}

}  // namespace Vantor::GfxBasic

VANTOR_EXPORT_PLUGIN(Vantor::X2dRenderer, &Vantor::GfxBasic::TheRenderer())
