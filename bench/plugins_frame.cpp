// One typical game frame (clear, 150 colour-keyed 16 x 16 sections of which every tenth is
// tinted, a laser line, three text lines) drawn and presented by each renderer plug-in on
// SDL's headless video driver, and the same frame drawn with SDL's renderer calls directly.
// The fps counter is frames per second.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "core/Environment.h"
#include "graphics/ImageData.h"
#include "graphics/formats/ImageFormatManager.h"
#include "platform/Module.h"
#include "platform/NativeWindow.h"
#include "plugins/contracts/PluginAbi.h"
#include "plugins/contracts/X2dRenderer.h"

namespace {

using Tamb::Graphic::ImageData;
using Tamb::Graphic::ImageFormat;

// Draws one fixed scene through two kinds of route: renderer plug-ins loaded as shared libraries
// and driven through X2dRenderer, and SDL's renderer called directly. PluginFrame goes from
// library to entry point, Init, texture and font, and then repeats the frame; BM_FrameRawSdl
// builds its own textures and repeats the same steps. Both take their pixels from SpriteSheet and
// their window from Window. The sprite positions, tint and text layout are written out in both
// functions, so a change to one needs the same change in the other.
constexpr int kSprites = 150;
const char* const kLines[3] = {"SCORE 000123", "GAME OVER", "PRESS FIRE TO START"};

// Must run before SDL starts its video subsystem, which reads the driver name then. The 0 leaves
// values already set in the environment untouched.
void EnsureHeadless() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

// A 16 x 16 sprite with a magenta key border on a 64 x 16 sheet.
ImageData SpriteSheet() {
    ImageData sheet;
    sheet.CreateData(64, 16, ImageFormat::A8R8G8B8, 0);
    for (int y = 0; y < 16; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(sheet.Row(y));
        for (int x = 0; x < 64; ++x) {
            // The border is two pixels wide on each side of each 16 x 16 cell, which leaves 12 x
            // 12 visible pixels.
            const bool border = (x % 16) < 2 || (x % 16) > 13 || y < 2 || y > 13;
            // Red rises with x and green with y; the largest values, 61 * 4 = 244 and 13 * 16 =
            // 208, still fit their bytes. At x = 20, y = 5 the pixel is 0xFF505080. Blue stays
            // 0x80 inside, so no inner pixel can match the key.
            row[x] = border ? 0xFFFF00FFu
                            : 0xFF000000u | static_cast<std::uint32_t>(x * 4 << 16) |
                                  static_cast<std::uint32_t>(y * 16 << 8) | 0x80u;
        }
    }
    return sheet;
}

// Ties the video subsystem and one hidden window to a scope. The destructor destroys the window
// before it gives up the subsystem.
struct Window {
    Window() {
        EnsureHeadless();
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        header.sdlWindow = SDL_CreateWindow("bench", 0, 0, 640, 480, SDL_WINDOW_HIDDEN);
    }
    ~Window() {
        if (header.sdlWindow != nullptr) {
            SDL_DestroyWindow(static_cast<SDL_Window*>(header.sdlWindow));
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // The handle is the address of the header member, so it is valid only while this object lives.
    Platform::HWND Handle() { return reinterpret_cast<Platform::HWND>(&header); }
    Platform::NativeWindowHeader header{nullptr};
};

void PluginFrame(benchmark::State& state, const char* name, bool present) {
    // Declared before the window and the environment, so it is destroyed after them.
    Platform::ModulePtr module(
        Platform::LoadLibrary(std::string(VANTOR_PLUGIN_DIR) + "/" + name + ".so"));
    // A library that does not load and one without the entry point both end up as a null entry,
    // reported by the single check below.
    auto entry = module ? reinterpret_cast<Vantor::GetInterfaceFunction>(
                              Platform::GetProcAddress(module.get(), Vantor::kInterfaceEntryName))
                        : nullptr;
    if (entry == nullptr) {
        state.SkipWithError("plug-in not found");
        return;
    }
    auto* renderer = static_cast<Vantor::X2dRenderer*>(entry());
    Window window;
    Tamb::Service::Environment environment;
    // Registered before Init, which receives the environment, and removed only after the renderer
    // is released.
    environment.SetService("ImageLoader", &Tamb::Graphic::ImageFormatManager::Instance());
    if (!renderer->Init(640, 480, 16, window.Handle(), false, &environment)) {
        state.SkipWithError("renderer did not initialise");
        return;
    }
    Vantor::X2dTexture* sheet = renderer->CreateTextureFromImage(SpriteSheet(), 0);
    Vantor::IFont* font = renderer->CreateConsoleFont();
    Vantor::ImageSection sections[4];
    for (int i = 0; i < 4; ++i) {
        sections[i] = Vantor::ImageSection::Make(sheet, i * 16, 0, 16, 16);
    }
    for (auto _ : state) {
        if (!renderer->BeginFrame()) {
            continue;
        }
        renderer->FillRect(0, 0, 640, 480, 0xFF000000u);
        for (int i = 0; i < kSprites; ++i) {
            // The moduli are 640 - 16 and 480 - 16, so each sprite lies wholly on the screen.
            // Sprite 17 lands at 629 % 624 = 5 and 901 % 464 = 437.
            const int x = (i * 37) % 624;
            const int y = (i * 53) % 464;
            if (i % 10 == 0) {
                renderer->DrawSectionTinted(x, y, sections[i % 4], 0xFFFF00FF, 0xFFFFC0C0, 1);
            } else {
                renderer->DrawSectionKeyed(x, y, sections[i % 4], 0xFFFF00FF, 1);
            }
        }
        renderer->DrawLine({328, 400}, {123, 17}, 0xFFFFFFFF);
        for (int line = 0; line < 3; ++line) {
            renderer->DrawTextCentred(font, 320, 2 + line * 200, kLines[line], 0xFF00FF00);
        }
        renderer->EndFrame();
        if (present) {
            renderer->Present(nullptr, nullptr);
        }
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // The renderer was given the window handle and the environment, so it goes while both still
    // exist.
    renderer->Release();
    environment.RemoveService("ImageLoader");
}

void BM_FrameGfxMain(benchmark::State& state) {
    PluginFrame(state, "gfxmain", true);
}
void BM_FrameGfxBasic(benchmark::State& state) {
    PluginFrame(state, "gfxbasic", true);
}
// Drawing alone, without showing the frame: the software renderer's own work.
void BM_DrawOnlyGfxBasic(benchmark::State& state) {
    PluginFrame(state, "gfxbasic", false);
}

// The same frame with SDL's own calls: a 640 x 480 target, a keyed texture, colour modulation
// for the tint, per-letter copies for the text, and the target shown in the window.
void BM_FrameRawSdl(benchmark::State& state) {
    Window window;
    SDL_Renderer* renderer =
        SDL_CreateRenderer(static_cast<SDL_Window*>(window.header.sdlWindow), -1,
                           SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (renderer == nullptr) {
        state.SkipWithError("no accelerated renderer");
        return;
    }
    SDL_Texture* target =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 640, 480);
    SDL_SetTextureBlendMode(target, SDL_BLENDMODE_NONE);
    ImageData sheet = SpriteSheet();
    for (int y = 0; y < sheet.Height(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(sheet.Row(y));
        for (int x = 0; x < sheet.Width(); ++x) {
            // Here transparency comes from alpha blending instead of a colour key: key pixels lose
            // their alpha, 0xFFFF00FF becoming 0x00FF00FF, and the blend mode set below then
            // leaves them undrawn.
            if ((row[x] & 0xFFFFFF) == 0xFF00FF) {
                row[x] &= 0xFFFFFF;
            }
        }
    }
    SDL_Texture* sprites =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 64, 16);
    SDL_UpdateTexture(sprites, nullptr, sheet.Data(), sheet.Pitch());
    SDL_SetTextureBlendMode(sprites, SDL_BLENDMODE_BLEND);
    // 128 x 48 holds 16 x 6 cells of 8 x 8, one for each character code from 32 to 127.
    SDL_Texture* letters =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 128, 48);
    SDL_SetTextureBlendMode(letters, SDL_BLENDMODE_BLEND);
    for (auto _ : state) {
        SDL_SetRenderTarget(renderer, target);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        const SDL_Rect screen{0, 0, 640, 480};
        SDL_RenderFillRect(renderer, &screen);
        for (int i = 0; i < kSprites; ++i) {
            const SDL_Rect source{(i % 4) * 16, 0, 16, 16};
            const SDL_Rect dest{(i * 37) % 624, (i * 53) % 464, 16, 16};
            if (i % 10 == 0) {
                // Modulation stays on the texture until changed, so both branches set it. Each
                // channel is scaled by its value over 255; a green of 80 becomes about 60.
                SDL_SetTextureColorMod(sprites, 255, 192, 192);
            } else {
                SDL_SetTextureColorMod(sprites, 255, 255, 255);
            }
            SDL_RenderCopy(renderer, sprites, &source, &dest);
        }
        SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
        SDL_RenderDrawLine(renderer, 328, 400, 123, 17);
        SDL_SetTextureColorMod(letters, 0, 255, 0);
        for (int line = 0; line < 3; ++line) {
            const int length = static_cast<int>(SDL_strlen(kLines[line]));
            // Letters are 8 pixels wide, so half a line is 4 per letter: the 12 letters of the
            // first line start at 320 - 48 = 272.
            int x = 320 - length * 4;
            for (int c = 0; c < length; ++c, x += 8) {
                // The cell follows from the character code: 'S' is 83, giving index 51, column 3
                // and row 3, so its source starts at (24, 24).
                const int index = kLines[line][c] - 32;
                const SDL_Rect source{(index % 16) * 8, (index / 16) * 8, 8, 8};
                const SDL_Rect dest{x, 2 + line * 200, 8, 8};
                SDL_RenderCopy(renderer, letters, &source, &dest);
            }
        }
        // Drawing has to return to the window before the finished target can be copied there and
        // presented.
        SDL_SetRenderTarget(renderer, nullptr);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, target, nullptr, &screen);
        SDL_RenderPresent(renderer);
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // Textures go before their renderer, because destroying the renderer also frees the textures
    // that belong to it.
    SDL_DestroyTexture(letters);
    SDL_DestroyTexture(sprites);
    SDL_DestroyTexture(target);
    SDL_DestroyRenderer(renderer);
}

}  // namespace

// Wall time is used, so the fps rates include time spent waiting as well as processor time.
BENCHMARK(BM_FrameRawSdl)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_FrameGfxMain)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_FrameGfxBasic)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_DrawOnlyGfxBasic)->Unit(benchmark::kMicrosecond)->UseRealTime();
