// WinGPage: the bitmap, its palettes and presenting it through the platform layer.
#include "graphics/pages/WinGPage.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "core/DebugOutput.h"
#include "graphics/pages/PresentBuffer.h"
#include "platform/Gdi.h"
#include "platform/Window.h"

namespace Tamb::Graphic {

namespace {

// The twenty static colours of a palette-based display: entries 0-9 and 246-255.
constexpr std::uint8_t kSystemLow[10][3] = {
    {0, 0, 0},     {128, 0, 0},   {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
    {128, 0, 128}, {0, 128, 128}, {192, 192, 192}, {192, 220, 192}, {166, 202, 240}};
constexpr std::uint8_t kSystemHigh[10][3] = {
    {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},   {0, 255, 0},
    {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255}, {255, 255, 255}};

}  // namespace

WinGPage::WinGPage() : logical_(256), colourTable_(0) {}

WinGPage::~WinGPage() = default;

// If either side is zero or negative both become 1, so 640 x 0 gives a 1 x 1 page. The depth is
// checked before Init, so a refused depth leaves the page as it was.
bool WinGPage::Create(Platform::HWND window, int width, int height, int depth) {
    if (width <= 0 || height <= 0) {
        width = 1;
        height = 1;
    }
    switch (depth) {
        case 1:
        case 4:
        case 8:
        case 15:
        case 16:
        case 24:
        case 32:
            break;
        default:
            DebugPrint("WinGPage::Create Unsupported Bit Depth %d.", depth);
            return false;
    }
    Init(window, width, height, depth);
    // Pitch() is asked for only after Init has received the new geometry, since the buffer must
    // hold height rows of that pitch.
    const std::size_t size = static_cast<std::size_t>(Pitch()) * static_cast<std::size_t>(height);
    // The trailing parentheses zero the pixels, and nothrow turns a failed allocation into the
    // null tested below.
    bits_.reset(new (std::nothrow) std::uint8_t[size]());
    if (bits_ == nullptr) {
        return false;
    }
    // The base class gets a bare pointer; bits_ keeps the ownership and must live as long as the
    // page draws.
    SetData(bits_.get());
    if (depth <= 8) {
        // That is 2, 16 or 256 entries for depths 1, 4 and 8, while the logical palette has 256 at
        // each of them.
        colourTable_.Resize(1u << depth);
        logical_.Resize(256);
        if (depth == 8) {
            for (std::uint32_t i = 0; i < 10; ++i) {
                logical_.SetColor(i, kSystemLow[i][0], kSystemLow[i][1], kSystemLow[i][2]);
                logical_.SetColor(246 + i, kSystemHigh[i][0], kSystemHigh[i][1], kSystemHigh[i][2]);
                colourTable_.SetColor(i, kSystemLow[i][0], kSystemLow[i][1], kSystemLow[i][2]);
                colourTable_.SetColor(246 + i, kSystemHigh[i][0], kSystemHigh[i][1],
                                      kSystemHigh[i][2]);
            }
        }
    } else {
        colourTable_.Clear();
    }
    if (depth == 15 || depth == 16) {
        SetMode(kMode555);
    }
    return true;
}

// Both palettes are updated together, up to the shorter of 2^depth and the given count; later
// entries keep their colours. Deeper pages ignore the call.
void WinGPage::SetPalette(const Palette& palette) {
    if (Depth() > 8 || Depth() == 0) {
        return;
    }
    const std::uint32_t count = 1u << Depth();
    for (std::uint32_t i = 0; i < count && i < palette.Count(); ++i) {
        const std::uint8_t* e = palette.Entries() + 3 * i;
        colourTable_.SetColor(i, e[0], e[1], e[2]);
        logical_.SetColor(i, e[0], e[1], e[2]);
    }
}

// For pages deeper than 8 bits the caller's palette stays untouched.
void WinGPage::GetPalette(Palette& palette) const {
    if (Depth() > 8 || Depth() == 0) {
        return;
    }
    palette = logical_;
}

bool WinGPage::Present(bool stretch, bool useGivenWindow, Platform::HWND window, Platform::HDC dc,
                       bool dcGiven) {
    Platform::PixelView view;
    if (!Detail::PresentableView(Data(), Width(), Height(), Pitch(), Depth(), logical_, staging_,
                                 view)) {
        return false;
    }
    const Platform::HWND target = useGivenWindow ? window : GetWindow();
    // A given device context takes precedence, and the window then only supplies the client size
    // for stretching. Without a window the page is drawn at its own size.
    if (dcGiven && dc != nullptr) {
        Platform::RECT dest{0, 0, Width(), Height()};
        if (stretch && target != nullptr) {
            Platform::GetClientRect(target, &dest);
        }
        return Platform::StretchPixels(dc, dest, view);
    }
    if (target == nullptr) {
        return false;
    }
    return Platform::PresentPixels(target, view, stretch);
}

}  // namespace Tamb::Graphic
