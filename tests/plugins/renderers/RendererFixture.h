// Shared set-up of the renderer tests: a headless window, an environment with the image
// loader, the renderer plug-in initialised on it, and small pictures to draw.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/Environment.h"
#include "graphics/ImageData.h"
#include "plugins/contracts/X2dRenderer.h"
#include "tests/plugins/PluginHarness.h"

namespace RendererTest {

using Tamb::Graphic::ImageData;
using Tamb::Graphic::ImageFormat;

// Each plug-in library is loaded once per test program.
Vantor::X2dRenderer* Renderer(const std::string& name);

class Session {
public:
    explicit Session(const std::string& plugin, int windowW = 640, int windowH = 480);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bool Ready() const { return ready_; }
    Vantor::X2dRenderer& R() { return *renderer_; }
    Tamb::Service::Environment& Env() { return environment_; }
    PluginTest::TestWindow& Window() { return window_; }

    // Begin, clear to black, draw, end, present.
    template <class Draw>
    void Frame(Draw draw) {
        ASSERT_TRUE(renderer_->BeginFrame());
        renderer_->FillRect(0, 0, 640, 480, 0xFF000000u);
        draw(*renderer_);
        renderer_->EndFrame();
        renderer_->Present(nullptr, nullptr);
    }
    std::uint32_t Pixel(int x, int y);

private:
    bool videoKept_;
    PluginTest::TestWindow window_;
    Tamb::Service::Environment environment_;
    Vantor::X2dRenderer* renderer_ = nullptr;
    bool ready_ = false;
};

// A 32 x 16 A8R8G8B8 sheet: left half a 16 x 16 sprite (magenta key border, white cross,
// red / green / blue quarters), right half a vertical grey ramp.
ImageData MakeSheet();

// Writes the image beside the test log (for failed comparisons).
void WriteImage(const std::string& name, const ImageData& image);

// Compares the two renderers' pictures within one step of 16-bit colour (5-bit red and blue,
// 6-bit green, plus rounding); reports the first few differing pixels as test failures and, when
// any differ, writes both pictures as <name>-gfxmain and <name>-gfxbasic. Returns the count.
int CompareRenderers(const std::string& name, const ImageData& accelerated,
                     const ImageData& software);

}  // namespace RendererTest
