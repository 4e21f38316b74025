// The displayer as a service and a registry: publication, the services it follows, the default
// font, colours and sections, closing and purging, and building components from documents.
#include "gui/display/ComponentDisplayer.h"

#include <algorithm>

#include "assets/AssetTypes.h"
#include "assets/AssetValues.h"
#include "assets/IAssetLoader.h"
#include "core/DebugOutput.h"
#include "core/Environment.h"
#include "foundation/xml/XMLElement.h"
#include "gui/Component.h"
#include "gui/DeliveryScope.h"
#include "gui/display/GUIComponent.h"
#include "gui/display/SystemColours.h"
#include "plugins/contracts/XInput.h"

namespace Tamb::Gui {
namespace {

constexpr const char* kServiceName = "GUI";
constexpr const char* kDefaultFontAsset = "GUI.Default";

}  // namespace

ComponentDisplayerBase::ComponentDisplayerBase() : colours_(SystemColourTable()) {
    Tamb::Service::GlobalEnvironment().SetService(kServiceName, this);
}

ComponentDisplayerBase::~ComponentDisplayerBase() {
    auto& environment = Tamb::Service::GlobalEnvironment();
    // Another displayer may have published itself under the name since; its entry must stay.
    if (environment.GetService(kServiceName) == this) {
        environment.RemoveService(kServiceName);
    }
    // The listeners come off first, so no input or frame event arrives while the tree is being
    // taken down.
    DetachInput();
    DetachFrame();
    // The children die while this is still a displayer, so focus and posted events work.
    DeleteAllComponents(false);
    DestroyChildren();
    focus_ = nullptr;
}

// True means the message was the one handled here, even when it came without a sender.
bool ComponentDisplayerBase::OnNotify(const std::string& message, IService* sender) {
    if (message != "AssetLoader.AssetsLoaded") {
        return false;
    }
    if (sender == nullptr) {
        DebugPrint("CAbstractComponentDisplayer No AssetLoader found");
        return true;
    }
    // The font is replaced before the hooks run, so a hook already sees the new default.
    TakeFontFrom(sender);
    if (auto* loader = dynamic_cast<Vantor::Asset::IAssetLoader*>(sender)) {
        const std::vector<AssetsHook> hooks = assetsHooks_;  // a hook may remove itself
        for (const AssetsHook& hook : hooks) {
            hook(*loader);
        }
    }
    return true;
}

// Catches services published later; OnInit picks up those that are already there.
void ComponentDisplayerBase::OnServiceAdded(const std::string& name, IService* service) {
    if (name == "WindowFrame") {
        AttachFrame(service);
    } else if (name == "Input") {
        AttachInput(service);
    }
}

// Input is detached only if the removed service is the one in use. The renderer's removal drops
// the default font only if it came from the assets; one given to SetDefaultFont stays.
void ComponentDisplayerBase::OnServiceRemoved(const std::string& name, IService* service) {
    if (name == "WindowFrame") {
        DetachFrame();
    } else if (name == "Input" && service == input_) {
        DetachInput();
    } else if (name == "Renderer" && fontFromAssets_) {
        // The renderer's fonts die with it; the asset's font is taken again once a renderer
        // has rebuilt it.
        ReplaceDefaultFont(nullptr);
        fontStale_ = true;
    }
}

void ComponentDisplayerBase::OnInit() {
    IEnvironment* environment = GetEnvironment();
    if (environment == nullptr) {
        return;
    }
    // Either service may be missing here: the attach methods ignore null, and OnServiceAdded
    // attaches it when it appears.
    AttachFrame(environment->GetService("WindowFrame"));
    AttachInput(environment->GetService("Input"));
}

void ComponentDisplayerBase::OnExit() {
    DetachInput();
    DetachFrame();
}

void ComponentDisplayerBase::AttachInput(IService* service) {
    if (service == nullptr) {
        return;
    }
    // Detaching first keeps the listener from being added twice when OnInit and OnServiceAdded
    // both deliver the same service.
    DetachInput();
    // The service published as "Input" is the input plug-in's first interface.
    input_ = static_cast<Vantor::XInput*>(service);
    if (auto* producer = input_->GetEventProducer()) {
        // This class listens to two kinds of event, so the cast names the listener base that is
        // meant. RemoveListener must be given the same one.
        producer->AddListener(static_cast<EventListener<tInputEvent>*>(this));
    }
}

void ComponentDisplayerBase::DetachInput() {
    if (input_ == nullptr) {
        return;
    }
    if (auto* producer = input_->GetEventProducer()) {
        producer->RemoveListener(static_cast<EventListener<tInputEvent>*>(this));
    }
    input_ = nullptr;
}

void ComponentDisplayerBase::AttachFrame(IService* service) {
    auto* producer = dynamic_cast<IEventProducer<tRenderFrameEvent>*>(service);
    // A null service or one that produces no frame events leaves the present connection as it is,
    // since DetachFrame comes after this test.
    if (producer == nullptr) {
        return;
    }
    DetachFrame();
    frame_ = producer;
    frame_->AddListener(static_cast<EventListener<tRenderFrameEvent>*>(this));
}

void ComponentDisplayerBase::DetachFrame() {
    if (frame_ != nullptr) {
        frame_->RemoveListener(static_cast<EventListener<tRenderFrameEvent>*>(this));
        frame_ = nullptr;
    }
}

bool ComponentDisplayerBase::TakeFontFrom(IService* service) {
    auto* loader = dynamic_cast<Vantor::Asset::IAssetLoader*>(service);
    if (loader == nullptr) {
        return false;
    }
    // Set even when the font turns out to be missing: the assets are now the source, and
    // fontStale_ below makes GetDefaultFont try again. Without a loader neither flag changes.
    fontFromAssets_ = true;
    // The value is a pointer carried as an integer, with 0 for an asset that has no value at
    // present. The font inside it is borrowed.
    const auto value = loader->AssetValue(Vantor::Asset::kAssetFont, kDefaultFontAsset);
    Interface::IFont* font =
        value != 0 ? reinterpret_cast<const Vantor::Asset::XFontAssetValue*>(value)->font : nullptr;
    ReplaceDefaultFont(font);
    fontStale_ = font == nullptr;
    return font != nullptr;
}

Interface::IFont* ComponentDisplayerBase::GetDefaultFont() {
    // The retry happens on demand: while the font is stale and a renderer is published, each call
    // asks the loader again, and the first font found ends it. Until then the result can be null.
    if (fontStale_) {
        IEnvironment* environment = GetEnvironment();
        if (environment != nullptr && environment->GetService("Renderer") != nullptr) {
            TakeFontFrom(environment->GetService("AssetLoader"));
        }
    }
    return defaultFont_;
}

void ComponentDisplayerBase::SetDefaultFont(Interface::IFont* font) {
    // Clearing both flags keeps the renderer's removal and GetDefaultFont from replacing the
    // caller's font. The next "AssetLoader.AssetsLoaded" message still takes the asset's font
    // again.
    fontFromAssets_ = false;
    fontStale_ = false;
    ReplaceDefaultFont(font);
}

void ComponentDisplayerBase::ReplaceDefaultFont(Interface::IFont* font) {
    Interface::IFont* old = defaultFont_;
    defaultFont_ = font;
    if (old == font) {
        return;
    }
    // Drawable components that took the default font follow it; others that hold the old font
    // lose it, so nothing keeps a font that is gone.
    std::vector<CComponent*> open(Children().begin(), Children().end());
    // Walks the whole tree with a list in place of recursion; a component's children are added
    // after it has been dealt with.
    while (!open.empty()) {
        CComponent* component = open.back();
        open.pop_back();
        if (auto* drawable = dynamic_cast<CGUIComponent*>(component)) {
            drawable->FollowDefaultFont(old, font);
        } else if (old != nullptr && component->GetFont() == old) {
            // The test for a null old font matters: without it, components that have no font would
            // be given the new default.
            component->SetFont(font);
        }
        open.insert(open.end(), component->Children().begin(), component->Children().end());
    }
}

std::uint32_t ComponentDisplayerBase::GetColour(int index) const {
    // An index out of range reads as 0, and SetColour ignores it.
    return index >= 0 && index < kColourCount ? colours_[static_cast<std::size_t>(index)] : 0;
}

void ComponentDisplayerBase::SetColour(int index, std::uint32_t value) {
    if (index >= 0 && index < kColourCount) {
        colours_[static_cast<std::size_t>(index)] = value;
    }
}

void ComponentDisplayerBase::SetDefaultSection(int index, const Vantor::ImageSection& section,
                                               std::uint32_t colourKey) {
    if (index >= 0 && index < kSectionCount) {
        sections_[static_cast<std::size_t>(index)] = {section, colourKey};
    }
}

CComponent* ComponentDisplayerBase::CloseComponentByID(std::int32_t id) {
    CComponent* component = FindById(id);
    // CloseComponent accepts null, so an id that is not found needs no test here. The component
    // returned has already been closed; use it to see whether the id was found, not to go on
    // working with it.
    CloseComponent(component);
    return component;
}

void ComponentDisplayerBase::CloseComponent(CComponent* component) {
    if (component == nullptr) {
        return;
    }
    DeliveryScope scope;
    // Disabled and hidden before deletion, so it stops taking part at once even if the object is
    // destroyed later.
    component->Enable(false);
    component->SetVisible(false);
    // A component without a parent component is deleted through the displayer itself.
    if (CComponent* parent = component->GetParentComponent()) {
        parent->DeleteComponent(component);
    } else {
        DeleteComponent(component);
    }
}

void ComponentDisplayerBase::PurgeDeleted() {
    DestroyPending();
}

void ComponentDisplayerBase::AddXMLLoadHook(const XMLLoadHook& hook) {
    // An equal hook is kept once, so adding it again does not make it run twice for an element.
    if (std::find(loadHooks_.begin(), loadHooks_.end(), hook) == loadHooks_.end()) {
        loadHooks_.push_back(hook);
    }
}

void ComponentDisplayerBase::RemoveXMLLoadHook(const XMLLoadHook& hook) {
    loadHooks_.erase(std::remove(loadHooks_.begin(), loadHooks_.end(), hook), loadHooks_.end());
}

void ComponentDisplayerBase::AddAssetsHook(const AssetsHook& hook) {
    // This lets RegisterControls run again on the same displayer without the look being read twice
    // per load.
    if (std::find(assetsHooks_.begin(), assetsHooks_.end(), hook) == assetsHooks_.end()) {
        assetsHooks_.push_back(hook);
    }
}

void ComponentDisplayerBase::RemoveAssetsHook(const AssetsHook& hook) {
    assetsHooks_.erase(std::remove(assetsHooks_.begin(), assetsHooks_.end(), hook),
                       assetsHooks_.end());
}

// Builds the component for an element and those for all elements below it, and hands the tree to
// the caller. Null means the top element was missing, had no class or named an unusable one. A
// child that cannot be built is left out together with everything beneath it, and the rest goes
// on.
std::unique_ptr<CComponent> ComponentDisplayerBase::ComponentFromXML(
    const Strings::XMLElement* element) {
    // One component from one element: class, attributes, hooks.
    const auto build = [this](const Strings::XMLElement& from) -> std::unique_ptr<CComponent> {
        const std::string className = from.Attribute("Class");
        if (className.empty()) {
            return nullptr;
        }
        std::unique_ptr<ICloneAble> made = Create(className);
        auto* component = dynamic_cast<CComponent*>(made.get());
        // On failure made still owns whatever was created and destroys it on return.
        if (component == nullptr) {
            DebugPrint("ComponentFromXML: Unregistered class %s", className.c_str());
            return nullptr;
        }
        // Ownership passes from made to owned only once the cast has succeeded, so the object has
        // one owner throughout.
        made.release();
        std::unique_ptr<CComponent> owned(component);
        owned->LoadFromXML(from);
        // Hooks run after the attributes are loaded but before any child is attached. The copy
        // lets a hook add or remove hooks; the change takes effect from the next element.
        const std::vector<XMLLoadHook> hooks = loadHooks_;
        for (const XMLLoadHook& hook : hooks) {
            hook(from, owned.get());
        }
        return owned;
    };
    if (element == nullptr) {
        return nullptr;
    }
    std::unique_ptr<CComponent> top = build(*element);
    if (!top) {
        return nullptr;
    }
    // Depth first without recursion: a child's subtree is complete before it joins its parent.
    struct Frame {
        const Strings::XMLElement* element;
        CComponent* component;
        std::unique_ptr<CComponent> owned;  // none for the top
        std::size_t next;
    };
    // Each frame is a component whose children are still being built, with its parent in the frame
    // below. Components above the top are owned by their frames, so leaving early would free them.
    std::vector<Frame> stack;
    stack.push_back({element, top.get(), nullptr, 0});
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.next < frame.element->ChildCount()) {
            // next moves on before the child is built, so one that fails is passed over and not
            // tried again.
            const Strings::XMLElement* child = frame.element->Child(frame.next++);
            std::unique_ptr<CComponent> built = build(*child);
            if (built) {
                CComponent* raw = built.get();
                // push_back may move the frames and leave the reference frame dangling, hence the
                // continue without touching it again. raw was taken before the move empties built.
                stack.push_back({child, raw, std::move(built), 0});
            }
            continue;
        }
        // Taken out before pop_back, which would destroy the component along with its frame.
        std::unique_ptr<CComponent> finished = std::move(frame.owned);
        stack.pop_back();
        // Only the top has no owner here, so when finished is set the parent's frame is on the
        // stack. For A holding B and D, with C inside B, C joins B, then B joins A, then D joins
        // A, which keeps the document's order.
        if (finished) {
            stack.back().component->AddComponent(std::move(finished));
        }
    }
    return top;
}

}  // namespace Tamb::Gui
