// The GUI displayer: the root of the component tree and the GUI's face to the rest of the
// engine, published as the service "GUI".
//
// - It is the registry of component classes (a CCloneFactory): a control registers its class
//   by name and GUI documents name it in their "Class" attribute (ComponentFromXML).
// - It listens to the input plug-in ("Input") and turns device input into component events,
//   with keyboard focus, Tab / Shift+Tab and arrow-key navigation; and to the window frame
//   ("WindowFrame"), whose size changes it passes to every component.
// - It keeps the system colour table, 17 default frame sections and the default font
//   ("GUI.Default" from the asset loader) that every new CGUIComponent takes.
// - The concrete displayer (GUIComponentDisplayer.h) draws the tree through the renderer with
//   a clip stack.
//
// The displayer owns its top-level components like any container. Application code receives
// their posted output events by adding an EventListener<COutputEvent> to the displayer.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/CloneFactory.h"
#include "core/Delegate.h"
#include "core/EventRecords.h"
#include "core/Service.h"
#include "gui/ComponentContainer.h"
#include "gui/display/GuiSection.h"
#include "plugins/contracts/IFont.h"

namespace Tamb::Strings {
class XMLElement;
}

namespace Vantor {
class XInput;
}
namespace Vantor::Asset {
class IAssetLoader;
}

namespace Tamb::Gui {

class CComponent;

// Called for every component built from a document element: (element, component).
using XMLLoadHook = Tamb::Delegate<const Strings::XMLElement&, CComponent*>;
// Called when the displayer gets the asset project ("AssetLoader.AssetsLoaded"), after it took
// its default font, so parts of the GUI can read their look from it.
using AssetsHook = Tamb::Delegate<Vantor::Asset::IAssetLoader&>;

// Everything of the displayer that does not depend on the component type it builds.
class ComponentDisplayerBase : public CComponentContainer,
                               public CCloneFactory,
                               public EventListener<tInputEvent>,
                               public Service::Service,
                               public EventListener<tRenderFrameEvent> {
public:
    static constexpr int kColourCount = 34;
    static constexpr int kSectionCount = 17;

    // Publishes itself as "GUI" in the global environment.
    ComponentDisplayerBase();
    ~ComponentDisplayerBase() override;

    using CComponentContainer::HandleEvent;
    bool HandleEvent(const tInputEvent& event) override;
    bool HandleEvent(const tRenderFrameEvent& event) override;
    using EventListener<COutputEvent>::ProcessEvents;

    // Service side.
    bool OnNotify(const std::string& message, IService* sender) override;
    void OnServiceAdded(const std::string& name, IService* service) override;
    void OnServiceRemoved(const std::string& name, IService* service) override;
    void OnInit() override;
    void OnExit() override;

    bool ProcessEvent(const CComponentEvent& event) override;
    // Only an undeleted component of this tree, or none, can have the focus.
    void SetFocus(CComponent* component) override;
    CComponent* GetFocus() const override { return focus_; }

    virtual void SetClipRect(int x, int y, int width, int height) = 0;
    virtual void SetOrigin(int x, int y) = 0;
    virtual void SaveClip() = 0;
    virtual void PushClip(int x, int y, int width, int height, int originX, int originY);
    virtual void PopClip();
    virtual void GetClip(int& x, int& y, int& width, int& height, int& originX, int& originY) const;
    virtual CComponent* CloseComponentByID(std::int32_t id);
    virtual void CloseComponent(CComponent* component);
    virtual void DrawContent(CComponent* component) = 0;
    virtual void DrawComponent(CComponent* component, int originX, int originY, int clipX,
                               int clipY, int clipWidth, int clipHeight);
    virtual void DisplayComponents(CComponentContainer* container);
    // Destroys the components marked deleted at the top level (and with them their subtrees).
    virtual void PurgeDeleted();

    CComponent* FindComponent(std::int32_t id) const { return FindById(id); }

    // Builds a component subtree from a document element; none for an element without a known
    // "Class". The caller owns the result until it adds it to a parent.
    std::unique_ptr<CComponent> ComponentFromXML(const Strings::XMLElement* element);
    void AddXMLLoadHook(const XMLLoadHook& hook);
    void RemoveXMLLoadHook(const XMLLoadHook& hook);
    void AddAssetsHook(const AssetsHook& hook);
    void RemoveAssetsHook(const AssetsHook& hook);

    std::uint32_t GetColour(int index) const;
    void SetColour(int index, std::uint32_t value);
    const std::array<std::uint32_t, kColourCount>& Colours() const { return colours_; }
    void SetDefaultSection(int index, const Vantor::ImageSection& section, std::uint32_t colourKey);
    const std::array<tGuiSection, kSectionCount>& DefaultSections() const { return sections_; }
    // The font new components take (refreshed after a renderer switch, see DefaultFont.cpp).
    Interface::IFont* GetDefaultFont();
    void SetDefaultFont(Interface::IFont* font);
    float GetElapsed() const { return elapsed_; }
    Vantor::XInput* GetInputService() const { return input_; }
    bool IsClipEmpty() const { return clipEmpty_; }

    // The arrow-key choice from `current` among the container's descendants (scan codes 200,
    // 203, 205, 208); `current` when no candidate lies within 45 degrees.
    CComponent* ArrowNavigation(const CComponentContainer* container, CComponent* current,
                                std::uint32_t key) const;

protected:
    bool clipEmpty_ = false;

private:
    bool HandleFocusKeys(const CComponentEvent& event, bool& handled);
    void SplitMouseButtons(const CComponentEvent& event);
    void AttachInput(IService* service);
    void DetachInput();
    void AttachFrame(IService* service);
    void DetachFrame();
    bool TakeFontFrom(IService* assetLoader);
    void ReplaceDefaultFont(Interface::IFont* font);

    std::vector<XMLLoadHook> loadHooks_;
    std::vector<AssetsHook> assetsHooks_;
    std::vector<Rect> clipStack_;
    std::vector<Point> originStack_;
    float elapsed_ = 0.0f;
    Interface::IFont* defaultFont_ = nullptr;
    Vantor::XInput* input_ = nullptr;
    IEventProducer<tRenderFrameEvent>* frame_ = nullptr;
    CComponent* focus_ = nullptr;
    std::array<std::uint32_t, kColourCount> colours_{};
    std::array<tGuiSection, kSectionCount> sections_{};
    // The default font came from the asset loader and must follow renderer switches.
    bool fontFromAssets_ = false;
    bool fontStale_ = false;
};

// The displayer of components of type TComponent.
template <class TComponent>
class CAbstractComponentDisplayer : public ComponentDisplayerBase {
public:
    // A new component of a registered class, when it is a TComponent.
    std::unique_ptr<TComponent> CreateComponent(const std::string& className) {
        std::unique_ptr<ICloneAble> made = Create(className);
        auto* typed = dynamic_cast<TComponent*>(made.get());
        if (typed == nullptr) {
            return nullptr;
        }
        made.release();
        return std::unique_ptr<TComponent>(typed);
    }
};

}  // namespace Tamb::Gui
