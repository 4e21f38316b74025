// Showing a 640 x 480 16-bit page through the GDI stand-in: stretched to the window, as the
// basic drawing pages do every frame without a renderer plug-in.
#include <cstdlib>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/Gdi.h"
#include "platform/Window.h"

namespace {

using namespace Platform;

// Times StretchPixels drawing a generated 640 x 480 16-bit page into a window, once at the page's
// own size and once at 1920 x 1080. StretchPage registers a class whose procedure, Quiet, passes
// each message to DefWindowProc, then creates the window and fetches its device context. All of
// this happens before the loop, so only the drawing call is timed.
LRESULT Quiet(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(window, message, wParam, lParam);
}

void StretchPage(benchmark::State& state) {
    // Set before the window is created; the final 0 keeps a driver the environment already names.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WNDCLASS windowClass;
    windowClass.className = "BenchWindow";
    windowClass.lpfnWndProc = Quiet;
    RegisterClass(windowClass);
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const HWND window = CreateWindowEx(0, "BenchWindow", "bench", WS_VISIBLE, 0, 0, width, height,
                                       nullptr, 0, nullptr, nullptr);
    std::vector<std::uint16_t> page(640 * 480);
    for (std::size_t i = 0; i < page.size(); ++i) {
        page[i] = static_cast<std::uint16_t>(i * 2654435761u);
    }
    const PixelView view{page.data(), 640, 480, 640 * 2, PixelFormat::Rgb565};
    const HDC dc = GetDC(window);
    const RECT client{0, 0, width, height};
    for (auto _ : state) {
        benchmark::DoNotOptimize(StretchPixels(dc, client, view));
    }
    ReleaseDC(window, dc);
    DestroyWindow(window);
    state.SetItemsProcessed(state.iterations() * width * height);
}
BENCHMARK(StretchPage)->Args({640, 480})->Args({1920, 1080});

}  // namespace
