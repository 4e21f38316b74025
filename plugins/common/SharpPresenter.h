// Shows a finished 640 x 480 picture (any logical size) in the whole output of an SDL
// renderer: the largest size with the aspect kept, centred on black bars, and sharp.
//
// An exact integer scale is a plain nearest-neighbour copy. Any other size is sharp-bilinear:
// the picture is first blown up by the next integer factor with nearest neighbour into an
// intermediate texture, which is then filtered down to the final size, so pixel edges stay
// crisp and no column or row is doubled unevenly. Renderers without target textures fall
// back to nearest neighbour. Both renderers present through this, so they scale alike.
#pragma once

#include <SDL.h>

#include "plugins/common/Letterbox.h"

namespace Vantor::Plugin {

class SharpPresenter {
public:
    SharpPresenter() = default;
    ~SharpPresenter() { Reset(); }
    SharpPresenter(const SharpPresenter&) = delete;
    SharpPresenter& operator=(const SharpPresenter&) = delete;

    // Clears the renderer's window to black and copies `picture` (width x height) into it;
    // the caller presents. Leaves the window as the render target.
    void Show(SDL_Renderer* renderer, SDL_Texture* picture, int width, int height);
    // Drops the intermediate texture (before its renderer goes).
    void Reset();
    // Where the last picture went, in window pixels.
    const ViewRect& LastView() const { return view_; }

private:
    SDL_Texture* Intermediate(SDL_Renderer* renderer, int width, int height);

    SDL_Renderer* owner_ = nullptr;
    SDL_Texture* intermediate_ = nullptr;
    int intermediateW_ = 0;
    int intermediateH_ = 0;
    ViewRect view_;
};

}  // namespace Vantor::Plugin
