// GUI::Loader: keeps one GUI document and builds component subtrees from it by name or by ID,
// through the displayer's class registry. It also keeps captions up to date:
// - a component with flag 0x1000 takes its caption from the text table (one column per
//   language) by its ID;
// - a caption may hold placeholders, "[key]", filled from the registry;
// - when the registry's "GUI.Language" changes, the table's column follows and every caption
//   is set again; when a placeholder's value changes, exactly the captions using it are rebuilt.
// Components with a "HottipID" get a hottip: a component of the registered class "Hottip" that
// implements IHottip, added to the displayer.
//
// Ownership: the table and the registry are borrowed and must outlive the loader. Built
// components belong to whoever adds them to a parent; the loader keeps references only for
// caption updates and drops them when a component is about to be deleted (output 0x9100) or
// destroyed. A loader that dies first takes its handlers back from every component it knows.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Service.h"
#include "foundation/xml/XML.h"
#include "gui/Component.h"

namespace Tamb {
class LocalRegistry;
}
namespace Tamb::Database {
class Table;
}
namespace Tamb::IO {
class IIOStream;
}
namespace Tamb::Gui {
class ComponentDisplayerBase;
}

namespace Tamb::GUI {

using Gui::CComponent;

// What a "Hottip" class offers the loader: it follows the target's output events to show and
// hide itself, and stops following a previous target.
class IHottip {
public:
    virtual ~IHottip() = default;
    virtual void SetTarget(CComponent* target) = 0;
};

class Loader : public Tamb::Service::Service {
public:
    static constexpr const char* kNoTable = "GUILoader: No Table set";

    explicit Loader(Gui::ComponentDisplayerBase& displayer);
    ~Loader() override;
    Loader(const Loader&) = delete;
    Loader& operator=(const Loader&) = delete;

    // The document from the stream (UTF-16 with a byte-order mark is accepted); false keeps
    // nothing. On success the table and the registry are taken.
    bool Load(IO::IIOStream& stream, Database::Table* table, LocalRegistry* registry);
    bool LoadDocument(IO::IIOStream& stream);
    // Each child of the element becomes a top-level element of the document.
    bool LoadFromElement(const Strings::XMLElement& element, Database::Table* table,
                         LocalRegistry* registry);

    // A new subtree built from the layout; the caller owns it. None when there is no such
    // layout or its class is unknown.
    std::unique_ptr<CComponent> CreateByName(const std::string& name);
    std::unique_ptr<CComponent> CreateByID(std::int32_t id);
    void ApplyCaptions(CComponent* component);
    // The text table's entry for the ID in its current column.
    std::string Text(std::int32_t id) const;

    const Strings::XML& Document() const { return document_; }
    // The hottip made for a component, none when it has none.
    CComponent* HottipOf(const CComponent* component) const;
    // How many components use the placeholder key (table and template captions).
    std::size_t CaptionCount(const std::string& key) const;

private:
    std::unique_ptr<CComponent> Build(const Strings::XMLElement* element);
    const Strings::XMLElement* FindLayout(const std::string& attribute,
                                          const std::string& value) const;
    void TakeSources(Database::Table* table, LocalRegistry* registry);
    void HottipHook(const Strings::XMLElement& element, CComponent* component);
    void TableCaption(CComponent* component, bool registering);
    void TemplateCaption(CComponent* component, const std::string& text, bool registering);
    // The text with every placeholder filled; the keys found are appended to `keys`.
    std::string Fill(const std::string& text, std::vector<std::string>& keys) const;
    void Watch(CComponent* component);
    void OnRegistryChange(int kind, const std::string& key);
    void OnForget(const COutputEvent& event);
    void Forget(const CComponent* component);

    Gui::ComponentDisplayerBase& displayer_;
    Strings::XML document_;
    Strings::XMLElement spare_;
    Database::Table* table_ = nullptr;
    LocalRegistry* registry_ = nullptr;
    std::map<std::string, std::vector<CComponent*>> tableCaptions_;
    std::map<std::string, std::map<CComponent*, std::string>> templateCaptions_;
    std::map<CComponent*, CComponent*> hottips_;
    // Every component that carries the forget handler; each leaves the set on 0x9100.
    std::set<CComponent*> watched_;
};

}  // namespace Tamb::GUI
