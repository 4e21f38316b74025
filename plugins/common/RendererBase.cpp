// RendererBase: the part of both renderer plug-ins that does not depend on how pixels reach the
// screen: the device's life (open, release, restore), frames, the window mode, clearing, and
// reading the picture back. Textures and fonts are in RendererTextures.cpp, clipping and the
// drawing calls in RendererDrawing.cpp; a back end supplies the Device* operations.
#include "plugins/common/RendererBase.h"

#include <algorithm>

#include "core/DebugOutput.h"
#include "graphics/formats/FormatTGA.h"
#include "platform/NativeWindow.h"
#include "plugins/common/RendererAssets.h"

namespace Vantor::Plugin {
namespace {

// Runs the device's life and the frame cycle on top of the Device* operations a back end supplies.
// Init must succeed first: it opens the device, resets the drawing state and builds the assets,
// and Release undoes this. A frame then runs BeginFrame, drawing, EndFrame, Present. ReleaseDevice
// and RestoreDevice close and reopen only the device, keeping the window, size and texture records
// between them. deviceOpen_ is the shared guard that lets calls without a device return early.
constexpr int kMaxTextureSide = 8192;

}  // namespace

RendererBase::RendererBase() = default;

// Defined here, not in the header, because destroying assets_ needs the complete RendererAssets
// type, which the header only forward declares.
RendererBase::~RendererBase() = default;

int RendererBase::GetMaxTextureSize() const {
    return kMaxTextureSide;
}

bool RendererBase::Init(int width, int height, int depth, Platform::HWND window, bool fullScreen,
                        Tamb::IEnvironment* environment) {
    // A second Init starts from nothing: the earlier device, textures, fonts and assets go first,
    // even if the new arguments are then refused.
    Release();
    auto* sdlWindow = static_cast<SDL_Window*>(Platform::NativeWindowOf(window));
    if (sdlWindow == nullptr || width <= 0 || height <= 0) {
        DebugPrint("%s: no window to draw in", GetRendererName());
        return false;
    }
    video_ = SdlSubsystem(SDL_INIT_VIDEO);
    if (!video_.Ok()) {
        DebugPrint("%s: no video (%s)", GetRendererName(), SDL_GetError());
        return false;
    }
    if (!DeviceOpen(sdlWindow, width, height)) {
        video_.Reset();
        return false;
    }
    environment_ = environment;
    window_ = sdlWindow;
    windowMode_ = WindowMode(sdlWindow);
    width_ = width;
    height_ = height;
    depth_ = depth;
    deviceOpen_ = true;
    clip_ = tClipRect{0, 0, width, height, 0, 1.0f};
    clipSet_ = false;
    origin_ = {};
    blendMode_ = kBlendNormal;
    fadeColour_ = 0;
    frameCount_ = 0;
    ApplyClip();
    if (fullScreen) {
        windowMode_.SetFullScreen(true);
    }
    // Assets come last because building them calls back into this renderer, which needs the open
    // device and the state set above.
    assets_ = std::make_unique<RendererAssets>();
    assets_->Build(environment, *this);
    return true;
}

// The order matters: assets clear their parked values while the fonts and textures behind them
// still exist, and the device closes only after its textures are gone.
void RendererBase::CloseAll() {
    if (assets_) {
        assets_->Release();
        assets_.reset();
    }
    fonts_.clear();
    textures_.clear();
    if (deviceOpen_) {
        DeviceClose();
        deviceOpen_ = false;
    }
}

void RendererBase::Release() {
    CloseAll();
    window_ = nullptr;
    windowMode_ = WindowMode();
    environment_ = nullptr;
    video_.Reset();
}

// Textures drop their device copies before the device closes. The records stay in textures_, so
// pointers held by callers remain valid for RestoreDevice.
void RendererBase::ReleaseDevice() {
    if (!deviceOpen_) {
        return;
    }
    DeviceDropTextures();
    DeviceClose();
    deviceOpen_ = false;
}

bool RendererBase::RestoreDevice() {
    if (deviceOpen_) {
        return true;
    }
    if (window_ == nullptr || !DeviceOpen(window_, width_, height_)) {
        return false;
    }
    deviceOpen_ = true;
    ApplyClip();
    return true;
}

bool RendererBase::BeginFrame() {
    if (!deviceOpen_ || !DeviceBegin()) {
        return false;
    }
    inFrame_ = true;
    drawCalls_ = 0;
    ApplyClip();
    return true;
}

void RendererBase::EndFrame() {
    if (!deviceOpen_) {
        return;
    }
    // The top byte of the fade colour is its strength, so 0x80000000 darkens the picture by about
    // half and 0x00FFFFFF does nothing. The fade covers the whole screen in normal blending,
    // whatever clip and mode the frame left behind; both are put back afterwards.
    if ((fadeColour_ >> 24) != 0) {
        const int mode = blendMode_;
        blendMode_ = kBlendNormal;
        DeviceSetClip({0, 0, width_, height_});
        DeviceFill({0, 0, width_, height_}, fadeColour_);
        blendMode_ = mode;
        ApplyClip();
    }
    DeviceEnd();
    inFrame_ = false;
}

void RendererBase::Present(const Platform::RECT* /*source*/, const Platform::RECT* /*target*/) {
    if (!deviceOpen_) {
        return;
    }
    DevicePresent();
    ++frameCount_;
}

bool RendererBase::ToggleFullScreen() {
    return windowMode_.Toggle();
}

bool RendererBase::SetFullScreen(bool on) {
    return windowMode_.SetFullScreen(on);
}

bool RendererBase::IsFullScreen() const {
    return windowMode_.IsFullScreen();
}

void RendererBase::GetOutputSize(int& width, int& height) const {
    width = height = 0;
    if (window_ != nullptr) {
        SDL_GetWindowSizeInPixels(window_, &width, &height);
    }
}

void RendererBase::ClearScreen() {
    if (!deviceOpen_) {
        return;
    }
    const int mode = blendMode_;
    blendMode_ = kBlendNormal;
    DeviceSetClip({0, 0, width_, height_});
    // Forcing alpha to 255 makes DeviceFill replace the old pixels instead of blending with them.
    DeviceFill({0, 0, width_, height_}, clearColour_ | 0xFF000000u);
    blendMode_ = mode;
    ApplyClip();
    CountDraw();
}

bool RendererBase::CaptureScreen(ImageData& target) {
    return deviceOpen_ && DeviceCapture(target);
}

// Each call captures the whole screen to read one pixel, so use CaptureScreen for many. Outside
// the screen, or without a capture, the result is 0.
std::uint32_t RendererBase::GetPixel(int x, int y) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return 0;
    }
    ImageData frame;
    if (!CaptureScreen(frame)) {
        return 0;
    }
    return frame.GetPixel(x, y);
}

bool RendererBase::SetLogicalSize(int width, int height) {
    if (!deviceOpen_ || width <= 0 || height <= 0) {
        return false;
    }
    if (width == width_ && height == height_) {
        return true;
    }
    // The device is opened at a fixed size, so a new size means closing and reopening it. width_,
    // height_ and the clip change only once that has worked, which lets the failure path reopen
    // with the old values.
    DeviceDropTextures();
    DeviceClose();
    deviceOpen_ = false;
    if (!DeviceOpen(window_, width, height)) {
        // Back to the size that worked.
        deviceOpen_ = DeviceOpen(window_, width_, height_);
        ApplyClip();
        return false;
    }
    deviceOpen_ = true;
    width_ = width;
    height_ = height;
    clip_ = tClipRect{0, 0, width, height, 0, 1.0f};
    clipSet_ = false;
    ApplyClip();
    return true;
}

bool RendererBase::SaveScreenshot(const char* fileName) {
    if (fileName == nullptr || *fileName == '\0') {
        return false;
    }
    ImageData frame;
    if (!CaptureScreen(frame)) {
        DebugPrint("%s: no screen to save", GetRendererName());
        return false;
    }
    const std::unique_ptr<ImageData> rgb = frame.ConvertTo(ImageFormat::R8G8B8);
    // The engine's own TGA writer: the image loader service picks the file type by pixel
    // format, which would put BMP bytes into a .tga file.
    Tamb::Graphic::CFormatTGA tga;
    if (!rgb || !tga.SaveImage(fileName, rgb.get(), nullptr)) {
        DebugPrint("%s: cannot write screenshot %s", GetRendererName(), fileName);
        return false;
    }
    return true;
}

}  // namespace Vantor::Plugin
