// The one way plug-in libraries reach the SDL window behind a window handle. Plug-ins link
// their own copy of the platform layer, with empty tables, so they cannot ask the engine's
// window functions; this header is inline and reads the handle itself.
//
// ABI rule: the first member of every window object is the SDL_Window* of its top-level window
// (for a child window, its top-level window's). Plug-ins and engine are built by the same
// compiler from the same headers, and this layout must never change.
#pragma once

#include "platform/Types.h"

namespace Platform {

struct NativeWindowHeader {
    void* sdlWindow;  // SDL_Window*
};

// The SDL_Window* (as void*) of a live window handle; null for null.
inline void* NativeWindowOf(HWND window) {
    return window ? reinterpret_cast<const NativeWindowHeader*>(window)->sdlWindow : nullptr;
}

}  // namespace Platform
