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
    }
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        return false;
    }
    if (!on && savedWidth_ > 0 && savedHeight_ > 0) {
        SDL_SetWindowSize(window_, savedWidth_, savedHeight_);
    }
    return true;
}

}  // namespace Vantor::Plugin
