/*
 * Show fits the picture into the window and copies it there, directly or by way of a larger
 * texture obtained from Intermediate. That texture is kept between frames and rebuilt only when
 * the renderer or the wanted size changes. Reset has to run while the owning renderer still
 * exists, because it destroys the texture.
 */
#include "plugins/common/SharpPresenter.h"

#include <algorithm>

namespace Vantor::Plugin {

void SharpPresenter::Reset() {
    if (intermediate_ != nullptr) {
        SDL_DestroyTexture(intermediate_);
        intermediate_ = nullptr;
    }
    owner_ = nullptr;
    intermediateW_ = intermediateH_ = 0;
}

SDL_Texture* SharpPresenter::Intermediate(SDL_Renderer* renderer, int width, int height) {
    if (owner_ != renderer) {
        // A texture of another (possibly destroyed) renderer must not be touched.
        intermediate_ = nullptr;
        // With the pointer already cleared, this only zeroes the sizes. The new owner is stored
        // afterwards because Reset clears it.
        Reset();
        owner_ = renderer;
    }
    if (intermediate_ != nullptr && intermediateW_ == width && intermediateH_ == height) {
        return intermediate_;
    }
    if (intermediate_ != nullptr) {
        SDL_DestroyTexture(intermediate_);
        intermediate_ = nullptr;
    }
    SDL_RendererInfo info{};
    // A reported maximum of 0 counts as no limit. Returning null makes Show copy the picture
    // directly.
    if (SDL_GetRendererInfo(renderer, &info) != 0 ||
        (info.flags & SDL_RENDERER_TARGETTEXTURE) == 0 ||
        (info.max_texture_width > 0 && width > info.max_texture_width) ||
        (info.max_texture_height > 0 && height > info.max_texture_height)) {
        return nullptr;
    }
    intermediate_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                      width, height);
    if (intermediate_ != nullptr) {
        SDL_SetTextureScaleMode(intermediate_, SDL_ScaleModeLinear);
        SDL_SetTextureBlendMode(intermediate_, SDL_BLENDMODE_NONE);
        intermediateW_ = width;
        intermediateH_ = height;
    }
    return intermediate_;
}

void SharpPresenter::Show(SDL_Renderer* renderer, SDL_Texture* picture, int width, int height) {
    if (renderer == nullptr || picture == nullptr || width <= 0 || height <= 0) {
        return;
    }
    SDL_SetRenderTarget(renderer, nullptr);
    // A clip left over from drawing would otherwise cut the picture.
    SDL_RenderSetClipRect(renderer, nullptr);
    int outW = 0;
    int outH = 0;
    SDL_GetRendererOutputSize(renderer, &outW, &outH);
    view_ = FitLogical(outW, outH, width, height);
    const SDL_Rect target{view_.x, view_.y, view_.w, view_.h};
    SDL_SetTextureScaleMode(picture, SDL_ScaleModeNearest);

    // The next integer factor at or above the final size (1 when shrinking).
    const int factor = std::max((view_.w + width - 1) / width, 1);
    SDL_Texture* large = nullptr;
    // For a 640 x 480 picture in a 1440 x 1080 view the factor is (1440 + 639) / 640 = 3, so it
    // passes through 1920 x 1440. A 1280 x 960 view gives exactly 2 and needs no intermediate.
    if (view_.w != width * factor || view_.h != height * factor) {
        large = Intermediate(renderer, width * factor, height * factor);
    }
    if (large != nullptr && SDL_SetRenderTarget(renderer, large) == 0) {
        SDL_RenderCopy(renderer, picture, nullptr, nullptr);
        SDL_SetRenderTarget(renderer, nullptr);
    } else {
        large = picture;
    }
    // Clearing waits until the window is the target again, and blackens the bars around the view.
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, large, nullptr, &target);
}

}  // namespace Vantor::Plugin
