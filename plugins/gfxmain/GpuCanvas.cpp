/*
 * Owns the SDL renderer of the game window and one render target texture, and draws fills, points
 * and textures into that target. Open builds both and Close takes them down; drawing relies on
 * Begin having made the target current. Open does that once and Present does it again after each
 * frame, so callers can go on drawing straight away. The clip rectangle is kept here as well as in
 * SDL, because Begin has to put it back. ReadFrame reads the target, not the window.
 */
#include "plugins/gfxmain/GpuCanvas.h"

#include <cstring>

#include "core/DebugOutput.h"

namespace Vantor::GfxMain {
namespace {

// Unpacks A8R8G8B8 by shifting; the cast to Uint8 drops the higher bits. 0x80FF4020 gives red 255,
// green 64, blue 32 and alpha 128.
void SetDrawColour(SDL_Renderer* renderer, std::uint32_t argb) {
    SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(argb >> 16), static_cast<Uint8>(argb >> 8),
                           static_cast<Uint8>(argb), static_cast<Uint8>(argb >> 24));
}

}  // namespace

GpuCanvas::~GpuCanvas() {
    Close();
}

// Closes an earlier surface first, so it can be called again. Each failure after the renderer
// exists goes through Close, which leaves no half-open state behind.
bool GpuCanvas::Open(SDL_Window* window, int width, int height) {
    Close();
    if (window == nullptr || width <= 0 || height <= 0) {
        return false;
    }
    // Machines without acceleration (CI, comparisons) may allow SDL's software renderer.
    const char* allow = SDL_getenv(kAllowSoftwareVariable);
    const bool software = allow != nullptr && SDL_strcmp(allow, "1") == 0;
    // Render targets are asked for in both cases, since all drawing goes through one. Only the
    // acceleration flag depends on the variable.
    const Uint32 wanted = (software ? 0u : static_cast<Uint32>(SDL_RENDERER_ACCELERATED)) |
                          SDL_RENDERER_TARGETTEXTURE;
    renderer_ = SDL_CreateRenderer(window, -1, wanted);
    if (renderer_ == nullptr) {
        DebugPrint("gfxmain: no accelerated renderer (%s)", SDL_GetError());
        return false;
    }
    SDL_RendererInfo info{};
    // SDL may hand out its software renderer even when acceleration was asked for.
    if (SDL_GetRendererInfo(renderer_, &info) != 0 ||
        (!software && (info.flags & SDL_RENDERER_ACCELERATED) == 0) ||
        (info.flags & SDL_RENDERER_TARGETTEXTURE) == 0) {
        DebugPrint("gfxmain: renderer %s is not accelerated", info.name ? info.name : "?");
        Close();
        return false;
    }
    target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                width, height);
    if (target_ == nullptr) {
        DebugPrint("gfxmain: no render target (%s)", SDL_GetError());
        Close();
        return false;
    }
    SDL_SetTextureScaleMode(target_, SDL_ScaleModeNearest);
    // The target's alpha is left over from blending, so a copy of it must overwrite what is below
    // and not mix with it.
    SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);
    window_ = window;
    width_ = width;
    height_ = height;
    // A clip set before a reopening must not carry over, because the Begin below would apply it to
    // the new target.
    clipOn_ = false;
    // A defined first frame, also for a screenshot taken before anything was drawn.
    if (Begin()) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    return true;
}

// Safe to repeat, as each pointer is tested and then cleared. The target goes before the renderer
// because SDL destroys a renderer's textures with it; textures from CreateTexture therefore don't
// outlive this call either.
void GpuCanvas::Close() {
    sharp_.Reset();
    if (target_ != nullptr) {
        SDL_DestroyTexture(target_);
        target_ = nullptr;
    }
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    window_ = nullptr;
    width_ = height_ = 0;
}

// Switches the target only when another one is current. The clip is set each time, since SDL's
// clip doesn't simply carry over from one render target to the next.
bool GpuCanvas::Begin() {
    if (renderer_ == nullptr || target_ == nullptr) {
        return false;
    }
    if (SDL_GetRenderTarget(renderer_) != target_ && SDL_SetRenderTarget(renderer_, target_) != 0) {
        return false;
    }
    SDL_RenderSetClipRect(renderer_, clipOn_ ? &clip_ : nullptr);
    return true;
}

void GpuCanvas::Present() {
    if (renderer_ == nullptr) {
        return;
    }
    sharp_.Show(renderer_, target_, width_, height_);
    SDL_RenderPresent(renderer_);
    // Showing the frame draws to the window, so the target is made current again for the next
    // frame.
    Begin();
}

// Copies the rectangle, so the caller's need not stay alive. With another target current it is
// only stored, and the next Begin applies it.
void GpuCanvas::SetClip(const SDL_Rect* rect) {
    clipOn_ = rect != nullptr;
    if (rect != nullptr) {
        clip_ = *rect;
    }
    if (renderer_ != nullptr && SDL_GetRenderTarget(renderer_) == target_) {
        SDL_RenderSetClipRect(renderer_, clipOn_ ? &clip_ : nullptr);
    }
}

void GpuCanvas::FillRect(const SDL_Rect& rect, std::uint32_t argb, SDL_BlendMode mode) {
    if (renderer_ == nullptr) {
        return;
    }
    SetDrawColour(renderer_, argb);
    // An opaque fill of the whole target (the clear of every frame) is a plain clear: no
    // pixel pipeline to build and run.
    if (mode == SDL_BLENDMODE_NONE && rect.x == 0 && rect.y == 0 && rect.w == width_ &&
        rect.h == height_) {
        SDL_RenderClear(renderer_);
        return;
    }
    // This mode governs fills and points only; textures carry a blend mode of their own.
    SDL_SetRenderDrawBlendMode(renderer_, mode);
    SDL_RenderFillRect(renderer_, &rect);
}

void GpuCanvas::DrawPoints(const SDL_Point* points, int count, std::uint32_t argb,
                           SDL_BlendMode mode) {
    if (renderer_ == nullptr || count <= 0) {
        return;
    }
    SetDrawColour(renderer_, argb);
    SDL_SetRenderDrawBlendMode(renderer_, mode);
    SDL_RenderDrawPoints(renderer_, points, count);
}

void GpuCanvas::DrawTexture(SDL_Texture* texture, const SDL_Rect& source, const SDL_Rect& target,
                            std::uint32_t tint, double angle, SDL_RendererFlip flip) {
    if (renderer_ == nullptr || texture == nullptr) {
        return;
    }
    // Colour and alpha modulation stay on the texture after the copy, so both are set on each
    // draw. A tint of 0xFFFFFFFF leaves the image as it is; 0x80FFFFFF draws it at about half its
    // alpha.
    SDL_SetTextureColorMod(texture, static_cast<Uint8>(tint >> 16), static_cast<Uint8>(tint >> 8),
                           static_cast<Uint8>(tint));
    SDL_SetTextureAlphaMod(texture, static_cast<Uint8>(tint >> 24));
    if (angle == 0.0 && flip == SDL_FLIP_NONE) {
        SDL_RenderCopy(renderer_, texture, &source, &target);
    } else {
        // The null centre turns the image about the middle of the target rectangle; SDL takes the
        // angle in degrees, clockwise.
        SDL_RenderCopyEx(renderer_, texture, &source, &target, angle, nullptr, flip);
    }
}

// The caller gets a plain SDL texture to destroy, valid only as long as this renderer. Other
// formats and empty images give null.
SDL_Texture* GpuCanvas::CreateTexture(const Tamb::Graphic::ImageData& argb) {
    if (renderer_ == nullptr || argb.Format() != Tamb::Graphic::ImageFormat::A8R8G8B8 ||
        argb.Width() <= 0 || argb.Height() <= 0) {
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STATIC, argb.Width(), argb.Height());
    if (texture == nullptr) {
        DebugPrint("gfxmain: CreateTexture %dx%d failed (%s)", argb.Width(), argb.Height(),
                   SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    if (!UpdateTexture(texture, argb)) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    return texture;
}

// The null rectangle means the whole texture, so the image must have the size the texture was
// created with.
bool GpuCanvas::UpdateTexture(SDL_Texture* texture, const Tamb::Graphic::ImageData& argb) {
    return texture != nullptr && argb.Data() != nullptr &&
           SDL_UpdateTexture(texture, nullptr, argb.Data(), argb.Pitch()) == 0;
}

bool GpuCanvas::ReadFrame(Tamb::Graphic::ImageData& out) {
    if (renderer_ == nullptr) {
        return false;
    }
    // The current target is remembered and put back at the end, so a capture may come in the
    // middle of other drawing.
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    if (previous != target_) {
        SDL_SetRenderTarget(renderer_, target_);
    }
    // The image gets its memory first; if that fails, the read is skipped and nothing is written
    // through its data pointer.
    bool ok = out.CreateData(width_, height_, Tamb::Graphic::ImageFormat::A8R8G8B8, 0) &&
              SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, out.Data(),
                                   out.Pitch()) == 0;
    if (ok) {
        // The target's alpha is a by-product of blending; the screen is opaque.
        for (int y = 0; y < height_; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(out.Row(y));
            for (int x = 0; x < width_; ++x) {
                // Only the alpha byte changes: 0x40123456 becomes 0xFF123456.
                row[x] |= 0xFF000000u;
            }
        }
    }
    if (previous != target_) {
        SDL_SetRenderTarget(renderer_, previous);
    }
    if (!ok) {
        DebugPrint("gfxmain: reading the frame failed (%s)", SDL_GetError());
    }
    return ok;
}

}  // namespace Vantor::GfxMain
