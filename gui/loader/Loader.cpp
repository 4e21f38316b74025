// GUI::Loader: documents, layouts by name and ID, captions from the text table and the
// registry, and hottips (see Loader.h).
#include "gui/loader/Loader.h"

#include <algorithm>

#include "foundation/database/Table.h"
#include "foundation/registry/LocalRegistry.h"
#include "foundation/text/StringUtils.h"
#include "gui/display/ComponentDisplayer.h"

namespace Tamb::GUI {
namespace {

// Builds components from layout elements and keeps their captions current. Load or LoadFromElement
// supplies the layouts, text table and registry; CreateByName and CreateByID find a layout and
// pass it to Build, which adds hottips during construction and fills captions afterwards. Captions
// with [key] parts are recorded per key, so OnRegistryChange can fill them again. These records
// hold plain pointers, so each recorded component is watched and Forget removes it from them when
// it is deleted.
constexpr const char* kLanguageKey = "GUI.Language";

}  // namespace

Loader::Loader(Gui::ComponentDisplayerBase& displayer) : displayer_(displayer) {}

// Detaches from the registry and from the components still watched, since both would otherwise
// call a destroyed loader. Forget has already dropped the deleted components, so the pointers left
// in watched_ can be used.
Loader::~Loader() {
    TakeSources(nullptr, nullptr);
    const auto forget = Gui::OutputDelegate::Bind<&Loader::OnForget>(this);
    for (CComponent* component : watched_) {
        component->RemoveHandler(COutputEvent::kAboutToBeDeleted, forget);
    }
}

// Moves the change handler from the old registry to the new one. Passing nulls just detaches.
// Neither table nor registry is owned here, so both have to outlive their use by the loader.
void Loader::TakeSources(Database::Table* table, LocalRegistry* registry) {
    const auto handler = RegistryChangeHandler::Bind<&Loader::OnRegistryChange>(this);
    if (registry_ != nullptr) {
        registry_->RemoveChangeHandler(handler);
    }
    table_ = table;
    registry_ = registry;
    if (registry_ != nullptr) {
        registry_->AddChangeHandler(handler);
    }
}

// On failure the document ends up empty, while the previous table and registry stay in use.
bool Loader::Load(IO::IIOStream& stream, Database::Table* table, LocalRegistry* registry) {
    if (!document_.Load(stream)) {
        document_.Clear();
        return false;
    }
    TakeSources(table, registry);
    return true;
}

bool Loader::LoadDocument(IO::IIOStream& stream) {
    return document_.Load(stream);
}

bool Loader::LoadFromElement(const Strings::XMLElement& element, Database::Table* table,
                             LocalRegistry* registry) {
    // The copy first: the element may belong to the document being cleared.
    spare_ = element;
    document_.Clear();
    for (std::size_t i = 0; i < spare_.ChildCount(); ++i) {
        document_.AddElement(spare_.Child(i)->Clone(true));
    }
    TakeSources(table, registry);
    return true;
}

// With a GUIDocument element, its "Component" children are the candidates and the search ends
// there even without a match. Otherwise the root's children are tried whatever their name. IDs are
// compared as numbers, other attributes as exact text; the first match wins.
const Strings::XMLElement* Loader::FindLayout(const std::string& attribute,
                                              const std::string& value) const {
    const auto matches = [&](const Strings::XMLElement& element) {
        if (attribute == "ID") {
            return Strings::ToInt(element.Attribute("ID")) == Strings::ToInt(value);
        }
        return element.Attribute(attribute) == value;
    };
    if (const Strings::XMLElement* document = document_.FindElement("GUIDocument")) {
        for (const Strings::XMLElement* child = document->FirstChild(); child != nullptr;
             child = child->NextSibling()) {
            if (child->Name() == "Component" && matches(*child)) {
                return child;
            }
        }
        return nullptr;
    }
    for (const Strings::XMLElement* child = document_.Root().FirstChild(); child != nullptr;
         child = child->NextSibling()) {
        if (matches(*child)) {
            return child;
        }
    }
    return nullptr;
}

std::unique_ptr<CComponent> Loader::Build(const Strings::XMLElement* element) {
    if (element == nullptr) {
        return nullptr;
    }
    const auto hook = Gui::XMLLoadHook::Bind<&Loader::HottipHook>(this);
    // The hook is installed just for this call, so HottipHook sees the elements of this layout and
    // not those the displayer builds for others.
    displayer_.AddXMLLoadHook(hook);
    std::unique_ptr<CComponent> built = displayer_.ComponentFromXML(element);
    if (built) {
        // Captions wait until the tree is complete, because ApplyCaptions walks down through the
        // children.
        ApplyCaptions(built.get());
    }
    displayer_.RemoveXMLLoadHook(hook);
    return built;
}

std::unique_ptr<CComponent> Loader::CreateByName(const std::string& name) {
    const bool hasDocument = document_.FindElement("GUIDocument") != nullptr;
    return Build(FindLayout(hasDocument ? "Caption" : "Name", name));
}

std::unique_ptr<CComponent> Loader::CreateByID(std::int32_t id) {
    return Build(FindLayout("ID", std::to_string(id)));
}

std::string Loader::Text(std::int32_t id) const {
    if (table_ == nullptr) {
        return kNoTable;
    }
    return table_->GetText(id);
}

// Runs during Build for the elements the displayer reports. A missing HottipID or the value -1
// means no tip, and so does a displayer that cannot create a "Hottip" component.
void Loader::HottipHook(const Strings::XMLElement& element, CComponent* component) {
    if (component == nullptr || !element.HasAttribute("HottipID") ||
        Strings::ToInt(element.Attribute("HottipID")) == -1) {
        return;
    }
    std::unique_ptr<ICloneAble> made = displayer_.Create("Hottip");
    auto* hottip = dynamic_cast<CComponent*>(made.get());
    if (hottip == nullptr) {
        return;
    }
    // Ownership moves from the ICloneAble pointer to a CComponent pointer, the type AddComponent
    // is given. When the cast above fails, made still owns the object and destroys it.
    made.release();
    std::unique_ptr<CComponent> owned(hottip);
    if (auto* previous = HottipOf(component)) {
        // The old hottip no longer follows the component.
        if (auto* tip = dynamic_cast<IHottip*>(previous)) {
            tip->SetTarget(nullptr);
        }
    }
    hottips_[component] = hottip;
    // Both ends are watched, as the deletion of either one has to remove the pair from hottips_.
    Watch(component);
    Watch(hottip);
    if (auto* tip = dynamic_cast<IHottip*>(hottip)) {
        tip->SetTarget(component);
    }
    hottip->SetFont(hottip->GetFont());
    hottip->SetCaption(Text(component->GetHottipID()));
    displayer_.AddComponent(std::move(owned));
}

CComponent* Loader::HottipOf(const CComponent* component) const {
    auto found = hottips_.find(const_cast<CComponent*>(component));
    return found == hottips_.end() ? nullptr : found->second;
}

// Visits the component and its descendants. Without a table nothing happens, so template captions
// are not filled either.
void Loader::ApplyCaptions(CComponent* component) {
    if (component == nullptr || table_ == nullptr) {
        return;
    }
    std::vector<CComponent*> open{component};
    while (!open.empty()) {
        CComponent* node = open.back();
        open.pop_back();
        if ((node->GetFlags() & Gui::Flags::kCaptionFromTable) != 0) {
            TableCaption(node, true);
        } else {
            TemplateCaption(node, node->GetCaption(), true);
        }
        const auto& children = node->Children();
        // Pushed in reverse so that the stack yields the children in their own order: for A and B,
        // B is pushed first and A is taken first.
        open.insert(open.end(), children.rbegin(), children.rend());
    }
}

// Replaces each [key] with its registry text and appends the key to keys, repeats included. With
// Name set to Bob, "Hi [Name]!" has its brackets at 3 and 8, becomes "Hi Bob!", and the search
// resumes at 6. An opening bracket without a closing one stays as text.
std::string Loader::Fill(const std::string& text, std::vector<std::string>& keys) const {
    std::string result = text;
    std::size_t open = result.find('[');
    while (open != std::string::npos) {
        const std::size_t close = result.find(']', open + 1);
        if (close == std::string::npos) {
            break;
        }
        const std::string key = result.substr(open + 1, close - open - 1);
        keys.push_back(key);
        const std::string value = registry_ != nullptr ? registry_->GetString(key) : std::string();
        result.replace(open, close - open + 1, value);
        // Continues behind the inserted value, so brackets inside a value are not expanded and
        // cannot cause an endless loop.
        open = result.find('[', open + value.size());
    }
    return result;
}

// Sets the table text for the component's ID, with its keys filled if there is a registry. Only
// the first pass registers; the refresh from OnRegistryChange passes false because the component
// is already listed.
void Loader::TableCaption(CComponent* component, bool registering) {
    std::string text = Text(component->GetID());
    if (registry_ != nullptr) {
        std::vector<std::string> keys;
        text = Fill(text, keys);
        if (registering) {
            for (const std::string& key : keys) {
                Watch(component);
                auto& list = tableCaptions_[key];
                // Removing before adding keeps one entry per component, even when a key occurs
                // twice in the text.
                list.erase(std::remove(list.begin(), list.end(), component), list.end());
                list.push_back(component);
            }
        }
    }
    component->SetCaption(text);
}

void Loader::TemplateCaption(CComponent* component, const std::string& text, bool registering) {
    std::string caption = text;
    if (registry_ != nullptr) {
        std::vector<std::string> keys;
        caption = Fill(text, keys);
        if (registering) {
            for (const std::string& key : keys) {
                Watch(component);
                // Stores the unfilled text, because SetCaption below overwrites the caption and
                // the [key] parts would be lost for later refreshes.
                templateCaptions_[key][component] = text;
            }
        }
    }
    component->SetCaption(caption);
}

// Removing the handler first leaves one registration however often a component is watched.
void Loader::Watch(CComponent* component) {
    const auto forget = Gui::OutputDelegate::Bind<&Loader::OnForget>(this);
    component->RemoveHandler(COutputEvent::kAboutToBeDeleted, forget);
    component->AddHandler(COutputEvent::kAboutToBeDeleted, forget);
    watched_.insert(component);
}

void Loader::OnRegistryChange(int /*kind*/, const std::string& key) {
    if (key == kLanguageKey && table_ != nullptr && registry_ != nullptr) {
        // The column has to change before the captions are applied again, since Text reads from
        // the table. Template captions that are already filled contain no keys to register, so
        // their stored templates remain.
        table_->SetColumn(static_cast<std::uint32_t>(registry_->GetInteger(kLanguageKey)));
        const std::vector<CComponent*> top = displayer_.Children();
        for (CComponent* component : top) {
            // Setting earlier captions may have removed this component, so IsChild is checked
            // before the pointer is dereferenced.
            if (displayer_.IsChild(component) && !component->IsDeleted()) {
                ApplyCaptions(component);
            }
        }
    }
    // Copies: setting a caption may delete components, which changes the maps.
    auto listed = tableCaptions_.find(key);
    if (listed != tableCaptions_.end()) {
        const std::vector<CComponent*> components = listed->second;
        for (CComponent* component : components) {
            // Looked up again on each round, because the copied list may name a component that
            // Forget has since removed.
            auto still = tableCaptions_.find(key);
            if (still != tableCaptions_.end() &&
                std::find(still->second.begin(), still->second.end(), component) !=
                    still->second.end()) {
                TableCaption(component, false);
            }
        }
    }
    auto templated = templateCaptions_.find(key);
    if (templated != templateCaptions_.end()) {
        const std::map<CComponent*, std::string> entries = templated->second;
        for (const auto& [component, text] : entries) {
            auto still = templateCaptions_.find(key);
            if (still != templateCaptions_.end() && still->second.count(component) != 0) {
                TemplateCaption(component, text, false);
            }
        }
    }
}

void Loader::OnForget(const COutputEvent& event) {
    Forget(event.source);
}

// Uses the pointer just for comparison and lookup, never dereferencing it. Keys whose lists become
// empty stay in the maps and count as 0 in CaptionCount.
void Loader::Forget(const CComponent* component) {
    // The component is going: its handler goes with it.
    watched_.erase(const_cast<CComponent*>(component));
    for (auto& [key, list] : tableCaptions_) {
        list.erase(std::remove(list.begin(), list.end(), component), list.end());
    }
    for (auto& [key, map] : templateCaptions_) {
        map.erase(const_cast<CComponent*>(component));
    }
    for (auto it = hottips_.begin(); it != hottips_.end();) {
        if (it->first == component || it->second == component) {
            it = hottips_.erase(it);
        } else {
            ++it;
        }
    }
}

// Adds the table and template entries for a key; a component recorded in both counts twice.
std::size_t Loader::CaptionCount(const std::string& key) const {
    std::size_t count = 0;
    if (auto found = tableCaptions_.find(key); found != tableCaptions_.end()) {
        count += found->second.size();
    }
    if (auto found = templateCaptions_.find(key); found != templateCaptions_.end()) {
        count += found->second.size();
    }
    return count;
}

}  // namespace Tamb::GUI
