#include "plugins/common/WindowMode.h"

#include <SDL.h>

namespace Vantor::Plugin {

bool WindowMode::IsFullScreen() const {
    return window_ != nullptr && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

bool WindowMode::SetFullScreen(bool on) {
    if (window_ == nullptr) {
        return false;
    }
    if (on == IsFullScreen()) {
        return true;
    }
    if (on) {
        SDL_GetWindowSize(window_, &savedWidth_, &savedHeight_);
        SDL_GetWindowPosition(window_, &savedX_, &savedY_);
        // Without a window manager nobody grants the full-screen request and the window would
        // keep its size while SDL assumes the desktop's (a cut-off, offset picture): cover the
        // display first, which a window manager then simply takes over.
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &bounds) == 0) {
            SDL_SetWindowPosition(window_, bounds.x, bounds.y);
            SDL_SetWindowSize(window_, bounds.w, bounds.h);
        }
    }
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        if (on && savedWidth_ > 0 && savedHeight_ > 0) {
            SDL_SetWindowSize(window_, savedWidth_, savedHeight_);
            SDL_SetWindowPosition(window_, savedX_, savedY_);
        }
        return false;
    }
    if (!on && savedWidth_ > 0 && savedHeight_ > 0) {
        SDL_SetWindowSize(window_, savedWidth_, savedHeight_);
        SDL_SetWindowPosition(window_, savedX_, savedY_);
    }
    return true;
}

}  // namespace Vantor::Plugin
