// CXFrameApp2d: loading the renderer and the plug-ins with their defaults and fallbacks (see
// XFrameApp2d.h and Framework.h).
#include "app/XFrameApp2d.h"

#include "app/Configuration.h"
#include "core/Environment.h"
#include "platform/Gdi.h"

namespace Tamb::Gamebase {

void CXFrameApp2d::UnloadRenderer() {
    Tamb::Service::GlobalEnvironment().RemoveService("Renderer");
    if (renderer_ != nullptr) {
        // The console font belongs to the renderer and goes with it.
        consoleFont_ = nullptr;
        renderer_->Release();
        renderer_ = nullptr;
    }
    rendererLibrary_.reset();
}

bool CXFrameApp2d::LoadRenderer(const std::string& fileName) {
    UnloadRenderer();
    if (!fileName.empty()) {
        Platform::ModulePtr library;
        auto* candidate = static_cast<Vantor::X2dRenderer*>(
            LoadPluginLibrary(fileName, Vantor::PluginKind::Renderer, &library));
        if (candidate != nullptr) {
            renderer_ = candidate;
            rendererLibrary_ = std::move(library);
            Tamb::Service::GlobalEnvironment().SetService("Renderer", renderer_);
            // The GDI stand-in gives the window up so the plug-in can put its renderer on it.
            if (GetWindow() != nullptr) {
                Platform::ReleaseDrawing(GetWindow());
            }
            if (renderer_->Init(width_, height_, depth_, GetWindow(), windowed_ == 0,
                                &Tamb::Service::GlobalEnvironment())) {
                SendFrameworkEvent(tXFrameEvent::kRendererChanged);
                return true;
            }
            UnloadRenderer();
        }
    }
    SendFrameworkEvent(tXFrameEvent::kRendererChanged);
    return false;
}

void CXFrameApp2d::LoadPlugins() {
    const VantorConfig config = ReadVantorConfig(ConfigFile());
    if (config.loaded) {
        if (config.windowed) {
            windowed_ = *config.windowed ? 1 : 0;
        }
        if (config.sound) {
            soundName_ = *config.sound;
            LoadSound(soundName_);
        }
        if (config.music) {
            musicName_ = *config.music;
            LoadMusic(musicName_);
        }
    }
    if (renderer_ == nullptr) {
        if (accelerated_ != 0 && !LoadRenderer("gfxmain.dll")) {
            accelerated_ = 0;
        }
        if (accelerated_ == 0 && !LoadRenderer("gfxbasic.dll")) {
            return;
        }
    }
    if (sound_ == nullptr || forceDefaultSound_ != 0) {
        LoadSound("sfxmain.dll");
    }
    if (input_ == nullptr) {
        LoadInput(inputName_.empty() ? std::string("ctlmain.dll") : inputName_);
    }
    if (music_ == nullptr) {
        LoadMusic("tunemain.dll");
        if (music_ == nullptr) {
            LoadMusic("tunestream.dll");
        }
    }
}

void CXFrameApp2d::UnloadPlugins() {
    UnloadRenderer();
    Framework::UnloadPlugins();
}

}  // namespace Tamb::Gamebase
