// The accelerated drawing surface: an SDL renderer with hardware acceleration on the game
// window and a 640 x 480 render target that every frame is drawn into.
//
// Present copies the target into the window, letterboxed (integer scale when it fits), so the
// picture and the screenshots (read back from the target) are the same whatever the window
// size. Textures are ARGB with alpha blending; the colour key has already become alpha.
#pragma once

#include <cstdint>

#include <SDL.h>

#include "graphics/ImageData.h"
#include "plugins/common/SharpPresenter.h"

namespace Vantor::GfxMain {

// Set to 1, lets gfxmain run on SDL's software renderer where no acceleration exists.
inline constexpr const char* kAllowSoftwareVariable = "VANTOR_GFXMAIN_ALLOW_SOFTWARE";

class GpuCanvas {
public:
    GpuCanvas() = default;
    ~GpuCanvas();
    GpuCanvas(const GpuCanvas&) = delete;
    GpuCanvas& operator=(const GpuCanvas&) = delete;

    // False when the window has no accelerated renderer with render targets.
    bool Open(SDL_Window* window, int width, int height);
    void Close();
    bool IsOpen() const { return renderer_ != nullptr; }
    SDL_Renderer* Renderer() const { return renderer_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    // Points drawing at the render target; false when it is gone.
    bool Begin();
    void Present();

    // Clip rectangle in target pixels; null switches clipping off.
    void SetClip(const SDL_Rect* rect);

    void FillRect(const SDL_Rect& rect, std::uint32_t argb, SDL_BlendMode mode);
    void DrawPoints(const SDL_Point* points, int count, std::uint32_t argb, SDL_BlendMode mode);
    // The texture's blend mode is the caller's; tint multiplies colour and alpha.
    void DrawTexture(SDL_Texture* texture, const SDL_Rect& source, const SDL_Rect& target,
                     std::uint32_t tint, double angle, SDL_RendererFlip flip);

    // A static texture holding an A8R8G8B8 image; null on failure.
    SDL_Texture* CreateTexture(const Tamb::Graphic::ImageData& argb);
    bool UpdateTexture(SDL_Texture* texture, const Tamb::Graphic::ImageData& argb);

    // The last drawn frame as an opaque A8R8G8B8 image of the target's size.
    bool ReadFrame(Tamb::Graphic::ImageData& out);

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* target_ = nullptr;
    Plugin::SharpPresenter sharp_;
    int width_ = 0;
    int height_ = 0;
    bool clipOn_ = false;
    SDL_Rect clip_{};
};

}  // namespace Vantor::GfxMain
