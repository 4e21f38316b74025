/*
 * Provides the session, the test picture and the picture comparison that the renderer tests share.
 * A session makes sure SDL video is running, opens a window, takes the plug-in from a cache and
 * initialises it; its destructor undoes this in turn. Because the cache gives out one renderer
 * object per name, two sessions on the same plug-in must not overlap. CompareRenderers accepts
 * small colour differences and writes both pictures to disk when larger ones remain.
 */
#include "tests/plugins/renderers/RendererFixture.h"

#include <cstdlib>
#include <map>

#include "graphics/formats/FormatTGA.h"
#include "graphics/formats/ImageFormatManager.h"
#include "tests/support/TestSupport.h"

namespace RendererTest {

Vantor::X2dRenderer* Renderer(const std::string& name) {
    static std::map<std::string, std::unique_ptr<PluginTest::LoadedPlugin<Vantor::X2dRenderer>>>
        loaded;
    // Creates an empty slot on first use. The library stays loaded while the map lives, so a later
    // session gets the same object and only Init and Release separate the tests.
    auto& slot = loaded[name];
    if (!slot) {
        slot = std::make_unique<PluginTest::LoadedPlugin<Vantor::X2dRenderer>>(name);
    }
    return slot->get();
}

namespace {

// Keep video loaded for the whole program, and the GL library once the accelerated renderer
// has used it, as the engine does: unloading Mesa between tests would hide its own
// allocations from the leak checker's suppressions. The basic renderer never loads it.
bool KeepVideoLoaded(const std::string& plugin) {
    // Initialised once and not paired with a quit here, which keeps SDL's reference count above
    // zero between sessions.
    static const bool video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    static bool gl = false;
    // The flag stops a second load once one has succeeded; after a failure the next gfxmain
    // session tries again.
    if (video && !gl && plugin == "gfxmain") {
        gl = SDL_GL_LoadLibrary(nullptr) == 0;
    }
    return video;
}

}  // namespace

// videoKept_ is declared first in the class, so video is running before window_ is created. The
// order of the members matters, not that of this list.
Session::Session(const std::string& plugin, int windowW, int windowH)
    : videoKept_(KeepVideoLoaded(plugin)), window_(windowW, windowH), renderer_(Renderer(plugin)) {
    environment_.SetService("ImageLoader", &Tamb::Graphic::ImageFormatManager::Instance());
    // The checks short-circuit, so Init runs only with a renderer and a window. The drawing size
    // is 640 x 480 whatever the window size.
    ready_ = renderer_ != nullptr && window_.Handle() != nullptr &&
             renderer_->Init(640, 480, 16, window_.Handle(), false, &environment_);
}

// The renderer goes first, while the window and the environment it was given still exist; the
// members are destroyed after this body.
Session::~Session() {
    if (renderer_ != nullptr) {
        renderer_->Release();
    }
    environment_.RemoveService("ImageLoader");
}

// Drops the alpha byte, so tests compare with plain RRGGBB values.
std::uint32_t Session::Pixel(int x, int y) {
    return renderer_->GetPixel(x, y) & 0x00FFFFFFu;
}

ImageData MakeSheet() {
    ImageData sheet;
    sheet.CreateData(32, 16, ImageFormat::A8R8G8B8, 0);
    for (int y = 0; y < 16; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(sheet.Row(y));
        for (int x = 0; x < 16; ++x) {
            std::uint32_t c;
            // Tested first, so the border wins where the cross meets it: (0, 7) is magenta, not
            // white.
            if (x == 0 || y == 0 || x == 15 || y == 15) {
                c = 0xFFFF00FF;
            } else if (x == 7 || y == 7) {
                c = 0xFFFFFFFF;
            } else if (y < 7) {
                c = x < 7 ? 0xFFFF0000 : 0xFF00FF00;
            } else {
                c = x < 7 ? 0xFF0000FF : 0xFF808080;
            }
            row[x] = c;
        }
        for (int x = 16; x < 32; ++x) {
            // Runs from 0 at (16, 0) to 15 * 16 + 15 = 255 at (31, 15), each grey once, so a
            // colour read back tells which sheet pixel was drawn. (24, 8) holds 136, or 0x88.
            const std::uint32_t g = static_cast<std::uint32_t>(y * 16 + (x - 16));
            row[x] = 0xFF000000u | (g << 16) | (g << 8) | g;
        }
    }
    return sheet;
}

void WriteImage(const std::string& name, const ImageData& image) {
    const std::string folder = VantorTest::MakeScratchDir("renderer-images");
    const auto rgb = image.ConvertTo(ImageFormat::R8G8B8);
    Tamb::Graphic::CFormatTGA tga;
    // The name is appended directly, so the folder must end in a separator. A failed conversion or
    // save prints nothing and does not fail the test.
    if (rgb && tga.SaveImage(folder + name + ".tga", rgb.get(), nullptr)) {
        std::printf("wrote %s%s.tga\n", folder.c_str(), name.c_str());
    }
}

int CompareRenderers(const std::string& name, const ImageData& accelerated,
                     const ImageData& software) {
    if (accelerated.Width() != software.Width() || accelerated.Height() != software.Height()) {
        ADD_FAILURE() << name << ": sizes differ";
        // Negative, so it cannot be mistaken for a count of pixels; a caller has to test for 0,
        // not for a small number.
        return -1;
    }
    // Five bits step by 255 / 31, about 8.2, and six bits by 255 / 63, about 4.05. Rounded with a
    // little room that gives 9 and 5. The order follows the shift below, blue lowest.
    const int tolerance[3] = {9, 5, 9};  // blue, green, red
    int differing = 0;
    for (int y = 0; y < accelerated.Height(); ++y) {
        for (int x = 0; x < accelerated.Width(); ++x) {
            const std::uint32_t a = accelerated.GetPixel(x, y);
            const std::uint32_t b = software.GetPixel(x, y);
            for (int c = 0; c < 3; ++c) {
                const int va = static_cast<int>((a >> (8 * c)) & 0xFF);
                const int vb = static_cast<int>((b >> (8 * c)) & 0xFF);
                if (std::abs(va - vb) > tolerance[c]) {
                    // Ten messages at most, so a wholly wrong picture does not flood the log;
                    // counting goes on.
                    if (differing < 10) {
                        ADD_FAILURE() << name << ": pixel " << x << "," << y << ": gfxmain "
                                      << std::hex << a << ", gfxbasic " << b << std::dec;
                    }
                    ++differing;
                    // Leaves the channel loop, so a pixel counts once even if all its channels
                    // differ.
                    break;
                }
            }
        }
    }
    if (differing > 0) {
        WriteImage(name + "-gfxmain", accelerated);
        WriteImage(name + "-gfxbasic", software);
    }
    return differing;
}

}  // namespace RendererTest
