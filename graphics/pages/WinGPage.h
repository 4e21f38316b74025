// WinGPage: a drawing page in a device-independent bitmap of its own, shown in a platform
// window through the GDI stand-in ("present a pixel buffer"). 15 and 16-bit pages are 555
// (depth 15, mode 0x40000000), as a 16-bit bitmap without masks is. Pages of up to 8 bits carry
// a logical palette of 256 entries used when they are shown.
#pragma once

#include <memory>
#include <vector>

#include "graphics/Palette.h"
#include "graphics/pages/GFXPage.h"

namespace Tamb::Graphic {

class WinGPage : public GFXPage {
public:
    WinGPage();
    ~WinGPage() override;

    void SetPalette(const Palette& palette) override;
    void GetPalette(Palette& palette) const override;

    // A zero size becomes 1 x 1; depths 1, 4, 8, 15, 16, 24 and 32.
    bool Create(Platform::HWND window, int width, int height, int depth);
    // Shows the page: stretched over the client area or 1:1 at the top-left. A given device
    // context is drawn into; otherwise the page's window (or `window` with useGivenWindow).
    bool Present(bool stretch = false, bool useGivenWindow = false, Platform::HWND window = nullptr,
                 Platform::HDC dc = nullptr, bool dcGiven = false);

    // The bitmap's colour table (depths up to 8).
    const Palette& ColourTable() const { return colourTable_; }

private:
    std::unique_ptr<std::uint8_t[]> bits_;
    Palette logical_;      // 256 entries
    Palette colourTable_;  // 2^depth entries
    std::vector<std::uint32_t> staging_;
};

}  // namespace Tamb::Graphic
