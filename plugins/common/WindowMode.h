// Window and full-screen switching shared by both renderers.
//
// Full screen is the desktop full-screen mode (borderless, no video-mode change); the picture
// is letterboxed by the renderer. Going back restores the window size it had before.
#pragma once

struct SDL_Window;

namespace Vantor::Plugin {

class WindowMode {
public:
    explicit WindowMode(SDL_Window* window = nullptr) : window_(window) {}

    bool IsFullScreen() const;
    // False when SDL refused the change; the mode is then unchanged.
    bool SetFullScreen(bool on);
    bool Toggle() { return SetFullScreen(!IsFullScreen()); }

private:
    SDL_Window* window_;
    int savedWidth_ = 0;
    int savedHeight_ = 0;
    int savedX_ = 0;
    int savedY_ = 0;
};

}  // namespace Vantor::Plugin
