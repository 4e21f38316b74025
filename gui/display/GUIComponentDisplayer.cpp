// CGUIComponentDisplayer: the renderer it draws with, and the process-wide instance.
#include "gui/display/GUIComponentDisplayer.h"

#include <memory>

#include "core/Environment.h"
#include "plugins/contracts/X2dRenderer.h"

namespace Tamb::Gui {

CGUIComponentDisplayer::CGUIComponentDisplayer() {
    // The base published this displayer before this part existed, so the renderer that is
    // already there is taken here.
    if (IEnvironment* environment = GetEnvironment()) {
        OnServiceAdded("Renderer", environment->GetService("Renderer"));
    }
}

CGUIComponentDisplayer::~CGUIComponentDisplayer() {
    renderer_ = nullptr;
}

void CGUIComponentDisplayer::OnServiceAdded(const std::string& name, IService* service) {
    if (name == "Renderer" && service != nullptr) {
        // The service published as "Renderer" is the renderer object itself.
        renderer_ = static_cast<Vantor::X2dRenderer*>(service);
        return;
    }
    ComponentDisplayerBase::OnServiceAdded(name, service);
}

void CGUIComponentDisplayer::OnServiceRemoved(const std::string& name, IService* service) {
    if (name == "Renderer" && service == renderer_) {
        renderer_ = nullptr;
    }
    ComponentDisplayerBase::OnServiceRemoved(name, service);
}

void CGUIComponentDisplayer::OnInit() {
    ComponentDisplayerBase::OnInit();
    if (IEnvironment* environment = GetEnvironment()) {
        OnServiceAdded("Renderer", environment->GetService("Renderer"));
    }
}

CGUIComponentDisplayer& GuiDisplayer() {
    static const auto displayer = std::make_unique<CGUIComponentDisplayer>();
    return *displayer;
}

}  // namespace Tamb::Gui
