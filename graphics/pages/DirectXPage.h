// DirectXPage: a full-screen page with a front and a back buffer. Its memory is valid only
// while locked (GFXBegin ... GFXEnd, or BeginDraw ... EndDraw around direct access); GFXUpdate
// flips the buffers and shows the new front buffer in the window.
//
// It stands in for the original display API on the platform layer: "exclusive full screen" is
// the platform's desktop full screen (no video-mode change, the picture is scaled), the two
// surfaces are buffers of the page, and showing a frame presents the front buffer. Leaving
// (destruction) returns the window to its normal size.
#pragma once

#include <memory>
#include <vector>

#include "graphics/Palette.h"
#include "graphics/pages/GFXPage.h"

namespace Tamb::Graphic {

class DirectXPage : public GFXPage {
public:
    DirectXPage();
    ~DirectXPage() override;

    void SetPalette(const Palette& palette) override;
    void GetPalette(Palette& palette) const override;
    bool BeginDraw() override;
    void EndDraw() override;

    // Depths 8, 15, 16, 24 and 32.
    bool Create(Platform::HWND window, int width, int height, int depth);
    bool GFXBegin();
    bool GFXEnd();
    bool GFXUpdate();

    bool IsLocked() const { return locked_; }
    // The picture currently shown (the front buffer).
    const std::uint8_t* FrontBuffer() const { return front_.get(); }

protected:
    // The green mask of the display's 16-bit pixel format: 0x07E0 for 565, 0x03E0 for 555.
    virtual std::uint32_t DisplayGreenMask(int depth) const;

private:
    void Shutdown();

    bool paletteChanged_ = false;
    std::uint8_t lockMark_ = 0;  // 0 none, 1 was already locked, 2 locked by BeginDraw
    Palette store_;
    bool locked_ = false;
    bool fullScreen_ = false;
    std::unique_ptr<std::uint8_t[]> front_;
    std::unique_ptr<std::uint8_t[]> back_;
    Palette shown_;  // what the display uses since the last update
    std::vector<std::uint32_t> staging_;
};

}  // namespace Tamb::Graphic
