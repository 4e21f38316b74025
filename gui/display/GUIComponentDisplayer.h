// CGUIComponentDisplayer: the displayer of CGUIComponents that draws through the renderer
// (the "Renderer" service, followed as it comes and goes, or one handed over with SetRenderer).
// Without a renderer every drawing operation does nothing.
//
// GuiDisplayer() is the one displayer of the process: built on first use (the application
// frame calls it right after creating its main window) and destroyed at process exit. Whoever
// wants the GUI drawn calls DisplayComponents(&GuiDisplayer()) between the renderer's
// BeginFrame and EndFrame.
#pragma once

#include "gui/display/ComponentDisplayer.h"
#include "gui/display/GUIComponent.h"

namespace Tamb::Gui {

class CGUIComponentDisplayer : public CAbstractComponentDisplayer<CGUIComponent> {
public:
    CGUIComponentDisplayer();
    ~CGUIComponentDisplayer() override;

    void SetClipRect(int x, int y, int width, int height) override;
    void SetOrigin(int x, int y) override;
    void SaveClip() override;
    void DrawContent(CComponent* component) override;

    void OnServiceAdded(const std::string& name, IService* service) override;
    void OnServiceRemoved(const std::string& name, IService* service) override;
    void OnInit() override;

    Vantor::X2dRenderer* GetRenderer() const { return renderer_; }
    void SetRenderer(Vantor::X2dRenderer* renderer) { renderer_ = renderer; }

private:
    Vantor::X2dRenderer* renderer_ = nullptr;
};

// The process-wide displayer, built on first use.
CGUIComponentDisplayer& GuiDisplayer();

}  // namespace Tamb::Gui
