/*
 * Gives a top-level SDL window its icon by wrapping the caller's pixels in a temporary surface,
 * which is freed again before returning.
 */
#include "platform/WindowIcon.h"

#include <SDL.h>

#include "platform/NativeWindow.h"
#include "platform/Window.h"

namespace Platform {

bool SetWindowIcon(HWND window, int width, int height, const std::uint32_t* pixels) {
    // The 1024 limit also bounds the arithmetic below: the row pitch, width * 4, is at most 4096
    // bytes.
    if (!IsWindow(window) || pixels == nullptr || width <= 0 || height <= 0 || width > 1024 ||
        height > 1024) {
        return false;
    }
    auto* sdlWindow = static_cast<SDL_Window*>(NativeWindowOf(window));
    if (sdlWindow == nullptr) {
        return false;
    }
    // SDL copies the pixels, so the surface may borrow them.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(pixels), width, height, 32, width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) {
        return false;
    }
    SDL_SetWindowIcon(sdlWindow, surface);
    SDL_FreeSurface(surface);
    return true;
}

}  // namespace Platform
