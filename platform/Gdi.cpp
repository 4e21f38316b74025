// The GDI stand-in: device contexts drawing into a pixel buffer per top-level window, shown
// through a transient SDL software renderer that ReleaseDrawing drops again.
#include "platform/Gdi.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "platform/GdiFont.h"
#include "platform/MessageQueue.h"
#include "platform/Window.h"
#include "platform/WindowState.h"

namespace Platform {

// Each top-level window has one canvas of 32-bit pixels, and its child windows draw into that same
// canvas through an origin and a clip. GetDC works both out and registers a context. The drawing
// calls find the context by its handle, shift coordinates by the origin, cut them by the clip and
// mark the canvas as drawn. ReleaseDC or PresentPixels then shows the canvas through SDL. The
// mutex covers the table of live contexts only, not the contexts or the pixels, so a context must
// not be released while another call still uses it.
struct GdiCanvas {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, rows top to bottom
    // Set by the first drawing call and not cleared while the canvas lives. Until then ReleaseDC
    // shows nothing and ReadDrawing fails.
    bool drawn = false;
    // Null until Show first needs it; HoldsDrawing reports on this pointer.
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    // The size the texture was created with, which Show compares with the canvas to notice a
    // resize.
    int textureWidth = 0;
    int textureHeight = 0;

    GdiCanvas() = default;
    GdiCanvas(const GdiCanvas&) = delete;
    GdiCanvas& operator=(const GdiCanvas&) = delete;
    ~GdiCanvas() { DropRenderer(); }

    // The texture goes first: destroying an SDL renderer frees its textures as well, so the other
    // order would free the texture twice.
    void DropRenderer() {
        if (texture) {
            SDL_DestroyTexture(texture);
            texture = nullptr;
        }
        if (renderer) {
            SDL_DestroyRenderer(renderer);
            renderer = nullptr;
        }
    }

    void Resize(int newWidth, int newHeight) {
        if (newWidth == width && newHeight == height) {
            return;
        }
        // Pixels the old canvas did not cover start as opaque black.
        std::vector<std::uint32_t> resized(static_cast<std::size_t>(newWidth) * newHeight,
                                           0xFF000000u);
        // The row length changes, so the overlap is copied row by row. Going from 4x3 to 6x2
        // copies two rows of four pixels and leaves the last two of each row black.
        for (int y = 0; y < std::min(height, newHeight); ++y) {
            std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(y) * width,
                        std::min(width, newWidth),
                        resized.begin() + static_cast<std::ptrdiff_t>(y) * newWidth);
        }
        pixels.swap(resized);
        width = newWidth;
        height = newHeight;
    }
};

// Defined where GdiCanvas is complete, so code that knows only its forward declaration can still
// own a canvas.
void GdiCanvasDeleter::operator()(GdiCanvas* canvas) const {
    delete canvas;
}

// Origin and clip are what GetDC found at that moment; they do not follow a window that moves or
// changes size later. The canvas is not stored, because drawing calls look it up again and it may
// have been resized or replaced.
struct DeviceContext {
    HWND window = nullptr;
    HWND top = nullptr;
    POINT origin;  // of the window's client area in the top-level client area
    RECT clip;     // in top-level client coordinates
    COLORREF textColour = RGB(0, 0, 0);
    COLORREF backColour = RGB(255, 255, 255);
    int backMode = OPAQUE;
};

namespace {

// Owns the live contexts, keyed by the handle given out. A handle is compared with the keys before
// use, so a null or unknown one is not found instead of being dereferenced.
struct ContextTable {
    std::mutex mutex;
    std::unordered_map<DeviceContext*, std::unique_ptr<DeviceContext>> live;
};
ContextTable& Contexts() {
    static ContextTable table;
    return table;
}

DeviceContext* FindContext(HDC dc) {
    ContextTable& table = Contexts();
    std::lock_guard<std::mutex> lock(table.mutex);
    auto it = table.live.find(dc);
    return it == table.live.end() ? nullptr : it->second.get();
}

RECT Intersect(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    if (r.right <= r.left || r.bottom <= r.top) {
        return RECT{};
    }
    return r;
}

bool IsEmpty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

// Reorders the channels for the canvas and makes the colour opaque: RGB(255, 128, 0) becomes
// 0xFFFF8000.
std::uint32_t ToArgb(COLORREF colour) {
    return 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(colour)) << 16) |
           (static_cast<std::uint32_t>(GetGValue(colour)) << 8) | GetBValue(colour);
}

// The canvas of a top-level window, sized to its client area.
GdiCanvas* CanvasOf(HWND top) {
    Window* window = Detail::Find(top);
    // A child window has no canvas of its own; callers pass the top-level handle.
    if (!window || window->parent) {
        return nullptr;
    }
    if (!window->canvas) {
        window->canvas.reset(new GdiCanvas);
    }
    // Runs on each call, so the buffer matches the window's current size. A resize replaces the
    // pixels, so pointers into them must not be kept across calls. A negative size is raised to 0
    // before it reaches the allocation.
    window->canvas->Resize(std::max(window->rect.Width(), 0), std::max(window->rect.Height(), 0));
    return window->canvas.get();
}

// The client area of a window in its top-level window's client coordinates, cut by every
// ancestor's client area.
RECT VisibleArea(HWND handle) {
    RECT area;
    GetClientRect(handle, &area);
    const POINT offset = Detail::OffsetInTopLevel(handle);
    area = RECT{area.left + offset.x, area.top + offset.y, area.right + offset.x,
                area.bottom + offset.y};
    // Climbs to the top-level window, cutting by one parent at a time. A child spanning 50..150 in
    // a parent spanning 0..120 keeps 50..120.
    for (Window* window = Detail::Find(handle); window && window->parent;
         window = Detail::Find(window->parent)) {
        RECT parentArea;
        GetClientRect(window->parent, &parentArea);
        const POINT parentOffset = Detail::OffsetInTopLevel(window->parent);
        area =
            Intersect(area, RECT{parentOffset.x, parentOffset.y, parentOffset.x + parentArea.right,
                                 parentOffset.y + parentArea.bottom});
    }
    return area;
}

bool Show(HWND top) {
    Window* window = Detail::Find(top);
    GdiCanvas* canvas = CanvasOf(top);
    // An empty client area has nothing to show, and SDL refuses a texture without width or height.
    if (!window || !canvas || canvas->width <= 0 || canvas->height <= 0) {
        return false;
    }
    auto* sdl = static_cast<SDL_Window*>(window->sdlWindow);
    if (!canvas->renderer) {
        // A renderer plug-in owns the window: it draws, not us.
        if (SDL_GetRenderer(sdl)) {
            return false;
        }
        canvas->renderer = SDL_CreateRenderer(sdl, -1, SDL_RENDERER_SOFTWARE);
        if (!canvas->renderer) {
            return false;
        }
    }
    // An SDL texture has a fixed size, so a resized canvas needs a new one. If creation fails the
    // pointer stays null and the next call tries again.
    if (!canvas->texture || canvas->textureWidth != canvas->width ||
        canvas->textureHeight != canvas->height) {
        if (canvas->texture) {
            SDL_DestroyTexture(canvas->texture);
        }
        canvas->texture =
            SDL_CreateTexture(canvas->renderer, SDL_PIXELFORMAT_ARGB8888,
                              SDL_TEXTUREACCESS_STREAMING, canvas->width, canvas->height);
        canvas->textureWidth = canvas->width;
        canvas->textureHeight = canvas->height;
        if (!canvas->texture) {
            return false;
        }
    }
    // The texture format matches the canvas layout, so rows go over unconverted; the pitch is four
    // bytes per pixel with no padding.
    SDL_UpdateTexture(canvas->texture, nullptr, canvas->pixels.data(), canvas->width * 4);
    SDL_RenderClear(canvas->renderer);
    SDL_RenderCopy(canvas->renderer, canvas->texture, nullptr, nullptr);
    SDL_RenderPresent(canvas->renderer);
    return true;
}

// Takes the area in top-level coordinates, already shifted by the origin. The cut by the canvas
// bounds is needed besides the clip, because the clip may date from before the window shrank.
void Fill(DeviceContext& dc, GdiCanvas& canvas, const RECT& area, std::uint32_t argb) {
    const RECT r = Intersect(area, Intersect(dc.clip, RECT{0, 0, canvas.width, canvas.height}));
    for (int y = r.top; y < r.bottom; ++y) {
        std::fill_n(canvas.pixels.begin() + static_cast<std::ptrdiff_t>(y) * canvas.width + r.left,
                    r.right - r.left, argb);
    }
    canvas.drawn = true;
}

// The top bits are repeated in the low ones so that full intensity reaches 255: red 31 gives 248 |
// 7 = 255, where the shift alone would stop at 248. Zero stays zero.
std::uint32_t Expand565(std::uint16_t value) {
    std::uint32_t r = (value >> 11) & 31;
    std::uint32_t g = (value >> 5) & 63;
    std::uint32_t b = value & 31;
    r = (r << 3) | (r >> 2);
    g = (g << 2) | (g >> 4);
    b = (b << 3) | (b >> 2);
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

// Same widening with five bits for each channel; the top bit of the value is ignored.
std::uint32_t Expand555(std::uint16_t value) {
    std::uint32_t r = (value >> 10) & 31;
    std::uint32_t g = (value >> 5) & 31;
    std::uint32_t b = value & 31;
    r = (r << 3) | (r >> 2);
    g = (g << 3) | (g >> 2);
    b = (b << 3) | (b >> 2);
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

// One destination row from source row `row`, columns picked through `columns`.
void ConvertRow(const PixelView& view, const unsigned char* row, const std::vector<int>& columns,
                std::uint32_t* out) {
    const std::size_t count = columns.size();
    switch (view.format) {
        case PixelFormat::Xrgb8888:
            for (std::size_t i = 0; i < count; ++i) {
                std::uint32_t value = 0;
                // Copied byte by byte because the source buffer and its pitch need not be aligned
                // for a 32-bit read.
                std::memcpy(&value, row + static_cast<std::ptrdiff_t>(columns[i]) * 4, 4);
                // The unused top byte of the source is replaced by full opacity.
                out[i] = 0xFF000000u | (value & 0x00FFFFFFu);
            }
            break;
        case PixelFormat::Rgb565:
        case PixelFormat::Rgb555: {
            const bool is565 = view.format == PixelFormat::Rgb565;
            for (std::size_t i = 0; i < count; ++i) {
                std::uint16_t value = 0;
                std::memcpy(&value, row + static_cast<std::ptrdiff_t>(columns[i]) * 2, 2);
                out[i] = is565 ? Expand565(value) : Expand555(value);
            }
            break;
        }
    }
}

// The pitch is in bytes and must hold a whole row: ten Rgb565 pixels need at least 20. This also
// turns away negative pitches, so rows run forward from the pixel pointer.
bool ValidView(const PixelView& view) {
    const int bytes = view.format == PixelFormat::Xrgb8888 ? 4 : 2;
    return view.pixels && view.width > 0 && view.height > 0 && view.pitch >= view.width * bytes;
}

}  // namespace

HDC GetDC(HWND window) {
    const HWND top = Detail::TopLevelOf(window);
    // CanvasOf is called here for its effect too: it creates the canvas on first use.
    if (!top || !CanvasOf(top)) {
        return nullptr;
    }
    auto dc = std::make_unique<DeviceContext>();
    dc->window = window;
    dc->top = top;
    dc->origin = Detail::OffsetInTopLevel(window);
    dc->clip = VisibleArea(window);
    // Taken before the move below, which leaves dc empty.
    const HDC handle = dc.get();
    ContextTable& table = Contexts();
    std::lock_guard<std::mutex> lock(table.mutex);
    table.live.emplace(handle, std::move(dc));
    return handle;
}

namespace {

// Ends a context without showing the canvas; an unknown handle is ignored.
void FreeContext(HDC dc) {
    ContextTable& table = Contexts();
    std::lock_guard<std::mutex> lock(table.mutex);
    table.live.erase(dc);
}

}  // namespace

int ReleaseDC(HWND, HDC dc) {
    DeviceContext* context = FindContext(dc);
    if (!context) {
        return 0;
    }
    Window* top = Detail::Find(context->top);
    // The window may have been destroyed since GetDC; then nothing is shown, but the context is
    // still freed. Show comes first because it reads the top-level handle from the context.
    if (top && top->canvas && top->canvas->drawn) {
        Show(context->top);
    }
    FreeContext(dc);
    return 1;
}

HDC BeginPaint(HWND handle, PAINTSTRUCT* paint) {
    Window* window = Detail::Find(handle);
    if (!window || !paint) {
        return nullptr;
    }
    RECT update;
    // With no update pending, the whole client area counts as the area to paint.
    if (!GetUpdateRect(handle, &update)) {
        GetClientRect(handle, &update);
    }
    // The update rectangle and this flag are read before ValidateRect, which ends the pending
    // update.
    const bool erase = window->erase;
    ValidateRect(handle, nullptr);
    const HDC dc = GetDC(handle);
    paint->hdc = dc;
    paint->rcPaint = update;
    paint->fErase = erase;
    if (dc && erase) {
        // A nonzero answer means the handler has erased the background, so fErase stays true only
        // when that is still left to the caller.
        paint->fErase = SendMessage(handle, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) == 0;
    }
    return dc;
}

bool EndPaint(HWND handle, const PAINTSTRUCT* paint) {
    // After a failed BeginPaint the null hdc is not in the table, so the result is false.
    return paint && ReleaseDC(handle, paint->hdc) == 1;
}

bool FillRect(HDC dc, const RECT& rect, COLORREF colour) {
    DeviceContext* context = FindContext(dc);
    GdiCanvas* canvas = context ? CanvasOf(context->top) : nullptr;
    if (!canvas) {
        return false;
    }
    // From the window's client coordinates to the canvas: with origin (10, 20), the rectangle
    // 0,0,5,5 becomes 10,20,15,25.
    const RECT area{rect.left + context->origin.x, rect.top + context->origin.y,
                    rect.right + context->origin.x, rect.bottom + context->origin.y};
    Fill(*context, *canvas, area, ToArgb(colour));
    return true;
}

bool FillClientArea(HDC dc, COLORREF colour) {
    DeviceContext* context = FindContext(dc);
    RECT client;
    return context && GetClientRect(context->window, &client) && FillRect(dc, client, colour);
}

COLORREF SetTextColor(HDC dc, COLORREF colour) {
    DeviceContext* context = FindContext(dc);
    if (!context) {
        return 0;
    }
    // The previous colour is returned so the caller can put it back.
    return std::exchange(context->textColour, colour);
}

COLORREF SetBkColor(HDC dc, COLORREF colour) {
    DeviceContext* context = FindContext(dc);
    if (!context) {
        return 0;
    }
    return std::exchange(context->backColour, colour);
}

int SetBkMode(HDC dc, int mode) {
    DeviceContext* context = FindContext(dc);
    // An unknown mode leaves the current one in force.
    if (!context || (mode != TRANSPARENT && mode != OPAQUE)) {
        return 0;
    }
    return std::exchange(context->backMode, mode);
}

POINT TextExtent(const std::string& text) {
    // Each byte takes one cell of fixed width, line breaks included, so text is measured as a
    // single line.
    return POINT{static_cast<std::int32_t>(text.size()) * kGuiFontWidth,
                 text.empty() ? 0 : kGuiFontHeight};
}

int DrawText(HDC dc, const std::string& text, RECT* rect, UINT format) {
    DeviceContext* context = FindContext(dc);
    if (!context || !rect) {
        return 0;
    }
    const POINT extent = TextExtent(text);
    const int height = kGuiFontHeight;
    // Measures only: left and top stay, nothing is drawn. Empty text still gets a full line height
    // here, while TextExtent gives it 0.
    if (format & DT_CALCRECT) {
        rect->right = rect->left + extent.x;
        rect->bottom = rect->top + height;
        return height;
    }
    GdiCanvas* canvas = CanvasOf(context->top);
    if (!canvas) {
        return 0;
    }
    int x = rect->left;
    if (format & DT_CENTER) {
        // Text 40 wide in a rectangle from 10 to 110 starts at 10 + 30 = 40. Wider text sticks out
        // on both sides.
        x = rect->left + (rect->Width() - extent.x) / 2;
    } else if (format & DT_RIGHT) {
        x = rect->right - extent.x;
    }
    int y = rect->top;
    // Vertical alignment counts only together with DT_SINGLELINE; otherwise the text stays at the
    // top.
    if ((format & DT_SINGLELINE) && (format & DT_VCENTER)) {
        y = rect->top + (rect->Height() - height) / 2;
    } else if ((format & DT_SINGLELINE) && (format & DT_BOTTOM)) {
        y = rect->bottom - height;
    }
    x += context->origin.x;
    y += context->origin.y;
    RECT clip = context->clip;
    // DT_NOCLIP lifts only the limit of the text rectangle. The context's clip and the canvas
    // bounds still apply, and the pixel writes below depend on them.
    if (!(format & DT_NOCLIP)) {
        clip = Intersect(clip,
                         RECT{rect->left + context->origin.x, rect->top + context->origin.y,
                              rect->right + context->origin.x, rect->bottom + context->origin.y});
    }
    clip = Intersect(clip, RECT{0, 0, canvas->width, canvas->height});
    if (context->backMode == OPAQUE && extent.x > 0) {
        // A copy carries the narrower text clip into Fill, so the caller's context keeps its own.
        DeviceContext band = *context;
        band.clip = clip;
        Fill(band, *canvas, RECT{x, y, x + extent.x, y + height}, ToArgb(context->backColour));
    }
    const std::uint32_t ink = ToArgb(context->textColour);
    // One blank row above the glyph rows, one column of spacing on the right.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Nothing is drawn, but the cell is still used up, because positions come from the index.
        if (c == ' ' || c == '\r' || c == '\n') {
            continue;
        }
        const Detail::GlyphRows& glyph = Detail::Glyph(c);
        const int left = x + static_cast<int>(i) * kGuiFontWidth;
        for (int row = 0; row < Detail::kGlyphRows; ++row) {
            const int py = y + 1 + row;
            if (py < clip.top || py >= clip.bottom) {
                continue;
            }
            for (int column = 0; column < Detail::kGlyphColumns; ++column) {
                const int px = left + column;
                // The leftmost column is the highest bit: column 0 tests 0x10, column 2 tests
                // 0x04.
                if ((glyph[static_cast<std::size_t>(row)] & (0x10 >> column)) && px >= clip.left &&
                    px < clip.right) {
                    canvas->pixels[static_cast<std::size_t>(py) * canvas->width + px] = ink;
                }
            }
        }
    }
    canvas->drawn = true;
    return height;
}

bool StretchPixels(HDC dc, const RECT& dest, const PixelView& source) {
    DeviceContext* context = FindContext(dc);
    GdiCanvas* canvas = context ? CanvasOf(context->top) : nullptr;
    if (!canvas || !ValidView(source) || IsEmpty(dest)) {
        return false;
    }
    const RECT target{dest.left + context->origin.x, dest.top + context->origin.y,
                      dest.right + context->origin.x, dest.bottom + context->origin.y};
    const RECT r =
        Intersect(target, Intersect(context->clip, RECT{0, 0, canvas->width, canvas->height}));
    // A destination that is wholly hidden counts as success, with the canvas left untouched.
    if (IsEmpty(r)) {
        return true;
    }
    // The scale comes from the uncut target, so a partly hidden image is cut and not squeezed.
    const std::int64_t w = target.Width();
    const std::int64_t h = target.Height();
    // Nearest pixel: the source column of every destination column, worked out once.
    std::vector<int> columns(static_cast<std::size_t>(r.Width()));
    for (int x = r.left; x < r.right; ++x) {
        // With 4 source columns over 8 target columns, target column 6 reads 6 * 4 / 8 = 3, even
        // when the clip hides the columns before it.
        columns[static_cast<std::size_t>(x - r.left)] =
            static_cast<int>((x - target.left) * source.width / w);
    }
    const auto* pixels = static_cast<const unsigned char*>(source.pixels);
    for (int y = r.top; y < r.bottom; ++y) {
        const std::int64_t sy = (y - target.top) * source.height / h;
        ConvertRow(source, pixels + sy * source.pitch, columns,
                   canvas->pixels.data() + static_cast<std::ptrdiff_t>(y) * canvas->width + r.left);
    }
    canvas->drawn = true;
    return true;
}

bool PresentPixels(HWND window, const PixelView& source, bool stretch) {
    if (!ValidView(source)) {
        return false;
    }
    const HDC dc = GetDC(window);
    if (!dc) {
        return false;
    }
    RECT client;
    GetClientRect(window, &client);
    // Without stretching, the image keeps its own size at the top left and the clip cuts what does
    // not fit.
    const RECT dest = stretch ? client : RECT{0, 0, source.width, source.height};
    const bool shown = StretchPixels(dc, dest, source) && Show(Detail::TopLevelOf(window));
    // Not ReleaseDC, which would show the canvas a second time.
    FreeContext(dc);
    return shown;
}

// A child's handle drops the canvas of the whole top-level window, with what other children drew.
// Later drawing starts on a new black canvas.
void ReleaseDrawing(HWND window) {
    Window* top = Detail::Find(Detail::TopLevelOf(window));
    if (top) {
        // The canvas goes with its renderer: a window-sized buffer the game would otherwise
        // carry for as long as the plug-in draws.
        top->canvas.reset();
    }
}

bool HoldsDrawing(HWND window) {
    Window* top = Detail::Find(Detail::TopLevelOf(window));
    // True only once Show has created a renderer; a canvas that was merely drawn on does not
    // count.
    return top && top->canvas && top->canvas->renderer;
}

bool ReadDrawing(HWND window, std::vector<std::uint32_t>* pixels, int* width, int* height) {
    Window* top = Detail::Find(Detail::TopLevelOf(window));
    // Drawn pixels can be read even if they were not shown. On failure the outputs are left as
    // they were.
    if (!top || !top->canvas || !top->canvas->drawn || !pixels || !width || !height) {
        return false;
    }
    *pixels = top->canvas->pixels;
    *width = top->canvas->width;
    *height = top->canvas->height;
    return true;
}

}  // namespace Platform
