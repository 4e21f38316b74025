// DirectXPage on the platform layer: full screen, two buffers, lock, unlock and flip.
#include "graphics/pages/DirectXPage.h"

#include <new>
#include <utility>

#include "core/DebugOutput.h"
#include "graphics/pages/PresentBuffer.h"
#include "platform/Gdi.h"
#include "platform/Window.h"

namespace Tamb::Graphic {

// Runs a full-screen page on two heap buffers. Create switches the window and allocates both;
// drawing goes to the back buffer, which GFXUpdate swaps to the front and presents. Palette
// changes collect in store_ and reach shown_ at the next update. Shutdown serves destruction, a
// repeated Create and a failed one.
DirectXPage::DirectXPage() : store_(256), shown_(256) {}

DirectXPage::~DirectXPage() {
    Shutdown();
}

void DirectXPage::Shutdown() {
    if (fullScreen_ && GetWindow() != nullptr) {
        Platform::SetFullScreen(GetWindow(), false);
    }
    fullScreen_ = false;
    locked_ = false;
    // Cleared before the buffers are freed, so the base class never holds a dangling pointer.
    SetDataPointer(nullptr);
    front_.reset();
    back_.reset();
}

std::uint32_t DirectXPage::DisplayGreenMask(int depth) const {
    return depth == 16 ? 0x07E0 : 0x03E0;
}

bool DirectXPage::Create(Platform::HWND window, int width, int height, int depth) {
    switch (depth) {
        case 8:
        case 15:
        case 16:
        case 24:
        case 32:
            break;
        default:
            DebugPrint("Fehler: DirectXPage.Create Unsupported Bit Depth.");
            return false;
    }
    if (window == nullptr || width <= 0 || height <= 0) {
        return false;
    }
    // Comes after the argument checks, so a rejected call leaves the running page as it was.
    Shutdown();
    if (!Platform::SetFullScreen(window, true)) {
        return false;
    }
    fullScreen_ = true;
    std::int32_t mode = 0;
    if (depth == 15 || depth == 16) {
        // The display decides between the two layouts: a request for 16 on a 555 display becomes
        // 15. Both mode values have the top bit set and so are negative, which later code tests as
        // "memory only while locked".
        if (DisplayGreenMask(depth) == 0x07E0) {
            depth = 16;
            mode = static_cast<std::int32_t>(0xA0000000u);
        } else {
            depth = 15;
            mode = static_cast<std::int32_t>(0xC0000000u);
        }
    }
    Init(window, width, height, depth);
    const std::size_t size = static_cast<std::size_t>(Pitch()) * static_cast<std::size_t>(height);
    front_.reset(new (std::nothrow) std::uint8_t[size]());
    back_.reset(new (std::nothrow) std::uint8_t[size]());
    if (front_ == nullptr || back_ == nullptr) {
        // Frees whichever buffer was obtained and takes the window out of full screen.
        Shutdown();
        return false;
    }
    // Mode last: 0x40000000 also fixes the depth at 15.
    SetMode(mode);
    // With mode 0 (depths 8, 24 and 32) the back buffer is reachable without a lock.
    SetDataPointer(mode < 0 ? nullptr : back_.get());
    if (depth == 8) {
        for (std::uint32_t i = 0; i < 256; ++i) {
            store_.SetColor(i, static_cast<std::uint8_t>(i), 0, static_cast<std::uint8_t>(i));
        }
        // Copied directly so that the starting colours apply without a palette change.
        shown_ = store_;
    }
    return true;
}

bool DirectXPage::GFXBegin() {
    // Locks are not counted: a second GFXBegin succeeds, and a single GFXEnd releases.
    if (locked_) {
        return true;
    }
    if (back_ == nullptr) {
        DebugPrint("Fehler: DirectXPage.GFXBegin Irgendwas ist nicht in Ordnung.");
        return false;
    }
    SetDataPointer(back_.get());
    locked_ = true;
    return true;
}

bool DirectXPage::GFXEnd() {
    if (locked_) {
        locked_ = false;
        // The memory is not ours to touch while unlocked.
        if (Mode() < 0) {
            SetDataPointer(nullptr);
        }
    }
    return true;
}

bool DirectXPage::BeginDraw() {
    if (locked_) {
        lockMark_ = 1;
        return true;
    }
    if (!GFXBegin()) {
        return false;
    }
    lockMark_ = 2;
    return true;
}

void DirectXPage::EndDraw() {
    // Unlocks only what BeginDraw locked itself; a lock taken earlier with GFXBegin survives.
    if (lockMark_ == 2) {
        GFXEnd();
    }
    lockMark_ = 0;
}

bool DirectXPage::GFXUpdate() {
    if (front_ == nullptr || back_ == nullptr) {
        DebugPrint("Fehler: DirectXPage.GFXUpdate Irgendwas ist nicht in Ordnung.");
        return false;
    }
    if (paletteChanged_) {
        shown_ = store_;
        paletteChanged_ = false;
    }
    std::swap(front_, back_);
    // The pointer must follow the swap, or drawing would hit the buffer being shown. Row pointers
    // fetched before the update are stale for the same reason.
    if (locked_ || Mode() >= 0) {
        SetDataPointer(back_.get());
    }
    Platform::PixelView view;
    if (!Detail::PresentableView(front_.get(), Width(), Height(), Pitch(), Depth(), shown_,
                                 staging_, view)) {
        return false;
    }
    return Platform::PresentPixels(GetWindow(), view, true);
}

void DirectXPage::SetPalette(const Palette& palette) {
    // Colours beyond the given palette's count keep their previous values.
    for (std::uint32_t i = 0; i < 256 && i < palette.Count(); ++i) {
        const std::uint8_t* e = palette.Entries() + 3 * i;
        store_.SetColor(i, e[0], e[1], e[2]);
    }
    paletteChanged_ = true;
}

void DirectXPage::GetPalette(Palette& palette) const {
    // Returns the latest colours set, which may not be on display until the next GFXUpdate.
    palette = store_;
}

}  // namespace Tamb::Graphic
