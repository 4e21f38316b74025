// The GDI stand-in: just what the engine draws without a renderer plug-in. A device context
// draws into the client area of a window (a child draws into its rectangle of the top-level
// window); drawing is kept in a pixel buffer per top-level window and shown when painting ends
// (EndPaint, ReleaseDC) or a pixel buffer is presented.
//
// Showing goes through a transient SDL software renderer of our own. Before a renderer plug-in
// takes the window, call ReleaseDrawing: SDL allows one renderer per window, and the window
// must never have had a window surface. The next GDI call that has to show something creates
// the renderer again.
//
// Text is drawn with the built-in default GUI font (6 x 10 pixel cells, printable ASCII and the
// German letters of ISO-8859-1; other bytes show as a box), single line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Types.h"

namespace Platform {

// Device contexts. A context from GetDC or BeginPaint is valid until ReleaseDC or EndPaint.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);  // validates the window
bool EndPaint(HWND window, const PAINTSTRUCT* paint);

// Fills a rectangle (client coordinates) with a colour.
bool FillRect(HDC dc, const RECT& rect, COLORREF colour);
bool FillClientArea(HDC dc, COLORREF colour);

inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;
COLORREF SetTextColor(HDC dc, COLORREF colour);  // returns the previous colour
COLORREF SetBkColor(HDC dc, COLORREF colour);
int SetBkMode(HDC dc, int mode);  // TRANSPARENT or OPAQUE

inline constexpr UINT DT_TOP = 0x0000;
inline constexpr UINT DT_LEFT = 0x0000;
inline constexpr UINT DT_CENTER = 0x0001;
inline constexpr UINT DT_RIGHT = 0x0002;
inline constexpr UINT DT_VCENTER = 0x0004;
inline constexpr UINT DT_BOTTOM = 0x0008;
inline constexpr UINT DT_WORDBREAK = 0x0010;  // ignored: text is one line
inline constexpr UINT DT_SINGLELINE = 0x0020;
inline constexpr UINT DT_NOCLIP = 0x0100;
inline constexpr UINT DT_CALCRECT = 0x0400;

// Draws one line of text in the band `rect` with the alignment flags (vertical alignment needs
// DT_SINGLELINE, as in the original). Clipped to the band unless DT_NOCLIP. DT_CALCRECT only
// sets rect's right and bottom to the text's extent. Returns the text height, 0 on failure.
int DrawText(HDC dc, const std::string& text, RECT* rect, UINT format);
// Extent of one line in the default GUI font.
POINT TextExtent(const std::string& text);
inline constexpr int kGuiFontWidth = 6;
inline constexpr int kGuiFontHeight = 10;

enum class PixelFormat {
    Rgb565,    // 16-bit words, 5-6-5
    Rgb555,    // 16-bit words, x-5-5-5
    Xrgb8888,  // 32-bit words 0x00RRGGBB (top byte ignored)
};

// A pixel buffer the caller owns: rows top to bottom, pitch in bytes.
struct PixelView {
    const void* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
    PixelFormat format = PixelFormat::Xrgb8888;
};

// Stretches the whole buffer over `dest` (client coordinates), nearest pixel. False for a bad
// context or buffer.
bool StretchPixels(HDC dc, const RECT& dest, const PixelView& source);
// Shows a pixel buffer (a drawing page) in the window at once: stretched over the client area,
// or copied 1:1 at the top-left corner, limited to the client size.
bool PresentPixels(HWND window, const PixelView& source, bool stretch);

// Destroys the GDI renderer and drawing of a top-level window (before a renderer plug-in takes
// the window); GDI drawing afterwards starts on a blank canvas.
void ReleaseDrawing(HWND window);
// True while the GDI holds an SDL renderer on the window.
bool HoldsDrawing(HWND window);
// What GDI drawing currently shows in the client area, as 0xAARRGGBB rows (for tests and
// screenshots without a renderer). False when nothing was drawn yet.
bool ReadDrawing(HWND window, std::vector<std::uint32_t>* pixels, int* width, int* height);

}  // namespace Platform
