// CXFrameApp2d: loading the renderer and the plug-ins with their defaults and fallbacks (see
// XFrameApp2d.h and Framework.h).
#include "app/XFrameApp2d.h"

#include <algorithm>
#include "app/Configuration.h"
#include "core/DebugOutput.h"
#include "core/Environment.h"

#include "platform/Gdi.h"
#include "platform/Window.h"

namespace Tamb::Gamebase {

void CXFrameApp2d::UnloadRenderer() {
    // The service entry is removed before the object is released, so a lookup by name cannot
    // return a renderer that is being destroyed.
    Tamb::Service::GlobalEnvironment().RemoveService("Renderer");
    if (renderer_ != nullptr) {
        // The console font belongs to the renderer and goes with it.
        consoleFont_ = nullptr;
        renderer_->Release();
        renderer_ = nullptr;
    }
    // The library must outlive Release, because the renderer's code lives in it.
    rendererLibrary_.reset();
}

// The present renderer is dropped before the new one is tried, so a failure leaves renderer_ null
// rather than restoring the old one. Listeners get kRendererChanged in both cases and have to cope
// with having no renderer.
bool CXFrameApp2d::LoadRenderer(const std::string& fileName) {
    UnloadRenderer();
    if (!fileName.empty()) {
        Platform::ModulePtr library;
        auto* candidate = static_cast<Vantor::X2dRenderer*>(
            LoadPluginLibrary(fileName, Vantor::PluginKind::Renderer, &library));
        if (candidate != nullptr) {
            renderer_ = candidate;
            rendererLibrary_ = std::move(library);
            // The renderer is published before Init, which also receives the environment that now
            // lists it. If Init fails, UnloadRenderer withdraws the entry again.
            Tamb::Service::GlobalEnvironment().SetService("Renderer", renderer_);
            // The GDI stand-in gives the window up so the plug-in can put its renderer on it.
            if (GetWindow() != nullptr) {
                Platform::ReleaseDrawing(GetWindow());
            }
            // Catches debug output while Init runs, so that its last message can be quoted in the
            // fault text.
            Debug::CaptureScope capture;
            if (renderer_->Init(width_, height_, depth_, GetWindow(), windowed_ == 0,
                                &Tamb::Service::GlobalEnvironment())) {
                SendFrameworkEvent(tXFrameEvent::kRendererChanged);
                return true;
            }
            NotePluginFault(fileName, capture.Last().empty()
                                          ? std::string("could not start")
                                          : "could not start (" + capture.Last() + ")");
            UnloadRenderer();
        }
    }
    SendFrameworkEvent(tXFrameEvent::kRendererChanged);
    return false;
}

// Settings are applied in rising priority: the configuration file, then the player's own.
// Components still missing are then loaded with defaults. Without a renderer the method returns
// early, leaving input and music untried, and Create reports the failure by testing renderer_.
void CXFrameApp2d::LoadPlugins() {
    const VantorConfig config = ReadVantorConfig(ConfigFile());
    if (config.loaded) {
        if (config.windowed) {
            windowed_ = *config.windowed ? 1 : 0;
        }
        if (config.sound) {
            // Sound and music from the file are loaded right away, whereas the input name is only
            // noted and used further down.
            soundName_ = *config.sound;
            LoadSound(soundName_);
        }
        if (config.music) {
            musicName_ = *config.music;
            LoadMusic(musicName_);
        }
        // An input library chosen by the program (command line) wins over the file's.
        if (config.input && inputName_.empty()) {
            inputName_ = *config.input;
        }
    }
    ApplyPlayerSettings();
    if (renderer_ == nullptr) {
        rendererFaults_.clear();
        if (accelerated_ != 0 && !LoadRenderer("gfxmain.dll")) {
            // The fault is saved before the second attempt can replace it. Clearing accelerated_
            // then makes the next test try the basic renderer, and if that fails too, both reasons
            // are joined with "; ".
            rendererFaults_ = LastPluginFault();
            accelerated_ = 0;
        }
        if (accelerated_ == 0 && !LoadRenderer("gfxbasic.dll")) {
            rendererFaults_ += (rendererFaults_.empty() ? "" : "; ") + LastPluginFault();
            return;
        }
    }
    // The force flag loads the default even when the configured sound plug-in is already in place.
    if (sound_ == nullptr || forceDefaultSound_ != 0) {
        LoadSound("sfxmain.dll");
    }
    if (input_ == nullptr) {
        const std::string wanted = inputName_.empty() ? std::string("ctlmain.dll") : inputName_;
        if (LoadInput(wanted) == nullptr &&
            PluginFileName(wanted) != PluginFileName("ctlmain.dll")) {
            DebugWarning("input plug-in %s; using %s", LastPluginFault().c_str(),
                         PluginFileName("ctlmain.dll").c_str());
            LoadInput("ctlmain.dll");
        }
        if (input_ == nullptr) {
            DebugError("no input plug-in could be loaded (%s)", LastPluginFault().c_str());
        }
    }
    if (music_ == nullptr) {
        LoadMusic("tunemain.dll");
        if (music_ == nullptr) {
            LoadMusic("tunestream.dll");
        }
    }
    // The stored volumes reach the components through the registry's change callback.
    if (playerSettings_.FxVolume() != kDefaultFxVolume) {
        SetInteger("FX.Volume", playerSettings_.FxVolume());
    }
    if (playerSettings_.MusicVolume() != kDefaultMusicVolume) {
        SetInteger("Music.Volume", playerSettings_.MusicVolume());
    }
}

// Must run before the renderer is loaded, since windowed_ and accelerated_ decide which one is
// tried and how it starts. A setting the player never stored leaves the present value alone.
void CXFrameApp2d::ApplyPlayerSettings() {
    playerSettings_.Load();
    if (const std::optional<bool> full = playerSettings_.FullScreen()) {
        windowed_ = *full ? 0 : 1;
    }
    // The stored choice counts only if the program has not chosen and no renderer is running. Any
    // text but "accelerated" selects the basic one.
    if (!rendererChosen_ && renderer_ == nullptr && !playerSettings_.Renderer().empty()) {
        accelerated_ = playerSettings_.Renderer() == "accelerated" ? 1 : 0;
    }
    const auto size = playerSettings_.WindowSize();
    if (size && GetWindow() != nullptr) {
        // The stored size is that of the client area, so the frame is added before the window is
        // centred. On a screen 1920 wide, an outer width of 816 gives x = 552; a width of 2000
        // would give -40, which is raised to 0 to keep the left edge visible.
        Platform::RECT outer{0, 0, size->first, size->second};
        Platform::AdjustWindowRectEx(&outer, style_, menu_ != 0, Platform::WS_EX_WINDOWEDGE);
        const int x = (Platform::GetSystemMetrics(Platform::SM_CXSCREEN) - outer.Width()) / 2;
        const int y = (Platform::GetSystemMetrics(Platform::SM_CYSCREEN) - outer.Height()) / 2;
        Platform::SetWindowPos(GetWindow(), nullptr, std::max(x, 0), std::max(y, 0), outer.Width(),
                               outer.Height(), Platform::SWP_NOZORDER);
    }
}

// The renderer is handled by this class, so it is unloaded here before the base class removes the
// other plug-ins.
void CXFrameApp2d::UnloadPlugins() {
    UnloadRenderer();
    Framework::UnloadPlugins();
}

}  // namespace Tamb::Gamebase
